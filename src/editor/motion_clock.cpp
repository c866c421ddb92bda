#include "editor/motion_clock.h"

#include <QLabel>
#include <initializer_list>

#include "core/rounding.h"
#include "core/timing.h"
#include "platform/event_loop.h"
#include "platform/servo_slider.h"
#include "platform/tick_timer.h"
#include "platform/toggle_button.h"

namespace pelmora {

namespace {

// The three speed toggles share one rule: at most one is on, and with none on
// the clock runs at its normal period. The rivals are switched off from code,
// so their own handlers do not run.
void chooseSpeed(TickTimer &timer, const ToggleButton &clicked, int period,
                 std::initializer_list<ToggleButton *> rivals)
{
    if (clicked.isOn()) {
        for (ToggleButton *rival : rivals)
            rival->setOn(false);
        timer.setInterval(period);
    } else {
        timer.setInterval(TickPeriodNormal);
    }
    // The toggles repaint, and a wait under way takes its next tick at the new period.
    yieldToEventLoop();
}

} // namespace

MotionClock::MotionClock(const ClockControls &controls, QObject *parent) : QObject(parent), c_(controls)
{
    setObjectName(QStringLiteral("motionClock"));
    connect(c_.timer, &TickTimer::tick, this, &MotionClock::onTick);
    connect(c_.fastToggle, &ToggleButton::clickedByUser, this, [this] {
        chooseSpeed(*c_.timer, *c_.fastToggle, TickPeriodFast, {c_.slowToggle, c_.slowerToggle});
    });
    connect(c_.slowToggle, &ToggleButton::clickedByUser, this, [this] {
        chooseSpeed(*c_.timer, *c_.slowToggle, TickPeriodSlow, {c_.fastToggle, c_.slowerToggle});
    });
    connect(c_.slowerToggle, &ToggleButton::clickedByUser, this, [this] {
        chooseSpeed(*c_.timer, *c_.slowerToggle, TickPeriodVerySlow, {c_.fastToggle, c_.slowToggle});
    });
    connect(c_.pauseStepSlider, &ServoSlider::userChanged, this, &MotionClock::onPauseStepChanged);
}

void MotionClock::onTick()
{
    countdown_ = countDown(countdown_);
}

void MotionClock::waitForCountdown()
{
    while (countdown_ > 0) {
        // Sleeps until something comes in and runs it, as a yield does: the
        // ticks count the wait down, and the user's clicks and moves (Stop
        // and Pause among them) run inside the wait.
        waitForNextEvent();
    }
}

void MotionClock::onPauseStepChanged()
{
    const auto step = toByte(c_.pauseStepSlider->position());
    if (step && *step < PauseStepTable.size())
        pauseTicks_ = PauseStepTable[*step];
    c_.pauseStepLabel->setText(QString::fromStdString(pauseLabelText(pauseTicks_)));
}

// Moves and runs can nest inside each other's yields and all wait on the one
// clock. Counting the holders keeps it ticking until the outermost of them
// ends; stopping it when an inner one ends would starve the outer one's waits.
void MotionClock::hold()
{
    ++holders_;
    c_.timer->setRunning(true);
}

void MotionClock::release()
{
    if (holders_ > 0)
        --holders_;
    if (holders_ == 0)
        c_.timer->setRunning(false);
}

} // namespace pelmora
