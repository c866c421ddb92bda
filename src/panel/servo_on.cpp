#include "panel/frm_program.h"

#include <QLabel>
#include <cmath>

#include "platform/event_loop.h"

namespace pelmora {

void MainWindow::onServoOnToggled(int i)
{
    const bool on = servoOnToggle(i)->isOn();
    for (QWidget *control : manualControls(i))
        control->setEnabled(on);
    services_.link.write(OnOffMessage(i, on, servoSlider(i)->position()));
    // The whole part only, unlike the move road's label: 127.5 shows "127"
    // although the on message carried 128.
    currentValueLabel(i)->setText(QString::number(std::floor(servoSlider(i)->position()), 'f', 0));
    yieldToEventLoop();
    state.setupChanged = true;
}

} // namespace pelmora
