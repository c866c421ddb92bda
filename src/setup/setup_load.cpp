#include "panel/frm_program.h"

namespace pelmora {

bool FrmProgram::LoadSetupFile(const QString &) { return false; }

void FrmProgram::MenuOpen_Click() {}

void FrmProgram::LoadDefaultSetup() {}

} // namespace pelmora
