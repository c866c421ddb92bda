#include "editor/program_document.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include "core/setup_file.h"
#include "dialogs/application.h"
#include "dialogs/save_changes_prompt.h"
#include "editor/motion_clock.h"
#include "editor/program_file.h"
#include "editor/program_texts.h"
#include "platform/elided_label.h"
#include "platform/event_loop.h"
#include "platform/file_dialogs.h"
#include "platform/program_editor.h"

namespace pelmora {

namespace {

FileDialogRequest programFileRequest(const QString &title, const QString &fileName)
{
    return FileDialogRequest{title, texts::ProgramFilter, 2, texts::ProgramExt, fileName};
}

// A file that could not be read or written must not pass for success.
void reportFileProblem(QWidget *window, const QString &text, const QString &path, const QString &reason)
{
    QMessageBox::warning(window, application::WindowCaption.trimmed(), text.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

ProgramDocument::ProgramDocument(const ProgramControls &controls, MotionClock &clock, FileDialogs &fileDialogs,
                                 QWidget *window, QObject *parent)
    : QObject(parent), c_(controls), clock_(clock), fileDialogs_(fileDialogs), window_(window)
{
    setObjectName(QStringLiteral("programDocument"));
}

void ProgramDocument::start()
{
    fileName_ = texts::NoNameProgram;
    showName();
    savedText_.clear();
}

void ProgramDocument::showName()
{
    c_.nameLabel->setText(fileName_);
}

QString ProgramDocument::oldValueText(int i) const
{
    return c_.oldValueLabels[i]->text();
}

void ProgramDocument::setOldValueText(int i, const QString &text)
{
    c_.oldValueLabels[i]->setText(text);
}

void ProgramDocument::applyOldValues(const PanelSetup &setup)
{
    for (int i = 0; i < ChannelCount; ++i)
        setOldValueText(i, QString::fromStdU16String(setup.oldValues[i]));
}

void ProgramDocument::takeOldValues(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i)
        setup.oldValues[i] = oldValueText(i).toStdU16String();
}

void ProgramDocument::noteEdits()
{
    if (c_.editor->text() != savedText_)
        changed_ = true;
}

bool ProgramDocument::offerToSave()
{
    return offerToSaveChanges(fileName_, [this] { return saveProgram(); }, window_);
}

bool ProgramDocument::mayReplace()
{
    noteEdits();
    return !changed_ || offerToSave();
}

void ProgramDocument::takeFile(const FileChoice &file)
{
    fileName_ = file.title;
    changed_ = false;
    savedText_ = c_.editor->text();
    showName();
    c_.nameLabel->setToolTip(QDir::toNativeSeparators(file.path));
}

// The panel setup is left as it stands, changed or not: a new program does
// not touch the panel, so its unsaved changes must still be offered for saving.
void ProgramDocument::newProgram()
{
    if (!mayReplace())
        return;
    emit newProgramStarted();
    fileName_ = texts::NoNameProgram;
    showName();
    c_.nameLabel->setToolTip({});
    // On purpose, as at start-up: a new program starts with no pause step,
    // so a pause inserted now says 000, a smooth movement writes no pause
    // lines and moves do not wait until the user picks a pause again. Only
    // the user's hand moves the slider: it keeps showing the earlier choice
    // until its next move applies the table again.
    clock_.setPauseTicks(0);
    changed_ = false;
    for (QLabel *label : c_.oldValueLabels)
        label->clear();
    c_.editor->setText({});
    savedText_ = c_.editor->text();
    // The emptied editor and labels repaint, and clicks made meanwhile run, before the command returns.
    yieldToEventLoop();
}

// Nothing of the document changes unless the file was loaded.
void ProgramDocument::openProgram()
{
    if (!mayReplace())
        return;
    const auto choice = fileDialogs_.showOpen(programFileRequest(texts::OpenProgramTitle, fileName_), window_);
    if (!choice)
        return;
    QString reason;
    const std::optional<QString> text = readProgramFile(choice->path, &reason);
    if (!text) {
        reportFileProblem(window_, texts::ProgramOpenFailed, choice->path, reason);
        return;
    }
    c_.editor->setText(*text);
    takeFile(*choice);
}

// Nothing of the document changes unless the file was written.
bool ProgramDocument::saveProgram()
{
    const auto choice = fileDialogs_.showSave(programFileRequest(texts::SaveProgramTitle, fileName_), window_);
    if (!choice)
        return false;
    QString reason;
    if (!writeProgramFile(choice->path, c_.editor->text(), &reason)) {
        reportFileProblem(window_, texts::ProgramSaveFailed, choice->path, reason);
        return false;
    }
    takeFile(*choice);
    return true;
}

} // namespace pelmora
