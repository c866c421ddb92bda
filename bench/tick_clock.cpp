// Tick clock: how accurate the ticks are at every speed, what a stall of
// the machine does to a wait, and what a wait costs the processor while it
// sleeps in the event loop. On a real screen it also sets the program's
// delay wait beside the least a window can do on every tick: a program that
// only rewrites one label.
//
// Run: QT_QPA_PLATFORM=offscreen ./bench_tick_clock
//      bench/tick_clock_x11.sh (adds the real window, under an X server of its own)
// "window" as the only argument skips the clock's own figures.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "platform/event_loop.h"
#include "platform/serial_port_link.h"
#include "platform/tick_timer.h"
#include "machine_load.h"
#include "real_window.h"
#include "support/window_fixture.h"
#include "thread_times.h"

using namespace pelmora;
using namespace pelmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The share of one core that the work used while it ran.
template <typename Work>
double cpuShare(Work work)
{
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = Clock::now();
    work();
    return (cpuSeconds() - cpuBefore) / secondsSince(wallBefore);
}

void measurePeriod(int periodMs, int ticks)
{
    TickTimer timer;
    timer.setInterval(periodMs);
    std::vector<Clock::time_point> stamps;
    stamps.reserve(std::size_t(ticks) + 1);
    QObject::connect(&timer, &TickTimer::tick, [&] { stamps.push_back(Clock::now()); });

    long wakeups = 0;
    const double cpu = cpuShare([&] {
        timer.setRunning(true);
        // The same sleep a tick wait uses.
        while (stamps.size() < std::size_t(ticks) + 1) {
            waitForNextEvent();
            ++wakeups;
        }
        timer.setRunning(false);
    });

    std::vector<double> deviations;
    for (std::size_t k = 1; k < stamps.size(); ++k) {
        const double interval = std::chrono::duration<double, std::milli>(stamps[k] - stamps[k - 1]).count();
        deviations.push_back(std::fabs(interval - periodMs));
    }
    const double mean = std::chrono::duration<double, std::milli>(stamps.back() - stamps.front()).count() / ticks;
    std::sort(deviations.begin(), deviations.end());
    const double p99 = deviations[std::min(deviations.size() - 1, std::size_t(std::ceil(0.99 * double(deviations.size()))) - 1)];
    std::printf("%4d ms  %4d ticks  mean %8.4f ms (%+.4f %%)  p99 dev %.3f ms  max dev %.3f ms  cpu %.3f %%"
                "  wakeups/tick %.2f\n",
                periodMs, ticks, mean, 100.0 * (mean - periodMs) / periodMs, p99, deviations.back(), 100.0 * cpu,
                double(wakeups) / ticks);
}

// A wait of 50 ticks of 20 ms whose handler blocks the thread for a while
// after the tenth tick, as a stalled machine would.
void measureStall(int stallMs)
{
    constexpr int periodMs = 20;
    constexpr int ticks = 50;
    TickTimer timer;
    timer.setInterval(periodMs);
    int count = 0;
    QObject::connect(&timer, &TickTimer::tick, [&] {
        if (++count == 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
    });
    timer.setRunning(true);
    // The measured wait starts at a tick.
    while (count == 0)
        waitForNextEvent();
    count = 0;
    const auto start = Clock::now();
    while (count < ticks)
        waitForNextEvent();
    const double lasted = 1000.0 * secondsSince(start);
    timer.setRunning(false);
    std::printf("stall of %3d ms in a wait of %d x %d ms: lasted %6.1f ms, %+6.1f ms (%.1f ticks) beyond %d ms\n",
                stallMs, ticks, periodMs, lasted, lasted - ticks * periodMs, (lasted - ticks * periodMs) / periodMs,
                ticks * periodMs);
}

// A memory recall whose every pass waits 50 ticks of 20 ms: almost all of it
// is spent in the tick wait.
void measureRecallWait()
{
    testing::WindowFixture f;
    MainWindow &w = f.start();
    servoSlider(w, 0)->moveByUser(130);
    choosePauseTicks(w, 50);
    const auto start = Clock::now();
    const double cpu = cpuShare([&] { memoryRecallToggle(w, 0)->click(); });
    std::printf("recall, 3 passes x 50 ticks of 20 ms: %.3f s, cpu %.3f %% of one core\n", secondsSince(start),
                100.0 * cpu);
}

// For comparison: the same second spent spinning on the event loop.
void measureSpinning()
{
    const double cpu = cpuShare([] {
        const auto start = Clock::now();
        while (secondsSince(start) < 1.0)
            yieldToEventLoop();
    });
    std::printf("spinning on the event loop for 1 s: cpu %.1f %% of one core\n", 100.0 * cpu);
}

struct WaitCost {
    double cpu = 0;     // share of one core, every thread
    double mainCpu = 0; // of it, the thread that runs the window
    double otherWakeupsPerTick = 0;
};

// Runs the event loop for a while: the window settles, or the ticks come.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class CostMeter {
public:
    void start()
    {
        before_ = bench::processTimes();
        wallBefore_ = Clock::now();
    }
    WaitCost stop(int ticks) const
    {
        const bench::ProcessTimes after = bench::processTimes();
        const double wall = secondsSince(wallBefore_);
        return {(after.allSeconds - before_.allSeconds) / wall, (after.mainSeconds - before_.mainSeconds) / wall,
                double(after.otherWakeups - before_.otherWakeups) / ticks};
    }

private:
    bench::ProcessTimes before_;
    Clock::time_point wallBefore_;
};

// Time for a window to be shown and painted before it is measured.
constexpr int SettleMs = 1000;

// The floor: a window whose only work is one label rewritten on every tick.
WaitCost oneLabelProgram(int periodMs, int ticks)
{
    QLabel label(QStringLiteral("0"));
    label.resize(160, 40);
    label.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(periodMs);
    int count = 0;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] { label.setText(QString::number(++count)); });
    timer.start();
    runEventsFor(SettleMs);
    CostMeter meter;
    meter.start();
    runEventsFor(ticks * periodMs);
    return meter.stop(ticks);
}

// The program on its edit page, active as after the user's click on Play,
// playing delay lines of the given ticks that outlast the measurement; Stop
// ends the run once the measurement is taken.
WaitCost programDelay(MainWindow &w, int periodMs, int ticks, int ticksPerLine)
{
    w.show();
    w.windowHandle()->requestActivate();
    EditPage &page = *editPage(w);
    for (ToggleButton *speed : {page.fastToggle, page.slowToggle, page.slowerToggle})
        speed->setOn(false);
    tickTimer(w)->setInterval(periodMs);
    const QString line = QStringLiteral("127,%1\r\n").arg(ticksPerLine, 3, 10, QLatin1Char('0'));
    programEditor(w)->setText(line.repeated(2 * (SettleMs / periodMs + ticks) / ticksPerLine + 2));
    gradualMove(w).setStartPose(filledPose(127));
    CostMeter meter;
    WaitCost cost;
    QTimer::singleShot(SettleMs, &w, [&] { meter.start(); });
    QTimer::singleShot(SettleMs + ticks * periodMs, &w, [&] {
        cost = meter.stop(ticks);
        page.stopButton->click();
    });
    page.playButton->click();
    w.hide();
    return cost;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Field>
double medianOf(const std::vector<WaitCost> &costs, Field field)
{
    std::vector<double> values;
    for (const WaitCost &cost : costs)
        values.push_back(field(cost));
    return median(values);
}

void printCost(const char *what, const std::vector<WaitCost> &costs)
{
    std::printf("  %-34s cpu %6.3f %%  main thread %6.3f %%  other threads' wakeups/tick %5.2f\n", what,
                100 * medianOf(costs, [](const WaitCost &c) { return c.cpu; }),
                100 * medianOf(costs, [](const WaitCost &c) { return c.mainCpu; }),
                medianOf(costs, [](const WaitCost &c) { return c.otherWakeupsPerTick; }));
}

// Each speed: the one-label program, the program's delay wait and a program
// of one-tick delays (the highlight moves on every tick), taken in turn
// `rounds` times so that the machine's changing load falls on all three.
void compareWindowWaits(int rounds)
{
    bench::RealWindow<SerialPortLink> real;
    if (!real.start())
        return;
    MainWindow &w = *real.window;
    action(w, "editPageAction")->trigger();
    std::printf("\nin a real window (platform %s), medians of %d rounds:\n", qPrintable(QGuiApplication::platformName()),
                rounds);
    for (const auto &[periodMs, ticks] : {std::pair{10, 500}, {20, 300}, {40, 200}, {200, 60}}) {
        std::vector<WaitCost> floor, delay, oneTickLines;
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            floor.push_back(oneLabelProgram(periodMs, ticks));
            delay.push_back(programDelay(w, periodMs, ticks, 250));
            oneTickLines.push_back(programDelay(w, periodMs, ticks, 1));
            ratios.push_back(delay.back().cpu / floor.back().cpu);
        }
        std::printf("%d ms, %d ticks:\n", periodMs, ticks);
        printCost("one-label program", floor);
        printCost("program, delay lines of 250 ticks", delay);
        printCost("program, delay lines of 1 tick", oneTickLines);
        std::ranges::sort(ratios);
        std::printf("  delay wait / one-label program, per round: ");
        for (const double ratio : ratios)
            std::printf("%.2f ", ratio);
        std::printf("(median %.2f)\n", median(ratios));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Each figure shows as soon as it is taken, also when the output is a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Jitter follows the machine's load more than anything in the program.
    bench::printMachineLoad();
    if (QCoreApplication::arguments().value(1) != QLatin1String("window")) {
        measurePeriod(10, 500);
        measurePeriod(20, 500);
        measurePeriod(40, 500);
        measurePeriod(200, 50);
        for (const int stallMs : {15, 100, 500})
            measureStall(stallMs);
        measureRecallWait();
        measureSpinning();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        compareWindowWaits(3);
    return 0;
}
