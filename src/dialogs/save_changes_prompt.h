#pragma once
// The save-changes prompt: asks whether a document is to be saved before a
// command replaces it. The command goes on after No, and after Yes once the
// save wrote the file. A Yes whose save wrote nothing, or a prompt closed
// without an answer, stops the command: going on would throw away work the
// user asked to keep, or never said could go.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace pelmora {

enum class SaveAnswer { Unanswered, Declined, Saved, SaveFailed };

class SaveChangesPrompt : public QDialog {
    Q_OBJECT
public:
    // save runs the save of the document that promptFileName names and
    // returns whether it wrote the file.
    SaveChangesPrompt(const QString &promptFileName, std::function<bool()> save, QWidget *owner);

    // Unanswered until the user answers Yes or No.
    SaveAnswer answer() const { return answer_; }

    QLabel *questionIcon;
    QLabel *questionLabel;
    QPushButton *yesButton;
    QPushButton *noButton;

    void answerYes();
    void answerNo();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> save_;
    SaveAnswer answer_ = SaveAnswer::Unanswered;
    bool saving_ = false;
};

} // namespace pelmora

namespace pelmora {

// Asks whether the document that fileName names is to be saved, save being
// its save; returns when the prompt has closed, and whether the command that
// asked may go on: after No, or after a Yes whose save wrote the file.
bool offerToSaveChanges(const QString &fileName, const std::function<bool()> &save, QWidget *owner);

} // namespace pelmora
