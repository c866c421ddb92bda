// Numbers read from text, and the label text of a servo value.
#include "core/number_text.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace pelmora;

namespace {

// Checks the tolerant reading of numbers from text and the writing of a servo value as label text.
// The reader takes as much of the text as makes a number, skips blanks on the way and gives 0 when
// nothing usable is found, so no row expects an error. The writer limits itself to fifteen
// significant digits and takes the decimal separator as an argument. The last test joins the two,
// since text written with a point has to read back as the same value.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Qt's double comparison is fuzzy; a reader must give the exact double.
void compareExactly(double actual, double expected)
{
    // Plain equality also accepts equal infinities; two NaNs do not compare equal and need the
    // second test. The message prints 17 digits, enough to tell any two different doubles apart.
    QVERIFY2(actual == expected || (std::isnan(actual) && std::isnan(expected)),
             qPrintable(QStringLiteral("actual %1, expected %2")
                            .arg(actual, 0, 'g', 17)
                            .arg(expected, 0, 'g', 17)));
}

} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        QTest::newRow("digits") << "127" << 127.0;
        QTest::newRow("blanks around") << " 127  " << 127.0;
        // Blanks are dropped wherever they stand, so this reads as 05.
        QTest::newRow("blank inside (0, blank, 5)") << "0 5" << 5.0;
        QTest::newRow("blank between digits") << "1 2" << 12.0;
        QTest::newRow("tab and line feed inside") << "\t1\n2" << 12.0;
        // Unlike tab and line feed, a carriage return stops the reading, so the 7 is not taken.
        QTest::newRow("carriage return ends it") << "5\r7" << 5.0;
        QTest::newRow("carriage return first") << "\r5" << 0.0;
        QTest::newRow("fraction") << "1.5" << 1.5;
        QTest::newRow("fraction exact") << "0.1" << 0.1;
        QTest::newRow("second point ends it") << "12.5.3" << 12.5;
        // The point is the decimal mark whatever the locale; the comma simply ends the number.
        QTest::newRow("comma is no decimal point") << "127,5" << 127.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "1." << 1.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+3" << 3.0;
        QTest::newRow("blank after sign") << "- 3" << -3.0;
        QTest::newRow("negative fraction") << "-.5" << -0.5;
        // A second sign leaves no digits to read, so the result is 0 and not 3.
        QTest::newRow("two signs") << "--3" << 0.0;
        QTest::newRow("sign after digits ends it") << "1-3" << 1.0;
        QTest::newRow("exponent") << "1e2" << 100.0;
        QTest::newRow("exponent upper case") << "1E2" << 100.0;
        // D is accepted as an exponent letter beside E.
        QTest::newRow("exponent D") << "1d2" << 100.0;
        QTest::newRow("negative exponent D") << "1D-2" << 0.01;
        QTest::newRow("exponent with blanks") << "1 e 2" << 100.0;
        // An exponent letter with nothing after it is ignored and the 1 before it still counts.
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
        QTest::newRow("exponent without mantissa") << "e5" << 0.0;
        QTest::newRow("many digits") << "000000000000000000000000000001.25" << 1.25;
        // The mantissa decides: zero stays zero however large the exponent, instead of becoming
        // infinity or NaN.
        QTest::newRow("zero with huge exponent") << "0e999999" << 0.0;
        QTest::newRow("overflow") << "1e400" << Infinity;
        // The exponent itself is too large for a 32-bit integer, so it has to be limited while it
        // is being read.
        QTest::newRow("negative overflow") << "-9e99999999999" << -Infinity;
        QTest::newRow("underflow") << "1e-400" << 0.0;
        // The mantissa and exponent must be combined before rounding. The result is a subnormal
        // double, so scaling in separate steps could lose it.
        QTest::newRow("tiny but representable") << "0.001e-320" << 1e-323;
        QTest::newRow("hexadecimal") << "&HF" << 15.0;
        QTest::newRow("hexadecimal lower case") << "&hff" << 255.0;
        QTest::newRow("octal") << "&O7" << 7.0;
        QTest::newRow("octal two digits") << "&o17" << 15.0;
        // 8 is no octal digit, so no digits remain and the result is 0.
        QTest::newRow("octal stops at 8") << "&O8" << 0.0;
        QTest::newRow("hexadecimal without digits") << "&H" << 0.0;
        QTest::newRow("ampersand alone") << "&" << 0.0;
        QTest::newRow("ampersand and digits") << "&12" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("digits after letters") << "x12" << 0.0;
        QTest::newRow("non-ASCII digit") << QStringLiteral("\u0663") << 0.0;
        // U+0131 has the low byte 0x31, the code of "1"; cutting characters down to a byte would
        // read it as a digit.
        QTest::newRow("character whose low byte is a digit") << QStringLiteral("\u0131") << 0.0;
    }

    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        compareExactly(pelmora::readNumber(text.toStdU16String()), expected);
        // The two encodings agree just for pure ASCII text, so the byte overload is tested with
        // the rows that mean the same in both.
        if (text.toLatin1() == text.toUtf8())
            compareExactly(pelmora::readNumber(text.toStdString()), expected);
    }

    void readNumberOfBytesAboveAscii()
    {
        // The literal is split because a hex escape takes in all hex digits that follow, and the 5
        // would become part of it. 0xB1 without its top bit would be the digit 1.
        compareExactly(pelmora::readNumber(std::string_view("\xB1" "5")), 0.0);
    }

    void valueText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("expected");

        QTest::newRow("whole") << 127.0 << '.' << "127";
        QTest::newRow("whole, comma locale") << 127.0 << ',' << "127";
        QTest::newRow("fraction") << 127.5 << '.' << "127.5";
        QTest::newRow("fraction, comma locale") << 127.5 << ',' << "127,5";
        QTest::newRow("zero") << 0.0 << '.' << "0";
        // The sign of a negative zero must not reach the label.
        QTest::newRow("negative zero") << -0.0 << '.' << "0";
        QTest::newRow("negative") << -3.0 << '.' << "-3";
        QTest::newRow("no trailing zeros") << 100.25 << '.' << "100.25";
        // The sum is 0.30000000000000004 as a double; fifteen digits round the tail away.
        QTest::newRow("fifteen digits hide binary noise") << 0.1 + 0.2 << '.' << "0.3";
        QTest::newRow("fifteen significant digits") << 1.0 / 3.0 << '.' << "0.333333333333333";
        // Significant digits are counted, not decimals: six before the point leave nine after it.
        QTest::newRow("rounded at fifteen") << 123456.789012345678 << '.' << "123456.789012346";
        QTest::newRow("above the range") << 260.0 << '.' << "260";
    }

    void valueText()
    {
        QFETCH(double, value);
        QFETCH(char, separator);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(pelmora::valueText(value, separator)), expected);
    }

    void valueTextReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << 254.0;
        QTest::newRow("half") << 127.5;
        QTest::newRow("negative") << -12.25;
    }

    // A move starts from the label's text, so the text must give the value back.
    void valueTextReadsBack()
    {
        QFETCH(double, value);
        // Written with a point on purpose: the reader stops at a comma, so 127,5 would come back
        // as 127.
        compareExactly(pelmora::readNumber(pelmora::valueText(value, '.')), value);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
