#include "platform/tick_timer.h"

#include "core/timing.h"

namespace pelmora {

TickTimer::TickTimer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickPeriodNormal);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::tick);
}

void TickTimer::setRunning(bool on)
{
    if (on == timer_.isActive())
        return;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void TickTimer::setInterval(int ms)
{
    // A running QTimer starts a fresh period at once: a speed chosen during
    // a wait applies from the next tick on.
    timer_.setInterval(ms);
}

} // namespace pelmora
