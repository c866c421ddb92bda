#include "editor/insert_tools.h"

#include <QMessageBox>

#include "core/gradual_move.h"
#include "core/pose.h"
#include "core/program_size.h"
#include "core/program_text.h"
#include "dialogs/application.h"
#include "editor/gradual_move.h"
#include "editor/motion_clock.h"
#include "editor/program_document.h"
#include "editor/program_texts.h"
#include "panel/servo_channels.h"
#include "panel/value_label.h"
#include "platform/program_editor.h"

namespace pelmora {

InsertTools::InsertTools(ProgramEditor *editor, ServoChannels &channels, MotionClock &clock, GradualMove &move,
                         ProgramDocument &program, QWidget *window, QObject *parent)
    : QObject(parent), editor_(editor), channels_(channels), clock_(clock), move_(move), program_(program),
      window_(window)
{
    setObjectName(QStringLiteral("insertTools"));
    // Queued: the message waits until a drop that was refused has ended.
    connect(editor_, &ProgramEditor::insertionRefused, this, &InsertTools::reportProgramTooLarge,
            Qt::QueuedConnection);
}

bool InsertTools::programHasRoomFor(const QString &text)
{
    if (editor_->fitsInPlaceOfSelection(text))
        return true;
    reportProgramTooLarge();
    return false;
}

void InsertTools::reportProgramTooLarge()
{
    QMessageBox::warning(window_, application::WindowCaption.trimmed(),
                         texts::ProgramTooLarge.arg(LargestProgramMegabytes).arg(MostProgramLines));
}

void InsertTools::insertCurrentValues()
{
    editor_->takeFocus();
    // Decided before the selection goes: a selection over the whole text is
    // not an empty program.
    const bool emptyProgram = editor_->text().isEmpty();

    std::string lines;
    for (int i = 0; i < ChannelCount; ++i) {
        const QString current = channels_.currentValueText(i);
        // Texts are compared, not numbers: "5" and "5  " differ.
        if (emptyProgram || current != program_.oldValueText(i))
            lines += servoLineText(i, readLabelNumberWithSeparator(current));
    }
    const QString text = QString::fromStdString(lines);
    if (!programHasRoomFor(text))
        return;

    editor_->replaceSelection({});
    if (emptyProgram)
        move_.recordStartPose();
    if (!lines.empty())
        program_.markChanged();
    for (int i = 0; i < ChannelCount; ++i)
        program_.setOldValueText(i, channels_.currentValueText(i));
    editor_->replaceSelection(text);
}

// The passes of a gradual move from the pose last written into the program
// to the current one, written as lines instead of sent.
void InsertTools::insertSmoothMovement()
{
    editor_->takeFocus();
    Pose current{};
    for (int i = 0; i < ChannelCount; ++i)
        current[std::size_t(i)] = readLabelPosition(channels_.currentValueText(i));

    std::array<double, ChannelCount> start{};
    std::array<int, ChannelCount> target{};
    std::array<QString, ChannelCount> oldValues;
    for (int i = 0; i < ChannelCount; ++i) {
        oldValues[i] = program_.oldValueText(i);
        start[i] = readLabelNumber(oldValues[i]);
        target[i] = current[std::size_t(i)];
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
        if (clock_.pauseTicks() != 0)
            lines += delayLineText(clock_.pauseTicks());
    }
    // The whole movement is written before anything changes, so that one
    // too large for the program leaves it, the old values and the start
    // pose as they were.
    const QString text = QString::fromStdString(lines);
    if (!programHasRoomFor(text))
        return;

    editor_->replaceSelection({});
    // Decided after the selection went: a selection over the whole text
    // leaves an empty program, which records the start pose.
    if (editor_->text().isEmpty())
        move_.recordStartPose();
    program_.markChanged();
    for (int i = 0; i < ChannelCount; ++i)
        program_.setOldValueText(i, oldValues[i]);
    editor_->replaceSelection(text);
}

// Written also for a pause of 0 ticks.
void InsertTools::insertPause()
{
    editor_->takeFocus();
    const QString line = QString::fromStdString(delayLineText(clock_.pauseTicks()));
    if (!programHasRoomFor(line))
        return;
    editor_->replaceSelection(line);
    program_.markChanged();
}

} // namespace pelmora
