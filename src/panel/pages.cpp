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

void FrmProgram::bringPageToFront(QWidget *front)
{
    QWidget *behind = front == FrmSetup() ? static_cast<QWidget *>(FrmEdit()) : FrmSetup();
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
    else if (QWidget *onPanel = firstTabStopIn(Frame1()))
        onPanel->setFocus(Qt::TabFocusReason);
}

void FrmProgram::MenuSetup_Click()
{
    bringPageToFront(FrmSetup());
    yieldToEventLoop();
    FrmSetup()->repaint();
    yieldToEventLoop();
}

void FrmProgram::MenuEdit_Click()
{
    bringPageToFront(FrmEdit());
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    FrmEdit()->repaint();
    yieldToEventLoop();
}

bool FrmProgram::mayLeave()
{
    CheckProgramChanged();
    if (state.ProgramChanged && !showSavePrompt(Document::Program))
        return false;
    return !state.SetupChanged || showSavePrompt(Document::Setup);
}

void FrmProgram::MenuExit_Click()
{
    if (mayLeave())
        services_.exitProgram();
}

void FrmProgram::closeEvent(QCloseEvent *event)
{
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    services_.exitProgram();
    event->accept();
}

void FrmProgram::TxtNameServo_Change(int)
{
    state.SetupChanged = true;
}

} // namespace pelmora
