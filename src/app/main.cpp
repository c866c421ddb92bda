#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "dialogs/help_window.h"
#include "panel/frm_program.h"
#include "platform/file_dialogs.h"
#include "platform/serial_port_link.h"
#include "platform/termination_signals.h"
#include "platform/url_opener.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora2"));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));

    pelmora::SerialPortLink link;
    pelmora::QtFileDialogs fileDialogs;
    pelmora::HelpWindowEngine help;
    pelmora::UrlOpener urls;
    const QString folder = QApplication::applicationDirPath();
    // Exit ends the program at once, also from inside a running move or
    // program: no further handler and no destructor runs on objects that a
    // handler below may still be using. Closing the port first removes its
    // lock file.
    const auto endProgram = [&link] {
        link.close();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    pelmora::Services services{link, fileDialogs, help, urls, folder,
                               QDir(folder).filePath(QStringLiteral("pelmora2-help.html")), endProgram};
    // Ended from outside, the program leaves as Exit leaves, asking nothing.
    pelmora::TerminationSignals termination;
    QObject::connect(&termination, &pelmora::TerminationSignals::received, endProgram);
    pelmora::MainWindow window(std::move(services));
    window.start();
    return QApplication::exec();
}
