#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::CmdPlay_Click() {}

void FrmProgram::CmdPause_Click() {}

void FrmProgram::CmdStop_Click() {}

} // namespace pelmora
