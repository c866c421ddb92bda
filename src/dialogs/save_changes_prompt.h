#pragma once
// The save-changes prompt: asks whether a document is to be saved before a
// command replaces it. The command goes on after either answer, unless the
// user asked for the save and it did not write the file: going on then would
// throw away the very work the user asked to keep.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace pelmora {

enum class SaveAnswer { Declined, Saved, SaveFailed };

class SaveChangesPrompt : public QDialog {
    Q_OBJECT
public:
    // save runs the save of the document that promptFileName names and
    // returns whether it wrote the file.
    SaveChangesPrompt(const QString &promptFileName, std::function<bool()> save, QWidget *owner);

    // Declined until the user answers Yes.
    SaveAnswer answer() const { return answer_; }

    QLabel *questionIcon;
    QLabel *questionLabel;
    QPushButton *yesButton;
    QPushButton *noButton;

    void answerYes();
    void answerNo();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool()> save_;
    SaveAnswer answer_ = SaveAnswer::Declined;
};

} // namespace pelmora

namespace pelmora {

// Asks whether the document that fileName names is to be saved, save being
// its save; returns when the prompt has closed, and whether the command that
// asked may go on: not when the user asked for a save that did not write the file.
bool offerToSaveChanges(const QString &fileName, const std::function<bool()> &save, QWidget *owner);

} // namespace pelmora
