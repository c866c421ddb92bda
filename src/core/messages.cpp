#include "core/messages.h"

#include "core/channels.h"
#include "core/rounding.h"

namespace pelmora {

std::uint8_t positionByte(double value)
{
    // 255 is the sync byte; a value that reached it would desynchronise the board.
    const double whole = roundHalfEven(value);
    if (!(whole > 0.0))
        return 0;
    if (whole > TopPosition)
        return TopPosition;
    return static_cast<std::uint8_t>(whole);
}

Message moveMessage(int channel, double value)
{
    return {SyncByte, static_cast<std::uint8_t>(channel), positionByte(value)};
}

Message onOffMessage(int channel, bool on, double value)
{
    return {SyncByte, static_cast<std::uint8_t>(channel), on ? positionByte(value) : std::uint8_t{0}};
}

} // namespace pelmora
