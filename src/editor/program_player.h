#pragma once
// The program player: Play runs the program (or its selection) line by line
// from the start pose, Pause holds it and lets it go on, Stop ends it.
#include <QObject>

namespace pelmora {

class GradualMove;
class MotionClock;
class ProgramEditor;
class ServoChannels;
class StatusLabel;

struct PlayerControls {
    ProgramEditor *editor;
    StatusLabel *statusLabel;
};

class ProgramPlayer : public QObject {
    Q_OBJECT
public:
    ProgramPlayer(const PlayerControls &controls, ServoChannels &channels, MotionClock &clock, GradualMove &move,
                  QObject *parent);

    void play();
    void pause();
    void stop();

    bool isPauseRequested() const { return pauseRequested_; }
    bool isStopRequested() const { return stopRequested_; }

private:
    friend class ProgramRun;

    PlayerControls c_;
    ServoChannels &channels_;
    MotionClock &clock_;
    GradualMove &move_;
    bool playing_ = false;
    bool pauseRequested_ = false;
    bool stopRequested_ = false;
};

} // namespace pelmora
