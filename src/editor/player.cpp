#include "panel/frm_program.h"

#include <QLabel>
#include <algorithm>
#include <limits>
#include <string>

#include "core/program_text.h"
#include "panel/frm_program_texts.h"
#include "platform/event_loop.h"

namespace pelmora {

// One run of the program. It plays its own copy of the text with its own
// read position, so whatever happens in the box while it yields (an insert
// tool, a program opened) never makes it read beyond that copy. It holds the
// tick clock from its start to its exit, except while a delay is paused.
class ProgramRun {
public:
    explicit ProgramRun(MainWindow &window) : w_(window) {}
    ~ProgramRun()
    {
        if (holdingTimer_)
            w_.releaseTimer();
    }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    void play();

private:
    enum class Exit { Stop, End };

    Exit lineLoop();
    bool carryOut(const CommandLine &line);
    bool delayWait(std::int16_t ticks);
    bool delayPause();
    bool linePause();
    void holdTimer(bool hold);
    void setPosition(std::int64_t position);
    void status(const QString &text) { w_.editPage()->playerStatusLabel->setText(text); }

    MainWindow &w_;
    ProgramEditor *editor_ = w_.programEditor();
    FormState &state_ = w_.state;
    SteadyCaret steadyCaret_;
    bool holdingTimer_ = false;
    std::u16string played_;
    std::int64_t offset_ = 0;
    std::int64_t length_ = 0;
    std::int64_t position_ = 1;
};

void ProgramRun::play()
{
    holdTimer(true);
    state_.tickCountdown = 0;
    played_ = editor_->selectedText().toStdU16String();
    const int savedLength = editor_->selectionLength();
    const int savedStart = editor_->selectionStart();
    editor_->takeFocus();
    offset_ = savedStart;
    if (played_.empty()) {
        played_ = editor_->text().toStdU16String();
        offset_ = 0;
    }
    // Positions are 32-bit; a longer text is played up to where they reach.
    length_ = std::min<std::int64_t>(std::int64_t(played_.size()), std::numeric_limits<std::int32_t>::max());
    state_.playLength = std::int32_t(length_);
    setPosition(1);
    if (length_ == 0) {
        holdTimer(false);
        return;
    }

    if (lineLoop() == Exit::Stop) {
        // The caret stays at the start of the line highlighted last.
        editor_->setSelectionLength(0);
        status(texts::StopStatus);
    } else {
        editor_->setSelectionStart(savedStart);
        editor_->setSelectionLength(savedLength);
        status(texts::EndStatus);
    }
    holdTimer(false);
    editor_->takeFocus();
}

ProgramRun::Exit ProgramRun::lineLoop()
{
    for (;;) {
        // A line that would begin on the last character is not played.
        if (position_ >= length_)
            return Exit::End;
        const auto p = std::int32_t(position_);
        if (!startsCommandLine(played_, p)) {
            const auto next = skipCommentLine(played_, p);
            if (!next)
                return Exit::End;
            setPosition(*next);
            continue;
        }
        // The line and its CR, marked at its own place in the box.
        editor_->highlight(int(offset_ + position_ - 1), 8);
        if (state_.stopRequested)
            return Exit::Stop;
        const CommandLine line = readCommandLine(played_, p);
        setPosition(position_ + CommandLineAdvance);
        yieldToEventLoop();
        if (!carryOut(line))
            return Exit::Stop;
        yieldToEventLoop();
        if (state_.pauseRequested && !linePause())
            return Exit::Stop;
    }
}

// False when a Stop came during the line.
bool ProgramRun::carryOut(const CommandLine &line)
{
    switch (line.kind) {
    case LineKind::Delay:
        return delayWait(line.value);
    case LineKind::Servo:
        // The slider keeps the value within the channel's limits.
        w_.servoSlider(line.servo)->setPosition(line.value);
        w_.sendPosition(line.servo);
        return true;
    case LineKind::NoOp:
    case LineKind::OutOfFormat:
        // A line the format gives no meaning is passed over like a no-op.
        return true;
    }
    return true;
}

bool ProgramRun::delayWait(std::int16_t ticks)
{
    state_.tickCountdown = ticks;
    // Most passes end on an event that is no tick (the label's own repaint
    // among them); the label is rewritten only when its count has changed.
    // A count shown is never 0, so 0 stands for none shown yet.
    std::int16_t shown = 0;
    while (state_.tickCountdown > 0) {
        if (shown != state_.tickCountdown) {
            shown = state_.tickCountdown;
            status(texts::DelayStatus + QString::number(shown));
        }
        if (state_.stopRequested)
            return false;
        if (state_.pauseRequested) {
            if (!delayPause())
                return false;
            // The resumed pass ends without waiting for a tick, so the ticks
            // left show again before the count goes on.
            shown = 0;
            yieldToEventLoop();
            continue;
        }
        waitForNextEvent();
    }
    yieldToEventLoop();
    return true;
}

// The clock is let go while paused, so the count keeps the ticks it had left.
bool ProgramRun::delayPause()
{
    status(texts::PausedStatus);
    holdTimer(false);
    while (state_.pauseRequested) {
        if (state_.stopRequested)
            return false;
        waitForNextEvent();
    }
    holdTimer(true);
    return true;
}

// The clock keeps running; the next line plays when Pause is clicked again.
bool ProgramRun::linePause()
{
    status(texts::PausedStatus);
    while (state_.pauseRequested) {
        if (state_.stopRequested)
            return false;
        waitForNextEvent();
    }
    return true;
}

void ProgramRun::holdTimer(bool hold)
{
    if (hold == holdingTimer_)
        return;
    holdingTimer_ = hold;
    if (hold)
        w_.holdTimer();
    else
        w_.releaseTimer();
}

void ProgramRun::setPosition(std::int64_t position)
{
    position_ = position;
    state_.playPosition = std::int32_t(std::min<std::int64_t>(position, std::numeric_limits<std::int32_t>::max()));
}

void MainWindow::play()
{
    // A second Play during a run is ignored: two runs would share the
    // highlight, the status and the clock.
    if (playing_)
        return;
    playing_ = true;
    state.pauseRequested = false;
    state.stopRequested = false;
    goToStartPose();
    ProgramRun(*this).play();
    playing_ = false;
}

void MainWindow::pause()
{
    state.pauseRequested = !state.pauseRequested;
    programEditor()->takeFocus();
    yieldToEventLoop();
}

void MainWindow::stop()
{
    state.stopRequested = true;
    yieldToEventLoop();
}

} // namespace pelmora
