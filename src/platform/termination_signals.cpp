#include "platform/termination_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace pelmora {

#ifdef Q_OS_UNIX

namespace {

constexpr std::array Watched{SIGTERM, SIGINT, SIGHUP};

// The handler writes to [0]; the event loop reads [1].
int wakeUp[2] = {-1, -1};

// Which of Watched this process caught; a signal ignored when the program
// started stays ignored.
std::array<bool, Watched.size()> caught{};

// A handler may only make async-signal-safe calls, so it just wakes the event
// loop. The write end does not block: a burst of signals that fills the
// socket still ends the program once.
extern "C" void onTermination(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeUp) != 0)
        return;
    notifier_ = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action{};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    // Slow calls that a signal interrupts (a write to the port, a wait in a
    // dialog) resume rather than fail.
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < Watched.size(); ++k) {
        // Started under nohup (or by anyone who ignores a signal on
        // purpose), the program keeps that choice: a closed terminal must
        // not end it then.
        struct sigaction before{};
        ::sigaction(Watched[k], nullptr, &before);
        caught[k] = before.sa_handler != SIG_IGN;
        if (caught[k])
            ::sigaction(Watched[k], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < Watched.size(); ++k) {
        if (caught[k])
            ::sigaction(Watched[k], &action, nullptr);
        caught[k] = false;
    }
    delete notifier_;
    for (int &fd : wakeUp) {
        ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::drain()
{
    char bytes[16];
    while (::read(wakeUp[1], bytes, sizeof bytes) > 0) {
    }
    emit received();
}

#else

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::drain() {}

#endif

} // namespace pelmora
