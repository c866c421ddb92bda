#include "panel/frm_program.h"

#include <QLabel>
#include <algorithm>

#include "core/number_text.h"
#include "core/program_text.h"
#include "core/rounding.h"

namespace pelmora {

Pose FrmProgram::currentPose() const
{
    Pose pose{};
    for (int i = 0; i < 16; ++i) {
        const double value = readNumber(LblPreloadServo(i)->text().toStdU16String());
        pose[i] = static_cast<std::uint8_t>(std::clamp<int>(toInt16Saturated(value), 0, 255));
    }
    return pose;
}

// The clipboard is left alone: the lines go straight in at the caret.
void FrmProgram::Image7_Click()
{
    RtbEdit()->SetFocus();
    // Decided before the selection goes: a selection over the whole text is
    // not an empty program.
    const bool emptyProgram = RtbEdit()->Text().isEmpty();
    RtbEdit()->setSelText({});
    if (emptyProgram)
        state.StartPose = currentPose();

    std::string lines;
    for (int i = 0; i < 16; ++i) {
        const QString current = LblPreloadServo(i)->text();
        // Texts are compared, not numbers: "5" and "5  " differ.
        if (emptyProgram || current != LblPreloadValue(i)->text()) {
            lines += servoLineText(i, readNumber(current.toStdU16String()));
            state.ProgramChanged = true;
        }
        LblPreloadValue(i)->setText(current);
    }
    RtbEdit()->setSelText(QString::fromStdString(lines));
}

} // namespace pelmora
