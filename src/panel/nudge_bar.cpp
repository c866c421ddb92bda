#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::ScrServo_Change(int) {}

} // namespace pelmora
