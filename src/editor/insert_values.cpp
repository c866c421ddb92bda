#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::Image7_Click() {}

} // namespace pelmora
