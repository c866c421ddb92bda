#pragma once
// The save-changes prompt: asks whether a document is to be saved before a
// command replaces it. It answers nothing back; the command goes on either way.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace pelmora {

class FrmAdvertencia : public QDialog {
    Q_OBJECT
public:
    // save runs the save of the document that promptFileName names.
    FrmAdvertencia(const QString &promptFileName, std::function<void()> save, QWidget *owner);

    QLabel *Image1;
    QLabel *LblAdvertencia;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> save_;
};

} // namespace pelmora
