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

// Exercises the three insert tools on a main window built anew for each case or data row. A case
// first puts text in the program box, places the caret or selection, and sets the old-value and
// current-value labels, whose difference decides which channels a tool writes. It then calls the
// tool, or clicks its button, and checks the text, the caret, the old values, the changed flag and
// the recorded start pose. The helpers ahead of the class build expected text and poses and bring
// the labels to a known state. Program lines here are seven characters plus CR LF, so offsets and
// byte counts go in steps of nine.
QString lines(std::initializer_list<const char *> each)
{
    QString text;
    for (const char *line : each)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    return text;
}

// Gives the pose a window starts with when the value is 127. Cases then overwrite the channels
// they moved, so the comparison also proves that the other channels kept their start value.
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
    // Copies the text itself rather than a number, so a fraction or an empty label carries over
    // exactly and the two labels compare as equal. Call it before setting a case's own old values,
    // because it overwrites all sixteen.
    for (int i = 0; i < 16; ++i)
        oldValueLabel(w, i)->setText(currentValueLabel(w, i)->text());
}

// Channel 0's lines as "pass: line", the passes told apart by the pause
// line that ends each of them.
QString channelZeroByPass(const QString &text)
{
    // Pass numbers start at 1 and go up after a pause line, so "000,101", "127,005", "000,101",
    // "127,005" gives "1: 000,101; 2: 000,101". Without pause lines everything would count as pass
    // 1. Lines of other channels are dropped, and no servo line can be taken for a pause because
    // channels end at 015.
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

// QtTest runs the private slots as cases and feeds each one the rows of the slot with the same
// name plus _data. Cases build their own WindowFixture, so window state does not pass from one to
// the next; the default locale and the clipboard belong to the whole process and do.
class InsertToolsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each case and each data row, even a failed one. Without it a German
    // default locale would stay in force and change how later cases write and read fractions.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void insertValuesIntoEmptyProgramRecordsTheStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QCOMPARE(programEditor(w)->text(), QString());
        // A one-digit value shows the two formats apart: the program line pads it to "015,003",
        // while the old-value label takes over the plain "3".
        currentValueLabel(w, 15)->setText(QStringLiteral("3"));
        // Drops whatever starting the window sent, so that the empty wire checked below speaks for
        // the tool alone.
        f.link.clear();

        insertTools(w).insertCurrentValues();

        QCOMPARE(f.link.wire(), QString());
        QString expected;
        for (int i = 0; i < 15; ++i)
            expected += QStringLiteral("%1,127\r\n").arg(i, 3, 10, QLatin1Char('0'));
        expected += QStringLiteral("015,003\r\n");
        QCOMPARE(programEditor(w)->text(), expected);
        // The caret ends up behind the inserted text: 16 lines of 9 characters put it at 144.
        QCOMPARE(programEditor(w)->selectionStart(), expected.size());
        Pose pose = filled(127);
        pose[15] = 3;
        QCOMPARE(gradualMove(w).startPose(), pose);
        QVERIFY(programDocument(w).isChanged());
        QCOMPARE(oldValueLabel(w, 0)->text(), QStringLiteral("127"));
        QCOMPARE(oldValueLabel(w, 15)->text(), QStringLiteral("3"));
    }

    void insertValuesWritesOnlyChangedChannels()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(QStringLiteral("255,000\r\n'end"));
        settleOldValues(w);
        // Old and current values are compared as text. "127  " and "127" are the same number but
        // different strings, so channel 5 gets a line and its old value is rewritten without the
        // blanks.
        oldValueLabel(w, 5)->setText(QStringLiteral("127  ")); // blanks count
        servoSlider(w, 3)->moveByUser(90);
        // Offset 9 is just behind the first line's CR LF, so the new lines land between "255,000"
        // and "'end" without splitting either.
        programEditor(w)->setSelectionStart(9);
        f.link.clear();

        insertTools(w).insertCurrentValues();

        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(programEditor(w)->text(), QStringLiteral("255,000\r\n003,090\r\n005,127\r\n'end"));
        QCOMPARE(oldValueLabel(w, 3)->text(), QStringLiteral("90"));
        QCOMPARE(oldValueLabel(w, 5)->text(), QStringLiteral("127"));
        // The program already held text, so no start pose is recorded and it keeps its initial
        // all-zero value.
        QCOMPARE(gradualMove(w).startPose(), Pose{});
        QVERIFY(programDocument(w).isChanged());

        // Nothing changed since the save: no line, and the flag stays clear.
        f.saveProgram(QStringLiteral("values.txt"));
        QVERIFY(!programDocument(w).isChanged());
        insertTools(w).insertCurrentValues();
        QCOMPARE(programEditor(w)->text(), QStringLiteral("255,000\r\n003,090\r\n005,127\r\n'end"));
        QVERIFY(!programDocument(w).isChanged());
    }

    // No value changed: no line goes in, yet the selection is deleted.
    void insertValuesWithoutChangeStillDeletesTheSelection()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(lines({"003,127", "004,001"}));
        settleOldValues(w);
        programEditor(w)->setSelectionStart(0);
        // Nine characters take in the first line together with its CR LF, so the second line moves
        // up whole and leaves no blank line behind.
        programEditor(w)->setSelectionLength(9);
        QVERIFY(!programDocument(w).isChanged());

        insertTools(w).insertCurrentValues();

        QCOMPARE(programEditor(w)->text(), lines({"004,001"}));
        QCOMPARE(programEditor(w)->selectionStart(), 0);
        QVERIFY(!programDocument(w).isChanged());
        QCOMPARE(gradualMove(w).startPose(), Pose{});
    }

    // New Program empties the box and the old values: every channel gets its
    // line again and the start pose is recorded afresh.
    void insertValuesAfterNewProgramWritesEveryChannel()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 3)->moveByUser(90);
        insertTools(w).insertCurrentValues();
        // Saving clears the changed flag, so New Program below starts from an unchanged program.
        // The insert before it has also brought all old values level with the current ones: if New
        // Program kept them, only channel 5, moved after the save, would get a line.
        f.saveProgram(QStringLiteral("values.txt"));
        servoSlider(w, 5)->moveByUser(60);

        programDocument(w).newProgram();
        insertTools(w).insertCurrentValues();

        Pose pose = filled(127);
        pose[3] = 90;
        pose[5] = 60;
        QString expected;
        for (int i = 0; i < 16; ++i)
            expected += QStringLiteral("%1,%2\r\n")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(int(pose[std::size_t(i)]), 3, 10, QLatin1Char('0'));
        QCOMPARE(programEditor(w)->text(), expected);
        QCOMPARE(gradualMove(w).startPose(), pose);
        QVERIFY(programDocument(w).isChanged());
    }

    // Whether the program is empty is judged before the selection is replaced. The box ends up
    // holding nothing but the new line, yet the start pose is not recorded. Smooth movement
    // decides this differently, see smoothMovementOverWholeSelectionRecordsTheStartPose.
    void insertValuesOverWholeSelectionIsNotAnEmptyProgram()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(QStringLiteral("003,127\r\n"));
        settleOldValues(w);
        servoSlider(w, 1)->moveByUser(200);
        programEditor(w)->selectAll();

        insertTools(w).insertCurrentValues();

        QCOMPARE(programEditor(w)->text(), lines({"001,200"}));
        QCOMPARE(gradualMove(w).startPose(), Pose{});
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
        // 126.5 tells the two roundings apart, giving 127 in the line and 126 in the pose. 127.5
        // gives 128 under both rules, which rules out plain truncation in either place.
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
        // Set before the window is built, so that its labels are written and read under the same
        // locale from the start.
        QLocale::setDefault(locale);
        WindowFixture f;
        MainWindow &w = f.start();
        // The fraction has to reach the current-value label, since the tool reads the label. After
        // these two calls it does, as smoothMovementUnderADecimalComma checks with "127,5".
        servoSlider(w, 0)->setPosition(value);
        channels(w).sendPosition(0);

        insertTools(w).insertCurrentValues();

        // The program was empty, so all channels get a line; the first nine characters are channel
        // 0's.
        QCOMPARE(programEditor(w)->text().left(9), line + QStringLiteral("\r\n"));
        QCOMPARE(int(gradualMove(w).startPose()[0]), startPose);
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
        // The channel with the longest way sets the number of passes, here channel 1: 100 to 102
        // makes 2 and 100 to 110 makes 10. Channel 0 has the shorter way and is spread over those
        // passes, so it may repeat a value, as in this row, or skip passes, as in the rows with
        // 10.
        QTest::newRow("100 to 101") << "100" << "101" << "100" << "102" << 2 << "1: 000,101; 2: 000,101" << "101";
        QTest::newRow("101 to 100") << "101" << "100" << "100" << "102" << 2 << "1: 000,101" << "100";
        // Channel 0 gets lines in passes 1, 4 and 7 only and stops at 102, one short of its
        // target. The old value records 102, so a later movement can make up the rest. Downwards,
        // from 103 to 100, the last line is 101 but the old value ends at the target.
        QTest::newRow("100 to 103") << "100" << "103" << "100" << "110" << 10
                                    << "1: 000,100; 4: 000,101; 7: 000,102" << "102";
        QTest::newRow("103 to 100") << "103" << "100" << "100" << "110" << 10
                                    << "1: 000,103; 4: 000,102; 7: 000,101" << "100";
        // An empty old value counts as 0, so channel 1 needs 127 passes. Channel 0 has a way of 1,
        // gets no line at all, and its old value stays empty instead of turning into a number.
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
        programEditor(w)->setText(QStringLiteral("'movement\r\n"));
        // Offset 11 is the end of the comment line, nine characters plus CR LF. Having text in the
        // box also keeps the tool from recording a start pose, which the last check relies on.
        programEditor(w)->setSelectionStart(11);
        // Must come before the four labels are set, or it would wipe out the differences the row
        // asks for. The other fourteen channels then have no way to go and write nothing.
        settleOldValues(w);
        oldValueLabel(w, 0)->setText(old0);
        currentValueLabel(w, 0)->setText(current0);
        oldValueLabel(w, 1)->setText(old1);
        currentValueLabel(w, 1)->setText(current1);
        // A pause line ends every pass, which tells the passes apart.
        choosePauseTicks(w, 5);
        f.link.clear();

        insertTools(w).insertSmoothMovement();

        QCOMPARE(f.link.wire(), QString());
        const QString text = programEditor(w)->text();
        // Each pass ends in one pause line, so counting them counts the passes, including those in
        // which no channel wrote anything.
        QCOMPARE(int(text.count(QStringLiteral("127,005\r\n"))), passes);
        QCOMPARE(channelZeroByPass(text.mid(11)), channelZero);
        QCOMPARE(oldValueLabel(w, 0)->text(), oldLabelAtEnd);
        QVERIFY(programDocument(w).isChanged());
        QCOMPARE(gradualMove(w).startPose(), Pose{});
    }

    // With the pause at 0 ticks, its value in a fresh window, a movement leaves out the pause
    // lines altogether. Insert Pause differs: at 0 ticks it still writes "127,000".
    void smoothMovementWithoutPauseWritesNoPauseLines()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(QStringLiteral("x"));
        programEditor(w)->setSelectionStart(1);
        settleOldValues(w);
        oldValueLabel(w, 0)->setText(QStringLiteral("100"));
        currentValueLabel(w, 0)->setText(QStringLiteral("101"));
        oldValueLabel(w, 1)->setText(QStringLiteral("100"));
        currentValueLabel(w, 1)->setText(QStringLiteral("102"));
        // A linked partner gets its own lines all the same.
        linkToggle(w, 0)->setOn(true);

        insertTools(w).insertSmoothMovement();

        // Lines go pass by pass and by channel within a pass, not channel by channel. Channel 1's
        // way of 2 makes two passes, so channel 0, with a way of 1, writes 101 in both.
        QCOMPARE(programEditor(w)->text(), QStringLiteral("x") + lines({"000,101", "001,101", "000,101", "001,102"}));
        QCOMPARE(oldValueLabel(w, 1)->text(), QStringLiteral("102"));
    }

    // A second click without moving a servo finishes, in one pass, the
    // channels the first left short or never moved off an empty old value.
    void smoothMovementAgainFinishesWhatWasLeftShort()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        settleOldValues(w);
        oldValueLabel(w, 0)->setText(QStringLiteral("100"));
        currentValueLabel(w, 0)->setText(QStringLiteral("103"));
        oldValueLabel(w, 1)->setText(QStringLiteral("100"));
        currentValueLabel(w, 1)->setText(QStringLiteral("110"));
        // An empty old value and a target of 1 against channel 1's ten passes: too short a way to
        // get a line in the first movement, as in the "empty to 1" row above.
        oldValueLabel(w, 2)->setText(QString());
        currentValueLabel(w, 2)->setText(QStringLiteral("1"));
        choosePauseTicks(w, 5);
        insertTools(w).insertSmoothMovement();
        QCOMPARE(oldValueLabel(w, 0)->text(), QStringLiteral("102"));
        QCOMPARE(oldValueLabel(w, 2)->text(), QString());
        const QString first = programEditor(w)->text();

        insertTools(w).insertSmoothMovement();

        // What is left is 102 to 103 on channel 0 and 0 to 1 on channel 2, so the longest way is 1
        // and one pass does it. Channel 1 already stands at 110 and writes nothing. The text is
        // appended because the first call left the caret behind its own lines.
        QCOMPARE(programEditor(w)->text(), first + lines({"000,103", "002,001", "127,005"}));
        QCOMPARE(oldValueLabel(w, 0)->text(), QStringLiteral("103"));
        QCOMPARE(oldValueLabel(w, 1)->text(), QStringLiteral("110"));
        QCOMPARE(oldValueLabel(w, 2)->text(), QStringLiteral("1"));
    }

    // Unlike Insert Values, a movement over a fully selected program counts as one into an empty
    // program: the start pose is recorded and the changed flag set, even though no line goes in.
    void smoothMovementOverWholeSelectionRecordsTheStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        programEditor(w)->setText(lines({"003,127"}));
        settleOldValues(w);
        // Old and current are both 90, so channel 4 does not move, but a value other than 127
        // proves that the recorded pose comes from the labels.
        currentValueLabel(w, 4)->setText(QStringLiteral("90"));
        oldValueLabel(w, 4)->setText(QStringLiteral("90"));
        QVERIFY(!programDocument(w).isChanged());
        programEditor(w)->selectAll();

        insertTools(w).insertSmoothMovement();

        // Every old value equals its current one: no pass, no line.
        QCOMPARE(programEditor(w)->text(), QString());
        Pose pose = filled(127);
        pose[4] = 90;
        QCOMPARE(gradualMove(w).startPose(), pose);
        QVERIFY(programDocument(w).isChanged());
    }

    void smoothMovementUnderADecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        WindowFixture f;
        MainWindow &w = f.start();
        settleOldValues(w);
        servoSlider(w, 0)->setPosition(127.5);
        channels(w).sendPosition(0);
        QCOMPARE(currentValueLabel(w, 0)->text(), QStringLiteral("127,5"));
        oldValueLabel(w, 0)->setText(QStringLiteral("125"));

        insertTools(w).insertSmoothMovement();

        // The movement goes to the label read up to its comma; the start pose
        // keeps the fraction and rounds it.
        QCOMPARE(programEditor(w)->text(), lines({"000,126", "000,127"}));
        QCOMPARE(oldValueLabel(w, 0)->text(), QStringLiteral("127"));
        QCOMPARE(int(gradualMove(w).startPose()[0]), 128);
    }

    // A fresh window has empty old values, the state New Program also leaves behind. Channel 0
    // therefore counts up from 0 in three passes. Channels with both labels empty have no way to
    // go, keep their empty old value and enter the start pose as 0.
    void smoothMovementAfterNewProgramStartsFromZero()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        for (int i = 1; i < 16; ++i)
            currentValueLabel(w, i)->setText(QString());
        currentValueLabel(w, 0)->setText(QStringLiteral("3"));

        insertTools(w).insertSmoothMovement();

        QCOMPARE(programEditor(w)->text(), lines({"000,001", "000,002", "000,003"}));
        QCOMPARE(oldValueLabel(w, 0)->text(), QStringLiteral("3"));
        QCOMPARE(oldValueLabel(w, 1)->text(), QString());
        Pose pose{};
        pose[0] = 3;
        QCOMPARE(gradualMove(w).startPose(), pose);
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
        // The pause goes in exactly at the caret, with no line break put before it: caret 3 in
        // "003,127" leaves "003" joined to the front of "127,005" and ",127" on a line of its own.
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
        programEditor(w)->setText(text);
        programEditor(w)->setSelectionStart(selStart);
        programEditor(w)->setSelectionLength(selLength);
        choosePauseTicks(w, std::int16_t(ticks));
        // Text set by the test does not count as a change, so the flag checked at the end can only
        // come from the tool.
        QVERIFY(!programDocument(w).isChanged());
        f.link.clear();

        insertTools(w).insertPause();

        QCOMPARE(f.link.wire(), QString());
        QCOMPARE(programEditor(w)->text(), result);
        QCOMPARE(programEditor(w)->selectionLength(), 0);
        // A pause line is nine characters long, so the caret moves from the start of the replaced
        // selection to just behind the new line, whatever the selection's length was.
        QCOMPARE(programEditor(w)->selectionStart(), selStart + 9);
        QVERIFY(programDocument(w).isChanged());
    }

    // A pause alone makes the program non-empty without recording a start pose, so Insert Values
    // afterwards finds text in the box and does not record one either. Eighteen characters cover
    // the pause line and channel 0's line.
    void pauseIntoEmptyProgramRecordsNoStartPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        insertTools(w).insertPause();
        insertTools(w).insertCurrentValues();
        QCOMPARE(gradualMove(w).startPose(), Pose{});
        QCOMPARE(programEditor(w)->text().left(18), lines({"127,000", "000,127"}));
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
        // Only channel 3 differs, so the tool wants to add one line of 9 bytes. With 8 bytes free
        // it must refuse, with 9 free it must fit exactly.
        QTest::newRow("insert values, a byte too many")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes - 8) << false << QString();
        QTest::newRow("insert values, filling the last bytes")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes - 9) << false << lines({"003,090"});
        // Selected text is about to be replaced and so does not count towards the limit; otherwise
        // even a single line would be refused in a full program.
        QTest::newRow("insert values over the whole of a full program")
            << "insertValuesButton" << programOfBytes(LargestProgramBytes) << true << lines({"003,090"});
        QTest::newRow("smooth movement, a line too many")
            << "smoothMovementButton" << programOfLines(MostProgramLines) << false << QString();
        // From 127 down to 90: 37 lines, one a pass.
        QString movement;
        // The 37 lines come to 333 bytes. The old value 127 is not repeated, and at a pause of 0
        // ticks there are no pause lines to add to the size. The two rows below leave 332 and 333
        // bytes free.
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
        ProgramEditor *editor = programEditor(w);
        editor->setText(program);
        // Comes before the slider is moved, so that channel 3 is left as the one channel with a
        // difference, 127 against 90.
        settleOldValues(w);
        servoSlider(w, 3)->moveByUser(90);
        editor->setSelectionStart(wholeSelected ? 0 : int(program.size()));
        editor->setSelectionLength(wholeSelected ? int(program.size()) : 0);
        QStringList oldValues;
        for (int i = 0; i < 16; ++i)
            oldValues << oldValueLabel(w, i)->text();
        QVERIFY(!programDocument(w).isChanged());
        f.link.clear();
        QStringList said;
        // Records each message and closes it, since an open modal box would block the click below.
        // Any window that is not a message box is recorded with an empty text and so fails the
        // comparison.
        f.modals.allow<QWidget>([&said](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            said << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
            modal->close();
        });

        // Goes through the button, found by its object name, so the row's tool name must match
        // that name exactly; a wrong one yields a null pointer here.
        editPage(w)->findChild<QToolButton *>(tool)->click();

        QCOMPARE(f.link.wire(), QString());
        // An empty expected insertion marks a row in which the tool must refuse. Then the text,
        // caret, selection, old values and changed flag must all be as they were.
        if (inserted.isEmpty()) {
            QCOMPARE(said, QStringList{QStringLiteral("Pelmora 2: The program would be larger than the editor holds "
                                                      "(1 MB or 100000 lines); nothing was inserted.")});
            // QVERIFY on the comparison reports just the expression when it fails, which keeps a
            // program of up to a megabyte out of the test output.
            QVERIFY(editor->text() == program);
            QCOMPARE(editor->selectionStart(), wholeSelected ? 0 : int(program.size()));
            QCOMPARE(editor->selectionLength(), wholeSelected ? int(program.size()) : 0);
            for (int i = 0; i < 16; ++i)
                QCOMPARE(oldValueLabel(w, i)->text(), oldValues[i]);
            QVERIFY(!programDocument(w).isChanged());
        } else {
            QCOMPARE(said, QStringList());
            QVERIFY(editor->text() == (wholeSelected ? inserted : program + inserted));
            QVERIFY(programDocument(w).isChanged());
        }
        // Holds for both outcomes, because the box held text in all rows, including the one where
        // the whole of it was selected.
        QCOMPARE(gradualMove(w).startPose(), Pose{});
    }

    void toolsLeaveTheClipboardAlone()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QApplication::clipboard()->setText(QStringLiteral("the user's own text"));
        insertTools(w).insertCurrentValues();
        // The insert before this made old and current values equal. Without a moved servo the
        // movement would have nothing to write, and the case would not exercise its insertion.
        servoSlider(w, 2)->moveByUser(140);
        insertTools(w).insertSmoothMovement();
        insertTools(w).insertPause();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    }
};

QTEST_MAIN(InsertToolsTest)
#include "test_insert_tools.moc"
