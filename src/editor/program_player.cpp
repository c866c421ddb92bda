#include "editor/program_player.h"

#include <QLabel>
#include <algorithm>
#include <limits>
#include <string>

#include "core/program_text.h"
#include "editor/gradual_move.h"
#include "editor/motion_clock.h"
#include "editor/program_texts.h"
#include "panel/servo_channels.h"
#include "platform/program_editor.h"
#include "platform/status_label.h"
#include "platform/event_loop.h"

namespace pelmora {

// One run of the program. It plays its own copy of the text with its own
// read position, so whatever happens in the box while it yields (an insert
// tool, a program opened) never makes it read beyond that copy. It holds the
// tick clock from its start to its exit, except while a delay is paused.
class ProgramRun {
public:
    explicit ProgramRun(ProgramPlayer &player) : player_(player) {}
    ~ProgramRun()
    {
        if (holdingTimer_)
            player_.clock_.release();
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
    void status(const QString &text) { player_.c_.statusLabel->setText(text); }

    ProgramPlayer &player_;
    ProgramEditor *editor_ = player_.c_.editor;
    MotionClock &clock_ = player_.clock_;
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
    clock_.setCountdown(0);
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
        editor_->highlight(int(offset_ + position_ - 1), CommandLineHighlight);
        if (player_.stopRequested_)
            return Exit::Stop;
        const CommandLine line = readCommandLine(played_, p);
        setPosition(position_ + CommandLineAdvance);
        // Stop, Pause and the user's edits come in with the line highlighted, before it is carried out.
        yieldToEventLoop();
        if (!carryOut(line))
            return Exit::Stop;
        // The line's move repaints, and Stop or Pause come in, before the next line.
        yieldToEventLoop();
        if (player_.pauseRequested_ && !linePause())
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
        player_.channels_.moveTo(line.servo, line.value);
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
    clock_.setCountdown(ticks);
    // Most passes end on an event that is no tick (the label's own repaint
    // among them); the label is rewritten only when its count has changed.
    // A count shown is never 0, so 0 stands for none shown yet.
    std::int16_t shown = 0;
    while (clock_.countdown() > 0) {
        if (shown != clock_.countdown()) {
            shown = clock_.countdown();
            status(texts::DelayStatus + QString::number(shown));
        }
        if (player_.stopRequested_)
            return false;
        if (player_.pauseRequested_) {
            if (!delayPause())
                return false;
            // The resumed pass ends without waiting for a tick, so the ticks
            // left show again before the count goes on.
            shown = 0;
            // The count shows again before the wait goes on.
            yieldToEventLoop();
            continue;
        }
        // Sleeps until something comes in and runs it, as a yield does: a
        // tick counts the delay down; Stop, Pause and the user's edits and
        // moves run inside the wait.
        waitForNextEvent();
    }
    // The delay's last tick settles, and Stop or Pause come in, before the next line.
    yieldToEventLoop();
    return true;
}

// The clock is let go while paused, so the count keeps the ticks it had left.
bool ProgramRun::delayPause()
{
    status(texts::PausedStatus);
    holdTimer(false);
    while (player_.pauseRequested_) {
        if (player_.stopRequested_)
            return false;
        // Sleeps until something comes in and runs it, as a yield does: the
        // next Pause resumes the delay, a Stop ends the run, and the user's
        // edits and moves run meanwhile; with the clock let go, a tick wakes
        // it only while another operation holds the clock.
        waitForNextEvent();
    }
    holdTimer(true);
    return true;
}

// The clock keeps running; the next line plays when Pause is clicked again.
bool ProgramRun::linePause()
{
    status(texts::PausedStatus);
    while (player_.pauseRequested_) {
        if (player_.stopRequested_)
            return false;
        // Sleeps until something comes in and runs it, as a yield does: the
        // next Pause lets the next line play, a Stop ends the run, and the
        // user's edits and moves run meanwhile; the clock's ticks wake it too.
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
        player_.clock_.hold();
    else
        player_.clock_.release();
}

void ProgramRun::setPosition(std::int64_t position)
{
    position_ = position;
}

ProgramPlayer::ProgramPlayer(const PlayerControls &controls, ServoChannels &channels, MotionClock &clock,
                             GradualMove &move, QObject *parent)
    : QObject(parent), c_(controls), channels_(channels), clock_(clock), move_(move)
{
    setObjectName(QStringLiteral("programPlayer"));
}

void ProgramPlayer::play()
{
    // A second Play during a run is ignored: two runs would share the
    // highlight, the status and the clock.
    if (playing_)
        return;
    playing_ = true;
    pauseRequested_ = false;
    stopRequested_ = false;
    move_.goToStartPose();
    ProgramRun(*this).play();
    playing_ = false;
}

void ProgramPlayer::pause()
{
    pauseRequested_ = !pauseRequested_;
    c_.editor->takeFocus();
    // Clicks already queued (a second Pause, a Stop) run inside this one, before the run below reads the request.
    yieldToEventLoop();
}

void ProgramPlayer::stop()
{
    stopRequested_ = true;
    // Clicks already queued (a second Pause, a Stop) run inside this one, before the run below reads the request.
    yieldToEventLoop();
}

} // namespace pelmora
