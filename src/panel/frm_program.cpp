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

FrmProgram::FrmProgram(Services services, QWidget *parent)
    : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("FrmProgram"));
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
    timer_->setObjectName(QStringLiteral("Timer1"));

    buildMenus();
    linkMessage_ = new MenuBarMessage(menuBar());
    linkMessage_->setObjectName(QStringLiteral("LinkMessage"));
    connectControls();
    connect(&services_.link, &SerialLink::problem, this, &FrmProgram::reportLinkLost);

    // The window keeps its size: the panel's layout is fixed.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

FrmProgram::~FrmProgram() = default;

std::array<QAction *, 9> FrmProgram::shortcutItems() const
{
    return {MenuOpen, MenuSave, MenuNuevoPGM, MenuOpenPGM, MenuSavePGM, MenuExit, MenuSetup, MenuEdit, MenuCable};
}

void FrmProgram::buildMenus()
{
    auto item = [this](QMenu *menu, const QString &caption, const char *name, const QKeySequence &keys,
                       auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    MenuFile = menuBar()->addMenu(texts::MenuFile);
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuOpen = item(MenuFile, texts::MenuOpen, "MenuOpen", QKeySequence(Qt::CTRL | Qt::Key_O), &FrmProgram::MenuOpen_Click);
    MenuSave = item(MenuFile, texts::MenuSave, "MenuSave", QKeySequence(Qt::CTRL | Qt::Key_S), &FrmProgram::MenuSave_Click);
    Barra = MenuFile->addSeparator();
    Barra->setObjectName(QStringLiteral("Barra"));
    MenuNuevoPGM = item(MenuFile, texts::MenuNuevoPGM, "MenuNuevoPGM", QKeySequence(Qt::Key_F4), &FrmProgram::MenuNuevoPGM_Click);
    MenuOpenPGM = item(MenuFile, texts::MenuOpenPGM, "MenuOpenPGM", QKeySequence(Qt::Key_F8), &FrmProgram::MenuOpenPGM_Click);
    MenuSavePGM = item(MenuFile, texts::MenuSavePGM, "MenuSavePGM", QKeySequence(Qt::Key_F12), &FrmProgram::MenuSavePGM_Click);
    MenuExit = item(MenuFile, texts::MenuExit, "MenuExit", QKeySequence(Qt::CTRL | Qt::Key_Q), &FrmProgram::MenuExit_Click);

    MenuCon = menuBar()->addMenu(texts::MenuCon);
    MenuCon->setObjectName(QStringLiteral("MenuCon"));
    MenuSetup = item(MenuCon, texts::MenuSetup, "MenuSetup", QKeySequence(Qt::CTRL | Qt::Key_C), &FrmProgram::MenuSetup_Click);
    MenuEdit = item(MenuCon, texts::MenuEdit, "MenuEdit", QKeySequence(Qt::CTRL | Qt::Key_E), &FrmProgram::MenuEdit_Click);

    MenuAyuda = menuBar()->addMenu(texts::MenuAyuda);
    MenuAyuda->setObjectName(QStringLiteral("MenuAyuda"));
    MenuCable = item(MenuAyuda, texts::MenuCable, "MenuCable", QKeySequence(Qt::Key_F1), &FrmProgram::MenuCable_Click);
    MenuAbout = item(MenuAyuda, texts::MenuAbout, "MenuAbout", QKeySequence(), &FrmProgram::MenuAbout_Click);

    for (QAction *action : shortcutItems())
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Text boxes claim some of these keys for themselves (Ctrl+C copies); the
    // menu's shortcuts come first everywhere in the window.
    qApp->installEventFilter(this);
}

bool FrmProgram::eventFilter(QObject *watched, QEvent *event)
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
    for (QAction *action : shortcutItems()) {
        if (action->shortcut() == pressed) {
            // Left unaccepted, the override lets the shortcut run instead of the widget's own key.
            event->ignore();
            return true;
        }
    }
    return false;
}

void FrmProgram::connectControls()
{
    for (int i = 0; i < 16; ++i) {
        connect(Servo(i), &ServoSlider::userChanged, this, [this, i] { Servo_Change(i); });
        connect(ScrServo(i), &QScrollBar::valueChanged, this, [this, i] { ScrServo_Change(i); });
        connect(TxtNameServo(i), &QLineEdit::textChanged, this, [this, i] { TxtNameServo_Change(i); });
        connect(ServoON(i), &ToggleButton::Click, this, [this, i] { ServoON_Click(i); });
        connect(ScrLiMax(i), &QScrollBar::valueChanged, this, [this, i] { ScrLiMax_Change(i); });
        connect(ScrLiMin(i), &QScrollBar::valueChanged, this, [this, i] { ScrLiMin_Change(i); });
        connect(TglLink(i), &ToggleButton::Click, this, [this, i] { TglLink_Click(i); });
        connect(TglInv(i), &ToggleButton::Click, this, [this, i] { TglInv_Click(i); });
    }
    connect(OptComm1(), &QRadioButton::clicked, this, &FrmProgram::OptComm1_Click);
    connect(OptComm2(), &QRadioButton::clicked, this, &FrmProgram::OptComm2_Click);

    connect(timer_, &TickTimer::Timer, this, &FrmProgram::Timer1_Timer);
    connect(edit_->TglRapid, &ToggleButton::Click, this, &FrmProgram::TglRapid_Click);
    connect(edit_->TglSlow, &ToggleButton::Click, this, &FrmProgram::TglSlow_Click);
    connect(edit_->TglSlow2, &ToggleButton::Click, this, &FrmProgram::TglSlow2_Click);
    connect(edit_->GSPausa, &ServoSlider::userChanged, this, &FrmProgram::GSPausa_Change);
    for (int m = 0; m < 20; ++m) {
        connect(TglMemo(m), &ToggleButton::Click, this, [this, m] { TglMemo_Click(m); });
        connect(TglPlay(m), &ToggleButton::Click, this, [this, m] { TglPlay_Click(m); });
        connect(TxtNameMemo(m), &QLineEdit::textChanged, this, [this, m] { TxtNameMemo_Change(m); });
    }

    connect(edit_->CmdPlay, &QPushButton::clicked, this, &FrmProgram::CmdPlay_Click);
    connect(edit_->CmdPause, &QPushButton::clicked, this, &FrmProgram::CmdPause_Click);
    connect(edit_->CmdStop, &QPushButton::clicked, this, &FrmProgram::CmdStop_Click);
    connect(edit_->Image7, &QToolButton::clicked, this, &FrmProgram::Image7_Click);
    connect(edit_->Image1, &QToolButton::clicked, this, &FrmProgram::Image1_Click);
    connect(edit_->Image9, &QToolButton::clicked, this, &FrmProgram::Image9_Click);
    // Queued: the message waits until a drop that was refused has ended.
    connect(RtbEdit(), &ProgramEditor::insertionRefused, this, &FrmProgram::reportProgramTooLarge, Qt::QueuedConnection);
    connect(edit_->EditNew, &QPushButton::clicked, this, &FrmProgram::EditNew_Click);
    connect(edit_->EditOpen, &QPushButton::clicked, this, &FrmProgram::EditOpen_Click);
    connect(edit_->EditSave, &QPushButton::clicked, this, &FrmProgram::EditSave_Click);
}

void FrmProgram::reportLinkProblem(const QString &text)
{
    linkMessage_->say(text);
}

} // namespace pelmora
