// The servo slider: every move of the user raises one change per new
// position, whichever way it is made; a value set from code raises none.
#include <QtTest>

#include <QWheelEvent>
#include <functional>
#include <utility>

#include "platform/event_loop.h"
#include "platform/servo_slider.h"
#include "support/keyboard.h"
#include "support/pointer.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

QPoint handleCentre(const QSlider &slider)
{
    return partRect(slider, QStyle::SC_SliderHandle).center();
}

// A point in the track, a few pixels from its top or bottom end: well away
// from the knob in the middle.
QPoint trackNearEnd(const QSlider &slider, bool top)
{
    const QRect groove = partRect(slider, QStyle::SC_SliderGroove);
    return {groove.center().x(), top ? groove.top() + 3 : groove.bottom() - 3};
}

// Presses the handle and queues the moves, so that they arrive while the
// handler of the first new position yields; then lets go.
void dragBy(QSlider &slider, const QList<int> &steps)
{
    const QPoint grip = handleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    for (int dy : steps)
        postMove(slider, grip + QPoint(0, dy));
    deliverPosted();
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, grip + QPoint(0, steps.last()));
}

// A slider as the servo panel has it, with a handler that records what it
// reads and yields as the move road does.
struct RecordedSlider {
    ServoSlider slider{Qt::Vertical};
    QList<double> changes;
    // Runs once inside the next change's handler, as events that a yield handles.
    std::function<void()> duringYield;

    RecordedSlider()
    {
        slider.setRange(1, 254);
        slider.setPosition(127.0);
        slider.resize(50, 300);
        slider.show();
        QObject::connect(&slider, &ServoSlider::userChanged, [this] {
            changes << slider.position();
            if (duringYield) {
                const auto run = std::exchange(duringYield, {});
                run();
            }
            yieldToEventLoop();
        });
    }
};

// How the steps of stepsBackToBack reach the slider.
enum class StepInput { PostedKeys, ClickedKeys, PostedWheel };

// How the clicks of clickInTheTrackSendsOnce reach the slider.
enum class ClickArrival {
    // All together: each press and release after the first arrive while
    // the handler of the first move yields, as the event loop hands them on.
    BackToBack,
    // Each click's release, and the next click's press, arrive inside the
    // handler of the move that click's press made.
    InTheHandler,
    // Each click arrives, press and release together, once the one before is done.
    Apart,
};

} // namespace

class ServoSliderTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("changes");
        QTest::newRow("up") << int(Qt::Key_Up) << 127.0 << QList<double>{128};
        QTest::newRow("down") << int(Qt::Key_Down) << 127.0 << QList<double>{126};
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 127.0 << QList<double>{137};
        QTest::newRow("home") << int(Qt::Key_Home) << 127.0 << QList<double>{1};
        QTest::newRow("end") << int(Qt::Key_End) << 127.0 << QList<double>{254};
        QTest::newRow("up at the bound") << int(Qt::Key_Up) << 254.0 << QList<double>{};
        // A fraction set from code: the first key takes it to a whole position.
        QTest::newRow("down from a fraction") << int(Qt::Key_Down) << 127.5 << QList<double>{127};
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(double, start);
        QFETCH(QList<double>, changes);
        RecordedSlider s;
        s.slider.setPosition(start);
        QTest::keyClick(&s.slider, Qt::Key(key));
        QCOMPARE(s.changes, changes);
    }

    void wheel()
    {
        RecordedSlider s;
        const QPoint at = handleCentre(s.slider);
        QWheelEvent notch(at, s.slider.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&s.slider, &notch);
        QCOMPARE(s.changes.size(), 1);
        QCOMPARE(s.changes.last(), double(s.slider.value()));
        QVERIFY(s.slider.value() > 127);
    }

    // Key presses and wheel notches, back to back: posted ones arrive while
    // the handler of the step before yields. Every step the knob takes is
    // one message on the wire, each a step on from the one before.
    void stepsBackToBack_data()
    {
        QTest::addColumn<StepInput>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("direction");
        QTest::newRow("posted Down keys") << StepInput::PostedKeys << int(Qt::Key_Down) << 40 << -1;
        QTest::newRow("posted Up keys") << StepInput::PostedKeys << int(Qt::Key_Up) << 40 << 1;
        QTest::newRow("clicked Down keys") << StepInput::ClickedKeys << int(Qt::Key_Down) << 40 << -1;
        QTest::newRow("posted wheel notches up") << StepInput::PostedWheel << 0 << 20 << 1;
        QTest::newRow("posted wheel notches down") << StepInput::PostedWheel << 0 << 20 << -1;
    }

    void stepsBackToBack()
    {
        QFETCH(StepInput, input);
        QFETCH(int, key);
        QFETCH(int, count);
        QFETCH(int, direction);
        WindowFixture f;
        MainWindow &w = f.start();
        ServoSlider &slider = *servoSlider(w, 2);
        f.link.clear();

        switch (input) {
        case StepInput::PostedKeys:
            postKeys(slider, Qt::Key(key), count);
            deliverPosted();
            break;
        case StepInput::ClickedKeys:
            for (int n = 0; n < count; ++n)
                QTest::keyClick(&slider, Qt::Key(key));
            break;
        case StepInput::PostedWheel:
            postWheel(slider, handleCentre(slider), direction * count);
            deliverPosted();
            break;
        }

        const int step = input == StepInput::PostedWheel ? QApplication::wheelScrollLines() * slider.singleStep()
                                                         : slider.singleStep();
        QStringList expected;
        for (int n = 1; n <= count; ++n)
            expected << QString::asprintf("ff02%02x", 127 + direction * step * n);
        QCOMPARE(f.link.wire(), expected.join(QLatin1Char(' ')));
        QCOMPARE(slider.value(), 127 + direction * step * count);
        QCOMPARE(slider.position(), double(slider.value()));
        QCOMPARE(currentValueLabel(w, 2)->text(), QString::number(slider.value()));
    }

    // A click in the groove pages towards it; a middle click jumps there. The
    // release arrives with the press, inside the yield of the move's handler:
    // the move is made once, and the knob is let go.
    void clickInTheGroove_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("top");
        QTest::newRow("left, above the knob") << int(Qt::LeftButton) << true;
        QTest::newRow("left, below the knob") << int(Qt::LeftButton) << false;
        QTest::newRow("middle, above the knob") << int(Qt::MiddleButton) << true;
        QTest::newRow("middle, below the knob") << int(Qt::MiddleButton) << false;
    }

    void clickInTheGroove()
    {
        QFETCH(int, button);
        QFETCH(bool, top);
        RecordedSlider s;
        click(s.slider, trackNearEnd(s.slider, top), Qt::MouseButton(button));
        QTest::qWait(pastRepeatDelayMs);
        QCOMPARE(s.changes.size(), 1);
        QCOMPARE(s.changes.last(), double(s.slider.value()));
        QVERIFY(top ? s.slider.value() > 127 : s.slider.value() < 127);
        QVERIFY(!s.slider.isSliderDown());
    }

    // On the panel: one page step on the wire for each click in the track,
    // and nothing more once the button is up.
    void clickInTheTrackSendsOnce_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<ClickArrival>("arrival");
        QTest::addColumn<QString>("wire");
        using A = ClickArrival;
        QTest::newRow("below the knob") << false << 1 << A::BackToBack << "ff0275";
        QTest::newRow("above the knob") << true << 1 << A::BackToBack << "ff0289";
        QTest::newRow("2 back to back, above the knob") << true << 2 << A::BackToBack << "ff0289 ff0293";
        QTest::newRow("2 back to back, below the knob") << false << 2 << A::BackToBack << "ff0275 ff026b";
        QTest::newRow("3 back to back, above the knob") << true << 3 << A::BackToBack << "ff0289 ff0293 ff029d";
        QTest::newRow("5 back to back, below the knob")
            << false << 5 << A::BackToBack << "ff0275 ff026b ff0261 ff0257 ff024d";
        QTest::newRow("10 back to back, above the knob")
            << true << 10 << A::BackToBack
            << "ff0289 ff0293 ff029d ff02a7 ff02b1 ff02bb ff02c5 ff02cf ff02d9 ff02e3";
        QTest::newRow("2 in the handler, above the knob") << true << 2 << A::InTheHandler << "ff0289 ff0293";
        QTest::newRow("2 in the handler, below the knob") << false << 2 << A::InTheHandler << "ff0275 ff026b";
        QTest::newRow("5 in the handler, above the knob")
            << true << 5 << A::InTheHandler << "ff0289 ff0293 ff029d ff02a7 ff02b1";
        QTest::newRow("2 apart, above the knob") << true << 2 << A::Apart << "ff0289 ff0293";
        QTest::newRow("5 apart, below the knob") << false << 5 << A::Apart << "ff0275 ff026b ff0261 ff0257 ff024d";
    }

    void clickInTheTrackSendsOnce()
    {
        QFETCH(bool, top);
        QFETCH(int, clicks);
        QFETCH(ClickArrival, arrival);
        QFETCH(QString, wire);
        WindowFixture f;
        MainWindow &w = f.start();
        ServoSlider &slider = *servoSlider(w, 2);
        const QPoint at = trackNearEnd(slider, top);
        f.link.clear();

        // Presses and releases in turn, the first a press.
        int arrived = 0;
        const auto arrive = [&] {
            if (arrived++ % 2 == 0)
                postPress(slider, at);
            else
                postRelease(slider, at);
        };
        QObject handlerScope;
        if (arrival == ClickArrival::InTheHandler) {
            // After the panel's own handler of each move: the release of
            // the press that made it, and the next click's press.
            QObject::connect(&slider, &ServoSlider::userChanged, &handlerScope, [&] {
                if (arrived == 2 * clicks)
                    return;
                do
                    arrive();
                while (arrived < 2 * clicks && arrived % 2 == 0);
                deliverPosted();
            });
            arrive();
        } else {
            while (arrived < 2 * clicks) {
                arrive();
                if (arrival == ClickArrival::Apart && arrived % 2 == 0)
                    deliverPosted();
            }
        }
        deliverPosted();
        QCOMPARE(f.link.wire(), wire);

        QTest::qWait(pastRepeatDelayMs);
        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(currentValueLabel(w, 2)->text(), QString::number(slider.value()));
        QVERIFY(!slider.isSliderDown());
    }

    // A press held in the track repeats its page step towards the pointer,
    // and the repeat ends with the release.
    void heldPressRepeatsUntilRelease()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        ServoSlider &slider = *servoSlider(w, 2);
        const QPoint at = trackNearEnd(slider, false);
        postPress(slider, at);
        QTest::qWait(pastRepeatDelayMs);
        const auto held = f.link.writes();
        QVERIFY(held.size() > 1);
        for (qsizetype n = 1; n < held.size(); ++n)
            QVERIFY(quint8(held[n][2]) < quint8(held[n - 1][2]));

        postRelease(slider, at);
        deliverPosted();
        const auto atRelease = f.link.writes().size();
        QTest::qWait(pastRepeatDelayMs);
        QCOMPARE(f.link.writes().size(), atRelease);
        QCOMPARE(f.link.writes().last(), QByteArray::fromHex("ff02") + char(slider.value()));
    }

    // A click in the track, then the knob grabbed and dragged, all arriving
    // while the handler of the click's move yields: the drag counts from the
    // knob where the click left it, and ends with its release.
    void dragRightAfterATrackClick()
    {
        RecordedSlider s;
        const QPoint track = trackNearEnd(s.slider, true);
        s.duringYield = [&] {
            const QPoint grip = handleCentre(s.slider);
            const QPoint dropped = grip + QPoint(0, -30);
            postRelease(s.slider, track);
            postPress(s.slider, grip);
            postMove(s.slider, dropped);
            postRelease(s.slider, dropped);
            deliverPosted();
        };
        postPress(s.slider, track);
        deliverPosted();
        QTest::qWait(pastRepeatDelayMs);

        QCOMPARE(s.changes.size(), 2);
        QCOMPARE(s.changes.first(), 137.0);
        QVERIFY(s.changes.last() > 137.0);
        QCOMPARE(s.slider.position(), s.changes.last());
        QVERIFY(!s.slider.isSliderDown());
    }

    // Steps of a drag that arrive while the handler of an earlier step
    // yields each reach the handler, the last one above all.
    void dragWhileTheHandlerYields()
    {
        RecordedSlider s;
        const QPoint grip = handleCentre(s.slider);
        QTest::mousePress(&s.slider, Qt::LeftButton, {}, grip);
        s.duringYield = [&] {
            for (int dy : {-40, -60})
                QTest::mouseMove(&s.slider, grip + QPoint(0, dy));
        };
        QTest::mouseMove(&s.slider, grip + QPoint(0, -20));
        QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, grip + QPoint(0, -60));

        QCOMPARE(s.changes.size(), 3);
        QCOMPARE(s.changes.last(), double(s.slider.value()));
        QCOMPARE(s.slider.position(), double(s.slider.value()));
        QVERIFY(s.changes[0] < s.changes[1] && s.changes[1] < s.changes[2]);
    }

    // The player or a linked master may set a slider the user is holding.
    void codeSetWhileTheUserHoldsTheKnob()
    {
        RecordedSlider s;
        QTest::mousePress(&s.slider, Qt::LeftButton, {}, handleCentre(s.slider));
        QVERIFY(s.slider.isSliderDown());
        s.slider.setPosition(90.5);
        QCOMPARE(s.slider.position(), 90.5);
        s.slider.setUpperBound(80);
        QCOMPARE(s.slider.position(), 80.0);
        QVERIFY(s.changes.isEmpty());
        QTest::mouseRelease(&s.slider, Qt::LeftButton, {}, handleCentre(s.slider));
        QVERIFY(s.changes.isEmpty());
    }

    // Code sets the value and the bounds; none of it is the user's move.
    void codeSetsRaiseNothing()
    {
        RecordedSlider s;
        s.slider.setPosition(200.0);
        s.slider.setPosition(300.0);
        QCOMPARE(s.slider.position(), 254.0);
        s.slider.setUpperBound(100);
        QCOMPARE(s.slider.position(), 100.0);
        s.slider.setLowerBound(50);
        s.slider.setPosition(10.5);
        QCOMPARE(s.slider.position(), 50.0);
        s.slider.setPosition(qQNaN());
        QCOMPARE(s.slider.position(), 50.0);
        QVERIFY(s.changes.isEmpty());
    }

    // On the panel, a drag's last position reaches the wire.
    void dragReachesTheWire()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        ServoSlider *slider = servoSlider(w, 2);
        dragBy(*slider, {10, 20, 30});

        QVERIFY(slider->value() < 127);
        const QString last = f.link.wire().section(QLatin1Char(' '), -1);
        QCOMPARE(last, QStringLiteral("ff02") + QString::asprintf("%02x", slider->value()));
        QCOMPARE(currentValueLabel(w, 2)->text(), QString::number(slider->value()));
    }
};

QTEST_MAIN(ServoSliderTest)
#include "test_servo_slider.moc"
