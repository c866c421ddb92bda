// New, Open and Save of motion programs: the save offer, the file dialogs
// and what a failed file does (and does not) change.
#include <QtTest>

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "panel/frm_program_texts.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

const QString Program = QStringLiteral("'wave\r\n000,100\r\n127,010\r\n000,150\r\n");

// Answers every modal window while it lives: the save-changes prompt with
// the next of its answers (No once they run out), a message box with OK.
// Each answer is posted, so that a window opened by the answer itself (a
// save that fails under the prompt) is answered too.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QList<bool> promptAnswers = {}) : answers_(std::move(promptAnswers))
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer_.start(5);
    }

    QStringList seen;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_)
            return;
        handled_ = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << QStringLiteral("message: ") + box->text();
            QTimer::singleShot(0, box, &QMessageBox::accept);
            return;
        }
        seen << QStringLiteral("prompt: ") + modal->findChild<QLabel *>(QStringLiteral("LblAdvertencia"))->text();
        const bool yes = !answers_.isEmpty() && answers_.takeFirst();
        auto *button = modal->findChild<QPushButton *>(yes ? QStringLiteral("OKButton") : QStringLiteral("CancelButton"));
        QTimer::singleShot(0, button, &QPushButton::click);
    }

    QList<bool> answers_;
    QTimer timer_;
    QPointer<QWidget> handled_;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll();
}

FileChoice choice(const QTemporaryDir &folder, const QString &name)
{
    return FileChoice{folder.filePath(name), name};
}

} // namespace

class ProgramFilesTest : public QObject {
    Q_OBJECT
private slots:
    void newResetsTheDocumentButNotThePanel()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.state.SetupFileName = QStringLiteral("robot.pm2");
        w.state.SetupChanged = true;
        w.state.PauseTicks = 50;
        w.state.StartPose.fill(90);
        w.FrmEdit()->LblPause->setText(QStringLiteral("1000ms"));
        w.LblPreloadValue(4)->setText(QStringLiteral("100"));
        f.link.clear();
        ModalAnswerer answerer;

        w.EditNew_Click();

        QCOMPARE(answerer.seen, QStringList());
        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(w.state.SetupFileName, QStringLiteral("NoTitle.pm2"));
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("NoName.txt"));
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(w.state.PauseTicks, std::int16_t(0));
        QCOMPARE(w.FrmEdit()->LblPause->text(), QStringLiteral("1000ms"));
        QCOMPARE(w.LblPreloadValue(4)->text(), QString());
        QCOMPARE(w.state.StartPose[4], std::uint8_t(90));
        // Panel changes made before a new program are still offered for saving.
        QVERIFY(w.state.SetupChanged);
        QVERIFY(!w.state.ProgramChanged);
        QCOMPARE(w.state.SavedProgramText, QString());
    }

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
        FrmProgram &w = f.start();
        ProgramEditor *editor = w.RtbEdit();
        if (edit == QLatin1String("typed")) {
            QTest::keyClicks(editor, QStringLiteral("x"));
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else if (edit == QLatin1String("inserted")) {
            w.Image9_Click();
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (edit == QLatin1String("kept")) {
            QTest::keyClicks(editor, QStringLiteral("'note"));
        }
        ModalAnswerer answerer;

        w.MenuNuevoPGM->trigger();

        const QStringList prompt{QStringLiteral("prompt: Save Changes to NoName.txt?")};
        QCOMPARE(answerer.seen, offered ? prompt : QStringList());
        QVERIFY(f.dialogs.asked.empty());
        QCOMPARE(editor->Text(), QString());
        QVERIFY(!w.state.ProgramChanged);
    }

    void yesSavesBeforeTheCommandGoesOn()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.RtbEdit()->setText(Program);
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("wave.txt")));
        ModalAnswerer answerer({true});

        w.EditNew_Click();

        QCOMPARE(answerer.seen, QStringList{QStringLiteral("prompt: Save Changes to NoName.txt?")});
        QCOMPARE(readAll(f.folder.filePath(QStringLiteral("wave.txt"))), Program.toUtf8());
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("NoName.txt"));
        QCOMPARE(w.RtbEdit()->Text(), QString());
    }

    void dialogsAreAskedForPrograms()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.state.ProgramFileName = QStringLiteral("walk.txt");
        w.EditOpen_Click();
        w.EditSave_Click();
        QCOMPARE(int(f.dialogs.asked.size()), 2);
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
        FrmProgram &w = f.start();
        w.RtbEdit()->setText(Program);
        w.state.ProgramChanged = true;
        ModalAnswerer answerer;

        w.EditOpen_Click();
        w.EditSave_Click();

        QCOMPARE(answerer.seen, QStringList{QStringLiteral("prompt: Save Changes to NoName.txt?")});
        QCOMPARE(w.RtbEdit()->Text(), Program);
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("NoName.txt"));
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("NoName.txt"));
        QCOMPARE(w.state.SavedProgramText, QString());
        QVERIFY(w.state.ProgramChanged);
    }

    void saveThenOpenRoundTrips()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.RtbEdit()->setText(Program + QStringLiteral("'Café"));
        w.state.ProgramChanged = true;
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("first.txt")));

        w.EditSave_Click();

        const QByteArray saved = readAll(f.folder.filePath(QStringLiteral("first.txt")));
        QCOMPARE(saved, (Program + QStringLiteral("'Café")).toUtf8());
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("first.txt"));
        QCOMPARE(w.FrmEdit()->LblNameEdit->text(), QStringLiteral("first.txt"));
        QVERIFY(!w.state.ProgramChanged);

        ModalAnswerer answerer;
        w.EditNew_Click();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("first.txt")));
        w.EditOpen_Click();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("second.txt")));
        w.EditSave_Click();

        QCOMPARE(answerer.seen, QStringList());
        QCOMPARE(w.RtbEdit()->Text(), Program + QStringLiteral("'Café"));
        QCOMPARE(w.state.SavedProgramText, w.RtbEdit()->Text());
        QVERIFY(!w.state.ProgramChanged);
        QCOMPARE(readAll(f.folder.filePath(QStringLiteral("second.txt"))), saved);
        QCOMPARE(f.dialogs.asked.back().request.fileName, QStringLiteral("first.txt"));
    }

    void fileWrittenElsewhereSavesWithCrLf()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QFile elsewhere(f.folder.filePath(QStringLiteral("unix.txt")));
        QVERIFY(elsewhere.open(QIODevice::WriteOnly));
        elsewhere.write("000,100\n'Caf\xe9\n");
        elsewhere.close();
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("unix.txt")));
        f.dialogs.answers.push_back(choice(f.folder, QStringLiteral("saved.txt")));

        w.EditOpen_Click();
        w.EditSave_Click();

        QCOMPARE(w.RtbEdit()->Text(), QStringLiteral("000,100\r\n'Café\r\n"));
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
        FrmProgram &w = f.start();
        w.RtbEdit()->setText(Program);
        w.state.ProgramFileName = QStringLiteral("old.txt");
        w.state.SavedProgramText = Program;
        w.state.ProgramChanged = true;
        f.dialogs.answers.push_back(FileChoice{path, QStringLiteral("walk.txt")});
        ModalAnswerer answerer({false});

        save ? w.EditSave_Click() : w.EditOpen_Click();

        const QStringList seen = answerer.seen.filter(QStringLiteral("message: "));
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().contains(QStringLiteral("/nonexistent-folder/walk.txt")), qPrintable(seen.first()));
        QVERIFY(seen.first().contains(save ? QStringLiteral("could not be saved") : QStringLiteral("could not be opened")));
        QCOMPARE(w.RtbEdit()->Text(), Program);
        QCOMPARE(w.state.ProgramFileName, QStringLiteral("old.txt"));
        QCOMPARE(w.state.SavedProgramText, Program);
        QVERIFY(w.state.ProgramChanged);
        QCOMPARE(w.windowTitle(), texts::Caption);
    }
};

QTEST_MAIN(ProgramFilesTest)
#include "test_program_files.moc"
