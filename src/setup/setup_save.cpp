#include "panel/frm_program.h"

#include <QLabel>
#include <QScopedValueRollback>

#include "panel/frm_program_texts.h"
#include "platform/event_loop.h"
#include "platform/safe_file_write.h"

namespace pelmora {

bool MainWindow::saveSetup()
{
    if (setupFileBusy_)
        return false;
    const QScopedValueRollback busy(setupFileBusy_, true);

    const FileDialogRequest request{texts::SaveSetupTitle + state.setupFileName, texts::SetupFilter, 2,
                                    texts::SetupExt, state.setupFileName};
    const std::optional<FileChoice> choice = services_.fileDialogs.showSave(request, this);
    if (!choice) {
        setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    state.setupFileName = choice->title;
    setWindowTitle(texts::SavedCaption + state.setupFileName);
    yieldToEventLoop();
    yieldToEventLoop();

    // Each section is taken from the panel at its turn: a change made during
    // a yield is saved when its section has not been taken yet. Any change
    // from here on keeps the setup counted as changed, since it may have come
    // after its section was taken.
    const bool changedBefore = state.setupChanged;
    state.setupChanged = false;
    PanelSetup setup;
    setup.port = state.commPort;
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.positions[i] = servoSlider(i)->position();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.servoOn[i] = servoOnToggle(i)->isOn();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.lower[i] = static_cast<std::uint8_t>(lowerLimitBar(i)->value());
        setup.upper[i] = static_cast<std::uint8_t>(upperLimitBar(i)->value());
    }
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.link[i] = linkToggle(i)->isOn();
        setup.invert[i] = invertToggle(i)->isOn();
    }
    yieldToEventLoop();
    setup.memories = state.poseMemories;
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.servoNames[i] = servoNameBox(i)->text().toStdU16String();
    yieldToEventLoop();
    for (int m = 0; m < MemoryCount; ++m)
        setup.memoNames[m] = memoryNameBox(m)->text().toStdU16String();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.oldValues[i] = oldValueLabel(i)->text().toStdU16String();
        setup.currentValues[i] = currentValueLabel(i)->text().toStdU16String();
    }

    // An older, longer file keeps what it holds after the setup: the setup
    // only ever owned the first 1,314 bytes.
    const SetupBytes bytes = encodePanelSetup(setup);
    if (!writeFileSafely(choice->path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), OldTail::Kept, nullptr)) {
        state.setupChanged = state.setupChanged || changedBefore;
        setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    return true;
}

} // namespace pelmora
