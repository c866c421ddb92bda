#pragma once
// The three messages the servo controller board understands. Each is written
// to the port as one three-byte write.
#include <array>
#include <cstdint>

namespace pelmora {

using Message = std::array<std::uint8_t, 3>;

inline constexpr std::uint8_t SyncByte = 0xFF;
inline constexpr Message ZeroPreamble{0x00, 0x00, 0x00};

// Position byte of a slider value: nearest whole number, halves to even.
// Clamped to 0..254 so that a value byte can never be mistaken for SyncByte.
std::uint8_t positionByte(double value);

Message moveMessage(int channel, double value);
// Switching on carries the rounded position, switching off carries 0.
Message onOffMessage(int channel, bool on, double value);

} // namespace pelmora
