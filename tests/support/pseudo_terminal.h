#pragma once
// A pseudo-terminal standing in for a serial device: the program opens the
// slave path as its port, the test reads what arrives on the master side.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pelmora::testing {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        const char *name = ::ptsname(master_);
        if (!name)
            return;
        slavePath_ = QString::fromLocal8Bit(name);
        // Held open for the whole test, so the master never reads end-of-file
        // while the program has not opened its side yet.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        for (const int fd : {master_, slave_}) {
            termios raw{};
            if (fd >= 0 && ::tcgetattr(fd, &raw) == 0) {
                ::cfmakeraw(&raw);
                ::tcsetattr(fd, TCSANOW, &raw);
            }
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return master_ >= 0 && slave_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int master() const { return master_; }
    int slave() const { return slave_; }

    // Unplugs the device: the program's side sees I/O errors from now on.
    void closeMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    // Reads until `count` bytes have arrived or the time is up.
    QByteArray read(qsizetype count, int timeoutMs)
    {
        QByteArray got;
        const QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            if (!waitReadable(static_cast<int>(deadline.remainingTime())))
                break;
            got += readAvailable();
        }
        return got;
    }

    // Reads no more than `count` bytes: all of them, or fewer when the time is up.
    QByteArray readExactly(qsizetype count, int timeoutMs)
    {
        QByteArray got(count, '\0');
        qsizetype filled = 0;
        const QDeadlineTimer deadline(timeoutMs);
        while (filled < count && waitReadable(static_cast<int>(deadline.remainingTime()))) {
            const ssize_t n = ::read(master_, got.data() + filled, static_cast<std::size_t>(count - filled));
            if (n > 0)
                filled += n;
            else if (n < 0 && errno != EINTR && errno != EAGAIN)
                break;
        }
        got.truncate(filled);
        return got;
    }

    // For a terminal filled with fillUntilFull(): reads `count` bytes on the
    // master side and waits until the kernel has moved as many up from its
    // buffers to take their place, so that the room this frees is there when
    // the program writes next. Returns how many bytes it read.
    qsizetype makeRoom(qsizetype count, int timeoutMs)
    {
        const qsizetype waiting = readableNow();
        const qsizetype got = readExactly(count, timeoutMs).size();
        const QDeadlineTimer deadline(timeoutMs);
        while (readableNow() < waiting && !deadline.hasExpired())
            ::usleep(1000);
        return got;
    }

    qsizetype readableNow() const
    {
        int n = 0;
        return ::ioctl(master_, FIONREAD, &n) == 0 ? n : 0;
    }

    // Whatever is readable now, without waiting.
    QByteArray readAvailable()
    {
        QByteArray got;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return got;
        }
    }

    // Writes filler into the program's side until the terminal takes no more,
    // as when the device at the far end has stopped reading; returns how many
    // bytes went in. The kernel moves some of them on to the master side a
    // moment after they are written, so a refusal counts only once it holds.
    qsizetype fillUntilFull(char filler = '\x01')
    {
        const int flags = ::fcntl(slave_, F_GETFL);
        ::fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
        qsizetype filled = 0;
        for (bool refusedOnce = false;;) {
            if (::write(slave_, &filler, 1) == 1) {
                ++filled;
                refusedOnce = false;
            } else if (errno != EAGAIN || refusedOnce) {
                break;
            } else {
                refusedOnce = true;
                ::usleep(20000);
            }
        }
        ::fcntl(slave_, F_SETFL, flags);
        return filled;
    }

    bool waitReadable(int timeoutMs) const
    {
        pollfd p{master_, POLLIN, 0};
        int r;
        do
            r = ::poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        return r > 0 && (p.revents & POLLIN);
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

} // namespace pelmora::testing
