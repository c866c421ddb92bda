#include "platform/menu_bar_message.h"

#include <QEvent>
#include <QMenuBar>
#include <algorithm>

namespace pelmora {

MenuBarMessage::MenuBarMessage(QMenuBar *bar) : ElidedLabel(bar), bar_(bar)
{
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    setPalette(warning);
    // A child takes the menu bar's background role, and with it the button
    // text colour, unless told which role its text has.
    setForegroundRole(QPalette::WindowText);
    hide();
    bar_->installEventFilter(this);
}

void MenuBarMessage::say(const QString &text)
{
    setText(text);
    place();
    setVisible(!text.isEmpty());
}

bool MenuBarMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bar_ && event->type() == QEvent::Resize)
        place();
    return false;
}

// From the end of the last menu's title to the bar's right edge, with a gap
// of two characters on each side.
void MenuBarMessage::place()
{
    int menusEnd = 0;
    for (QAction *menu : bar_->actions())
        menusEnd = std::max(menusEnd, bar_->actionGeometry(menu).right() + 1);
    const int gap = 2 * fontMetrics().averageCharWidth();
    setGeometry(menusEnd + gap, 0, std::max(0, bar_->width() - menusEnd - 2 * gap), bar_->height());
}

} // namespace pelmora
