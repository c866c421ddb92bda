#include "panel/frm_program.h"

#include "core/rounding.h"

namespace pelmora {

void MainWindow::onLinkToggled(int i)
{
    // Only an even channel leads a pair; the odd toggles are never shown.
    if (i % 2 != 0)
        return;
    const int partner = i + 1;
    if (linkToggle(i)->isOn()) {
        invertToggle(i)->setVisible(true);
        // No yield on this road: nothing can move the master between taking
        // the offset and locking the partner.
        const double master = servoSlider(i)->position();
        state.linkOffsets[i] = toInt16Saturated(servoSlider(partner)->position() - master);
        for (QWidget *control : manualControls(partner))
            control->setEnabled(false);
    } else {
        invertToggle(i)->setVisible(false);
        // The partner gets back what its own on/off toggle says, and the board hears it.
        onServoOnToggled(partner);
    }
    state.setupChanged = true;
}

void MainWindow::onInvertToggled(int)
{
    state.setupChanged = true;
}

} // namespace pelmora
