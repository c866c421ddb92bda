#include "panel/frm_program.h"

#include <QLabel>
#include <cmath>

#include "platform/event_loop.h"

namespace pelmora {

void FrmProgram::ServoON_Click(int i)
{
    const bool on = ServoON(i)->Value();
    for (QWidget *control : manualControls(i))
        control->setEnabled(on);
    services_.link.write(OnOffMessage(i, on, Servo(i)->Value()));
    // The whole part only, unlike the move road's label: 127.5 shows "127"
    // although the on message carried 128.
    LblPreloadServo(i)->setText(QString::number(std::floor(Servo(i)->Value()), 'f', 0));
    yieldToEventLoop();
    state.SetupChanged = true;
}

} // namespace pelmora
