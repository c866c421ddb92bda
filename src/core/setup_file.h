#pragma once
// The panel setup file: 1,314 bytes, nine sections, little-endian, 16-bit
// Booleans (-1 on), fixed-width text records (tag 8, count N, N characters
// filled with blanks) in Windows-1252.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/pose.h"

namespace pelmora {

inline constexpr std::size_t SetupFileSize = 1314;

namespace setup_offsets {
inline constexpr std::size_t Port = 0;
inline constexpr std::size_t ServoValues = 2;
inline constexpr std::size_t ServoOn = 130;
inline constexpr std::size_t Limits = 162;
inline constexpr std::size_t Links = 194;
inline constexpr std::size_t Memories = 258;
inline constexpr std::size_t ServoNames = 578;
inline constexpr std::size_t MemoryNames = 770;
inline constexpr std::size_t ValueLabels = 1090;
} // namespace setup_offsets

inline constexpr std::size_t ServoNameLength = 8;
inline constexpr std::size_t MemoryNameLength = 12;
inline constexpr std::size_t ValueLabelLength = 3;

struct PanelSetup {
    std::int16_t port = 2;
    std::array<double, ChannelCount> positions{};
    std::array<bool, ChannelCount> servoOn{};
    std::array<std::uint8_t, ChannelCount> lower{};
    std::array<std::uint8_t, ChannelCount> upper{};
    std::array<bool, ChannelCount> link{};
    std::array<bool, ChannelCount> invert{};
    std::array<Pose, MemoryCount> memories{};
    // Texts as stored: filled with blanks to their record's length on decode;
    // cut or filled on encode.
    std::array<std::u16string, ChannelCount> servoNames;
    std::array<std::u16string, MemoryCount> memoryNames;
    std::array<std::u16string, ChannelCount> oldValues;     // old-value labels
    std::array<std::u16string, ChannelCount> currentValues; // current-value labels

    friend bool operator==(const PanelSetup &, const PanelSetup &) = default;
};

using SetupBytes = std::array<std::uint8_t, SetupFileSize>;

SetupBytes encodePanelSetup(const PanelSetup &setup);

enum class SetupDecodeError { TooShort, BadPort, BadLimit, BadPosition, BadLabel };

struct SetupDecodeResult {
    std::optional<PanelSetup> setup;
    SetupDecodeError error = SetupDecodeError::TooShort; // when setup is empty
};

// Reads the first 1,314 bytes; bytes after them are ignored. A file is
// refused whole when it is shorter, names a port other than 1 or 2, holds a
// lower limit outside 1..253, an upper limit outside 1..254 or not above its
// channel's lower limit, a position that is not a finite number, or a value
// label that does not read as 0..255.
SetupDecodeResult decodePanelSetup(std::span<const std::uint8_t> bytes);

// The text of a record of n characters: cut to n, filled with blanks.
std::u16string fixedWidth(std::u16string_view text, std::size_t n);

} // namespace pelmora
