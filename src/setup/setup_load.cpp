#include "panel/frm_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>

#include "core/rounding.h"
#include "panel/frm_program_texts.h"
#include "platform/event_loop.h"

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
    return toInt16Saturated(inverted ? partner - (254.0 - master) : partner - master);
}

} // namespace

bool MainWindow::loadSetupFile(const QString &path)
{
    if (setupFileBusy_)
        return false;
    const QScopedValueRollback busy(setupFileBusy_, true);

    yieldToEventLoop();
    // The whole file is checked before any of it reaches the panel.
    const std::optional<PanelSetup> setup = readSetupFile(path);
    if (!setup)
        return false;

    state.filePort = setup->port;
    if (state.filePort != state.commPort) {
        // The comparison above stands: port 1 in use and an unusable port 2
        // named still reopens port 1.
        if (state.filePort != 1 && !port2Button()->isEnabled())
            state.filePort = 1;
        state.commPort = state.filePort;
        SerialLink &link = services_.link;
        if (link.isOpen()) {
            yieldToEventLoop();
            link.close();
            yieldToEventLoop();
            yieldToEventLoop();
        }
        link.setPortNumber(state.commPort);
        yieldToEventLoop();
        openPort();
        link.write(ZeroPreamble);
        yieldToEventLoop();
    }

    for (int i = 0; i < 16; ++i)
        servoSlider(i)->setPosition(setup->positions[i]);
    for (int i = 0; i < 16; ++i)
        servoOnToggle(i)->setOn(setup->servoOn[i]);
    yieldToEventLoop();

    for (int i = 0; i < 16; ++i) {
        // A lower limit at or above the upper one in force would be pulled
        // below it; raising the upper limit first lets the file's pair stand.
        if (setup->lower[i] >= upperLimitBar(i)->value()) {
            upperLimitBar(i)->setValue(setup->upper[i]);
            lowerLimitBar(i)->setValue(setup->lower[i]);
        } else {
            lowerLimitBar(i)->setValue(setup->lower[i]);
            upperLimitBar(i)->setValue(setup->upper[i]);
        }
    }
    // The sliders took their positions within the bounds in force before the
    // load; within the file's own limits they take them as saved.
    for (int i = 0; i < 16; ++i)
        servoSlider(i)->setPosition(setup->positions[i]);
    yieldToEventLoop();

    for (int i = 0; i < 16; ++i) {
        linkToggle(i)->setOn(setup->link[i]);
        invertToggle(i)->setOn(setup->invert[i]);
    }
    for (int i = 0; i < 16; i += 2)
        if (setup->link[i])
            state.linkOffsets[i] = savedLinkOffset(servoSlider(i)->position(), servoSlider(i + 1)->position(), setup->invert[i]);
    yieldToEventLoop();

    state.poseMemories = setup->memories;
    yieldToEventLoop();

    for (int i = 0; i < 16; ++i)
        servoNameBox(i)->setText(QString::fromStdU16String(setup->servoNames[i]));
    yieldToEventLoop();

    for (int m = 0; m < MemoryCount; ++m)
        memoryNameBox(m)->setText(QString::fromStdU16String(setup->memoNames[m]));
    yieldToEventLoop();

    for (int i = 0; i < 16; ++i) {
        oldValueLabel(i)->setText(QString::fromStdU16String(setup->oldValues[i]));
        currentValueLabel(i)->setText(QString::fromStdU16String(setup->currentValues[i]));
    }
    yieldToEventLoop();

    for (int i = 0; i < 16; ++i) {
        sendPosition(i);
        // Each channel's next nudge is judged against its own bar.
        state.nudgeBarLast[i] = static_cast<std::int16_t>(nudgeBar(i)->value());
    }
    insertCurrentValues();
    return true;
}

void MainWindow::openSetup()
{
    if (setupFileBusy_)
        return;
    if (state.setupChanged) {
        shared.promptFileName = state.setupFileName;
        if (!showSavePrompt(Document::Setup))
            return;
    }

    const FileDialogRequest request{texts::OpenSetupTitle, texts::SetupFilter, 2, texts::SetupExt,
                                    state.setupFileName};
    const std::optional<FileChoice> choice = services_.fileDialogs.showOpen(request, this);
    if (!choice) {
        setWindowTitle(texts::OpenFailedCaption);
        return;
    }
    state.setupFileName = choice->title;
    if (!loadSetupFile(choice->path)) {
        setWindowTitle(texts::OpenFailedCaption);
        return;
    }
    state.setupChanged = false;
}

void MainWindow::loadDefaultSetup()
{
    // The folder may hold the file in any letter case (name filters ignore
    // it); the exact spelling wins when several stand side by side.
    const QDir folder(services_.programFolder);
    const QStringList found = folder.entryList({texts::DefaultSetupFile}, QDir::Files);
    if (found.isEmpty())
        return;
    const QString name = found.contains(texts::DefaultSetupFile) ? texts::DefaultSetupFile : found.first();
    // A damaged default file is passed over: start-up goes on without it.
    loadSetupFile(folder.filePath(name));
}

} // namespace pelmora
