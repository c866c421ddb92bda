// The tick clock: ticks, the speed toggles, the pause step and the waits of a move.
#include <QLabel>
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// Channel 0 starts 3 units away from the untouched memory 0, so recalling
// memory 0 runs three passes: 129, 128, 127.
void placeChannel0At130(WindowFixture &f)
{
    // The recall runs one pass per unit of distance, so 130 against a remembered 127 gives the
    // three writes the wait cases count.
    servoSlider(*f.window, 0)->moveByUser(130);
    // Drops the start-up preamble and anything the move itself wrote, so that later checks of the
    // wire see only the recall.
    f.link.clear();
}

} // namespace

// Each case builds its own window, so speed, pause step and countdown never carry over from one
// case or data row to the next.
class TimingTest : public QObject {
    Q_OBJECT
private slots:
    void startsStoppedAtTheNormalPeriod()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QVERIFY(!tickTimer(w)->isRunning());
        QCOMPARE(tickTimer(w)->interval(), 20);
        QCOMPARE(editPage(w)->pauseStepLabel->text(), QStringLiteral("0 ms"));
    }

    // Slider positions are not tick counts: position 4 stands for 5 ticks and position 25 for 250.
    // The label is the ticks times 20 ms, so 5 ticks read "100ms".
    void pauseSlider_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("label");
        QTest::newRow("step 1") << QList<int>{1} << 1 << "20ms";
        QTest::newRow("step 4") << QList<int>{4} << 5 << "100ms";
        QTest::newRow("step 18") << QList<int>{18} << 50 << "1000ms";
        QTest::newRow("step 25") << QList<int>{25} << 250 << "5000ms";
        // The label starts as "0 ms", with a blank, so the slider has to leave 0 and return before
        // the text without one appears.
        QTest::newRow("back to 0 has no blank") << QList<int>{25, 0} << 0 << "0ms";
    }

    void pauseSlider()
    {
        QFETCH(QList<int>, moves);
        QFETCH(int, ticks);
        QFETCH(QString, label);
        WindowFixture f;
        MainWindow &w = f.start();
        for (int step : moves)
            editPage(w)->pauseStepSlider->moveByUser(step);
        QCOMPARE(int(motionClock(w).pauseTicks()), ticks);
        QCOMPARE(editPage(w)->pauseStepLabel->text(), label);
        QCOMPARE(f.link.wire(), QStringLiteral("000000")); // the start-up preamble only
    }

    // Every pause the slider sets, up to "5000ms", is written within its
    // label, and the label lies clear of the slider and the pause picture.
    void pauseLabelHoldsEveryStep()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QLabel *label = editPage(w)->pauseStepLabel;
        QVERIFY(!label->geometry().intersects(editPage(w)->pauseStepSlider->geometry()));
        QVERIFY(!label->geometry().intersects(editPage(w)->insertPauseButton->geometry()));
        // Every position is tried because the widest text depends on the font's digits and need
        // not be the largest number.
        for (int step = 0; step <= editPage(w)->pauseStepSlider->maximum(); ++step) {
            editPage(w)->pauseStepSlider->moveByUser(step);
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(label->text()).arg(needed).arg(label->contentsRect().width())));
        }
        // The loop leaves the slider at its maximum, so this also proves that the longest pause
        // was among the texts measured.
        QCOMPARE(label->text(), QStringLiteral("5000ms"));
    }

    // The label always counts 20 ms a tick, whatever the speed.
    void pauseLabelIgnoresSpeed()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        editPage(w)->slowerToggle->click();
        editPage(w)->pauseStepSlider->moveByUser(4);
        // Position 4 is 5 ticks: the label stays at 5 x 20 = 100 ms, though at the 200 ms interval
        // those ticks take a full second.
        QCOMPARE(editPage(w)->pauseStepLabel->text(), QStringLiteral("100ms"));
        QCOMPARE(tickTimer(w)->interval(), 200);
    }

    // Intervals derive from the normal 20 ms: halved to 10, doubled to 40, or ten times as long at
    // 200. Switching the last toggle off returns to 20, not to the speed chosen before it.
    void speedToggles_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("on"); // the toggle left on, empty for none
        QTest::newRow("X2 on") << QStringList{"fastToggle"} << 10 << "fastToggle";
        QTest::newRow("X2 on and off") << QStringList{"fastToggle", "fastToggle"} << 20 << "";
        QTest::newRow(":2 on") << QStringList{"slowToggle"} << 40 << "slowToggle";
        QTest::newRow(":10 on") << QStringList{"slowerToggle"} << 200 << "slowerToggle";
        QTest::newRow("X2 then :10") << QStringList{"fastToggle", "slowerToggle"} << 200 << "slowerToggle";
        QTest::newRow("X2, :10, :10 off") << QStringList{"fastToggle", "slowerToggle", "slowerToggle"} << 20 << "";
        QTest::newRow(":10 then :2 then X2") << QStringList{"slowerToggle", "slowToggle", "fastToggle"} << 10 << "fastToggle";
    }

    void speedToggles()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, interval);
        QFETCH(QString, on);
        WindowFixture f;
        MainWindow &w = f.start();
        const QList<ToggleButton *> toggles{editPage(w)->fastToggle, editPage(w)->slowToggle, editPage(w)->slowerToggle};
        QList<std::shared_ptr<QSignalSpy>> spies;
        // The spies are attached before the first click, so their counts can be compared with the
        // whole click list.
        for (ToggleButton *toggle : toggles)
            spies << std::make_shared<QSignalSpy>(toggle, &ToggleButton::clickedByUser);

        for (const QString &name : clicks)
            editPage(w)->findChild<ToggleButton *>(name)->click();

        QCOMPARE(tickTimer(w)->interval(), interval);
        for (int t = 0; t < toggles.size(); ++t) {
            // With an empty name in the row no toggle matches, so all three must be off.
            QCOMPARE(toggles[t]->isOn(), toggles[t]->objectName() == on);
            // Rivals switched off from code raise no click of their own.
            QCOMPARE(spies[t]->count(), int(clicks.count(toggles[t]->objectName())));
        }
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void tick_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        QTest::newRow("3 leaves 2") << 3 << 2;
        QTest::newRow("goes below 0 between waits") << 0 << -1;
        // -32768 is the lowest 16-bit value; one more step down would wrap to 32767 and turn a
        // spent count into a very long wait.
        QTest::newRow("stops at the bottom") << -32768 << -32768;
    }

    void tick()
    {
        QFETCH(int, count);
        QFETCH(int, after);
        WindowFixture f;
        MainWindow &w = f.start();
        motionClock(w).setCountdown(std::int16_t(count));
        // The signal is raised by hand, so exactly one tick happens and the result does not depend
        // on real time.
        emit tickTimer(w)->tick();
        QCOMPARE(int(motionClock(w).countdown()), after);
    }

    void stoppedClockKeepsTheCount()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // At 1 ms a running clock would tick several times during the 20 ms wait below, so an
        // unchanged count shows that setting the interval does not start it.
        tickTimer(w)->setInterval(1);
        motionClock(w).setCountdown(-7);
        QTest::qWait(20);
        QCOMPARE(int(motionClock(w).countdown()), -7);
    }

    // With no pause step a move never waits for a tick: with a clock that
    // would not tick for an hour it still runs all its passes at once.
    void noPauseStepNoWait()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        placeChannel0At130(f);
        tickTimer(w)->setInterval(3'600'000);
        // A marker value: a wait would load its own count over it, and a tick would lower it, so
        // finding 5 afterwards rules out both.
        motionClock(w).setCountdown(5);
        memoryRecallToggle(w, 0)->click();
        // The last byte of each write is the position in hex: 81, 80 and 7f are 129, 128 and 127.
        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff0080 ff007f"));
        QCOMPARE(int(motionClock(w).countdown()), 5);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void everyPassWaitsThePauseStep_data()
    {
        QTest::addColumn<int>("pauseStep");
        QTest::addColumn<int>("ticks");
        QTest::newRow("1 tick") << 1 << 1;
        QTest::newRow("3 ticks") << 3 << 3;
        QTest::newRow("5 ticks") << 4 << 5;
    }

    void everyPassWaitsThePauseStep()
    {
        QFETCH(int, pauseStep);
        QFETCH(int, ticks);
        WindowFixture f;
        MainWindow &w = f.start();
        placeChannel0At130(f);
        editPage(w)->pauseStepSlider->moveByUser(pauseStep);
        // Set after the pause step, to keep the case short; the waits are counted in ticks, so
        // their number does not depend on the interval.
        tickTimer(w)->setInterval(1);

        // A wait ends on the tick that brings the count to 0; ticks between
        // waits take it below 0.
        int waitsEnded = 0;
        int ticksSeen = 0;
        int ticksBeforeLastSend = 0;
        // Slots run in the order they were connected, so this one sees the count already lowered
        // by a slot connected during start().
        QObject::connect(tickTimer(w), &TickTimer::tick, [&] {
            ++ticksSeen;
            if (motionClock(w).countdown() == 0)
                ++waitsEnded;
            // Overwritten on each tick until the third write is out, so it ends as the number of
            // ticks seen before that write.
            if (f.link.writes().size() < 3)
                ticksBeforeLastSend = ticksSeen;
        });
        // The checks follow with no wait of their own, so the click has to return only after all
        // three passes and their waits are done.
        memoryRecallToggle(w, 0)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff0080 ff007f"));
        QCOMPARE(waitsEnded, 3);
        // At least two whole waits come before the third write: with 5 ticks a wait that is 10
        // ticks, and 15 for the whole move. The bounds are minimums because ticks between waits
        // are counted too.
        QVERIFY(ticksBeforeLastSend >= 2 * ticks);
        QVERIFY(ticksSeen >= 3 * ticks);
        QVERIFY(!tickTimer(w)->isRunning());
    }
};

// Supplies a main() with a QApplication, which the widgets in these cases need.
QTEST_MAIN(TimingTest)
#include "test_timing.moc"
