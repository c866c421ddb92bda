#include "panel/controller_link.h"

#include <QRadioButton>

#include "platform/event_loop.h"
#include "platform/menu_bar_message.h"

namespace pelmora {

namespace {

QString linkUnusable(const QString &what)
{
    return what + QStringLiteral(" The panel works, but nothing reaches the board.");
}

} // namespace

ControllerLink::ControllerLink(SerialLink &link, QRadioButton *port1Button, QRadioButton *port2Button,
                               MenuBarMessage *message, QObject *parent)
    : QObject(parent), link_(link), port2Button_(port2Button), message_(message)
{
    setObjectName(QStringLiteral("controllerLink"));
    connect(port1Button, &QRadioButton::clicked, this, [this] { choosePort(1); });
    connect(port2Button_, &QRadioButton::clicked, this, [this] { choosePort(2); });
    connect(&link_, &SerialLink::problem, this, &ControllerLink::reportLinkLost);
}

void ControllerLink::report(const QString &text)
{
    message_->say(text);
}

void ControllerLink::reportOpenFailure(const QString &reason)
{
    report(linkUnusable(QStringLiteral("The servo controller link could not be opened (%1).").arg(reason)));
}

void ControllerLink::reportLinkLost(const QString &reason)
{
    report(linkUnusable(QStringLiteral("The servo controller link was closed (%1).").arg(reason)));
}

void ControllerLink::openPort()
{
    QString error;
    if (link_.open(&error))
        report({});
    else
        reportOpenFailure(error);
}

// The preamble is the first thing the board hears after an opening; a device
// that opens but does not take it cannot be used either.
bool ControllerLink::writePreamble(QString *why)
{
    const QMetaObject::Connection refusal =
        connect(&link_, &SerialLink::problem, this, [why](const QString &reason) { *why = reason; });
    link_.write(ZeroPreamble);
    disconnect(refusal);
    return link_.isOpen();
}

void ControllerLink::openAtStart()
{
    port_ = 2;
    link_.setPortNumber(port_);
    // The window, shown just before, paints before the opening may block.
    yieldToEventLoop();
    QString port2Error;
    const bool port2Opened = link_.open(&port2Error);
    if (port2Opened && writePreamble(&port2Error)) {
        // Whatever the user did during the opening runs before the setup loads.
        yieldToEventLoop();
        return;
    }

    // Fallback to port 1, for a port 2 that did not open or did not take the
    // preamble.
    port_ = 1;
    link_.setPortNumber(port_);
    // As for port 2: the window paints before this opening may block.
    yieldToEventLoop();
    QString port1Error;
    if (link_.open(&port1Error) && writePreamble(&port1Error))
        report({});
    else
        reportOpenFailure(port2Error + QStringLiteral("; ") + port1Error);
    // The link message paints before port 2's button greys out.
    yieldToEventLoop();
    port2FailedAtStart_ = true;
    port2Button_->setEnabled(false);
    // Start-up resumes after the step that failed: after the opening of port 2
    // that is the preamble, so port 1 hears it twice; after the preamble, the
    // yield that follows it.
    if (!port2Opened)
        link_.write(ZeroPreamble);
    // Whatever the user did during the fallback runs before the setup loads.
    yieldToEventLoop();
}

// Choosing port 1 counts as a change of the setup; choosing port 2 does not.
void ControllerLink::choosePort(int port)
{
    // Only a switch between the two ports reopens: a port number that a setup
    // file gave and no button shows stays until the user picks the other.
    const int other = port == 1 ? 2 : 1;
    if (port_ == other)
        reopen(port, Reopening::ByChoice);
    if (port == 1)
        emit contentsChanged();
}

void ControllerLink::switchToSavedPort(int port)
{
    if (port == port_)
        return;
    // The comparison above stands: port 1 in use and an unusable port 2
    // named still reopens port 1.
    if (port != 1 && port2FailedAtStart_)
        port = 1;
    reopen(port, Reopening::BySetupFile);
}

// Messages written during the yields find the port closed and are dropped.
// The port choice closes even a closed port and sends no preamble; a setup
// file closes only an open one, and the board hears the preamble.
void ControllerLink::reopen(int port, Reopening how)
{
    const bool bySetupFile = how == Reopening::BySetupFile;
    port_ = port;
    if (!bySetupFile || link_.isOpen()) {
        if (bySetupFile)
            // Moves already under way reach the old port before it closes.
            yieldToEventLoop();
        link_.close();
        // Two passes: what the user did before the close, then what its handlers posted, all with the port closed.
        yieldToEventLoop();
        yieldToEventLoop();
    }
    link_.setPortNumber(port_);
    // Still closed: what comes in here is dropped, not sent to the wrong port.
    yieldToEventLoop();
    openPort();
    if (bySetupFile) {
        link_.write(ZeroPreamble);
        // The new port's first moves go after the preamble, before the panel takes the file.
        yieldToEventLoop();
    }
}

} // namespace pelmora
