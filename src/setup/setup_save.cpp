#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::MenuSave_Click() {}

} // namespace pelmora
