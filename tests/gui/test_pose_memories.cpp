// Storing the sliders into a pose memory and recalling it by a gradual move.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// Returns the memories, in rising order, whose toggle is on in the row that the given function
// looks up. Comparing with a one-element list thus also proves that the other toggles are off.
QList<int> onToggles(MainWindow &w, ToggleButton *(*row)(const QWidget &, int))
{
    QList<int> on;
    for (int m = 0; m < 20; ++m)
        if (row(w, m)->isOn())
            on << m;
    return on;
}

} // namespace

// Stores slider positions into memories and recalls them by clicks on the two toggle rows. A store
// copies the sliders and sends nothing; a recall moves step by step and its click returns when the
// move is done, so frames are checked right after it. In either row the memory used last is the
// one whose toggle is on.
class PoseMemoriesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row. storedByte() changes the
    // default locale of the whole process, which must not reach the tests that follow.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void storeCopiesTheSlidersAndSendsNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(10);
        servoSlider(w, 15)->moveByUser(254);
        // Switches toggle 2 on, so that the store into 7 has one to switch off.
        memoryStoreToggle(w, 2)->click();
        f.link.clear();
        setupDocument(w).setModified(false);

        memoryStoreToggle(w, 7)->click();

        Pose expected;
        expected.fill(127);
        expected[0] = 10;
        expected[15] = 254;
        QCOMPARE(poseMemories(w).memories()[7], expected);
        QCOMPARE(onToggles(w, &memoryStoreToggle), QList<int>({7}));
        QVERIFY(onToggles(w, &memoryRecallToggle).isEmpty());
        QVERIFY(setupDocument(w).isModified());
        QCOMPARE(f.link.wire(), QString());
    }

    // Clicking the toggle that is on flips it off; the store switches it on again.
    void storingAgainLeavesTheToggleOn()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        memoryStoreToggle(w, 4)->click();
        servoSlider(w, 3)->moveByUser(90);
        memoryStoreToggle(w, 4)->click();
        QCOMPARE(onToggles(w, &memoryStoreToggle), QList<int>({4}));
        QCOMPARE(int(poseMemories(w).memories()[4][3]), 90);
    }

    void storedByte_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("stored");
        const QLocale point = QLocale::c();
        // A locale with a decimal comma. Under it the fraction is cut off, not rounded: 126.7 is
        // stored as 126, while the C locale gives 127.
        const QLocale comma(QLocale::German, QLocale::Germany);
        QTest::newRow("point, whole") << point << 200.0 << 200;
        QTest::newRow("point, 127.5 to even 128") << point << 127.5 << 128;
        QTest::newRow("point, 126.5 to even 126") << point << 126.5 << 126;
        QTest::newRow("point, 126.7 rounds up") << point << 126.7 << 127;
        QTest::newRow("comma, whole") << comma << 200.0 << 200;
        QTest::newRow("comma, 127.5 loses its fraction") << comma << 127.5 << 127;
        QTest::newRow("comma, 126.7 loses its fraction") << comma << 126.7 << 126;
    }

    void storedByte()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(int, stored);
        // Set before the window is built, because a new default locale reaches only locale objects
        // created afterwards.
        QLocale::setDefault(locale);
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 5)->setPosition(value);
        memoryStoreToggle(w, 0)->click();
        QCOMPARE(int(poseMemories(w).memories()[0][5]), stored);
    }

    void recallOfAnUntouchedMemoryGoesTo127()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 0)->moveByUser(130);
        servoSlider(w, 2)->moveByUser(125);
        f.link.clear();

        memoryRecallToggle(w, 9)->click();

        // The move takes three steps, the larger of the distances 3 and 2. Channel 0 goes 129,
        // 128, 127. Channel 2 sends its 125 again in the first step, then 126 and 127, so both
        // arrive together.
        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff027d ff0080 ff027e ff007f ff027f"));
        QCOMPARE(onToggles(w, &memoryRecallToggle), QList<int>({9}));
        QVERIFY(onToggles(w, &memoryStoreToggle).isEmpty());
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void recallMovesToTheStoredPose()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 4)->moveByUser(131);
        memoryStoreToggle(w, 3)->click();
        servoSlider(w, 4)->moveByUser(127);
        // Memory 0 is untouched and the sliders are at 127, so this moves nothing; it only puts on
        // a toggle for the next recall to switch off.
        memoryRecallToggle(w, 0)->click();
        f.link.clear();

        memoryRecallToggle(w, 3)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0480 ff0481 ff0482 ff0483"));
        QCOMPARE(onToggles(w, &memoryRecallToggle), QList<int>({3}));
        QCOMPARE(servoSlider(w, 4)->position(), 131.0);
    }

    // The recall takes its targets when it starts: a store into the same
    // memory while it runs changes the memory, not the move.
    void storeDuringRecallKeepsTheRunningTargets()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 4)->moveByUser(131);
        memoryStoreToggle(w, 3)->click();
        servoSlider(w, 4)->moveByUser(127);
        f.link.clear();
        bool stored = false;
        connect(servoSlider(w, 4), &QSlider::valueChanged, &w, [&] {
            if (!stored) {
                stored = true;
                // Posted to the event loop, so the store happens after the current step and not in
                // the middle of it. The flag keeps later steps from storing again.
                QTimer::singleShot(0, &w, [&] { memoryStoreToggle(w, 3)->click(); });
            }
        });

        memoryRecallToggle(w, 3)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0480 ff0481 ff0482 ff0483"));
        // The store saw the slider after its first step, 127 + 1, while the move still went on to
        // 131.
        QCOMPARE(int(poseMemories(w).memories()[3][4]), 128);
    }

    // All distances are 0, yet the toggles switch; a second click on the
    // toggle that is on recalls again and leaves it on.
    void storeThenRecallSendsNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 6)->moveByUser(40);
        memoryStoreToggle(w, 11)->click();
        // Sets the toggle without a recall. A click would have moved channel 6 to 127, and
        // recalling memory 11 would then send frames.
        memoryRecallToggle(w, 2)->setOn(true);
        f.link.clear();

        memoryRecallToggle(w, 11)->click();
        QCOMPARE(onToggles(w, &memoryRecallToggle), QList<int>({11}));
        memoryRecallToggle(w, 11)->click();
        QCOMPARE(onToggles(w, &memoryRecallToggle), QList<int>({11}));

        QCOMPARE(f.link.wire(), QString());
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void nameEditsMarkTheSetupChanged()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // Memories are indexed from 0 but named from 1.
        QCOMPARE(memoryNameBox(w, 12)->text(), QStringLiteral("Memo 13"));
        setupDocument(w).setModified(false);
        QTest::keyClicks(memoryNameBox(w, 12), QStringLiteral("x"));
        QVERIFY(setupDocument(w).isModified());
        setupDocument(w).setModified(false);
        // A name set from code marks the setup just as typing does.
        memoryNameBox(w, 0)->setText(QStringLiteral("Wave"));
        QVERIFY(setupDocument(w).isModified());
    }
};

QTEST_MAIN(PoseMemoriesTest)
#include "test_pose_memories.moc"
