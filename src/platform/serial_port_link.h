#pragma once
// SerialLink over a real serial device: 9600 baud, 8N1, no flow control,
// write-only, raw.
#include <QByteArray>
#include <QHash>
#include <QSerialPort>
#include <chrono>

#include "platform/serial_link.h"

namespace pelmora {

// The device of port 1 or 2: /dev/ttyS0 and /dev/ttyS1 (COM1 and COM2 on
// Windows), unless PELMORA_COM1 or PELMORA_COM2 names another one.
QString deviceForPort(int port);

class SerialPortLink : public SerialLink {
    Q_OBJECT
public:
    explicit SerialPortLink(QObject *parent = nullptr);
    ~SerialPortLink() override;

    void setPortNumber(int port) override;
    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    void write(const Message &message) override;

    // How many bytes may wait for the wire at most, and how long a device may
    // refuse every byte before it counts as gone.
    static constexpr qint64 MaxBacklog = 64;
    static constexpr int StallLimitMs = 1000;
    // One byte on a 9600 baud 8N1 line: start bit, 8 data bits, stop bit.
    static constexpr std::chrono::nanoseconds ByteTime{1'041'667};

    // Bytes written but not yet on the line: the larger of what the driver
    // still holds and what the line cannot have sent yet.
    qint64 backlog() const;

private:
    using Clock = std::chrono::steady_clock;

    qint64 heldByDriver() const;
    qint64 aheadOfLine() const;
    bool waitForRoom(qint64 size);
    qsizetype send(const QByteArray &bytes, QString *why);
    bool writeWhole(const QByteArray &bytes, bool begun);
    void dropDevice(const QString &why);

    QSerialPort port_;
    int portNumber_ = 2;
    QString device_;
    Clock::time_point lineFreeAt_{};
    // By device: the rest of a message that the device took only in part.
    QHash<QString, QByteArray> unfinished_;
};

} // namespace pelmora
