#include "panel/frm_program.h"

#include <QLabel>

#include "platform/event_loop.h"

namespace pelmora {

// The bars' own ranges (upper 1..254, lower 1..253) hold the outer ends; the
// handlers keep the two limits at least one apart. A correcting set runs the
// same handler again, nested, with the corrected value: that nested run does
// the pull-in, and the outer run, going on with the same value afterwards,
// finds the slider already inside and sends nothing more.

void MainWindow::onUpperLimitChanged(int i)
{
    if (upperLimitBar(i)->value() < lowerLimitBar(i)->value() + 1)
        upperLimitBar(i)->setValue(lowerLimitBar(i)->value() + 1);
    upperLimitLabel(i)->setText(QString::number(upperLimitBar(i)->value()));
    // Pulled in before the bound narrows, so the slider never meets a bound it lies beyond.
    if (servoSlider(i)->position() > upperLimitBar(i)->value()) {
        servoSlider(i)->setPosition(upperLimitBar(i)->value());
        sendPosition(i);
        yieldToEventLoop();
    }
    servoSlider(i)->update();
    yieldToEventLoop();
    servoSlider(i)->setUpperBound(upperLimitBar(i)->value());
    yieldToEventLoop();
    yieldToEventLoop();
    state.setupChanged = true;
}

void MainWindow::onLowerLimitChanged(int i)
{
    if (lowerLimitBar(i)->value() > upperLimitBar(i)->value() - 1)
        lowerLimitBar(i)->setValue(upperLimitBar(i)->value() - 1);
    lowerLimitLabel(i)->setText(QString::number(lowerLimitBar(i)->value()));
    if (servoSlider(i)->position() < lowerLimitBar(i)->value()) {
        servoSlider(i)->setPosition(lowerLimitBar(i)->value());
        sendPosition(i);
        yieldToEventLoop();
    }
    servoSlider(i)->update();
    yieldToEventLoop();
    servoSlider(i)->setLowerBound(lowerLimitBar(i)->value());
    yieldToEventLoop();
    yieldToEventLoop();
    state.setupChanged = true;
}

} // namespace pelmora
