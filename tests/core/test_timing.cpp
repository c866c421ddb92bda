// The pause step table with its labels, and the tick countdown.
#include "core/timing.h"

#include <QtTest>

using namespace pelmora;

// Pins the pause table, its labels and the countdown by value. The table test reads each of the 26
// steps twice, as a tick count and as the label made from it. The countdown test gives single
// counts and expects one less, except at the lowest 16-bit number.
class TestTiming : public QObject {
    Q_OBJECT

private slots:
    void pauseStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("label");

        // Listed apart from the table under test, so a changed entry fails. A tick is 20 ms: step
        // 4 has 5 ticks and reads "100ms". Both arrays must keep the same order and length.
        const int ticks[] = {0, 1, 2, 3, 5, 7, 9, 10, 13, 15, 18, 20, 23,
                             25, 30, 35, 40, 45, 50, 75, 100, 125, 150, 175, 200, 250};
        const char *labels[] = {"0ms", "20ms", "40ms", "60ms", "100ms", "140ms", "180ms",
                                "200ms", "260ms", "300ms", "360ms", "400ms", "460ms", "500ms",
                                "600ms", "700ms", "800ms", "900ms", "1000ms", "1500ms", "2000ms",
                                "2500ms", "3000ms", "3500ms", "4000ms", "5000ms"};
        for (int step = 0; step < 26; ++step)
            QTest::addRow("step %d", step) << step << ticks[step] << QString::fromLatin1(labels[step]);
    }

    void pauseStep()
    {
        QFETCH(int, step);
        QFETCH(int, ticks);
        QFETCH(QString, label);
        QCOMPARE(int(PauseStepTable[std::size_t(step)]), ticks);
        QCOMPARE(QString::fromStdString(pauseLabelText(PauseStepTable[std::size_t(step)])), label);
    }

    void countDown_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");

        QTest::newRow("3 leaves 2") << 3 << 2;
        QTest::newRow("goes below 0") << 0 << -1;
        QTest::newRow("-7 leaves -8") << -7 << -8;
        // The lowest 16-bit value stays put; one less would not fit the type and could wrap round
        // to 32767.
        QTest::newRow("stops at the bottom") << -32768 << -32768;
    }

    void countDown()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(int(pelmora::countDown(std::int16_t(count))), expected);
    }
};

QTEST_APPLESS_MAIN(TestTiming)
#include "test_timing.moc"
