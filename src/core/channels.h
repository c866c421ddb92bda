#pragma once
// The panel's shape: how many channels and memories it has, how channels
// pair up, the range a position lies in and where it starts.
namespace pelmora {

inline constexpr int ChannelCount = 16;
inline constexpr int MemoryCount = 20;
// Channels pair up, each even channel with the odd one after it; the even
// one leads when the pair is linked.
inline constexpr int PairCount = ChannelCount / 2;

// The highest position: 255 is the sync byte and never a position.
inline constexpr int TopPosition = 254;
// Where every servo stands when the program starts, as its slider and its
// current-value label show it, and what every memory holds until stored.
inline constexpr int StartPosition = 127;

// An inverted partner moves against its master: their positions add up to the top.
constexpr double mirroredPosition(double master)
{
    return TopPosition - master;
}

} // namespace pelmora
