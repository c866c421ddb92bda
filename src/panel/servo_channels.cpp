#include "panel/servo_channels.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "core/rounding.h"
#include "core/setup_file.h"
#include "panel/nudge_bar.h"
#include "panel/value_label.h"
#include "platform/event_loop.h"
#include "platform/servo_slider.h"
#include "platform/toggle_button.h"

namespace pelmora {

namespace {

// The offset that puts a partner back where it was saved when its master is applied.
std::int16_t savedLinkOffset(double master, double partner, bool inverted)
{
    return toInt16Saturated(inverted ? partner - mirroredPosition(master) : partner - master);
}

} // namespace

ServoChannels::ServoChannels(const ChannelControls &controls, SerialLink &link, QObject *parent)
    : QObject(parent), c_(controls), link_(link)
{
    setObjectName(QStringLiteral("servoChannels"));
    for (int i = 0; i < ChannelCount; ++i) {
        // Judged against the bar as it starts, the first nudge goes the arrow's way.
        rememberNudgeBar(i);
        connect(c_.sliders[i], &ServoSlider::userChanged, this, [this, i] { sendPosition(i); });
        connect(c_.nudgeBars[i], &QScrollBar::valueChanged, this, [this, i] { onNudgeBarChanged(i); });
        connect(c_.nameBoxes[i], &QLineEdit::textChanged, this, &ServoChannels::contentsChanged);
        connect(c_.onToggles[i], &ToggleButton::clickedByUser, this, [this, i] { onServoOnToggled(i); });
        connect(c_.upperLimitBars[i], &QScrollBar::valueChanged, this, [this, i] { onLimitChanged(i, Bound::Upper); });
        connect(c_.lowerLimitBars[i], &QScrollBar::valueChanged, this, [this, i] { onLimitChanged(i, Bound::Lower); });
    }
    for (int k = 0; k < PairCount; ++k) {
        connect(c_.linkToggles[k], &ToggleButton::clickedByUser, this, [this, k] { onLinkToggled(2 * k); });
        connect(c_.invertToggles[k], &ToggleButton::clickedByUser, this, &ServoChannels::contentsChanged);
    }
}

double ServoChannels::position(int i) const
{
    return c_.sliders[i]->position();
}

bool ServoChannels::leadsLinkedPair(int i) const
{
    return i % 2 == 0 && c_.linkToggles[i / 2]->isOn();
}

QString ServoChannels::currentValueText(int i) const
{
    return c_.currentValueLabels[i]->text();
}

std::array<QWidget *, 4> ServoChannels::manualControls(int i) const
{
    return {c_.sliders[i], c_.nudgeBars[i], c_.upperLimitBars[i], c_.lowerLimitBars[i]};
}

void ServoChannels::sendPosition(int i)
{
    ServoSlider *slider = c_.sliders[i];
    link_.write(moveMessage(i, slider->position()));
    c_.currentValueLabels[i]->setText(valueLabelText(slider->position()));
    // The label's repaint and the user's next move come in before the partner follows.
    yieldToEventLoop();
    emit contentsChanged();

    // Only an even channel leads a pair: an odd channel's own link, which only
    // a setup file sets, moves no partner.
    if (!leadsLinkedPair(i))
        return;
    const int partner = i + 1;
    ServoSlider *follower = c_.sliders[partner];
    follower->setEnabled(true);
    const double master = slider->position();
    const double offset = linkOffsets_[std::size_t(i)];
    follower->setPosition(c_.invertToggles[i / 2]->isOn() ? mirroredPosition(master) + offset : master + offset);
    // The partner's message carries what its slider holds, bounds applied.
    link_.write(moveMessage(partner, follower->position()));
    c_.currentValueLabels[partner]->setText(valueLabelText(follower->position()));
    // The partner's label repaints while its slider is still enabled, as the user sees it move.
    yieldToEventLoop();
    follower->setEnabled(false);
}

void ServoChannels::moveTo(int i, double position)
{
    c_.sliders[i]->setPosition(position);
    sendPosition(i);
}

// The bars' own ranges (upper 1..254, lower 1..253) hold the outer ends; the
// handler keeps the two limits at least one apart. A correcting set runs the
// handler again, nested, with the corrected value: that nested run does the
// pull-in, and the outer run, going on with the same value afterwards, finds
// the slider already inside and sends nothing more.
void ServoChannels::onLimitChanged(int i, Bound bound)
{
    const bool upper = bound == Bound::Upper;
    QScrollBar *bar = upper ? c_.upperLimitBars[i] : c_.lowerLimitBars[i];
    QScrollBar *other = upper ? c_.lowerLimitBars[i] : c_.upperLimitBars[i];
    ServoSlider *slider = c_.sliders[i];
    const auto beyond = [upper](double value, int limit) { return upper ? value > limit : value < limit; };

    const int nearest = upper ? other->value() + 1 : other->value() - 1;
    if (beyond(nearest, bar->value()))
        bar->setValue(nearest);
    (upper ? c_.upperLimitLabels[i] : c_.lowerLimitLabels[i])->setText(QString::number(bar->value()));
    // Pulled in before the bound narrows, so the slider never meets a bound it lies beyond.
    if (beyond(slider->position(), bar->value())) {
        slider->setPosition(bar->value());
        sendPosition(i);
        // The pulled-in slider repaints, and the user's pending moves run, while the old bound still holds.
        yieldToEventLoop();
    }
    slider->update();
    // The slider's update, and the user's pending moves, run while the old bound still holds.
    yieldToEventLoop();
    if (upper)
        slider->setUpperBound(bar->value());
    else
        slider->setLowerBound(bar->value());
    // Two passes: the events pending now, then those their handlers posted, all under the new bound.
    yieldToEventLoop();
    yieldToEventLoop();
    emit contentsChanged();
}

// Only the direction of the bar's change counts: one position per change.
// Re-centring the bar near its ends runs this handler again, nested, before
// the outer run records the bar; the nested run compares the centre with the
// value recorded before the outer change, so the servo's position goes out twice.
void ServoChannels::onNudgeBarChanged(int i)
{
    QScrollBar *bar = c_.nudgeBars[i];
    ServoSlider *slider = c_.sliders[i];
    const auto value = static_cast<std::int16_t>(bar->value());
    if (value > nudgeBarLast_[std::size_t(i)]) {
        slider->setPosition(slider->position() + 1.0);
        if (bar->value() > NudgeBarRecentreAbove)
            bar->setValue(NudgeBarCentre);
    } else {
        slider->setPosition(slider->position() - 1.0);
        if (bar->value() < NudgeBarRecentreBelow)
            bar->setValue(NudgeBarCentre);
    }
    rememberNudgeBar(i);
    sendPosition(i);
}

void ServoChannels::rememberNudgeBar(int i)
{
    nudgeBarLast_[std::size_t(i)] = static_cast<std::int16_t>(c_.nudgeBars[i]->value());
}

void ServoChannels::onServoOnToggled(int i)
{
    const bool on = c_.onToggles[i]->isOn();
    for (QWidget *control : manualControls(i))
        control->setEnabled(on);
    link_.write(onOffMessage(i, on, position(i)));
    c_.currentValueLabels[i]->setText(wholePartLabelText(position(i)));
    // The label repaints and the user's next click comes in before the panel counts as changed.
    yieldToEventLoop();
    emit contentsChanged();
}

void ServoChannels::onLinkToggled(int i)
{
    const int partner = i + 1;
    ToggleButton *invertToggle = c_.invertToggles[i / 2];
    if (c_.linkToggles[i / 2]->isOn()) {
        invertToggle->setVisible(true);
        // No yield on this road: nothing can move the master between taking
        // the offset and locking the partner.
        const double master = position(i);
        linkOffsets_[std::size_t(i)] = toInt16Saturated(position(partner) - master);
        for (QWidget *control : manualControls(partner))
            control->setEnabled(false);
    } else {
        invertToggle->setVisible(false);
        // The partner gets back what its own on/off toggle says, and the board hears it.
        onServoOnToggled(partner);
    }
    emit contentsChanged();
}

// Positions first, then on/off: a toggle set from code sends nothing.
void ServoChannels::applyPositionsAndOnOff(const PanelSetup &setup)
{
    for (int i = 0; i < ChannelCount; ++i)
        c_.sliders[i]->setPosition(setup.positions[i]);
    for (int i = 0; i < ChannelCount; ++i)
        c_.onToggles[i]->setOn(setup.servoOn[i]);
}

// Each bar set runs its limit handler, which may pull the slider in and send it.
void ServoChannels::applyLimits(const PanelSetup &setup)
{
    for (int i = 0; i < ChannelCount; ++i) {
        // A lower limit at or above the upper one in force would be pulled
        // below it; raising the upper limit first lets the file's pair stand.
        if (setup.lower[i] >= c_.upperLimitBars[i]->value()) {
            c_.upperLimitBars[i]->setValue(setup.upper[i]);
            c_.lowerLimitBars[i]->setValue(setup.lower[i]);
        } else {
            c_.lowerLimitBars[i]->setValue(setup.lower[i]);
            c_.upperLimitBars[i]->setValue(setup.upper[i]);
        }
    }
    // The sliders took their positions within the bounds in force before the
    // load; within the file's own limits they take them as saved.
    for (int i = 0; i < ChannelCount; ++i)
        c_.sliders[i]->setPosition(setup.positions[i]);
}

void ServoChannels::applyLinks(const PanelSetup &setup)
{
    for (int k = 0; k < PairCount; ++k) {
        const int master = 2 * k;
        const int partner = master + 1;
        c_.linkToggles[k]->setOn(setup.link[master]);
        c_.invertToggles[k]->setOn(setup.invert[master]);
        partnerLinks_[k] = setup.link[partner];
        partnerInversions_[k] = setup.invert[partner];
        if (setup.link[master])
            linkOffsets_[std::size_t(master)] = savedLinkOffset(position(master), position(partner), setup.invert[master]);
    }
}

// Each name set counts as a change of the setup, as a typed one does.
void ServoChannels::applyNames(const PanelSetup &setup)
{
    for (int i = 0; i < ChannelCount; ++i)
        c_.nameBoxes[i]->setText(QString::fromStdU16String(setup.servoNames[i]));
}

void ServoChannels::applyCurrentValues(const PanelSetup &setup)
{
    for (int i = 0; i < ChannelCount; ++i)
        c_.currentValueLabels[i]->setText(QString::fromStdU16String(setup.currentValues[i]));
}

void ServoChannels::takePositions(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i)
        setup.positions[i] = position(i);
}

void ServoChannels::takeOnOff(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i)
        setup.servoOn[i] = c_.onToggles[i]->isOn();
}

void ServoChannels::takeLimits(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i) {
        setup.lower[i] = static_cast<std::uint8_t>(c_.lowerLimitBars[i]->value());
        setup.upper[i] = static_cast<std::uint8_t>(c_.upperLimitBars[i]->value());
    }
}

void ServoChannels::takeLinks(PanelSetup &setup) const
{
    for (int k = 0; k < PairCount; ++k) {
        const int master = 2 * k;
        setup.link[master] = c_.linkToggles[k]->isOn();
        setup.invert[master] = c_.invertToggles[k]->isOn();
        setup.link[master + 1] = partnerLinks_[k];
        setup.invert[master + 1] = partnerInversions_[k];
    }
}

void ServoChannels::takeNames(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i)
        setup.servoNames[i] = c_.nameBoxes[i]->text().toStdU16String();
}

void ServoChannels::takeCurrentValues(PanelSetup &setup) const
{
    for (int i = 0; i < ChannelCount; ++i)
        setup.currentValues[i] = currentValueText(i).toStdU16String();
}

} // namespace pelmora
