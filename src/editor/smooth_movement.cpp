#include "panel/frm_program.h"

#include <QLabel>

#include "core/gradual_move.h"
#include "core/number_text.h"
#include "core/program_text.h"

namespace pelmora {

// The passes of a gradual move from the pose last written into the program
// to the current one, written as lines instead of sent. The clipboard is
// left alone.
void MainWindow::insertSmoothMovement()
{
    programEditor()->takeFocus();
    const Pose current = currentPose();

    std::array<double, ChannelCount> start{};
    std::array<int, ChannelCount> target{};
    std::array<QString, ChannelCount> oldValues;
    for (int i = 0; i < ChannelCount; ++i) {
        oldValues[i] = oldValueLabel(i)->text();
        start[i] = readNumber(oldValues[i].toStdU16String());
        target[i] = current[i];
    }
    MoveStepper stepper(start, target);

    std::string lines;
    const auto writeStep = [&](int i, const MoveStepper::Step &step) {
        oldValues[i] = QString::number(step.whole);
        lines += servoLineText(i, step.position);
    };
    // Both channels of a linked pair get their own lines: none is skipped.
    const auto visitEvery = [](int) { return false; };
    for (int pass = 0; pass < stepper.passCount(); ++pass) {
        stepper.runPass(visitEvery, writeStep);
        if (state.pauseTicks != 0)
            lines += delayLineText(state.pauseTicks);
    }
    // The whole movement is written before anything changes, so that one
    // too large for the program leaves it, the old values and the start
    // pose as they were.
    const QString text = QString::fromStdString(lines);
    if (!programHasRoomFor(text))
        return;

    programEditor()->replaceSelection({});
    // Decided after the selection went: a selection over the whole text
    // leaves an empty program, which records the start pose.
    if (programEditor()->text().isEmpty())
        recordStartPose();
    state.programChanged = true;
    for (int i = 0; i < ChannelCount; ++i)
        oldValueLabel(i)->setText(oldValues[i]);
    programEditor()->replaceSelection(text);
}

} // namespace pelmora
