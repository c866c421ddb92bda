// Latency of the wire path: from a user's slider move to the three bytes
// readable on the master side of a pseudo-terminal, beside a plain ::write
// of three bytes to the same pseudo-terminal, and the link alone between
// them.
#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "support/window_parts.h"
#include "platform/serial_port_link.h"
#include "machine_load.h"
#include "real_window.h"
#include "support/pseudo_terminal.h"

using namespace pelmora;
using namespace pelmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Messages = 1000;
// More than a message's line time, so the link never holds a message back.
constexpr auto Spacing = std::chrono::milliseconds(4);

// Stamps the arrival of every complete three-byte message on the master side.
class ArrivalClock {
public:
    explicit ArrivalClock(testing::PseudoTerminal &pty, std::size_t expected)
        : pty_(pty), arrivals_(expected), bytes_(qsizetype(expected * 3), 0)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~ArrivalClock()
    {
        stop_ = true;
        thread_.join();
    }
    std::size_t arrived() const { return arrived_.load(); }
    Clock::time_point at(std::size_t k) const { return arrivals_[k]; }
    const QByteArray &bytes() const { return bytes_; }

private:
    void run()
    {
        qsizetype got = 0;
        // Spinning keeps the reader's own wake-up time out of the figures.
        while (!stop_ && got < bytes_.size()) {
            const QByteArray chunk = pty_.readAvailable();
            const auto now = Clock::now();
            for (char c : chunk) {
                if (got == bytes_.size())
                    break;
                bytes_[got++] = c;
                if (got % 3 == 0) {
                    arrivals_[std::size_t(got / 3 - 1)] = now;
                    arrived_.store(std::size_t(got / 3));
                }
            }
        }
    }

    testing::PseudoTerminal &pty_;
    std::vector<Clock::time_point> arrivals_;
    QByteArray bytes_;
    std::atomic<std::size_t> arrived_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The real link, noting when the handler hands it a message.
class StampingLink : public SerialPortLink {
public:
    void write(const Message &message) override
    {
        handedOver = std::chrono::steady_clock::now();
        SerialPortLink::write(message);
    }
    std::chrono::steady_clock::time_point handedOver;
};

struct Summary {
    double median, p99, max;
};

Summary summarize(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto pick = [&us](double q) { return us[std::min(us.size() - 1, std::size_t(q * double(us.size())))]; };
    return {pick(0.5), pick(0.99), us.back()};
}

bool waitForArrival(const ArrivalClock &clock, std::size_t count)
{
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (clock.arrived() < count) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    bench::printMachineLoad();

    bench::RealWindow<StampingLink> real;
    if (!real.start())
        return 1;
    MainWindow &window = *real.window;
    StampingLink &link = real.link;
    testing::PseudoTerminal &pty = real.pty;

    // The three paths take turns, so all see the same machine state: the
    // slider move runs the whole handler, the link write only the link.
    enum Path { SliderMove, LinkWrite, PlainWrite, Paths };
    ArrivalClock clock(pty, Paths * Messages);
    std::vector<Clock::time_point> sent(Paths * Messages);
    const int channel = 2;
    // Looked up once: the look-up by name is the benchmark's work, not the program's.
    ServoSlider *const slider = servoSlider(window, channel);
    std::size_t k = 0;
    std::vector<double> toLink;
    for (int n = 0; n < Messages; ++n) {
        const int value = 100 + n % 2;
        for (int path = 0; path < Paths; ++path, ++k) {
            const char plain[3] = {char(0xFF), char(channel), char(value)};
            sent[k] = Clock::now();
            if (path == SliderMove)
                slider->moveByUser(value);
            else if (path == LinkWrite)
                link.write(moveMessage(channel, value));
            else if (::write(pty.slave(), plain, 3) != 3)
                break;
            if (!waitForArrival(clock, k + 1))
                break;
            if (path == SliderMove)
                toLink.push_back(std::chrono::duration<double, std::micro>(link.handedOver - sent[k]).count());
            std::this_thread::sleep_for(Spacing);
            QCoreApplication::processEvents();
        }
    }
    if (clock.arrived() != sent.size()) {
        std::fprintf(stderr, "only %zu of %zu messages arrived\n", clock.arrived(), sent.size());
        return 1;
    }

    std::vector<double> latency[Paths];
    int wrong = 0;
    for (std::size_t m = 0; m < sent.size(); ++m) {
        latency[m % Paths].push_back(std::chrono::duration<double, std::micro>(clock.at(m) - sent[m]).count());
        const QByteArray expected{"\xFF\x02", 2};
        if (clock.bytes().mid(qsizetype(3 * m), 2) != expected
            || quint8(clock.bytes()[qsizetype(3 * m + 2)]) != 100 + (m / Paths) % 2)
            ++wrong;
    }
    const Summary h = summarize(toLink);
    const Summary p = summarize(latency[SliderMove]);
    const Summary l = summarize(latency[LinkWrite]);
    const Summary b = summarize(latency[PlainWrite]);
    std::printf("wire latency over %d messages each (microseconds)\n", Messages);
    std::printf("%-28s %10s %10s %10s\n", "", "median", "p99", "max");
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "slider move -> master", p.median, p.p99, p.max);
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "  of it: move -> link write", h.median, h.p99, h.max);
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "link write -> master", l.median, l.p99, l.max);
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "plain ::write -> master", b.median, b.p99, b.max);
    std::printf("median ratio %.2f (target <= 1.5), p99 %.1f us (target < 1000), wrong messages %d\n",
                p.median / b.median, p.p99, wrong);
    return 0;
}
