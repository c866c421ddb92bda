#pragma once
// A complete main window with recording services, started as the program
// starts it. The About dialog that start-up shows is closed at once.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "dialogs/application.h"
#include "dialogs/save_changes_prompt.h"
#include "support/fakes.h"
#include "support/window_parts.h"

namespace pelmora::testing {

// Which test (and row) is running now, to tell one test's events from the next's.
inline QByteArray currentTest()
{
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + (row ? row : "");
}

// Answers the next modal dialog that opens with the given action. The watch
// ends by itself after timeoutMs, or when the test that started it ends (its
// action may hold that test's locals); the returned pointer lets a caller end
// it sooner.
template <typename Action>
QPointer<QTimer> whenModalOpens(Action action, int timeoutMs = 5000)
{
    auto *timer = new QTimer(qApp);
    auto started = std::make_shared<qint64>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, started, timeoutMs, test = currentTest()]() mutable {
        *started += 5;
        if (currentTest() != test) {
            timer->stop();
            timer->deleteLater();
        } else if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*started > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}

// Answers a save-changes prompt No, as a click on its button, and closes any
// other dialog: a prompt closed without an answer would stop its command.
inline void answerNo(QWidget *modal)
{
    if (auto *prompt = qobject_cast<SaveChangesPrompt *>(modal))
        QTest::mouseClick(prompt->noButton, Qt::LeftButton);
    else
        modal->close();
}

// Whether the four controls the user moves channel i with are all (en|dis)abled.
inline bool allEnabled(const MainWindow &w, int i, bool enabled)
{
    for (QWidget *control : channels(w).manualControls(i))
        if (control->isEnabled() != enabled)
            return false;
    return true;
}

struct WindowFixture {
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
        QPointer<QTimer> watch = whenModalOpens([](QWidget *modal) { modal->close(); });
        window->start();
        delete watch.data();
        return *window;
    }
};

} // namespace pelmora::testing
