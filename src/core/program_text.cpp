/*
 * Reads motion program text at a position the caller holds, and writes lines and line ends in the
 * form the reader expects. A caller asks startsCommandLine first, then either reads the command
 * line or skips the comment. Only the skip returns a new position; after a command line the caller
 * moves on by itself. Each field goes through the number reader and is then rounded into 16 bits.
 */
#include "core/program_text.h"

#include "core/channels.h"
#include "core/number_text.h"
#include "core/rounding.h"

#include <algorithm>
#include <limits>

namespace pelmora {

namespace {

// Positions are 32-bit; a longer text is treated as ending where they do.
std::int64_t lastPosition(std::u16string_view text)
{
    return std::min<std::int64_t>(static_cast<std::int64_t>(text.size()),
                                  std::numeric_limits<std::int32_t>::max());
}

// The characters at positions from .. from + count - 1 that exist in the text.
std::u16string_view field(std::u16string_view text, std::int64_t from, std::int64_t count)
{
    // Only the start is clamped, the end still counts from the original one: from -1 with count 3
    // gives just the first character.
    const std::int64_t first = std::max<std::int64_t>(from, 1);
    const std::int64_t last = std::min(from + count - 1, lastPosition(text));
    if (first > last)
        return {};
    return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

LineKind kindOfServoField(std::int16_t servo)
{
    if (servo >= 0 && servo < ChannelCount)
        return LineKind::Servo;
    if (servo == DelayServoField)
        return LineKind::Delay;
    if (servo == NoOpServoField)
        return LineKind::NoOp;
    return LineKind::OutOfFormat;
}

} // namespace

bool startsCommandLine(std::u16string_view text, std::int32_t p)
{
    if (p < 1 || p > lastPosition(text))
        return false;
    const char16_t c = text[static_cast<std::size_t>(p - 1)];
    return c >= u'0' && c <= u'9';
}

std::optional<std::int32_t> skipCommentLine(std::u16string_view text, std::int32_t p)
{
    // A line feed that is the text's last character lies outside the loop, as no line follows it.
    // In "ab", CR, LF, "c" a skip from 1 finds the line feed at 4 and returns 5.
    const std::int64_t last = lastPosition(text);
    // The examined character itself is never the line's end: a skip that
    // starts on a line feed passes over the whole line after it.
    for (std::int64_t at = std::max<std::int64_t>(p, 0) + 1; at < last; ++at) {
        if (text[static_cast<std::size_t>(at - 1)] == u'\n')
            return static_cast<std::int32_t>(at + 1);
    }
    return std::nullopt;
}

CommandLine readCommandLine(std::u16string_view text, std::int32_t p)
{
    const auto servo = readField(field(text, p, 3));
    // Widened before the addition, which would overflow 32 bits for a position near their maximum.
    const auto value = readField(field(text, std::int64_t{p} + 4, 3));
    CommandLine line;
    line.servo = servo.value_or(0);
    line.value = value.value_or(0);
    // Tests whether both fields fitted, not whether they are non-zero. An empty field reads as 0,
    // so "003" at the end of the text is servo 3 with value 0, while a field "9e9" fits no 16
    // bits.
    line.kind = servo && value ? kindOfServoField(*servo) : LineKind::OutOfFormat;
    return line;
}

std::optional<std::int16_t> readField(std::u16string_view field)
{
    return toInt16(readNumber(field));
}

std::string servoLineText(int channel, double value)
{
    // A half is rounded away from zero here: 126.5 is written as 127, where toByte would give 126.
    return threeDigits(channel) + "," + threeDigits(value) + "\r\n";
}

std::string delayLineText(std::int16_t ticks)
{
    return std::string(DelayLineStart) + threeDigits(ticks) + "\r\n";
}

std::u16string withCrLfLineEnds(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            result.push_back(c);
            continue;
        }
        result += u"\r\n";
        // The pair has already been written as one line end; without this step its line feed would
        // add a second.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return result;
}

} // namespace pelmora
