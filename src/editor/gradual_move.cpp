#include "panel/frm_program.h"

#include <QLabel>

#include "core/gradual_move.h"
#include "core/number_text.h"
#include "platform/event_loop.h"

namespace pelmora {

void FrmProgram::gradualMove(const Pose &targets, const std::function<void()> &betweenSteps)
{
    holdTimer();

    // The labels hold what was last sent, which is where the servos are; the
    // sliders may have been moved since without reaching the wire.
    std::array<double, ChannelCount> start{};
    std::array<int, ChannelCount> target{};
    for (int i = 0; i < ChannelCount; ++i) {
        start[i] = readNumber(LblPreloadServo(i)->text().toStdU16String());
        target[i] = targets[std::size_t(i)];
    }
    MoveStepper stepper(start, target);

    if (betweenSteps)
        betweenSteps();

    for (int pass = 0; pass < stepper.passCount(); ++pass) {
        // A linked partner follows its master inside Servo_Change; only an
        // even channel leads a pair.
        stepper.runPass([this](int i) { return i % 2 == 0 && TglLink(i)->Value(); },
                        [this](int i, const MoveStepper::Step &step) {
                            Servo(i)->setValue(step.whole);
                            Servo_Change(i);
                        });
        if (state.PauseTicks != 0) {
            state.TickCountdown = state.PauseTicks;
            while (state.TickCountdown > 0)
                waitForNextEvent();
        }
        yieldToEventLoop();
    }

    releaseTimer();
}

void FrmProgram::GoToStartPose()
{
    gradualMove(state.StartPose);
}

} // namespace pelmora
