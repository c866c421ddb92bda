// Windows-1252 both ways: every byte round trips, unencodable characters become "?".
#include "core/cp1252.h"

#include <QtTest>

using namespace pelmora;

// Checks the conversion between Windows-1252 bytes and UTF-16 in both directions. One test pushes
// the whole byte range through and back, a table then pins down chosen characters both ways, and a
// second table covers text that has no byte. That last table is checked in the encoding direction
// alone, because a "?" cannot tell which character it replaced.
class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        std::string bytes;
        // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop
        // would not end.
        for (int b = 0; b < 256; ++b)
            bytes.push_back(char(b));
        const std::u16string text = fromCp1252(bytes);
        // One UTF-16 unit per byte: a byte that was dropped or became two units shows up here.
        QCOMPARE(text.size(), bytes.size());
        QVERIFY(toCp1252(text) == bytes);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("ASCII") << "Servo 0" << QByteArray("Servo 0");
        QTest::newRow("Latin-1 letter") << QStringLiteral("Brazo \u00E9") << QByteArray("Brazo \xE9");
        QTest::newRow("euro sign") << QStringLiteral("\u20AC") << QByteArray("\x80");
        QTest::newRow("quotes and dash") << QStringLiteral("\u201C\u2013\u201D") << QByteArray("\x93\x96\x94");
        QTest::newRow("y with diaeresis") << QStringLiteral("\u0178") << QByteArray("\x9F");
        // A byte without a Windows-1252 character maps to the control code of the same number,
        // which is what lets the full range round trip.
        QTest::newRow("undefined byte 0x81") << QStringLiteral("\u0081") << QByteArray("\x81");
        QTest::newRow("undefined bytes 0x8D 0x8F 0x90 0x9D")
            << QStringLiteral("\u008D\u008F\u0090\u009D") << QByteArray("\x8D\x8F\x90\x9D");
        // Built from a count and a character, since a plain literal would end at the zero and give
        // an empty array.
        QTest::newRow("zero byte") << QString(QChar(0)) << QByteArray(1, '\0');
    }

    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toCp1252(text.toStdU16String())), bytes);
        QCOMPARE(QString::fromStdU16String(fromCp1252(bytes.toStdString())), text);
    }

    void unencodable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("beyond Latin-1") << QStringLiteral("a\u0100b") << QByteArray("a?b");
        // Byte 0x80 already means the euro sign, so U+0080 has no byte left and must not be
        // written as 0x80.
        QTest::newRow("C1 control the euro sign took") << QStringLiteral("\u0080") << QByteArray("?");
        QTest::newRow("C1 control of a defined byte") << QStringLiteral("\u0093") << QByteArray("?");
        QTest::newRow("CJK") << QStringLiteral("\u65E5\u672C") << QByteArray("??");
        // Two UTF-16 units but one character, so one "?" and not two.
        QTest::newRow("surrogate pair is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("lone high surrogate at the end") << QStringLiteral("a") + QChar(0xD83D) << QByteArray("a?");
        QTest::newRow("lone low surrogate") << QChar(0xDE00) + QStringLiteral("b") << QByteArray("?b");
        // The first high surrogate has no partner and gives one "?"; the second pairs with the low
        // one and gives the other.
        QTest::newRow("two high surrogates then a low")
            << QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00) << QByteArray("??");
    }

    void unencodable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toCp1252(text.toStdU16String())), bytes);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
