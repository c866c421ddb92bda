#pragma once
// The main window. It owns every control and all state for the whole run;
// its behaviour is the set of handlers below, each defined in the file of
// its concern (panel/, editor/, setup/, dialogs/).
#include <QMainWindow>
#include <QMenu>
#include <array>
#include <cstdint>
#include <functional>

#include "core/setup_file.h"
#include "editor/edit_page.h"
#include "panel/servo_panel.h"
#include "platform/file_dialogs.h"
#include "platform/help_engine.h"
#include "platform/menu_bar_message.h"
#include "platform/serial_link.h"
#include "platform/tick_timer.h"
#include "platform/url_opener.h"
#include "setup/setup_page.h"

class QLabel;

namespace pelmora {

using Pose = std::array<std::uint8_t, 16>;

// The variables the main window shares with its dialogs.
struct QuarvelSSC {
    QString PromptFileName;
};

// The form variables of the main window.
struct FormState {
    std::int16_t CommPortNumber = 2;
    std::int16_t FilePortNumber = 0;
    QString SetupFileName;
    QString ProgramFileName;
    QString SavedProgramText;
    bool SetupChanged = false;
    bool ProgramChanged = false;
    std::int16_t PauseTicks = 0;
    std::int16_t TickCountdown = 0;
    std::array<Pose, 20> PoseMemory{};
    Pose StartPose{};
    std::array<std::int16_t, 16> NudgeBarLast{};
    std::array<std::int16_t, 16> LinkOffset{};
    std::int32_t PlayLength = 0;
    std::int32_t PlayPosition = 0;
    bool PauseRequested = false;
    bool StopRequested = false;
};

// What the window needs from outside; tests pass fakes.
struct Services {
    SerialLink &link;
    FileDialogs &fileDialogs;
    HelpEngine &help;
    UrlOpener &urls;
    QString programFolder;
    QString helpFile;
    // Ends the program at once.
    std::function<void()> exitProgram;
};

// Which document a save-changes prompt was raised for.
enum class Document { Program, Setup };

class FrmProgram : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmProgram(Services services, QWidget *parent = nullptr);
    ~FrmProgram() override;

    // Controls, named as the handlers name them.
    ServoSlider *Servo(int i) const { return panel_->columns[i]->Servo; }
    QScrollBar *ScrServo(int i) const { return panel_->columns[i]->ScrServo; }
    QLineEdit *TxtNameServo(int i) const { return panel_->columns[i]->TxtNameServo; }
    ToggleButton *ServoON(int i) const { return panel_->columns[i]->ServoON; }
    QScrollBar *ScrLiMax(int i) const { return setup_->limits[i]->ScrLiMax; }
    QScrollBar *ScrLiMin(int i) const { return setup_->limits[i]->ScrLiMin; }
    QLabel *LblMax(int i) const { return setup_->limits[i]->LblMax; }
    QLabel *LblMin(int i) const { return setup_->limits[i]->LblMin; }
    ToggleButton *TglLink(int i) const { return setup_->TglLink[i]; }
    ToggleButton *TglInv(int i) const { return setup_->TglInv[i]; }
    QRadioButton *OptComm1() const { return setup_->OptComm1; }
    QRadioButton *OptComm2() const { return setup_->OptComm2; }
    QLabel *LblPreloadServo(int i) const { return edit_->LblPreloadServo[i]; }
    QLabel *LblPreloadValue(int i) const { return edit_->LblPreloadValue[i]; }
    QLineEdit *TxtNameMemo(int m) const { return edit_->memories[m]->TxtNameMemo; }
    ToggleButton *TglMemo(int m) const { return edit_->memories[m]->TglMemo; }
    ToggleButton *TglPlay(int m) const { return edit_->memories[m]->TglPlay; }
    ProgramEditor *RtbEdit() const { return edit_->RtbEdit; }
    ServoPanel *Frame1() const { return panel_; }
    SetupPage *FrmSetup() const { return setup_; }
    EditPage *FrmEdit() const { return edit_; }
    TickTimer *Timer1() const { return timer_; }

    FormState state;
    QuarvelSSC shared;

    // --- start-up, pages, exit, names (panel/) ---
    void Form_Load();
    void MenuSetup_Click();
    void MenuEdit_Click();
    void MenuExit_Click();
    void TxtNameServo_Change(int i);
    void closeEvent(QCloseEvent *event) override;

    // --- controller link (panel/) ---
    void OptComm1_Click();
    void OptComm2_Click();
    // Opens the link at start-up: port 2, else port 1.
    void openControllerLink();

    // --- servo channels (panel/) ---
    void Servo_Change(int i);
    void ScrLiMax_Change(int i);
    void ScrLiMin_Change(int i);
    void ScrServo_Change(int i);
    void ServoON_Click(int i);
    void TglLink_Click(int i);
    void TglInv_Click(int i);
    // The four controls the user moves channel i with, in the order they are switched.
    std::array<QWidget *, 4> manualControls(int i) const { return {Servo(i), ScrServo(i), ScrLiMax(i), ScrLiMin(i)}; }

    // --- timing, gradual move, memories (editor/) ---
    void Timer1_Timer();
    void TglRapid_Click();
    void TglSlow_Click();
    void TglSlow2_Click();
    void GSPausa_Change();
    void GoToStartPose();
    void TglMemo_Click(int m);
    void TglPlay_Click(int m);
    void TxtNameMemo_Change(int m);

    // --- program player, insert tools, program files (editor/) ---
    void CmdPlay_Click();
    void CmdPause_Click();
    void CmdStop_Click();
    void Image7_Click();
    void Image1_Click();
    void Image9_Click();
    void EditNew_Click();
    void EditOpen_Click();
    // Returns whether the program was written to a file.
    bool EditSave_Click();
    void MenuNuevoPGM_Click() { EditNew_Click(); }
    void MenuOpenPGM_Click() { EditOpen_Click(); }
    void MenuSavePGM_Click() { EditSave_Click(); }

    // --- panel setup files (setup/) ---
    // Returns whether the setup was written to a file.
    bool MenuSave_Click();
    void MenuOpen_Click();
    void LoadDefaultSetup();

    // --- dialogs and help (dialogs/) ---
    void MenuCable_Click();
    void MenuAbout_Click();
    // Offers to save the document before a command replaces it or the program
    // ends; returns when the prompt has closed, and whether that command may
    // go on: not when the user asked for a save that did not write the file.
    bool showSavePrompt(Document document);

    // Says what stops the controller link from being used, while it lasts.
    QLabel *linkMessage() const { return linkMessage_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    // Shows one of the two pages that lie on the same spot and hides the other.
    void bringPageToFront(QWidget *front);
    // The menu items that have a shortcut key.
    std::array<QAction *, 9> shortcutItems() const;
    void connectControls();
    // An empty text takes the link message away.
    void reportLinkProblem(const QString &text);
    void reportOpenFailure(const QString &reason);
    void reportLinkLost(const QString &reason);
    // Opens the port that CommPortNumber names and says whether the link works.
    void openPort();
    // Returns false, and why, when the device does not take the preamble.
    bool writePreamble(QString *why);
    void switchPort(int port);

    // --- editor internals ---
    void CheckProgramChanged();
    // Offers each document with unsaved changes for saving before the program
    // ends; false when a save the user asked for did not write its file.
    bool mayLeave();
    // The current-value labels read as whole positions (halves to even).
    Pose currentPose() const;
    // StartPose from the current-value labels, read with the decimal
    // separator they are written with.
    void recordStartPose();
    // Whether the text fits in place of the editor's selection; says so when
    // it does not, and then nothing is to be inserted.
    bool programHasRoomFor(const QString &text);
    void reportProgramTooLarge();
    friend class ProgramRun;
    // Runs a gradual move to the targets; between taking its starting values
    // and its passes it calls betweenSteps (the recall switches its toggles).
    void gradualMove(const Pose &targets, const std::function<void()> &betweenSteps = {});
    // Every waiting operation holds the tick clock while it runs; the clock
    // stops when the last one lets go.
    void holdTimer();
    void releaseTimer();
    int timerHolders_ = 0;
    bool playing_ = false;

    // --- setup internals ---
    // Returns false (and applies nothing) when the file cannot be read or is refused.
    bool LoadSetupFile(const QString &path);
    bool setupFileBusy_ = false;

    Services services_;
    ServoPanel *panel_;
    SetupPage *setup_;
    EditPage *edit_;
    TickTimer *timer_;
    MenuBarMessage *linkMessage_;

public:
    // Menu items, named as the menu table names them.
    QMenu *MenuFile = nullptr;
    QMenu *MenuCon = nullptr;
    QMenu *MenuAyuda = nullptr;
    QAction *MenuOpen = nullptr;
    QAction *MenuSave = nullptr;
    QAction *Barra = nullptr;
    QAction *MenuNuevoPGM = nullptr;
    QAction *MenuOpenPGM = nullptr;
    QAction *MenuSavePGM = nullptr;
    QAction *MenuExit = nullptr;
    QAction *MenuSetup = nullptr;
    QAction *MenuEdit = nullptr;
    QAction *MenuCable = nullptr;
    QAction *MenuAbout = nullptr;
};

} // namespace pelmora
