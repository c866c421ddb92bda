#include <QMessageBox>

#include "dialogs/application.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_advertencia.h"
#include "panel/frm_program.h"

namespace pelmora {

void FrmProgram::MenuCable_Click()
{
    const std::optional<QString> error = services_.help.showContents(services_.helpFile, this);
    if (error) {
        QMessageBox box(QMessageBox::NoIcon, application::Title, *error, QMessageBox::Ok, this);
        box.exec();
    }
}

void FrmProgram::MenuAbout_Click()
{
    FrmAbout about(services_.urls, this);
    about.exec();
}

bool FrmProgram::showSavePrompt(Document document)
{
    const bool program = document == Document::Program;
    shared.PromptFileName = program ? state.ProgramFileName : state.SetupFileName;
    FrmAdvertencia prompt(shared.PromptFileName, [this, program] {
        if (program)
            return EditSave_Click();
        return MenuSave_Click();
    }, this);
    prompt.exec();
    return prompt.answer() != SaveAnswer::SaveFailed;
}

} // namespace pelmora
