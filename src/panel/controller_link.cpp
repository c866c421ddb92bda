#include "panel/frm_program.h"

#include "platform/event_loop.h"

namespace pelmora {

namespace {

QString linkUnusable(const QString &what)
{
    return what + QStringLiteral(" The panel works, but nothing reaches the board.");
}

} // namespace

void FrmProgram::reportOpenFailure(const QString &reason)
{
    reportLinkProblem(linkUnusable(QStringLiteral("The servo controller link could not be opened (%1).").arg(reason)));
}

void FrmProgram::reportLinkLost(const QString &reason)
{
    reportLinkProblem(linkUnusable(QStringLiteral("The servo controller link was closed (%1).").arg(reason)));
}

void FrmProgram::openPort()
{
    QString error;
    if (services_.link.open(&error))
        reportLinkProblem({});
    else
        reportOpenFailure(error);
}

// The preamble is the first thing the board hears after an opening; a device
// that opens but does not take it cannot be used either.
bool FrmProgram::writePreamble(QString *why)
{
    SerialLink &link = services_.link;
    const QMetaObject::Connection refusal =
        connect(&link, &SerialLink::problem, this, [why](const QString &reason) { *why = reason; });
    link.write(ZeroPreamble);
    disconnect(refusal);
    return link.isOpen();
}

void FrmProgram::openControllerLink()
{
    SerialLink &link = services_.link;
    state.CommPortNumber = 2;
    link.setPortNumber(state.CommPortNumber);
    yieldToEventLoop();
    QString port2Error;
    const bool port2Opened = link.open(&port2Error);
    if (port2Opened && writePreamble(&port2Error)) {
        yieldToEventLoop();
        return;
    }

    // Fallback to port 1, for a port 2 that did not open or did not take the
    // preamble.
    state.CommPortNumber = 1;
    link.setPortNumber(state.CommPortNumber);
    yieldToEventLoop();
    QString port1Error;
    if (link.open(&port1Error) && writePreamble(&port1Error))
        reportLinkProblem({});
    else
        reportOpenFailure(port2Error + QStringLiteral("; ") + port1Error);
    yieldToEventLoop();
    OptComm2()->setEnabled(false);
    // Start-up resumes after the step that failed: after the opening of port 2
    // that is the preamble, so port 1 hears it twice; after the preamble, the
    // yield that follows it.
    if (!port2Opened)
        link.write(ZeroPreamble);
    yieldToEventLoop();
}

// The port choice closes and reopens without a preamble; messages written
// during its yields find the port closed and are dropped.
void FrmProgram::switchPort(int port)
{
    state.CommPortNumber = std::int16_t(port);
    services_.link.close();
    yieldToEventLoop();
    yieldToEventLoop();
    services_.link.setPortNumber(state.CommPortNumber);
    yieldToEventLoop();
    openPort();
}

void FrmProgram::OptComm1_Click()
{
    if (state.CommPortNumber == 2)
        switchPort(1);
    state.SetupChanged = true;
}

void FrmProgram::OptComm2_Click()
{
    if (state.CommPortNumber == 1)
        switchPort(2);
}

} // namespace pelmora
