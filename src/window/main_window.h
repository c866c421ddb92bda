#pragma once
// The main window: it builds the three pages, the menus and the concern
// objects, and wires them together. The behaviour lives in the concerns.
#include <QMainWindow>
#include <vector>

#include "window/services.h"

class QAction;

namespace pelmora {

class ControllerLink;
class EditPage;
class GradualMove;
class InsertTools;
class MenuBarMessage;
class MotionClock;
class PoseMemories;
class ProgramDocument;
class ProgramPlayer;
class ServoChannels;
class ServoPanel;
class SetupDocument;
class SetupPage;
class TickTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window, opens the link, loads the default setup and shows About.
    void start();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildConcerns();
    void buildMenus();
    void showSetupPage();
    void showEditPage();
    // Shows one of the two pages that lie on the same spot and hides the other.
    void bringPageToFront(QWidget *front);
    // Offers each document with unsaved changes for saving before the program
    // ends; false when a save the user asked for did not write its file.
    bool mayLeave();
    void leave();
    void showHelpTopics();
    void showAbout();

    Services services_;
    ServoPanel *panel_;
    SetupPage *setupPage_;
    EditPage *editPage_;
    TickTimer *timer_;
    MenuBarMessage *linkMessage_ = nullptr;
    // The menu items that have a shortcut key, each added as it is made.
    std::vector<QAction *> shortcutItems_;

    ServoChannels *channels_ = nullptr;
    ControllerLink *link_ = nullptr;
    MotionClock *clock_ = nullptr;
    GradualMove *move_ = nullptr;
    PoseMemories *memories_ = nullptr;
    ProgramDocument *program_ = nullptr;
    InsertTools *insertTools_ = nullptr;
    ProgramPlayer *player_ = nullptr;
    SetupDocument *setup_ = nullptr;
};

} // namespace pelmora
