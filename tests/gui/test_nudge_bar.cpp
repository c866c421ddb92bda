// The nudge bar under a slider: one position per change, and the re-centring near its ends.
#include <QtTest>

#include "support/keyboard.h"
#include "support/narrow_arrow_style.h"
#include "support/pointer.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

constexpr int channel = 4;

// In place of a recorded value: the bar as start-up left it.
constexpr int asStartedUp = -1;

void clickRight(MainWindow &w)
{
    nudgeBar(w, channel)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void clickLeft(MainWindow &w)
{
    nudgeBar(w, channel)->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// Puts the bar at a value without running its handler, as a run of earlier
// changes would have left it.
void placeBar(MainWindow &w, int bar, int recorded)
{
    const QSignalBlocker quiet(nudgeBar(w, channel));
    nudgeBar(w, channel)->setValue(bar);
    channels(w).setRememberedNudgeBar(channel, std::int16_t(recorded));
}

QString repeated(const QString &message, int times)
{
    QStringList all;
    for (int n = 0; n < times; ++n)
        all << message;
    return all.join(QLatin1Char(' '));
}

} // namespace

class NudgeBarTest : public QObject {
    Q_OBJECT
private slots:
    void changes_data()
    {
        QTest::addColumn<int>("upper");
        QTest::addColumn<double>("slider");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<int>("endBar");
        QTest::addColumn<QString>("wire");

        // moves: "+" and "-" click the arrows, a number drags the thumb there.
        QTest::newRow("right click") << 254 << 127.0 << 500 << 500 << "+" << 128.0 << 501 << "ff0480";
        QTest::newRow("left click") << 254 << 127.0 << 500 << 500 << "-" << 126.0 << 499 << "ff047e";
        QTest::newRow("drag 500 to 800") << 254 << 127.0 << 500 << 500 << "800" << 128.0 << 800 << "ff0480";
        QTest::newRow("drag back to the recorded value") << 254 << 127.0 << 500 << 700 << "700" << 126.0 << 700 << "ff047e";
        QTest::newRow("fraction steps by exactly one") << 254 << 127.5 << 500 << 500 << "+" << 128.5 << 501 << "ff0480";

        // Re-centring, the four rows: the nested run steps again, the position goes out twice.
        QTest::newRow("right click past 1000") << 254 << 127.0 << 1000 << 1000 << "+" << 127.0 << 500 << "ff047f ff047f";
        QTest::newRow("drag 500 to 2000") << 254 << 127.0 << 500 << 500 << "2000" << 127.0 << 500 << "ff047f ff047f";
        QTest::newRow("drag past 1000 from below 500") << 254 << 127.0 << 400 << 400 << "1500" << 129.0 << 500 << "ff0481 ff0481";
        QTest::newRow("left click below 10") << 254 << 127.0 << 10 << 10 << "-" << 127.0 << 500 << "ff047f ff047f";
        QTest::newRow("drag below 10 from 500") << 254 << 127.0 << 500 << 500 << "3" << 125.0 << 500 << "ff047d ff047d";

        // Start-up records each bar at its start value: the first change follows its direction.
        QTest::newRow("first change: left click steps down")
            << 254 << 127.0 << 500 << asStartedUp << "-" << 126.0 << 499 << "ff047e";
        QTest::newRow("first change: right click steps up")
            << 254 << 127.0 << 500 << asStartedUp << "+" << 128.0 << 501 << "ff0480";
        QTest::newRow("first change: drag to 0")
            << 254 << 127.0 << 500 << asStartedUp << "0" << 125.0 << 500 << "ff047d ff047d";
        QTest::newRow("first change: drag to 5, then left click")
            << 254 << 127.0 << 500 << asStartedUp << "5 -" << 124.0 << 499 << "ff047d ff047d ff047c";

        // Steps are held at the slider's bounds, which are the channel's limits.
        QTest::newRow("up held at the upper bound") << 254 << 254.0 << 500 << 500 << "600" << 254.0 << 600 << "ff04fe";
        QTest::newRow("up held at a lowered limit") << 200 << 200.0 << 500 << 500 << "+" << 200.0 << 501 << "ff04c8";
        QTest::newRow("re-centring up at the upper bound") << 254 << 254.0 << 500 << 500 << "2000" << 253.0 << 500 << "ff04fd ff04fd";
        QTest::newRow("down held at the lower bound") << 254 << 1.0 << 500 << 500 << "400" << 1.0 << 400 << "ff0401";
        QTest::newRow("re-centring down at the lower bound") << 254 << 1.0 << 400 << 400 << "5" << 2.0 << 500 << "ff0402 ff0402";
    }

    void changes()
    {
        QFETCH(int, upper);
        QFETCH(double, slider);
        QFETCH(int, bar);
        QFETCH(int, recorded);
        QFETCH(QString, moves);
        QFETCH(double, endSlider);
        QFETCH(int, endBar);
        QFETCH(QString, wire);

        WindowFixture f;
        MainWindow &w = f.start();
        upperLimitBar(w, channel)->setValue(upper);
        servoSlider(w, channel)->setPosition(slider);
        if (recorded == asStartedUp)
            QCOMPARE(nudgeBar(w, channel)->value(), bar);
        else
            placeBar(w, bar, recorded);
        setupDocument(w).setModified(false);
        f.link.clear();

        for (const QString &move : moves.split(QLatin1Char(' '))) {
            if (move == QLatin1String("+"))
                clickRight(w);
            else if (move == QLatin1String("-"))
                clickLeft(w);
            else
                nudgeBar(w, channel)->setValue(move.toInt());
        }

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(servoSlider(w, channel)->position(), endSlider);
        QCOMPARE(nudgeBar(w, channel)->value(), endBar);
        QCOMPARE(channels(w).rememberedNudgeBar(channel), std::int16_t(endBar));
        QVERIFY(setupDocument(w).isModified());
    }

    // From the bar at 500 with 500 recorded: 500 clicks right (or 490 left)
    // each step once; the next click re-centres and leaves the servo where it was.
    void clickingToTheEnd_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("lastBar");
        QTest::newRow("501st right click") << true << 500 << 1000;
        QTest::newRow("491st left click") << false << 490 << 10;
    }

    void clickingToTheEnd()
    {
        QFETCH(bool, right);
        QFETCH(int, steps);
        QFETCH(int, lastBar);

        WindowFixture f;
        MainWindow &w = f.start();
        placeBar(w, 500, 500);
        const auto click = [&] { right ? clickRight(w) : clickLeft(w); };
        f.link.clear();
        for (int n = 0; n < steps; ++n)
            click();
        QCOMPARE(f.link.writes().size(), steps);
        QCOMPARE(nudgeBar(w, channel)->value(), lastBar);
        QCOMPARE(channels(w).rememberedNudgeBar(channel), std::int16_t(lastBar));

        // The clicks ran the servo into its bound; give it room for the last one.
        servoSlider(w, channel)->setPosition(127);
        f.link.clear();
        click();
        QCOMPARE(f.link.wire(), repeated(QStringLiteral("ff047f"), 2));
        QCOMPARE(servoSlider(w, channel)->position(), 127.0);
        QCOMPARE(nudgeBar(w, channel)->value(), 500);

        // The click after that is an ordinary step again.
        f.link.clear();
        click();
        QCOMPARE(f.link.wire(), right ? QStringLiteral("ff0480") : QStringLiteral("ff047e"));
    }

    // The real pointer on the bar at its size on the panel, from the bar as
    // start-up leaves it: at 500 with 500 recorded. The default style leaves the thumb no room
    // between the arrows: only the arrows move the bar. A style with narrow
    // arrows leaves a track: a click in it is one step, and a drag is one
    // change at its release. Clicks arrive with their release and are given
    // time to repeat: one step each.
    void pointerOnTheBar_data()
    {
        QTest::addColumn<bool>("narrowArrows");
        QTest::addColumn<BarGesture>("gesture");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<int>("endBar");
        QTest::addColumn<QString>("wire");

        using G = BarGesture;
        for (const bool narrow : {false, true}) {
            trackRow(narrow, "right arrow") << G::RightArrow << 128.0 << 501 << "ff0480";
            trackRow(narrow, "left arrow") << G::LeftArrow << 126.0 << 499 << "ff047e";
        }
        trackRow(false, "press between the arrows") << G::BetweenTheArrows << 127.0 << 500 << "";
        trackRow(false, "drag right") << G::DragRight << 127.0 << 500 << "";
        trackRow(false, "drag left") << G::DragLeft << 127.0 << 500 << "";
        trackRow(false, "drag to the right end") << G::DragToRightEnd << 127.0 << 500 << "";
        trackRow(true, "click in the track") << G::BetweenTheArrows << 128.0 << 501 << "ff0480";
        // Three pixels of this track carry the bar from 500 to 1000: one up-step.
        trackRow(true, "drag right") << G::DragRight << 128.0 << 1000 << "ff0480";
        trackRow(true, "drag to the right end") << G::DragToRightEnd << 127.0 << 500 << "ff047f ff047f";
        trackRow(true, "drag to the left end") << G::DragToLeftEnd << 125.0 << 500 << "ff047d ff047d";
    }

    void pointerOnTheBar()
    {
        QFETCH(bool, narrowArrows);
        QFETCH(BarGesture, gesture);
        QFETCH(double, endSlider);
        QFETCH(int, endBar);
        QFETCH(QString, wire);

        NarrowArrowStyle narrow;
        WindowFixture f;
        MainWindow &w = f.start();
        QScrollBar &bar = *nudgeBar(w, channel);
        if (narrowArrows)
            bar.setStyle(&narrow);
        f.link.clear();

        use(bar, gesture);
        QTest::qWait(pastRepeatDelayMs);

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(servoSlider(w, channel)->position(), endSlider);
        QCOMPARE(currentValueLabel(w, channel)->text(), QString::number(endSlider));
        QCOMPARE(bar.value(), endBar);
        QCOMPARE(channels(w).rememberedNudgeBar(channel), std::int16_t(endBar));
    }

    // Each channel's first click after start-up goes its arrow's way,
    // whichever channel is nudged first.
    void firstClicksAfterStartUp()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();

        use(*nudgeBar(w, 6), BarGesture::LeftArrow);
        use(*nudgeBar(w, 9), BarGesture::RightArrow);
        use(*nudgeBar(w, 6), BarGesture::LeftArrow);
        QTest::qWait(pastRepeatDelayMs);

        QCOMPARE(f.link.wire(), QStringLiteral("ff067e ff0980 ff067d"));
        QCOMPARE(nudgeBar(w, 6)->value(), 498);
        QCOMPARE(nudgeBar(w, 9)->value(), 501);
    }

    // The keyboard: Tab reaches the bar from its slider, and each arrow key,
    // back to back while the handler of the key before yields, is one change
    // as an arrow click is. The keys that would jump further do nothing.
    void keysOnTheBar_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<int>("endBar");
        QTest::addColumn<QString>("wire");

        QTest::newRow("Right") << 500 << int(Qt::Key_Right) << 3 << 130.0 << 503 << "ff0480 ff0481 ff0482";
        QTest::newRow("Up") << 500 << int(Qt::Key_Up) << 1 << 128.0 << 501 << "ff0480";
        QTest::newRow("Left") << 500 << int(Qt::Key_Left) << 3 << 124.0 << 497 << "ff047e ff047d ff047c";
        QTest::newRow("Down") << 500 << int(Qt::Key_Down) << 1 << 126.0 << 499 << "ff047e";
        QTest::newRow("Right past 1000 re-centres") << 1000 << int(Qt::Key_Right) << 1 << 127.0 << 500 << "ff047f ff047f";
        for (const auto &[name, key] : {std::pair{"PageUp", Qt::Key_PageUp}, std::pair{"PageDown", Qt::Key_PageDown},
                                        std::pair{"Home", Qt::Key_Home}, std::pair{"End", Qt::Key_End}})
            QTest::newRow(name) << 500 << int(key) << 2 << 127.0 << 500 << "";
    }

    void keysOnTheBar()
    {
        QFETCH(int, bar);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(double, endSlider);
        QFETCH(int, endBar);
        QFETCH(QString, wire);

        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        placeBar(w, bar, bar);
        servoSlider(w, channel)->setFocus();
        QTest::keyClick(servoSlider(w, channel), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), nudgeBar(w, channel));
        f.link.clear();

        postKeys(*QApplication::focusWidget(), Qt::Key(key), presses);
        deliverPosted();

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(servoSlider(w, channel)->position(), endSlider);
        QCOMPARE(nudgeBar(w, channel)->value(), endBar);
        QCOMPARE(channels(w).rememberedNudgeBar(channel), std::int16_t(endBar));
    }

    // A click on an arrow gives the bar the focus, as Tab does; the keys then step it.
    void clickGivesTheFocus()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QScrollBar &bar = *nudgeBar(w, channel);
        placeBar(w, 500, 500);
        servoNameBox(w, channel)->setFocus();
        f.link.clear();

        QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(bar, QStyle::SC_ScrollBarAddLine).center());
        QVERIFY(bar.hasFocus());
        QTest::keyClick(&bar, Qt::Key_Right);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0480 ff0481"));
    }

    void reCentringDrivesTheLinkedPartnerTwice()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 5)->setPosition(137);
        linkToggle(w, channel)->click();
        placeBar(w, 1000, 1000);
        f.link.clear();
        clickRight(w);
        QCOMPARE(f.link.wire(), QStringLiteral("ff047f ff0589 ff047f ff0589"));
    }
};

QTEST_MAIN(NudgeBarTest)
#include "test_nudge_bar.moc"
