#include "platform/servo_slider.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace pelmora {

ServoSlider::ServoSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    // Every move by the user (drag, click, key, wheel) is an action, raised
    // with the new position in place but before the widget's own bookkeeping
    // and repaint, so the position reaches the wire first.
    connect(this, &QAbstractSlider::actionTriggered, this, &ServoSlider::raiseUserChange);
    // A drag step that arrives while the handler of an earlier step yields
    // comes inside that step's action, where the slider raises no second
    // action; only sliderMoved reports it.
    connect(this, &QAbstractSlider::sliderMoved, this, [this] {
        if (!settingFromCode_)
            raiseUserChange();
    });
}

ServoSlider::~ServoSlider() = default;

void ServoSlider::raiseUserChange()
{
    if (sliderPosition() == value_)
        return;
    value_ = sliderPosition();
    const QScopedValueRollback raising(raisingUserChange_, true);
    emit userChanged();
}

// The slider stores a new position as its value only once its action is
// done, and a key, wheel or repeat step counts from the stored value. A step
// that arrives while the handler of the move before yields would land where
// the knob already is, and be lost; so the value catches up with the knob
// first. Doing it here rather than ahead of the move keeps the value change
// (its repaint, accessibility and signal) off the move's road to the wire.
bool ServoSlider::event(QEvent *event)
{
    if (raisingUserChange_)
        QAbstractSlider::setValue(sliderPosition());
    return QSlider::event(event);
}

void ServoSlider::setPosition(double value)
{
    // NaN would poison every later comparison and message; it stays out.
    if (std::isnan(value))
        return;
    value_ = std::clamp(value, double(minimum()), double(maximum()));
    const QScopedValueRollback fromCode(settingFromCode_, true);
    QSlider::setValue(static_cast<int>(std::lround(value_)));
}

void ServoSlider::setLowerBound(int min)
{
    const QScopedValueRollback fromCode(settingFromCode_, true);
    setMinimum(min);
    keepWithinBounds();
}

void ServoSlider::setUpperBound(int max)
{
    const QScopedValueRollback fromCode(settingFromCode_, true);
    setMaximum(max);
    keepWithinBounds();
}

void ServoSlider::keepWithinBounds()
{
    setPosition(value_);
}

// A press in the track raises the user's move from inside the slider's own
// press handling, and the handler yields; the slider arms the press's repeat
// only once the move returns. A release, or a whole further click, that
// arrived in that yield would reach the slider before the repeat is armed,
// and nothing would stop the repeat after it. So the slider takes its button
// presses and releases one at a time: one that arrives while another is
// handled waits until that one is done, and the pointer's moves wait behind
// it, so that all of them reach the slider in the order they came.
void ServoSlider::mousePressEvent(QMouseEvent *event)
{
    if (handlingButton_)
        holdBack(event);
    else
        handOn(event);
}

void ServoSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (heldBack_.empty())
        QSlider::mouseMoveEvent(event);
    else
        holdBack(event);
}

void ServoSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (handlingButton_)
        holdBack(event);
    else
        handOn(event);
}

void ServoSlider::holdBack(QMouseEvent *event)
{
    heldBack_.emplace_back(event->clone());
    event->accept();
}

void ServoSlider::handOn(QMouseEvent *event)
{
    const QScopedValueRollback handling(handlingButton_, true);
    pass(event);
    while (!heldBack_.empty()) {
        const std::unique_ptr<QMouseEvent> next = std::move(heldBack_.front());
        heldBack_.pop_front();
        pass(next.get());
    }
}

void ServoSlider::pass(QMouseEvent *event)
{
    // A double click comes as a press, as it does to any widget.
    if (event->type() == QEvent::MouseButtonRelease)
        QSlider::mouseReleaseEvent(event);
    else if (event->type() == QEvent::MouseMove)
        QSlider::mouseMoveEvent(event);
    else
        QSlider::mousePressEvent(event);
}

void ServoSlider::moveByUser(int position)
{
    if (!isEnabled())
        return;
    setSliderPosition(position);
}

} // namespace pelmora
