#include "platform/serial_port_link.h"

#include <QDeadlineTimer>
#include <QtGlobal>
#include <algorithm>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace pelmora {

QString deviceForPort(int port)
{
    const QByteArray override = qgetenv(port == 1 ? "PELMORA_COM1" : "PELMORA_COM2");
    if (!override.isEmpty())
        return QString::fromLocal8Bit(override);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

SerialPortLink::SerialPortLink(QObject *parent) : SerialLink(parent) {}

SerialPortLink::~SerialPortLink()
{
    close();
}

void SerialPortLink::setPortNumber(int port)
{
    portNumber_ = port;
}

bool SerialPortLink::open(QString *error)
{
    if (port_.isOpen())
        port_.close();
    device_ = deviceForPort(portNumber_);
    port_.setPortName(device_);
    if (!port_.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(device_, port_.errorString());
        port_.clearError();
        return false;
    }
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    lineFreeAt_ = {};
    return true;
}

void SerialPortLink::close()
{
    if (port_.isOpen())
        port_.close();
}

bool SerialPortLink::isOpen() const
{
    return port_.isOpen();
}

qint64 SerialPortLink::heldByDriver() const
{
    int held = 0;
#ifdef Q_OS_UNIX
    if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &held) != 0)
        held = 0;
#endif
    return held;
}

// Not every device reports what it holds (a pseudo-terminal and some USB
// adapters always say 0), but none can send faster than the line, so the
// line's own pace bounds how far the program may be ahead of it.
qint64 SerialPortLink::aheadOfLine() const
{
    const auto left = lineFreeAt_ - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return (left + ByteTime - std::chrono::nanoseconds(1)) / ByteTime;
}

qint64 SerialPortLink::backlog() const
{
    return std::max(heldByDriver(), aheadOfLine());
}

// The wire carries 960 bytes a second; letting the program run ahead would
// leave the servos seconds behind the panel, so a message waits until it fits
// within MaxBacklog bytes of the line. The wait blocks without yielding, so
// that no other message can slip in ahead of this one.
bool SerialPortLink::waitForRoom(qint64 size)
{
    QDeadlineTimer stall(StallLimitMs);
    qint64 held = heldByDriver();
    for (qint64 ahead = std::max(held, aheadOfLine()); ahead + size > MaxBacklog;
         ahead = std::max(held, aheadOfLine())) {
        std::this_thread::sleep_for((ahead + size - MaxBacklog) * ByteTime);
        const qint64 now = heldByDriver();
        if (now < held)
            stall.setRemainingTime(StallLimitMs);
        else if (stall.hasExpired())
            return false;
        held = now;
    }
    return true;
}

// Writes straight to the device: QSerialPort takes a full driver buffer
// (EAGAIN) for a lost device, while here it only means "wait a little".
// Returns how many of the bytes the device took.
qsizetype SerialPortLink::send(const QByteArray &bytes, QString *why)
{
#ifdef Q_OS_UNIX
    const int fd = static_cast<int>(port_.handle());
    qsizetype taken = 0;
    QDeadlineTimer stall(StallLimitMs);
    while (taken < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + taken, static_cast<std::size_t>(bytes.size() - taken));
        if (n > 0) {
            taken += n;
            stall.setRemainingTime(StallLimitMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return taken;
        }
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, static_cast<int>(stall.remainingTime())) == 0 || stall.hasExpired())
            return taken;
    }
    return taken;
#else
    // QSerialPort does not tell how much of a refused write reached the
    // device; it is counted as none.
    if (port_.write(bytes) != bytes.size() || !port_.waitForBytesWritten(StallLimitMs)) {
        *why = port_.errorString();
        return 0;
    }
    return bytes.size();
#endif
}

void SerialPortLink::write(const Message &message)
{
    if (!port_.isOpen())
        return;
    // The board reads a message byte by byte from its sync byte on: the rest
    // of one that this device took only in part goes out first, or the board
    // would take the next sync byte as that message's value.
    const QByteArray owed = unfinished_.take(device_);
    if (!owed.isEmpty() && !writeWhole(owed, true))
        return;
    writeWhole(QByteArray(reinterpret_cast<const char *>(message.data()), qsizetype(message.size())), false);
}

// Writes the bytes of one message (or the rest of one, when `begun`). A device
// that stops taking them part way is closed, and the rest waits for the next
// time this device is opened; a message it took nothing of is dropped like
// any message written while the port is closed.
bool SerialPortLink::writeWhole(const QByteArray &bytes, bool begun)
{
    QString why = QStringLiteral("it accepts no data");
    const qsizetype taken = waitForRoom(bytes.size()) ? send(bytes, &why) : 0;
    lineFreeAt_ = std::max(lineFreeAt_, Clock::now()) + static_cast<long>(taken) * ByteTime;
    if (taken == bytes.size())
        return true;
    if (begun || taken > 0)
        unfinished_.insert(device_, bytes.mid(taken));
    dropDevice(why);
    return false;
}

void SerialPortLink::dropDevice(const QString &why)
{
    port_.close();
    emit problem(QStringLiteral("%1: %2").arg(device_, why));
}

} // namespace pelmora
