#include "panel/frm_program.h"

namespace pelmora {

// Only the direction of the bar's change counts: one position per change.
// Re-centring the bar near its ends runs this handler again, nested, before
// the outer run records the bar; the nested run compares 500 with the value
// recorded before the outer change, so the servo's position goes out twice.
void MainWindow::onNudgeBarChanged(int i)
{
    const auto bar = static_cast<std::int16_t>(nudgeBar(i)->value());
    if (bar > state.nudgeBarLast[i]) {
        servoSlider(i)->setPosition(servoSlider(i)->position() + 1.0);
        if (nudgeBar(i)->value() > 1000)
            nudgeBar(i)->setValue(500);
    } else {
        servoSlider(i)->setPosition(servoSlider(i)->position() - 1.0);
        if (nudgeBar(i)->value() < 10)
            nudgeBar(i)->setValue(500);
    }
    state.nudgeBarLast[i] = static_cast<std::int16_t>(nudgeBar(i)->value());
    sendPosition(i);
}

} // namespace pelmora
