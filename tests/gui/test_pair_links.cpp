// Linking a pair of channels: the offset, the partner's controls, inversion and unlinking.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

class PairLinksTest : public QObject {
    Q_OBJECT
private slots:
    void linkingTakesTheOffset_data()
    {
        QTest::addColumn<double>("master");
        QTest::addColumn<double>("partner");
        QTest::addColumn<int>("offset");
        QTest::newRow("whole") << 100.0 << 120.0 << 20;
        QTest::newRow("19.5 to even") << 100.5 << 120.0 << 20;
        QTest::newRow("20.5 to even") << 100.5 << 121.0 << 20;
        QTest::newRow("18.5 to even") << 100.5 << 119.0 << 18;
        QTest::newRow("negative -19.5") << 120.0 << 100.5 << -20;
        QTest::newRow("widest below") << 254.0 << 1.0 << -253;
        QTest::newRow("widest above") << 1.0 << 254.0 << 253;
    }

    void linkingTakesTheOffset()
    {
        QFETCH(double, master);
        QFETCH(double, partner);
        QFETCH(int, offset);

        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(2)->setValue(master);
        w.Servo(3)->setValue(partner);
        f.link.clear();

        QTest::mouseClick(w.TglLink(2), Qt::LeftButton);

        QCOMPARE(w.state.LinkOffset[2], std::int16_t(offset));
        QVERIFY(f.link.writes().isEmpty());
        QCOMPARE(w.Servo(3)->Value(), partner);
        QVERIFY(!w.TglInv(2)->isHidden());
        QCOMPARE(w.TglInv(2)->text(), QStringLiteral("Normal"));
        QVERIFY(allEnabled(w, 3, false));
        QVERIFY(allEnabled(w, 2, true));
        QVERIFY(w.state.SetupChanged);
    }

    void linkedPairFollows_data()
    {
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<double>("partner");
        QTest::newRow("direct") << false << "ff026e ff0382" << 130.0;
        // 254 - 110 + 20: a jump from 120.
        QTest::newRow("mirrored") << true << "ff026e ff03a4" << 164.0;
    }

    void linkedPairFollows()
    {
        QFETCH(bool, invert);
        QFETCH(QString, wire);
        QFETCH(double, partner);

        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(2)->setValue(100);
        w.Servo(3)->setValue(120);
        w.TglLink(2)->click();
        f.link.clear();
        w.state.SetupChanged = false;
        if (invert) {
            w.TglInv(2)->click();
            // Inverting moves nothing and sends nothing.
            QVERIFY(f.link.writes().isEmpty());
            QCOMPARE(w.Servo(3)->Value(), 120.0);
            QCOMPARE(w.TglInv(2)->text(), QStringLiteral("Invert"));
            QVERIFY(w.state.SetupChanged);
        }

        w.Servo(2)->moveByUser(110);

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(w.Servo(3)->Value(), partner);
        QVERIFY(!w.Servo(3)->isEnabled());
    }

    void unlinking_data()
    {
        QTest::addColumn<bool>("partnerOn");
        QTest::addColumn<QString>("wire");
        QTest::newRow("partner on") << true << "ff0378";
        QTest::newRow("partner off") << false << "ff0300";
    }

    void unlinking()
    {
        QFETCH(bool, partnerOn);
        QFETCH(QString, wire);

        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(2)->setValue(100);
        w.Servo(3)->setValue(120);
        if (!partnerOn)
            w.ServoON(3)->click();
        w.TglLink(2)->click();
        w.TglInv(2)->click();
        f.link.clear();
        w.state.SetupChanged = false;

        QTest::mouseClick(w.TglLink(2), Qt::LeftButton);

        QCOMPARE(f.link.wire(), wire);
        QVERIFY(w.TglInv(2)->isHidden());
        QVERIFY(w.TglInv(2)->Value());
        QCOMPARE(w.TglInv(2)->text(), QStringLiteral("Invert"));
        QVERIFY(allEnabled(w, 3, partnerOn));
        QCOMPARE(w.LblPreloadServo(3)->text(), QStringLiteral("120"));
        QVERIFY(w.state.SetupChanged);
        QCOMPARE(w.state.LinkOffset[2], std::int16_t(20));

        // Unlinked, the master drives only itself.
        f.link.clear();
        w.Servo(2)->moveByUser(90);
        QCOMPARE(f.link.wire(), QStringLiteral("ff025a"));
    }

    // Switching a linked partner on frees it until the master moves again.
    void partnerSwitchedOnWhileLinked()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(3)->setValue(137);
        w.TglLink(2)->click();
        w.ServoON(3)->click();
        w.ServoON(3)->click();
        QVERIFY(allEnabled(w, 3, true));
        f.link.clear();
        w.Servo(3)->moveByUser(150);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0396"));

        f.link.clear();
        w.Servo(2)->moveByUser(130);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0282 ff038c"));
        QVERIFY(!w.Servo(3)->isEnabled());
    }

    // Every switch-on takes the offset afresh.
    void relinkingTakesANewOffset()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(3)->setValue(137);
        w.TglLink(2)->click();
        w.TglLink(2)->click();
        w.Servo(3)->moveByUser(117);
        w.TglLink(2)->click();
        QCOMPARE(w.state.LinkOffset[2], std::int16_t(-10));
    }

    void linksOfOtherPairsStayApart()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.TglLink(14)->click();
        QVERIFY(allEnabled(w, 15, false));
        for (int i = 0; i < 15; ++i)
            QVERIFY(allEnabled(w, i, true));
        QVERIFY(w.TglInv(12)->isHidden());
        QVERIFY(!w.TglInv(14)->isHidden());
    }
};

QTEST_MAIN(PairLinksTest)
#include "test_pair_links.moc"
