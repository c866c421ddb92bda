/*
 * Builds the setup page's controls at fixed places and gives them their starting values, but
 * connects no signals. SetupPage creates one LimitColumn per channel, then the toggles of each
 * channel pair, the port buttons and the logo. MainWindow later hands the bars, value labels,
 * toggles and port buttons to ServoChannels and ControllerLink, so the values set here are in
 * place before those objects see them. Qt's parent ownership deletes every widget along with the
 * page.
 */
#include "setup/setup_page.h"

#include "dialogs/maker.h"
#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

QLabel *valueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid black; }"));
    return label;
}

} // namespace

// Columns stand 720 twips apart and are 495 wide: channel 3 starts at 2400 and ends at 2895, and
// channel 4 starts at 3120. The children are placed relative to the column, and the last caption
// ends at 1680 + 255 = 1935, exactly the column's height.
LimitColumn::LimitColumn(int channel, QWidget *parent) : QWidget(parent)
{
    placeTwips(this, 240 + 720 * channel, 0, 495, 1935);
    const QString n = QString::number(channel);

    // This text must match the bar's starting value below, since nothing here copies one to the
    // other.
    upperLabel = valueLabel(QString::number(TopPosition), this);
    upperLabel->setObjectName(QStringLiteral("upperLimitLabel_") + n);
    placeTwips(upperLabel, 0, 360, 495, 255);
    upperBar = new SmallScrollBar(1, TopPosition, TopPosition, this);
    upperBar->setObjectName(QStringLiteral("upperLimitBar_") + n);
    placeTwips(upperBar, 0, 600, 495, 255);
    upperCaption = new QLabel(QStringLiteral("Max"), this);
    upperCaption->setObjectName(QStringLiteral("upperLimitCaption_") + n);
    upperCaption->setAlignment(Qt::AlignCenter);
    placeTwips(upperCaption, 0, 840, 495, 255);

    lowerLabel = valueLabel(QStringLiteral("1"), this);
    lowerLabel->setObjectName(QStringLiteral("lowerLimitLabel_") + n);
    placeTwips(lowerLabel, 0, 1200, 495, 255);
    // The lower limit stays below the upper one.
    lowerBar = new SmallScrollBar(1, TopPosition - 1, 1, this);
    lowerBar->setObjectName(QStringLiteral("lowerLimitBar_") + n);
    placeTwips(lowerBar, 0, 1440, 495, 255);
    lowerCaption = new QLabel(QStringLiteral("Min"), this);
    lowerCaption->setObjectName(QStringLiteral("lowerLimitCaption_") + n);
    lowerCaption->setAlignment(Qt::AlignCenter);
    placeTwips(lowerCaption, 0, 1680, 495, 255);
}

SetupPage::SetupPage(QWidget *parent) : QGroupBox(QStringLiteral("Setup"), parent)
{
    setObjectName(QStringLiteral("setupPage"));
    placeAsPage(this);

    for (int i = 0; i < ChannelCount; ++i)
        limits[i] = new LimitColumn(i, this);

    // The arrays are indexed by pair, but object names and tooltips use channel numbers: k = 3
    // gives linkToggle_6 and "Link Servo 6 - 7".
    for (int k = 0; k < PairCount; ++k) {
        const int master = 2 * k;
        linkToggles[k] = new ToggleButton(QStringLiteral("Link"), QStringLiteral("Link"), this);
        linkToggles[k]->setObjectName(QStringLiteral("linkToggle_%1").arg(master));
        invertToggles[k] = new ToggleButton(QStringLiteral("Normal"), QStringLiteral("Invert"), this);
        invertToggles[k]->setObjectName(QStringLiteral("invertToggle_%1").arg(master));
        // Shown only while its pair is linked.
        invertToggles[k]->setVisible(false);
        useCompactFont(linkToggles[k], 10, true);
        useCompactFont(invertToggles[k], 10, true);
        linkToggles[k]->setToolTip(QStringLiteral("Link Servo %1 - %2").arg(master).arg(master + 1));
        // A step of 1440 is two columns, so Link lines up with its even channel: pair 2 starts at
        // 3120, as channel 4 does.
        placeTwips(linkToggles[k], 240 + 1440 * k, 1920, 615, 255);
        placeTwips(invertToggles[k], 840 + 1440 * k, 1920, 615, 255);
    }

    port1Button = new QRadioButton(QStringLiteral("Com 1"), this);
    port1Button->setObjectName(QStringLiteral("port1Button"));
    port1Button->setToolTip(QStringLiteral("Select Comm Port 1"));
    useCompactFont(port1Button, 10);
    placeTwips(port1Button, 7200, 2400, 800, 375);
    port2Button = new QRadioButton(QStringLiteral("Com 2"), this);
    port2Button->setObjectName(QStringLiteral("port2Button"));
    port2Button->setToolTip(QStringLiteral("Select Comm Port 2"));
    // Radio buttons with the same parent exclude each other, so checking port 1 later clears this
    // one.
    port2Button->setChecked(true);
    useCompactFont(port2Button, 10);
    placeTwips(port2Button, 8400, 2400, 800, 350);

    makerLogo = new QLabel(this);
    makerLogo->setObjectName(QStringLiteral("makerLogo"));
    makerLogo->setPixmap(pictures::logo());
    // The picture is stretched to fill the label, whatever its own proportions.
    makerLogo->setScaledContents(true);
    makerLogo->setCursor(Qt::PointingHandCursor);
    makerLogo->setToolTip(maker::WebPage);
    placeTwips(makerLogo, 240, 2400, 6525, 990);
}

} // namespace pelmora
