// The save-changes prompt: its question, its two answers, and the commands
// that raise it going on afterwards.
#include <QtTest>

#include "dialogs/frm_advertencia.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

Q_DECLARE_METATYPE(pelmora::Document)

namespace {

// What the prompt showed when it opened.
struct PromptSeen {
    bool active = false;
    QString caption;
    QString question;
    bool yesHasFocus = false;
    bool yesIsDefault = false;
};

// Answers the next prompt the way a user does; "escape" presses Escape first
// and then No, recording whether the prompt was still open after Escape.
void answerPrompt(const QString &answer, QList<PromptSeen> *seen, bool *openAfterEscape = nullptr)
{
    whenModalOpens([answer, seen, openAfterEscape](QWidget *modal) {
        auto *prompt = qobject_cast<FrmAdvertencia *>(modal);
        if (!prompt) {
            modal->close();
            return;
        }
        const bool active = QTest::qWaitForWindowActive(prompt);
        seen->append({active, prompt->windowTitle(), prompt->LblAdvertencia->text(),
                      QApplication::focusWidget() == prompt->OKButton, prompt->OKButton->isDefault()});
        if (answer == QLatin1String("yes"))
            QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
        else if (answer == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (answer == QLatin1String("close box"))
            prompt->close();
        else {
            if (answer == QLatin1String("escape")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                *openAfterEscape = prompt->isVisible();
            }
            QTest::mouseClick(prompt->CancelButton, Qt::LeftButton);
        }
    });
}

QStringList askedTitles(const ScriptedFileDialogs &dialogs)
{
    QStringList titles;
    for (const ScriptedFileDialogs::Asked &asked : dialogs.asked)
        titles << asked.request.title;
    return titles;
}

} // namespace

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
        FrmProgram &w = f.start();
        QList<PromptSeen> seen;
        answerPrompt(QStringLiteral("no"), &seen);
        w.showSavePrompt(document);

        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].active);
        QCOMPARE(seen[0].caption, QStringLiteral("Atencion"));
        QCOMPARE(seen[0].question, question);
        QVERIFY(seen[0].yesHasFocus);
        QVERIFY(seen[0].yesIsDefault);
        QCOMPARE(w.shared.PromptFileName, question.mid(16).chopped(1));
        // Loaded anew at every showing: nothing of it outlives the answer.
        QVERIFY(w.findChildren<FrmAdvertencia *>().isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("dialogs");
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
        FrmProgram &w = f.start();
        f.link.clear();
        QList<PromptSeen> seen;
        answerPrompt(answer, &seen);
        w.showSavePrompt(document);

        QCOMPARE(seen.size(), 1);
        QCOMPARE(askedTitles(f.dialogs), dialogs);
        for (const ScriptedFileDialogs::Asked &asked : f.dialogs.asked)
            QVERIFY(asked.save);
        QCOMPARE(f.link.wire(), QString());
    }

    void escapeDoesNothing()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QList<PromptSeen> seen;
        bool openAfterEscape = false;
        answerPrompt(QStringLiteral("escape"), &seen, &openAfterEscape);
        w.showSavePrompt(Document::Program);

        QVERIFY(openAfterEscape);
        QVERIFY(f.dialogs.asked.empty());
    }

    void noSecondAnswerWhileSaving()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(3)->moveByUser(100);
        const QString path = QDir(f.folder.path()).filePath(QStringLiteral("arm.pm2"));
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("arm.pm2")});
        bool clickedDuringSave = false;
        bool openDuringSave = false;
        whenModalOpens([&](QWidget *modal) {
            auto *prompt = qobject_cast<FrmAdvertencia *>(modal);
            if (!prompt) {
                modal->close();
                return;
            }
            // Fires in the first yield of the save that Yes starts.
            QTimer::singleShot(0, prompt, [&clickedDuringSave, &openDuringSave, prompt] {
                clickedDuringSave = true;
                QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
                QTest::mouseClick(prompt->CancelButton, Qt::LeftButton);
                QTest::keyClick(prompt, Qt::Key_Return);
                openDuringSave = prompt->isVisible();
            });
            QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
        });
        w.showSavePrompt(Document::Setup);

        QVERIFY(clickedDuringSave);
        QVERIFY(openDuringSave);
        QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
        QVERIFY(!w.state.SetupChanged);
        QCOMPARE(QFileInfo(path).size(), qint64(1314));
    }

    void twoPromptsInARow()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.state.ProgramFileName = QStringLiteral("walk.txt");
        w.state.SetupFileName = QStringLiteral("arm.pm2");
        // A name left behind by an earlier caller does not leak into the question.
        w.shared.PromptFileName = QStringLiteral("stale.txt");
        QList<PromptSeen> seen;
        answerPrompt(QStringLiteral("no"), &seen);
        w.showSavePrompt(Document::Program);
        answerPrompt(QStringLiteral("no"), &seen);
        w.showSavePrompt(Document::Setup);

        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].question, QStringLiteral("Save Changes to walk.txt?"));
        QCOMPARE(seen[1].question, QStringLiteral("Save Changes to arm.pm2?"));
    }

    void commandGoesOn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("dialogs");
        const QString saveProgram = QStringLiteral("Guardar Programa/Save Program ");
        const QString openProgram = QStringLiteral("Open Program ");
        const QString saveSetup = QStringLiteral("Save NoTitle.pm2");
        const QString openSetup = QStringLiteral("Open Control Panel ");
        const QString programQuestion = QStringLiteral("Save Changes to NoName.txt?");
        const QString setupQuestion = QStringLiteral("Save Changes to NoTitle.pm2?");
        QTest::newRow("new program, yes") << "new" << "yes" << programQuestion << QStringList{saveProgram};
        QTest::newRow("new program, no") << "new" << "no" << programQuestion << QStringList();
        QTest::newRow("open program, yes") << "open" << "yes" << programQuestion
                                           << QStringList{saveProgram, openProgram};
        QTest::newRow("open program, no") << "open" << "no" << programQuestion << QStringList{openProgram};
        QTest::newRow("open config, yes") << "config" << "yes" << setupQuestion << QStringList{saveSetup, openSetup};
        QTest::newRow("open config, no") << "config" << "no" << setupQuestion << QStringList{openSetup};
    }

    void commandGoesOn()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, dialogs);
        WindowFixture f;
        FrmProgram &w = f.start();
        QTest::keyClicks(w.RtbEdit(), QStringLiteral("003,127"));
        w.Servo(3)->moveByUser(100);
        QList<PromptSeen> seen;
        answerPrompt(answer, &seen);
        if (command == QLatin1String("new"))
            w.EditNew_Click();
        else if (command == QLatin1String("open"))
            w.EditOpen_Click();
        else
            w.MenuOpen_Click();

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].question, question);
        QCOMPARE(askedTitles(f.dialogs), dialogs);
        if (command == QLatin1String("new"))
            QCOMPARE(w.RtbEdit()->Text(), QString());
    }
};

QTEST_MAIN(SavePromptTest)
#include "test_save_prompt.moc"
