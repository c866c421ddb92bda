#include "panel/frm_program.h"

#include "core/rounding.h"

namespace pelmora {

void FrmProgram::TglLink_Click(int i)
{
    // Only an even channel leads a pair; the odd toggles are never shown.
    if (i % 2 != 0)
        return;
    const int partner = i + 1;
    if (TglLink(i)->Value()) {
        TglInv(i)->setVisible(true);
        // No yield on this road: nothing can move the master between taking
        // the offset and locking the partner.
        const double master = Servo(i)->Value();
        state.LinkOffset[i] = toInt16Saturated(Servo(partner)->Value() - master);
        for (QWidget *control : manualControls(partner))
            control->setEnabled(false);
    } else {
        TglInv(i)->setVisible(false);
        // The partner gets back what its own on/off toggle says, and the board hears it.
        ServoON_Click(partner);
    }
    state.SetupChanged = true;
}

void FrmProgram::TglInv_Click(int)
{
    state.SetupChanged = true;
}

} // namespace pelmora
