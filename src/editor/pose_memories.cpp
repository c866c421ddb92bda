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

void MainWindow::storeMemory(int m)
{
    for (int i = 0; i < 16; ++i)
        state.poseMemories[std::size_t(m)][std::size_t(i)] = storedByte(servoSlider(i)->position());
    for (int j = 0; j < 20; ++j)
        memoryStoreToggle(j)->setOn(false);
    memoryStoreToggle(m)->setOn(true);
    state.setupChanged = true;
}

void MainWindow::recallMemory(int m)
{
    gradualMove(state.poseMemories[std::size_t(m)], [this, m] {
        for (int j = 0; j < 20; ++j)
            memoryRecallToggle(j)->setOn(false);
        memoryRecallToggle(m)->setOn(true);
    });
}

void MainWindow::onMemoryNameEdited(int)
{
    state.setupChanged = true;
}

} // namespace pelmora
