#pragma once
// A name box. Names are kept filled with blanks to a fixed width, which can
// be wider than the box; while the user is not editing, the box shows the
// name from its start instead of scrolled to its end.
#include <QLineEdit>

namespace pelmora {

class NameBox : public QLineEdit {
    Q_OBJECT
public:
    NameBox(const QString &text, QWidget *parent);

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool handlingOwnEvent_ = false;
};

} // namespace pelmora
