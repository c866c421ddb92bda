#include "panel/frm_program.h"

namespace pelmora {

// Only the direction of the bar's change counts: one position per change.
// Re-centring the bar near its ends runs this handler again, nested, before
// the outer run records the bar; the nested run compares 500 with the value
// recorded before the outer change, so the servo's position goes out twice.
void FrmProgram::ScrServo_Change(int i)
{
    const auto bar = static_cast<std::int16_t>(ScrServo(i)->value());
    if (bar > state.NudgeBarLast[i]) {
        Servo(i)->setValue(Servo(i)->Value() + 1.0);
        if (ScrServo(i)->value() > 1000)
            ScrServo(i)->setValue(500);
    } else {
        Servo(i)->setValue(Servo(i)->Value() - 1.0);
        if (ScrServo(i)->value() < 10)
            ScrServo(i)->setValue(500);
    }
    state.NudgeBarLast[i] = static_cast<std::int16_t>(ScrServo(i)->value());
    Servo_Change(i);
}

} // namespace pelmora
