// The program against the wire's own pace: a reader drains the master side of
// a pseudo-terminal at 960 bytes a second while a handler sends a burst from
// code; then a user's move right after the burst; then a device that takes
// nothing at all.
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>

#include "support/window_parts.h"
#include "platform/serial_port_link.h"
#include "real_window.h"
#include "support/pseudo_terminal.h"

using namespace pelmora;
using namespace pelmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Burst = 2000;

// Bytes the program has handed over that the line has not carried yet.
int waitingOnTheLine(const testing::PseudoTerminal &pty)
{
    int queued = 0;
    return ::ioctl(pty.master(), FIONREAD, &queued) == 0 ? queued : -1;
}

// A 9600 baud 8N1 line: takes one byte per byte time from the master side,
// and idles when nothing waits.
class PacedLine {
public:
    explicit PacedLine(testing::PseudoTerminal &pty) : pty_(pty)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~PacedLine()
    {
        stop_ = true;
        thread_.join();
    }
    void pause(bool paused) { paused_ = paused; }
    qint64 carried() const { return carried_.load(); }
    int mostWaiting() const { return mostWaiting_.load(); }
    QByteArray bytes() const
    {
        const std::lock_guard lock(mutex_);
        return bytes_;
    }
    Clock::time_point lastByteAt() const
    {
        const std::lock_guard lock(mutex_);
        return lastByteAt_;
    }

private:
    void run()
    {
        auto next = Clock::now();
        while (!stop_) {
            if (paused_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            mostWaiting_ = std::max(mostWaiting_.load(), waitingOnTheLine(pty_));
            std::this_thread::sleep_until(next);
            char byte;
            if (::read(pty_.master(), &byte, 1) == 1) {
                const auto now = Clock::now();
                {
                    const std::lock_guard lock(mutex_);
                    bytes_.append(byte);
                    lastByteAt_ = std::min(now, next);
                }
                ++carried_;
                // A late wake-up catches up, as the line went on sending meanwhile.
                next += SerialPortLink::ByteTime;
            } else {
                pty_.waitReadable(1);
                next = Clock::now();
            }
        }
    }

    testing::PseudoTerminal &pty_;
    mutable std::mutex mutex_;
    QByteArray bytes_;
    Clock::time_point lastByteAt_;
    std::atomic<qint64> carried_{0};
    std::atomic<int> mostWaiting_{0};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);

    bench::RealWindow<SerialPortLink> real;
    if (!real.start())
        return 1;
    MainWindow &window = *real.window;
    SerialPortLink &link = real.link;
    testing::PseudoTerminal &pty = real.pty;

    // 1. The burst, as one handler sends it.
    PacedLine line(pty);
    QByteArray sent;
    int mostAheadAfterWrite = 0;
    int overTarget = 0;
    qint64 mostBacklog = 0;
    const auto burstStart = Clock::now();
    for (int n = 0; n < Burst; ++n) {
        const int channel = n % 16;
        const int value = 1 + (n * 7) % 254;
        servoSlider(window, channel)->setPosition(value);
        channels(window).sendPosition(channel);
        sent.append(char(0xFF)).append(char(channel)).append(char(value));
        const int ahead = waitingOnTheLine(pty);
        mostAheadAfterWrite = std::max(mostAheadAfterWrite, ahead);
        overTarget += ahead > SerialPortLink::MaxBacklog ? 1 : 0;
        mostBacklog = std::max(mostBacklog, link.backlog());
    }
    const auto burstHandedOver = Clock::now();

    // 2. A user's move right after the burst.
    servoSlider(window, 3)->moveByUser(200);
    sent.append("\xFF\x03\xC8", 3);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (line.carried() < sent.size() - 3 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto burstLastByte = line.lastByteAt();
    while (line.carried() < sent.size() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto userLastByte = line.lastByteAt();
    const bool allCarried = line.bytes() == sent;

    const double burstMs = msBetween(burstStart, burstHandedOver);
    std::printf("burst of %d changes from code (%lld bytes) through a line drained at 960 bytes/s\n", Burst,
                static_cast<long long>(sent.size() - 3));
    std::printf("  handler took %.0f ms; the line needs %.0f ms for those bytes\n", burstMs,
                double(sent.size() - 3) / 960.0 * 1000.0);
    std::printf("  most bytes ahead of the line: %d after a write, %d seen by the line, link's own count %lld "
                "(target <= 64)\n",
                mostAheadAfterWrite, line.mostWaiting(), static_cast<long long>(mostBacklog));
    std::printf("  writes after which more than 64 bytes waited: %d of %d\n", overTarget, Burst);
    std::printf("  every byte carried in order: %s\n", allCarried ? "yes" : "NO");
    std::printf("  user's move on the line %.1f ms after the burst's last byte (target <= 100)\n",
                msBetween(burstLastByte, userLastByte));

    // 3. A device that takes nothing: the line stops, the terminal's buffer
    // fills up, and the next message finds no room.
    line.pause(true);
    ::fcntl(pty.slave(), F_SETFL, ::fcntl(pty.slave(), F_GETFL) | O_NONBLOCK);
    const QByteArray filler(4096, 'x');
    qint64 filled = 0;
    // The terminal moves bytes between its buffers in the background: full
    // means refused several times in a row.
    for (int refused = 0; refused < 5;) {
        const ssize_t n = ::write(pty.slave(), filler.constData(), refused == 0 ? size_t(filler.size()) : 1);
        if (n > 0) {
            filled += n;
            refused = 0;
        } else {
            ++refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const auto stallStart = Clock::now();
    for (int n = 0; n < 10; ++n) {
        servoSlider(window, 4)->setPosition(100 + n);
        channels(window).sendPosition(4);
    }
    const double stallMs = msBetween(stallStart, Clock::now());
    std::printf("device that takes nothing (terminal buffer filled with %lld bytes)\n", static_cast<long long>(filled));
    std::printf("  10 changes returned after %.0f ms; link open: %s; the window says: \"%s\"\n", stallMs,
                link.isOpen() ? "yes" : "no", qPrintable(linkMessage(window)->text()));
    return allCarried && !link.isOpen() ? 0 : 1;
}
