#pragma once
// A position for each channel, as a memory or a start pose holds it.
#include <array>
#include <cstdint>

#include "core/channels.h"

namespace pelmora {

using Pose = std::array<std::uint8_t, ChannelCount>;

} // namespace pelmora
