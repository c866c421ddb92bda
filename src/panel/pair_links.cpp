#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::TglLink_Click(int) {}

void FrmProgram::TglInv_Click(int) {}

} // namespace pelmora
