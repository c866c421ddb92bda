#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::EditNew_Click() {}

void FrmProgram::EditOpen_Click() {}

void FrmProgram::EditSave_Click() {}

void FrmProgram::CheckProgramChanged() {}

} // namespace pelmora
