#include "panel/frm_program.h"

#include <QLabel>

#include "core/gradual_move.h"
#include "core/number_text.h"
#include "platform/event_loop.h"

namespace pelmora {

void MainWindow::gradualMove(const Pose &targets, const std::function<void()> &betweenSteps)
{
    holdTimer();

    // The labels hold what was last sent, which is where the servos are; the
    // sliders may have been moved since without reaching the wire.
    std::array<double, ChannelCount> start{};
    std::array<int, ChannelCount> target{};
    for (int i = 0; i < ChannelCount; ++i) {
        start[i] = readNumber(currentValueLabel(i)->text().toStdU16String());
        target[i] = targets[std::size_t(i)];
    }
    MoveStepper stepper(start, target);

    if (betweenSteps)
        betweenSteps();

    for (int pass = 0; pass < stepper.passCount(); ++pass) {
        // A linked partner follows its master inside Servo_Change; only an
        // even channel leads a pair.
        stepper.runPass([this](int i) { return i % 2 == 0 && linkToggle(i)->isOn(); },
                        [this](int i, const MoveStepper::Step &step) {
                            servoSlider(i)->setPosition(step.whole);
                            sendPosition(i);
                        });
        if (state.pauseTicks != 0) {
            state.tickCountdown = state.pauseTicks;
            while (state.tickCountdown > 0)
                waitForNextEvent();
        }
        yieldToEventLoop();
    }

    releaseTimer();
}

void MainWindow::goToStartPose()
{
    gradualMove(state.startPose);
}

} // namespace pelmora
