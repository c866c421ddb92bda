#pragma once
// Reading numbers from text (captions and program fields) and writing the
// text of a servo value.
#include <string>
#include <string_view>

namespace pelmora {

// Reads the number at the start of a text. Blanks, tabs and line feeds are
// passed over wherever they stand; then an optional sign, digits, an optional
// "." with further digits and an optional exponent (E or D) are taken up to
// the first character that does not fit. Only "." is a decimal point. "&H"
// and "&O" start a hexadecimal or octal number. A text that does not begin
// with a number reads as 0.
double readNumber(std::u16string_view text);
double readNumber(std::string_view text);

// Text of a servo value for a current-value label: at most 15 significant
// digits, no trailing zeros, no exponent for ordinary positions, with the
// given decimal separator (127 -> "127", 127.5 -> "127.5" or "127,5").
std::string valueText(double value, char decimalSeparator);

} // namespace pelmora
