/*
 * Builds the whole control strip while the panel is being constructed: the panel creates one
 * column per channel, and each column creates, names and places its own four controls. Ownership
 * runs through the Qt parent passed to each constructor, so deleting the panel deletes them all.
 * No signals are connected here.
 */
#include "panel/servo_panel.h"

#include "panel/nudge_bar.h"
#include "platform/name_box.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

QString startName(int channel)
{
    // Two-digit channels lose the blank so that the name keeps to eight characters.
    return channel < 10 ? QStringLiteral("Servo %1").arg(channel) : QStringLiteral("Servo%1").arg(channel);
}

} // namespace

// Positions inside a column are those of the panel, less the column's left edge.
ServoColumn::ServoColumn(int channel, QWidget *parent) : QWidget(parent)
{
    // Columns are 750 wide but start 720 apart, so neighbours overlap by 30. Channel 15 starts at
    // 120 + 720 * 15 = 10920 and ends at 11670, inside the panel's 11700.
    const int left = 120 + 720 * channel;
    placeTwips(this, left, 0, 750, 3975);

    servoSlider = new ServoSlider(Qt::Vertical, this);
    servoSlider->setObjectName(QStringLiteral("servoSlider_%1").arg(channel));
    servoSlider->setRange(1, TopPosition);
    // Set after the range, so that the start position is taken against 1 to TopPosition.
    servoSlider->setPosition(StartPosition);
    placeTwips(servoSlider, 0, 120, 750, 2775);

    nudgeBar = new SmallScrollBar(NudgeBarMinimum, NudgeBarMaximum, NudgeBarCentre, this);
    nudgeBar->setObjectName(QStringLiteral("nudgeBar_%1").arg(channel));
    placeTwips(nudgeBar, 120, 2940, 495, 255);

    nameBox = new NameBox(startName(channel), this);
    nameBox->setObjectName(QStringLiteral("servoNameBox_%1").arg(channel));
    nameBox->setToolTip(channel == 0 ? QStringLiteral("Servo Name")
                                          : QStringLiteral("Nombre del Servo / Servo Name"));
    nameBox->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: #003333; border: 1px solid #5a8080; padding: 0px; }"));
    useCompactFont(nameBox, 10);
    placeTwips(nameBox, 0, 3240, 700, 285);

    onToggle = new ToggleButton(QStringLiteral("Off"), QStringLiteral("On"), this);
    onToggle->setObjectName(QStringLiteral("servoOnToggle_%1").arg(channel));
    onToggle->setToolTip(QStringLiteral("On/Off Servo"));
    QFont bold = onToggle->font();
    bold.setBold(true);
    onToggle->setFont(bold);
    placeTwips(onToggle, 120, 3585, 480, 300);
    onToggle->setOn(true);
}

ServoPanel::ServoPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("servoPanel"));
    placeTwips(this, 0, 0, 11700, 3975);
    // Without this the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 51, 51));
    setPalette(colours);
    for (int i = 0; i < ChannelCount; ++i)
        columns[i] = new ServoColumn(i, this);
}

} // namespace pelmora
