#pragma once
// Handing control back to the event loop from inside a running handler.

namespace pelmora {

// Runs the events that are pending now, then returns.
void yieldToEventLoop();

// Sleeps in the event loop until at least one event (a tick, a click) has
// arrived and been handled. Waits use this so they never spin a core.
void waitForNextEvent();

} // namespace pelmora
