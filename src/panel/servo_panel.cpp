#include "panel/servo_panel.h"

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
    const int left = 120 + 720 * channel;
    placeTwips(this, left, 0, 750, 3975);

    Servo = new ServoSlider(Qt::Vertical, this);
    Servo->setObjectName(QStringLiteral("Servo_%1").arg(channel));
    Servo->setRange(1, 254);
    Servo->setValue(127.0);
    placeTwips(Servo, 0, 120, 750, 2775);

    ScrServo = new SmallScrollBar(0, 2000, 500, this);
    ScrServo->setObjectName(QStringLiteral("ScrServo_%1").arg(channel));
    placeTwips(ScrServo, 120, 2940, 495, 255);

    TxtNameServo = new NameBox(startName(channel), this);
    TxtNameServo->setObjectName(QStringLiteral("TxtNameServo_%1").arg(channel));
    TxtNameServo->setToolTip(channel == 0 ? QStringLiteral("Servo Name")
                                          : QStringLiteral("Nombre del Servo / Servo Name"));
    TxtNameServo->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: #003333; border: 1px solid #5a8080; padding: 0px; }"));
    useCompactFont(TxtNameServo, 10);
    placeTwips(TxtNameServo, 0, 3240, 700, 285);

    ServoON = new ToggleButton(QStringLiteral("Off"), QStringLiteral("On"), this);
    ServoON->setObjectName(QStringLiteral("ServoON_%1").arg(channel));
    ServoON->setToolTip(QStringLiteral("On/Off Servo"));
    QFont bold = ServoON->font();
    bold.setBold(true);
    ServoON->setFont(bold);
    placeTwips(ServoON, 120, 3585, 480, 300);
    ServoON->setValue(true);
}

ServoPanel::ServoPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    placeTwips(this, 0, 0, 11700, 3975);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 51, 51));
    setPalette(colours);
    for (int i = 0; i < 16; ++i)
        columns[i] = new ServoColumn(i, this);
}

} // namespace pelmora
