#pragma once
// A one-line message in the free part of a menu bar, to the right of its
// menus, where it takes no room from the window's fixed layout. It shows as
// much of its text as fits, ending in an ellipsis, and the whole text in its
// tooltip.
#include <QLabel>

class QMenuBar;

namespace pelmora {

class MenuBarMessage : public QLabel {
    Q_OBJECT
public:
    explicit MenuBarMessage(QMenuBar *bar);

    // Shows the text; an empty text takes the message away.
    void say(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QMenuBar *bar_;
};

} // namespace pelmora
