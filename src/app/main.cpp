#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "dialogs/application.h"
#include "dialogs/help_window.h"
#include "platform/file_dialogs.h"
#include "platform/serial_port_link.h"
#include "platform/termination_signals.h"
#include "platform/url_opener.h"
#include "window/main_window.h"

namespace {

// The real services, wired once.
struct RealServices {
    pelmora::SerialPortLink link;
    pelmora::QtFileDialogs fileDialogs;
    pelmora::HelpWindowEngine help;
    pelmora::UrlOpener urls;

    // Exit ends the program at once, also from inside a running move or
    // program: no further handler and no destructor runs on objects that a
    // handler below may still be using. Closing the port first removes its
    // lock file.
    void endProgram()
    {
        link.close();
        std::fflush(nullptr);
        std::_Exit(0);
    }

    pelmora::Services services(const QString &folder)
    {
        return {link, fileDialogs, help, urls, folder,
                QDir(folder).filePath(pelmora::application::HelpFileName), [this] { endProgram(); }};
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(pelmora::application::Title);
    QApplication::setApplicationVersion(pelmora::application::Version);

    RealServices real;
    // Ended from outside, the program leaves as Exit leaves, asking nothing.
    pelmora::TerminationSignals termination;
    QObject::connect(&termination, &pelmora::TerminationSignals::received, [&real] { real.endProgram(); });
    pelmora::MainWindow window(real.services(QApplication::applicationDirPath()));
    window.start();
    return QApplication::exec();
}
