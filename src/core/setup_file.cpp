#include "core/setup_file.h"

#include "core/cp1252.h"
#include "core/number_text.h"

#include <bit>
#include <cmath>
#include <utility>

namespace pelmora {

namespace {

using namespace setup_offsets;

constexpr std::int16_t TextTag = 8;
constexpr std::int16_t BooleanOn = -1;

// A text record: the tag and the count (16 bits each), then the characters.
constexpr std::size_t RecordHeaderSize = 4;

// Where the fields of channel i, memory m and servo s of a memory lie.
constexpr std::size_t positionAt(std::size_t i) { return ServoValues + 8 * i; }
constexpr std::size_t servoOnAt(std::size_t i) { return ServoOn + 2 * i; }
constexpr std::size_t lowerLimitAt(std::size_t i) { return Limits + 2 * i; }
constexpr std::size_t upperLimitAt(std::size_t i) { return lowerLimitAt(i) + 1; }
constexpr std::size_t linkAt(std::size_t i) { return Links + 4 * i; }
constexpr std::size_t invertAt(std::size_t i) { return linkAt(i) + 2; }
constexpr std::size_t memoryAt(std::size_t m, std::size_t s) { return Memories + ChannelCount * m + s; }
constexpr std::size_t recordSize(std::size_t length) { return RecordHeaderSize + length; }
constexpr std::size_t servoNameAt(std::size_t i) { return ServoNames + recordSize(ServoNameLength) * i; }
constexpr std::size_t memoryNameAt(std::size_t m) { return MemoryNames + recordSize(MemoryNameLength) * m; }
// Each channel's two value labels lie side by side: the old value first.
constexpr std::size_t oldValueAt(std::size_t i) { return ValueLabels + 2 * recordSize(ValueLabelLength) * i; }
constexpr std::size_t currentValueAt(std::size_t i) { return oldValueAt(i) + recordSize(ValueLabelLength); }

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
        bytes[at + RecordHeaderSize + i] = static_cast<std::uint8_t>(stored[i]);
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
    const auto text = bytes.subspan(at + RecordHeaderSize, length);
    return fromCp1252(std::string_view(reinterpret_cast<const char *>(text.data()), text.size()));
}

bool isLowerLimit(std::uint8_t value) { return value >= 1 && value < TopPosition; }
bool isUpperLimit(std::uint8_t value) { return value >= 1 && value <= TopPosition; }

bool isPositionText(std::u16string_view text)
{
    const double value = readNumber(text);
    return value >= 0 && value <= 255;
}

SetupDecodeResult refused(SetupDecodeError error) { return {std::nullopt, error}; }

} // namespace

SetupBytes encodePanelSetup(const PanelSetup &setup)
{
    SetupBytes bytes{};
    putInt16(bytes, Port, setup.port);
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        putDouble(bytes, positionAt(i), setup.positions[i]);
        putBoolean(bytes, servoOnAt(i), setup.servoOn[i]);
        bytes[lowerLimitAt(i)] = setup.lower[i];
        bytes[upperLimitAt(i)] = setup.upper[i];
        putBoolean(bytes, linkAt(i), setup.link[i]);
        putBoolean(bytes, invertAt(i), setup.invert[i]);
        putText(bytes, servoNameAt(i), setup.servoNames[i], ServoNameLength);
        putText(bytes, oldValueAt(i), setup.oldValues[i], ValueLabelLength);
        putText(bytes, currentValueAt(i), setup.currentValues[i], ValueLabelLength);
    }
    for (std::size_t m = 0; m < MemoryCount; ++m) {
        for (std::size_t s = 0; s < ChannelCount; ++s)
            bytes[memoryAt(m, s)] = setup.memories[m][s];
        putText(bytes, memoryNameAt(m), setup.memoryNames[m], MemoryNameLength);
    }
    return bytes;
}

SetupDecodeResult decodePanelSetup(std::span<const std::uint8_t> bytes)
{
    // The whole file is checked before anything is taken from it, so a
    // damaged file can be refused without half of it reaching the panel.
    if (bytes.size() < SetupFileSize)
        return refused(SetupDecodeError::TooShort);
    PanelSetup setup;
    setup.port = getInt16(bytes, Port);
    if (setup.port != 1 && setup.port != 2)
        return refused(SetupDecodeError::BadPort);
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        setup.positions[i] = getDouble(bytes, positionAt(i));
        if (!std::isfinite(setup.positions[i]))
            return refused(SetupDecodeError::BadPosition);
    }
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        setup.servoOn[i] = getBoolean(bytes, servoOnAt(i));
        setup.lower[i] = bytes[lowerLimitAt(i)];
        setup.upper[i] = bytes[upperLimitAt(i)];
        // The panel keeps every lower limit below its upper one, so a pair
        // that is not comes from a damaged or hand-made file.
        if (!isLowerLimit(setup.lower[i]) || !isUpperLimit(setup.upper[i]) || setup.lower[i] >= setup.upper[i])
            return refused(SetupDecodeError::BadLimit);
        setup.link[i] = getBoolean(bytes, linkAt(i));
        setup.invert[i] = getBoolean(bytes, invertAt(i));
        setup.servoNames[i] = getText(bytes, servoNameAt(i), ServoNameLength);
        setup.oldValues[i] = getText(bytes, oldValueAt(i), ValueLabelLength);
        setup.currentValues[i] = getText(bytes, currentValueAt(i), ValueLabelLength);
        // The program only ever writes positions here; a label such as "9e9"
        // would later have the smooth-movement tool write tens of thousands of passes.
        if (!isPositionText(setup.oldValues[i]) || !isPositionText(setup.currentValues[i]))
            return refused(SetupDecodeError::BadLabel);
    }
    for (std::size_t m = 0; m < MemoryCount; ++m) {
        for (std::size_t s = 0; s < ChannelCount; ++s)
            setup.memories[m][s] = bytes[memoryAt(m, s)];
        setup.memoryNames[m] = getText(bytes, memoryNameAt(m), MemoryNameLength);
    }
    return {std::move(setup), {}};
}

std::u16string fixedWidth(std::u16string_view text, std::size_t n)
{
    std::u16string result;
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size() && characters < n; ++i, ++characters) {
        result.push_back(text[i]);
        if (isSurrogatePairAt(text, i))
            result.push_back(text[++i]);
    }
    result.append(n - characters, u' ');
    return result;
}

} // namespace pelmora
