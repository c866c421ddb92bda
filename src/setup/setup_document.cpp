#include "setup/setup_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "core/rounding.h"
#include "core/setup_file.h"
#include "dialogs/save_changes_prompt.h"
#include "editor/insert_tools.h"
#include "editor/pose_memories.h"
#include "panel/controller_link.h"
#include "panel/servo_channels.h"
#include "platform/event_loop.h"
#include "platform/file_dialogs.h"
#include "platform/safe_file_write.h"
#include "platform/servo_slider.h"
#include "platform/toggle_button.h"
#include "setup/setup_texts.h"

namespace pelmora {


namespace {

// Only regular files: a device or a pipe chosen in the dialog must not block the panel.
std::optional<PanelSetup> readSetupFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(SetupFileSize));
    return decodePanelSetup(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      std::size_t(bytes.size())))
        .setup;
}

// The offset that puts the partner back where it was saved when its master is applied.
std::int16_t savedLinkOffset(double master, double partner, bool inverted)
{
    return toInt16Saturated(inverted ? partner - mirroredPosition(master) : partner - master);
}

} // namespace

SetupDocument::SetupDocument(const SetupControls &controls, const Collaborators &collaborators, QObject *parent)
    : QObject(parent), c_(controls), peers_(collaborators)
{
    setObjectName(QStringLiteral("setupDocument"));
}

void SetupDocument::forgetFileName()
{
    fileName_ = texts::NoTitleSetup;
}

bool SetupDocument::offerToSave()
{
    return offerToSaveChanges(fileName_, [this] { return saveSetup(); }, peers_.window);
}

bool SetupDocument::mayReplace()
{
    return !peers_.channels.isChanged() || offerToSave();
}

bool SetupDocument::loadSetupFile(const QString &path)
{
    if (busy_)
        return false;
    const QScopedValueRollback busy(busy_, true);
    const ChannelControls &c = peers_.channels.controls();

    // The dialog's close and the clicks made meanwhile run before the file is read.
    yieldToEventLoop();
    // The whole file is checked before any of it reaches the panel.
    const std::optional<PanelSetup> setup = readSetupFile(path);
    if (!setup)
        return false;

    peers_.link.switchToSavedPort(setup->port);

    for (int i = 0; i < ChannelCount; ++i)
        c.sliders[i]->setPosition(setup->positions[i]);
    for (int i = 0; i < ChannelCount; ++i)
        c.onToggles[i]->setOn(setup->servoOn[i]);
    // Positions and on/off repaint, and the user's clicks run, before the limits come.
    yieldToEventLoop();

    for (int i = 0; i < ChannelCount; ++i) {
        // A lower limit at or above the upper one in force would be pulled
        // below it; raising the upper limit first lets the file's pair stand.
        if (setup->lower[i] >= c.upperLimitBars[i]->value()) {
            c.upperLimitBars[i]->setValue(setup->upper[i]);
            c.lowerLimitBars[i]->setValue(setup->lower[i]);
        } else {
            c.lowerLimitBars[i]->setValue(setup->lower[i]);
            c.upperLimitBars[i]->setValue(setup->upper[i]);
        }
    }
    // The sliders took their positions within the bounds in force before the
    // load; within the file's own limits they take them as saved.
    for (int i = 0; i < ChannelCount; ++i)
        c.sliders[i]->setPosition(setup->positions[i]);
    // The limits' repaints and the clicks made meanwhile run before the links come.
    yieldToEventLoop();

    for (int i = 0; i < ChannelCount; ++i) {
        c.linkToggles[i]->setOn(setup->link[i]);
        c.invertToggles[i]->setOn(setup->invert[i]);
    }
    for (int i = 0; i < ChannelCount; i += 2)
        if (setup->link[i])
            peers_.channels.setLinkOffset(
                i, savedLinkOffset(c.sliders[i]->position(), c.sliders[i + 1]->position(), setup->invert[i]));
    // The links repaint, and clicks made meanwhile run, before the memories come.
    yieldToEventLoop();

    peers_.memories.setMemories(setup->memories);
    // Clicks made meanwhile (a recall among them) run with the file's memories in place.
    yieldToEventLoop();

    for (int i = 0; i < ChannelCount; ++i)
        c.nameBoxes[i]->setText(QString::fromStdU16String(setup->servoNames[i]));
    // The names repaint, and clicks made meanwhile run, before the memory names come.
    yieldToEventLoop();

    for (int m = 0; m < MemoryCount; ++m)
        c_.memoryNameBoxes[m]->setText(QString::fromStdU16String(setup->memoryNames[m]));
    // The memory names repaint, and clicks made meanwhile run, before the labels come.
    yieldToEventLoop();

    for (int i = 0; i < ChannelCount; ++i) {
        c_.oldValueLabels[i]->setText(QString::fromStdU16String(setup->oldValues[i]));
        c.currentValueLabels[i]->setText(QString::fromStdU16String(setup->currentValues[i]));
    }
    // The labels repaint, and clicks made meanwhile run, before every channel is sent.
    yieldToEventLoop();

    for (int i = 0; i < ChannelCount; ++i) {
        peers_.channels.sendPosition(i);
        // Each channel's next nudge is judged against its own bar.
        peers_.channels.rememberNudgeBar(i);
    }
    peers_.insertTools.insertCurrentValues();
    return true;
}

void SetupDocument::openSetup()
{
    if (busy_)
        return;
    if (!mayReplace())
        return;

    const FileDialogRequest request{texts::OpenSetupTitle, texts::SetupFilter, 2, texts::SetupExt,
                                    fileName_};
    const std::optional<FileChoice> choice = peers_.fileDialogs.showOpen(request, peers_.window);
    if (!choice) {
        peers_.window->setWindowTitle(texts::OpenFailedCaption);
        return;
    }
    fileName_ = choice->title;
    if (!loadSetupFile(choice->path)) {
        peers_.window->setWindowTitle(texts::OpenFailedCaption);
        return;
    }
    peers_.channels.setChanged(false);
}

void SetupDocument::loadDefaultSetup()
{
    // The folder may hold the file in any letter case (name filters ignore
    // it); the exact spelling wins when several stand side by side.
    const QDir folder(peers_.programFolder);
    const QStringList found = folder.entryList({texts::DefaultSetupFile}, QDir::Files);
    if (found.isEmpty())
        return;
    const QString name = found.contains(texts::DefaultSetupFile) ? texts::DefaultSetupFile : found.first();
    // A damaged default file is passed over: start-up goes on without it.
    loadSetupFile(folder.filePath(name));
}



bool SetupDocument::saveSetup()
{
    if (busy_)
        return false;
    const QScopedValueRollback busy(busy_, true);
    const ChannelControls &c = peers_.channels.controls();

    const FileDialogRequest request{texts::SaveSetupTitle + fileName_, texts::SetupFilter, 2,
                                    texts::SetupExt, fileName_};
    const std::optional<FileChoice> choice = peers_.fileDialogs.showSave(request, peers_.window);
    if (!choice) {
        peers_.window->setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    fileName_ = choice->title;
    peers_.window->setWindowTitle(texts::SavedCaption + fileName_);
    // Two passes: the dialog's close and the title's repaint, then what the handlers that ran posted.
    yieldToEventLoop();
    yieldToEventLoop();

    // Each section is taken from the panel at its turn: a change made during
    // a yield is saved when its section has not been taken yet. Any change
    // from here on keeps the setup counted as changed, since it may have come
    // after its section was taken.
    const bool changedBefore = peers_.channels.isChanged();
    peers_.channels.setChanged(false);
    PanelSetup setup;
    setup.port = peers_.link.port();
    // A move made here is saved: the positions are taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i)
        setup.positions[i] = c.sliders[i]->position();
    // A servo switched on or off here is saved: on/off is taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i)
        setup.servoOn[i] = c.onToggles[i]->isOn();
    // A limit moved here is saved: the limits are taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i) {
        setup.lower[i] = static_cast<std::uint8_t>(c.lowerLimitBars[i]->value());
        setup.upper[i] = static_cast<std::uint8_t>(c.upperLimitBars[i]->value());
    }
    // A link or an inversion toggled here is saved: the links are taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i) {
        setup.link[i] = c.linkToggles[i]->isOn();
        setup.invert[i] = c.invertToggles[i]->isOn();
    }
    // A memory stored here is saved: the memories are taken next.
    yieldToEventLoop();
    setup.memories = peers_.memories.memories();
    // A servo name typed here is saved: the names are taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i)
        setup.servoNames[i] = c.nameBoxes[i]->text().toStdU16String();
    // A memory name typed here is saved: the memory names are taken next.
    yieldToEventLoop();
    for (int m = 0; m < MemoryCount; ++m)
        setup.memoryNames[m] = c_.memoryNameBoxes[m]->text().toStdU16String();
    // A label a move rewrites here is saved: the labels are taken next.
    yieldToEventLoop();
    for (int i = 0; i < ChannelCount; ++i) {
        setup.oldValues[i] = c_.oldValueLabels[i]->text().toStdU16String();
        setup.currentValues[i] = c.currentValueLabels[i]->text().toStdU16String();
    }

    // An older, longer file keeps what it holds after the setup: the setup
    // only ever owned the first 1,314 bytes.
    const SetupBytes bytes = encodePanelSetup(setup);
    if (!writeFileSafely(choice->path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), OldTail::Kept, nullptr)) {
        peers_.channels.setChanged(peers_.channels.isChanged() || changedBefore);
        peers_.window->setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    return true;
}

} // namespace pelmora
