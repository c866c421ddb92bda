#include "panel/frm_program.h"

#include <QLabel>
#include <QScopedValueRollback>

#include "panel/frm_program_texts.h"
#include "platform/event_loop.h"
#include "platform/safe_file_write.h"

namespace pelmora {

bool FrmProgram::MenuSave_Click()
{
    if (setupFileBusy_)
        return false;
    const QScopedValueRollback busy(setupFileBusy_, true);

    const FileDialogRequest request{texts::SaveSetupTitle + state.SetupFileName, texts::SetupFilter, 2,
                                    texts::SetupExt, state.SetupFileName};
    const std::optional<FileChoice> choice = services_.fileDialogs.showSave(request, this);
    if (!choice) {
        setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    state.SetupFileName = choice->title;
    setWindowTitle(texts::SavedCaption + state.SetupFileName);
    yieldToEventLoop();
    yieldToEventLoop();

    // Each section is taken from the panel at its turn: a change made during
    // a yield is saved when its section has not been taken yet. Any change
    // from here on keeps the setup counted as changed, since it may have come
    // after its section was taken.
    const bool changedBefore = state.SetupChanged;
    state.SetupChanged = false;
    PanelSetup setup;
    setup.port = state.CommPortNumber;
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.positions[i] = Servo(i)->Value();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.servoOn[i] = ServoON(i)->Value();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.lower[i] = static_cast<std::uint8_t>(ScrLiMin(i)->value());
        setup.upper[i] = static_cast<std::uint8_t>(ScrLiMax(i)->value());
    }
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.link[i] = TglLink(i)->Value();
        setup.invert[i] = TglInv(i)->Value();
    }
    yieldToEventLoop();
    setup.memories = state.PoseMemory;
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i)
        setup.servoNames[i] = TxtNameServo(i)->text().toStdU16String();
    yieldToEventLoop();
    for (int m = 0; m < MemoryCount; ++m)
        setup.memoNames[m] = TxtNameMemo(m)->text().toStdU16String();
    yieldToEventLoop();
    for (int i = 0; i < 16; ++i) {
        setup.oldValues[i] = LblPreloadValue(i)->text().toStdU16String();
        setup.currentValues[i] = LblPreloadServo(i)->text().toStdU16String();
    }

    // An older, longer file keeps what it holds after the setup: the setup
    // only ever owned the first 1,314 bytes.
    const SetupBytes bytes = encodePanelSetup(setup);
    if (!writeFileSafely(choice->path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), OldTail::Kept, nullptr)) {
        state.SetupChanged = state.SetupChanged || changedBefore;
        setWindowTitle(texts::SaveFailedCaption);
        return false;
    }
    return true;
}

} // namespace pelmora
