#pragma once
// SerialLink over a real serial device: 9600 baud, 8N1, no flow control,
// write-only, raw.
#include <QSerialPort>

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

    // How many bytes may wait for the wire before a write holds back, and how
    // long a device may refuse every byte before it counts as gone.
    static constexpr qint64 MaxBacklog = 64;
    static constexpr int StallLimitMs = 1000;

private:
    qint64 backlog() const;
    bool waitForRoom();
    void dropDevice(const QString &why);

    QSerialPort port_;
    int portNumber_ = 2;
};

} // namespace pelmora
