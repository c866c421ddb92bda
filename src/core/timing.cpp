#include "core/timing.h"

namespace pelmora {

std::string pauseLabelText(std::int16_t ticks)
{
    // The label counts 20 ms per tick whatever the speed toggles say.
    return std::to_string(ticks * 20) + "ms";
}

} // namespace pelmora
