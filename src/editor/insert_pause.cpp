#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::Image9_Click() {}

} // namespace pelmora
