// Switching a channel off and on: the on/off message, the four controls, the label.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// An odd channel inside the row, so that it has a neighbour on either side whose controls can be
// checked.
constexpr int channel = 3;

} // namespace

// Every slot clicks or sets the on/off toggle of a started window and reads the effect from the
// recorded wire, the controls and the label. Channels start switched on, so the first click
// switches off. Off is sent as position 0, on as the slider's present position.
class ServoOnTest : public QObject {
    Q_OBJECT
private slots:
    void switching_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<double>("slider");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");

        QTest::newRow("off at 127") << false << 127.0 << "ff0300" << "127";
        // The off message carries 0 whatever the slider holds, while the label still drops the
        // fraction.
        QTest::newRow("off at 127.5") << false << 127.5 << "ff0300" << "127";
        QTest::newRow("on at 200") << true << 200.0 << "ff03c8" << "200";
        // The message rounds halves to even; the label shows the whole part.
        QTest::newRow("on at 127.5") << true << 127.5 << "ff0380" << "127";
        QTest::newRow("on at 126.5") << true << 126.5 << "ff037e" << "126";
        QTest::newRow("on at the lower end") << true << 1.0 << "ff0301" << "1";
    }

    void switching()
    {
        QFETCH(bool, switchOn);
        QFETCH(double, slider);
        QFETCH(QString, wire);
        QFETCH(QString, label);

        WindowFixture f;
        MainWindow &w = f.start();
        // A row that tests switching on needs a channel that is off, so one extra click comes
        // first; the clears below keep its traces out of the checks.
        if (switchOn)
            QTest::mouseClick(servoOnToggle(w, channel), Qt::LeftButton);
        // Set as the player sets it: the off state holds the user's hand only.
        servoSlider(w, channel)->setPosition(slider);
        // Cleared just before the tested click, so that the flag found set afterwards can only
        // come from it.
        setupDocument(w).setModified(false);
        f.link.clear();

        QTest::mouseClick(servoOnToggle(w, channel), Qt::LeftButton);

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(servoOnToggle(w, channel)->isOn(), switchOn);
        QCOMPARE(servoOnToggle(w, channel)->text(), switchOn ? QStringLiteral("On") : QStringLiteral("Off"));
        QVERIFY(allEnabled(w, channel, switchOn));
        QCOMPARE(currentValueLabel(w, channel)->text(), label);
        // Only the label loses its fraction; the slider keeps 127.5 as it was set.
        QCOMPARE(servoSlider(w, channel)->position(), slider);
        QVERIFY(setupDocument(w).isModified());
        // Other channels keep their hands free.
        QVERIFY(allEnabled(w, channel - 1, true));
        QVERIFY(allEnabled(w, channel + 1, true));
    }

    void offAndOnAgain()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        QTest::mouseClick(servoOnToggle(w, channel), Qt::LeftButton);
        // The first click has set the flag; clearing it lets the check below speak for the second
        // click alone.
        setupDocument(w).setModified(false);
        QTest::mouseClick(servoOnToggle(w, channel), Qt::LeftButton);
        // Hex 7f is 127, the starting position, sent again because the slider did not move while
        // the channel was off.
        QCOMPARE(f.link.wire(), QStringLiteral("ff0300 ff037f"));
        QVERIFY(setupDocument(w).isModified());
        QVERIFY(allEnabled(w, channel, true));
    }

    // The user's hand is held, the program's roads are not.
    void switchedOffChannel()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        QTest::mouseClick(servoOnToggle(w, channel), Qt::LeftButton);
        f.link.clear();
        servoSlider(w, channel)->moveByUser(60);
        QScrollBar *nudge = nudgeBar(w, channel);
        // Three pixels inside the right edge, where the bar's step arrow would take the click if
        // the bar were enabled.
        QTest::mouseClick(nudge, Qt::LeftButton, {}, QPoint(nudge->width() - 3, nudge->height() / 2));
        QVERIFY(f.link.writes().isEmpty());
        QCOMPARE(nudge->value(), 500);

        // The same position sent by code still goes out: 90 is hex 5a.
        servoSlider(w, channel)->setPosition(90);
        channels(w).sendPosition(channel);
        QCOMPARE(f.link.wire(), QStringLiteral("ff035a"));
        QCOMPARE(currentValueLabel(w, channel)->text(), QStringLiteral("90"));
    }

    // A code-set toggle, as a setup load sets it, runs nothing.
    void codeSetStateSendsNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        servoOnToggle(w, 5)->setOn(false);
        QCOMPARE(servoOnToggle(w, 5)->text(), QStringLiteral("Off"));
        QVERIFY(f.link.writes().isEmpty());
        // Shown as off, yet still enabled: the controls are locked by the click's handler and not
        // by the toggle's state.
        QVERIFY(allEnabled(w, 5, true));
        QVERIFY(!setupDocument(w).isModified());
    }
};

QTEST_MAIN(ServoOnTest)
#include "test_servo_on.moc"
