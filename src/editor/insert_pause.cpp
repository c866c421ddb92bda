#include "panel/frm_program.h"

#include "core/program_text.h"

namespace pelmora {

// Written also for a pause of 0 ticks; the clipboard is left alone.
void FrmProgram::Image9_Click()
{
    RtbEdit()->SetFocus();
    RtbEdit()->setSelText(QString::fromStdString(delayLineText(state.PauseTicks)));
    state.ProgramChanged = true;
}

} // namespace pelmora
