// The gradual-move stepper: which whole values each pass applies, for the live move and the program writer.
#include "core/gradual_move.h"
#include "core/program_text.h"

#include <QtTest>

#include <limits>

using namespace pelmora;

namespace {

// Drives the stepper that moves servo channels from a start to a target in equal fractional steps,
// and records what it hands to its callbacks. The channel with the largest distance sets the
// number of passes, so most tests give channel 0 the move under test and use channel 1 to stretch
// it. A callback receives both the running position and its whole part: the live move uses the
// whole part, the program writer the position. The tables note results as pass:value, which fixes
// when a value goes out as well as what it is.
template <typename T>
std::array<T, ChannelCount> everyChannel(T value)
{
    std::array<T, ChannelCount> values;
    values.fill(value);
    return values;
}

// Channel 0 is the channel under test, channel 1 sets the number of passes,
// every other channel stands still.
MoveStepper twoChannelMove(double start, int target, double otherStart, int otherTarget)
{
    // Starts are fractional and targets whole; the literal's type picks the array type that the
    // stepper's constructor gets.
    auto starts = everyChannel(127.0);
    auto targets = everyChannel(127);
    starts[0] = start;
    targets[0] = target;
    starts[1] = otherStart;
    targets[1] = otherTarget;
    return MoveStepper(starts, targets);
}

// Stands for a pose without linked servos: with false as the answer for any channel, the stepper
// goes on to the next one and leaves none out.
bool neverSkips(int) { return false; }

} // namespace

class TestGradualMove : public QObject {
    Q_OBJECT

private slots:
    void liveMove_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("passes");
        QTest::addColumn<QString>("sent"); // pass:value
        QTest::addColumn<int>("endsAt");

        // The step is 3 / 10 = 0.3. Pass 1 stands at 127.3 and sends 127, pass 4 at 128.2 sends
        // 128, pass 7 at 129.1 sends 129. Passes between them have an unchanged whole part and
        // send nothing.
        QTest::newRow("127 to 130 in 10") << 127.0 << 130 << 10 << "1:127 4:128 7:129 10:130" << 130;
        // 0.3 has no exact binary form, so ten additions to 100 stay just under 103 and the floor
        // remains 102. The last value sent may thus be one short of the target.
        QTest::newRow("100 to 103 in 10 ends short") << 100.0 << 103 << 10 << "1:100 4:101 7:102" << 102;
        // Going down, the floor drops at once: pass 1 stands at 129.7 and already sends 129, so
        // the target's whole value is reached at pass 7, at 127.9.
        QTest::newRow("130 to 127 in 10") << 130.0 << 127 << 10 << "1:129 4:128 7:127" << 127;
        QTest::newRow("127 to 128 in 3 ends short") << 127.0 << 128 << 3 << "1:127" << 127;
        // The step is half a unit: pass 1 stands at 4.5 and sends 4, pass 2 at 4.0 sends nothing
        // new, pass 3 at 3.5 sends 3.
        QTest::newRow("5 to 0 in 10") << 5.0 << 0 << 10 << "1:4 3:3 5:2 7:1 9:0" << 0;
        QTest::newRow("2 to 0 in 2") << 2.0 << 0 << 2 << "1:1 2:0" << 0;
        // The floor is 0 from the first pass on, and a 0 that no other value came before is not
        // sent. The servo is therefore left at 1; from 2, the 1 goes out first and the 0 follows.
        QTest::newRow("1 to 0 in 1 sends nothing") << 1.0 << 0 << 1 << "" << 1;
        QTest::newRow("1 to 0 in 7 sends nothing") << 1.0 << 0 << 7 << "" << 1;
        // The distance counts as 0, so the position stays at 99.6. It still differs from the
        // target, which is why its floor goes out in pass 1; the later passes find the same whole
        // value and stay silent.
        QTest::newRow("99.6 to 100: no distance, floor sent once") << 99.6 << 100 << 5 << "1:99" << 99;
    }

    void liveMove()
    {
        QFETCH(double, start);
        QFETCH(int, target);
        QFETCH(int, passes);
        QFETCH(QString, sent);
        QFETCH(int, endsAt);

        // Channel 1 travels exactly as many units as the row wants passes, which makes it the
        // longest move or a tie.
        MoveStepper stepper = twoChannelMove(start, target, 100.0, 100 + passes);
        QCOMPARE(int(stepper.passCount()), passes);
        QStringList values;
        // Keeps the start value when nothing is sent, as in the rows from 1 to 0.
        int last = int(start);
        for (int pass = 1; pass <= stepper.passCount(); ++pass) {
            stepper.runPass(neverSkips, [&](int channel, const MoveStepper::Step &step) {
                if (channel == 0) {
                    values << QStringLiteral("%1:%2").arg(pass).arg(step.whole);
                    last = step.whole;
                }
            });
        }
        QCOMPARE(values.join(' '), sent);
        QCOMPARE(last, endsAt);
    }

    void smoothMovement_data()
    {
        QTest::addColumn<double>("oldValue"); // an empty old-value label reads 0
        QTest::addColumn<int>("currentValue");
        QTest::addColumn<double>("otherOld");
        QTest::addColumn<int>("otherCurrent");
        QTest::addColumn<int>("passes");
        QTest::addColumn<QString>("lines"); // pass:line of channel 0
        QTest::addColumn<int>("endLabel");  // -1: never rewritten

        // Pass 1 stands at 100.5: the floor is 100, but the written line rounds to 101. Pass 2
        // arrives at 101, a new floor, so the same line is written again.
        QTest::newRow("100 to 101 writes 101 twice")
            << 100.0 << 101 << 100.0 << 102 << 2 << "1:000,101 2:000,101" << 101;
        // Pass 1 stands at 100.5 and writes 101 while the label takes the floor 100. At pass 2 the
        // floor is still 100, so no line with 100 follows.
        QTest::newRow("101 to 100") << 101.0 << 100 << 100.0 << 102 << 2 << "1:000,101" << 100;
        QTest::newRow("100 to 103 ends short")
            << 100.0 << 103 << 100.0 << 110 << 10 << "1:000,100 4:000,101 7:000,102" << 102;
        // Pass 1 stands at 102.7, which writes 103 while the label shows 102; pass 7 at 100.9
        // writes 101 and the label is already at 100.
        QTest::newRow("103 to 100 writes ahead of the floor")
            << 103.0 << 100 << 100.0 << 110 << 10 << "1:000,103 4:000,102 7:000,101" << 100;
        // The step is 1 / 127 and the sum stays below 1 to the end, so the floor remains 0 and no
        // step is applied.
        QTest::newRow("empty to 1 writes nothing") << 0.0 << 1 << 0.0 << 127 << 127 << "" << -1;
    }

    // The program writer drives the same stepper and writes the running
    // position (halves away from zero) while the label keeps its floor.
    void smoothMovement()
    {
        QFETCH(double, oldValue);
        QFETCH(int, currentValue);
        QFETCH(double, otherOld);
        QFETCH(int, otherCurrent);
        QFETCH(int, passes);
        QFETCH(QString, lines);
        QFETCH(int, endLabel);

        MoveStepper stepper = twoChannelMove(oldValue, currentValue, otherOld, otherCurrent);
        QCOMPARE(int(stepper.passCount()), passes);
        QStringList written;
        // No row ends on a negative label, so -1 can stand for a label that was not touched.
        int label = -1;
        for (int pass = 1; pass <= stepper.passCount(); ++pass) {
            stepper.runPass(neverSkips, [&](int channel, const MoveStepper::Step &step) {
                if (channel == 0) {
                    // The line text ends in CR LF; trimming it lets the entries be joined by
                    // single blanks.
                    written << QStringLiteral("%1:%2").arg(pass).arg(
                        QString::fromStdString(servoLineText(channel, step.position)).trimmed());
                    label = step.whole;
                }
            });
        }
        QCOMPARE(written.join(' '), lines);
        QCOMPARE(label, endLabel);
    }

    void passWritesChannelsInOrder()
    {
        MoveStepper stepper = twoChannelMove(100.0, 101, 100.0, 102);
        std::string text;
        for (int pass = 1; pass <= stepper.passCount(); ++pass)
            stepper.runPass(neverSkips, [&](int channel, const MoveStepper::Step &step) {
                text += servoLineText(channel, step.position);
            });
        // Channels alternate within a pass instead of one finishing before the other starts.
        // Channel 0 writes 101 twice, from 100.5 and from 101. The channels resting at 127 write
        // nothing, as they are already at their target.
        QCOMPARE(QString::fromStdString(text), "000,101\r\n001,101\r\n000,101\r\n001,102\r\n");
    }

    void linkedPartnerIsNotVisitedButCounts()
    {
        auto starts = everyChannel(127.0);
        auto targets = everyChannel(127);
        starts[0] = 127.0, targets[0] = 130; // master, distance 3
        starts[1] = 100.0, targets[1] = 110; // partner, distance 10
        starts[2] = 5.0, targets[2] = 0;     // distance 5
        MoveStepper stepper(starts, targets);
        // The partner's distance of 10 is the largest and sets the pass count, even though the
        // partner itself is not moved.
        QCOMPARE(int(stepper.passCount()), 10);

        QMap<int, QStringList> sent;
        QList<int> asked;
        QList<int> appliedBeforeAsked;
        for (int pass = 1; pass <= stepper.passCount(); ++pass) {
            // Cleared for each pass, so the order check below sees the questions of the current
            // pass and the final comparison those of the last one.
            asked.clear();
            stepper.runPass(
                [&](int channel) {
                    asked << channel;
                    // Answering true for channel 0 makes the stepper pass over channel 1, the one
                    // right after it.
                    return channel == 0;
                },
                [&](int channel, const MoveStepper::Step &step) {
                    sent[channel] << QStringLiteral("%1:%2").arg(pass).arg(step.whole);
                    // A channel missing from the list here was applied before the stepper asked
                    // about it, so the step comes first and the question about its partner second.
                    if (!asked.contains(channel))
                        appliedBeforeAsked << channel;
                });
        }
        // Same values as the single move from 127 to 130 in 10 passes: leaving out the partner
        // does not disturb the master's timing.
        QCOMPARE(sent.value(0).join(' '), "1:127 4:128 7:129 10:130");
        QVERIFY(!sent.contains(1));
        QCOMPARE(sent.value(2).join(' '), "1:4 3:3 5:2 7:1 9:0");
        // Channel 1 is absent, so a partner is not asked whether it has a partner of its own.
        QCOMPARE(asked, QList<int>({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        QVERIFY(!appliedBeforeAsked.isEmpty() && !appliedBeforeAsked.contains(1));
    }

    void noDistanceNoPass()
    {
        // 127.4 is less than a whole unit from 127, which counts as no distance on any channel.
        MoveStepper stepper(everyChannel(127.4), everyChannel(127));
        QCOMPARE(int(stepper.passCount()), 0);
        // With no pass to spread a move over there is no step, and the position keeps its fraction
        // instead of snapping to the target.
        QVERIFY(!stepper.advance(0));
        QCOMPARE(stepper.position(0), 127.4);
    }

    // An untouched start pose is all 0: every channel goes down one unit a pass.
    void allChannelsTowardsZero()
    {
        MoveStepper stepper(everyChannel(127.0), everyChannel(0));
        QCOMPARE(int(stepper.passCount()), 127);
        for (int pass = 1; pass <= stepper.passCount(); ++pass) {
            QList<int> channels;
            stepper.runPass(neverSkips, [&](int channel, const MoveStepper::Step &step) {
                channels << channel;
                // Distance and pass count are both 127, so the step is exactly 1 and no rounding
                // creeps in. A failing comparison in here returns from the lambda, not from the
                // test.
                QCOMPARE(step.whole, 127 - pass);
            });
            QCOMPARE(channels.size(), ChannelCount);
        }
        // Once the target is reached, a further advance yields nothing.
        QVERIFY(!stepper.advance(0));
    }

    void startFromAnyNumber_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("firstWhole");
        // Converting a double outside the int range is undefined in C++, so the whole part has to
        // stop at the limits of int.
        QTest::newRow("9e9 from a damaged label") << 9e9 << std::numeric_limits<int>::max();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<int>::max();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity()
                                        << std::numeric_limits<int>::min();
    }

    void startFromAnyNumber()
    {
        QFETCH(double, start);
        QFETCH(int, firstWhole);
        MoveStepper stepper = twoChannelMove(start, 100, 127.0, 127);
        // The distance is held to the 16-bit maximum, also for an infinite start and in either
        // direction.
        QCOMPARE(int(stepper.distance(0)), 32767);
        const auto step = stepper.advance(0);
        // Ends the test on an empty result, before the next line reads through it.
        QVERIFY(step);
        QCOMPARE(step->whole, firstWhole);
    }
};

QTEST_APPLESS_MAIN(TestGradualMove)
#include "test_gradual_move.moc"
