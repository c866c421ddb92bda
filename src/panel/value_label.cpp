#include "panel/value_label.h"

#include <QLocale>

#include "core/number_text.h"

namespace pelmora {

QString valueLabelText(double value)
{
    QString text = QString::fromStdString(valueText(value, '.'));
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

} // namespace pelmora
