#pragma once
// A complete main window with recording services, started as the program
// starts it. The About dialog that start-up shows is closed at once; every
// other dialog the case opens is answered by the case's plan in modals.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "dialogs/about_dialog.h"
#include "dialogs/application.h"
#include "support/dialog_answers.h"
#include "support/fakes.h"
#include "support/window_parts.h"

namespace pelmora::testing {

// Whether the four controls the user moves channel i with are all (en|dis)abled.
inline bool allEnabled(const MainWindow &w, int i, bool enabled)
{
    for (QWidget *control : channels(w).manualControls(i))
        if (control->isEnabled() != enabled)
            return false;
    return true;
}

struct WindowFixture {
    // Outlives the window, so that whatever the window opens to its end is answered.
    DialogAnswers modals;
    RecordingLink link;
    ScriptedFileDialogs dialogs;
    RecordingHelp help;
    UrlOpener urls;
    QTemporaryDir folder;
    int exits = 0;
    std::unique_ptr<MainWindow> window;

    // The fakes, wired as the program wires its real services.
    Services services(const QString &helpFile = {})
    {
        return {link, dialogs, help, urls, folder.path(),
                helpFile.isNull() ? QDir(folder.path()).filePath(application::HelpFileName) : helpFile,
                [this] { ++exits; }};
    }

    MainWindow &create()
    {
        window = std::make_unique<MainWindow>(services());
        return *window;
    }

    // Opens a program file that holds this text, as the user does through
    // the Open Program dialog.
    void openProgram(const QString &name, const QString &text)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        dialogs.answers.push_back(FileChoice{path, name});
        programDocument(*window).openProgram();
    }

    // Saves the program, or the panel setup, into the program's folder as the
    // user does through the Save dialog.
    void saveProgram(const QString &name)
    {
        dialogs.answers.push_back(FileChoice{QDir(folder.path()).filePath(name), name});
        programDocument(*window).saveProgram();
    }
    void saveSetup(const QString &name)
    {
        dialogs.answers.push_back(FileChoice{QDir(folder.path()).filePath(name), name});
        setupDocument(*window).saveSetup();
    }

    // Builds the window and runs its start-up, closing the About dialog.
    MainWindow &start()
    {
        create();
        modals.expect<AboutDialog>(closeWindow);
        window->start();
        modals.checkAllOpened(__FILE__, __LINE__);
        return *window;
    }
};

} // namespace pelmora::testing
