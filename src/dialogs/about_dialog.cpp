/*
 * Builds the About dialog and carries out its links. The constructor creates the controls as
 * children of the dialog, places them, connects their signals and last fills in caption and
 * version through showTitleAndVersion(). A click on a link ends in openWebPage() or writeMail(),
 * which hand a QUrl to the UrlOpener. That opener is held by reference, so it has to outlive the
 * dialog.
 */
#include "dialogs/about_dialog.h"

#include <QCursor>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "dialogs/application.h"
#include "dialogs/clickable_label.h"
#include "dialogs/maker.h"
#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

const QString CaptionStart = QStringLiteral("Acerca de ");
const QString VersionStart = QStringLiteral("Versión ");
// The text of the title label, with a blank; the window caption takes application::Title, which is
// spelled without one.
const QString Title = QStringLiteral("Pelmora 2");
const QString Accept = QStringLiteral("Aceptar");

// A letter in an envelope, the pointer over the mail address.
QCursor envelopeCursor()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels, so it has to be cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Half coordinates put the one-pixel pen on pixel centres, which keeps the edges sharp under
    // antialiasing.
    p.drawRect(QRectF(9.5, 4.5, 14, 12));
    p.setPen(QPen(QColor(0, 0, 160), 1));
    for (int y = 8; y <= 12; y += 2)
        p.drawLine(12, y, 21, y);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 220, 160));
    // Painted after the letter, the envelope covers it from 12.5 down to its lower edge at 16.5,
    // so the letter seems to stick out.
    p.drawRect(QRectF(4.5, 12.5, 23, 15));
    p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(16, 21), QPointF(27.5, 12.5)}));
    // Painting has to end before the pixmap is passed on to the cursor.
    p.end();
    // The hot spot, 16 across and 20 down, lies in the middle of the envelope.
    return QCursor(pixmap, 16, 20);
}

ClickableLabel *linkLabel(QWidget *parent, const char *name, const QCursor &cursor)
{
    auto *label = new ClickableLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setCursor(cursor);
    return label;
}

QLabel *plainLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The places were laid out for a narrower screen font: a text that does not
// fit widens its label to the right rather than being cut off.
void showText(QLabel *label, const QString &text)
{
    label->setText(text);
    // The size hint depends on text and font, so a font has to be set before this call, as webLink
    // does. The label never shrinks here: a shorter text later keeps the wider size.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

QFont boldFont(const QWidget *widget, double points)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// x1, x2 and y are in twips but width, the line's thickness, is in pixels. The + 1 makes the pixel
// at x2 part of the line.
QWidget *line(QWidget *parent, const char *name, int x1, int x2, int y, int width, const QColor &colour)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(px(x1), px(y), px(x2) - px(x1) + 1, width);
    // A plain child widget does not paint its Window colour unless this is set.
    widget->setAutoFillBackground(true);
    setColour(widget, QPalette::Window, colour);
    return widget;
}

} // namespace

AboutDialog::AboutDialog(UrlOpener &urls, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      urls_(urls)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setFixedSize(px(6735), px(3945));
    const QCursor hand(Qt::PointingHandCursor);

    logoLink = linkLabel(this, "logoLink", hand);
    const QPixmap logo = pictures::logo();
    logoLink->setPixmap(logo);
    // The label takes the picture's own size, so the clickable area ends where the picture does.
    logoLink->setGeometry(px(120), px(120), logo.width(), logo.height());

    titleLabel = plainLabel(this, "titleLabel");
    placeTwips(titleLabel, 840, 1080, 5085, 360);
    titleLabel->setText(Title);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(boldFont(titleLabel, 13.5));
    setColour(titleLabel, QPalette::WindowText, Qt::red);

    versionLabel = plainLabel(this, "versionLabel");
    placeTwips(versionLabel, 2880, 1440, 885, 225);

    creditLabel = plainLabel(this, "creditLabel");
    placeTwips(creditLabel, 1920, 1800, 2475, 210);
    showText(creditLabel, maker::Credit);

    mailLink = linkLabel(this, "mailLink", envelopeCursor());
    placeTwips(mailLink, 2040, 2040, 2235, 210);
    showText(mailLink, maker::MailAddress);

    webLink = linkLabel(this, "webLink", hand);
    placeTwips(webLink, 1440, 2400, 3495, 255);
    webLink->setFont(boldFont(webLink, 9.75));
    showText(webLink, maker::WebPage);
    setColour(webLink, QPalette::WindowText, Qt::blue);

    // Two lines over each other make an etched separator: the grey one on top.
    separatorLines[0] = line(this, "separatorLine_0", 120, 6615, 2760, 2, Qt::white);
    // Created second, the grey line is stacked above the white one. It is one pixel high against
    // two, so white still shows in the row below it.
    separatorLines[1] = line(this, "separatorLine_1", 90, 6600, 2760, 1, QColor(128, 128, 128));

    disclaimerLabel = plainLabel(this, "disclaimerLabel");
    placeTwips(disclaimerLabel, 480, 2880, 5895, 345);

    // A default QCursor is the arrow, so this link, unlike the others, does not change the
    // pointer.
    bottomLink = linkLabel(this, "bottomLink", QCursor());
    placeTwips(bottomLink, 360, 3120, 5895, 345);

    okButton = new QPushButton(Accept, this);
    okButton->setObjectName(QStringLiteral("okButton"));
    placeTwips(okButton, 2640, 3480, 1500, 345);
    okButton->setDefault(true);
    okButton->setFocus();

    connect(okButton, &QPushButton::clicked, this, &AboutDialog::accept);
    connect(logoLink, &ClickableLabel::clicked, this, &AboutDialog::openWebPage);
    connect(webLink, &ClickableLabel::clicked, this, &AboutDialog::openWebPage);
    connect(bottomLink, &ClickableLabel::clicked, this, &AboutDialog::openWebPage);
    connect(mailLink, &ClickableLabel::clicked, this, &AboutDialog::writeMail);

    // Comes after the controls are made, because it writes to versionLabel.
    showTitleAndVersion();
}

void AboutDialog::showTitleAndVersion()
{
    setWindowTitle(CaptionStart + application::Title);
    showText(versionLabel, VersionStart + application::Version);
}

void AboutDialog::openWebPage()
{
    urls_.open(QUrl(maker::WebPage));
}

void AboutDialog::writeMail()
{
    QUrl mail;
    // Scheme and path are set apart, which yields mailto: followed by the address, without the
    // slashes of a web URL.
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(maker::MailAddress);
    urls_.open(mail);
}

} // namespace pelmora
