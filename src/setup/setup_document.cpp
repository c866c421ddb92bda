#include "setup/setup_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include "core/setup_file.h"
#include "dialogs/save_changes_prompt.h"
#include "editor/insert_tools.h"
#include "editor/pose_memories.h"
#include "editor/program_document.h"
#include "panel/controller_link.h"
#include "panel/servo_channels.h"
#include "platform/event_loop.h"
#include "platform/file_dialogs.h"
#include "platform/safe_file_write.h"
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

} // namespace

SetupDocument::SetupDocument(const Collaborators &collaborators, QObject *parent)
    : QObject(parent), peers_(collaborators)
{
    setObjectName(QStringLiteral("setupDocument"));
    const auto noteChange = [this] { modified_ = true; };
    connect(&peers_.channels, &ServoChannels::contentsChanged, this, noteChange);
    connect(&peers_.memories, &PoseMemories::contentsChanged, this, noteChange);
    connect(&peers_.link, &ControllerLink::contentsChanged, this, noteChange);
}

void SetupDocument::start()
{
    forgetFileName();
    modified_ = false;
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
    return !modified_ || offerToSave();
}

bool SetupDocument::loadSetupFile(const QString &path)
{
    if (busy_)
        return false;
    const QScopedValueRollback busy(busy_, true);

    // The dialog's close and the clicks made meanwhile run before the file is read.
    yieldToEventLoop();
    // The whole file is checked before any of it reaches the panel.
    const std::optional<PanelSetup> setup = readSetupFile(path);
    if (!setup)
        return false;

    peers_.link.switchToSavedPort(setup->port);

    peers_.channels.applyPositionsAndOnOff(*setup);
    // Positions and on/off repaint, and the user's clicks run, before the limits come.
    yieldToEventLoop();

    peers_.channels.applyLimits(*setup);
    // The limits' repaints and the clicks made meanwhile run before the links come.
    yieldToEventLoop();

    peers_.channels.applyLinks(*setup);
    // The links repaint, and clicks made meanwhile run, before the memories come.
    yieldToEventLoop();

    peers_.memories.applyMemories(*setup);
    // Clicks made meanwhile (a recall among them) run with the file's memories in place.
    yieldToEventLoop();

    peers_.channels.applyNames(*setup);
    // The names repaint, and clicks made meanwhile run, before the memory names come.
    yieldToEventLoop();

    peers_.memories.applyNames(*setup);
    // The memory names repaint, and clicks made meanwhile run, before the labels come.
    yieldToEventLoop();

    peers_.program.applyOldValues(*setup);
    peers_.channels.applyCurrentValues(*setup);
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
    modified_ = false;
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
    const bool modifiedBefore = modified_;
    modified_ = false;
    PanelSetup setup;
    setup.port = peers_.link.port();
    // A move made here is saved: the positions are taken next.
    yieldToEventLoop();
    peers_.channels.takePositions(setup);
    // A servo switched on or off here is saved: on/off is taken next.
    yieldToEventLoop();
    peers_.channels.takeOnOff(setup);
    // A limit moved here is saved: the limits are taken next.
    yieldToEventLoop();
    peers_.channels.takeLimits(setup);
    // A link or an inversion toggled here is saved: the links are taken next.
    yieldToEventLoop();
    peers_.channels.takeLinks(setup);
    // A memory stored here is saved: the memories are taken next.
    yieldToEventLoop();
    peers_.memories.takeMemories(setup);
    // A servo name typed here is saved: the names are taken next.
    yieldToEventLoop();
    peers_.channels.takeNames(setup);
    // A memory name typed here is saved: the memory names are taken next.
    yieldToEventLoop();
    peers_.memories.takeNames(setup);
    // A label a move rewrites here is saved: the labels are taken next.
    yieldToEventLoop();
    peers_.program.takeOldValues(setup);
    peers_.channels.takeCurrentValues(setup);

    // An older, longer file keeps what it holds after the setup: the setup
    // only ever owned the first 1,314 bytes.
    const SetupBytes bytes = encodePanelSetup(setup);
    if (!writeFileSafely(choice->path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), OldTail::Kept, nullptr)) {
        modified_ = modified_ || modifiedBefore;
        peers_.window->setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    return true;
}

} // namespace pelmora
