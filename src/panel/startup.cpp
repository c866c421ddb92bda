#include "panel/frm_program.h"

#include <QDir>
#include <QLabel>

#include "panel/frm_program_texts.h"

namespace pelmora {

void MainWindow::start()
{
    show();
    // Every file the program reads or writes is found by its full path, so a
    // working folder that cannot be set changes nothing for the program itself.
    QDir::setCurrent(services_.programFolder);
    openControllerLink();

    state.setupFileName = texts::NoTitleSetup;
    state.programFileName = texts::NoNameProgram;
    editPage()->programNameLabel->setText(state.programFileName);
    state.pauseTicks = 0;
    state.savedProgramText.clear();
    state.setupChanged = false;
    for (Pose &pose : state.poseMemories)
        pose.fill(127);

    loadDefaultSetup();
    showAbout();
}

} // namespace pelmora
