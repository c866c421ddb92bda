#include "panel/frm_program.h"

#include "platform/event_loop.h"

namespace pelmora {

void FrmProgram::reportOpenFailure(const QString &reason)
{
    reportLinkProblem(QStringLiteral("The servo controller link could not be opened (%1). "
                                     "The panel works, but nothing reaches the board.")
                          .arg(reason));
}

void FrmProgram::openControllerLink()
{
    SerialLink &link = services_.link;
    state.CommPortNumber = 2;
    link.setPortNumber(state.CommPortNumber);
    yieldToEventLoop();
    QString port2Error;
    if (link.open(&port2Error)) {
        link.write(ZeroPreamble);
        yieldToEventLoop();
        return;
    }

    // Fallback to port 1. Start-up then resumes with the preamble after the
    // failed opening, so port 1 hears it twice.
    state.CommPortNumber = 1;
    link.setPortNumber(state.CommPortNumber);
    yieldToEventLoop();
    QString port1Error;
    if (!link.open(&port1Error))
        reportOpenFailure(port2Error + QStringLiteral("; ") + port1Error);
    link.write(ZeroPreamble);
    yieldToEventLoop();
    OptComm2()->setEnabled(false);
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
    QString error;
    if (!services_.link.open(&error))
        reportOpenFailure(error);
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
