#pragma once
// Opens a web page or a mail address with the user's own programs.
#include <QUrl>

namespace pelmora {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url);
};

} // namespace pelmora
