#include "dialogs/help_window.h"

namespace pelmora {

std::optional<QString> HelpWindowEngine::showContents(const QString &, QWidget *)
{
    return std::nullopt;
}

} // namespace pelmora
