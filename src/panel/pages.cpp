#include "panel/frm_program.h"

#include <QCloseEvent>
#include <QLabel>

#include "platform/event_loop.h"

namespace pelmora {

void FrmProgram::MenuSetup_Click()
{
    FrmSetup()->raise();
    yieldToEventLoop();
    FrmSetup()->repaint();
    yieldToEventLoop();
}

void FrmProgram::MenuEdit_Click()
{
    FrmEdit()->raise();
    FrmEdit()->LblNameEdit->setText(state.ProgramFileName);
    FrmEdit()->repaint();
    yieldToEventLoop();
}

// Leaving never asks about unsaved changes and saves nothing.
void FrmProgram::MenuExit_Click()
{
    services_.exitProgram();
}

void FrmProgram::closeEvent(QCloseEvent *event)
{
    services_.exitProgram();
    event->accept();
}

void FrmProgram::TxtNameServo_Change(int)
{
    state.SetupChanged = true;
}

} // namespace pelmora
