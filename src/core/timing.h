#pragma once
// Tick periods and the pause step table.
#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

inline constexpr int TickPeriodNormal = 20;   // ms, no speed toggle on
inline constexpr int TickPeriodFast = 10;     // "X2"
inline constexpr int TickPeriodSlow = 40;     // ":2"
inline constexpr int TickPeriodVerySlow = 200; // ":10"

inline constexpr std::array<std::int16_t, 26> PauseStepTable{
    0, 1, 2, 3, 5, 7, 9, 10, 13, 15, 18, 20, 23, 25,
    30, 35, 40, 45, 50, 75, 100, 125, 150, 175, 200, 250};
// The pause slider offers a step for every entry of the table, from 0.
inline constexpr int LastPauseStep = int(PauseStepTable.size()) - 1;

// Label of a pause step: the ticks times 20 followed directly by "ms".
std::string pauseLabelText(std::int16_t ticks);

// One tick of the countdown; it stops at the bottom of its 16 bits.
constexpr std::int16_t countDown(std::int16_t count)
{
    return count > INT16_MIN ? static_cast<std::int16_t>(count - 1) : count;
}

} // namespace pelmora
