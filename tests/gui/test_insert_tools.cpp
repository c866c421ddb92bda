// The three insert tools: servo values, smooth movement and pause lines,
// written at the caret without touching the board or the clipboard.
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

#include "support/large_programs.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

QString lines(std::initializer_list<const char *> each)
{
    QString text;
    for (const char *line : each)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    return text;
}

Pose filled(std::uint8_t value)
{
    Pose pose{};
    pose.fill(value);
    return pose;
}

// The old-value labels of every channel set to their current values, so
// that only the channels a case sets itself take part in a movement.
void settleOldValues(MainWindow &w)
{
    for (int i = 0; i < 16; ++i)
        w.oldValueLabel(i)->setText(w.currentValueLabel(i)->text());
}

// Channel 0's lines as "pass: line", the passes told apart by the pause
// line that ends each of them.
QString channelZeroByPass(const QString &text)
{
    QStringList found;
    int pass = 1;
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("127,")))
            ++pass;
        else if (line.startsWith(QLatin1String("000,")))
            found << QStringLiteral("%1: %2").arg(pass).arg(line);
    }
    return found.join(QStringLiteral("; "));
}

} // namespace

class InsertToolsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void insertValuesIntoEmptyProgramRecordsTheStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QCOMPARE(w.programEditor()->text(), QString());
        w.currentValueLabel(15)->setText(QStringLiteral("3"));
        f.link.clear();

        w.insertCurrentValues();

        QCOMPARE(f.link.wire(), QString());
        QString expected;
        for (int i = 0; i < 15; ++i)
            expected += QStringLiteral("%1,127\r\n").arg(i, 3, 10, QLatin1Char('0'));
        expected += QStringLiteral("015,003\r\n");
        QCOMPARE(w.programEditor()->text(), expected);
        QCOMPARE(w.programEditor()->selectionStart(), expected.size());
        Pose pose = filled(127);
        pose[15] = 3;
        QCOMPARE(w.state.startPose, pose);
        QVERIFY(w.state.programChanged);
        QCOMPARE(w.oldValueLabel(0)->text(), QStringLiteral("127"));
        QCOMPARE(w.oldValueLabel(15)->text(), QStringLiteral("3"));
    }

    void insertValuesWritesOnlyChangedChannels()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(QStringLiteral("255,000\r\n'end"));
        settleOldValues(w);
        w.oldValueLabel(5)->setText(QStringLiteral("127  ")); // blanks count
        w.servoSlider(3)->moveByUser(90);
        w.programEditor()->setSelectionStart(9);
        f.link.clear();

        w.insertCurrentValues();

        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(w.programEditor()->text(), QStringLiteral("255,000\r\n003,090\r\n005,127\r\n'end"));
        QCOMPARE(w.oldValueLabel(3)->text(), QStringLiteral("90"));
        QCOMPARE(w.oldValueLabel(5)->text(), QStringLiteral("127"));
        QCOMPARE(w.state.startPose, Pose{});
        QVERIFY(w.state.programChanged);

        // Nothing changed since: no line, and the flag keeps its value.
        w.state.programChanged = false;
        w.insertCurrentValues();
        QCOMPARE(w.programEditor()->text(), QStringLiteral("255,000\r\n003,090\r\n005,127\r\n'end"));
        QVERIFY(!w.state.programChanged);
    }

    // No value changed: no line goes in, yet the selection is deleted.
    void insertValuesWithoutChangeStillDeletesTheSelection()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(lines({"003,127", "004,001"}));
        settleOldValues(w);
        w.programEditor()->setSelectionStart(0);
        w.programEditor()->setSelectionLength(9);
        w.state.programChanged = false;

        w.insertCurrentValues();

        QCOMPARE(w.programEditor()->text(), lines({"004,001"}));
        QCOMPARE(w.programEditor()->selectionStart(), 0);
        QVERIFY(!w.state.programChanged);
        QCOMPARE(w.state.startPose, Pose{});
    }

    // New Program empties the box and the old values: every channel gets its
    // line again and the start pose is recorded afresh.
    void insertValuesAfterNewProgramWritesEveryChannel()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.servoSlider(3)->moveByUser(90);
        w.insertCurrentValues();
        w.state.savedProgramText = w.programEditor()->text();
        w.state.programChanged = false;
        w.servoSlider(5)->moveByUser(60);

        w.newProgram();
        w.insertCurrentValues();

        Pose pose = filled(127);
        pose[3] = 90;
        pose[5] = 60;
        QString expected;
        for (int i = 0; i < 16; ++i)
            expected += QStringLiteral("%1,%2\r\n")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(int(pose[std::size_t(i)]), 3, 10, QLatin1Char('0'));
        QCOMPARE(w.programEditor()->text(), expected);
        QCOMPARE(w.state.startPose, pose);
        QVERIFY(w.state.programChanged);
    }

    void insertValuesOverWholeSelectionIsNotAnEmptyProgram()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(QStringLiteral("003,127\r\n"));
        settleOldValues(w);
        w.servoSlider(1)->moveByUser(200);
        w.programEditor()->selectAll();

        w.insertCurrentValues();

        QCOMPARE(w.programEditor()->text(), lines({"001,200"}));
        QCOMPARE(w.state.startPose, Pose{});
    }

    void valuesWithFractions_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("startPose");
        // The line rounds halves away from zero, the start pose to even; both
        // read the label with the separator it was written with.
        const QLocale point = QLocale::c();
        const QLocale comma(QLocale::German, QLocale::Germany);
        QTest::newRow("126.5") << point << 126.5 << "000,127" << 126;
        QTest::newRow("127.5") << point << 127.5 << "000,128" << 128;
        QTest::newRow("126,5") << comma << 126.5 << "000,127" << 126;
        QTest::newRow("127,5") << comma << 127.5 << "000,128" << 128;
    }

    void valuesWithFractions()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, line);
        QFETCH(int, startPose);
        QLocale::setDefault(locale);
        WindowFixture f;
        MainWindow &w = f.start();
        w.servoSlider(0)->setPosition(value);
        w.sendPosition(0);

        w.insertCurrentValues();

        QCOMPARE(w.programEditor()->text().left(9), line + QStringLiteral("\r\n"));
        QCOMPARE(int(w.state.startPose[0]), startPose);
    }

    void smoothMovementPasses_data()
    {
        QTest::addColumn<QString>("old0");
        QTest::addColumn<QString>("current0");
        QTest::addColumn<QString>("old1");
        QTest::addColumn<QString>("current1");
        QTest::addColumn<int>("passes");
        QTest::addColumn<QString>("channelZero");
        QTest::addColumn<QString>("oldLabelAtEnd");
        QTest::newRow("100 to 101") << "100" << "101" << "100" << "102" << 2 << "1: 000,101; 2: 000,101" << "101";
        QTest::newRow("101 to 100") << "101" << "100" << "100" << "102" << 2 << "1: 000,101" << "100";
        QTest::newRow("100 to 103") << "100" << "103" << "100" << "110" << 10
                                    << "1: 000,100; 4: 000,101; 7: 000,102" << "102";
        QTest::newRow("103 to 100") << "103" << "100" << "100" << "110" << 10
                                    << "1: 000,103; 4: 000,102; 7: 000,101" << "100";
        QTest::newRow("empty to 1") << "" << "1" << "" << "127" << 127 << "" << "";
    }

    void smoothMovementPasses()
    {
        QFETCH(QString, old0);
        QFETCH(QString, current0);
        QFETCH(QString, old1);
        QFETCH(QString, current1);
        QFETCH(int, passes);
        QFETCH(QString, channelZero);
        QFETCH(QString, oldLabelAtEnd);

        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(QStringLiteral("'movement\r\n"));
        w.programEditor()->setSelectionStart(11);
        settleOldValues(w);
        w.oldValueLabel(0)->setText(old0);
        w.currentValueLabel(0)->setText(current0);
        w.oldValueLabel(1)->setText(old1);
        w.currentValueLabel(1)->setText(current1);
        // A pause line ends every pass, which tells the passes apart.
        w.state.pauseTicks = 5;
        f.link.clear();

        w.insertSmoothMovement();

        QCOMPARE(f.link.wire(), QString());
        const QString text = w.programEditor()->text();
        QCOMPARE(int(text.count(QStringLiteral("127,005\r\n"))), passes);
        QCOMPARE(channelZeroByPass(text.mid(11)), channelZero);
        QCOMPARE(w.oldValueLabel(0)->text(), oldLabelAtEnd);
        QVERIFY(w.state.programChanged);
        QCOMPARE(w.state.startPose, Pose{});
    }

    void smoothMovementWithoutPauseWritesNoPauseLines()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(QStringLiteral("x"));
        w.programEditor()->setSelectionStart(1);
        settleOldValues(w);
        w.oldValueLabel(0)->setText(QStringLiteral("100"));
        w.currentValueLabel(0)->setText(QStringLiteral("101"));
        w.oldValueLabel(1)->setText(QStringLiteral("100"));
        w.currentValueLabel(1)->setText(QStringLiteral("102"));
        // A linked partner gets its own lines all the same.
        w.linkToggle(0)->setOn(true);

        w.insertSmoothMovement();

        QCOMPARE(w.programEditor()->text(), QStringLiteral("x") + lines({"000,101", "001,101", "000,101", "001,102"}));
        QCOMPARE(w.oldValueLabel(1)->text(), QStringLiteral("102"));
    }

    // A second click without moving a servo finishes, in one pass, the
    // channels the first left short or never moved off an empty old value.
    void smoothMovementAgainFinishesWhatWasLeftShort()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        settleOldValues(w);
        w.oldValueLabel(0)->setText(QStringLiteral("100"));
        w.currentValueLabel(0)->setText(QStringLiteral("103"));
        w.oldValueLabel(1)->setText(QStringLiteral("100"));
        w.currentValueLabel(1)->setText(QStringLiteral("110"));
        w.oldValueLabel(2)->setText(QString());
        w.currentValueLabel(2)->setText(QStringLiteral("1"));
        w.state.pauseTicks = 5;
        w.insertSmoothMovement();
        QCOMPARE(w.oldValueLabel(0)->text(), QStringLiteral("102"));
        QCOMPARE(w.oldValueLabel(2)->text(), QString());
        const QString first = w.programEditor()->text();

        w.insertSmoothMovement();

        QCOMPARE(w.programEditor()->text(), first + lines({"000,103", "002,001", "127,005"}));
        QCOMPARE(w.oldValueLabel(0)->text(), QStringLiteral("103"));
        QCOMPARE(w.oldValueLabel(1)->text(), QStringLiteral("110"));
        QCOMPARE(w.oldValueLabel(2)->text(), QStringLiteral("1"));
    }

    void smoothMovementOverWholeSelectionRecordsTheStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(lines({"003,127"}));
        settleOldValues(w);
        w.currentValueLabel(4)->setText(QStringLiteral("90"));
        w.oldValueLabel(4)->setText(QStringLiteral("90"));
        w.state.programChanged = false;
        w.programEditor()->selectAll();

        w.insertSmoothMovement();

        // Every old value equals its current one: no pass, no line.
        QCOMPARE(w.programEditor()->text(), QString());
        Pose pose = filled(127);
        pose[4] = 90;
        QCOMPARE(w.state.startPose, pose);
        QVERIFY(w.state.programChanged);
    }

    void smoothMovementUnderADecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        WindowFixture f;
        MainWindow &w = f.start();
        settleOldValues(w);
        w.servoSlider(0)->setPosition(127.5);
        w.sendPosition(0);
        QCOMPARE(w.currentValueLabel(0)->text(), QStringLiteral("127,5"));
        w.oldValueLabel(0)->setText(QStringLiteral("125"));

        w.insertSmoothMovement();

        // The movement goes to the label read up to its comma; the start pose
        // keeps the fraction and rounds it.
        QCOMPARE(w.programEditor()->text(), lines({"000,126", "000,127"}));
        QCOMPARE(w.oldValueLabel(0)->text(), QStringLiteral("127"));
        QCOMPARE(int(w.state.startPose[0]), 128);
    }

    void smoothMovementAfterNewProgramStartsFromZero()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        for (int i = 1; i < 16; ++i)
            w.currentValueLabel(i)->setText(QString());
        w.currentValueLabel(0)->setText(QStringLiteral("3"));

        w.insertSmoothMovement();

        QCOMPARE(w.programEditor()->text(), lines({"000,001", "000,002", "000,003"}));
        QCOMPARE(w.oldValueLabel(0)->text(), QStringLiteral("3"));
        QCOMPARE(w.oldValueLabel(1)->text(), QString());
        Pose pose{};
        pose[0] = 3;
        QCOMPARE(w.state.startPose, pose);
    }

    void insertPause_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("result");
        QTest::newRow("0 ticks at the end") << 0 << "003,127\r\n" << 9 << 0 << "003,127\r\n127,000\r\n";
        QTest::newRow("250 ticks") << 250 << "" << 0 << 0 << "127,250\r\n";
        QTest::newRow("replaces the selection") << 5 << "003,127\r\n004,001\r\n" << 0 << 9
                                                << "127,005\r\n004,001\r\n";
        QTest::newRow("splits a line") << 5 << "003,127" << 3 << 0 << "003127,005\r\n,127";
    }

    void insertPause()
    {
        QFETCH(int, ticks);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, result);
        WindowFixture f;
        MainWindow &w = f.start();
        w.programEditor()->setText(text);
        w.programEditor()->setSelectionStart(selStart);
        w.programEditor()->setSelectionLength(selLength);
        w.state.pauseTicks = std::int16_t(ticks);
        w.state.programChanged = false;
        f.link.clear();

        w.insertPause();

        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(w.programEditor()->text(), result);
        QCOMPARE(w.programEditor()->selectionLength(), 0);
        QCOMPARE(w.programEditor()->selectionStart(), selStart + 9);
        QVERIFY(w.state.programChanged);
    }

    void pauseIntoEmptyProgramRecordsNoStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.insertPause();
        w.insertCurrentValues();
        QCOMPARE(w.state.startPose, Pose{});
        QCOMPARE(w.programEditor()->text().left(18), lines({"127,000", "000,127"}));
    }

    // A tool whose lines would take the program past what a program file
    // may hold inserts nothing and says so; the old values, the start pose,
    // the flag and the wire stay as they were. Lines that just fit go in.
    void toolsStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("wholeSelected");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("insert values, a byte too many")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes - 8) << false << QString();
        QTest::newRow("insert values, filling the last bytes")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes - 9) << false << lines({"003,090"});
        QTest::newRow("insert values over the whole of a full program")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes) << true << lines({"003,090"});
        QTest::newRow("smooth movement, a line too many")
            << "smoothMovementButton" << programOfLines(MostProgramLines) << false << QString();
        // From 127 down to 90: 37 lines, one a pass.
        QString movement;
        for (int value = 126; value >= 90; --value)
            movement += QStringLiteral("003,%1\r\n").arg(value, 3, 10, QLatin1Char('0'));
        QTest::newRow("smooth movement, a byte too many")
            << "smoothMovementButton" << programOfBytes(LargestProgramBytes - movement.size() + 1) << false << QString();
        QTest::newRow("smooth movement, filling the last bytes")
            << "smoothMovementButton" << programOfBytes(LargestProgramBytes - movement.size()) << false << movement;
        QTest::newRow("insert pause, a line too many")
            << "insertPauseButton" << programOfLines(MostProgramLines) << false << QString();
        QTest::newRow("insert pause, the last line")
            << "insertPauseButton" << programOfLines(MostProgramLines - 1) << false << lines({"127,000"});
    }

    void toolsStopAtTheLimit()
    {
        QFETCH(QString, tool);
        QFETCH(QString, program);
        QFETCH(bool, wholeSelected);
        QFETCH(QString, inserted);
        WindowFixture f;
        MainWindow &w = f.start();
        ProgramEditor *editor = w.programEditor();
        editor->setText(program);
        settleOldValues(w);
        w.servoSlider(3)->moveByUser(90);
        editor->setSelectionStart(wholeSelected ? 0 : int(program.size()));
        editor->setSelectionLength(wholeSelected ? int(program.size()) : 0);
        QStringList oldValues;
        for (int i = 0; i < 16; ++i)
            oldValues << w.oldValueLabel(i)->text();
        w.state.programChanged = false;
        f.link.clear();
        QStringList said;
        whenModalOpens([&said](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            said << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
            modal->close();
        });

        w.editPage()->findChild<QToolButton *>(tool)->click();

        QCOMPARE(f.link.wire(), QString());
        if (inserted.isEmpty()) {
            QCOMPARE(said, QStringList{QStringLiteral("Pelmora 2: The program would be larger than the editor holds "
                                                      "(1 MB or 100000 lines); nothing was inserted.")});
            QVERIFY(editor->text() == program);
            QCOMPARE(editor->selectionStart(), wholeSelected ? 0 : int(program.size()));
            QCOMPARE(editor->selectionLength(), wholeSelected ? int(program.size()) : 0);
            for (int i = 0; i < 16; ++i)
                QCOMPARE(w.oldValueLabel(i)->text(), oldValues[i]);
            QVERIFY(!w.state.programChanged);
        } else {
            QCOMPARE(said, QStringList());
            QVERIFY(editor->text() == (wholeSelected ? inserted : program + inserted));
            QVERIFY(w.state.programChanged);
        }
        QCOMPARE(w.state.startPose, Pose{});
    }

    void toolsLeaveTheClipboardAlone()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QApplication::clipboard()->setText(QStringLiteral("the user's own text"));
        w.insertCurrentValues();
        w.servoSlider(2)->moveByUser(140);
        w.insertSmoothMovement();
        w.insertPause();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    }
};

QTEST_MAIN(InsertToolsTest)
#include "test_insert_tools.moc"
