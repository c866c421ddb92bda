#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::MenuSetup_Click() {}

void FrmProgram::MenuEdit_Click() {}

void FrmProgram::MenuExit_Click() {}

void FrmProgram::closeEvent(QCloseEvent *) {}

void FrmProgram::TxtNameServo_Change(int) {}

} // namespace pelmora
