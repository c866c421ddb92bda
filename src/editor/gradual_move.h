#pragma once
// The gradual move: the servos step together from where they are to a pose,
// a pass at a time, with the pause step between passes. Playing a program
// starts with one to the start pose, the pose the program was written from.
#include <QObject>
#include <functional>

#include "core/pose.h"

namespace pelmora {

class MotionClock;
class ServoChannels;

class GradualMove : public QObject {
    Q_OBJECT
public:
    GradualMove(ServoChannels &channels, MotionClock &clock, QObject *parent);

    // Once the move has taken its starting values, and before its first
    // pass, it calls beforePasses (a recall switches its toggles there).
    void moveTo(const Pose &targets, const std::function<void()> &beforePasses = {});
    void goToStartPose();

    const Pose &startPose() const { return startPose_; }
    void setStartPose(const Pose &pose) { startPose_ = pose; }
    // The start pose from the current-value labels, read with the decimal
    // separator they are written with.
    void recordStartPose();

private:
    ServoChannels &channels_;
    MotionClock &clock_;
    Pose startPose_{};
};

} // namespace pelmora
