#include "panel/frm_program.h"

#include <QLabel>

#include "panel/value_label.h"
#include "platform/event_loop.h"

namespace pelmora {

// The one road to the wire for a position: every caller has set the slider first.
void MainWindow::sendPosition(int i)
{
    services_.link.write(MoveMessage(i, servoSlider(i)->position()));
    currentValueLabel(i)->setText(valueLabelText(servoSlider(i)->position()));
    yieldToEventLoop();
    state.setupChanged = true;

    // Only an even channel leads a pair; an odd link toggle carries state only.
    const bool leadsLinkedPair = i % 2 == 0 && i + 1 < 16 && linkToggle(i)->isOn();
    if (!leadsLinkedPair)
        return;
    const int partner = i + 1;
    servoSlider(partner)->setEnabled(true);
    const double master = servoSlider(i)->position();
    const double offset = state.linkOffsets[i];
    servoSlider(partner)->setPosition(invertToggle(i)->isOn() ? (254.0 - master) + offset : master + offset);
    // The partner's message carries what its slider holds, bounds applied.
    services_.link.write(MoveMessage(partner, servoSlider(partner)->position()));
    currentValueLabel(partner)->setText(valueLabelText(servoSlider(partner)->position()));
    yieldToEventLoop();
    servoSlider(partner)->setEnabled(false);
}

} // namespace pelmora
