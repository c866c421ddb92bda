/*
 * Builds the main window and routes its input. The constructor lays the servo panel and the two
 * pages on one client area, adds the menus and then connects the controls, in that order because
 * the later steps dereference what the earlier ones made. From then on a user action arrives as a
 * Qt signal and runs a MainWindow handler, with the channel or memory index bound in where a
 * control is one of a row. Beside this, an event filter on the application object settles key
 * conflicts between menu shortcuts and text boxes, and takes the keyboard back when a window owned
 * by this one closes.
 */
#include "panel/frm_program.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include "panel/frm_program_texts.h"
#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

// Services holds references, and moving it moves only those, so the link, file dialogs, help
// engine and URL opener must outlive the window.
MainWindow::MainWindow(Services services, QWidget *parent)
    : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(texts::Caption);
    setWindowIcon(pictures::programIcon());

    auto *client = new QWidget(this);
    client->setFixedSize(px(11700), px(7650));
    setCentralWidget(client);
    panel_ = new ServoPanel(client);
    setup_ = new SetupPage(client);
    edit_ = new EditPage(client);
    // The edit page is in front when the window opens.
    setup_->hide();
    timer_ = new TickTimer(this);
    timer_->setObjectName(QStringLiteral("tickTimer"));

    buildMenus();
    // Set before the link's problem signal is connected below, because reportLinkProblem uses
    // linkMessage_ without a null check.
    linkMessage_ = new MenuBarMessage(menuBar());
    linkMessage_->setObjectName(QStringLiteral("linkMessage"));
    // Needs the panel, both pages and the timer, which it dereferences. Whatever values the
    // controls were given while being built have run no handler, since nothing was connected yet.
    connectControls();
    connect(&services_.link, &SerialLink::problem, this, &MainWindow::reportLinkLost);

    // The window keeps its size: the panel's layout is fixed.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

// Valid only once buildMenus has created the items; before that the pointers are null. About is
// left out because it has no key. A new item with a shortcut has to be added here and in the array
// size, or it keeps Qt's window-wide context and a text box can take its key first.
std::array<QAction *, 9> MainWindow::shortcutItems() const
{
    return {openSetupAction, saveSetupAction, newProgramAction, openProgramAction, saveProgramAction, exitAction, setupPageAction, editPageAction, helpTopicsAction};
}

void MainWindow::buildMenus()
{
    // Creates one entry, names it and connects it to its handler. An empty key sequence, as About
    // passes, leaves the entry without a shortcut.
    auto item = [this](QMenu *menu, const QString &caption, const char *name, const QKeySequence &keys,
                       auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    fileMenu = menuBar()->addMenu(texts::FileMenu);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    openSetupAction = item(fileMenu, texts::OpenSetupItem, "openSetupAction", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openSetup);
    saveSetupAction = item(fileMenu, texts::SaveSetupItem, "saveSetupAction", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::saveSetup);
    fileSeparator = fileMenu->addSeparator();
    fileSeparator->setObjectName(QStringLiteral("Barra"));
    newProgramAction = item(fileMenu, texts::NewProgramItem, "newProgramAction", QKeySequence(Qt::Key_F4), &MainWindow::newProgramFromMenu);
    openProgramAction = item(fileMenu, texts::OpenProgramItem, "openProgramAction", QKeySequence(Qt::Key_F8), &MainWindow::openProgramFromMenu);
    saveProgramAction = item(fileMenu, texts::SaveProgramItem, "saveProgramAction", QKeySequence(Qt::Key_F12), &MainWindow::saveProgramFromMenu);
    exitAction = item(fileMenu, texts::ExitItem, "exitAction", QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::leave);

    controlMenu = menuBar()->addMenu(texts::ControlMenu);
    controlMenu->setObjectName(QStringLiteral("controlMenu"));
    setupPageAction = item(controlMenu, texts::SetupPageItem, "setupPageAction", QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::showSetupPage);
    editPageAction = item(controlMenu, texts::EditPageItem, "editPageAction", QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::showEditPage);

    helpMenu = menuBar()->addMenu(texts::HelpMenu);
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpTopicsAction = item(helpMenu, texts::HelpTopicsItem, "helpTopicsAction", QKeySequence(Qt::Key_F1), &MainWindow::showHelpTopics);
    aboutAction = item(helpMenu, texts::AboutItem, "aboutAction", QKeySequence(), &MainWindow::showAbout);

    // With the application context the keys also work while another window of the program is
    // active, unless a modal dialog blocks them.
    for (QAction *action : shortcutItems())
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Text boxes claim some of these keys for themselves (Ctrl+C copies); the
    // menu's shortcuts come first everywhere in the window.
    qApp->installEventFilter(this);
}

// Sees the events of the application's objects before they do. Returning false lets an event go on
// to its receiver; true stops it there.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::Hide) {
        // When a dialog or the help window of this window closes, the
        // keyboard comes back here, also where no window manager hands it back.
        QWidget *owner = widget->parentWidget();
        // Menus and other popups have window types of their own, so their closing does not count
        // here.
        const bool ownWindow = widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Window;
        // The parent's top-level window must be this one, so a dialog raised from another dialog
        // is passed over. The activation waits for the event loop because the Hide event arrives
        // while the closing is still under way; with this as context, the call is dropped if the
        // main window is gone by then.
        if (ownWindow && owner && owner->window() == this)
            QTimer::singleShot(0, this, [this] {
                // Unless another dialog has opened meanwhile.
                if (!QApplication::activeModalWidget())
                    activateWindow();
            });
        return false;
    }
    // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants the
    // key for itself. Widgets in other windows are left alone, so Ctrl+C in a dialog's text box
    // still copies.
    if (event->type() != QEvent::ShortcutOverride || widget->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : shortcutItems()) {
        // Key and modifiers must both match: Ctrl+C in a name box matches setupPageAction and
        // shows the setup page, while Ctrl+Shift+C goes on to the box.
        if (action->shortcut() == pressed) {
            // Left unaccepted, the override lets the shortcut run instead of the widget's own key.
            event->ignore();
            return true;
        }
    }
    return false;
}

// To be run once: a second run would connect the lambdas again and each change would be handled
// twice.
void MainWindow::connectControls()
{
    for (int i = 0; i < 16; ++i) {
        // The index is captured by value, since the lambda runs long after the loop variable is
        // gone.
        connect(servoSlider(i), &ServoSlider::userChanged, this, [this, i] { sendPosition(i); });
        connect(nudgeBar(i), &QScrollBar::valueChanged, this, [this, i] { onNudgeBarChanged(i); });
        // textChanged also fires when code sets a different text, so filling in a name marks the
        // setup as changed just as typing does.
        connect(servoNameBox(i), &QLineEdit::textChanged, this, [this, i] { onServoNameEdited(i); });
        connect(servoOnToggle(i), &ToggleButton::clickedByUser, this, [this, i] { onServoOnToggled(i); });
        // valueChanged fires for values set by code too, and the limit handlers build on that.
        // With the lower limit at 120, dragging the upper bar to 100 makes the handler set it to
        // 121, which runs the handler again, nested.
        connect(upperLimitBar(i), &QScrollBar::valueChanged, this, [this, i] { onUpperLimitChanged(i); });
        connect(lowerLimitBar(i), &QScrollBar::valueChanged, this, [this, i] { onLowerLimitChanged(i); });
        // Connected for odd channels as well, where onLinkToggled returns at once.
        connect(linkToggle(i), &ToggleButton::clickedByUser, this, [this, i] { onLinkToggled(i); });
        connect(invertToggle(i), &ToggleButton::clickedByUser, this, [this, i] { onInvertToggled(i); });
    }
    // clicked is not emitted by setChecked, so marking a port button from code does not run the
    // handler that chooses the port.
    connect(port1Button(), &QRadioButton::clicked, this, &MainWindow::choosePort1);
    connect(port2Button(), &QRadioButton::clicked, this, &MainWindow::choosePort2);

    connect(timer_, &TickTimer::tick, this, &MainWindow::onTick);
    connect(edit_->fastToggle, &ToggleButton::clickedByUser, this, &MainWindow::onFastToggled);
    connect(edit_->slowToggle, &ToggleButton::clickedByUser, this, &MainWindow::onSlowToggled);
    connect(edit_->slowerToggle, &ToggleButton::clickedByUser, this, &MainWindow::onSlowerToggled);
    connect(edit_->pauseStepSlider, &ServoSlider::userChanged, this, &MainWindow::onPauseStepChanged);
    // The bound has to agree with the twenty entries of state.poseMemories.
    for (int m = 0; m < 20; ++m) {
        connect(memoryStoreToggle(m), &ToggleButton::clickedByUser, this, [this, m] { storeMemory(m); });
        connect(memoryRecallToggle(m), &ToggleButton::clickedByUser, this, [this, m] { recallMemory(m); });
        connect(memoryNameBox(m), &QLineEdit::textChanged, this, [this, m] { onMemoryNameEdited(m); });
    }

    connect(edit_->playButton, &QPushButton::clicked, this, &MainWindow::play);
    connect(edit_->pauseButton, &QPushButton::clicked, this, &MainWindow::pause);
    connect(edit_->stopButton, &QPushButton::clicked, this, &MainWindow::stop);
    connect(edit_->insertValuesButton, &QToolButton::clicked, this, &MainWindow::insertCurrentValues);
    connect(edit_->smoothMovementButton, &QToolButton::clicked, this, &MainWindow::insertSmoothMovement);
    connect(edit_->insertPauseButton, &QToolButton::clicked, this, &MainWindow::insertPause);
    // Queued: the message waits until a drop that was refused has ended.
    connect(programEditor(), &ProgramEditor::insertionRefused, this, &MainWindow::reportProgramTooLarge, Qt::QueuedConnection);
    connect(edit_->newProgramButton, &QPushButton::clicked, this, &MainWindow::newProgram);
    connect(edit_->openProgramButton, &QPushButton::clicked, this, &MainWindow::openProgram);
    connect(edit_->saveProgramButton, &QPushButton::clicked, this, &MainWindow::saveProgram);
}

void MainWindow::reportLinkProblem(const QString &text)
{
    linkMessage_->say(text);
}

} // namespace pelmora
