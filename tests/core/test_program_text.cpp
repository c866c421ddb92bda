// The program text: line kinds, fields, comment skipping, the lines the insert tools write.
#include "core/program_text.h"

#include <QtTest>

#include <limits>

using namespace pelmora;

// Checks how program text is recognised, read and written. Positions are 1-based, and a command
// takes a fixed stretch of characters whatever the line ends do, which is behind many of the
// odd-looking rows. A small copy of the player's loop joins the three reading functions and turns
// a text into a short description of what plays; the tables after it test the functions singly,
// also at positions outside the text. The writing functions are tested last and their output is
// fed back through the loop.
Q_DECLARE_METATYPE(LineKind)

namespace {

// The largest position there is: adding a field width to it in 32 bits would overflow, so the rows
// using it check that the range is tested first.
constexpr std::int32_t Far = std::numeric_limits<std::int32_t>::max();

// Gives a line a short form in which a failed comparison is easy to read. The servo field is left
// out for delays and no-ops, where the kind already says it.
QString describe(const CommandLine &line)
{
    switch (line.kind) {
    case LineKind::Servo:
        return QStringLiteral("%1=%2").arg(line.servo).arg(line.value);
    case LineKind::Delay:
        return QStringLiteral("D%1").arg(line.value);
    case LineKind::NoOp:
        return QStringLiteral("N");
    // Leaves the switch for the return below, which shows both raw fields behind an X.
    case LineKind::OutOfFormat:
        break;
    }
    return QStringLiteral("X%1,%2").arg(line.servo).arg(line.value);
}

// The player's line loop, without its waits: which lines play, with what.
QString play(const std::u16string &text)
{
    const auto length = std::int32_t(text.size());
    QStringList played;
    // Text positions start at 1, so p equals the length on the last character.
    std::int32_t p = 1;
    // Strictly less: a line that would begin on the last character is not played.
    while (p < length) {
        if (!startsCommandLine(text, p)) {
            const auto next = skipCommentLine(text, p);
            // An empty result means no further line exists, and the run ends there.
            if (!next)
                break;
            p = *next;
            continue;
        }
        played << describe(readCommandLine(text, p));
        // The step is the same however long the line really was: 3 + 1 + 3 characters and CR LF
        // make 9. Lines of another length throw the following reads out of step.
        p += CommandLineAdvance;
    }
    return played.join(' ');
}

} // namespace

class TestProgramText : public QObject {
    Q_OBJECT

private slots:
    void play_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("played"); // servo=value, D ticks, N no-op, X out of format

        QTest::newRow("servo line") << "003,127\r\n" << "3=127";
        // 127 in the servo field marks a delay and the value is its ticks; 255, two rows on, marks
        // a line that does nothing.
        QTest::newRow("delay line") << "127,025\r\n" << "D25";
        QTest::newRow("delay of nothing") << "127,000\r\n" << "D0";
        QTest::newRow("no-op line") << "255,000\r\n" << "N";
        QTest::newRow("last channel") << "015,001\r\n" << "15=1";
        QTest::newRow("lines in a row") << "000,001\r\n127,010\r\n001,254\r\n" << "0=1 D10 1=254";
        QTest::newRow("empty text") << "" << "";
        QTest::newRow("one character") << "5" << "";
        QTest::newRow("line that would begin on the last character") << "003,127\r\n5" << "3=127";
        QTest::newRow("last line without line end") << "003,127\r\n015,001" << "3=127 15=1";
        QTest::newRow("only line without line end") << "003,127" << "3=127";
        QTest::newRow("empty line") << "\r\n003,127\r\n" << "3=127";
        // A line counts as a command when its very first character is a digit; the leading blank
        // turns this one into a comment.
        QTest::newRow("line beginning with a blank") << " 003,127\r\n004,100\r\n" << "4=100";
        QTest::newRow("free text") << "move the arm\r\n004,100\r\n" << "4=100";
        QTest::newRow("two comments, an empty line")
            << "; start\r\n' arm\r\n\r\n004,100\r\n;\r\n005,100\r\n" << "4=100 5=100";
        QTest::newRow("comments only") << "; one\r\n; two\r\n" << "";
        // The fields are "12 " and "ppl", with the "a" taken as separator, so the text plays as
        // servo 12 at 0.
        QTest::newRow("free text beginning with a digit") << "12 apples\r\n" << "12=0";
        QTest::newRow("separator ;") << "003;127\r\n" << "3=127";
        QTest::newRow("separator blank") << "003 127\r\n" << "3=127";
        QTest::newRow("no separator needed") << "003x127\r\n" << "3=127";
        QTest::newRow("blank inside a field") << "0 5,100\r\n" << "5=100";
        // Halves go to the even number, so both 1.5 and 2.5 read as 2.
        QTest::newRow("value 1.5 reads 2") << "001,1.5\r\n" << "1=2";
        QTest::newRow("value 2.5 reads 2") << "001,2.5\r\n" << "1=2";
        QTest::newRow("value with exponent") << "001,1e2\r\n" << "1=100";
        QTest::newRow("hexadecimal value") << "001,&HF\r\n" << "1=15";
        QTest::newRow("negative value") << "001,-03\r\n" << "1=-3";
        // Reading does not limit the value to a byte; just the servo field decides the kind of
        // line here.
        QTest::newRow("value above a byte is still a servo line") << "001,999\r\n" << "1=999";
        QTest::newRow("servo 16 is out of format") << "016,001\r\n004,100\r\n" << "X16,1 4=100";
        // 9e9 does not fit 16 bits, so the field is given as 0 and the line is out of format
        // rather than a move of servo 0.
        QTest::newRow("servo field out of 16 bits") << "9e9,001\r\n" << "X0,1";
        QTest::newRow("value field out of 16 bits") << "001,9e9\r\n" << "X1,0";
        // The first line has 8 characters, so the next read starts at position 10, one character
        // into the second line. It sees "01,", the separator "1" and "00" with the CR, which gives
        // 1=0; the third line goes wrong in the same way.
        QTest::newRow("one character short shifts the next lines")
            << "000,10\r\n001,100\r\n002,200\r\n" << "0=10 1=0 2=0";
        // The third read starts on the CR after the semicolon. That is no digit, so the rest of
        // the line is skipped and reading starts cleanly at 003.
        QTest::newRow("a comment ends the shift")
            << "000,10\r\n001,100\r\n;\r\n003,127\r\n" << "0=10 1=0 3=127";
        // After 9 characters the position is on the line feed of the long line. The search for a
        // line end begins behind it, finds the one after 004,100 and so skips that line.
        QTest::newRow("one character too long skips the next line")
            << "003,127x\r\n004,100\r\n005,200\r\n" << "3=127 5=200";
        // No line feed follows the one it stands on, so the run ends without playing 004.
        QTest::newRow("too long at the end") << "003,127x\r\n004,100" << "3=127";
    }

    void play()
    {
        QFETCH(QString, text);
        QFETCH(QString, played);
        // The leading colons reach the helper above; without them the name would mean this test
        // method.
        QCOMPARE(::play(text.toStdU16String()), played);
    }

    void readCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("p");
        QTest::addColumn<LineKind>("kind");
        QTest::addColumn<int>("servo");
        QTest::addColumn<int>("value");

        QTest::newRow("whole line") << "003,127\r\n" << 1 << LineKind::Servo << 3 << 127;
        QTest::newRow("value cut by the end") << "003,12" << 1 << LineKind::Servo << 3 << 12;
        QTest::newRow("separator is the last character") << "003," << 1 << LineKind::Servo << 3 << 0;
        QTest::newRow("servo field cut by the end") << "x12" << 2 << LineKind::Servo << 12 << 0;
        // The servo field gets the single 7 that is left, and the value field is empty and reads
        // 0.
        QTest::newRow("on the last character") << "003,127" << 7 << LineKind::Servo << 7 << 0;
        QTest::newRow("after the end") << "003,127" << 8 << LineKind::Servo << 0 << 0;
        QTest::newRow("far after the end") << "003,127" << Far << LineKind::Servo << 0 << 0;
        // Position 0 lies before the text, so the servo field gets just "12", 3 is the separator
        // and 456 the value.
        QTest::newRow("before the start") << "123456789" << 0 << LineKind::Servo << 12 << 456;
        QTest::newRow("far before the start") << "003,127" << -1000 << LineKind::Servo << 0 << 0;
        QTest::newRow("empty text") << "" << 1 << LineKind::Servo << 0 << 0;
    }

    void readCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(int, p);
        QFETCH(LineKind, kind);
        QFETCH(int, servo);
        QFETCH(int, value);
        // The table holds ints, and narrowing them to 16 bits inside braces does not compile
        // without the casts.
        const CommandLine expected{kind, std::int16_t(servo), std::int16_t(value)};
        QCOMPARE(describe(pelmora::readCommandLine(text.toStdU16String(), p)), describe(expected));
    }

    void skipCommentLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("p");
        // Positions start at 1, so 0 cannot be a real result and can stand for an empty one.
        QTest::addColumn<int>("next"); // 0: the run ends

        QTest::newRow("to the next line") << "ab\r\ncd" << 1 << 5;
        QTest::newRow("from the middle of a line") << "ab\r\ncd" << 2 << 5;
        QTest::newRow("the line feed just after") << "a\nbc" << 1 << 3;
        // The search starts after p, so the line feed at 3 is passed over; the next is at 12 and
        // the line after it begins at 13.
        QTest::newRow("standing on a line feed skips the next line") << "x\r\n003,127\r\n004" << 3 << 13;
        // The line feed is found at 3, but nothing follows it, so there is no next line to go to.
        QTest::newRow("line feed as the last character ends the run") << "ab\n" << 1 << 0;
        QTest::newRow("no line feed") << "; comment" << 1 << 0;
        QTest::newRow("on the last character") << "ab\r\ncd" << 6 << 0;
        QTest::newRow("after the end") << "ab\r\ncd" << 7 << 0;
        QTest::newRow("far after the end") << "ab\r\ncd" << Far << 0;
        // From position 0 the search begins at the first character, finds the line feed there and
        // returns 2.
        QTest::newRow("before the start") << "\nab\r\ncd" << 0 << 2;
        QTest::newRow("far before the start") << "\nab\r\ncd" << -1000 << 2;
        QTest::newRow("empty text") << "" << 1 << 0;
    }

    void skipCommentLine()
    {
        QFETCH(QString, text);
        QFETCH(int, p);
        QFETCH(int, next);
        const auto skipped = pelmora::skipCommentLine(text.toStdU16String(), p);
        QCOMPARE(skipped.value_or(0), next);
    }

    void startsCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("p");
        QTest::addColumn<bool>("command");

        QTest::newRow("digit") << "003" << 1 << true;
        QTest::newRow("nine") << "9" << 1 << true;
        QTest::newRow("blank") << " 003" << 1 << false;
        QTest::newRow("sign") << "-03" << 1 << false;
        QTest::newRow("line feed") << "\n003" << 1 << false;
        // It is a digit in Unicode, but a command has to start with one of the ASCII digits 0 to
        // 9.
        QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << 1 << false;
        QTest::newRow("position 0") << "003" << 0 << false;
        QTest::newRow("after the end") << "003" << 4 << false;
        QTest::newRow("far after the end") << "003" << Far << false;
        QTest::newRow("negative") << "003" << -3 << false;
    }

    void startsCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(int, p);
        QFETCH(bool, command);
        QCOMPARE(pelmora::startsCommandLine(text.toStdU16String(), p), command);
    }

    void readField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("value");

        QTest::newRow("0.5 reads 0") << "0.5" << true << 0;
        QTest::newRow("1.5 reads 2") << "1.5" << true << 2;
        QTest::newRow("2.5 reads 2") << "2.5" << true << 2;
        QTest::newRow("empty reads 0") << "" << true << 0;
        QTest::newRow("no number reads 0") << "abc" << true << 0;
        QTest::newRow("stops at the carriage return") << "10\r" << true << 10;
        QTest::newRow("negative") << "-3" << true << -3;
        QTest::newRow("exponent") << "1e4" << true << 10000;
        // An empty result, not a clamped one: the caller can tell a field that is too large from
        // one that reads 0.
        QTest::newRow("9e9 does not fit") << "9e9" << false << 0;
        QTest::newRow("4e4 does not fit") << "4e4" << false << 0;
        QTest::newRow("-4e4 does not fit") << "-4e4" << false << 0;
        QTest::newRow("top") << "32767" << true << 32767;
        QTest::newRow("above the top") << "32768" << false << 0;
        // Rounding comes before the range check: 32767.5 goes to the even 32768 and is out, while
        // -32768.5 goes to -32768 and is in.
        QTest::newRow("a half above the top rounds out") << "32767.5" << false << 0;
        QTest::newRow("a half below the bottom rounds in") << "-32768.5" << true << -32768;
    }

    void readField()
    {
        QFETCH(QString, field);
        QFETCH(bool, fits);
        QFETCH(int, value);
        const auto read = pelmora::readField(field.toStdU16String());
        QCOMPARE(read.has_value(), fits);
        // An empty result holds no value to read.
        if (fits)
            QCOMPARE(int(*read), value);
    }

    void servoLineText_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");

        QTest::newRow("3 at 127") << 3 << 127.0 << "003,127\r\n";
        QTest::newRow("last channel at 1") << 15 << 1.0 << "015,001\r\n";
        // Writing rounds halves away from zero, giving 101, whereas reading rounds them to even
        // and would make 100 of the same number.
        QTest::newRow("100.5 away from zero") << 3 << 100.5 << "003,101\r\n";
        QTest::newRow("99.5 away from zero") << 0 << 99.5 << "000,100\r\n";
    }

    void servoLineText()
    {
        QFETCH(int, channel);
        QFETCH(double, value);
        QFETCH(QString, line);
        QCOMPARE(QString::fromStdString(pelmora::servoLineText(channel, value)), line);
    }

    void delayLineText_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("line");

        // Padded to three digits, because the player advances by a fixed width and a shorter field
        // would shift the lines after it.
        QTest::newRow("5") << 5 << "127,005\r\n";
        QTest::newRow("0") << 0 << "127,000\r\n";
        QTest::newRow("250") << 250 << "127,250\r\n";
    }

    void delayLineText()
    {
        QFETCH(int, ticks);
        QFETCH(QString, line);
        QCOMPARE(QString::fromStdString(pelmora::delayLineText(std::int16_t(ticks))), line);
    }

    void writtenLinesReadBack()
    {
        const std::string written =
            pelmora::servoLineText(7, 200) + pelmora::delayLineText(25) + pelmora::servoLineText(15, 254);
        // The written lines come back as three commands in step, which holds as long as their
        // length matches the player's advance.
        QCOMPARE(::play(QString::fromStdString(written).toStdU16String()), "7=200 D25 15=254");
    }

    void withCrLfLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("CR LF kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
        QTest::newRow("lone LF") << "a\nb\n" << "a\r\nb\r\n";
        QTest::newRow("lone CR") << "a\rb\r" << "a\r\nb\r\n";
        // Only the order CR LF makes a pair; the other way round they are two line ends, with an
        // empty line between a and b.
        QTest::newRow("LF CR is two ends") << "a\n\rb" << "a\r\n\r\nb";
        QTest::newRow("CR CR LF is two ends") << "a\r\r\nb" << "a\r\n\r\nb";
        QTest::newRow("empty lines") << "\n\n" << "\r\n\r\n";
        // Existing ends are converted, but none is added to a last line that lacks one.
        QTest::newRow("no line end") << "003,127" << "003,127";
        QTest::newRow("empty") << "" << "";
    }

    void withCrLfLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdU16String(pelmora::withCrLfLineEnds(text.toStdU16String())), expected);
    }
};

QTEST_APPLESS_MAIN(TestProgramText)
#include "test_program_text.moc"
