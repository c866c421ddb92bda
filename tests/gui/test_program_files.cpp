// New, Open and Save of motion programs: the save offer, the file dialogs,
// how a program file is read and written, and what a failed file does (and
// does not) change.
#include <QtTest>

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "dialogs/application.h"
#include "editor/program_file.h"
#include "editor/program_texts.h"
#include "setup/setup_texts.h"
#include "support/failing_disk.h"
#include "support/file_size_limit.h"
#include "support/large_programs.h"
#include "support/pointer.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// Plain ASCII with CR LF line ends, the form the editor's text() gives back, so tests can compare
// it with text() directly and its toUtf8() with the bytes of a saved file.
const QString Program = QStringLiteral("'wave\r\n000,100\r\n127,010\r\n000,150\r\n");

// Answers every save-changes prompt and message box that opens while it
// lives, recording what they said: a prompt with the next of its answers (No
// once they run out), a message box with OK. A window opened by an answer
// itself (a save that fails under the prompt) is answered too.
class ModalAnswerer {
public:
    // Without answers, a prompt gets No. Both handlers capture this, so they may run only while
    // this object lives. It must be built before the command that opens the window, since that
    // command does not return until the window is answered.
    explicit ModalAnswerer(QList<bool> promptAnswers = {}) : answers_(std::move(promptAnswers))
    {
        modals_.allow<QMessageBox>([this](QMessageBox *box) {
            seen << QStringLiteral("message: ") + box->text();
            box->accept();
        });
        modals_.allow<SaveChangesPrompt>([this](SaveChangesPrompt *prompt) {
            // Noted before the click: Yes can start a save whose failure opens a message box
            // inside click(), and seen then lists the prompt ahead of that message, in the order
            // the user meets them.
            seen << QStringLiteral("prompt: ") + prompt->questionLabel->text();
            // takeFirst needs a non-empty list, hence the check before it. With answers {true},
            // the first prompt gets Yes and a second one No.
            const bool yes = !answers_.isEmpty() && answers_.takeFirst();
            (yes ? prompt->yesButton : prompt->noButton)->click();
        });
    }

    QStringList seen;

private:
    QList<bool> answers_;
    // Declared last so that it is destroyed first: its handlers use seen and answers_, which must
    // outlive it.
    DialogAnswers modals_;
};

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison with an
// empty file cannot pass by accident and the failed test shows why.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll();
}

// The answer a scripted file dialog gives: the full path to read or write, and the bare name that
// the document then shows as its file name.
FileChoice choice(const QTemporaryDir &folder, const QString &name)
{
    return FileChoice{folder.filePath(name), name};
}

// False when the file cannot be opened or takes fewer bytes than given. The QFile closes on
// return, which flushes its buffer before the caller goes on to read the file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Opens the pipe's other end after a while, so that a reader that blocks on
// it comes free again and the test fails instead of hanging.
class PipeWatchdog {
public:
    // The thread's start takes the future from done_, so done_ must be built before it. The path
    // is turned into bytes here, on the caller's thread, and the thread owns its copy.
    explicit PipeWatchdog(const QString &path)
        : thread_([path = path.toLocal8Bit(), done = done_.get_future()] {
              // Ready means the destructor ran within two seconds: the command came back by itself
              // and the pipe is left alone. After a timeout the thread goes on to free the blocked
              // reader.
              if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
                  return;
              // Without O_NONBLOCK this open would itself wait for a reader, and the join in the
              // destructor would hang. With it, the open fails at once if nobody reads; if a
              // reader is waiting, the open lets it go on, and the close gives it the end of the
              // file.
              const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    // The promise is set before the join; the other way round, the join would sit out the rest of
    // the two seconds. The join cannot be left out, as destroying a joinable std::thread ends the
    // process.
    ~PipeWatchdog()
    {
        done_.set_value();
        thread_.join();
    }

private:
    // Must stay above thread_: members are built in the order they are declared, and the thread's
    // initializer reads this one.
    std::promise<void> done_;
    std::thread thread_;
};

// The window with the real file dialogs, answered the way a person answers
// them: a name typed into the file name box, then Enter.
struct RealDialogsFixture {
    RecordingLink link;
    QtFileDialogs dialogs;
    RecordingHelp help;
    UrlOpener urls;
    QTemporaryDir programFolder;
    DialogAnswers modals;
    // Stands below the members its Services are made from, so they exist before the window and are
    // destroyed after it.
    MainWindow window{Services{link, dialogs, help, urls, programFolder.path(), QString(), [] {}}};
    // The folder in which each answered dialog opened, in the order the dialogs came.
    QStringList startedIn;

    // Call this before the command that opens the dialog, because that command blocks until the
    // dialog closes. The handler runs after this function has returned, so typed is captured by
    // value.
    void answerNextDialog(const QString &typed)
    {
        modals.expect<QFileDialog>([this, typed](QFileDialog *dialog) {
            // Read before anything is typed, so that it is the folder the dialog started in and
            // not one reached through the typed path.
            startedIn << dialog->directory().absolutePath();
            // This is the object name of the name box in Qt's own widget dialog; a native platform
            // dialog has no such child to find.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Focus and key events need an active window. A failed check here leaves just this
            // handler, not the test function that queued it.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            name->setFocus();
            // The dialog may suggest a name already; with it selected, the typed text replaces it
            // instead of being added to it.
            name->selectAll();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
};

// What the user types at the caret: a key, or an input method's text put in
// place of the stretch from replaceFrom (counted from the caret) on.
using Typing = std::function<void(ProgramEditor &)>;

// The text travels with the key event, so a character that no Qt key stands for can be typed too,
// such as a line separator or an accented letter.
Typing keyTyped(Qt::Key key, const QString &text)
{
    return [=](ProgramEditor &editor) { QTest::sendKeyEvent(QTest::Click, &editor, key, text, Qt::NoModifier); };
}

// With replaceFrom -1 and replaceLength 1, the text takes the place of the character just before
// the caret; with 0 and 0 it is purely inserted. sendEvent delivers at once, so the event can live
// on the stack.
Typing committed(const QString &text, int replaceFrom, int replaceLength)
{
    return [=](ProgramEditor &editor) {
        QInputMethodEvent commit;
        commit.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(&editor, &commit);
    };
}

} // namespace

// The tests share no state: those that need a window build their own. File dialog answers are
// queued before the command that asks for them; a scripted dialog with no answer queued counts as
// cancelled, which several tests rely on. A ModalAnswerer must be alive whenever a command may
// prompt or report.
class ProgramFilesTest : public QObject {
    Q_OBJECT
private slots:
    void newResetsTheDocumentButNotThePanel()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Gives the setup a name of its own, so that the return to NoTitle.pm2 further down is a
        // visible change.
        f.saveSetup(QStringLiteral("robot.pm2"));
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("robot.pm2"));
        setupDocument(w).setModified(true);
        choosePauseTicks(w, 50);
        gradualMove(w).setStartPose(filledPose(90));
        oldValueLabel(w, 4)->setText(QStringLiteral("100"));
        // Drops what the preparations sent, so that wire() below holds just what the new program
        // sends: nothing.
        f.link.clear();
        ModalAnswerer answerer;

        programDocument(w).newProgram();

        // The setup is modified at this point, yet New asks nothing: its prompt is for the program
        // text, which is untouched here.
        QCOMPARE(answerer.seen, QStringList());
        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("NoTitle.pm2"));
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("NoName.txt"));
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(motionClock(w).pauseTicks(), std::int16_t(0));
        QCOMPARE(editPage(w)->pauseStepLabel->text(), QStringLiteral("1000ms"));
        // The old value label is emptied while the start pose below keeps its 90s: the page's
        // display is reset, the pose is not.
        QCOMPARE(oldValueLabel(w, 4)->text(), QString());
        QCOMPARE(gradualMove(w).startPose()[4], std::uint8_t(90));
        // Panel changes made before a new program are still offered for saving.
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(!programDocument(w).isChanged());
        QCOMPARE(programDocument(w).savedText(), QString());
    }

    // Typing counts as a change by its result: "x" typed and deleted leaves the text equal to the
    // saved one, so nothing is offered. An insert tool marks the program changed, and that mark
    // outlives the deletion of its lines.
    void saveOffer_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("offered");
        QTest::newRow("nothing done") << "" << false;
        QTest::newRow("typed and deleted") << "typed" << false;
        QTest::newRow("inserted and deleted") << "inserted" << true;
        QTest::newRow("typed and kept") << "kept" << true;
    }

    void saveOffer()
    {
        QFETCH(QString, edit);
        QFETCH(bool, offered);
        WindowFixture f;
        MainWindow &w = f.start();
        ProgramEditor *editor = programEditor(w);
        if (edit == QLatin1String("typed")) {
            QTest::keyClicks(editor, QStringLiteral("x"));
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else if (edit == QLatin1String("inserted")) {
            insertTools(w).insertPause();
            // Leaves the editor as empty as in the typed row, so the different outcome can come
            // only from the mark the insert tool set.
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (edit == QLatin1String("kept")) {
            QTest::keyClicks(editor, QStringLiteral("'note"));
        }
        // Has no answers, so an offered prompt gets No: the text is dropped and no save dialog may
        // open.
        ModalAnswerer answerer;

        // Goes through the action instead of calling newProgram(), so the action's connection to
        // the command is tested as well.
        action(w, "newProgramAction")->trigger();

        const QStringList prompt{QStringLiteral("prompt: Save Changes to NoName.txt?")};
        QCOMPARE(answerer.seen, offered ? prompt : QStringList());
        QVERIFY(f.dialogs.asked.empty());
        QCOMPARE(editor->text(), QString());
        QVERIFY(!programDocument(w).isChanged());
    }

    void yesSavesBeforeTheCommandGoesOn()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(Program);
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("wave.txt")));
        ModalAnswerer answerer({true});

        // The text was set without noteEdits(), so the command itself has to find that it differs
        // from the saved text. Yes then runs a whole save, with the queued dialog answer, before
        // the editor is emptied.
        programDocument(w).newProgram();

        QCOMPARE(answerer.seen, QStringList{QStringLiteral("prompt: Save Changes to NoName.txt?")});
        QCOMPARE(readAll(f.folder.filePath(QStringLiteral("wave.txt"))), Program.toUtf8());
        // The save gave the program the name wave.txt for a moment; New, which goes on afterwards,
        // puts the default name back.
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("NoName.txt"));
        QCOMPARE(programEditor(w)->text(), QString());
    }

    void dialogsAreAskedForPrograms()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.openProgram(QStringLiteral("walk.txt"), Program);
        // Opening walk.txt asked through the same scripted dialogs; without this, that request
        // would be counted among the two below.
        f.dialogs.asked.clear();
        // No answers are queued, so both dialogs are cancelled. The name stays walk.txt, and the
        // save dialog suggests the same file as the open dialog.
        programDocument(w).openProgram();
        programDocument(w).saveProgram();
        QCOMPARE(int(f.dialogs.asked.size()), 2);
        // Open and Save share filter, default extension and suggested name; only the title tells
        // them apart, trailing space included.
        for (const ScriptedFileDialogs::Asked &asked : f.dialogs.asked) {
            QCOMPARE(asked.request.title, asked.save ? QStringLiteral("Guardar Programa/Save Program ")
                                                     : QStringLiteral("Open Program "));
            QCOMPARE(asked.request.filter, QStringLiteral("All Files (*.*)|*.*|Programs (*.TXT)|*.txt"));
            QCOMPARE(asked.request.filterIndex, 2);
            QCOMPARE(asked.request.defaultExt, QStringLiteral(".txt"));
            QCOMPARE(asked.request.fileName, QStringLiteral("walk.txt"));
        }
        QVERIFY(!f.dialogs.asked[0].save);
        QVERIFY(f.dialogs.asked[1].save);
    }

    void cancelChangesNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(Program);
        ModalAnswerer answerer;

        // The text typed since start-up is what asks for the prompt.
        programDocument(w).openProgram();
        programDocument(w).saveProgram();

        // The one prompt comes from Open; Save asks nothing of the kind. The prompt was answered
        // with No, but the text goes only once a file has been chosen, so the cancelled dialog
        // leaves it in place.
        QCOMPARE(answerer.seen, QStringList{QStringLiteral("prompt: Save Changes to NoName.txt?")});
        QCOMPARE(programEditor(w)->text(), Program);
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("NoName.txt"));
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(programDocument(w).savedText(), QString());
        // Answering No does not clear the changed state; the next command that would drop the text
        // has to ask again.
        QVERIFY(programDocument(w).isChanged());
    }

    void saveThenOpenRoundTrips()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The added line has no line end and holds a character that takes two bytes in UTF-8, so
        // the round trip shows that no line end is added and no character is altered.
        programEditor(w)->setText(Program + QStringLiteral("'Café"));
        // The text was set by code and isChanged() is read next, so the edit is noted explicitly
        // first.
        programDocument(w).noteEdits();
        QVERIFY(programDocument(w).isChanged());
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("first.txt")));

        programDocument(w).saveProgram();

        const QByteArray saved = readAll(f.folder.filePath(QStringLiteral("first.txt")));
        QCOMPARE(saved, (Program + QStringLiteral("'Café")).toUtf8());
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("first.txt"));
        QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("first.txt"));
        QVERIFY(!programDocument(w).isChanged());

        // Lives through New, Open and Save and must stay empty: after a save, after New and after
        // Open the text equals the saved one, so there is nothing to ask.
        ModalAnswerer answerer;
        programDocument(w).newProgram();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("first.txt")));
        programDocument(w).openProgram();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("second.txt")));
        programDocument(w).saveProgram();

        QCOMPARE(answerer.seen, QStringList());
        QCOMPARE(programEditor(w)->text(), Program + QStringLiteral("'Café"));
        QCOMPARE(programDocument(w).savedText(), programEditor(w)->text());
        QVERIFY(!programDocument(w).isChanged());
        QCOMPARE(readAll(f.folder.filePath(QStringLiteral("second.txt"))), saved);
        // The dialog for the second save suggested the name of the file just opened, since the new
        // name is taken over only after the choice.
        QCOMPARE(f.dialogs.asked.back().request.fileName, QStringLiteral("first.txt"));
    }

    void fileWrittenElsewhereSavesWithCrLf()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QFile elsewhere(f.folder.filePath(QStringLiteral("unix.txt")));
        QVERIFY(elsewhere.open(QIODevice::WriteOnly));
        // The lone byte E9 is not valid UTF-8, so the file is read as Windows-1252. Its 14 bytes
        // become 17 when saved: one CR for each of the two line ends, and a second byte for the
        // accented letter.
        elsewhere.write("000,100\n'Caf\xe9\n");
        // Flushes the bytes to disk; the file is opened through a second handle below, while this
        // QFile still exists.
        elsewhere.close();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("unix.txt")));
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("saved.txt")));

        programDocument(w).openProgram();
        programDocument(w).saveProgram();

        QCOMPARE(programEditor(w)->text(), QStringLiteral("000,100\r\n'Café\r\n"));
        QCOMPARE(readAll(f.folder.filePath(QStringLiteral("saved.txt"))), QByteArray("000,100\r\n'Caf\xc3\xa9\r\n"));
    }

    void failuresAreReportedAndChangeNothing_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("path");
        QTest::newRow("open a missing file") << false << QStringLiteral("/nonexistent-folder/walk.txt");
        QTest::newRow("save into a missing folder") << true << QStringLiteral("/nonexistent-folder/walk.txt");
    }

    void failuresAreReportedAndChangeNothing()
    {
        QFETCH(bool, save);
        QFETCH(QString, path);
        WindowFixture f;
        MainWindow &w = f.start();
        f.openProgram(QStringLiteral("old.txt"), Program);
        // An insert tool's lines stay a change even where the text reads as saved.
        programDocument(w).markChanged();
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("walk.txt")});
        // The No is for Open, which prompts because the program is marked changed, and it lets the
        // command reach the file. Save does not prompt, so that answer stays unused there.
        ModalAnswerer answerer({false});

        if (save)
            programDocument(w).saveProgram();
        else
            programDocument(w).openProgram();

        // The prompt is filtered out, so that both rows can be held to exactly one message.
        const QStringList seen = answerer.seen.filter(QStringLiteral("message: "));
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().contains(QStringLiteral("/nonexistent-folder/walk.txt")), qPrintable(seen.first()));
        QVERIFY(seen.first().contains(save ? QStringLiteral("could not be saved") : QStringLiteral("could not be opened")));
        QCOMPARE(programEditor(w)->text(), Program);
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("old.txt"));
        // Still the text of old.txt: a failed command moves neither the saved text nor the changed
        // mark, so later save offers stay right.
        QCOMPARE(programDocument(w).savedText(), Program);
        QVERIFY(programDocument(w).isChanged());
        QCOMPARE(w.windowTitle(), application::WindowCaption);
    }

    // Only a regular file is a program: a pipe would hold the window until
    // something wrote into it, and a save would put a file in its place.
    void onlyRegularFiles_data()
    {
        // The kind column names something to create in the test folder, or is itself the path of a
        // device that is already there.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("kind");
        QTest::newRow("open a pipe") << false << "pipe";
        QTest::newRow("open a folder") << false << "folder";
        QTest::newRow("open a device") << false << "/dev/null";
        QTest::newRow("open an endless device") << false << "/dev/zero";
        QTest::newRow("save onto a pipe") << true << "pipe";
        QTest::newRow("save onto a folder") << true << "folder";
    }

    void onlyRegularFiles()
    {
        QFETCH(bool, save);
        QFETCH(QString, kind);
        WindowFixture f;
        MainWindow &w = f.start();
        QString path = kind;
        if (kind == QLatin1String("pipe")) {
            path = f.folder.filePath(QStringLiteral("walk.txt"));
            // Mode 0600 lets the test's user open the pipe, so that a refusal is due to what it is
            // and not to its permissions.
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            path = f.folder.filePath(QStringLiteral("walk.txt"));
            QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("walk.txt")));
        }
        // Gives the window a known, unchanged program. Later checks can then see that it stayed,
        // and Open has no reason to prompt, so the one window seen is the failure message.
        f.openProgram(QStringLiteral("old.txt"), Program);
        f.dialogs.answers.push_back(FileChoice{path, QFileInfo(path).fileName()});
        ModalAnswerer answerer;

        {
            // The block ends the watchdog before the checks start, whichever command ran. For
            // other kinds it gets no path; its thread then has nothing to open and simply waits to
            // be told to stop.
            const PipeWatchdog watchdog(kind == QLatin1String("pipe") ? path : QString());
            if (save)
            programDocument(w).saveProgram();
        else
            programDocument(w).openProgram();
        }

        const QString message = save ? QStringLiteral("could not be saved") : QStringLiteral("could not be opened");
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen.first().contains(message), qPrintable(answerer.seen.first()));
        QCOMPARE(programEditor(w)->text(), Program);
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("old.txt"));
        // It is still there and still no regular file, so a refused save has not renamed or
        // written a new file over it.
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    // A disk that fills up during the save leaves the old file byte for byte,
    // says so, and the program stays unsaved, also when the program is small
    // enough to have been written in one piece at the very end, and when the
    // disk took every byte and refused only the sync or the close, as a full
    // network share does.
    void fullDiskKeepsTheOldFile_data()
    {
        // A room of -1 sets no size limit, while 0 is a real limit that lets no byte through. The
        // refused column names the system call that fails after the writes have gone well.
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("refused");
        const int none = -1;
        QTest::newRow("no room at all") << 2000 << 200 << 0 << none;
        QTest::newRow("small program, little room") << 2000 << 500 << 1000 << none;
        QTest::newRow("large old file, little room") << 180000 << 2000 << 8192 << none;
        QTest::newRow("sync refused") << 2000 << 200 << none << int(FailingDisk::Sync);
        QTest::newRow("close refused") << 180000 << 2000 << none << int(FailingDisk::Close);
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, oldSize);
        QFETCH(int, lines);
        QFETCH(int, room);
        QFETCH(int, refused);
        WindowFixture f;
        MainWindow &w = f.start();
        const QString path = f.folder.filePath(QStringLiteral("walk.txt"));
        QByteArray old;
        // A repeating alphabet, so that a file cut short or overwritten anywhere differs from the
        // old one; byte 27, for example, is 'b'.
        for (int i = 0; i < oldSize; ++i)
            old.append(char('a' + i % 26));
        QVERIFY(writeFile(path, old));
        const QString program = programOfLines(lines);
        programEditor(w)->setText(program);
        programDocument(w).noteEdits();
        QVERIFY(programDocument(w).isChanged());
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("walk.txt")));
        ModalAnswerer answerer;

        {
            // Holds the limit only where a row asks for one; the test is >= 0 because a room of 0
            // counts. The block lifts both the limit and the failing disk before the file is read
            // back.
            std::optional<FileSizeLimit> full;
            if (room >= 0)
                full.emplace(rlim_t(room));
            const FailingDisk disk{FailingDisk::Call(refused)};
            programDocument(w).saveProgram();
        }

        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen.first().contains(QStringLiteral("could not be saved")), qPrintable(answerer.seen.first()));
        // For a refused sync or close the message must end with the system's text for a full disk,
        // so the error of that late call has to survive the clean-up that follows it.
        if (refused != FailingDisk::None)
            QVERIFY2(answerer.seen.first().endsWith(qt_error_string(ENOSPC)), qPrintable(answerer.seen.first()));
        // Compared inside QVERIFY, so that a failure does not print up to 180,000 bytes.
        QVERIFY(readAll(path) == old);
        // Hidden files are listed too, so a temporary file that the failed save left behind would
        // show up here.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("walk.txt")});
        QVERIFY(programDocument(w).isChanged());
        // The chosen name is taken over only when the save succeeds; otherwise the next save would
        // suggest a file that does not hold this program.
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("NoName.txt"));
        QCOMPARE(programEditor(w)->text(), program);
    }

    // A folder that takes no new file: a writable program file there is saved
    // into itself, shortened to the new program; a refused sync is reported
    // all the same and the program stays unsaved.
    void lockedFolderSavesInPlace_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("saved") << int(FailingDisk::None);
        QTest::newRow("sync refused") << int(FailingDisk::Sync);
    }

    void lockedFolderSavesInPlace()
    {
        QFETCH(int, refused);
        WindowFixture f;
        MainWindow &w = f.start();
        const QString folder = f.folder.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("walk.txt"));
        // Far longer than Program, which has 34 bytes. Written in place without shortening, the
        // file would keep thousands of old bytes behind the new text.
        QVERIFY(writeFile(path, QByteArray(5000, 'x')));
        programEditor(w)->setText(Program);
        programDocument(w).noteEdits();
        QVERIFY(programDocument(w).isChanged());
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("walk.txt")});
        ModalAnswerer answerer;

        {
            FailingDisk disk{FailingDisk::Call(refused)};
            // Built after the disk it is given and so released before it. Both are gone before the
            // file and the folder are looked at below.
            const LockedFolder locked(folder, disk);
            programDocument(w).saveProgram();
        }

        const bool saved = refused == FailingDisk::None;
        const QString refusal = QStringLiteral("message: ") + texts::ProgramSaveFailed.arg(path, qt_error_string(ENOSPC));
        QCOMPARE(answerer.seen, saved ? QStringList() : QStringList{refusal});
        // Checked only for the successful save: writing into the file itself has already replaced
        // the old content by the time the sync is refused, so the old bytes are not promised in
        // that case.
        if (saved)
            QCOMPARE(readAll(path), Program.toUtf8());
        QCOMPARE(programDocument(w).isChanged(), !saved);
        QCOMPARE(programDocument(w).fileName(), saved ? QStringLiteral("walk.txt") : QStringLiteral("NoName.txt"));
        // Saving in place must leave no second file beside the program, hidden ones included.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("walk.txt")});
    }

    // A program file the window can hold loads; a larger one is refused with
    // its reason before any of it reaches the editor.
    void programSizeLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("100,000 lines") << programOfLines(100000).toLatin1() << QString();
        QTest::newRow("100,001 lines") << programOfLines(100001).toLatin1()
                                       << QStringLiteral("The file has more than 100000 lines.");
        // Cutting the last CR LF leaves 100,000 line ends with text after them. That text is a
        // line as well, so the count is still 100,001.
        QTest::newRow("100,001 lines, the last not ended")
            << programOfLines(100001).chopped(2).toLatin1() << QStringLiteral("The file has more than 100000 lines.");
        // Each line has 65 bytes: a quote, 62 letters and CR LF. 1,048,576 bytes hold 16,131 such
        // lines and a rest of 61, filled with 'y'. The count stays far below the line limit, so
        // only the size decides.
        const QByteArray line = QByteArray(62, 'x').prepend('\'') + "\r\n";
        const QByteArray megabyte = line.repeated(1024 * 1024 / line.size()) + QByteArray(1024 * 1024 % line.size(), 'y');
        QTest::newRow("1 MB") << megabyte << QString();
        QTest::newRow("1 MB and a byte") << megabyte + 'y' << QStringLiteral("The file is larger than 1 MB.");
    }

    void programSizeLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        WindowFixture f;
        MainWindow &w = f.start();
        QVERIFY(writeFile(f.folder.filePath(QStringLiteral("big.txt")), bytes));
        // A program that is already open, so that a refused file can be seen to leave its text and
        // name alone.
        f.openProgram(QStringLiteral("small.txt"), Program);
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("big.txt")));
        ModalAnswerer answerer;

        programDocument(w).openProgram();

        if (refusal.isEmpty()) {
            QCOMPARE(answerer.seen, QStringList());
            // Characters can be compared with bytes because the test files are ASCII and already
            // end their lines with CR LF, so reading changes no length.
            QCOMPARE(programEditor(w)->text().size(), bytes.size());
            QCOMPARE(programDocument(w).fileName(), QStringLiteral("big.txt"));
        } else {
            QCOMPARE(answerer.seen.size(), 1);
            QVERIFY2(answerer.seen.first().endsWith(refusal), qPrintable(answerer.seen.first()));
            QCOMPARE(programEditor(w)->text(), Program);
            QCOMPARE(programDocument(w).fileName(), QStringLiteral("small.txt"));
        }
    }

    // A file is measured as it will be saved: line ends grow to CR LF and
    // Windows-1252 characters to UTF-8, and what the editor breaks into
    // lines counts as lines.
    void readMeasuresTheFileAsSaved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QByteArray megabyteAsSaved = programOfBytes(LargestProgramBytes).toLatin1();
        // The file is shorter on disk than the limit and reaches it exactly once each LF is
        // written as CR LF. In the next row a single byte more tips it over, although the file
        // itself is still below 1 MB.
        QTest::newRow("1 MB once saved, written with LF")
            << QByteArray(megabyteAsSaved).replace("\r\n", "\n") << QString();
        QTest::newRow("1 MB and a byte once saved, written with LF")
            << QByteArray(megabyteAsSaved).replace("\r\n", "\n") + "y"
            << QStringLiteral("The file is larger than 1 MB once saved with UTF-8 text and CR LF line ends.");
        // E9 repeated is not valid UTF-8, so each byte is read as a Windows-1252 letter that takes
        // two bytes when saved. 524,289 bytes become 1,048,578, two more than allowed.
        QTest::newRow("half a MB and a byte of Windows-1252 accents")
            << QByteArray(LargestProgramBytes / 2 + 1, '\xe9')
            << QStringLiteral("The file is larger than 1 MB once saved with UTF-8 text and CR LF line ends.");
        QTest::newRow("100,001 lines, one ended by a paragraph separator")
            << (programOfLines(MostProgramLines - 1) + QStringLiteral("x\u2029y")).toUtf8()
            << QStringLiteral("The file has more than 100000 lines.");
        QTest::newRow("100,001 lines, one ended by a line separator")
            << (programOfLines(MostProgramLines - 1) + QStringLiteral("x\u2028y")).toUtf8()
            << QStringLiteral("The file has more than 100000 lines.");
    }

    void readMeasuresTheFileAsSaved()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        QVERIFY(writeFile(path, bytes));

        QString error;
        const std::optional<QString> text = readProgramFile(path, &error);

        // Holds for accepted files too: a successful read leaves the error empty.
        QCOMPARE(error, refusal);
        QCOMPARE(text.has_value(), refusal.isEmpty());
        // The accepted file grows to exactly the limit when written out, which shows that it was
        // let in at the edge and not somewhere below it.
        if (text)
            QCOMPARE(text->toUtf8().size(), LargestProgramBytes);
    }

    void readsUtf8OrWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii CR LF") << QByteArray("003,127\r\n127,025\r\n") << "003,127\r\n127,025\r\n";
        QTest::newRow("LF only") << QByteArray("003,127\n127,025") << "003,127\r\n127,025";
        QTest::newRow("CR only") << QByteArray("003,127\r127,025") << "003,127\r\n127,025";
        // The bytes E2 80 A8 are U+2028 in UTF-8. The literal is split in two because a hex escape
        // takes in as many hex digits as follow, and the 127 would become part of it.
        QTest::newRow("line separator") << QByteArray("003,127\xe2\x80\xa8" "127,025") << "003,127\r\n127,025";
        QTest::newRow("utf-8 comment") << QByteArray("'Caf\xc3\xa9\r\n003,127\r\n") << "'Café\r\n003,127\r\n";
        // E9 followed by a space breaks the rules of UTF-8, so the whole file is read as
        // Windows-1252, where 80 is the euro sign.
        QTest::newRow("windows-1252 comment") << QByteArray("'Caf\xe9 \x80\r\n") << "'Café €\r\n";
        // C3 announces a second byte that never comes. One broken sequence at the very end is
        // enough to have the file read as Windows-1252, where C3 is a letter of its own.
        QTest::newRow("cut utf-8 sequence") << QByteArray("003,127 \xc3") << "003,127 Ã";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void readsUtf8OrWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        QVERIFY(writeFile(path, bytes));

        QString error;
        const std::optional<QString> read = readProgramFile(path, &error);

        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, text);
    }

    void failedReadSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent-folder/program.txt");
        QTest::newRow("a folder") << QDir::tempPath();
        // The row is added only where the device exists; elsewhere it would merely repeat the row
        // for a file that is not there.
        if (QFile::exists(QStringLiteral("/dev/zero")))
            QTest::newRow("a device without end") << QStringLiteral("/dev/zero");
    }

    void failedReadSaysWhy()
    {
        QFETCH(QString, path);
        QString error;
        QVERIFY(!readProgramFile(path, &error));
        QVERIFY(!error.isEmpty());
    }

    // The editor's text, which ends its lines with CR LF, is written as UTF-8.
    void writesUtf8WithCrLf()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("program.txt"));
        ProgramEditor editor;
        // The LF ends given here become CR LF in the editor already, so the text handed to the
        // writer has the form it has in the program.
        editor.setText(QStringLiteral("'Café\n003,127\n"));
        QString error;
        QVERIFY(writeProgramFile(path, editor.text(), &error));
        QCOMPARE(readAll(path), QByteArray("'Caf\xc3\xa9\r\n003,127\r\n"));

        // The folder in this path does not exist. The writer does not create it; it returns false
        // and gives a reason.
        QVERIFY(!writeProgramFile(folder.filePath(QStringLiteral("missing/program.txt")), editor.text(), &error));
        QVERIFY(!error.isEmpty());
    }

    // The largest program the editor holds, its last characters typed, saves
    // and opens again as the same text, and nothing more can be typed in.
    void largestProgramSavesAndOpensBack_data()
    {
        // Each row's before is the program without its last character or line end, and typing
        // supplies exactly that, so the limit is reached by the last keystroke and not by setText.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("before");
        QTest::addColumn<Typing>("typing");
        const QString megabyte = programOfBytes(LargestProgramBytes);
        // 524,288 letters of two bytes each make exactly 1 MB. A limit that counted characters
        // would see half of it and let much more be typed.
        const QString twoByteMegabyte(LargestProgramBytes / 2, QChar(0xE9));
        const QString lines = programOfLines(MostProgramLines);
        const QString lineSeparator(QChar::LineSeparator);
        QTest::newRow("exactly 1 MB") << megabyte << megabyte.chopped(1) << keyTyped(Qt::Key_Y, "y");
        QTest::newRow("exactly 1 MB of two-byte characters")
            << twoByteMegabyte << twoByteMegabyte.chopped(1) << keyTyped(Qt::Key_Eacute, QStringLiteral("\u00e9"));
        // Two characters are cut for a single key press, as the editor's text counts a line end as
        // CR and LF.
        QTest::newRow("exactly 100,000 lines") << lines << lines.chopped(2) << keyTyped(Qt::Key_Return, "\r");
        QTest::newRow("exactly 100,000 lines, the last line end a typed line separator")
            << lines << lines.chopped(2) << keyTyped(Qt::Key(QChar::LineSeparator), lineSeparator);
        QTest::newRow("exactly 100,000 lines, the last line end a line separator from an input method")
            << lines << lines.chopped(2) << committed(lineSeparator, 0, 0);
        // Before the commit the program is one byte short of the limit. The accented letter brings
        // two bytes, and it fits only because the 'x' it replaces gives one back; counted as a
        // plain insertion it would be refused.
        const QString endsAccented = programOfBytes(LargestProgramBytes - 2) + QStringLiteral("\u00e9");
        QTest::newRow("exactly 1 MB, '\u00e9' from an input method over the 'x' before the caret")
            << endsAccented << endsAccented.chopped(1) + "x" << committed(QStringLiteral("\u00e9"), -1, 1);
    }

    void largestProgramSavesAndOpensBack()
    {
        QFETCH(QString, program);
        QFETCH(QString, before);
        QFETCH(Typing, typing);
        WindowFixture f;
        MainWindow &w = f.start();
        ProgramEditor *editor = programEditor(w);
        editor->setText(before);
        // The caret has to stand at the end, as the typing of each row completes the program's
        // last character or line end.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        typing(*editor);
        QVERIFY(editor->text() == program);
        QTest::keyClick(editor, Qt::Key_Z);
        QVERIFY(editor->text() == program);
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("largest.txt")));
        ModalAnswerer answerer;

        programDocument(w).saveProgram();
        programDocument(w).newProgram();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("largest.txt")));
        programDocument(w).openProgram();

        // Neither prompt nor message: the save leaves nothing to offer at New, and a program at
        // the limit can be opened again.
        QCOMPARE(answerer.seen, QStringList());
        QVERIFY(readAll(f.folder.filePath(QStringLiteral("largest.txt"))) == program.toUtf8());
        QVERIFY(editor->text() == program);
        QCOMPARE(programDocument(w).fileName(), QStringLiteral("largest.txt"));
    }

    // A paste into a full program puts nothing in and says so once, in the
    // words the insert tools use.
    void pasteIntoAFullProgramSaysSo()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        const QString program = programOfBytes(LargestProgramBytes);
        programEditor(w)->setText(program);
        QTest::keyClick(programEditor(w), Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("000,001\r\n"));
        ModalAnswerer answerer;

        QTest::keySequence(programEditor(w), QKeySequence::Paste);
        // The message is a queued call, made once the paste has ended.
        deliverPosted();

        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.first(), QStringLiteral("message: The program would be larger than the editor holds "
                                                       "(1 MB or 100000 lines); nothing was inserted."));
        QVERIFY(programEditor(w)->text() == program);
        // Delivers posted events a second time, so that a second report still waiting in the queue
        // would be counted by the check below.
        deliverPosted();
        QCOMPARE(answerer.seen.size(), 1);
    }

    // The first file dialog opens in the program's folder; every later one,
    // for programs and setups alike, in the folder of the file chosen last,
    // so a bare name lands beside the file the user was working with.
    void dialogsStartWhereTheUserLastWas()
    {
        RealDialogsFixture f;
        MainWindow &w = f.window;
        QTemporaryDir first;
        QTemporaryDir second;
        QVERIFY(writeFile(first.filePath(QStringLiteral("walk.txt")), Program.toUtf8()));

        // The full path typed here makes first the folder last used; the bare names typed for the
        // next two dialogs have to land there.
        f.answerNextDialog(first.filePath(QStringLiteral("walk.txt")));
        programDocument(w).openProgram();
        QCOMPARE(programEditor(w)->text(), Program);

        f.answerNextDialog(QStringLiteral("copy.txt"));
        programDocument(w).saveProgram();
        QCOMPARE(readAll(first.filePath(QStringLiteral("copy.txt"))), Program.toUtf8());

        f.answerNextDialog(QStringLiteral("arm.pm2"));
        // A setup saved under a bare name goes beside the program, which shows that both kinds of
        // document follow the same last folder.
        setupDocument(w).saveSetup();
        QCOMPARE(readAll(first.filePath(QStringLiteral("arm.pm2"))).size(), 1314);

        // Puts a setup into the second folder, so that opening it there moves the last folder on,
        // and the program saved next has to follow a setup's choice.
        QVERIFY(QFile::copy(first.filePath(QStringLiteral("arm.pm2")), second.filePath(QStringLiteral("arm.pm2"))));
        f.answerNextDialog(second.filePath(QStringLiteral("arm.pm2")));
        setupDocument(w).openSetup();
        QCOMPARE(setupDocument(w).fileName(), QStringLiteral("arm.pm2"));

        f.answerNextDialog(QStringLiteral("after.txt"));
        programDocument(w).saveProgram();
        QVERIFY(QFileInfo(second.filePath(QStringLiteral("after.txt"))).isFile());

        // One entry for each of the five dialogs. The first is the folder of the running
        // executable, not the programFolder given to the window; the open from second shows up
        // only in the dialog after it.
        const QStringList expected{QCoreApplication::applicationDirPath(), first.path(), first.path(), first.path(),
                                   second.path()};
        QCOMPARE(f.startedIn, expected);
        // A bare name resolved against the starting folder, instead of the last one used, would
        // have left the file here.
        QVERIFY(!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("copy.txt"))));
    }

    // A name longer than its label is shortened with an ellipsis, not cut at
    // the window's edge, and the file's whole path is a hover away; a new
    // program has no file, and its name is the hover text.
    void longProgramNameIsShortenedWholePathAHoverAway()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The label has to be on the page in view before its width is measured and the mouse is
        // moved over it.
        action(w, "editPageAction")->trigger();
        QLabel *name = editPage(w)->programNameLabel;
        const QString longName = QStringLiteral("walking-with-all-sixteen-servos-and-a-long-name.txt");
        // Guards the test itself: if the name fitted its label, nothing would be shortened and the
        // picture comparison would prove nothing.
        QVERIFY(name->fontMetrics().horizontalAdvance(longName) > name->contentsRect().width());
        // Returns a marker text when the tooltip fails to appear or to go away, because QVERIFY
        // cannot be used in a lambda that returns a value; the caller's comparison then fails and
        // shows it.
        auto hoverText = [name, &w] {
            QTest::mouseMove(name, name->rect().center());
            if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }))
                return QStringLiteral("(no tooltip)");
            // A tooltip may be set as rich text; turning it into plain text lets it be compared
            // with the path itself.
            const QString text = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
            QToolTip::hideText();
            // Leaving the label makes the next call a fresh hover. The wait for the tooltip to
            // vanish keeps that call from reading the old text.
            QTest::mouseMove(editPage(w), QPoint(1, 1));
            return QTest::qWaitFor([] { return !QToolTip::isVisible(); }) ? text : QStringLiteral("(tooltip stays)");
        };
        // Gives two pictures: the label as it draws itself, and a plain label with the same
        // parent, place and font showing the text as Qt shortens it. Equal pictures mean the name
        // is elided at the right spot, not clipped.
        auto shown = [name] {
            QLabel plain(name->parentWidget());
            plain.setGeometry(name->geometry());
            plain.setFont(name->font());
            plain.setText(name->fontMetrics().elidedText(name->text(), Qt::ElideRight, name->contentsRect().width()));
            return std::pair{name->grab().toImage(), plain.grab().toImage()};
        };

        f.dialogs.answers.push_back(choice(f.folder, longName));
        programDocument(w).saveProgram();
        // The label keeps the full name as its text; the shortening happens only in what it draws,
        // which is why pictures are compared next.
        QCOMPARE(name->text(), longName);
        const auto [drawn, elided] = shown();
        QCOMPARE(drawn, elided);
        QCOMPARE(hoverText(), QDir::toNativeSeparators(f.folder.filePath(longName)));

        programDocument(w).newProgram();
        QCOMPARE(hoverText(), QStringLiteral("NoName.txt"));
        // Opens the file again after New has taken the path away, so the hover text is checked for
        // Open as well as for Save.
        f.dialogs.answers.push_back(choice(f.folder, longName));
        programDocument(w).openProgram();
        QCOMPARE(hoverText(), QDir::toNativeSeparators(f.folder.filePath(longName)));
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc file is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(ProgramFilesTest)
#include "test_program_files.moc"
