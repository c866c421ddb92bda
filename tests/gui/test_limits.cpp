// The limit bars of a channel: labels, the slider's bounds, the pull-in and the snap-backs.
#include <QMenu>
#include <QtTest>

#include "support/keyboard.h"
#include "support/narrow_arrow_style.h"
#include "support/pointer.h"
#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

constexpr int channel = 3;

// Runs moves such as "max=120 min-": "=v" drags the thumb to v, "-" and "+"
// click the left and right arrows.
void moveBars(MainWindow &w, const QString &moves)
{
    for (const QString &move : moves.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QScrollBar *bar = move.startsWith(QLatin1String("max")) ? upperLimitBar(w, channel) : lowerLimitBar(w, channel);
        const QString how = move.mid(3);
        if (how == QLatin1String("-"))
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (how == QLatin1String("+"))
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            bar->setValue(how.mid(1).toInt());
    }
}

void startWith(MainWindow &w, int lower, int upper, double slider)
{
    upperLimitBar(w, channel)->setValue(upper);
    lowerLimitBar(w, channel)->setValue(lower);
    servoSlider(w, channel)->setPosition(slider);
    setupDocument(w).setModified(false);
}

// Both bars, their labels and the slider's bounds agree on the limits.
void verifyChannel(const MainWindow &w, int lower, int upper, double slider)
{
    QCOMPARE(lowerLimitBar(w, channel)->value(), lower);
    QCOMPARE(upperLimitBar(w, channel)->value(), upper);
    QCOMPARE(lowerLimitLabel(w, channel)->text(), QString::number(lower));
    QCOMPARE(upperLimitLabel(w, channel)->text(), QString::number(upper));
    QCOMPARE(servoSlider(w, channel)->minimum(), lower);
    QCOMPARE(servoSlider(w, channel)->maximum(), upper);
    QCOMPARE(servoSlider(w, channel)->position(), slider);
}

} // namespace

class LimitsTest : public QObject {
    Q_OBJECT
private slots:
    void limitChanges_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<double>("slider");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("endLower");
        QTest::addColumn<int>("endUpper");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<QString>("wire");

        QTest::newRow("upper pulls the slider in") << 100 << 150 << 140.0 << "max=120" << 100 << 120 << 120.0 << "ff0378";
        QTest::newRow("lower pulls the slider in") << 100 << 150 << 120.0 << "min=130" << 130 << 150 << 130.0 << "ff0382";
        QTest::newRow("upper equal to the slider") << 100 << 150 << 120.0 << "max=120" << 100 << 120 << 120.0 << "";
        QTest::newRow("lower equal to the slider") << 100 << 150 << 120.0 << "min=120" << 120 << 150 << 120.0 << "";
        QTest::newRow("upper raised") << 100 << 120 << 115.0 << "max=130" << 100 << 130 << 115.0 << "";
        QTest::newRow("lower lowered") << 100 << 150 << 115.0 << "min=90" << 90 << 150 << 115.0 << "";
        QTest::newRow("upper arrow right") << 100 << 120 << 120.0 << "max+" << 100 << 121 << 120.0 << "";
        // A fraction above the limit is beyond it too.
        QTest::newRow("fraction above the upper") << 100 << 150 << 120.5 << "max=120" << 100 << 120 << 120.0 << "ff0378";

        // Snap-backs: the correcting set runs the handler again, nested; the
        // channel's position goes out once.
        QTest::newRow("upper onto the lower snaps to 101") << 100 << 150 << 140.0 << "max=100" << 100 << 101 << 101.0 << "ff0365";
        QTest::newRow("upper below the lower snaps to 101") << 100 << 150 << 140.0 << "max=20" << 100 << 101 << 101.0 << "ff0365";
        QTest::newRow("upper snaps to 101, slider inside") << 100 << 150 << 100.0 << "max=50" << 100 << 101 << 100.0 << "";
        QTest::newRow("upper arrow left at 101") << 100 << 101 << 101.0 << "max-" << 100 << 101 << 101.0 << "";
        QTest::newRow("lower onto the upper snaps to 149") << 100 << 150 << 120.0 << "min=150" << 149 << 150 << 149.0 << "ff0395";
        QTest::newRow("lower above the upper snaps to 149") << 100 << 150 << 120.0 << "min=253" << 149 << 150 << 149.0 << "ff0395";
        QTest::newRow("lower arrow right at 149") << 149 << 150 << 150.0 << "min+" << 149 << 150 << 150.0 << "";

        QTest::newRow("lower reaches 253 under 254") << 1 << 254 << 127.0 << "min=253" << 253 << 254 << 253.0 << "ff03fd";
        QTest::newRow("upper never below 2") << 1 << 254 << 127.0 << "max=1" << 1 << 2 << 2.0 << "ff0302";
        // The order a setup load sets them in: lower first, against the panel's upper.
        QTest::newRow("load order: lower beyond the old upper") << 1 << 100 << 50.0 << "min=150 max=200" << 99 << 200 << 99.0 << "ff0363";
        QTest::newRow("load order: lower within both") << 1 << 100 << 50.0 << "min=60 max=200" << 60 << 200 << 60.0 << "ff033c";
    }

    void limitChanges()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(double, slider);
        QFETCH(QString, moves);
        QFETCH(int, endLower);
        QFETCH(int, endUpper);
        QFETCH(double, endSlider);
        QFETCH(QString, wire);

        WindowFixture f;
        MainWindow &w = f.start();
        startWith(w, lower, upper, slider);
        f.link.clear();

        moveBars(w, moves);

        QCOMPARE(f.link.wire(), wire);
        verifyChannel(w, endLower, endUpper, endSlider);
        QVERIFY(setupDocument(w).isModified());
    }

    // The real pointer on the bars at their size on the page. The default
    // style leaves the thumb no room between the arrows: only the arrows
    // move the bar. A style with narrow arrows leaves a track, and a click in
    // it steps by one while a drag is one change at its release. Clicks
    // arrive with their release and are given time to repeat: one step each.
    void pointerOnTheBars_data()
    {
        QTest::addColumn<bool>("narrowArrows");
        QTest::addColumn<bool>("upperBar");
        QTest::addColumn<BarGesture>("gesture");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<double>("slider");
        QTest::addColumn<int>("endLower");
        QTest::addColumn<int>("endUpper");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<QString>("wire");

        using G = BarGesture;
        for (const bool narrow : {false, true}) {
            trackRow(narrow, "upper: left arrow") << true << G::LeftArrow << 1 << 254 << 254.0 << 1 << 253 << 253.0 << "ff03fd";
            trackRow(narrow, "upper: right arrow at its end") << true << G::RightArrow << 1 << 254 << 127.0 << 1 << 254 << 127.0 << "";
            trackRow(narrow, "upper: drag towards its end") << true << G::DragRight << 1 << 254 << 127.0 << 1 << 254 << 127.0 << "";
            trackRow(narrow, "lower: right arrow") << false << G::RightArrow << 1 << 254 << 1.0 << 2 << 254 << 2.0 << "ff0302";
            trackRow(narrow, "lower: left arrow at its end") << false << G::LeftArrow << 1 << 254 << 127.0 << 1 << 254 << 127.0 << "";
            trackRow(narrow, "lower: drag towards its end") << false << G::DragLeft << 1 << 254 << 127.0 << 1 << 254 << 127.0 << "";
        }
        trackRow(false, "upper: press between the arrows") << true << G::BetweenTheArrows << 100 << 150 << 120.0 << 100 << 150 << 120.0 << "";
        trackRow(false, "upper: drag to the other end") << true << G::DragToLeftEnd << 100 << 150 << 120.0 << 100 << 150 << 120.0 << "";
        trackRow(false, "lower: press between the arrows") << false << G::BetweenTheArrows << 100 << 150 << 120.0 << 100 << 150 << 120.0 << "";
        trackRow(false, "lower: drag to the other end") << false << G::DragToRightEnd << 100 << 150 << 120.0 << 100 << 150 << 120.0 << "";
        trackRow(true, "upper: click in the track") << true << G::BetweenTheArrows << 1 << 254 << 254.0 << 1 << 253 << 253.0 << "ff03fd";
        trackRow(true, "upper: drag to the other end") << true << G::DragToLeftEnd << 100 << 150 << 140.0 << 100 << 101 << 101.0 << "ff0365";
        trackRow(true, "lower: click in the track") << false << G::BetweenTheArrows << 1 << 254 << 1.0 << 2 << 254 << 2.0 << "ff0302";
        trackRow(true, "lower: drag to the other end") << false << G::DragToRightEnd << 100 << 150 << 120.0 << 149 << 150 << 149.0 << "ff0395";
    }

    void pointerOnTheBars()
    {
        QFETCH(bool, narrowArrows);
        QFETCH(bool, upperBar);
        QFETCH(BarGesture, gesture);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(double, slider);
        QFETCH(int, endLower);
        QFETCH(int, endUpper);
        QFETCH(double, endSlider);
        QFETCH(QString, wire);

        NarrowArrowStyle narrow;
        WindowFixture f;
        MainWindow &w = f.start();
        QScrollBar &bar = upperBar ? *upperLimitBar(w, channel) : *lowerLimitBar(w, channel);
        if (narrowArrows)
            bar.setStyle(&narrow);
        startWith(w, lower, upper, slider);
        f.link.clear();

        use(bar, gesture);
        QTest::qWait(pastRepeatDelayMs);

        QCOMPARE(f.link.wire(), wire);
        verifyChannel(w, endLower, endUpper, endSlider);
    }

    // The keyboard on the setup page: Tab reaches each bar from the control
    // before it, and each arrow key, back to back while the handler of the
    // key before yields, moves the limit by one as an arrow click does. The
    // keys that would jump further do nothing. From limits 100 and 150, the
    // slider at 149.
    void keysOnTheBars_data()
    {
        QTest::addColumn<bool>("upperBar");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("endLower");
        QTest::addColumn<int>("endUpper");
        QTest::addColumn<double>("endSlider");
        QTest::addColumn<QString>("wire");

        QTest::newRow("upper: Left") << true << int(Qt::Key_Left) << 3 << 100 << 147 << 147.0 << "ff0394 ff0393";
        QTest::newRow("upper: Down") << true << int(Qt::Key_Down) << 1 << 100 << 149 << 149.0 << "";
        QTest::newRow("upper: Right") << true << int(Qt::Key_Right) << 2 << 100 << 152 << 149.0 << "";
        QTest::newRow("upper: Up") << true << int(Qt::Key_Up) << 1 << 100 << 151 << 149.0 << "";
        QTest::newRow("lower: Right") << false << int(Qt::Key_Right) << 3 << 103 << 150 << 149.0 << "";
        QTest::newRow("lower: Up") << false << int(Qt::Key_Up) << 1 << 101 << 150 << 149.0 << "";
        QTest::newRow("lower: Left") << false << int(Qt::Key_Left) << 2 << 98 << 150 << 149.0 << "";
        QTest::newRow("lower: Down") << false << int(Qt::Key_Down) << 1 << 99 << 150 << 149.0 << "";
        for (const bool upper : {true, false})
            for (const auto &[name, key] : {std::pair{"PageUp", Qt::Key_PageUp}, std::pair{"PageDown", Qt::Key_PageDown},
                                            std::pair{"Home", Qt::Key_Home}, std::pair{"End", Qt::Key_End}})
                QTest::addRow("%s: %s", upper ? "upper" : "lower", name)
                    << upper << int(key) << 2 << 100 << 150 << 149.0 << "";
    }

    void keysOnTheBars()
    {
        QFETCH(bool, upperBar);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, endLower);
        QFETCH(int, endUpper);
        QFETCH(double, endSlider);
        QFETCH(QString, wire);

        WindowFixture f;
        MainWindow &w = f.start();
        startWith(w, 100, 150, 149.0);
        action(w, "setupPageAction")->trigger();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *before = upperBar ? lowerLimitBar(w, channel - 1) : upperLimitBar(w, channel);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), upperBar ? upperLimitBar(w, channel) : lowerLimitBar(w, channel));
        f.link.clear();

        postKeys(*QApplication::focusWidget(), Qt::Key(key), presses);
        deliverPosted();

        QCOMPARE(f.link.wire(), wire);
        verifyChannel(w, endLower, endUpper, endSlider);
    }

    // Tab round the window with the setup page in front passes every nudge
    // bar after its slider and every lower limit bar after its upper one.
    void tabRoundTheWindowReachesEveryBar()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        action(w, "setupPageAction")->trigger();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        servoSlider(w, 0)->setFocus();

        const QList<QWidget *> round = tabRound();
        QCOMPARE(round.last(), servoSlider(w, 0));
        for (int i = 0; i < 16; ++i) {
            for (QWidget *bar : {static_cast<QWidget *>(nudgeBar(w, i)), static_cast<QWidget *>(upperLimitBar(w, i)),
                                 static_cast<QWidget *>(lowerLimitBar(w, i))})
                QVERIFY2(round.count(bar) == 1, qPrintable(bar->objectName()));
            QCOMPARE(round.indexOf(nudgeBar(w, i)), round.indexOf(servoSlider(w, i)) + 1);
            QCOMPARE(round.indexOf(lowerLimitBar(w, i)), round.indexOf(upperLimitBar(w, i)) + 1);
        }
    }

    // A scroll bar's own menu offers a jump to either end; these bars have none.
    void noMenuOffersTheEnds()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        bool menuShown = false;
        f.modals.allow<QMenu>([&menuShown](QMenu *menu) {
            menuShown = true;
            menu->close();
        });
        for (QScrollBar *bar : {upperLimitBar(w, channel), lowerLimitBar(w, channel), nudgeBar(w, channel)}) {
            menuShown = false;
            const QPoint at = bar->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
            QApplication::sendEvent(bar, &request);
            // A menu opened by the request is answered from the event loop: its own, or this one.
            deliverPosted();
            QVERIFY2(!menuShown, qPrintable(bar->objectName()));
        }
    }

    // The new bound holds the user's slider too.
    void boundsHoldTheUsersSlider()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        moveBars(w, QStringLiteral("max=150 min=100"));
        f.link.clear();
        servoSlider(w, channel)->moveByUser(200);
        servoSlider(w, channel)->moveByUser(20);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0396 ff0364"));
    }

    void pullInOfAMasterDrivesItsPartner()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 2)->setPosition(140);
        servoSlider(w, 3)->setPosition(150);
        linkToggle(w, 2)->click();
        f.link.clear();
        upperLimitBar(w, 2)->setValue(120);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0278 ff0382"));
    }

    // Code sets the bars of a switched-off channel too (a setup load); the
    // pull-in still reaches the board.
    void switchedOffChannelIsStillPulledIn()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        servoOnToggle(w, channel)->click();
        f.link.clear();
        upperLimitBar(w, channel)->setValue(100);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0364"));
        QVERIFY(!upperLimitBar(w, channel)->isEnabled());
    }
};

QTEST_MAIN(LimitsTest)
#include "test_limits.moc"
