#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::Timer1_Timer() {}

void FrmProgram::TglRapid_Click() {}

void FrmProgram::TglSlow_Click() {}

void FrmProgram::TglSlow2_Click() {}

void FrmProgram::GSPausa_Change() {}

void FrmProgram::holdTimer() {}

void FrmProgram::releaseTimer() {}

} // namespace pelmora
