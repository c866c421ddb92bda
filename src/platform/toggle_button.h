#pragma once
// A two-state button with a caption or a picture per state. Its click comes
// from the user only, after the state has flipped; setting the state from
// code raises nothing.
#include <QIcon>
#include <QPushButton>

namespace pelmora {

class ToggleButton : public QPushButton {
    Q_OBJECT
public:
    ToggleButton(const QString &offCaption, const QString &onCaption, QWidget *parent = nullptr);
    ToggleButton(const QIcon &offPicture, const QIcon &onPicture, QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

signals:
    void clickedByUser();

private:
    explicit ToggleButton(QWidget *parent);
    void showState(bool on);

    QString offCaption_, onCaption_;
    QIcon offPicture_, onPicture_;
};

} // namespace pelmora
