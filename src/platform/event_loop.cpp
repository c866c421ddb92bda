/*
 * Both functions run events inside the caller's handler, so other handlers can run before they
 * return.
 */
#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace pelmora {

void yieldToEventLoop()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForNextEvent()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace pelmora
