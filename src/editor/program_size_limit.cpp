#include "panel/frm_program.h"

#include <QMessageBox>

#include "core/program_size.h"
#include "panel/frm_program_texts.h"

namespace pelmora {

bool FrmProgram::programHasRoomFor(const QString &text)
{
    if (RtbEdit()->fitsInPlaceOfSelection(text))
        return true;
    reportProgramTooLarge();
    return false;
}

void FrmProgram::reportProgramTooLarge()
{
    QMessageBox::warning(this, texts::Caption.trimmed(),
                         texts::ProgramTooLarge.arg(LargestProgramBytes / (1024 * 1024)).arg(MostProgramLines));
}

} // namespace pelmora
