#include "panel/frm_program.h"

#include <QDir>
#include <QLabel>

#include "panel/frm_program_texts.h"

namespace pelmora {

void FrmProgram::Form_Load()
{
    show();
    // Every file the program reads or writes is found by its full path, so a
    // working folder that cannot be set changes nothing for the program itself.
    QDir::setCurrent(services_.programFolder);
    openControllerLink();

    state.SetupFileName = texts::NoTitleSetup;
    state.ProgramFileName = texts::NoNameProgram;
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    state.PauseTicks = 0;
    state.SavedProgramText.clear();
    state.SetupChanged = false;
    for (Pose &pose : state.PoseMemory)
        pose.fill(127);

    LoadDefaultSetup();
    MenuAbout_Click();
}

} // namespace pelmora
