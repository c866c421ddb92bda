/*
 * Converts between numbers and label text by exchanging the decimal separator around a number
 * writer and reader that work with ".". Without that exchange reading stops at a comma: "127,5" is
 * 127 to readLabel, but 127.5 to readLabelWithSeparator given ",".
 */
#include "core/value_text.h"

#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "core/rounding.h"

namespace pelmora {

namespace {

std::u16string replaced(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    std::u16string out;
    // An empty pattern would match everywhere without advancing, and the loop would never end.
    if (from.empty())
        return std::u16string(text);
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, from.size()) == from) {
            out += to;
            at += from.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::u16string widened(const std::string &ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace

std::u16string valueLabelText(double value, std::u16string_view decimalSeparator)
{
    return replaced(widened(valueText(value, '.')), u".", decimalSeparator);
}

std::u16string wholePartText(double value)
{
    char text[400];
    // The floor comes first because "%.0f" alone would round 127.6 up to 128. Negative values go
    // down: -0.5 gives "-1".
    std::snprintf(text, sizeof text, "%.0f", std::floor(value));
    return widened(text);
}

double readLabel(std::u16string_view text)
{
    return readNumber(text);
}

double readLabelWithSeparator(std::u16string_view text, std::u16string_view decimalSeparator)
{
    return readNumber(replaced(text, decimalSeparator, u"."));
}

std::uint8_t wholePosition(double number)
{
    return toByteSaturated(number);
}

} // namespace pelmora
