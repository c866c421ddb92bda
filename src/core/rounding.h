#pragma once
// Whole numbers from doubles, the way every conversion in the program makes them.
#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// Nearest whole number, a half to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
double roundHalfEven(double value);

// roundHalfEven as a 16-bit signed integer; nullopt when it does not fit (or is NaN).
std::optional<std::int16_t> toInt16(double value);

// roundHalfEven saturated into the 16-bit signed range (NaN gives 0).
std::int16_t toInt16Saturated(double value);

// roundHalfEven as an unsigned byte; nullopt when outside 0..255 (or NaN).
std::optional<std::uint8_t> toByte(double value);

// roundHalfEven saturated into 0..255 (NaN gives 0).
std::uint8_t toByteSaturated(double value);

// The "000" pattern: at least three digits with leading zeros, a fraction
// first rounded with halves away from zero (100.5 -> "101", 7 -> "007").
std::string threeDigits(double value);

} // namespace pelmora
