// The save-changes prompt: its question, its two answers, and the commands
// that raise it going on afterwards.
#include <QMessageBox>
#include <QtTest>

#include "dialogs/save_changes_prompt.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

// Tests the save-changes prompt by driving a main window from WindowFixture. A prompt blocks the
// command that raised it, so a test first plans the answer with answerPrompt or answerPrompts,
// then triggers the command, and checks afterwards what was recorded. Those records are the
// prompt's look in a PromptSeen list, the file dialogs the fixture scripted, and the state of the
// two documents. The early tests raise the prompt directly through offerToSave; the later ones
// reach it through the new, open and exit commands. Document is registered as a metatype here,
// outside any namespace, so that it can be a column in the data tables.
Q_DECLARE_METATYPE(pelmora::testing::Document)

namespace {

// What the prompt showed when it opened.
struct PromptSeen {
    // Whether the prompt became the active window. The focus reading below depends on it, because
    // QApplication::focusWidget() only finds a widget in the active window.
    bool active = false;
    QString caption;
    QString question;
    // Focus and default are recorded apart because they are separate properties: a button can be
    // the default while another widget holds the keyboard focus.
    bool yesHasFocus = false;
    bool yesIsDefault = false;
};

// Plans the next prompt's answer, given the way a user gives it; "escape"
// presses Escape first and then No, recording whether the prompt was still
// open after Escape.
void answerPrompt(DialogAnswers &modals, const QString &answer, QList<PromptSeen> *seen,
                  bool *openAfterEscape = nullptr)
{
    // The lambda runs later, when the prompt opens. It copies the answer but holds bare pointers
    // to seen and openAfterEscape, so both must outlive the command that raises the prompt.
    modals.expect<SaveChangesPrompt>([answer, seen, openAfterEscape](SaveChangesPrompt *prompt) {
        const bool active = QTest::qWaitForWindowActive(prompt);
        // Recorded before any answer is given, since answering may close the prompt and destroy
        // its widgets.
        seen->append({active, prompt->windowTitle(), prompt->questionLabel->text(),
                      QApplication::focusWidget() == prompt->yesButton, prompt->yesButton->isDefault()});
        // "enter" goes to whatever widget has the focus, not to yesButton by name, so it shows
        // what a user pressing Return gets. A string that matches no branch, such as a misspelt
        // one, ends up clicking No like "no" does.
        if (answer == QLatin1String("yes"))
            QTest::mouseClick(prompt->yesButton, Qt::LeftButton);
        else if (answer == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (answer == QLatin1String("close box"))
            prompt->close();
        else {
            // "escape" needs a non-null openAfterEscape, which is written without a check.
            // answerPrompts passes none, so "escape" can't be used in its lists.
            if (answer == QLatin1String("escape")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                *openAfterEscape = prompt->isVisible();
            }
            // Also reached after Escape: the prompt is expected to be still open then, and without
            // this click the command waiting on it would not return.
            QTest::mouseClick(prompt->noButton, Qt::LeftButton);
        }
    });
}

// Plans prompts one after another, answered in the order given.
void answerPrompts(DialogAnswers &modals, const QStringList &answers, QList<PromptSeen> *seen)
{
    // One expectation is queued for each answer, so the list must hold as many answers as prompts
    // will open; a command that stops at its first prompt gets a single answer.
    for (const QString &answer : answers)
        answerPrompt(modals, answer, seen);
}

// Titles come in the order the dialogs were asked for, so one comparison with a list checks how
// many opened, which ones, and in what order. An empty list means no file dialog opened.
QStringList askedTitles(const ScriptedFileDialogs &dialogs)
{
    QStringList titles;
    for (const ScriptedFileDialogs::Asked &asked : dialogs.asked)
        titles << asked.request.title;
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot it is named after, which then runs once per row. Every run builds its own
// WindowFixture, so no edits or queued answers carry over between rows.
class SavePromptTest : public QObject {
    Q_OBJECT
private slots:
    void asksAboutTheDocument_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("question");
        QTest::newRow("program never saved") << Document::Program << "Save Changes to NoName.txt?";
        QTest::newRow("setup never saved") << Document::Setup << "Save Changes to NoTitle.pm2?";
    }

    void asksAboutTheDocument()
    {
        QFETCH(Document, document);
        QFETCH(QString, question);
        WindowFixture f;
        MainWindow &w = f.start();
        QList<PromptSeen> seen;
        answerPrompt(f.modals, QStringLiteral("no"), &seen);
        // Nothing has been edited at this point, yet a prompt is expected: offerToSave asks
        // without regard to unsaved changes.
        offerToSave(w, document);

        // Guards the indexing below, since a failed QCOMPARE returns from the test before seen[0]
        // is touched.
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].active);
        QCOMPARE(seen[0].caption, QStringLiteral("Atencion"));
        QCOMPARE(seen[0].question, question);
        QVERIFY(seen[0].yesHasFocus);
        QVERIFY(seen[0].yesIsDefault);
        // "Save Changes to " is 16 characters long, so mid(16) of "Save Changes to NoName.txt?"
        // gives "NoName.txt?" and chopped(1) drops the question mark. The name in the question
        // must be the document's own file name.
        QCOMPARE(document == Document::Program ? programDocument(w).fileName() : setupDocument(w).fileName(),
                 question.mid(16).chopped(1));
        // Loaded anew at every showing: nothing of it outlives the answer.
        QVERIFY(w.findChildren<SaveChangesPrompt *>().isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("dialogs");
        // The trailing space is part of the expected title, as titles are compared exactly.
        const QStringList saveProgram{QStringLiteral("Guardar Programa/Save Program ")};
        const QStringList saveSetup{QStringLiteral("Save NoTitle.pm2")};
        QTest::newRow("program, yes") << Document::Program << "yes" << saveProgram;
        QTest::newRow("program, enter") << Document::Program << "enter" << saveProgram;
        QTest::newRow("program, no") << Document::Program << "no" << QStringList();
        QTest::newRow("program, close box") << Document::Program << "close box" << QStringList();
        QTest::newRow("setup, yes") << Document::Setup << "yes" << saveSetup;
        QTest::newRow("setup, enter") << Document::Setup << "enter" << saveSetup;
        QTest::newRow("setup, no") << Document::Setup << "no" << QStringList();
    }

    void answers()
    {
        QFETCH(Document, document);
        QFETCH(QString, answer);
        QFETCH(QStringList, dialogs);
        WindowFixture f;
        MainWindow &w = f.start();
        // Drops whatever starting the window sent, so that the check at the end sees only what the
        // prompt and its answer put on the wire.
        f.link.clear();
        QList<PromptSeen> seen;
        // No file choice is queued, so a Yes gets as far as the save dialog and writes nothing;
        // the test is about which dialog opens.
        answerPrompt(f.modals, answer, &seen);
        offerToSave(w, document);

        QCOMPARE(seen.size(), 1);
        QCOMPARE(askedTitles(f.dialogs), dialogs);
        for (const ScriptedFileDialogs::Asked &asked : f.dialogs.asked)
            QVERIFY(asked.save);
        QCOMPARE(f.link.wire(), QString());
    }

    void escapeDoesNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QList<PromptSeen> seen;
        bool openAfterEscape = false;
        answerPrompt(f.modals, QStringLiteral("escape"), &seen, &openAfterEscape);
        offerToSave(w, Document::Program);

        QVERIFY(openAfterEscape);
        // The No that follows Escape asks for no file, so a dialog here would mean that Escape had
        // started a save.
        QVERIFY(f.dialogs.asked.empty());
    }

    void noSecondAnswerWhileSaving()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Leaves the setup modified, so that finding it unmodified at the end proves the save went
        // through.
        servoSlider(w, 3)->moveByUser(100);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});
        bool clickedDuringSave = false;
        bool openDuringSave = false;
        // Capturing by reference is fine here because offerToSave returns only once the prompt is
        // done, while both flags are still in scope.
        f.modals.expect<SaveChangesPrompt>([&](SaveChangesPrompt *prompt) {
            // Fires in the first yield of the save that Yes starts.
            QTimer::singleShot(0, prompt, [&clickedDuringSave, &openDuringSave, prompt] {
                clickedDuringSave = true;
                // Tries each way of answering again while the first Yes is still being carried
                // out. Visibility is read last, so it covers the effect of all four attempts.
                QTest::mouseClick(prompt->yesButton, Qt::LeftButton);
                QTest::mouseClick(prompt->noButton, Qt::LeftButton);
                QTest::keyClick(prompt, Qt::Key_Return);
                prompt->close();
                openDuringSave = prompt->isVisible();
            });
            // The timer has to be armed before this click, because the save runs inside the click
            // and would be over by the time it returned.
            QTest::mouseClick(prompt->yesButton, Qt::LeftButton);
        });
        offerToSave(w, Document::Setup);

        // Tells a timer that did not fire during the save apart from a prompt that closed too
        // early; both would leave openDuringSave false.
        QVERIFY(clickedDuringSave);
        QVERIFY(openDuringSave);
        // A second Yes that got through would have asked for a file again.
        QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
        QVERIFY(!setupDocument(w).isModified());
        QCOMPARE(QFileInfo(path).size(), qint64(1314));
    }

    void twoPromptsInARow()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.openProgram(QStringLiteral("walk.txt"), QStringLiteral("003,090\r\n"));
        f.saveSetup(QStringLiteral("arm.pm2"));
        // One list serves both prompts, so seen[0] belongs to the program and seen[1] to the
        // setup. The names come from the files opened and saved above, not from the defaults.
        QList<PromptSeen> seen;
        answerPrompt(f.modals, QStringLiteral("no"), &seen);
        offerToSave(w, Document::Program);
        answerPrompt(f.modals, QStringLiteral("no"), &seen);
        offerToSave(w, Document::Setup);

        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].question, QStringLiteral("Save Changes to walk.txt?"));
        QCOMPARE(seen[1].question, QStringLiteral("Save Changes to arm.pm2?"));
    }

    // Yes goes on only when the save wrote its file; No always goes on; a
    // prompt closed without an answer never does.
    void commandGoesOnUnlessTheSaveFailed_data()
    {
        // The save column says how the save dialog turns out and only matters in rows answered
        // "yes".
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("dialogs");
        const QString saveProgram = QStringLiteral("Guardar Programa/Save Program ");
        const QString openProgram = QStringLiteral("Open Program ");
        const QString saveSetup = QStringLiteral("Save NoTitle.pm2");
        const QString openSetup = QStringLiteral("Open Control Panel ");
        const QString programQuestion = QStringLiteral("Save Changes to NoName.txt?");
        const QString setupQuestion = QStringLiteral("Save Changes to NoTitle.pm2?");
        // Gives nine rows, three commands by three outcomes. "new" opens no dialog of its own, so
        // its dialogs are the same whether or not the save was written; the test tells those rows
        // apart by the editor's text. The open commands add their own dialog only after a written
        // save.
        for (const QString &save : {QStringLiteral("written"), QStringLiteral("cancelled"), QStringLiteral("failed")}) {
            const bool written = save == QLatin1String("written");
            QTest::addRow("new program, yes, %s", qPrintable(save))
                << "new" << "yes" << save << programQuestion << QStringList{saveProgram};
            QTest::addRow("open program, yes, %s", qPrintable(save))
                << "open" << "yes" << save << programQuestion
                << (written ? QStringList{saveProgram, openProgram} : QStringList{saveProgram});
            QTest::addRow("open config, yes, %s", qPrintable(save))
                << "config" << "yes" << save << setupQuestion
                << (written ? QStringList{saveSetup, openSetup} : QStringList{saveSetup});
        }
        QTest::newRow("new program, no") << "new" << "no" << "" << programQuestion << QStringList();
        QTest::newRow("open program, no") << "open" << "no" << "" << programQuestion << QStringList{openProgram};
        QTest::newRow("open config, no") << "config" << "no" << "" << setupQuestion << QStringList{openSetup};
        QTest::newRow("new program, close box") << "new" << "close box" << "" << programQuestion << QStringList();
        QTest::newRow("open program, close box") << "open" << "close box" << "" << programQuestion << QStringList();
        QTest::newRow("open config, close box") << "config" << "close box" << "" << setupQuestion << QStringList();
    }

    void commandGoesOnUnlessTheSaveFailed()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, save);
        QFETCH(QString, question);
        QFETCH(QStringList, dialogs);
        WindowFixture f;
        MainWindow &w = f.start();
        // Both documents are changed for every row, yet one prompt is expected: a command asks
        // only about the document it replaces.
        QTest::keyClicks(programEditor(w), QStringLiteral("003,127"));
        servoSlider(w, 3)->moveByUser(100);
        const QDir folder(f.folder.path());
        // "cancelled" queues no choice. In "written" rows the one choice is for the save dialog;
        // nothing is queued for the open dialog that follows, so only its appearance is checked.
        if (save == QLatin1String("written"))
            f.dialogs.answers.push_back(FileChoice{folder.filePath(QStringLiteral("kept")), QStringLiteral("kept")});
        else if (save == QLatin1String("failed"))
            // A folder stands where the file would go: nothing can be written there.
            f.dialogs.answers.push_back(FileChoice{folder.path(), QStringLiteral("kept")});
        QList<PromptSeen> seen;
        answerPrompt(f.modals, answer, &seen);
        // The message that reports the failed program save opens under the prompt's Yes, and is closed.
        if (save == QLatin1String("failed") && command != QLatin1String("config"))
            f.modals.expect<QMessageBox>(closeWindow);
        if (command == QLatin1String("new"))
            programDocument(w).newProgram();
        else if (command == QLatin1String("open"))
            programDocument(w).openProgram();
        else
            setupDocument(w).openSetup();

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].question, question);
        QCOMPARE(askedTitles(f.dialogs), dialogs);
        // True when the command must not go on. For example, "yes" with "cancelled" or "failed"
        // stops it, "yes" with "written" does not, and "no" lets it go on whatever the save column
        // holds.
        const bool stopped =
            answer == QLatin1String("close box") || (answer == QLatin1String("yes") && save != QLatin1String("written"));
        if (command == QLatin1String("new"))
            QCOMPARE(programEditor(w)->text(), stopped ? QStringLiteral("003,127") : QString());
        // A stopped command must leave the text, the changed mark and the name as they were. In
        // "failed" rows the user had picked the name "kept", and the label must still read
        // NoName.txt.
        if (stopped && command != QLatin1String("config")) {
            QCOMPARE(programEditor(w)->text(), QStringLiteral("003,127"));
            QVERIFY(programDocument(w).isChanged());
            QCOMPARE(editPage(w)->programNameLabel->text(), QStringLiteral("NoName.txt"));
        }
        if (stopped && command == QLatin1String("config")) {
            QVERIFY(setupDocument(w).isModified());
            QCOMPARE(servoSlider(w, 3)->position(), 100.0);
            // The setup reports an unwritten save in the window title rather than in a message
            // box, and does so for a cancelled save as well as a failed one. That is why no
            // QMessageBox is expected for "config".
            if (answer == QLatin1String("yes"))
                QCOMPARE(w.windowTitle(), QStringLiteral("Pelmora : Error al guardar los datos"));
        }
    }

    // Leaving offers each changed document in turn, program first; a save
    // asked for that did not write its file keeps the program running.
    void leavingAsksAboutUnsavedWork_data()
    {
        // The answers column holds one entry per prompt expected, and questions the matching
        // texts; left says whether the program exits.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("programChanged");
        QTest::addColumn<bool>("setupChanged");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("left");
        const QString program = QStringLiteral("Save Changes to NoName.txt?");
        const QString setup = QStringLiteral("Save Changes to NoTitle.pm2?");
        // Eight cases for each of three ways of leaving, 24 rows in all, so the menu, the shortcut
        // and the close box are held to the same behaviour.
        for (const QString &how : {QStringLiteral("ctrl+q"), QStringLiteral("menu"), QStringLiteral("close box")}) {
            // Kept in a variable because addRow reads the bytes through h.data(), which is valid
            // only while h lives.
            const QByteArray h = how.toLatin1();
            QTest::addRow("%s, program, no", h.data()) << how << true << false << QStringList{"no"}
                                                        << QStringList{program} << true;
            QTest::addRow("%s, program, yes, cancelled", h.data()) << how << true << false << QStringList{"yes"}
                                                                   << QStringList{program} << false;
            QTest::addRow("%s, both, no, no", h.data()) << how << true << true << QStringList{"no", "no"}
                                                         << QStringList{program, setup} << true;
            // Only one answer is given although both documents changed: the unsaved program ends
            // the exit before the setup is offered.
            QTest::addRow("%s, both, yes cancelled stops before the setup", h.data())
                << how << true << true << QStringList{"yes"} << QStringList{program} << false;
            QTest::addRow("%s, setup, yes, cancelled", h.data()) << how << false << true << QStringList{"yes"}
                                                                 << QStringList{setup} << false;
            QTest::addRow("%s, setup, no", h.data()) << how << false << true << QStringList{"no"}
                                                      << QStringList{setup} << true;
            QTest::addRow("%s, program, prompt closed", h.data()) << how << true << false << QStringList{"close box"}
                                                                  << QStringList{program} << false;
            QTest::addRow("%s, both, no, prompt closed", h.data()) << how << true << true
                                                                   << QStringList{"no", "close box"}
                                                                   << QStringList{program, setup} << false;
        }
    }

    void leavingAsksAboutUnsavedWork()
    {
        QFETCH(QString, how);
        QFETCH(bool, programChanged);
        QFETCH(bool, setupChanged);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, left);
        WindowFixture f;
        MainWindow &w = f.start();
        // Shortcuts are delivered only in the active window, so Ctrl+Q would go nowhere without
        // this.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A document left unedited must raise no prompt, which the comparison of questions below
        // confirms for rows that change only one of the two.
        if (programChanged)
            QTest::keyClicks(programEditor(w), QStringLiteral("003,127"));
        if (setupChanged)
            servoSlider(w, 3)->moveByUser(100);

        // No file choice is queued in this test, so each "yes" ends as a cancelled save.
        QList<PromptSeen> seen;
        answerPrompts(f.modals, answers, &seen);
        // Only close() returns a result, true when the window accepted the close, so that route is
        // checked here as well; the others are judged by the exit count alone.
        if (how == QLatin1String("ctrl+q"))
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else if (how == QLatin1String("menu"))
            action(w, "exitAction")->trigger();
        else
            QCOMPARE(w.close(), left);

        QStringList asked;
        for (const PromptSeen &prompt : seen)
            asked << prompt.question;
        QCOMPARE(asked, questions);
        // Counts exits rather than testing a flag, so leaving twice would fail too.
        QCOMPARE(f.exits, left ? 1 : 0);
        // When the program stays, the window must still be showing and the edits that raised the
        // prompts must be intact.
        if (!left) {
            QVERIFY(w.isVisible());
            if (programChanged)
                QCOMPARE(programEditor(w)->text(), QStringLiteral("003,127"));
            if (setupChanged)
                QCOMPARE(servoSlider(w, 3)->position(), 100.0);
        }
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(SavePromptTest)
#include "test_save_prompt.moc"
