#include "dialogs/frm_advertencia.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

const QString Caption = QStringLiteral("Atencion");
const QString QuestionStart = QStringLiteral("Save Changes to ");
const QString QuestionEnd = QStringLiteral("?");
const QString Yes = QStringLiteral("&Si");
const QString No = QStringLiteral("&No");

} // namespace

FrmAdvertencia::FrmAdvertencia(const QString &promptFileName, std::function<bool()> save, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      save_(std::move(save))
{
    setObjectName(QStringLiteral("FrmAdvertencia"));
    setWindowTitle(Caption);
    setFixedSize(px(6030), px(1500));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    placeTwips(Image1, 240, 360, 480, 480);
    Image1->setPixmap(pictures::question().pixmap(32, 32));

    LblAdvertencia = new QLabel(this);
    LblAdvertencia->setObjectName(QStringLiteral("LblAdvertencia"));
    placeTwips(LblAdvertencia, 960, 360, 4335, 495);
    LblAdvertencia->setText(QuestionStart + promptFileName + QuestionEnd);

    OKButton = new QPushButton(Yes, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    placeTwips(OKButton, 1440, 960, 1215, 375);
    OKButton->setDefault(true);

    CancelButton = new QPushButton(No, this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    placeTwips(CancelButton, 3240, 960, 1215, 375);

    setTabOrder(OKButton, CancelButton);
    OKButton->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &FrmAdvertencia::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmAdvertencia::CancelButton_Click);
}

void FrmAdvertencia::OKButton_Click()
{
    // A save hands control back to the event loop while it writes; a second
    // answer meanwhile would start a second save or close the prompt under it.
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
    answer_ = save_() ? SaveAnswer::Saved : SaveAnswer::SaveFailed;
    accept();
}

void FrmAdvertencia::CancelButton_Click()
{
    reject();
}

// No button answers Escape: the prompt offers Yes and No and nothing that
// looks like a cancel of the command.
void FrmAdvertencia::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelmora
