// The real program at start-up, its two ports on pseudo-terminals or on
// paths that do not exist: which port hears the zero preamble, and how often.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/pseudo_terminal.h"

using pelmora::testing::PseudoTerminal;

namespace {

constexpr int ArrivalTimeoutMs = 20000;
// After the expected bytes, how long a port must stay silent.
constexpr int QuietMs = 300;

} // namespace

class StartupPortsTest : public QObject {
    Q_OBJECT
private slots:
    void preambleReachesTheOpenedPort_data()
    {
        QTest::addColumn<bool>("port1Present");
        QTest::addColumn<bool>("port2Present");
        QTest::addColumn<bool>("port2TakesNothing");
        QTest::addColumn<QByteArray>("onPort1");
        QTest::addColumn<QByteArray>("onPort2");
        const QByteArray preamble(3, '\0');
        QTest::newRow("both ports") << true << true << false << QByteArray() << preamble;
        // Start-up resumes with the preamble after the failed opening of
        // port 2, so port 1 hears it twice.
        QTest::newRow("no port 2") << true << false << false << preamble + preamble << QByteArray();
        // A port 2 that opens but takes no preamble falls back too; start-up
        // resumes after the preamble, so port 1 hears it once.
        QTest::newRow("port 2 takes nothing") << true << true << true << preamble << QByteArray();
        QTest::newRow("no port at all") << false << false << false << QByteArray() << QByteArray();
    }

    void preambleReachesTheOpenedPort()
    {
        QFETCH(bool, port1Present);
        QFETCH(bool, port2Present);
        QFETCH(bool, port2TakesNothing);
        QFETCH(QByteArray, onPort1);
        QFETCH(QByteArray, onPort2);

        PseudoTerminal port1;
        PseudoTerminal port2;
        QVERIFY(port1.isValid() && port2.isValid());
        if (port2TakesNothing)
            QCOMPARE(::tcflow(port2.slave(), TCOOFF), 0);
        QTemporaryDir nowhere;
        const QString missing = nowhere.filePath(QStringLiteral("no-such-device"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELMORA_COM1"), port1Present ? port1.slavePath() : missing);
        env.insert(QStringLiteral("PELMORA_COM2"), port2Present ? port2.slavePath() : missing);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(PELMORA_EXECUTABLE), {});
        QVERIFY(program.waitForStarted(ArrivalTimeoutMs));
        const auto stop = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });

        const QByteArray got1 = port1.read(onPort1.size(), ArrivalTimeoutMs);
        ::tcflow(port2.slave(), TCOON);
        const QByteArray got2 = port2.read(onPort2.size(), ArrivalTimeoutMs);
        QCOMPARE(got2.toHex(' '), onPort2.toHex(' '));
        QCOMPARE(got1.toHex(' '), onPort1.toHex(' '));
        QCOMPARE(port2.read(1, QuietMs).toHex(' '), QByteArray());
        QCOMPARE(port1.read(1, QuietMs).toHex(' '), QByteArray());

        // The About dialog is up and the program keeps running, port or not.
        QVERIFY2(!program.waitForFinished(QuietMs), program.readAll().constData());
        QCOMPARE(program.state(), QProcess::Running);
    }
};

QTEST_MAIN(StartupPortsTest)
#include "test_startup_ports.moc"
