// Linking a pair of channels: the offset, the partner's controls, inversion and unlinking.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

// Links channels through the link toggle and checks the recorded frames, the sliders, the toggles
// and the setup's modified flag. The offset is taken at the moment of linking, and a later master
// move places the partner from it. A frame reads ff, channel, position in hex: ff026e puts channel
// 2 at 110.
class PairLinksTest : public QObject {
    Q_OBJECT
private slots:
    // The offset is partner minus master, rounded half to even. The difference is rounded, not the
    // positions: 121.0 - 100.5 = 20.5 gives 20, whereas rounding the master to 100 first would
    // give 21.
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
        // 1 - 254 = -253 does not fit a signed byte, so the offset is compared as a 16-bit value.
        QTest::newRow("widest below") << 254.0 << 1.0 << -253;
        QTest::newRow("widest above") << 1.0 << 254.0 << 253;
    }

    void linkingTakesTheOffset()
    {
        QFETCH(double, master);
        QFETCH(double, partner);
        QFETCH(int, offset);

        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 2)->setPosition(master);
        servoSlider(w, 3)->setPosition(partner);
        f.link.clear();

        QTest::mouseClick(linkToggle(w, 2), Qt::LeftButton);

        QCOMPARE(channels(w).linkOffset(2), std::int16_t(offset));
        QVERIFY(f.link.writes().isEmpty());
        QCOMPARE(servoSlider(w, 3)->position(), partner);
        QVERIFY(!invertToggle(w, 2)->isHidden());
        QCOMPARE(invertToggle(w, 2)->text(), QStringLiteral("Normal"));
        QVERIFY(allEnabled(w, 3, false));
        QVERIFY(allEnabled(w, 2, true));
        QVERIFY(setupDocument(w).isModified());
    }

    // Both rows move the master from 100 to 110. Direct gives 110 + 20 = 130, hex 82, and the
    // master's own frame goes out before the partner's.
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
        MainWindow &w = f.start();
        servoSlider(w, 2)->setPosition(100);
        servoSlider(w, 3)->setPosition(120);
        linkToggle(w, 2)->click();
        f.link.clear();
        // Linking has marked the setup as changed, so the flag must be down again before the check
        // after the invert click can mean anything.
        setupDocument(w).setModified(false);
        if (invert) {
            invertToggle(w, 2)->click();
            // Inverting moves nothing and sends nothing.
            QVERIFY(f.link.writes().isEmpty());
            QCOMPARE(servoSlider(w, 3)->position(), 120.0);
            QCOMPARE(invertToggle(w, 2)->text(), QStringLiteral("Invert"));
            QVERIFY(setupDocument(w).isModified());
        }

        servoSlider(w, 2)->moveByUser(110);

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(servoSlider(w, 3)->position(), partner);
        QVERIFY(!servoSlider(w, 3)->isEnabled());
    }

    // Unlinking sends one frame for the partner: its own position 120, hex 78, when it is on, and
    // 0 when it is off.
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
        MainWindow &w = f.start();
        servoSlider(w, 2)->setPosition(100);
        servoSlider(w, 3)->setPosition(120);
        if (!partnerOn)
            servoOnToggle(w, 3)->click();
        linkToggle(w, 2)->click();
        invertToggle(w, 2)->click();
        f.link.clear();
        setupDocument(w).setModified(false);

        QTest::mouseClick(linkToggle(w, 2), Qt::LeftButton);

        // The partner is sent the 120 it stood at, not the mirrored 254 - 100 + 20 = 174, although
        // the invert toggle is on.
        QCOMPARE(f.link.wire(), wire);
        QVERIFY(invertToggle(w, 2)->isHidden());
        QVERIFY(invertToggle(w, 2)->isOn());
        QCOMPARE(invertToggle(w, 2)->text(), QStringLiteral("Invert"));
        QVERIFY(allEnabled(w, 3, partnerOn));
        QCOMPARE(currentValueLabel(w, 3)->text(), QStringLiteral("120"));
        QVERIFY(setupDocument(w).isModified());
        QCOMPARE(channels(w).linkOffset(2), std::int16_t(20));

        // Unlinked, the master drives only itself.
        f.link.clear();
        servoSlider(w, 2)->moveByUser(90);
        QCOMPARE(f.link.wire(), QStringLiteral("ff025a"));
    }

    // Switching a linked partner on frees it until the master moves again.
    void partnerSwitchedOnWhileLinked()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The master stands at 127, so linking takes 137 - 127 = 10.
        servoSlider(w, 3)->setPosition(137);
        linkToggle(w, 2)->click();
        servoOnToggle(w, 3)->click();
        // The click before switched the partner off; this one switches it on, which unlocks its
        // controls although the link stays.
        servoOnToggle(w, 3)->click();
        QVERIFY(allEnabled(w, 3, true));
        f.link.clear();
        servoSlider(w, 3)->moveByUser(150);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0396"));

        f.link.clear();
        servoSlider(w, 2)->moveByUser(130);
        // 130 + 10 = 140, hex 8c: the offset from linking still holds, and the partner's own move
        // to 150 has not changed it.
        QCOMPARE(f.link.wire(), QStringLiteral("ff0282 ff038c"));
        QVERIFY(!servoSlider(w, 3)->isEnabled());
    }

    // Every switch-on takes the offset afresh.
    void relinkingTakesANewOffset()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 3)->setPosition(137);
        linkToggle(w, 2)->click();
        linkToggle(w, 2)->click();
        servoSlider(w, 3)->moveByUser(117);
        // With the partner now at 117 and the master still at 127 the offset becomes -10; keeping
        // the first one would give 10.
        linkToggle(w, 2)->click();
        QCOMPARE(channels(w).linkOffset(2), std::int16_t(-10));
    }

    void linksOfOtherPairsStayApart()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Channel 14 drives 15. The loop below takes in the master too, so channel 15 alone may be
        // locked.
        linkToggle(w, 14)->click();
        QVERIFY(allEnabled(w, 15, false));
        for (int i = 0; i < 15; ++i)
            QVERIFY(allEnabled(w, i, true));
        QVERIFY(invertToggle(w, 12)->isHidden());
        QVERIFY(!invertToggle(w, 14)->isHidden());
    }
};

QTEST_MAIN(PairLinksTest)
#include "test_pair_links.moc"
