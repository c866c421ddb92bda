// The wire messages: the bytes of a move and of switching a servo on or off.
#include "core/messages.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace pelmora;

// Checks the three bytes sent to the servo controller: 0xFF, the channel and the position. One
// table drives plain moves through rounding and clamping; the other shows that switching on
// encodes like a move while switching off sends position 0. The declaration here lets whole
// messages be stored as test table columns, and the printing helper below makes a failed
// comparison readable.
Q_DECLARE_METATYPE(Message)

namespace QTest {
// QCOMPARE looks for this specialization when values differ, and frees the result with delete[];
// hence the copy made by qstrdup.
template <>
char *toString(const Message &message)
{
    return qstrdup(QByteArray(reinterpret_cast<const char *>(message.data()), int(message.size()))
                       .toHex(' ')
                       .constData());
}
} // namespace QTest

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void moveMessage_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("value");
        QTest::addColumn<Message>("expected");

        QTest::newRow("whole value") << 2 << 100.0 << Message{0xFF, 0x02, 0x64};
        // A half goes to the even neighbour: 127.5 becomes 128, 0x80, while 126.5 in the next row
        // becomes 126, 0x7E.
        QTest::newRow("half up to even") << 3 << 127.5 << Message{0xFF, 0x03, 0x80};
        QTest::newRow("half down to even") << 3 << 126.5 << Message{0xFF, 0x03, 0x7E};
        // Narrowed to a float this would become 127.5 and round up to 128, so it shows the
        // rounding works on the full double.
        QTest::newRow("just below a half") << 3 << 127.49999999999999 << Message{0xFF, 0x03, 0x7F};
        QTest::newRow("last channel, top position") << 15 << 254.0 << Message{0xFF, 0x0F, 0xFE};
        QTest::newRow("bottom position") << 0 << 1.0 << Message{0xFF, 0x00, 0x01};
        QTest::newRow("254.5 stays 254") << 4 << 254.5 << Message{0xFF, 0x04, 0xFE};
        // 255 would be 0xFF, the same as the first byte of a message; positions therefore end at
        // 254, 0xFE.
        QTest::newRow("255 never becomes the sync byte") << 1 << 255.0 << Message{0xFF, 0x01, 0xFE};
        QTest::newRow("260 clamped") << 1 << 260.0 << Message{0xFF, 0x01, 0xFE};
        QTest::newRow("huge clamped") << 1 << 1e300 << Message{0xFF, 0x01, 0xFE};
        QTest::newRow("-3 clamped") << 1 << -3.0 << Message{0xFF, 0x01, 0x00};
        QTest::newRow("0.5 to even 0") << 1 << 0.5 << Message{0xFF, 0x01, 0x00};
        // NaN fails ordinary range comparisons, so it needs a defined outcome of its own: position
        // 0.
        QTest::newRow("NaN") << 1 << std::nan("") << Message{0xFF, 0x01, 0x00};
        QTest::newRow("minus infinity")
            << 1 << -std::numeric_limits<double>::infinity() << Message{0xFF, 0x01, 0x00};
    }

    void moveMessage()
    {
        QFETCH(int, channel);
        QFETCH(double, value);
        QFETCH(Message, expected);
        // The namespace is spelled out because the test method of the same name hides the
        // function.
        QCOMPARE(pelmora::moveMessage(channel, value), expected);
    }

    void onOffMessage_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("value");
        QTest::addColumn<Message>("expected");

        QTest::newRow("on at 200") << true << 200.0 << Message{0xFF, 0x03, 0xC8};
        QTest::newRow("on rounds as a move") << true << 127.5 << Message{0xFF, 0x03, 0x80};
        QTest::newRow("on clamps as a move") << true << 255.0 << Message{0xFF, 0x03, 0xFE};
        // 200 would be 0xC8; when switching off, the value plays no part and the last byte is 0.
        QTest::newRow("off whatever the slider holds") << false << 200.0 << Message{0xFF, 0x03, 0x00};
        QTest::newRow("off at 127.5") << false << 127.5 << Message{0xFF, 0x03, 0x00};
    }

    void onOffMessage()
    {
        QFETCH(bool, on);
        QFETCH(double, value);
        QFETCH(Message, expected);
        // The channel is fixed at 3, which is the 0x03 in the rows above.
        QCOMPARE(pelmora::onOffMessage(3, on, value), expected);
    }
};

QTEST_APPLESS_MAIN(TestMessages)
#include "test_messages.moc"
