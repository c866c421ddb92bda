#include "platform/small_scroll_bar.h"

#include <QKeyEvent>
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
    setFocusPolicy(Qt::StrongFocus);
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

void SmallScrollBar::keyPressEvent(QKeyEvent *event)
{
    // Right and Up step as the right arrow does, Left and Down as the left
    // one; a scroll bar of its own reads some of them the other way round.
    // Home and End would jump to an end, which no click on the bar can; the
    // page keys would only repeat the arrows.
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepSub);
        break;
    default:
        event->ignore();
    }
}

} // namespace pelmora
