/*
 * Bridges QString and the UTF-16 strings of the core's value rules, which do the formatting and
 * parsing. The position readers build on the matching number readers, so both read a label alike.
 */
#include "panel/value_label.h"

#include <QLocale>

#include "core/value_text.h"

namespace pelmora {

QString valueLabelText(double value)
{
    // Two arguments pick the core's overload, so this is no recursion.
    return QString::fromStdU16String(valueLabelText(value, QLocale().decimalPoint().toStdU16String()));
}

QString wholePartLabelText(double value)
{
    return QString::fromStdU16String(wholePartText(value));
}

double readLabelNumber(const QString &text)
{
    return readLabel(text.toStdU16String());
}

std::uint8_t readLabelPosition(const QString &text)
{
    return wholePosition(readLabelNumber(text));
}

double readLabelNumberWithSeparator(const QString &text)
{
    return readLabelWithSeparator(text.toStdU16String(), QLocale().decimalPoint().toStdU16String());
}

std::uint8_t readLabelPositionWithSeparator(const QString &text)
{
    return wholePosition(readLabelNumberWithSeparator(text));
}

} // namespace pelmora
