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

namespace pelmora {

inline constexpr std::size_t SetupFileSize = 1314;
inline constexpr int MemoryCount = 20;

namespace setup_offsets {
inline constexpr std::size_t Port = 0;
inline constexpr std::size_t ServoValues = 2;
inline constexpr std::size_t ServoOn = 130;
inline constexpr std::size_t Limits = 162;
inline constexpr std::size_t Links = 194;
inline constexpr std::size_t Memos = 258;
inline constexpr std::size_t ServoNames = 578;
inline constexpr std::size_t MemoNames = 770;
inline constexpr std::size_t Preloads = 1090;
} // namespace setup_offsets

inline constexpr std::size_t ServoNameLength = 8;
inline constexpr std::size_t MemoNameLength = 12;
inline constexpr std::size_t PreloadLength = 3;

struct PanelSetup {
    std::int16_t port = 2;
    std::array<double, 16> positions{};
    std::array<bool, 16> servoOn{};
    std::array<std::uint8_t, 16> lower{};
    std::array<std::uint8_t, 16> upper{};
    std::array<bool, 16> link{};
    std::array<bool, 16> invert{};
    std::array<std::array<std::uint8_t, 16>, MemoryCount> memories{};
    // Texts as stored: filled with blanks to their record's length on decode;
    // cut or filled on encode.
    std::array<std::u16string, 16> servoNames;
    std::array<std::u16string, MemoryCount> memoNames;
    std::array<std::u16string, 16> oldValues;     // old-value labels
    std::array<std::u16string, 16> currentValues; // current-value labels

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
