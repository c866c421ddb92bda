#include "panel/frm_program.h"

#include <QLabel>

#include "platform/event_loop.h"

namespace pelmora {

// The bars' own ranges (upper 1..254, lower 1..253) hold the outer ends; the
// handlers keep the two limits at least one apart. A correcting set runs the
// same handler again, nested, with the corrected value: that nested run does
// the pull-in, and the outer run, going on with the same value afterwards,
// finds the slider already inside and sends nothing more.

void FrmProgram::ScrLiMax_Change(int i)
{
    if (ScrLiMax(i)->value() < ScrLiMin(i)->value() + 1)
        ScrLiMax(i)->setValue(ScrLiMin(i)->value() + 1);
    LblMax(i)->setText(QString::number(ScrLiMax(i)->value()));
    // Pulled in before the bound narrows, so the slider never meets a bound it lies beyond.
    if (Servo(i)->Value() > ScrLiMax(i)->value()) {
        Servo(i)->setValue(ScrLiMax(i)->value());
        Servo_Change(i);
        yieldToEventLoop();
    }
    Servo(i)->Refresh();
    yieldToEventLoop();
    Servo(i)->setMax(ScrLiMax(i)->value());
    yieldToEventLoop();
    yieldToEventLoop();
    state.SetupChanged = true;
}

void FrmProgram::ScrLiMin_Change(int i)
{
    if (ScrLiMin(i)->value() > ScrLiMax(i)->value() - 1)
        ScrLiMin(i)->setValue(ScrLiMax(i)->value() - 1);
    LblMin(i)->setText(QString::number(ScrLiMin(i)->value()));
    if (Servo(i)->Value() < ScrLiMin(i)->value()) {
        Servo(i)->setValue(ScrLiMin(i)->value());
        Servo_Change(i);
        yieldToEventLoop();
    }
    Servo(i)->Refresh();
    yieldToEventLoop();
    Servo(i)->setMin(ScrLiMin(i)->value());
    yieldToEventLoop();
    yieldToEventLoop();
    state.SetupChanged = true;
}

} // namespace pelmora
