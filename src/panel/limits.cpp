#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::ScrLiMax_Change(int) {}

void FrmProgram::ScrLiMin_Change(int) {}

} // namespace pelmora
