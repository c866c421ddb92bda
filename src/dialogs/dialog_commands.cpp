#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::MenuCable_Click() {}

void FrmProgram::MenuAbout_Click() {}

void FrmProgram::showSavePrompt(Document) {}

} // namespace pelmora
