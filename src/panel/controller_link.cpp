#include "panel/frm_program.h"

#include "platform/event_loop.h"

namespace pelmora {

namespace {

QString linkUnusable(const QString &what)
{
    return what + QStringLiteral(" The panel works, but nothing reaches the board.");
}

} // namespace

void MainWindow::reportOpenFailure(const QString &reason)
{
    reportLinkProblem(linkUnusable(QStringLiteral("The servo controller link could not be opened (%1).").arg(reason)));
}

void MainWindow::reportLinkLost(const QString &reason)
{
    reportLinkProblem(linkUnusable(QStringLiteral("The servo controller link was closed (%1).").arg(reason)));
}

void MainWindow::openPort()
{
    QString error;
    if (services_.link.open(&error))
        reportLinkProblem({});
    else
        reportOpenFailure(error);
}

// The preamble is the first thing the board hears after an opening; a device
// that opens but does not take it cannot be used either.
bool MainWindow::writePreamble(QString *why)
{
    SerialLink &link = services_.link;
    const QMetaObject::Connection refusal =
        connect(&link, &SerialLink::problem, this, [why](const QString &reason) { *why = reason; });
    link.write(ZeroPreamble);
    disconnect(refusal);
    return link.isOpen();
}

void MainWindow::openControllerLink()
{
    SerialLink &link = services_.link;
    state.commPort = 2;
    link.setPortNumber(state.commPort);
    yieldToEventLoop();
    QString port2Error;
    const bool port2Opened = link.open(&port2Error);
    if (port2Opened && writePreamble(&port2Error)) {
        yieldToEventLoop();
        return;
    }

    // Fallback to port 1, for a port 2 that did not open or did not take the
    // preamble.
    state.commPort = 1;
    link.setPortNumber(state.commPort);
    yieldToEventLoop();
    QString port1Error;
    if (link.open(&port1Error) && writePreamble(&port1Error))
        reportLinkProblem({});
    else
        reportOpenFailure(port2Error + QStringLiteral("; ") + port1Error);
    yieldToEventLoop();
    port2Button()->setEnabled(false);
    // Start-up resumes after the step that failed: after the opening of port 2
    // that is the preamble, so port 1 hears it twice; after the preamble, the
    // yield that follows it.
    if (!port2Opened)
        link.write(ZeroPreamble);
    yieldToEventLoop();
}

// The port choice closes and reopens without a preamble; messages written
// during its yields find the port closed and are dropped.
void MainWindow::switchPort(int port)
{
    state.commPort = std::int16_t(port);
    services_.link.close();
    yieldToEventLoop();
    yieldToEventLoop();
    services_.link.setPortNumber(state.commPort);
    yieldToEventLoop();
    openPort();
}

void MainWindow::choosePort1()
{
    if (state.commPort == 2)
        switchPort(1);
    state.setupChanged = true;
}

void MainWindow::choosePort2()
{
    if (state.commPort == 1)
        switchPort(2);
}

} // namespace pelmora
