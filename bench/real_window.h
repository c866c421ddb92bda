#pragma once
// The complete main window with the real serial link and services: port 2
// on a pseudo-terminal, port 1 on a path that does not exist.
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "dialogs/application.h"
#include "dialogs/help_window.h"
#include "support/window_parts.h"
#include "platform/file_dialogs.h"
#include "platform/url_opener.h"
#include "support/pseudo_terminal.h"
#include "support/window_fixture.h"

namespace pelmora::bench {

// The benchmarks need no screen: offscreen, unless the caller chose a platform.
inline void useOffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

template <typename Link>
struct RealWindow {
    testing::PseudoTerminal pty;
    QTemporaryDir folder;
    Link link;
    QtFileDialogs fileDialogs;
    HelpWindowEngine help;
    UrlOpener urls;
    std::unique_ptr<MainWindow> window;

    // Starts the window as the program does; false (and a word on stderr)
    // when there is no pseudo-terminal or port 2 did not hear the preamble.
    bool start()
    {
        if (!pty.isValid()) {
            std::fprintf(stderr, "no pseudo-terminal\n");
            return false;
        }
        qputenv("PELMORA_COM2", pty.slavePath().toLocal8Bit());
        qputenv("PELMORA_COM1", QDir(folder.path()).filePath(QStringLiteral("no-port-1")).toLocal8Bit());
        window = std::make_unique<MainWindow>(Services{
            link, fileDialogs, help, urls, folder.path(),
            QDir(folder.path()).filePath(application::HelpFileName), [] {}});
        testing::whenModalOpens([](QWidget *modal) { modal->close(); });
        window->start();
        if (pty.read(3, 2000) != QByteArray(3, '\0')) {
            std::fprintf(stderr, "no preamble on port 2\n");
            return false;
        }
        return true;
    }
};

} // namespace pelmora::bench
