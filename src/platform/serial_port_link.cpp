#include "platform/serial_port_link.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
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

SerialPortLink::SerialPortLink(QObject *parent) : SerialLink(parent)
{
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A USB adapter pulled out shows up as a resource error.
        if (e == QSerialPort::ResourceError && port_.isOpen())
            dropDevice(port_.errorString());
    });
}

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
    const QString device = deviceForPort(portNumber_);
    port_.setPortName(device);
    if (!port_.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(device, port_.errorString());
        port_.clearError();
        return false;
    }
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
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

qint64 SerialPortLink::backlog() const
{
    qint64 queued = port_.bytesToWrite();
#ifdef Q_OS_UNIX
    int inDriver = 0;
    if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &inDriver) == 0)
        queued += inDriver;
#endif
    return queued;
}

// The wire carries 960 bytes a second; letting the program run ahead would
// leave the servos seconds behind the panel. Waiting here keeps them in step.
bool SerialPortLink::waitForRoom()
{
    QDeadlineTimer deadline(StallLimitMs);
    qint64 last = backlog();
    while (last >= MaxBacklog) {
        if (port_.bytesToWrite() > 0)
            port_.waitForBytesWritten(5);
        else
            QThread::msleep(1); // the backlog sits in the driver: let the line drain
        const qint64 now = backlog();
        if (now < last) {
            deadline.setRemainingTime(StallLimitMs);
            last = now;
        } else if (deadline.hasExpired()) {
            return false;
        }
        last = now;
    }
    return true;
}

void SerialPortLink::write(const Message &message)
{
    if (!port_.isOpen())
        return;
    if (!waitForRoom()) {
        dropDevice(QStringLiteral("%1 accepts no data").arg(port_.portName()));
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(message.data());
    if (port_.write(bytes, static_cast<qint64>(message.size())) != static_cast<qint64>(message.size())) {
        dropDevice(port_.errorString());
        return;
    }
    // Hand the bytes to the driver now rather than at the next event loop turn.
    port_.flush();
}

void SerialPortLink::dropDevice(const QString &why)
{
    const QString device = port_.portName();
    port_.close();
    emit problem(QStringLiteral("The servo controller link on %1 was closed: %2").arg(device, why));
}

} // namespace pelmora
