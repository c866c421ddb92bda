#pragma once
// The link to the servo controller board: which port it uses, its opening at
// start-up with the fallback to port 1, the port choice and the switch a
// setup file asks for, and the message that says why the link cannot be used.
#include <QObject>

#include "platform/serial_link.h"

class QRadioButton;

namespace pelmora {

class MenuBarMessage;

class ControllerLink : public QObject {
    Q_OBJECT
public:
    ControllerLink(SerialLink &link, QRadioButton *port1Button, QRadioButton *port2Button, MenuBarMessage *message,
                   QObject *parent);

    int port() const { return port_; }

    // Opens the link at start-up: port 2, else port 1.
    void openAtStart();
    // The user's choice of port.
    void choosePort(int port);
    // The port a setup file names; a port 2 that start-up found unusable stands for port 1.
    void switchToSavedPort(int port);

signals:
    // The port choice has changed what the setup saves.
    void contentsChanged();

private:
    enum class Reopening { ByChoice, BySetupFile };
    // The one road from one port to another.
    void reopen(int port, Reopening how);
    // Opens the port in use and says whether the link works.
    void openPort();
    // Returns false, and why, when the device does not take the preamble.
    bool writePreamble(QString *why);
    // An empty text takes the message away.
    void report(const QString &text);
    void reportOpenFailure(const QString &reason);
    void reportLinkLost(const QString &reason);

    SerialLink &link_;
    QRadioButton *port2Button_;
    MenuBarMessage *message_;
    int port_ = 2;
    // Port 2 could not be used at start-up; its button shows it greyed out.
    bool port2FailedAtStart_ = false;
};

} // namespace pelmora
