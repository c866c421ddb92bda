#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pelmora {

namespace {

// Walks a text the way the number reader sees it: blanks, tabs and line feeds
// are invisible wherever they stand, so "1 2" is the number 12.
template <typename Char>
class NumberCursor {
public:
    explicit NumberCursor(std::basic_string_view<Char> text) : text_(text) {}

    // The next visible character as a code (0 at the end of the text).
    char32_t peek()
    {
        while (at_ < text_.size() && isInvisible(code(text_[at_])))
            ++at_;
        return at_ < text_.size() ? code(text_[at_]) : 0;
    }

    void take() { ++at_; }

    bool takeIf(char32_t wanted)
    {
        if (peek() != wanted)
            return false;
        take();
        return true;
    }

    bool takeIfLetter(char32_t upper) { return takeIf(upper) || takeIf(upper + ('a' - 'A')); }

    // An optional sign; true when it was a minus.
    bool takeSign()
    {
        if (takeIf('-'))
            return true;
        takeIf('+');
        return false;
    }

    // The next decimal digit, taken; 0 when the next character is none.
    char32_t takeDigit()
    {
        const char32_t c = peek();
        if (c < '0' || c > '9')
            return 0;
        take();
        return c;
    }

private:
    static char32_t code(Char c) { return static_cast<std::make_unsigned_t<Char>>(c); }
    static bool isInvisible(char32_t c) { return c == ' ' || c == '\t' || c == '\n'; }

    std::basic_string_view<Char> text_;
    std::size_t at_ = 0;
};

int digitValue(char32_t c, int base)
{
    int value = base;
    if (c >= '0' && c <= '9')
        value = static_cast<int>(c - '0');
    else if (c >= 'A' && c <= 'F')
        value = static_cast<int>(c - 'A') + 10;
    else if (c >= 'a' && c <= 'f')
        value = static_cast<int>(c - 'a') + 10;
    return value < base ? value : -1;
}

template <typename Char>
double readRadix(NumberCursor<Char> &cursor, int base)
{
    double value = 0.0;
    for (int digit = digitValue(cursor.peek(), base); digit >= 0; digit = digitValue(cursor.peek(), base)) {
        value = value * base + digit;
        cursor.take();
    }
    return value;
}

template <typename Char>
double readDecimal(NumberCursor<Char> &cursor)
{
    const bool negative = cursor.takeSign();

    // The number is gathered as 0.<significant digits> times ten to `scale`,
    // so that the exponent alone says whether an out-of-range value is huge
    // or tiny, and the conversion itself is exactly rounded.
    std::string significant;
    long scale = 0;
    bool anyDigit = false;
    auto addDigit = [&](char32_t c, bool beforePoint) {
        anyDigit = true;
        if (significant.empty() && c == '0') {
            if (!beforePoint)
                --scale;
            return;
        }
        significant.push_back(static_cast<char>(c));
        if (beforePoint)
            ++scale;
    };
    while (const char32_t c = cursor.takeDigit())
        addDigit(c, true);
    if (cursor.takeIf('.')) {
        while (const char32_t c = cursor.takeDigit())
            addDigit(c, false);
    }
    if (!anyDigit)
        return 0.0;

    long exponent = 0;
    if (cursor.takeIfLetter('E') || cursor.takeIfLetter('D')) {
        const bool negativeExponent = cursor.takeSign();
        // Capped far beyond any double's range, which keeps the sum below from overflowing.
        constexpr long cap = 100000;
        while (const char32_t c = cursor.takeDigit())
            exponent = std::min(cap, exponent * 10 + static_cast<long>(c - '0'));
        if (negativeExponent)
            exponent = -exponent;
    }
    if (significant.empty())
        return 0.0;

    const long power = scale + exponent;
    const std::string text = "0." + significant + "e" + std::to_string(power);
    double magnitude = 0.0;
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec == std::errc::result_out_of_range)
        magnitude = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

template <typename Char>
double readNumberIn(std::basic_string_view<Char> text)
{
    NumberCursor<Char> cursor(text);
    if (cursor.takeIf('&')) {
        if (cursor.takeIfLetter('H'))
            return readRadix(cursor, 16);
        if (cursor.takeIfLetter('O'))
            return readRadix(cursor, 8);
        return 0.0;
    }
    return readDecimal(cursor);
}

} // namespace

double readNumber(std::u16string_view text) { return readNumberIn(text); }
double readNumber(std::string_view text) { return readNumberIn(text); }

std::string valueText(double value, char decimalSeparator)
{
    // A negative zero would otherwise show as "-0".
    if (value == 0.0)
        value = 0.0;
    char buffer[32];
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                       std::chars_format::general, 15);
    std::string text(buffer, written.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

} // namespace pelmora
