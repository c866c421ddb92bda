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
struct PromptNames {
    QString promptFileName;
};

// The form variables of the main window.
struct FormState {
    std::int16_t commPort = 2;
    std::int16_t filePort = 0;
    QString setupFileName;
    QString programFileName;
    QString savedProgramText;
    bool setupChanged = false;
    bool programChanged = false;
    std::int16_t pauseTicks = 0;
    std::int16_t tickCountdown = 0;
    std::array<Pose, 20> poseMemories{};
    Pose startPose{};
    std::array<std::int16_t, 16> nudgeBarLast{};
    std::array<std::int16_t, 16> linkOffsets{};
    std::int32_t playLength = 0;
    std::int32_t playPosition = 0;
    bool pauseRequested = false;
    bool stopRequested = false;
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

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Controls, named as the handlers name them.
    ServoSlider *servoSlider(int i) const { return panel_->columns[i]->servoSlider; }
    QScrollBar *nudgeBar(int i) const { return panel_->columns[i]->nudgeBar; }
    QLineEdit *servoNameBox(int i) const { return panel_->columns[i]->nameBox; }
    ToggleButton *servoOnToggle(int i) const { return panel_->columns[i]->onToggle; }
    QScrollBar *upperLimitBar(int i) const { return setup_->limits[i]->upperBar; }
    QScrollBar *lowerLimitBar(int i) const { return setup_->limits[i]->lowerBar; }
    QLabel *upperLimitLabel(int i) const { return setup_->limits[i]->upperLabel; }
    QLabel *lowerLimitLabel(int i) const { return setup_->limits[i]->lowerLabel; }
    ToggleButton *linkToggle(int i) const { return setup_->linkToggles[i]; }
    ToggleButton *invertToggle(int i) const { return setup_->invertToggles[i]; }
    QRadioButton *port1Button() const { return setup_->port1Button; }
    QRadioButton *port2Button() const { return setup_->port2Button; }
    QLabel *currentValueLabel(int i) const { return edit_->currentValueLabels[i]; }
    QLabel *oldValueLabel(int i) const { return edit_->oldValueLabels[i]; }
    QLineEdit *memoryNameBox(int m) const { return edit_->memories[m]->nameBox; }
    ToggleButton *memoryStoreToggle(int m) const { return edit_->memories[m]->storeToggle; }
    ToggleButton *memoryRecallToggle(int m) const { return edit_->memories[m]->recallToggle; }
    ProgramEditor *programEditor() const { return edit_->programEditor; }
    ServoPanel *servoPanel() const { return panel_; }
    SetupPage *setupPage() const { return setup_; }
    EditPage *editPage() const { return edit_; }
    TickTimer *tickTimer() const { return timer_; }

    FormState state;
    PromptNames shared;

    // --- start-up, pages, exit, names (panel/) ---
    void start();
    void showSetupPage();
    void showEditPage();
    void leave();
    void onServoNameEdited(int i);
    void closeEvent(QCloseEvent *event) override;

    // --- controller link (panel/) ---
    void choosePort1();
    void choosePort2();
    // Opens the link at start-up: port 2, else port 1.
    void openControllerLink();

    // --- servo channels (panel/) ---
    void sendPosition(int i);
    void onUpperLimitChanged(int i);
    void onLowerLimitChanged(int i);
    void onNudgeBarChanged(int i);
    void onServoOnToggled(int i);
    void onLinkToggled(int i);
    void onInvertToggled(int i);
    // The four controls the user moves channel i with, in the order they are switched.
    std::array<QWidget *, 4> manualControls(int i) const { return {servoSlider(i), nudgeBar(i), upperLimitBar(i), lowerLimitBar(i)}; }

    // --- timing, gradual move, memories (editor/) ---
    void onTick();
    void onFastToggled();
    void onSlowToggled();
    void onSlowerToggled();
    void onPauseStepChanged();
    void goToStartPose();
    void storeMemory(int m);
    void recallMemory(int m);
    void onMemoryNameEdited(int m);

    // --- program player, insert tools, program files (editor/) ---
    void play();
    void pause();
    void stop();
    void insertCurrentValues();
    void insertSmoothMovement();
    void insertPause();
    void newProgram();
    void openProgram();
    // Returns whether the program was written to a file.
    bool saveProgram();
    void newProgramFromMenu() { newProgram(); }
    void openProgramFromMenu() { openProgram(); }
    void saveProgramFromMenu() { saveProgram(); }

    // --- panel setup files (setup/) ---
    // Returns whether the setup was written to a file.
    bool saveSetup();
    void openSetup();
    void loadDefaultSetup();

    // --- dialogs and help (dialogs/) ---
    void showHelpTopics();
    void showAbout();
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
    void noteEdits();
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
    bool loadSetupFile(const QString &path);
    bool setupFileBusy_ = false;

    Services services_;
    ServoPanel *panel_;
    SetupPage *setup_;
    EditPage *edit_;
    TickTimer *timer_;
    MenuBarMessage *linkMessage_;

public:
    // Menu items, named as the menu table names them.
    QMenu *fileMenu = nullptr;
    QMenu *controlMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *openSetupAction = nullptr;
    QAction *saveSetupAction = nullptr;
    QAction *fileSeparator = nullptr;
    QAction *newProgramAction = nullptr;
    QAction *openProgramAction = nullptr;
    QAction *saveProgramAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *setupPageAction = nullptr;
    QAction *editPageAction = nullptr;
    QAction *helpTopicsAction = nullptr;
    QAction *aboutAction = nullptr;
};

} // namespace pelmora
