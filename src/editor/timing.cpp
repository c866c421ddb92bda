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
    if (clicked.Value()) {
        for (ToggleButton *rival : rivals)
            rival->setValue(false);
        timer.setInterval(period);
    } else {
        timer.setInterval(TickPeriodNormal);
    }
    yieldToEventLoop();
}

} // namespace

void FrmProgram::Timer1_Timer()
{
    state.TickCountdown = countDown(state.TickCountdown);
}

void FrmProgram::TglRapid_Click()
{
    applySpeedToggle(*Timer1(), *FrmEdit()->TglRapid, TickPeriodFast, {FrmEdit()->TglSlow, FrmEdit()->TglSlow2});
}

void FrmProgram::TglSlow_Click()
{
    applySpeedToggle(*Timer1(), *FrmEdit()->TglSlow, TickPeriodSlow, {FrmEdit()->TglRapid, FrmEdit()->TglSlow2});
}

void FrmProgram::TglSlow2_Click()
{
    applySpeedToggle(*Timer1(), *FrmEdit()->TglSlow2, TickPeriodVerySlow, {FrmEdit()->TglRapid, FrmEdit()->TglSlow});
}

void FrmProgram::GSPausa_Change()
{
    const auto step = toByte(FrmEdit()->GSPausa->Value());
    if (step && *step < PauseStepTable.size())
        state.PauseTicks = PauseStepTable[*step];
    FrmEdit()->LblPause->setText(QString::fromStdString(pauseLabelText(state.PauseTicks)));
}

// Moves and runs can nest inside each other's yields and all wait on the one
// clock. Counting the holders keeps it ticking until the outermost of them
// ends; stopping it when an inner one ends would starve the outer one's waits.
void FrmProgram::holdTimer()
{
    ++timerHolders_;
    Timer1()->setEnabled(true);
}

void FrmProgram::releaseTimer()
{
    if (timerHolders_ > 0)
        --timerHolders_;
    if (timerHolders_ == 0)
        Timer1()->setEnabled(false);
}

} // namespace pelmora
