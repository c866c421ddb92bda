// Whole numbers from doubles: halves to even, the 16-bit and byte ranges, the "000" pattern.
#include "core/rounding.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace pelmora;

namespace {
// Checks how doubles become whole numbers: a rounding with halves to even, the 16-bit and byte
// conversions, and a zero-filled text that takes halves away from zero instead. QtTest pairs a
// test slot with the slot of the same name plus _data and runs it once for each row added there.
// The range conversions come in two kinds: one gives no value when the rounded number does not
// fit, the other holds it at the nearer end. Rows close to the ends show that rounding comes
// before the range check.
constexpr double Infinity = std::numeric_limits<double>::infinity();
}

class TestRounding : public QObject {
    Q_OBJECT

private slots:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");

        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("126.5") << 126.5 << 126.0;
        QTest::newRow("127.5") << 127.5 << 128.0;
        // QCOMPARE takes -0.0 and 0.0 as equal, so this row does not pin the sign of the zero.
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("19.5 (link offset)") << 19.5 << 20.0;
        QTest::newRow("20.5 (link offset)") << 20.5 << 20.0;
        // The largest double below 0.5. Adding 0.5 and taking the floor would give 1, because the
        // sum itself rounds up to 1.0.
        QTest::newRow("below a half") << 0.49999999999999994 << 0.0;
        QTest::newRow("above a half") << 2.5000000000000004 << 3.0;
        QTest::newRow("fraction below") << 99.4 << 99.0;
        QTest::newRow("fraction above") << 99.6 << 100.0;
    }

    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // Qualified because inside the class the plain name finds this slot, which takes no
        // argument.
        QCOMPARE(pelmora::roundHalfEven(value), expected);
    }

    void toInt16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("saturated");

        QTest::newRow("2.5") << 2.5 << true << 2 << 2;
        QTest::newRow("-253") << -253.0 << true << -253 << -253;
        QTest::newRow("top") << 32767.0 << true << 32767 << 32767;
        // 32767.5 lies between 32767 and the even 32768, so it rounds out of range.
        QTest::newRow("top plus a half rounds up, out") << 32767.5 << false << 0 << 32767;
        QTest::newRow("top plus less than a half") << 32767.4 << true << 32767 << 32767;
        // At the bottom the even neighbour is -32768 itself, so this tie fits, while -32768.6
        // rounds to -32769 and does not.
        QTest::newRow("bottom minus a half rounds to even, in") << -32768.5 << true << -32768 << -32768;
        QTest::newRow("bottom minus more") << -32768.6 << false << 0 << -32768;
        QTest::newRow("9e9") << 9e9 << false << 0 << 32767;
        QTest::newRow("infinity") << Infinity << false << 0 << 32767;
        QTest::newRow("minus infinity") << -Infinity << false << 0 << -32768;
        // NaN has no nearer end to be held at; the saturated form gives 0.
        QTest::newRow("NaN") << std::nan("") << false << 0 << 0;
    }

    void toInt16()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(int, expected);
        QFETCH(int, saturated);
        const auto whole = pelmora::toInt16(value);
        QCOMPARE(whole.has_value(), fits);
        // An empty optional must not be dereferenced, so the value is compared only in rows that
        // expect one.
        if (fits)
            QCOMPARE(int(*whole), expected);
        QCOMPARE(int(toInt16Saturated(value)), saturated);
    }

    void toByte_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected"); // -1: does not fit

        QTest::newRow("127.5") << 127.5 << 128;
        QTest::newRow("126.5") << 126.5 << 126;
        QTest::newRow("255") << 255.0 << 255;
        QTest::newRow("255.5 to even 256") << 255.5 << -1;
        QTest::newRow("-0.5 to even 0") << -0.5 << 0;
        QTest::newRow("-0.6") << -0.6 << -1;
        QTest::newRow("NaN") << std::nan("") << -1;
    }

    void toByte()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        const auto byte = pelmora::toByte(value);
        // No byte is negative, so -1 can stand for the empty result without being mistaken for a
        // value.
        QCOMPARE(byte ? int(*byte) : -1, expected);
    }

    void toByteSaturated_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("127.5") << 127.5 << 128;
        // The tie still goes to 256, which is then brought back to 255 rather than refused.
        QTest::newRow("255.5 to even 256, held") << 255.5 << 255;
        QTest::newRow("-0.6, held") << -0.6 << 0;
        QTest::newRow("9e9") << 9e9 << 255;
        QTest::newRow("NaN") << std::nan("") << 0;
    }

    void toByteSaturated()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(pelmora::toByteSaturated(value)), expected);
    }

    void threeDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("7") << 7.0 << "007";
        QTest::newRow("0") << 0.0 << "000";
        QTest::newRow("15") << 15.0 << "015";
        QTest::newRow("254") << 254.0 << "254";
        QTest::newRow("more digits kept") << 1000.0 << "1000";
        // Tells the two rounding rules apart: halves to even would give 100 here. 101.5 becomes
        // 102 under either rule.
        QTest::newRow("100.5 away from zero") << 100.5 << "101";
        QTest::newRow("101.5 away from zero") << 101.5 << "102";
        // Rounding comes before the digits are laid out, so two whole digits become three.
        QTest::newRow("99.5 gains a digit") << 99.5 << "100";
        QTest::newRow("below a half") << 0.49999999999999994 << "000";
        // The minus sign is not one of the three digits.
        QTest::newRow("-3") << -3.0 << "-003";
        QTest::newRow("-0.5 away from zero") << -0.5 << "-001";
        // A value that rounds to zero loses its sign, so there is no "-000".
        QTest::newRow("-0.4 is zero") << -0.4 << "000";
    }

    void threeDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(pelmora::threeDigits(value)), expected);
    }
};

QTEST_APPLESS_MAIN(TestRounding)
#include "test_rounding.moc"
