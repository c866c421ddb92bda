// Tick clock: how accurate the ticks are at every speed, and what a wait
// costs the processor while it sleeps in the event loop.
//
// Run: QT_QPA_PLATFORM=offscreen ./bench_tick_clock
#include <QApplication>
#include <QThread>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/event_loop.h"
#include "platform/tick_timer.h"
#include "support/window_fixture.h"

using namespace pelmora;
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
    QObject::connect(&timer, &TickTimer::Timer, [&] { stamps.push_back(Clock::now()); });

    long wakeups = 0;
    const double cpu = cpuShare([&] {
        timer.setEnabled(true);
        // The same sleep a tick wait uses.
        while (stamps.size() < std::size_t(ticks) + 1) {
            waitForNextEvent();
            ++wakeups;
        }
        timer.setEnabled(false);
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

// A memory recall whose every pass waits 50 ticks of 20 ms: almost all of it
// is spent in the tick wait.
void measureRecallWait()
{
    testing::WindowFixture f;
    FrmProgram &w = f.start();
    w.Servo(0)->moveByUser(130);
    w.state.PauseTicks = 50;
    const auto start = Clock::now();
    const double cpu = cpuShare([&] { w.TglPlay(0)->click(); });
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Jitter follows the machine's load more than anything in the program.
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::printf("load average (1 min): %.2f on %d cores\n", load[0], QThread::idealThreadCount());
    measurePeriod(10, 500);
    measurePeriod(20, 500);
    measurePeriod(40, 500);
    measurePeriod(200, 50);
    measureRecallWait();
    measureSpinning();
    return 0;
}
