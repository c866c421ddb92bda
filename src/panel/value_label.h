#pragma once
// The value-text rules applied to the current-value labels, with the user's
// decimal separator.
#include <QString>
#include <cstdint>

namespace pelmora {

// At most 15 significant digits, no trailing zeros, the user's decimal separator.
QString valueLabelText(double value);
// The whole part only, as the on/off road shows it.
QString wholePartLabelText(double value);
// "." alone is a decimal point.
double readLabelNumber(const QString &text);
std::uint8_t readLabelPosition(const QString &text);
// The user's decimal separator is a decimal point.
double readLabelNumberWithSeparator(const QString &text);
std::uint8_t readLabelPositionWithSeparator(const QString &text);

} // namespace pelmora
