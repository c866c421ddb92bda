#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "dialogs/help_window.h"
#include "panel/frm_program.h"
#include "platform/file_dialogs.h"
#include "platform/serial_port_link.h"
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
    pelmora::Services services{link, fileDialogs, help, urls, folder,
                               QDir(folder).filePath(QStringLiteral("pelmora2-help.html")),
                               // Exit ends the program at once, also from inside a running
                               // move or program: no further handler and no destructor runs
                               // on objects that a handler below may still be using.
                               [&link] {
                                   link.close();
                                   std::fflush(nullptr);
                                   std::_Exit(0);
                               }};
    pelmora::FrmProgram window(std::move(services));
    window.Form_Load();
    return QApplication::exec();
}
