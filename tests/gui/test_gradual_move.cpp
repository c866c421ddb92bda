// The live gradual move: what it sends through sendPosition, which channels
// it visits, and the clock it holds while it runs.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// The values sent to one channel, in order.
QList<int> sentTo(const RecordingLink &link, int channel)
{
    QList<int> values;
    for (const QByteArray &message : link.writes())
        if (message.size() == 3 && quint8(message[0]) == 0xff && message[1] == channel)
            values << quint8(message[2]);
    return values;
}

// Counts the passes of a move: with a pause step of one tick, each pass
// ends with exactly one tick that brings the count to 0.
struct PassCounter {
    int passes = 0;
    explicit PassCounter(MainWindow &w)
    {
        choosePauseTicks(w, 1);
        tickTimer(w)->setInterval(1);
        QObject::connect(tickTimer(w), &TickTimer::tick, tickTimer(w), [this, &w] {
            if (motionClock(w).countdown() == 0)
                ++passes;
        });
    }
};

} // namespace

class GradualMoveTest : public QObject {
    Q_OBJECT
private slots:
    void sendsEveryPassThroughSendPosition()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(130);
        servoSlider(w, 2)->moveByUser(125);
        f.link.clear();
        setupDocument(w).setModified(false);

        gradualMove(w).setStartPose(filledPose(127));
        gradualMove(w).goToStartPose();

        // Three passes, channels in order within each pass.
        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff027d ff0080 ff027e ff007f ff027f"));
        QCOMPARE(currentValueLabel(w, 0)->text(), QStringLiteral("127"));
        QCOMPARE(currentValueLabel(w, 2)->text(), QStringLiteral("127"));
        QCOMPARE(servoSlider(w, 0)->position(), 127.0);
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(!tickTimer(w)->isRunning());
    }

    // The partner is never visited and its own target is ignored, but its
    // distance sets the number of passes; it moves only with its master.
    void linkedPartnerFollowsAndCounts()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(130);
        servoSlider(w, 1)->moveByUser(100);
        linkToggle(w, 0)->setOn(true);
        channels(w).setLinkOffset(0, 0);
        f.link.clear();
        PassCounter counter(w);

        gradualMove(w).setStartPose(filledPose(127));
        gradualMove(w).goToStartPose();

        QCOMPARE(counter.passes, 27);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff0181 ff0080 ff0180 ff007f ff017f"));
        QVERIFY(!tickTimer(w)->isRunning());
    }

    // Only an even channel leads a pair: an odd channel's link, which only a
    // setup file gives, skips nothing.
    void oddChannelLinkSkipsNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 1)->moveByUser(129);
        servoSlider(w, 2)->moveByUser(129);
        PanelSetup links;
        links.link[1] = true;
        channels(w).applyLinks(links);
        f.link.clear();

        gradualMove(w).setStartPose(filledPose(127));
        gradualMove(w).goToStartPose();
        QCOMPARE(f.link.wire(), QStringLiteral("ff0180 ff0280 ff017f ff027f"));
    }

    void nothingToMoveSendsNothingAndNeverYields()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        bool otherEventRan = false;
        // Ends with this test, so the event that never ran cannot fire later
        // into a finished test.
        QObject thisTest;
        QTimer::singleShot(0, &thisTest, [&] { otherEventRan = true; });

        gradualMove(w).setStartPose(filledPose(127));
        gradualMove(w).goToStartPose();

        QCOMPARE(f.link.wire(), QString());
        QVERIFY(!otherEventRan);
        QVERIFY(!tickTimer(w)->isRunning());
        QVERIFY(!setupDocument(w).isModified());
    }

    // A start pose never recorded is all 0: every channel is driven down one
    // unit a pass, and the last pass asks for 0, which the slider keeps at
    // its lower bound.
    void unrecordedStartPoseDrivesToTheLowerBound()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        gradualMove(w).goToStartPose();
        for (int i = 0; i < 16; ++i) {
            const QList<int> values = sentTo(f.link, i);
            QCOMPARE(values.size(), 127);
            QCOMPARE(values.first(), 126);
            QCOMPARE(values.mid(125), QList<int>({1, 1}));
            QCOMPARE(currentValueLabel(w, i)->text(), QStringLiteral("1"));
        }
        QCOMPARE(f.link.writes().size(), 16 * 127);
    }

    // The start is read from the current-value label, whose decimal
    // separator follows the user's locale; only "." reads as a point.
    void fractionalStart_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("decimal point keeps the fraction") << QLocale::c() << QList<int>{99, 100};
        QTest::newRow("decimal comma reads the whole part")
            << QLocale(QLocale::German, QLocale::Germany) << QList<int>{99, 100, 101};
    }

    void fractionalStart()
    {
        QFETCH(QLocale, locale);
        QFETCH(QList<int>, sent);
        QLocale::setDefault(locale);
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(130);
        servoSlider(w, 3)->setPosition(99.6);
        channels(w).sendPosition(3);
        f.link.clear();

        gradualMove(w).setStartPose(filledPose(127));
        gradualMove(w).setStartPose(withPosition(gradualMove(w).startPose(), 3, 101));
        gradualMove(w).goToStartPose();
        QLocale::setDefault(QLocale::c());

        QCOMPARE(sentTo(f.link, 3), sent);
        QCOMPARE(sentTo(f.link, 0), QList<int>({129, 128, 127}));
    }

    // A move started inside another's yield runs to its end; the outer one
    // then goes on from its own positions, and the clock keeps running for it.
    void nestedMoveKeepsTheClockForTheOuterOne()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(130);
        memoryStoreToggle(w, 1)->click();
        servoSlider(w, 0)->moveByUser(120);
        f.link.clear();

        bool clockOnDuringOuter = false;
        bool clockOnAfterInner = false;
        QTimer::singleShot(0, &w, [&] {
            clockOnDuringOuter = tickTimer(w)->isRunning();
            memoryRecallToggle(w, 1)->click();
            clockOnAfterInner = tickTimer(w)->isRunning();
        });
        memoryRecallToggle(w, 0)->click();

        QVERIFY(clockOnDuringOuter);
        QVERIFY(clockOnAfterInner);
        QVERIFY(!tickTimer(w)->isRunning());
        QCOMPARE(sentTo(f.link, 0),
                 QList<int>({121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 122, 123, 124, 125, 126, 127}));
        QCOMPARE(currentValueLabel(w, 0)->text(), QStringLiteral("127"));
        QVERIFY(memoryRecallToggle(w, 1)->isOn());
        QVERIFY(!memoryRecallToggle(w, 0)->isOn());
    }
};

QTEST_MAIN(GradualMoveTest)
#include "test_gradual_move.moc"
