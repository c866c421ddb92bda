#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::Image1_Click() {}

} // namespace pelmora
