#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/about_dialog.h"
#include "dialogs/application.h"
#include "editor/edit_page.h"
#include "editor/gradual_move.h"
#include "editor/insert_tools.h"
#include "editor/motion_clock.h"
#include "editor/pose_memories.h"
#include "editor/program_document.h"
#include "editor/program_player.h"
#include "panel/controller_link.h"
#include "panel/servo_channels.h"
#include "panel/servo_panel.h"
#include "platform/event_loop.h"
#include "platform/menu_bar_message.h"
#include "platform/pictures.h"
#include "platform/tick_timer.h"
#include "platform/twips.h"
#include "setup/setup_document.h"
#include "setup/setup_page.h"
#include "window/window_texts.h"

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

MainWindow::MainWindow(Services services, QWidget *parent) : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(application::WindowCaption);
    setWindowIcon(pictures::programIcon());

    auto *client = new QWidget(this);
    client->setFixedSize(px(11700), px(7650));
    setCentralWidget(client);
    panel_ = new ServoPanel(client);
    setupPage_ = new SetupPage(client);
    editPage_ = new EditPage(client);
    // The edit page is in front when the window opens.
    setupPage_->hide();
    timer_ = new TickTimer(this);
    timer_->setObjectName(QStringLiteral("tickTimer"));

    buildMenus();
    linkMessage_ = new MenuBarMessage(menuBar());
    linkMessage_->setObjectName(QStringLiteral("linkMessage"));
    buildConcerns();

    // The window keeps its size: the panel's layout is fixed.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildConcerns()
{
    ChannelControls channelControls;
    for (int i = 0; i < ChannelCount; ++i) {
        const ServoColumn *column = panel_->columns[i];
        const LimitColumn *limits = setupPage_->limits[i];
        channelControls.sliders[i] = column->servoSlider;
        channelControls.nudgeBars[i] = column->nudgeBar;
        channelControls.nameBoxes[i] = column->nameBox;
        channelControls.onToggles[i] = column->onToggle;
        channelControls.upperLimitBars[i] = limits->upperBar;
        channelControls.lowerLimitBars[i] = limits->lowerBar;
        channelControls.upperLimitLabels[i] = limits->upperLabel;
        channelControls.lowerLimitLabels[i] = limits->lowerLabel;
    }
    channelControls.linkToggles = setupPage_->linkToggles;
    channelControls.invertToggles = setupPage_->invertToggles;
    channelControls.currentValueLabels = editPage_->currentValueLabels;
    channels_ = new ServoChannels(channelControls, services_.link, this);
    link_ = new ControllerLink(services_.link, setupPage_->port1Button, setupPage_->port2Button, linkMessage_, this);

    clock_ = new MotionClock({timer_, editPage_->fastToggle, editPage_->slowToggle, editPage_->slowerToggle,
                              editPage_->pauseStepSlider, editPage_->pauseStepLabel},
                             this);
    move_ = new GradualMove(*channels_, *clock_, this);
    MemoryControls memoryControls;
    for (int m = 0; m < MemoryCount; ++m) {
        memoryControls.nameBoxes[m] = editPage_->memories[m]->nameBox;
        memoryControls.storeToggles[m] = editPage_->memories[m]->storeToggle;
        memoryControls.recallToggles[m] = editPage_->memories[m]->recallToggle;
    }
    memories_ = new PoseMemories(memoryControls, *channels_, *move_, this);

    ProgramEditor *editor = editPage_->programEditor;
    program_ = new ProgramDocument({editor, editPage_->programNameLabel, editPage_->oldValueLabels}, *clock_,
                                   services_.fileDialogs, this, this);
    insertTools_ = new InsertTools(editor, *channels_, *clock_, *move_, *program_, this, this);
    player_ = new ProgramPlayer({editor, editPage_->playerStatusLabel}, *channels_, *clock_, *move_, this);

    setup_ = new SetupDocument({*channels_, *link_, *memories_, *program_, *insertTools_, services_.fileDialogs, this,
                                services_.programFolder},
                               this);

    connect(editPage_->playButton, &QPushButton::clicked, player_, &ProgramPlayer::play);
    connect(editPage_->pauseButton, &QPushButton::clicked, player_, &ProgramPlayer::pause);
    connect(editPage_->stopButton, &QPushButton::clicked, player_, &ProgramPlayer::stop);
    connect(editPage_->insertValuesButton, &QToolButton::clicked, insertTools_, &InsertTools::insertCurrentValues);
    connect(editPage_->smoothMovementButton, &QToolButton::clicked, insertTools_, &InsertTools::insertSmoothMovement);
    connect(editPage_->insertPauseButton, &QToolButton::clicked, insertTools_, &InsertTools::insertPause);
    connect(editPage_->newProgramButton, &QPushButton::clicked, program_, &ProgramDocument::newProgram);
    connect(editPage_->openProgramButton, &QPushButton::clicked, program_, &ProgramDocument::openProgram);
    connect(editPage_->saveProgramButton, &QPushButton::clicked, program_, &ProgramDocument::saveProgram);
    connect(program_, &ProgramDocument::newProgramStarted, setup_, &SetupDocument::forgetFileName);

    const auto item = [](QAction *action, auto *receiver, auto handler) {
        QObject::connect(action, &QAction::triggered, receiver, [receiver, handler] { (receiver->*handler)(); });
    };
    item(findChild<QAction *>(QStringLiteral("openSetupAction")), setup_, &SetupDocument::openSetup);
    item(findChild<QAction *>(QStringLiteral("saveSetupAction")), setup_, &SetupDocument::saveSetup);
    item(findChild<QAction *>(QStringLiteral("newProgramAction")), program_, &ProgramDocument::newProgram);
    item(findChild<QAction *>(QStringLiteral("openProgramAction")), program_, &ProgramDocument::openProgram);
    item(findChild<QAction *>(QStringLiteral("saveProgramAction")), program_, &ProgramDocument::saveProgram);
}

void MainWindow::buildMenus()
{
    const auto item = [this](QMenu *menu, const QString &caption, const char *name, const QKeySequence &keys) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        if (!keys.isEmpty())
            shortcutItems_.push_back(action);
        return action;
    };

    QMenu *fileMenu = menuBar()->addMenu(texts::FileMenu);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    // The setup document's and the program document's items are wired with their concerns.
    item(fileMenu, texts::OpenSetupItem, "openSetupAction", QKeySequence(Qt::CTRL | Qt::Key_O));
    item(fileMenu, texts::SaveSetupItem, "saveSetupAction", QKeySequence(Qt::CTRL | Qt::Key_S));
    fileMenu->addSeparator()->setObjectName(QStringLiteral("fileMenuSeparator"));
    item(fileMenu, texts::NewProgramItem, "newProgramAction", QKeySequence(Qt::Key_F4));
    item(fileMenu, texts::OpenProgramItem, "openProgramAction", QKeySequence(Qt::Key_F8));
    item(fileMenu, texts::SaveProgramItem, "saveProgramAction", QKeySequence(Qt::Key_F12));
    connect(item(fileMenu, texts::ExitItem, "exitAction", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered,
            this, &MainWindow::leave);

    QMenu *controlMenu = menuBar()->addMenu(texts::ControlMenu);
    controlMenu->setObjectName(QStringLiteral("controlMenu"));
    connect(item(controlMenu, texts::SetupPageItem, "setupPageAction", QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &MainWindow::showSetupPage);
    connect(item(controlMenu, texts::EditPageItem, "editPageAction", QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &MainWindow::showEditPage);

    QMenu *helpMenu = menuBar()->addMenu(texts::HelpMenu);
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    connect(item(helpMenu, texts::HelpTopicsItem, "helpTopicsAction", QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &MainWindow::showHelpTopics);
    connect(item(helpMenu, texts::AboutItem, "aboutAction", QKeySequence()), &QAction::triggered, this,
            &MainWindow::showAbout);

    for (QAction *action : shortcutItems_)
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Text boxes claim some of these keys for themselves (Ctrl+C copies); the
    // menu's shortcuts come first everywhere in the window.
    qApp->installEventFilter(this);
}

void MainWindow::start()
{
    show();
    // Every file the program reads or writes is found by its full path, so a
    // working folder that cannot be set changes nothing for the program itself.
    QDir::setCurrent(services_.programFolder);
    link_->openAtStart();

    setup_->start();
    program_->start();
    // On purpose, as after New Program: a program starts with no pause step,
    // so a pause inserted now says 000, a smooth movement writes no pause
    // lines and moves do not wait until the user picks a pause. Only the
    // user's hand moves the slider: one moved while the link opened keeps
    // showing that choice until its next move applies the table again.
    clock_->setPauseTicks(0);
    memories_->forgetAll();

    setup_->loadDefaultSetup();
    showAbout();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::Hide) {
        // When a dialog or the help window of this window closes, the
        // keyboard comes back here, also where no window manager hands it back.
        QWidget *owner = widget->parentWidget();
        const bool ownWindow = widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Window;
        if (ownWindow && owner && owner->window() == this)
            QTimer::singleShot(0, this, [this] {
                // Unless another dialog has opened meanwhile.
                if (!QApplication::activeModalWidget())
                    activateWindow();
            });
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride || widget->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : shortcutItems_) {
        if (action->shortcut() == pressed) {
            // Left unaccepted, the override lets the shortcut run instead of the widget's own key.
            event->ignore();
            return true;
        }
    }
    return false;
}

void MainWindow::bringPageToFront(QWidget *front)
{
    QWidget *behind = front == setupPage_ ? static_cast<QWidget *>(editPage_) : setupPage_;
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
    else if (QWidget *onPanel = firstTabStopIn(panel_))
        onPanel->setFocus(Qt::TabFocusReason);
}

void MainWindow::showSetupPage()
{
    bringPageToFront(setupPage_);
    // The page's show and the clicks made meanwhile run before its forced repaint.
    yieldToEventLoop();
    setupPage_->repaint();
    // What the page switch posted, and clicks made meanwhile, run before the command returns.
    yieldToEventLoop();
}

void MainWindow::showEditPage()
{
    bringPageToFront(editPage_);
    program_->showName();
    editPage_->repaint();
    // What the page switch posted, and clicks made meanwhile, run before the command returns.
    yieldToEventLoop();
}

bool MainWindow::mayLeave()
{
    return program_->mayReplace() && setup_->mayReplace();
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

void MainWindow::showHelpTopics()
{
    const std::optional<QString> error = services_.help.showContents(services_.helpFile, this);
    if (error) {
        QMessageBox box(QMessageBox::NoIcon, application::Title, *error, QMessageBox::Ok, this);
        box.exec();
    }
}

void MainWindow::showAbout()
{
    AboutDialog about(services_.urls, this);
    about.exec();
}

} // namespace pelmora
