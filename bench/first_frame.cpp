// The first frame of the program's main window, as start-up builds, starts
// and shows it, beside that of a plain Qt window of 16 sliders, taken in turn
// in one run so that the machine's changing load falls on both alike. Two
// ways: from the launch of a process to the end of its window's first paint,
// the wait a user sees (both processes are this benchmark, so both load the
// same libraries); and inside one process, from the start of the window's
// construction, the window's own work.
//
// Run: QT_QPA_PLATFORM=offscreen ./bench_first_frame [rounds]
#include <QApplication>
#include <QHBoxLayout>
#include <QProcess>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "machine_load.h"
#include "platform/serial_port_link.h"
#include "real_window.h"
#include "thread_times.h"

using namespace pelmora;
using Clock = std::chrono::steady_clock;

namespace {

// The steady clock's count when the parent launched this process.
constexpr char LaunchedAt[] = "PELMORA_BENCH_LAUNCHED_AT";

const QString ProgramWindow = QStringLiteral("program");
const QString PlainWindow = QStringLiteral("plain");

struct Frame {
    double wallMs = 0;
    double cpuMs = 0;
};

// Stamps the end of the event whose handling first painted the watched
// window: a paint goes on into the window's children and ends with the
// window's image handed on, all inside that one event.
class FrameClock : public QApplication {
public:
    using QApplication::QApplication;

    // From now, or from the launch the parent noted in the environment.
    void watch(std::function<bool(const QWidget *)> isWatched)
    {
        isWatched_ = std::move(isWatched);
        painted_ = false;
        done_ = false;
        const qint64 launched = qgetenv(LaunchedAt).toLongLong();
        wallStart_ = launched ? Clock::time_point(Clock::duration(launched)) : Clock::now();
        // The main thread's clock starts with the process.
        cpuStart_ = launched ? 0 : bench::clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    }
    bool done() const { return done_; }
    Frame frame() const { return frame_; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!painted_ && event->type() == QEvent::Paint) {
            const auto *widget = qobject_cast<const QWidget *>(receiver);
            painted_ = widget && isWatched_(widget->window());
        }
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        if (painted_ && !done_ && depth_ == 0) {
            done_ = true;
            frame_ = {std::chrono::duration<double, std::milli>(Clock::now() - wallStart_).count(),
                      (bench::clockSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart_) * 1e3};
        }
        return result;
    }

private:
    std::function<bool(const QWidget *)> isWatched_;
    bool painted_ = false;
    bool done_ = false;
    int depth_ = 0;
    Clock::time_point wallStart_;
    double cpuStart_ = 0;
    Frame frame_;
};

FrameClock &frameClock()
{
    return *static_cast<FrameClock *>(QCoreApplication::instance());
}

void runUntilPainted()
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!frameClock().done() && Clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// The window start-up shows, built and started as the program does; the
// About box start-up opens over it is closed by the fixture.
Frame programWindow()
{
    bench::RealWindow<SerialPortLink> real;
    frameClock().watch([](const QWidget *window) { return qobject_cast<const MainWindow *>(window) != nullptr; });
    if (!real.start())
        return {};
    runUntilPainted();
    return frameClock().frame();
}

Frame plainWindow()
{
    QWidget window;
    frameClock().watch([&window](const QWidget *painted) { return painted == &window; });
    auto *row = new QHBoxLayout(&window);
    for (int n = 0; n < 16; ++n)
        row->addWidget(new QSlider(Qt::Vertical));
    window.show();
    runUntilPainted();
    return frameClock().frame();
}

// A process of this benchmark that shows the one window and reports its first frame.
Frame launched(const QString &window)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(LaunchedAt), QString::number(Clock::now().time_since_epoch().count()));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child"), window});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble()};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRow(const char *what, const std::vector<Frame> &frames)
{
    std::vector<double> wall, cpu;
    for (const Frame &f : frames) {
        wall.push_back(f.wallMs);
        cpu.push_back(f.cpuMs);
    }
    std::printf("  %-28s wall %7.2f ms (%.2f to %.2f)   main-thread CPU %7.2f ms (%.2f to %.2f)\n", what,
                median(wall), *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                median(cpu), *std::min_element(cpu.begin(), cpu.end()), *std::max_element(cpu.begin(), cpu.end()));
}

// Both windows, rounds times, taking turns at going first.
template <typename Measure>
void compare(const char *how, int rounds, Measure measure)
{
    std::vector<Frame> program, plain;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            program.push_back(measure(ProgramWindow));
            plain.push_back(measure(PlainWindow));
        } else {
            plain.push_back(measure(PlainWindow));
            program.push_back(measure(ProgramWindow));
        }
        ratios.push_back(program.back().wallMs / plain.back().wallMs);
    }
    std::printf("%s, %d rounds: median (least to most)\n", how, rounds);
    printRow("program's main window", program);
    printRow("plain window of 16 sliders", plain);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  wall-time ratio per round: median %.2f (%.2f to %.2f)\n", median(ratios), ratios.front(),
                ratios.back());
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenByDefault();
    FrameClock app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("child")) {
        const Frame frame = arguments.value(2) == ProgramWindow ? programWindow() : plainWindow();
        std::printf("%f %f\n", frame.wallMs, frame.cpuMs);
        return frame.wallMs > 0 ? 0 : 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = std::max(1, arguments.value(1, QStringLiteral("20")).toInt());
    bench::printMachineLoad();
    std::printf("first frame (platform %s)\n", qPrintable(QGuiApplication::platformName()));
    compare("from a process's launch", rounds, launched);
    // The first window of a process also loads fonts, styles and plugins;
    // one of each, not counted, leaves only the windows' own work.
    programWindow();
    plainWindow();
    compare("inside one process, from the window's construction", rounds,
            [](const QString &window) { return window == ProgramWindow ? programWindow() : plainWindow(); });
    return 0;
}
