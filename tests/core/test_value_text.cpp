// The rules between a current-value label's text and its number.
#include "core/value_text.h"

#include <QtTest>

using namespace pelmora;

// Checks the way from a number to a label's text and back. Writing takes the decimal separator as
// an argument, or drops the fraction altogether; reading has one form that knows only the point
// and one that is told the separator. The last test also turns the point-only number into a byte
// position, so it shows how a comma in the text changes the position.
class TestValueText : public QObject {
    Q_OBJECT
private slots:
    void writesAValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 127.0 << "." << "127";
        QTest::newRow("half, point") << 127.5 << "." << "127.5";
        QTest::newRow("half, comma") << 127.5 << "," << "127,5";
        QTest::newRow("no trailing zeros") << 60.25 << "," << "60,25";
        // Limits the text to 15 significant digits; a third has no exact double, and more digits
        // would appear if asked for.
        QTest::newRow("15 significant digits") << 1.0 / 3.0 << "." << "0.333333333333333";
    }
    void writesAValue()
    {
        QFETCH(double, value);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdU16String(valueLabelText(value, separator.toStdU16String())), text);
    }

    void writesTheWholePart_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 127.0 << "127";
        QTest::newRow("half drops") << 127.5 << "127";
        // Cut, not rounded: the nearest whole number would be 254.
        QTest::newRow("nearly next") << 253.999 << "253";
    }
    void writesTheWholePart()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdU16String(wholePartText(value)), text);
    }

    void readsALabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("pointOnly");
        QTest::addColumn<double>("withSeparator");
        QTest::addColumn<int>("position");
        QTest::newRow("point") << "127.5" << "." << 127.5 << 127.5 << 128;
        // The point-only reader stops at the comma and gives 127, so the position is 127; the same
        // number with a point, in the row above, gives 128.
        QTest::newRow("comma drops the fraction") << "127,5" << "," << 127.0 << 127.5 << 127;
        QTest::newRow("halves to even") << "126.5" << "." << 126.5 << 126.5 << 126;
        QTest::newRow("empty") << "" << "," << 0.0 << 0.0 << 0;
        // The number is read as it stands, and only the position is held at 255.
        QTest::newRow("beyond a byte") << "300" << "." << 300.0 << 300.0 << 255;
        // Blanks after the digits do not spoil the number, which matters for texts padded to a
        // fixed width.
        QTest::newRow("trailing blanks") << "5  " << "." << 5.0 << 5.0 << 5;
    }
    void readsALabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(double, pointOnly);
        QFETCH(double, withSeparator);
        QFETCH(int, position);
        QCOMPARE(readLabel(text.toStdU16String()), pointOnly);
        QCOMPARE(readLabelWithSeparator(text.toStdU16String(), separator.toStdU16String()), withSeparator);
        // Takes the point-only reading, so the position column follows pointOnly and not
        // withSeparator.
        QCOMPARE(int(wholePosition(readLabel(text.toStdU16String()))), position);
    }
};

QTEST_APPLESS_MAIN(TestValueText)
#include "test_value_text.moc"
