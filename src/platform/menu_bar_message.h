#pragma once
// A one-line message in the free part of a menu bar, to the right of its
// menus, where it takes no room from the window's fixed layout. It shows as
// much of its text as fits and the whole text a hover away.
#include "platform/elided_label.h"

class QMenuBar;

namespace pelmora {

class MenuBarMessage : public ElidedLabel {
    Q_OBJECT
public:
    explicit MenuBarMessage(QMenuBar *bar);

    // Shows the text; an empty text takes the message away.
    void say(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QMenuBar *bar_;
};

} // namespace pelmora
