#include "panel/frm_program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include "platform/event_loop.h"

namespace pelmora {

namespace {

// The first control inside container that Tab would stop at.
QWidget *firstTabStopIn(QWidget *container)
{
    for (QWidget *next = container->nextInFocusChain(); next != container; next = next->nextInFocusChain())
        if (container->isAncestorOf(next) && next->isVisible() && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus))
            return next;
    return nullptr;
}

} // namespace

void MainWindow::bringPageToFront(QWidget *front)
{
    QWidget *behind = front == setupPage() ? static_cast<QWidget *>(editPage()) : setupPage();
    QWidget *focused = QApplication::focusWidget();
    const bool focusWasBehind = behind->isAncestorOf(focused);
    front->show();
    front->raise();
    // The page behind is hidden, not only covered: hidden, its controls leave
    // the Tab order and cannot hold the keyboard, so no key reaches a control
    // that is not on screen.
    behind->hide();
    if (!focusWasBehind)
        return;
    if (QWidget *first = firstTabStopIn(front))
        first->setFocus(Qt::TabFocusReason);
    else if (QWidget *onPanel = firstTabStopIn(servoPanel()))
        onPanel->setFocus(Qt::TabFocusReason);
}

void MainWindow::showSetupPage()
{
    bringPageToFront(setupPage());
    yieldToEventLoop();
    setupPage()->repaint();
    yieldToEventLoop();
}

void MainWindow::showEditPage()
{
    bringPageToFront(editPage());
    editPage()->programNameLabel->setText(state.programFileName);
    editPage()->repaint();
    yieldToEventLoop();
}

bool MainWindow::mayLeave()
{
    noteEdits();
    if (state.programChanged && !showSavePrompt(Document::Program))
        return false;
    return !state.setupChanged || showSavePrompt(Document::Setup);
}

void MainWindow::leave()
{
    if (mayLeave())
        services_.exitProgram();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    services_.exitProgram();
    event->accept();
}

void MainWindow::onServoNameEdited(int)
{
    state.setupChanged = true;
}

} // namespace pelmora
