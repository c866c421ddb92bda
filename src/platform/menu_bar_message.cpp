#include "platform/menu_bar_message.h"

#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>

namespace pelmora {

MenuBarMessage::MenuBarMessage(QMenuBar *bar) : QLabel(bar), bar_(bar)
{
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    setPalette(warning);
    hide();
    bar_->installEventFilter(this);
}

void MenuBarMessage::say(const QString &text)
{
    setText(text);
    // As rich text the tooltip wraps its lines, so a long message stays
    // within a small screen too.
    setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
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

void MenuBarMessage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect room = contentsRect();
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace pelmora
