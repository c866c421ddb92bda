#include "panel/frm_program.h"

#include "core/number_text.h"
#include "core/rounding.h"
#include "panel/value_label.h"

namespace pelmora {

namespace {

// A position is stored as its label text reads back: only "." is a decimal
// point, so under a locale with a decimal comma the fraction is dropped.
// Whatever the slider holds, the byte stays within 0..255.
std::uint8_t storedByte(double sliderValue)
{
    return toByteSaturated(readNumber(valueLabelText(sliderValue).toStdU16String()));
}

} // namespace

void FrmProgram::TglMemo_Click(int m)
{
    for (int i = 0; i < 16; ++i)
        state.PoseMemory[std::size_t(m)][std::size_t(i)] = storedByte(Servo(i)->Value());
    for (int j = 0; j < 20; ++j)
        TglMemo(j)->setValue(false);
    TglMemo(m)->setValue(true);
    state.SetupChanged = true;
}

void FrmProgram::TglPlay_Click(int m)
{
    gradualMove(state.PoseMemory[std::size_t(m)], [this, m] {
        for (int j = 0; j < 20; ++j)
            TglPlay(j)->setValue(false);
        TglPlay(m)->setValue(true);
    });
}

void FrmProgram::TxtNameMemo_Change(int)
{
    state.SetupChanged = true;
}

} // namespace pelmora
