#include "panel/frm_program.h"

#include "core/program_text.h"

namespace pelmora {

// Written also for a pause of 0 ticks; the clipboard is left alone.
void MainWindow::insertPause()
{
    programEditor()->takeFocus();
    const QString line = QString::fromStdString(delayLineText(state.pauseTicks));
    if (!programHasRoomFor(line))
        return;
    programEditor()->replaceSelection(line);
    state.programChanged = true;
}

} // namespace pelmora
