#pragma once
// The nudge bar under each servo slider. Only the direction of its change
// counts, so it is put back to its centre before it can reach either end.
namespace pelmora {

inline constexpr int NudgeBarMinimum = 0;
inline constexpr int NudgeBarMaximum = 2000;
inline constexpr int NudgeBarCentre = 500;
// A bar beyond these goes back to its centre.
inline constexpr int NudgeBarRecentreAbove = 1000;
inline constexpr int NudgeBarRecentreBelow = 10;

} // namespace pelmora
