#include "panel/frm_program.h"

#include <QLabel>
#include <initializer_list>

#include "core/rounding.h"
#include "core/timing.h"
#include "platform/event_loop.h"

namespace pelmora {

namespace {

// The three speed toggles share one rule: at most one is on, and with none on
// the clock runs at its normal period. The rivals are switched off from code,
// so their own handlers do not run.
void applySpeedToggle(TickTimer &timer, const ToggleButton &clicked, int period,
                      std::initializer_list<ToggleButton *> rivals)
{
    if (clicked.isOn()) {
        for (ToggleButton *rival : rivals)
            rival->setOn(false);
        timer.setInterval(period);
    } else {
        timer.setInterval(TickPeriodNormal);
    }
    yieldToEventLoop();
}

} // namespace

void MainWindow::onTick()
{
    state.tickCountdown = countDown(state.tickCountdown);
}

void MainWindow::onFastToggled()
{
    applySpeedToggle(*tickTimer(), *editPage()->fastToggle, TickPeriodFast, {editPage()->slowToggle, editPage()->slowerToggle});
}

void MainWindow::onSlowToggled()
{
    applySpeedToggle(*tickTimer(), *editPage()->slowToggle, TickPeriodSlow, {editPage()->fastToggle, editPage()->slowerToggle});
}

void MainWindow::onSlowerToggled()
{
    applySpeedToggle(*tickTimer(), *editPage()->slowerToggle, TickPeriodVerySlow, {editPage()->fastToggle, editPage()->slowToggle});
}

void MainWindow::onPauseStepChanged()
{
    const auto step = toByte(editPage()->pauseStepSlider->position());
    if (step && *step < PauseStepTable.size())
        state.pauseTicks = PauseStepTable[*step];
    editPage()->pauseStepLabel->setText(QString::fromStdString(pauseLabelText(state.pauseTicks)));
}

// Moves and runs can nest inside each other's yields and all wait on the one
// clock. Counting the holders keeps it ticking until the outermost of them
// ends; stopping it when an inner one ends would starve the outer one's waits.
void MainWindow::holdTimer()
{
    ++timerHolders_;
    tickTimer()->setRunning(true);
}

void MainWindow::releaseTimer()
{
    if (timerHolders_ > 0)
        --timerHolders_;
    if (timerHolders_ == 0)
        tickTimer()->setRunning(false);
}

} // namespace pelmora
