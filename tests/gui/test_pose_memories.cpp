// Storing the sliders into a pose memory and recalling it by a gradual move.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

QList<int> onToggles(FrmProgram &w, ToggleButton *(FrmProgram::*row)(int) const)
{
    QList<int> on;
    for (int m = 0; m < 20; ++m)
        if ((w.*row)(m)->Value())
            on << m;
    return on;
}

} // namespace

class PoseMemoriesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void storeCopiesTheSlidersAndSendsNothing()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(0)->moveByUser(10);
        w.Servo(15)->moveByUser(254);
        w.TglMemo(2)->click();
        f.link.clear();
        w.state.SetupChanged = false;

        w.TglMemo(7)->click();

        Pose expected;
        expected.fill(127);
        expected[0] = 10;
        expected[15] = 254;
        QCOMPARE(w.state.PoseMemory[7], expected);
        QCOMPARE(onToggles(w, &FrmProgram::TglMemo), QList<int>({7}));
        QVERIFY(onToggles(w, &FrmProgram::TglPlay).isEmpty());
        QVERIFY(w.state.SetupChanged);
        QCOMPARE(f.link.wire(), QString());
    }

    // Clicking the toggle that is on flips it off; the store switches it on again.
    void storingAgainLeavesTheToggleOn()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.TglMemo(4)->click();
        w.Servo(3)->moveByUser(90);
        w.TglMemo(4)->click();
        QCOMPARE(onToggles(w, &FrmProgram::TglMemo), QList<int>({4}));
        QCOMPARE(int(w.state.PoseMemory[4][3]), 90);
    }

    void storedByte_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("stored");
        const QLocale point = QLocale::c();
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
        QLocale::setDefault(locale);
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(5)->setValue(value);
        w.TglMemo(0)->click();
        QCOMPARE(int(w.state.PoseMemory[0][5]), stored);
    }

    void recallOfAnUntouchedMemoryGoesTo127()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(0)->moveByUser(130);
        w.Servo(2)->moveByUser(125);
        f.link.clear();

        w.TglPlay(9)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0081 ff027d ff0080 ff027e ff007f ff027f"));
        QCOMPARE(onToggles(w, &FrmProgram::TglPlay), QList<int>({9}));
        QVERIFY(onToggles(w, &FrmProgram::TglMemo).isEmpty());
        QVERIFY(!w.Timer1()->Enabled());
    }

    void recallMovesToTheStoredPose()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(4)->moveByUser(131);
        w.TglMemo(3)->click();
        w.Servo(4)->moveByUser(127);
        w.TglPlay(0)->click();
        f.link.clear();

        w.TglPlay(3)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0480 ff0481 ff0482 ff0483"));
        QCOMPARE(onToggles(w, &FrmProgram::TglPlay), QList<int>({3}));
        QCOMPARE(w.Servo(4)->Value(), 131.0);
    }

    // The recall takes its targets when it starts: a store into the same
    // memory while it runs changes the memory, not the move.
    void storeDuringRecallKeepsTheRunningTargets()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(4)->moveByUser(131);
        w.TglMemo(3)->click();
        w.Servo(4)->moveByUser(127);
        f.link.clear();
        bool stored = false;
        connect(w.Servo(4), &QSlider::valueChanged, &w, [&] {
            if (!stored) {
                stored = true;
                QTimer::singleShot(0, &w, [&] { w.TglMemo(3)->click(); });
            }
        });

        w.TglPlay(3)->click();

        QCOMPARE(f.link.wire(), QStringLiteral("ff0480 ff0481 ff0482 ff0483"));
        QCOMPARE(int(w.state.PoseMemory[3][4]), 128);
    }

    // All distances are 0, yet the toggles switch; a second click on the
    // toggle that is on recalls again and leaves it on.
    void storeThenRecallSendsNothing()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        w.Servo(6)->moveByUser(40);
        w.TglMemo(11)->click();
        w.TglPlay(2)->setValue(true);
        f.link.clear();

        w.TglPlay(11)->click();
        QCOMPARE(onToggles(w, &FrmProgram::TglPlay), QList<int>({11}));
        w.TglPlay(11)->click();
        QCOMPARE(onToggles(w, &FrmProgram::TglPlay), QList<int>({11}));

        QCOMPARE(f.link.wire(), QString());
        QVERIFY(!w.Timer1()->Enabled());
    }

    void nameEditsMarkTheSetupChanged()
    {
        WindowFixture f;
        FrmProgram &w = f.start();
        QCOMPARE(w.TxtNameMemo(12)->text(), QStringLiteral("Memo 13"));
        w.state.SetupChanged = false;
        QTest::keyClicks(w.TxtNameMemo(12), QStringLiteral("x"));
        QVERIFY(w.state.SetupChanged);
        w.state.SetupChanged = false;
        w.TxtNameMemo(0)->setText(QStringLiteral("Wave"));
        QVERIFY(w.state.SetupChanged);
    }
};

QTEST_MAIN(PoseMemoriesTest)
#include "test_pose_memories.moc"
