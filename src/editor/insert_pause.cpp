#include "panel/frm_program.h"

#include "core/program_text.h"

namespace pelmora {

// Written also for a pause of 0 ticks; the clipboard is left alone.
void FrmProgram::Image9_Click()
{
    RtbEdit()->SetFocus();
    const QString line = QString::fromStdString(delayLineText(state.PauseTicks));
    if (!programHasRoomFor(line))
        return;
    RtbEdit()->setSelText(line);
    state.ProgramChanged = true;
}

} // namespace pelmora
