#pragma once
// The road to the servo controller board: a write-only serial link.
#include <QObject>
#include <QString>

#include "core/messages.h"

namespace pelmora {

class SerialLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLink() override = default;

    // The port (1 or 2) that the next open() uses.
    virtual void setPortNumber(int port) = 0;
    // Opens the current port. On failure returns false and says why.
    virtual bool open(QString *error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // One message, one write. A message written while the port is closed is
    // dropped: the board must never receive stale positions later. A device
    // that does not take the message is closed, and problem() says why.
    virtual void write(const Message &message) = 0;

signals:
    // A write found the device unusable and closed the link. The reason
    // names the device, as open() does: "device: why".
    void problem(const QString &reason);
};

} // namespace pelmora
