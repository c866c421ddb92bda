#pragma once
// The text a current-value label shows for a slider value.
#include <QString>

namespace pelmora {

// At most 15 significant digits, no trailing zeros, the user's decimal separator.
QString valueLabelText(double value);

} // namespace pelmora
