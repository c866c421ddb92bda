#include "panel/frm_program.h"

#include <QLabel>

#include "panel/value_label.h"
#include "platform/event_loop.h"

namespace pelmora {

// The one road to the wire for a position: every caller has set the slider first.
void FrmProgram::Servo_Change(int i)
{
    services_.link.write(MoveMessage(i, Servo(i)->Value()));
    LblPreloadServo(i)->setText(valueLabelText(Servo(i)->Value()));
    yieldToEventLoop();
    state.SetupChanged = true;

    // Only an even channel leads a pair; an odd link toggle carries state only.
    const bool leadsLinkedPair = i % 2 == 0 && i + 1 < 16 && TglLink(i)->Value();
    if (!leadsLinkedPair)
        return;
    const int partner = i + 1;
    Servo(partner)->setEnabled(true);
    const double master = Servo(i)->Value();
    const double offset = state.LinkOffset[i];
    Servo(partner)->setValue(TglInv(i)->Value() ? (254.0 - master) + offset : master + offset);
    // The partner's message carries what its slider holds, bounds applied.
    services_.link.write(MoveMessage(partner, Servo(partner)->Value()));
    LblPreloadServo(partner)->setText(valueLabelText(Servo(partner)->Value()));
    yieldToEventLoop();
    Servo(partner)->setEnabled(false);
}

} // namespace pelmora
