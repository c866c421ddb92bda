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
    f.window->Servo(0)->moveByUser(130);
    f.link.clear();
}

} // namespace

class TimingTest : public QObject {
    Q_OBJECT
private slots:
    void startsStoppedAtTheNormalPeriod()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QVERIFY(!w.Timer1()->Enabled());
        QCOMPARE(w.Timer1()->Interval(), 20);
        QCOMPARE(w.FrmEdit()->LblPause->text(), QStringLiteral("0 ms"));
    }

    void pauseSlider_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("label");
        QTest::newRow("step 1") << QList<int>{1} << 1 << "20ms";
        QTest::newRow("step 4") << QList<int>{4} << 5 << "100ms";
        QTest::newRow("step 18") << QList<int>{18} << 50 << "1000ms";
        QTest::newRow("step 25") << QList<int>{25} << 250 << "5000ms";
        QTest::newRow("back to 0 has no blank") << QList<int>{25, 0} << 0 << "0ms";
    }

    void pauseSlider()
    {
        QFETCH(QList<int>, moves);
        QFETCH(int, ticks);
        QFETCH(QString, label);
        WindowFixture f;
        FrmProgram &w = f.start();
        for (int step : moves)
            w.FrmEdit()->GSPausa->moveByUser(step);
        QCOMPARE(int(w.state.PauseTicks), ticks);
        QCOMPARE(w.FrmEdit()->LblPause->text(), label);
        QCOMPARE(f.link.wire(), QStringLiteral("000000")); // the start-up preamble only
    }

    // Every pause the slider sets, up to "5000ms", is written within its
    // label, and the label lies clear of the slider and the pause picture.
    void pauseLabelHoldsEveryStep()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QLabel *label = w.FrmEdit()->LblPause;
        QVERIFY(!label->geometry().intersects(w.FrmEdit()->GSPausa->geometry()));
        QVERIFY(!label->geometry().intersects(w.FrmEdit()->Image9->geometry()));
        for (int step = 0; step <= w.FrmEdit()->GSPausa->maximum(); ++step) {
            w.FrmEdit()->GSPausa->moveByUser(step);
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(label->text()).arg(needed).arg(label->contentsRect().width())));
        }
        QCOMPARE(label->text(), QStringLiteral("5000ms"));
    }

    // The label always counts 20 ms a tick, whatever the speed.
    void pauseLabelIgnoresSpeed()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.FrmEdit()->TglSlow2->click();
        w.FrmEdit()->GSPausa->moveByUser(4);
        QCOMPARE(w.FrmEdit()->LblPause->text(), QStringLiteral("100ms"));
        QCOMPARE(w.Timer1()->Interval(), 200);
    }

    void speedToggles_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("on"); // the toggle left on, empty for none
        QTest::newRow("X2 on") << QStringList{"TglRapid"} << 10 << "TglRapid";
        QTest::newRow("X2 on and off") << QStringList{"TglRapid", "TglRapid"} << 20 << "";
        QTest::newRow(":2 on") << QStringList{"TglSlow"} << 40 << "TglSlow";
        QTest::newRow(":10 on") << QStringList{"TglSlow2"} << 200 << "TglSlow2";
        QTest::newRow("X2 then :10") << QStringList{"TglRapid", "TglSlow2"} << 200 << "TglSlow2";
        QTest::newRow("X2, :10, :10 off") << QStringList{"TglRapid", "TglSlow2", "TglSlow2"} << 20 << "";
        QTest::newRow(":10 then :2 then X2") << QStringList{"TglSlow2", "TglSlow", "TglRapid"} << 10 << "TglRapid";
    }

    void speedToggles()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, interval);
        QFETCH(QString, on);
        WindowFixture f;
        FrmProgram &w = f.start();
        const QList<ToggleButton *> toggles{w.FrmEdit()->TglRapid, w.FrmEdit()->TglSlow, w.FrmEdit()->TglSlow2};
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (ToggleButton *toggle : toggles)
            spies << std::make_shared<QSignalSpy>(toggle, &ToggleButton::Click);

        for (const QString &name : clicks)
            w.FrmEdit()->findChild<ToggleButton *>(name)->click();

        QCOMPARE(w.Timer1()->Interval(), interval);
        for (int t = 0; t < toggles.size(); ++t) {
            QCOMPARE(toggles[t]->Value(), toggles[t]->objectName() == on);
            // Rivals switched off from code raise no click of their own.
            QCOMPARE(spies[t]->count(), int(clicks.count(toggles[t]->objectName())));
        }
        QVERIFY(!w.Timer1()->Enabled());
    }

    void tick_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        QTest::newRow("3 leaves 2") << 3 << 2;
        QTest::newRow("goes below 0 between waits") << 0 << -1;
        QTest::newRow("stops at the bottom") << -32768 << -32768;
    }

    void tick()
    {
        QFETCH(int, count);
        QFETCH(int, after);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.state.TickCountdown = std::int16_t(count);
        emit w.Timer1()->Timer();
        QCOMPARE(int(w.state.TickCountdown), after);
    }

    void stoppedClockKeepsTheCount()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Timer1()->setInterval(1);
        w.state.TickCountdown = -7;
        QTest::qWait(20);
        QCOMPARE(int(w.state.TickCountdown), -7);
    }

    // With no pause step a move never waits for a tick: with a clock that
    // would not tick for an hour it still runs all its passes at once.
    void noPauseStepNoWait()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        placeChannel0At130(f);
        w.Timer1()->setInterval(3'600'000);
        w.state.TickCountdown = 5;
        w.TglPlay(0)->click();
        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff0080 ff007f"));
        QCOMPARE(int(w.state.TickCountdown), 5);
        QVERIFY(!w.Timer1()->Enabled());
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
        FrmProgram &w = f.start();
        placeChannel0At130(f);
        w.FrmEdit()->GSPausa->moveByUser(pauseStep);
        w.Timer1()->setInterval(1);

        // A wait ends on the tick that brings the count to 0; ticks between
        // waits take it below 0.
        int waitsEnded = 0;
        int ticksSeen = 0;
        int ticksBeforeLastSend = 0;
        QObject::connect(w.Timer1(), &TickTimer::Timer, [&] {
            ++ticksSeen;
            if (w.state.TickCountdown == 0)
                ++waitsEnded;
            if (f.link.writes().size() < 3)
                ticksBeforeLastSend = ticksSeen;
        });
        w.TglPlay(0)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff0080 ff007f"));
        QCOMPARE(waitsEnded, 3);
        QVERIFY(ticksBeforeLastSend >= 2 * ticks);
        QVERIFY(ticksSeen >= 3 * ticks);
        QVERIFY(!w.Timer1()->Enabled());
    }
};

QTEST_MAIN(TimingTest)
#include "test_timing.moc"
