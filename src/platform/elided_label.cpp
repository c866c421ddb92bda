#include "platform/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pelmora {

bool ElidedLabel::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty() || text().isEmpty())
        return QLabel::event(event);
    // As rich text the tooltip wraps its lines, so a long text stays within a
    // small screen too.
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                       QStringLiteral("<p>%1</p>").arg(text().toHtmlEscaped()), this);
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect room = contentsRect();
    painter.drawText(room, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace pelmora
