#include "platform/servo_slider.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

ServoSlider::ServoSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        if (settingFromCode_)
            return;
        value_ = position;
        emit userChanged();
    });
}

void ServoSlider::setValue(double value)
{
    // NaN would poison every later comparison and message; it stays out.
    if (std::isnan(value))
        return;
    value_ = std::clamp(value, double(minimum()), double(maximum()));
    settingFromCode_ = true;
    QSlider::setValue(static_cast<int>(std::lround(value_)));
    settingFromCode_ = false;
}

void ServoSlider::setMin(int min)
{
    settingFromCode_ = true;
    setMinimum(min);
    settingFromCode_ = false;
    keepWithinBounds();
}

void ServoSlider::setMax(int max)
{
    settingFromCode_ = true;
    setMaximum(max);
    settingFromCode_ = false;
    keepWithinBounds();
}

void ServoSlider::keepWithinBounds()
{
    setValue(value_);
}

void ServoSlider::moveByUser(int position)
{
    if (!isEnabled())
        return;
    QSlider::setValue(position);
}

} // namespace pelmora
