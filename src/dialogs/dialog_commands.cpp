/*
 * Carries out the main window's help, About and save-prompt commands. The dialogs live on the
 * stack and run through exec(), so each command goes on only when its dialog has closed.
 */
#include <QMessageBox>

#include "dialogs/application.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_advertencia.h"
#include "panel/frm_program.h"

namespace pelmora {

void MainWindow::showHelpTopics()
{
    const std::optional<QString> error = services_.help.showContents(services_.helpFile, this);
    if (error) {
        QMessageBox box(QMessageBox::NoIcon, application::Title, *error, QMessageBox::Ok, this);
        box.exec();
    }
}

void MainWindow::showAbout()
{
    AboutDialog about(services_.urls, this);
    about.exec();
}

bool MainWindow::showSavePrompt(Document document)
{
    const bool program = document == Document::Program;
    shared.promptFileName = program ? state.programFileName : state.setupFileName;
    // The save runs inside exec(), when Yes is clicked, so its result is known before answer() is
    // read.
    SaveChangesPrompt prompt(shared.promptFileName, [this, program] {
        if (program)
            return saveProgram();
        return saveSetup();
    }, this);
    prompt.exec();
    return prompt.answer() != SaveAnswer::SaveFailed;
}

} // namespace pelmora
