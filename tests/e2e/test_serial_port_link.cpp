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
            const Message m = MoveMessage(n % 16, 1 + n * 2);
            mapped.link.write(m);
            sent.append(reinterpret_cast<const char *>(m.data()), qsizetype(m.size()));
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
        mapped.link.write(MoveMessage(1, 10));
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.close();
        QVERIFY(!mapped.link.isOpen());
        mapped.link.write(MoveMessage(2, 20));
        QVERIFY(mapped.link.open(nullptr));
        mapped.link.write(MoveMessage(3, 30));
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
        mapped.link.write(MoveMessage(0, 1));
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
            mapped.link.write(MoveMessage(0, 100));
        ::tcflow(pty.slave(), TCOON);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.at(0).at(0).toString().contains(pty.slavePath()), qPrintable(problems.at(0).at(0).toString()));
        QVERIFY(!mapped.link.isOpen());
        mapped.link.write(MoveMessage(0, 100));
        QCOMPARE(problems.size(), 1);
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
            mapped.link.write(MoveMessage(0, 100));
        QCOMPARE(problems.size(), 1);
        QVERIFY(!mapped.link.isOpen());
    }
};

QTEST_MAIN(SerialPortLinkTest)
#include "test_serial_port_link.moc"
