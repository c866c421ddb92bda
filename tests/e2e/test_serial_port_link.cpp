// The real serial link on pseudo-terminals: exact bytes, pacing to the
// line, and a device that stops taking data or goes away.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <termios.h>

#include "platform/serial_port_link.h"
#include "support/pseudo_terminal.h"

using namespace pelmora;
using pelmora::testing::PseudoTerminal;

namespace {

constexpr int ArrivalTimeoutMs = 10000;
// How long a read waits for bytes that are already on their way.
constexpr int QuietMs = 500;

QByteArray bytesOf(const Message &message)
{
    return QByteArray(reinterpret_cast<const char *>(message.data()), qsizetype(message.size()));
}

// A link on port 1 with the device mapped to the given path.
struct MappedLink {
    explicit MappedLink(const QString &device)
    {
        qputenv("PELMORA_COM1", device.toLocal8Bit());
        link.setPortNumber(1);
    }
    ~MappedLink() { qunsetenv("PELMORA_COM1"); }
    SerialPortLink link;
};

} // namespace

class SerialPortLinkTest : public QObject {
    Q_OBJECT
private slots:
    void deviceOfEachPort_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<QString>("device");
        QTest::newRow("port 1") << 1 << QByteArray() << QStringLiteral("/dev/ttyS0");
        QTest::newRow("port 2") << 2 << QByteArray() << QStringLiteral("/dev/ttyS1");
        QTest::newRow("port 1 mapped") << 1 << QByteArray("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("port 2 mapped") << 2 << QByteArray("/dev/pts/7") << QStringLiteral("/dev/pts/7");
    }

    void deviceOfEachPort()
    {
        QFETCH(int, port);
        QFETCH(QByteArray, override);
        QFETCH(QString, device);
        const char *variable = port == 1 ? "PELMORA_COM1" : "PELMORA_COM2";
        if (override.isEmpty())
            qunsetenv(variable);
        else
            qputenv(variable, override);
        QCOMPARE(deviceForPort(port), device);
        qunsetenv(variable);
    }

    void messagesArriveWholeAndInOrder()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        MappedLink mapped(pty.slavePath());
        QString error;
        QVERIFY2(mapped.link.open(&error), qPrintable(error));

        // More than the backlog allows at once, so later writes must wait
        // for the line, and none may be lost or reordered while waiting.
        QByteArray sent;
        for (int n = 0; n < 100; ++n) {
            const Message m = moveMessage(n % 16, 1 + n * 2);
            mapped.link.write(m);
            sent.append(bytesOf(m));
            QVERIFY2(mapped.link.backlog() <= SerialPortLink::MaxBacklog,
                     qPrintable(QString::number(mapped.link.backlog())));
        }
        QCOMPARE(pty.read(sent.size(), ArrivalTimeoutMs).toHex(' '), sent.toHex(' '));
        QVERIFY(mapped.link.isOpen());
    }

    void writesWhileClosedAreDropped()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        MappedLink mapped(pty.slavePath());
        mapped.link.write(moveMessage(1, 10));
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.close();
        QVERIFY(!mapped.link.isOpen());
        mapped.link.write(moveMessage(2, 20));
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.write(moveMessage(3, 30));
        QCOMPARE(pty.read(4, 500).toHex(' '), QByteArray("ff 03 1e"));
    }

    void missingDeviceFailsToOpen()
    {
        QTemporaryDir nowhere;
        const QString missing = nowhere.filePath(QStringLiteral("no-such-device"));
        MappedLink mapped(missing);
        QSignalSpy problems(&mapped.link, &SerialLink::problem);
        QString error;
        QVERIFY(!mapped.link.open(&error));
        QVERIFY2(error.startsWith(missing + QStringLiteral(": ")), qPrintable(error));
        QVERIFY(!mapped.link.isOpen());
        mapped.link.write(moveMessage(0, 1));
        QVERIFY(problems.isEmpty());
    }

    void deviceThatTakesNothingIsDropped()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        MappedLink mapped(pty.slavePath());
        QVERIFY(mapped.link.open(nullptr));
        QSignalSpy problems(&mapped.link, &SerialLink::problem);
        // Output stopped at the terminal: every write is refused from now on.
        QCOMPARE(::tcflow(pty.slave(), TCOOFF), 0);
        for (int n = 0; n < 100 && problems.isEmpty(); ++n)
            mapped.link.write(moveMessage(0, 100));
        ::tcflow(pty.slave(), TCOON);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.at(0).at(0).toString().contains(pty.slavePath()), qPrintable(problems.at(0).at(0).toString()));
        QVERIFY(!mapped.link.isOpen());
        mapped.link.write(moveMessage(0, 100));
        QCOMPARE(problems.size(), 1);
    }

    // A device that stops taking bytes in the middle of a message: the rest of
    // that message goes to the same device first once it takes bytes again,
    // never to another device, and is not lost while the device still refuses.
    void messageTakenInPartIsFinishedOnReopen()
    {
        PseudoTerminal pty;
        PseudoTerminal other;
        QVERIFY(pty.isValid() && other.isValid());
        MappedLink mapped(pty.slavePath());
        qputenv("PELMORA_COM2", other.slavePath().toLocal8Bit());
        const auto unmap = qScopeGuard([] { qunsetenv("PELMORA_COM2"); });
        QVERIFY(mapped.link.open(nullptr));
        QSignalSpy problems(&mapped.link, &SerialLink::problem);

        // A full terminal whose master then reads a little: the kernel frees
        // room for some hundred messages and then refuses in the middle of one,
        // its buffers holding no whole number of messages.
        const qsizetype filler = pty.fillUntilFull();
        constexpr qsizetype readBack = 1024;
        QCOMPARE(pty.makeRoom(readBack, ArrivalTimeoutMs), readBack);
        const QByteArray move = bytesOf(moveMessage(5, 44));
        qsizetype moves = 0;
        for (; problems.isEmpty() && moves < 100000; ++moves)
            mapped.link.write(moveMessage(5, 44));
        QCOMPARE(problems.size(), 1);
        QVERIFY(!mapped.link.isOpen());

        // Opened again while the device refuses everything: the rest stays
        // owed, and the new message, of which nothing went out, is dropped.
        QCOMPARE(::tcflow(pty.slave(), TCOOFF), 0);
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.write(moveMessage(6, 60));
        QCOMPARE(::tcflow(pty.slave(), TCOON), 0);
        QCOMPARE(problems.size(), 2);

        const QByteArray taken = pty.read(filler - readBack + 3 * moves, QuietMs).mid(filler - readBack);
        QVERIFY2(taken.size() % 3 != 0, "the device took part of a message");
        QCOMPARE(taken.toHex(' '), move.repeated(moves).left(taken.size()).toHex(' '));

        mapped.link.setPortNumber(2);
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.write(moveMessage(3, 30));
        QCOMPARE(other.read(4, QuietMs).toHex(' '), QByteArray("ff 03 1e"));

        mapped.link.setPortNumber(1);
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.write(moveMessage(3, 31));
        const QByteArray rest = move.repeated(moves).mid(taken.size()) + bytesOf(moveMessage(3, 31));
        QCOMPARE(pty.read(rest.size() + 1, QuietMs).toHex(' '), rest.toHex(' '));
        QCOMPARE(problems.size(), 2);
    }

    void deviceThatGoesAwayIsDropped()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        MappedLink mapped(pty.slavePath());
        QVERIFY(mapped.link.open(nullptr));
        QSignalSpy problems(&mapped.link, &SerialLink::problem);
        pty.closeMaster();
        for (int n = 0; n < 100 && problems.isEmpty(); ++n)
            mapped.link.write(moveMessage(0, 100));
        QCOMPARE(problems.size(), 1);
        QVERIFY(!mapped.link.isOpen());
    }
};

QTEST_MAIN(SerialPortLinkTest)
#include "test_serial_port_link.moc"
