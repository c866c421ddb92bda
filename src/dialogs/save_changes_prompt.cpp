#include "dialogs/save_changes_prompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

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

SaveChangesPrompt::SaveChangesPrompt(const QString &promptFileName, std::function<bool()> save, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      save_(std::move(save))
{
    setObjectName(QStringLiteral("saveChangesPrompt"));
    setWindowTitle(Caption);
    setFixedSize(px(6030), px(1500));

    questionIcon = new QLabel(this);
    questionIcon->setObjectName(QStringLiteral("questionIcon"));
    placeTwips(questionIcon, 240, 360, 480, 480);
    questionIcon->setPixmap(pictures::question().pixmap(32, 32));

    questionLabel = new QLabel(this);
    questionLabel->setObjectName(QStringLiteral("questionLabel"));
    placeTwips(questionLabel, 960, 360, 4335, 495);
    questionLabel->setText(QuestionStart + promptFileName + QuestionEnd);

    yesButton = new QPushButton(Yes, this);
    yesButton->setObjectName(QStringLiteral("yesButton"));
    placeTwips(yesButton, 1440, 960, 1215, 375);
    yesButton->setDefault(true);

    noButton = new QPushButton(No, this);
    noButton->setObjectName(QStringLiteral("noButton"));
    placeTwips(noButton, 3240, 960, 1215, 375);

    setTabOrder(yesButton, noButton);
    yesButton->setFocus();

    connect(yesButton, &QPushButton::clicked, this, &SaveChangesPrompt::answerYes);
    connect(noButton, &QPushButton::clicked, this, &SaveChangesPrompt::answerNo);
}

void SaveChangesPrompt::answerYes()
{
    // A save hands control back to the event loop while it writes; a second
    // answer meanwhile would start a second save or close the prompt under it.
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    {
        const QScopedValueRollback saving(saving_, true);
        answer_ = save_() ? SaveAnswer::Saved : SaveAnswer::SaveFailed;
    }
    accept();
}

void SaveChangesPrompt::answerNo()
{
    answer_ = SaveAnswer::Declined;
    reject();
}

// Closed while its save is under way, the prompt would return before the
// save has said whether it wrote the file; it closes once the save is done.
void SaveChangesPrompt::closeEvent(QCloseEvent *event)
{
    if (saving_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// No button answers Escape: the prompt offers Yes and No and nothing that
// looks like a cancel of the command.
void SaveChangesPrompt::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelmora

namespace pelmora {

bool offerToSaveChanges(const QString &fileName, const std::function<bool()> &save, QWidget *owner)
{
    SaveChangesPrompt prompt(fileName, save, owner);
    prompt.exec();
    return prompt.answer() == SaveAnswer::Declined || prompt.answer() == SaveAnswer::Saved;
}

} // namespace pelmora
