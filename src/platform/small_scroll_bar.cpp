#include "platform/small_scroll_bar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace pelmora {

SmallScrollBar::SmallScrollBar(int min, int max, int value, QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setRange(min, max);
    setValue(value);
    setSingleStep(1);
    setPageStep(1);
    setTracking(false);
    // The scroll bar's own menu offers a jump to either end.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

bool SmallScrollBar::hasTrack() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return thumb.width() < groove.width();
}

bool SmallScrollBar::onArrow(QPoint at) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QStyle::SubControl part = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, this);
    return part == QStyle::SC_ScrollBarAddLine || part == QStyle::SC_ScrollBarSubLine;
}

void SmallScrollBar::mousePressEvent(QMouseEvent *event)
{
    // With no room to move, the scroll bar reads every position of a dragged
    // thumb as its minimum, whichever way the pointer went.
    if (!hasTrack() && !onArrow(event->position().toPoint())) {
        event->accept();
        return;
    }
    QScrollBar::mousePressEvent(event);
}

} // namespace pelmora
