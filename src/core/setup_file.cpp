#include "core/setup_file.h"

#include "core/cp1252.h"
#include "core/number_text.h"

#include <bit>
#include <cmath>
#include <utility>

namespace pelmora {

namespace {

constexpr std::int16_t TextTag = 8;
constexpr std::int16_t BooleanOn = -1;

void putInt16(SetupBytes &bytes, std::size_t at, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void putBoolean(SetupBytes &bytes, std::size_t at, bool value)
{
    putInt16(bytes, at, value ? BooleanOn : std::int16_t{0});
}

void putDouble(SetupBytes &bytes, std::size_t at, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void putText(SetupBytes &bytes, std::size_t at, std::u16string_view text, std::size_t length)
{
    putInt16(bytes, at, TextTag);
    putInt16(bytes, at + 2, static_cast<std::int16_t>(length));
    const std::string stored = toCp1252(fixedWidth(text, length));
    for (std::size_t i = 0; i < length; ++i)
        bytes[at + 4 + i] = static_cast<std::uint8_t>(stored[i]);
}

std::int16_t getInt16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool getBoolean(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return getInt16(bytes, at) != 0;
}

double getDouble(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t{bytes[at + i]} << (8 * i);
    return std::bit_cast<double>(bits);
}

// The tag and the count are not looked at: the record's size is fixed by its section.
std::u16string getText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length)
{
    const auto text = bytes.subspan(at + 4, length);
    return fromCp1252(std::string_view(reinterpret_cast<const char *>(text.data()), text.size()));
}

bool isLowerLimit(std::uint8_t value) { return value >= 1 && value <= 253; }
bool isUpperLimit(std::uint8_t value) { return value >= 1 && value <= 254; }

SetupDecodeResult refused(SetupDecodeError error) { return {std::nullopt, error}; }

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

SetupBytes encodePanelSetup(const PanelSetup &setup)
{
    using namespace setup_offsets;
    SetupBytes bytes{};
    putInt16(bytes, Port, setup.port);
    for (std::size_t i = 0; i < 16; ++i) {
        putDouble(bytes, ServoValues + 8 * i, setup.positions[i]);
        putBoolean(bytes, ServoOn + 2 * i, setup.servoOn[i]);
        bytes[Limits + 2 * i] = setup.lower[i];
        bytes[Limits + 2 * i + 1] = setup.upper[i];
        putBoolean(bytes, Links + 4 * i, setup.link[i]);
        putBoolean(bytes, Links + 4 * i + 2, setup.invert[i]);
        putText(bytes, ServoNames + (4 + ServoNameLength) * i, setup.servoNames[i], ServoNameLength);
        putText(bytes, Preloads + 2 * (4 + PreloadLength) * i, setup.oldValues[i], PreloadLength);
        putText(bytes, Preloads + 2 * (4 + PreloadLength) * i + 4 + PreloadLength, setup.currentValues[i],
                PreloadLength);
    }
    for (std::size_t m = 0; m < MemoryCount; ++m) {
        for (std::size_t s = 0; s < 16; ++s)
            bytes[Memos + 16 * m + s] = setup.memories[m][s];
        putText(bytes, MemoNames + (4 + MemoNameLength) * m, setup.memoNames[m], MemoNameLength);
    }
    return bytes;
}

namespace {

bool isPositionText(std::u16string_view text)
{
    const double value = readNumber(text);
    return value >= 0 && value <= 255;
}

} // namespace

SetupDecodeResult decodePanelSetup(std::span<const std::uint8_t> bytes)
{
    using namespace setup_offsets;
    // The whole file is checked before anything is taken from it, so a
    // damaged file can be refused without half of it reaching the panel.
    if (bytes.size() < SetupFileSize)
        return refused(SetupDecodeError::TooShort);
    PanelSetup setup;
    setup.port = getInt16(bytes, Port);
    if (setup.port != 1 && setup.port != 2)
        return refused(SetupDecodeError::BadPort);
    for (std::size_t i = 0; i < 16; ++i) {
        setup.positions[i] = getDouble(bytes, ServoValues + 8 * i);
        if (!std::isfinite(setup.positions[i]))
            return refused(SetupDecodeError::BadPosition);
    }
    for (std::size_t i = 0; i < 16; ++i) {
        setup.servoOn[i] = getBoolean(bytes, ServoOn + 2 * i);
        setup.lower[i] = bytes[Limits + 2 * i];
        setup.upper[i] = bytes[Limits + 2 * i + 1];
        if (!isLowerLimit(setup.lower[i]) || !isUpperLimit(setup.upper[i]))
            return refused(SetupDecodeError::BadLimit);
        setup.link[i] = getBoolean(bytes, Links + 4 * i);
        setup.invert[i] = getBoolean(bytes, Links + 4 * i + 2);
        setup.servoNames[i] = getText(bytes, ServoNames + (4 + ServoNameLength) * i, ServoNameLength);
        setup.oldValues[i] = getText(bytes, Preloads + 2 * (4 + PreloadLength) * i, PreloadLength);
        setup.currentValues[i] =
            getText(bytes, Preloads + 2 * (4 + PreloadLength) * i + 4 + PreloadLength, PreloadLength);
        // The program only ever writes positions here; a label such as "9e9"
        // would later have the smooth-movement tool write tens of thousands of passes.
        if (!isPositionText(setup.oldValues[i]) || !isPositionText(setup.currentValues[i]))
            return refused(SetupDecodeError::BadLabel);
    }
    for (std::size_t m = 0; m < MemoryCount; ++m) {
        for (std::size_t s = 0; s < 16; ++s)
            setup.memories[m][s] = bytes[Memos + 16 * m + s];
        setup.memoNames[m] = getText(bytes, MemoNames + (4 + MemoNameLength) * m, MemoNameLength);
    }
    return {std::move(setup), {}};
}

std::u16string fixedWidth(std::u16string_view text, std::size_t n)
{
    // A character outside the basic plane counts as one: it is stored as one "?".
    std::u16string result;
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size() && characters < n; ++i, ++characters) {
        result.push_back(text[i]);
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            result.push_back(text[++i]);
    }
    result.append(n - characters, u' ');
    return result;
}

} // namespace pelmora
