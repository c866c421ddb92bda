#pragma once
// A current-value label's text and the number it stands for. Three rules:
// a value is written with at most 15 significant digits and the user's
// decimal separator (the on/off road writes its whole part only); a label
// is read back with "." alone as the decimal point; or with the separator it
// was written with.
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

std::u16string valueLabelText(double value, std::u16string_view decimalSeparator);
// The whole part only: 127.5 shows "127".
std::u16string wholePartText(double value);

// Only "." is a decimal point: under a decimal comma the fraction is dropped.
double readLabel(std::u16string_view text);
// Read with the separator the label was written with, so a fraction survives.
double readLabelWithSeparator(std::u16string_view text, std::u16string_view decimalSeparator);

// A number read from a label as a whole position: halves to even, kept within 0..255.
std::uint8_t wholePosition(double number);

} // namespace pelmora
