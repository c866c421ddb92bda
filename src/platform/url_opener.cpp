/*
 * Hands URLs to QDesktopServices, which picks the handler by scheme.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace pelmora {

void UrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace pelmora
