#include "panel/frm_program.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include "panel/frm_program_texts.h"
#include "platform/event_loop.h"

namespace pelmora {

namespace {

FileDialogRequest programFileRequest(const QString &title, const QString &fileName)
{
    return FileDialogRequest{title, texts::ProgramFilter, 2, texts::ProgramExt, fileName};
}

// Returns whether the command that asked may go on.
bool offerToSaveProgram(FrmProgram &window)
{
    return !window.state.ProgramChanged || window.showSavePrompt(Document::Program);
}

// A file that could not be read or written must not pass for success.
void reportFileProblem(FrmProgram &window, const QString &text, const QString &path, const QString &reason)
{
    QMessageBox::warning(&window, texts::Caption.trimmed(), text.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void FrmProgram::CheckProgramChanged()
{
    // Never clears the flag: lines an insert tool put in stay a change even
    // when the text has come back to what was saved.
    if (RtbEdit()->Text() != state.SavedProgramText)
        state.ProgramChanged = true;
}

// The panel setup is left as it stands, changed or not: a new program does
// not touch the panel, so its unsaved changes must still be offered for saving.
void FrmProgram::EditNew_Click()
{
    CheckProgramChanged();
    if (!offerToSaveProgram(*this))
        return;
    state.SetupFileName = texts::NoTitleSetup;
    state.ProgramFileName = texts::NoNameProgram;
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    FrmEdit()->LblNameEdit->setToolTip({});
    state.PauseTicks = 0;
    state.ProgramChanged = false;
    for (int i = 0; i < 16; ++i)
        LblPreloadValue(i)->clear();
    RtbEdit()->setText({});
    state.SavedProgramText = RtbEdit()->Text();
    yieldToEventLoop();
}

// Nothing of the document changes unless the file was loaded.
void FrmProgram::EditOpen_Click()
{
    CheckProgramChanged();
    if (!offerToSaveProgram(*this))
        return;
    const auto choice = services_.fileDialogs.showOpen(
        programFileRequest(texts::OpenProgramTitle, state.ProgramFileName), this);
    if (!choice)
        return;
    QString reason;
    if (!RtbEdit()->LoadFile(choice->path, &reason)) {
        reportFileProblem(*this, texts::ProgramOpenFailed, choice->path, reason);
        return;
    }
    state.ProgramFileName = choice->title;
    state.ProgramChanged = false;
    state.SavedProgramText = RtbEdit()->Text();
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    FrmEdit()->LblNameEdit->setToolTip(QDir::toNativeSeparators(choice->path));
}

// Nothing of the document changes unless the file was written.
bool FrmProgram::EditSave_Click()
{
    const auto choice = services_.fileDialogs.showSave(
        programFileRequest(texts::SaveProgramTitle, state.ProgramFileName), this);
    if (!choice)
        return false;
    QString reason;
    if (!RtbEdit()->SaveFile(choice->path, &reason)) {
        reportFileProblem(*this, texts::ProgramSaveFailed, choice->path, reason);
        return false;
    }
    state.ProgramFileName = choice->title;
    state.ProgramChanged = false;
    state.SavedProgramText = RtbEdit()->Text();
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    FrmEdit()->LblNameEdit->setToolTip(QDir::toNativeSeparators(choice->path));
    return true;
}

} // namespace pelmora
