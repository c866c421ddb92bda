// The panel setup file: byte-for-byte encoding, decoding, and the files it refuses.
#include "core/setup_file.h"

#include <QtEndian>
#include <QtTest>

#include <bit>
#include <cstring>
#include <limits>

using namespace pelmora;

// Checks the panel setup file in both directions against bytes laid out by hand, so that encoder
// and decoder cannot merely agree with each other. knownPanel is the input, knownFile its 1314
// bytes, and knownPanelAsRead what decoding gives, with texts at their record width. The three
// describe one panel and have to change together. The tests for ignored, accepted and refused
// input patch a copy of those bytes. The metatype declaration lets the error type serve as a test
// data column.
Q_DECLARE_METATYPE(SetupDecodeError)

namespace {

// Sixteen different values, so a channel read from the wrong place shows up. The fractions show
// that the file keeps positions as doubles, not as whole steps.
const double Positions[16] = {1.0, 127.0, 127.5, 254.0, 99.6, 100.25, 3.0, 200.0,
                              126.5, 150.0, 1.5, 253.75, 64.0, 32.0, 16.0, 8.0};

QString servoName(int i)
{
    // Both forms are seven characters long, so one blank fills any of these names to the eight of
    // its record.
    return i < 10 ? QStringLiteral("Servo %1").arg(i) : QStringLiteral("Servo%1").arg(i);
}

// A panel with a value of its own in every field.
PanelSetup knownPanel()
{
    PanelSetup panel;
    panel.port = 1;
    for (int i = 0; i < 16; ++i) {
        panel.positions[i] = Positions[i];
        panel.servoOn[i] = i % 3 != 0;
        panel.lower[i] = 1;
        panel.upper[i] = 254;
        panel.servoNames[i] = servoName(i).toStdU16String();
        panel.oldValues[i] = i % 2 == 0 ? u"" : u"127";
        panel.currentValues[i] = i == 0 ? u"90" : u"127";
    }
    // Channel 2 has both flags, 4 and 15 only link, 7 only invert, so swapping the two flags would
    // be noticed.
    panel.link[2] = panel.invert[2] = true;
    panel.link[4] = true;
    panel.invert[7] = true;
    panel.link[15] = true;
    // Three texts that test the record: a letter outside ASCII, a name longer than eight
    // characters, and a character that has no single-byte form.
    panel.servoNames[3] = u"Brazo \u00E9";
    panel.servoNames[4] = u"Shoulder left";
    panel.servoNames[5] = u"Arm \U0001F600";
    for (auto &memory : panel.memories)
        memory.fill(127);
    // The last channel of the first memory and the first channel of the second are neighbours in
    // the file, at 273 and 274. Swapping the order of memories and channels would move them apart.
    panel.memories[0][15] = 200;
    panel.memories[1][0] = 201;
    for (int m = 0; m < MemoryCount; ++m)
        panel.memoryNames[m] = QStringLiteral("Memo %1").arg(m + 1).toStdU16String();
    panel.memoryNames[19] = u"A very long memory name";
    return panel;
}

// The same panel as a file gives it back: every text filled to its record.
PanelSetup knownPanelAsRead()
{
    PanelSetup panel = knownPanel();
    for (int i = 0; i < 16; ++i) {
        // The loop writes plain names for all sixteen channels, so the special names 3 to 5 have
        // to be set after it.
        panel.servoNames[i] = (servoName(i) + ' ').toStdU16String();
        // An empty text comes back as three blanks, not as empty: decoding does not trim.
        panel.oldValues[i] = i % 2 == 0 ? u"   " : u"127";
        panel.currentValues[i] = i == 0 ? u"90 " : u"127";
    }
    panel.servoNames[3] = u"Brazo \u00E9 ";
    panel.servoNames[4] = u"Shoulder";
    // The character lost in encoding comes back as one question mark, then three blanks fill the
    // eight places.
    panel.servoNames[5] = u"Arm ?   ";
    for (int m = 0; m < MemoryCount; ++m)
        panel.memoryNames[m] = QStringLiteral("Memo %1").arg(m + 1).leftJustified(12).toStdU16String();
    panel.memoryNames[19] = u"A very long ";
    return panel;
}

// Builds a file image in memory by writing values at absolute offsets. It starts as 1314 zero
// bytes and nothing checks the offsets, so a caller must stay inside that size.
class FileBuilder {
public:
    FileBuilder() : bytes_(1314, '\0') {}

    void int16(int at, qint16 value) { qToLittleEndian(value, bytes_.data() + at); }
    // The double goes through its 64-bit pattern so that the byte order is fixed as little-endian
    // on any host.
    void float64(int at, double value) { qToLittleEndian(std::bit_cast<quint64>(value), bytes_.data() + at); }
    void byte(int at, quint8 value) { bytes_[at] = char(value); }
    // Writes a four-byte header, the tag 8 and the character count, then the text with no
    // terminator. An eight-character name therefore takes 12 bytes, a twelve-character one 16 and
    // a three-character one 7.
    void record(int at, const QByteArray &text)
    {
        int16(at, 8);
        int16(at + 2, qint16(text.size()));
        std::memcpy(bytes_.data() + at + 4, text.constData(), size_t(text.size()));
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The file of knownPanel(), laid out byte by byte from the format's offsets.
QByteArray knownFile()
{
    FileBuilder file;
    file.int16(0, 1);
    for (int i = 0; i < 16; ++i) {
        file.float64(2 + 8 * i, Positions[i]);
        // On is written as -1, which sets both bytes to 0xFF.
        file.int16(130 + 2 * i, i % 3 != 0 ? -1 : 0);
        // Limits are interleaved, lower then upper for each channel: channel 5 has them at 172 and
        // 173.
        file.byte(162 + 2 * i, 1);
        file.byte(163 + 2 * i, 254);
        file.record(578 + 12 * i, (servoName(i) + ' ').toLatin1());
        file.record(1090 + 14 * i, i % 2 == 0 ? "   " : "127");
        // The old and current value of a channel stand side by side, seven bytes each, which gives
        // the step of 14. The last record ends at 1097 + 210 + 7 = 1314, the end of the file.
        file.record(1097 + 14 * i, i == 0 ? "90 " : "127");
    }
    // Link and invert alternate as 16-bit values, four bytes a channel: channel 2 has link at 202
    // and invert at 204.
    file.int16(194 + 4 * 2, -1);
    file.int16(196 + 4 * 2, -1);
    file.int16(194 + 4 * 4, -1);
    file.int16(196 + 4 * 7, -1);
    file.int16(194 + 4 * 15, -1);
    // The accented letter takes a single byte, 0xE9. These records overwrite the ones from the
    // loop, so they must come later.
    file.record(578 + 12 * 3, "Brazo \xE9 ");
    file.record(578 + 12 * 4, "Shoulder");
    file.record(578 + 12 * 5, "Arm ?   ");
    // Twenty memories of sixteen bytes fill 258 to 577. The two odd values below have to follow
    // this fill.
    for (int at = 258; at < 578; ++at)
        file.byte(at, 127);
    file.byte(273, 200);
    file.byte(274, 201);
    for (int m = 0; m < 20; ++m)
        file.record(770 + 16 * m, QStringLiteral("Memo %1").arg(m + 1).leftJustified(12).toLatin1());
    file.record(770 + 16 * 19, "A very long ");
    return file.bytes();
}

SetupDecodeResult decode(const QByteArray &bytes)
{
    // The span only views the array's bytes, so the array has to live until the call returns.
    return decodePanelSetup(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      std::size_t(bytes.size())));
}

QByteArray encode(const PanelSetup &panel)
{
    const SetupBytes bytes = encodePanelSetup(panel);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

class TestSetupFile : public QObject {
    Q_OBJECT

private slots:
    void encodesByteForByte()
    {
        const QByteArray encoded = encode(knownPanel());
        const QByteArray expected = knownFile();
        // Ends the test on a wrong size, which keeps the indexing below within both arrays.
        QCOMPARE(encoded.size(), 1314);
        for (int at = 0; at < expected.size(); ++at) {
            // Stops at the first difference and names its offset, which can be looked up in
            // knownFile.
            if (encoded[at] != expected[at])
                QFAIL(qPrintable(QStringLiteral("byte %1: 0x%2, expected 0x%3")
                                     .arg(at)
                                     .arg(quint8(encoded[at]), 2, 16, QChar('0'))
                                     .arg(quint8(expected[at]), 2, 16, QChar('0'))));
        }
    }

    void decodesWithFilledTexts()
    {
        const SetupDecodeResult result = decode(knownFile());
        QVERIFY(result.setup);
        QVERIFY(*result.setup == knownPanelAsRead());
        // These repeat part of the comparison above, but on failure they print the text, where
        // comparing whole panels only says that something differs.
        QCOMPARE(QString::fromStdU16String(result.setup->servoNames[0]), "Servo 0 ");
        QCOMPARE(QString::fromStdU16String(result.setup->currentValues[0]), "90 ");
        QCOMPARE(QString::fromStdU16String(result.setup->oldValues[0]), "   ");
    }

    void readBackWritesTheSameFile()
    {
        // Texts already at record width must pass through the encoder unchanged, so a second save
        // neither pads nor cuts them again.
        QCOMPARE(encode(*decode(knownFile()).setup), knownFile());
    }

    void ignoresWhatTheFormatLeavesUnread()
    {
        QByteArray file = knownFile();
        // Brings the file to 2000 bytes. Extra length is accepted, while a missing byte is not.
        file.append(QByteArray(686, '\xA5'));
        file[578] = 'x';      // tag of the first servo name
        // The count drops from 8 to 0, yet the name must still be read in full: text lengths come
        // from the layout, not from the header.
        file[578 + 2] = '\0'; // its count
        // The high byte of a count, turning 12 into 0x7F0C. A reader that believed it would run
        // far past the record.
        file[770 + 3] = '\x7F';
        file[1090 + 2] = '\x63';
        const SetupDecodeResult result = decode(file);
        QVERIFY(result.setup);
        QVERIFY(*result.setup == knownPanelAsRead());
    }

    void anyNonZeroBooleanIsOn()
    {
        QByteArray file = knownFile();
        file[130] = '\x01';            // channel 0 on, as 1
        // Sets only the high byte, so a test of the low byte alone would miss it.
        file[194 + 4 * 1 + 1] = '\x80'; // channel 1 linked, as 0x8000
        const SetupDecodeResult result = decode(file);
        QVERIFY(result.setup);
        QVERIFY(result.setup->servoOn[0]);
        QVERIFY(result.setup->link[1]);
        QVERIFY(!result.setup->invert[1]);
    }

    // The outer ends, and pairs only one apart at either end.
    void acceptsLimitsAtTheirBounds()
    {
        QByteArray file = knownFile();
        // Three pairs for channels 0 to 2: 253 and 254, 1 and 2, 1 and 254. The literal holds no
        // zero byte, so its length is found correctly.
        file.replace(162, 6, QByteArray("\xFD\xFE\x01\x02\x01\xFE"));
        const SetupDecodeResult result = decode(file);
        QVERIFY(result.setup);
        QCOMPARE(int(result.setup->lower[0]), 253);
        QCOMPARE(int(result.setup->upper[0]), 254);
        QCOMPARE(int(result.setup->lower[1]), 1);
        QCOMPARE(int(result.setup->upper[1]), 2);
        QCOMPARE(int(result.setup->lower[2]), 1);
        QCOMPARE(int(result.setup->upper[2]), 254);
    }

    // In each row the known file is cut to length and then overwritten with patch from offset at.
    // Apart from the two short files, only the patched bytes can be the cause of the refusal.
    void refuses_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<SetupDecodeError>("error");

        // Bytes in file order, lowest first, so the sign and exponent stand at the end.
        const QByteArray nan = QByteArray::fromHex("000000000000f87f");
        QTest::newRow("empty") << 0 << 0 << QByteArray() << SetupDecodeError::TooShort;
        QTest::newRow("one byte short") << 1313 << 0 << QByteArray() << SetupDecodeError::TooShort;
        // The explicit length is needed because a zero byte would otherwise end the literal.
        QTest::newRow("port 0") << 1314 << 0 << QByteArray("\x00\x00", 2) << SetupDecodeError::BadPort;
        QTest::newRow("port 3") << 1314 << 0 << QByteArray("\x03\x00", 2) << SetupDecodeError::BadPort;
        QTest::newRow("port -1") << 1314 << 0 << QByteArray("\xFF\xFF", 2) << SetupDecodeError::BadPort;
        // Little-endian 256. Read in the wrong byte order it would be 1, a valid port.
        QTest::newRow("port 256") << 1314 << 0 << QByteArray("\x00\x01", 2) << SetupDecodeError::BadPort;
        QTest::newRow("lower limit 0") << 1314 << 162 + 2 * 5 << QByteArray(1, '\0') << SetupDecodeError::BadLimit;
        QTest::newRow("lower limit 254") << 1314 << 162 + 2 * 5 << QByteArray("\xFE") << SetupDecodeError::BadLimit;
        QTest::newRow("upper limit 0") << 1314 << 163 + 2 * 5 << QByteArray(1, '\0') << SetupDecodeError::BadLimit;
        QTest::newRow("upper limit 255, last channel")
            << 1314 << 163 + 2 * 15 << QByteArray("\xFF") << SetupDecodeError::BadLimit;
        // Both 100, each within range alone: the lower limit must be strictly below the upper.
        QTest::newRow("lower limit equal to upper")
            << 1314 << 162 + 2 * 5 << QByteArray("\x64\x64") << SetupDecodeError::BadLimit;
        QTest::newRow("lower limit above upper")
            << 1314 << 162 + 2 * 5 << QByteArray("\xC8\x64") << SetupDecodeError::BadLimit;
        QTest::newRow("crossed at the outer ends, last channel")
            << 1314 << 162 + 2 * 15 << QByteArray("\xFD\x01") << SetupDecodeError::BadLimit;
        QTest::newRow("position NaN") << 1314 << 2 + 8 * 3 << nan << SetupDecodeError::BadPosition;
        QTest::newRow("position infinity")
            << 1314 << 2 + 8 * 15 << QByteArray::fromHex("000000000000f07f") << SetupDecodeError::BadPosition;
        QTest::newRow("position minus infinity")
            << 1314 << 2 << QByteArray::fromHex("000000000000f0ff") << SetupDecodeError::BadPosition;
        // The added 4 skips the record header, so the three characters replace the text itself.
        QTest::newRow("old value 9e9") << 1314 << 1090 + 4 << QByteArray("9e9") << SetupDecodeError::BadLabel;
        // Starts at 1311, so the patch covers the last three bytes of the file.
        QTest::newRow("current value -1, last channel")
            << 1314 << 1097 + 14 * 15 + 4 << QByteArray("-1 ") << SetupDecodeError::BadLabel;
    }

    void refuses()
    {
        QFETCH(int, length);
        QFETCH(int, at);
        QFETCH(QByteArray, patch);
        QFETCH(SetupDecodeError, error);
        QByteArray file = knownFile().left(length);
        // Replaces as many bytes as it inserts, so the length stays as cut; an empty patch changes
        // nothing.
        file.replace(at, patch.size(), patch);
        const SetupDecodeResult result = decode(file);
        QVERIFY(!result.setup);
        QCOMPARE(result.error, error);
    }

    void fixedWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");

        QTest::newRow("filled") << "Servo 0" << 8 << "Servo 0 ";
        QTest::newRow("exact") << "Servo10" << 7 << "Servo10";
        QTest::newRow("cut") << "Shoulder left" << 8 << "Shoulder";
        QTest::newRow("empty") << "" << 3 << "   ";
        QTest::newRow("trailing blanks kept") << "90 " << 3 << "90 ";
        // The text has four UTF-16 units but three characters, and the width counts characters.
        QTest::newRow("character beyond the basic plane counts once")
            << QStringLiteral("a\U0001F600b") << 3 << QStringLiteral("a\U0001F600b");
        // Two characters here are three UTF-16 units, so the result can hold more units than the
        // width asked for.
        QTest::newRow("never cut inside a character")
            << QStringLiteral("a\U0001F600b") << 2 << QStringLiteral("a\U0001F600");
    }

    void fixedWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdU16String(pelmora::fixedWidth(text.toStdU16String(), std::size_t(length))),
                 expected);
    }
};

QTEST_APPLESS_MAIN(TestSetupFile)
#include "test_setup_file.moc"
