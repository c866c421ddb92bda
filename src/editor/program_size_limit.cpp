/*
 * Tests whether an insertion fits the program, changing nothing itself, and warns the user when it
 * does not.
 */
#include "panel/frm_program.h"

#include <QMessageBox>

#include "core/program_size.h"
#include "panel/frm_program_texts.h"

namespace pelmora {

bool MainWindow::programHasRoomFor(const QString &text)
{
    if (programEditor()->fitsInPlaceOfSelection(text))
        return true;
    reportProgramTooLarge();
    return false;
}

void MainWindow::reportProgramTooLarge()
{
    // Returns only once the user closes the box; other events still run meanwhile.
    QMessageBox::warning(this, texts::Caption.trimmed(),
                         texts::ProgramTooLarge.arg(LargestProgramBytes / (1024 * 1024)).arg(MostProgramLines));
}

} // namespace pelmora
