#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::TglMemo_Click(int) {}

void FrmProgram::TglPlay_Click(int) {}

void FrmProgram::TxtNameMemo_Change(int) {}

} // namespace pelmora
