#pragma once
// The clock every wait counts on: its ticks, the three speeds, the pause
// step, and the operations that hold it running.
#include <QObject>
#include <cstdint>

class QLabel;

namespace pelmora {

class ServoSlider;
class TickTimer;
class ToggleButton;

struct ClockControls {
    TickTimer *timer;
    ToggleButton *fastToggle;
    ToggleButton *slowToggle;
    ToggleButton *slowerToggle;
    ServoSlider *pauseStepSlider;
    QLabel *pauseStepLabel;
};

class MotionClock : public QObject {
    Q_OBJECT
public:
    MotionClock(const ClockControls &controls, QObject *parent);

    // The ticks of the pause step: the wait between the passes of a move,
    // and the delay the insert tools write.
    std::int16_t pauseTicks() const { return pauseTicks_; }
    void setPauseTicks(std::int16_t ticks) { pauseTicks_ = ticks; }

    // The ticks left of the wait under way; each tick takes one.
    std::int16_t countdown() const { return countdown_; }
    void setCountdown(std::int16_t ticks) { countdown_ = ticks; }
    // Sleeps in the event loop until the countdown has run out.
    void waitForCountdown();

    // Every waiting operation holds the clock while it runs; the clock
    // stops when the last one lets go.
    void hold();
    void release();

    void onTick();
    void onPauseStepChanged();

private:
    ClockControls c_;
    std::int16_t pauseTicks_ = 0;
    std::int16_t countdown_ = 0;
    int holders_ = 0;
};

} // namespace pelmora
