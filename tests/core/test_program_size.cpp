// The size of a program as saved, and what a program file may hold.
#include "core/program_size.h"

#include <QtTest>

using namespace pelmora;

// Checks how large a program becomes when saved and whether that size is allowed in a program
// file. The size is worked out from the text in memory, with line ends counted as CR LF and other
// characters by their UTF-8 length. A separate table feeds sizes straight into the limit check, so
// its edges can be tested without building huge texts.
class TestProgramSize : public QObject {
    Q_OBJECT

private slots:
    void savedSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("lines");

        QTest::newRow("empty") << "" << qint64(0) << qint64(0);
        // A last line without a line end still counts as a line, so this and the next row both
        // give 1.
        QTest::newRow("one line, not ended") << "000,127" << qint64(7) << qint64(1);
        QTest::newRow("one line, ended") << "000,127\r\n" << qint64(9) << qint64(1);
        QTest::newRow("lone LF saved as CR LF") << "000,127\n" << qint64(9) << qint64(1);
        QTest::newRow("lone CR saved as CR LF") << "000,127\r" << qint64(9) << qint64(1);
        // The first CR stands alone and grows to CR LF; the pair after it stays one end. That
        // makes 1 + 2 + 2 + 1 = 6 bytes in three lines.
        QTest::newRow("CR, then CR LF") << "a\r\r\nb" << qint64(6) << qint64(3);
        QTest::newRow("LF, then CR") << "a\n\rb" << qint64(6) << qint64(3);
        QTest::newRow("line ends only") << "\r\n\n" << qint64(4) << qint64(2);
        // The quote and three plain letters take 4 bytes, the accented one 2.
        QTest::newRow("two-byte character") << QStringLiteral("'Café") << qint64(6) << qint64(1);
        QTest::newRow("three-byte character") << QStringLiteral("'€") << qint64(4) << qint64(1);
        // The two surrogates count together as one 4-byte character, plus 1 for the quote.
        QTest::newRow("surrogate pair") << QStringLiteral("'\U0001F600") << qint64(5) << qint64(1);
        QTest::newRow("lone surrogate, on the safe side") << QString(QChar(0xDC00)) << qint64(2) << qint64(1);
        QTest::newRow("no-break space") << QString(QChar::Nbsp) << qint64(2) << qint64(1);
    }

    void savedSize()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QFETCH(qint64, lines);
        const ProgramSize size = savedProgramSize(text.toStdU16String());
        QCOMPARE(size.bytes, bytes);
        QCOMPARE(size.lines, lines);
    }

    void fits_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<bool>("fits");

        QTest::newRow("empty") << qint64(0) << qint64(0) << true;
        // The limit itself still fits; one byte more in the next row does not.
        QTest::newRow("1 MB") << qint64(1024 * 1024) << qint64(1) << true;
        QTest::newRow("1 MB and a byte") << qint64(1024 * 1024 + 1) << qint64(1) << false;
        // 100,000 lines of 9 bytes are 900,000 bytes, well under the byte limit, so these two rows
        // test the line limit alone.
        QTest::newRow("100,000 lines") << qint64(900000) << qint64(100000) << true;
        QTest::newRow("100,001 lines") << qint64(900009) << qint64(100001) << false;
        QTest::newRow("both at the limit") << qint64(1024 * 1024) << qint64(100000) << true;
    }

    void fits()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, lines);
        QFETCH(bool, fits);
        QCOMPARE(fitsProgramFile(ProgramSize{bytes, lines}), fits);
    }
};

QTEST_APPLESS_MAIN(TestProgramSize)
#include "test_program_size.moc"
