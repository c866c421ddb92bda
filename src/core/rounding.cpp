/*
 * Turns doubles into integers by rounding first, testing the rounded value against the target
 * range and casting last, since casting an out-of-range double is undefined. The saturating forms
 * call the optional ones and choose a limit only when those refuse. threeDigits stands apart with
 * its own rule for halves.
 */
#include "core/rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pelmora {

double roundHalfEven(double value)
{
    // Spelled out rather than std::nearbyint, whose result depends on the
    // floating-point rounding mode in force.
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    // The test for 0 also works below zero: -2.5 has -3 below it, fmod gives -1, and the result is
    // -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::int16_t> toInt16(double value)
{
    const double whole = roundHalfEven(value);
    // Written as a negation so that NaN, which fails both comparisons, is refused. 32767.4 still
    // fits, 32767.5 rounds to 32768 and does not.
    if (!(whole >= std::numeric_limits<std::int16_t>::min()
          && whole <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

std::int16_t toInt16Saturated(double value)
{
    // NaN would fail the sign test below and come out as the maximum.
    if (std::isnan(value))
        return 0;
    if (const auto whole = toInt16(value))
        return *whole;
    return value < 0 ? std::numeric_limits<std::int16_t>::min()
                     : std::numeric_limits<std::int16_t>::max();
}

std::optional<std::uint8_t> toByte(double value)
{
    const double whole = roundHalfEven(value);
    if (!(whole >= 0.0 && whole <= 255.0))
        return std::nullopt;
    return static_cast<std::uint8_t>(whole);
}

std::uint8_t toByteSaturated(double value)
{
    if (const auto byte = toByte(value))
        return *byte;
    return value > 255 ? 255 : 0;
}

std::string threeDigits(double value)
{
    // std::round takes halves away from zero, as the "000" pattern does.
    const double whole = std::round(value);
    // Room for the largest double written out in full (309 digits).
    char digits[400];
    // The sign is left off so that the padding counts digits only: -7 becomes "-007".
    const auto written = std::to_chars(std::begin(digits), std::end(digits), std::fabs(whole),
                                       std::chars_format::fixed, 0);
    std::string text(digits, written.ptr);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    // A value such as -0.4 rounds to negative zero, which is not below 0, and gives "000".
    return whole < 0 ? "-" + text : text;
}

} // namespace pelmora
