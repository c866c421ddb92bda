#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::ServoON_Click(int) {}

} // namespace pelmora
