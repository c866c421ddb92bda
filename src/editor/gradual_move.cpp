#include "editor/gradual_move.h"

#include "core/gradual_move.h"
#include "editor/motion_clock.h"
#include "panel/servo_channels.h"
#include "panel/value_label.h"
#include "platform/event_loop.h"

namespace pelmora {

GradualMove::GradualMove(ServoChannels &channels, MotionClock &clock, QObject *parent)
    : QObject(parent), channels_(channels), clock_(clock)
{
    setObjectName(QStringLiteral("gradualMove"));
}

void GradualMove::moveTo(const Pose &targets, const std::function<void()> &beforePasses)
{
    clock_.hold();

    // The labels hold what was last sent, which is where the servos are; the
    // sliders may have been moved since without reaching the wire.
    std::array<double, ChannelCount> start{};
    std::array<int, ChannelCount> target{};
    for (int i = 0; i < ChannelCount; ++i) {
        start[i] = readLabelNumber(channels_.currentValueText(i));
        target[i] = targets[std::size_t(i)];
    }
    MoveStepper stepper(start, target);

    if (beforePasses)
        beforePasses();

    for (int pass = 0; pass < stepper.passCount(); ++pass) {
        // A linked partner follows its master inside sendPosition; only an
        // even channel leads a pair.
        stepper.runPass([this](int i) { return channels_.leadsLinkedPair(i); },
                        [this](int i, const MoveStepper::Step &step) { channels_.moveTo(i, step.whole); });
        if (clock_.pauseTicks() != 0) {
            clock_.setCountdown(clock_.pauseTicks());
            clock_.waitForCountdown();
        }
        // Stop, Pause and the user's other clicks come in between passes, and the labels repaint.
        yieldToEventLoop();
    }

    clock_.release();
}

void GradualMove::goToStartPose()
{
    moveTo(startPose_);
}

void GradualMove::recordStartPose()
{
    for (int i = 0; i < ChannelCount; ++i)
        startPose_[std::size_t(i)] = readLabelPositionWithSeparator(channels_.currentValueText(i));
}

} // namespace pelmora
