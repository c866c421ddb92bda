#pragma once
// What the window needs from outside; tests pass fakes.
#include <QString>
#include <functional>

#include "platform/file_dialogs.h"
#include "platform/help_engine.h"
#include "platform/serial_link.h"
#include "platform/url_opener.h"

namespace pelmora {

struct Services {
    SerialLink &link;
    FileDialogs &fileDialogs;
    HelpEngine &help;
    UrlOpener &urls;
    QString programFolder;
    QString helpFile;
    // Ends the program at once.
    std::function<void()> exitProgram;
};

} // namespace pelmora
