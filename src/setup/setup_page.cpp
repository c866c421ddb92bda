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

LimitColumn::LimitColumn(int channel, QWidget *parent) : QWidget(parent)
{
    placeTwips(this, 240 + 720 * channel, 0, 495, 1935);
    const QString n = QString::number(channel);

    LblMax = valueLabel(QStringLiteral("254"), this);
    LblMax->setObjectName(QStringLiteral("LblMax_") + n);
    placeTwips(LblMax, 0, 360, 495, 255);
    ScrLiMax = new SmallScrollBar(1, 254, 254, this);
    ScrLiMax->setObjectName(QStringLiteral("ScrLiMax_") + n);
    placeTwips(ScrLiMax, 0, 600, 495, 255);
    LblMaxim = new QLabel(QStringLiteral("Max"), this);
    LblMaxim->setObjectName(QStringLiteral("LblMaxim_") + n);
    LblMaxim->setAlignment(Qt::AlignCenter);
    placeTwips(LblMaxim, 0, 840, 495, 255);

    LblMin = valueLabel(QStringLiteral("1"), this);
    LblMin->setObjectName(QStringLiteral("LblMin_") + n);
    placeTwips(LblMin, 0, 1200, 495, 255);
    ScrLiMin = new SmallScrollBar(1, 253, 1, this);
    ScrLiMin->setObjectName(QStringLiteral("ScrLiMin_") + n);
    placeTwips(ScrLiMin, 0, 1440, 495, 255);
    LblMini = new QLabel(QStringLiteral("Min"), this);
    LblMini->setObjectName(QStringLiteral("LblMini_") + n);
    LblMini->setAlignment(Qt::AlignCenter);
    placeTwips(LblMini, 0, 1680, 495, 255);
}

SetupPage::SetupPage(QWidget *parent) : QGroupBox(QStringLiteral("Setup"), parent)
{
    setObjectName(QStringLiteral("FrmSetup"));
    placeAsPage(this);

    for (int i = 0; i < 16; ++i)
        limits[i] = new LimitColumn(i, this);

    for (int i = 0; i < 16; ++i) {
        const int k = i / 2;
        TglLink[i] = new ToggleButton(QStringLiteral("Link"), QStringLiteral("Link"), this);
        TglLink[i]->setObjectName(QStringLiteral("TglLink_%1").arg(i));
        TglInv[i] = new ToggleButton(QStringLiteral("Normal"), QStringLiteral("Invert"), this);
        TglInv[i]->setObjectName(QStringLiteral("TglInv_%1").arg(i));
        TglInv[i]->setVisible(false);
        useCompactFont(TglLink[i], 10, true);
        useCompactFont(TglInv[i], 10, true);
        if (i % 2 == 0) {
            TglLink[i]->setToolTip(QStringLiteral("Link Servo %1 - %2").arg(i).arg(i + 1));
            placeTwips(TglLink[i], 240 + 1440 * k, 1920, 615, 255);
            placeTwips(TglInv[i], 840 + 1440 * k, 1920, 615, 255);
        } else {
            // The odd toggles carry the state a setup file gives them; the user never sees them.
            TglLink[i]->setVisible(false);
        }
    }

    OptComm1 = new QRadioButton(QStringLiteral("Com 1"), this);
    OptComm1->setObjectName(QStringLiteral("OptComm1"));
    OptComm1->setToolTip(QStringLiteral("Select Comm Port 1"));
    useCompactFont(OptComm1, 10);
    placeTwips(OptComm1, 7200, 2400, 800, 375);
    OptComm2 = new QRadioButton(QStringLiteral("Com 2"), this);
    OptComm2->setObjectName(QStringLiteral("OptComm2"));
    OptComm2->setToolTip(QStringLiteral("Select Comm Port 2"));
    OptComm2->setChecked(true);
    useCompactFont(OptComm2, 10);
    placeTwips(OptComm2, 8400, 2400, 800, 350);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(pictures::logo());
    Picture2->setScaledContents(true);
    Picture2->setCursor(Qt::PointingHandCursor);
    Picture2->setToolTip(maker::WebPage);
    placeTwips(Picture2, 240, 2400, 6525, 990);
}

} // namespace pelmora
