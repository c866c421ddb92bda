// Opening the controller link at start-up and switching ports.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;
using Kind = RecordingLink::Event::Kind;

class ControllerLinkTest : public QObject {
    Q_OBJECT
private slots:
    void startupWithPort2Working()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QCOMPARE(f.link.wire(2), QStringLiteral("000000"));
        QCOMPARE(f.link.wire(1), QString());
        QCOMPARE(w.state.CommPortNumber, 2);
        QVERIFY(w.OptComm2()->isEnabled());
        QVERIFY(w.OptComm2()->isChecked());
    }

    void startupFallsBackToPort1()
    {
        WindowFixture f;
        f.link.failingPorts = {2};
        FrmProgram &w = f.start();
        // Two writes of three zero bytes each, both on port 1.
        QCOMPARE(f.link.writes(1).size(), 2);
        QCOMPARE(f.link.wire(1), QStringLiteral("000000 000000"));
        QCOMPARE(w.state.CommPortNumber, 1);
        QVERIFY(w.OptComm2()->isChecked());
        QVERIFY(!w.OptComm2()->isEnabled());
        QVERIFY(w.OptComm1()->isEnabled());
        QVERIFY(!w.OptComm1()->isChecked());
        QVERIFY(w.linkMessage()->text().isEmpty());
    }

    void noUsablePortAtAll()
    {
        WindowFixture f;
        f.link.failingPorts = {1, 2};
        FrmProgram &w = f.start();
        QVERIFY(f.link.writes().isEmpty());
        QVERIFY(w.linkMessage()->text().contains(QStringLiteral("port 1 refused")));
        // The panel stays usable; messages are dropped, not queued.
        w.Servo(2)->moveByUser(100);
        QVERIFY(f.link.writes().isEmpty());
        QCOMPARE(w.LblPreloadServo(2)->text(), QStringLiteral("100"));
    }

    void choosingPorts_data()
    {
        QTest::addColumn<bool>("port2Fails");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("setupChanged");
        QTest::addColumn<QList<Kind>>("events");
        // After the fallback, Com 1: nothing closed or reopened, nothing written.
        QTest::newRow("com1 after fallback") << true << "1" << 1 << true << QList<Kind>{};
        // Port 2 in use, Com 1: switch without preamble, setup changed.
        QTest::newRow("com1 from port 2") << false << "1" << 1 << true << QList<Kind>{Kind::Close, Kind::Open};
        // Port 1 chosen, then Com 2: switch back, setup flag left as it was
        // (cleared before each click).
        QTest::newRow("com2 from chosen port 1")
            << false << "12" << 2 << false << QList<Kind>{Kind::Close, Kind::Open, Kind::Close, Kind::Open};
        QTest::newRow("com2 while on port 2") << false << "2" << 2 << false << QList<Kind>{};
    }

    void choosingPorts()
    {
        QFETCH(bool, port2Fails);
        QFETCH(QString, clicks);
        QFETCH(int, port);
        QFETCH(bool, setupChanged);
        QFETCH(QList<Kind>, events);

        WindowFixture f;
        if (port2Fails)
            f.link.failingPorts = {2};
        FrmProgram &w = f.start();
        f.link.clear();
        for (QChar c : clicks) {
            QRadioButton *option = c == QLatin1Char('1') ? w.OptComm1() : w.OptComm2();
            if (c == QLatin1Char('2'))
                f.link.failingPorts.clear();
            w.state.SetupChanged = false;
            QTest::mouseClick(option, Qt::LeftButton);
        }
        QCOMPARE(w.OptComm1()->isChecked(), clicks.endsWith(QLatin1Char('1')));
        QCOMPARE(w.state.CommPortNumber, port);
        QCOMPARE(f.link.port(), port);
        QCOMPARE(w.state.SetupChanged, setupChanged);
        QCOMPARE(f.link.kinds(), events);
    }
};

QTEST_MAIN(ControllerLinkTest)
#include "test_controller_link.moc"
