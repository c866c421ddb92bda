#include "platform/tick_timer.h"

namespace pelmora {

TickTimer::TickTimer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::Timer);
}

void TickTimer::setEnabled(bool on)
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
    // QTimer restarts its period on a new interval only when started again;
    // a running clock keeps ticking at the new period from now on.
    timer_.setInterval(ms);
}

} // namespace pelmora
