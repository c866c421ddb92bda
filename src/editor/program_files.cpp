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
bool offerToSaveProgram(MainWindow &window)
{
    return !window.state.programChanged || window.showSavePrompt(Document::Program);
}

// A file that could not be read or written must not pass for success.
void reportFileProblem(MainWindow &window, const QString &text, const QString &path, const QString &reason)
{
    QMessageBox::warning(&window, texts::Caption.trimmed(), text.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void MainWindow::noteEdits()
{
    // Never clears the flag: lines an insert tool put in stay a change even
    // when the text has come back to what was saved.
    if (programEditor()->text() != state.savedProgramText)
        state.programChanged = true;
}

// The panel setup is left as it stands, changed or not: a new program does
// not touch the panel, so its unsaved changes must still be offered for saving.
void MainWindow::newProgram()
{
    noteEdits();
    if (!offerToSaveProgram(*this))
        return;
    state.setupFileName = texts::NoTitleSetup;
    state.programFileName = texts::NoNameProgram;
    editPage()->programNameLabel->setText(state.programFileName);
    editPage()->programNameLabel->setToolTip({});
    state.pauseTicks = 0;
    state.programChanged = false;
    for (int i = 0; i < 16; ++i)
        oldValueLabel(i)->clear();
    programEditor()->setText({});
    state.savedProgramText = programEditor()->text();
    yieldToEventLoop();
}

// Nothing of the document changes unless the file was loaded.
void MainWindow::openProgram()
{
    noteEdits();
    if (!offerToSaveProgram(*this))
        return;
    const auto choice = services_.fileDialogs.showOpen(
        programFileRequest(texts::OpenProgramTitle, state.programFileName), this);
    if (!choice)
        return;
    QString reason;
    if (!programEditor()->loadFile(choice->path, &reason)) {
        reportFileProblem(*this, texts::ProgramOpenFailed, choice->path, reason);
        return;
    }
    state.programFileName = choice->title;
    state.programChanged = false;
    state.savedProgramText = programEditor()->text();
    editPage()->programNameLabel->setText(state.programFileName);
    editPage()->programNameLabel->setToolTip(QDir::toNativeSeparators(choice->path));
}

// Nothing of the document changes unless the file was written.
bool MainWindow::saveProgram()
{
    const auto choice = services_.fileDialogs.showSave(
        programFileRequest(texts::SaveProgramTitle, state.programFileName), this);
    if (!choice)
        return false;
    QString reason;
    if (!programEditor()->saveFile(choice->path, &reason)) {
        reportFileProblem(*this, texts::ProgramSaveFailed, choice->path, reason);
        return false;
    }
    state.programFileName = choice->title;
    state.programChanged = false;
    state.savedProgramText = programEditor()->text();
    editPage()->programNameLabel->setText(state.programFileName);
    editPage()->programNameLabel->setToolTip(QDir::toNativeSeparators(choice->path));
    return true;
}

} // namespace pelmora
