// The program player: lines played on the wire, delays counted in ticks,
// Pause and Stop, the status texts and the highlight in the editor.
#include <QtTest>

#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <functional>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

namespace {

// A started window whose start pose is where the servos stand, so that a
// run sends nothing but its own lines; the clock ticks fast.
MainWindow &ready(WindowFixture &f, const QString &program)
{
    MainWindow &w = f.start();
    gradualMove(w).setStartPose(filledPose(127));
    tickTimer(w)->setInterval(1);
    programEditor(w)->setText(program);
    // Cleared last, so that the recorded frames start with the run and hold nothing from the
    // set-up.
    f.link.clear();
    return w;
}

QString status(const MainWindow &w)
{
    return editPage(w)->playerStatusLabel->text();
}

// The click returns only when the run is over. Callers can therefore check the results on the next
// line, but whatever has to happen during the run must be connected before this call.
void play(MainWindow &w)
{
    editPage(w)->playButton->click();
}

// Runs an action on every tick, after the tick has lowered the count, with
// the delay texts the status label showed at the ticks so far.
class TickWatcher : public QObject {
public:
    // The connection has the watcher as its context, so it ends with the watcher. The text is
    // recorded before onTick runs; an action that clicks Pause or Stop cannot alter what was noted
    // for that tick.
    TickWatcher(MainWindow &w, std::function<void(TickWatcher &)> onTick = {})
        : w_(w), onTick_(std::move(onTick))
    {
        connect(tickTimer(w), &TickTimer::tick, this, [this] {
            const QString text = status(w_);
            if (text.startsWith(QLatin1String("Delay ")) && (delays.isEmpty() || delays.last() != text))
                delays << text;
            if (onTick_)
                onTick_(*this);
        });
    }

    // Delay texts in the order shown. A text equal to the last one recorded is left out, and so
    // are other statuses such as "Paused".
    QStringList delays;

    // Builds the expected texts with both ends included: countdown(3, 1) gives Delay 3, Delay 2,
    // Delay 1. It is empty when from is below to.
    static QStringList countdown(int from, int to)
    {
        QStringList texts;
        for (int n = from; n >= to; --n)
            texts << QStringLiteral("Delay %1").arg(n);
        return texts;
    }

private:
    // Held by reference, so a watcher must be declared after the fixture and go before it.
    MainWindow &w_;
    std::function<void(TickWatcher &)> onTick_;
};

// Counts the paints of a widget whose region meets a given rectangle, and
// the layout requests it receives, while switched on.
class RepaintCounter : public QObject {
public:
    // The rectangle is in the coordinates of the watched widget, as the region of a paint event
    // is.
    RepaintCounter(QWidget *widget, const QRect &watched) : watched_(watched) { widget->installEventFilter(this); }

    // Off at first, so paints from showing the window and starting the run do not count.
    bool on = false;
    int paints = 0;
    int layoutRequests = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested before the cast, which is valid for paint events only.
        if (on && event->type() == QEvent::Paint && static_cast<QPaintEvent *>(event)->region().intersects(watched_))
            ++paints;
        if (on && event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        // False lets the event go on to the widget; true would swallow the paint and the widget
        // would not be drawn.
        return false;
    }

private:
    QRect watched_;
};

} // namespace

// Plays programs through the real buttons and checks the frames, the status text, the caret and
// that the tick timer has stopped. A test prepares its window with ready(), connects to ticks or
// slider changes to act in the middle of the run, then calls play(), which blocks until the end.
// Actions put off with a single-shot timer run from the event loop that keeps turning inside that
// call.
class PlayerTest : public QObject {
    Q_OBJECT
private slots:
    void emptyProgramOnlyMovesToTheStartPose()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QString());
        // The servos stand at 127, so channel 0 has two steps to go: 126 and 125, hex 7e and 7d.
        gradualMove(w).setStartPose(withPosition(gradualMove(w).startPose(), 0, 125));

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff007e ff007d"));
        // Without a line to play the status keeps the text it has during the start-pose phase and
        // does not change to End.
        QCOMPARE(status(w), QStringLiteral("255"));
        QVERIFY(!tickTimer(w)->isRunning());
    }

    // Each row plays to its end. The expected frames take a servo line as nine characters: three
    // for the channel, one separator, three for the value, then CR LF.
    void linesOnTheWire_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("wire");
        QTest::newRow("comments only") << "'one\r\n'two\r\n" << "";
        QTest::newRow("one character") << "5" << "";
        QTest::newRow("servo lines") << "003,090\r\n015,001\r\n" << "ff035a ff0f01";
        QTest::newRow("comments, empty line, last line without CR LF")
            << "'start\r\n003,090\r\n'a\r\n'b\r\n\r\n004,010" << "ff035a ff040a";
        // Channel 16 is past the last one, 15, and 1e9 is not accepted as a number, so only the
        // last line sends a frame.
        QTest::newRow("no-op and outside the format are passed over")
            << "255,000\r\n016,100\r\n003,1e9\r\n003,090\r\n" << "ff035a";
        // Any character may stand as the separator, and blanks inside a field are ignored: "0 5"
        // is channel 5. Values round half to even, so both 2.5 and 1.5 become 2.
        QTest::newRow("separator not read, fields with blanks and fractions")
            << "003;090\r\n0 5 2.5\r\n004,1.5\r\n" << "ff035a ff0502 ff0402";
        // Positions are held to 1..254: 300 becomes 254, hex fe, and 0 becomes 1.
        QTest::newRow("values kept within the limits") << "003,300\r\n004,000\r\n" << "ff03fe ff0401";
        QTest::newRow("delays between lines") << "003,090\r\n127,002\r\n127,000\r\n003,091\r\n" << "ff035a ff035b";
        // The first line has eight characters, so the next read starts one into the second line,
        // at "01,100". Its channel is still 1, but the value field is now 00, raised to 1: ff0101
        // instead of ff0164. The comment that follows brings the reading back to a line start.
        QTest::newRow("line one character short shifts the next")
            << "000,10\r\n001,100\r\n'x\r\n002,100\r\n" << "ff000a ff0101 ff0264";
        // The tenth character is the LF of the first line. The read that starts there does not
        // parse and is passed over up to the next CR LF, which loses channel 1.
        QTest::newRow("line one character too long skips the next")
            << "000,100x\r\n001,100\r\n002,100\r\n" << "ff0064 ff0264";
    }

    void linesOnTheWire()
    {
        QFETCH(QString, program);
        QFETCH(QString, wire);
        WindowFixture f;
        MainWindow &w = ready(f, program);
        // A caret without a selection plays the whole program. Position 1 exists even in the
        // one-character program, and the run must put the caret back there.
        programEditor(w)->setSelectionStart(1);

        play(w);

        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(status(w), QStringLiteral("End"));
        QCOMPARE(programEditor(w)->selectionStart(), 1);
        QCOMPARE(programEditor(w)->selectionLength(), 0);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void delayCountsDownWithoutShowingZero()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,050\r\n003,091\r\n"));
        TickWatcher ticks(w);
        // What the status showed as each servo line was applied: the last
        // delay text stands until the line after the delay.
        QStringList shownAtLines;
        connect(servoSlider(w, 3), &QSlider::valueChanged, &w, [&] { shownAtLines << status(w); });

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a ff035b"));
        // Fifty texts, from Delay 50 to Delay 1, with no Delay 0 among them.
        QCOMPARE(ticks.delays, TickWatcher::countdown(50, 1));
        QCOMPARE(shownAtLines, (QStringList{QStringLiteral("255"), QStringLiteral("Delay 1")}));
        QCOMPARE(status(w), QStringLiteral("End"));
    }

    // A delay rewrites the status on every tick and nothing else: the page
    // beneath it, the caption it overlaps and the page's layout stay put.
    void delayRepaintsOnlyTheStatus()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("127,030\r\n"));
        tickTimer(w)->setInterval(5);
        EditPage &page = *editPage(w);
        const QRect statusArea = page.playerStatusLabel->geometry();
        // From here on the name status means this counter and hides the function status() for the
        // rest of the test.
        RepaintCounter status(page.playerStatusLabel, page.playerStatusLabel->rect());
        RepaintCounter caption(page.sendingCaption, page.sendingCaption->rect());
        // Watches the page over the area the label covers. geometry() is relative to the label's
        // parent, while rect() above is relative to the widget itself.
        RepaintCounter beneath(&page, statusArea);
        TickWatcher ticks(w, [&](TickWatcher &) {
            // The counters switch on at the first tick and off at the tick that brings the count
            // to 0. The status changes at the start and end of the run therefore stay out of the
            // counts.
            for (RepaintCounter *counter : {&status, &caption, &beneath})
                counter->on = motionClock(w).countdown() > 0;
        });

        play(w);

        QCOMPARE(ticks.delays, TickWatcher::countdown(30, 1));
        // Shows that the counters were on and paints did arrive; otherwise the zeros below would
        // prove nothing.
        QVERIFY(status.paints > 0);
        QCOMPARE(caption.paints, 0);
        QCOMPARE(beneath.paints, 0);
        QCOMPARE(beneath.layoutRequests, 0);
        QCOMPARE(page.playerStatusLabel->geometry(), statusArea);
    }

    // The caret stands still while a run plays, however it ends, and blinks
    // again afterwards.
    void caretStandsStillWhileARunPlays_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("end") << false;
        QTest::newRow("stop") << true;
    }

    void caretStandsStillWhileARunPlays()
    {
        QFETCH(bool, stop);
        QStyleHints *hints = QGuiApplication::styleHints();
        const int flashTime = hints->cursorFlashTime();
        // If the caret did not blink to begin with, reading 0 during the run would say nothing.
        QVERIFY(flashTime > 0);
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("127,010\r\n003,090\r\n"));
        QList<int> duringRun;
        TickWatcher ticks(w, [&](TickWatcher &) {
            duringRun << hints->cursorFlashTime();
            // The flash time is sampled before Stop is clicked, halfway through the delay of 10.
            if (stop && motionClock(w).countdown() == 5)
                editPage(w)->stopButton->click();
        });

        play(w);

        // An empty list would equal the empty expected list below, so at least one sample is
        // required.
        QVERIFY(!duringRun.isEmpty());
        QCOMPARE(duringRun, QList<int>(duringRun.size(), 0));
        QCOMPARE(status(w), stop ? QStringLiteral("Stop") : QStringLiteral("End"));
        QCOMPARE(hints->cursorFlashTime(), flashTime);
    }

    // The played line is always in view; when it runs off the bottom the
    // view moves on by a page, bringing it to the top.
    void playedLineStaysInViewMovingAPageAtATime()
    {
        WindowFixture f;
        // Sixty delays of one tick each, so there is a tick on every line for the watcher to see
        // it.
        MainWindow &w = ready(f, QStringLiteral("127,001\r\n").repeated(60));
        QScrollBar *lines = programEditor(w)->verticalScrollBar();
        struct Seen {
            int line, firstShown, shown;
        };
        QList<Seen> seen;
        TickWatcher ticks(w, [&](TickWatcher &) {
            // The bar is read in lines: value() is the first line in view and pageStep() the
            // number of lines shown.
            const Seen now{programEditor(w)->textCursor().blockNumber(), lines->value(), lines->pageStep()};
            if (seen.isEmpty() || seen.last().line != now.line)
                seen << now;
        });

        play(w);

        QCOMPARE(seen.size(), 60);
        int moves = 0;
        for (qsizetype k = 0; k < seen.size(); ++k) {
            const Seen &s = seen[k];
            QVERIFY2(s.line >= s.firstShown && s.line < s.firstShown + s.shown, qPrintable(QString::number(s.line)));
            if (k > 0 && s.firstShown != seen[k - 1].firstShown) {
                ++moves;
                // A jump puts the played line at the top, except near the end, where the bar is
                // already at its maximum and cannot scroll that far.
                QVERIFY(s.firstShown == s.line || s.firstShown == lines->maximum());
            }
        }
        // Fails if the editor is tall enough to show all sixty lines, since the checks on jumps
        // would then never have run.
        QVERIFY(moves > 0);
    }

    void pauseInsideDelayKeepsTheTicksLeft()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("127,050\r\n003,090\r\n"));
        // Ticks far apart enough that none falls between the resume and the
        // pass that shows the ticks left.
        tickTimer(w)->setInterval(5);
        // Doubles as a flag: once it is not empty, the watcher does not click Pause again. Should
        // "pending" be left at the end, the delayed action never ran.
        QString whilePaused;
        TickWatcher ticks(w, [&](TickWatcher &) {
            if (motionClock(w).countdown() != 30 || !whilePaused.isEmpty())
                return;
            whilePaused = QStringLiteral("pending");
            editPage(w)->pauseButton->click();
            // 20 ms spans several 5 ms ticks, so a timer that kept running would have brought the
            // count below 30 by then.
            QTimer::singleShot(20, &w, [&] {
                whilePaused = QStringLiteral("%1 %2 %3").arg(status(w)).arg(motionClock(w).countdown()).arg(
                    tickTimer(w)->isRunning() ? "ticking" : "frozen");
                editPage(w)->pauseButton->click();
            });
        });

        play(w);

        QCOMPARE(whilePaused, QStringLiteral("Paused 30 frozen"));
        // The full countdown shows that the pause neither lost nor repeated a tick.
        QCOMPARE(ticks.delays, TickWatcher::countdown(50, 1));
        QCOMPARE(f.link.wire(), QStringLiteral("ff035a"));
        QCOMPARE(status(w), QStringLiteral("End"));
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void stopWhilePausedInsideDelay()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,050\r\n003,091\r\n"));
        // No tick falls between the Pause and the pass that sees it.
        tickTimer(w)->setInterval(5);
        TickWatcher ticks(w, [&](TickWatcher &) {
            // Pause works as a toggle, so a second click at 30 would take the request back.
            if (motionClock(w).countdown() != 30 || player(w).isPauseRequested())
                return;
            editPage(w)->pauseButton->click();
            QTimer::singleShot(20, &w, [&] { editPage(w)->stopButton->click(); });
        });

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a"));
        QCOMPARE(status(w), QStringLiteral("Stop"));
        // Stopping from a pause leaves the count as it was frozen.
        QCOMPARE(int(motionClock(w).countdown()), 30);
        // "003,090" and its CR LF take nine characters, so the delay line starts at 9.
        QCOMPARE(programEditor(w)->selectionStart(), 9);
        QCOMPARE(programEditor(w)->selectionLength(), 0);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void stopDuringDelayLeavesTheCaretOnIt()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,050\r\n003,091\r\n"));
        TickWatcher ticks(w, [&](TickWatcher &) {
            // Ten ticks into the delay of 50, while the run is waiting rather than sending.
            if (motionClock(w).countdown() == 40)
                editPage(w)->stopButton->click();
        });

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a"));
        QCOMPARE(status(w), QStringLiteral("Stop"));
        QCOMPARE(programEditor(w)->selectionStart(), 9);
        QCOMPARE(programEditor(w)->selectionLength(), 0);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void pauseBetweenLines_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("caret");
        QTest::newRow("resumed") << false << "ff035a ff045b" << "End" << 0;
        // Stopped here, the caret is on the first line, the last one sent. In the resumed row the
        // 0 is the caret's place before the run.
        QTest::newRow("stopped while paused") << true << "ff035a" << "Stop" << 0;
    }

    void pauseBetweenLines()
    {
        QFETCH(bool, stop);
        QFETCH(QString, wire);
        QFETCH(QString, end);
        QFETCH(int, caret);
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n004,091\r\n"));
        QString whilePaused;
        // Pause is clicked while the first line is being sent.
        connect(servoSlider(w, 3), &QSlider::valueChanged, &w, [&] {
            // The request comes while the line is being applied, yet its frame still goes out; the
            // run halts before the next line. Channel 3 changes once, from 127 to 90, so there is
            // a single click.
            editPage(w)->pauseButton->click();
            QTimer::singleShot(20, &w, [&] {
                whilePaused = QStringLiteral("%1 %2").arg(status(w), f.link.wire());
                if (stop)
                    editPage(w)->stopButton->click();
                else
                    editPage(w)->pauseButton->click();
            });
        });

        play(w);

        QCOMPARE(whilePaused, QStringLiteral("Paused ff035a"));
        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(status(w), end);
        QCOMPARE(programEditor(w)->selectionStart(), caret);
        QCOMPARE(programEditor(w)->selectionLength(), 0);
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void stopDuringStartPoseMoveStopsAtTheFirstCommandLine()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("'c\r\n003,090\r\n"));
        gradualMove(w).setStartPose(withPosition(gradualMove(w).startPose(), 0, 125));
        // Stop is requested at the first step, but the move still finishes with 125. The run then
        // passes over the comment and ends at the first line that is a command, which starts at 4.
        connect(servoSlider(w, 0), &QSlider::valueChanged, &w, [&] { editPage(w)->stopButton->click(); });

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff007e ff007d"));
        QCOMPARE(status(w), QStringLiteral("Stop"));
        QCOMPARE(programEditor(w)->selectionStart(), 4);
    }

    void selectionIsPlayedInPlaceAndRestored()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n004,091\r\n005,092\r\n006,093\r\n"));
        QStringList highlighted;
        // The handlers outlive the loop variable, which they would capture by reference, so they
        // must not use ch.
        for (int ch : {4, 5})
            connect(servoSlider(w, ch), &QSlider::valueChanged, &w, [&] {
                highlighted << QStringLiteral("%1 %2").arg(programEditor(w)->selectionStart()).arg(programEditor(w)->selectedText());
            });
        programEditor(w)->setSelectionStart(9);
        // Two lines of nine characters, CR LF included: positions 9 to 26, which are lines two and
        // three.
        programEditor(w)->setSelectionLength(18);

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff045b ff055c"));
        // The highlight covers the seven characters of the line without its CR LF.
        QCOMPARE(highlighted, (QStringList{QStringLiteral("9 004,091"), QStringLiteral("18 005,092")}));
        QCOMPARE(status(w), QStringLiteral("End"));
        QCOMPARE(programEditor(w)->selectionStart(), 9);
        QCOMPARE(programEditor(w)->selectionLength(), 18);
    }

    void editsDuringRunDoNotChangeWhatIsPlayed()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,005\r\n003,091\r\n"));
        bool edited = false;
        TickWatcher ticks(w, [&](TickWatcher &) {
            if (edited)
                return;
            edited = true;
            // The highlighted delay line is replaced in the box; the run goes on from its copy.
            editPage(w)->insertPauseButton->click();
            programEditor(w)->setText(QStringLiteral("x"));
        });

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a ff035b"));
        QCOMPARE(status(w), QStringLiteral("End"));
        // The run does not write its copy back into the editor.
        QCOMPARE(programEditor(w)->text(), QStringLiteral("x"));
    }

    void secondPlayDuringRunIsIgnored()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,010\r\n003,091\r\n"));
        TickWatcher ticks(w, [&](TickWatcher &) {
            // This click arrives inside the first one, which is still running its delay.
            if (motionClock(w).countdown() == 5)
                play(w);
        });

        play(w);

        // A second start-pose move would have sent channel 3 back towards 127.
        QCOMPARE(f.link.wire(), QStringLiteral("ff035a ff035b"));
        QCOMPARE(ticks.delays, TickWatcher::countdown(10, 1));
        QCOMPARE(status(w), QStringLiteral("End"));
        QVERIFY(!tickTimer(w)->isRunning());
    }

    void requestsBeforePlayAreCleared()
    {
        WindowFixture f;
        MainWindow &w = ready(f, QStringLiteral("003,090\r\n127,003\r\n003,091\r\n"));
        // Without a run nothing consumes these requests, so both are still set when Play is
        // clicked. Play has to drop them, or the run would end or wait before its first frame.
        editPage(w)->stopButton->click();
        editPage(w)->pauseButton->click();
        QVERIFY(player(w).isStopRequested() && player(w).isPauseRequested());
        QVERIFY(!tickTimer(w)->isRunning());

        play(w);

        QCOMPARE(f.link.wire(), QStringLiteral("ff035a ff035b"));
        QCOMPARE(status(w), QStringLiteral("End"));
    }
};

QTEST_MAIN(PlayerTest)
#include "test_player.moc"
