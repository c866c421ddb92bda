#pragma once
// A position for each of the 16 channels, as a memory or a start pose holds it.
#include <array>
#include <cstdint>

namespace pelmora {

using Pose = std::array<std::uint8_t, 16>;

} // namespace pelmora
