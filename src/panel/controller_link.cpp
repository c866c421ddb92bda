#include "panel/frm_program.h"

#include "platform/event_loop.h"

namespace pelmora {

namespace {

QString couldNotOpen(const QString &reason)
{
    return QStringLiteral("The servo controller link could not be opened (%1). "
                          "The panel works, but nothing reaches the board.")
        .arg(reason);
}

} // namespace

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
        reportLinkProblem(couldNotOpen(port2Error + QStringLiteral("; ") + port1Error));
    link.write(ZeroPreamble);
    yieldToEventLoop();
    OptComm2()->setEnabled(false);
    link.write(ZeroPreamble);
    yieldToEventLoop();
}

namespace {

void switchPort(SerialLink &link, int port, const std::function<void(const QString &)> &report)
{
    link.close();
    yieldToEventLoop();
    yieldToEventLoop();
    link.setPortNumber(port);
    yieldToEventLoop();
    QString error;
    if (!link.open(&error))
        report(couldNotOpen(error));
}

} // namespace

void FrmProgram::OptComm1_Click()
{
    if (state.CommPortNumber == 2) {
        state.CommPortNumber = 1;
        switchPort(services_.link, state.CommPortNumber, [this](const QString &t) { reportLinkProblem(t); });
    }
    state.SetupChanged = true;
}

void FrmProgram::OptComm2_Click()
{
    if (state.CommPortNumber == 1) {
        state.CommPortNumber = 2;
        switchPort(services_.link, state.CommPortNumber, [this](const QString &t) { reportLinkProblem(t); });
    }
}

} // namespace pelmora
