#pragma once
// The user's pointer: mouse and wheel events at the places where a control's
// own style draws its parts, posted so that they arrive the way a busy
// machine, a touchpad tap or a remote desktop delivers them: back to back,
// while a handler may still be yielding.
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

namespace pelmora::testing {

namespace detail {

// The style option a control paints itself with; the member that fills it is
// protected, and a pointer to it taken through a derived class reaches it.
template <typename Control>
struct StyleOptionOf : Control {
    static QStyleOptionSlider of(const Control &control)
    {
        QStyleOptionSlider option;
        (control.*(&StyleOptionOf::initStyleOption))(&option);
        return option;
    }
};

} // namespace detail

inline QRect partRect(const QSlider &slider, QStyle::SubControl part)
{
    const QStyleOptionSlider option = detail::StyleOptionOf<QSlider>::of(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, part, &slider);
}

inline QRect partRect(const QScrollBar &bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = detail::StyleOptionOf<QScrollBar>::of(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

inline void postMouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QCoreApplication::postEvent(&widget, new QMouseEvent(type, at, widget.mapToGlobal(at), button, held,
                                                         Qt::NoModifier));
}

inline void postPress(QWidget &widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    postMouse(widget, QEvent::MouseButtonPress, at, button, button);
}

inline void postMove(QWidget &widget, QPoint at, Qt::MouseButtons held = Qt::LeftButton)
{
    postMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

inline void postRelease(QWidget &widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    postMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Notches of the wheel, up (positive) or down, at a point of the widget.
inline void postWheel(QWidget &widget, QPoint at, int notches)
{
    const QPoint notch(0, notches > 0 ? 120 : -120);
    for (int n = 0; n < std::abs(notches); ++n)
        QCoreApplication::postEvent(&widget, new QWheelEvent(at, widget.mapToGlobal(at), QPoint(), notch, Qt::NoButton,
                                                             Qt::NoModifier, Qt::NoScrollPhase, false));
}

// Delivers what has been posted, in order. Sent straight, not through one
// turn of the event loop: a turn takes the posted events as one batch, and a
// yield inside a handler in that batch would not reach the rest of it, as it
// reaches events waiting at the window system.
inline void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

// A press and its release, arriving together.
inline void click(QWidget &widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    postPress(widget, at, button);
    postRelease(widget, at, button);
    deliverPosted();
}

// A press at from, moves in a few steps to to, and the release there, all
// arriving together.
inline void drag(QWidget &widget, QPoint from, QPoint to)
{
    postPress(widget, from);
    constexpr int steps = 4;
    for (int n = 1; n <= steps; ++n)
        postMove(widget, from + (to - from) * n / steps);
    postRelease(widget, to);
    deliverPosted();
}

// What a user does to a horizontal scroll bar, each aimed at the part of it
// that the bar's style draws.
enum class BarGesture {
    LeftArrow,
    RightArrow,
    // A click between the arrows, in the wider stretch of track beside the
    // thumb, or on the thumb where the style leaves no track.
    BetweenTheArrows,
    // The thumb pressed and moved a few pixels, or all the way to an end.
    DragRight,
    DragLeft,
    DragToRightEnd,
    DragToLeftEnd,
};

inline QPoint betweenTheArrows(const QScrollBar &bar)
{
    const QRect before = partRect(bar, QStyle::SC_ScrollBarSubPage);
    const QRect after = partRect(bar, QStyle::SC_ScrollBarAddPage);
    if (before.isEmpty() && after.isEmpty())
        return partRect(bar, QStyle::SC_ScrollBarGroove).center();
    return before.width() >= after.width() ? before.center() : after.center();
}

inline void use(QScrollBar &bar, BarGesture gesture)
{
    const QPoint thumb = partRect(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint fewPixels(3, 0);
    switch (gesture) {
    case BarGesture::LeftArrow:
        return click(bar, partRect(bar, QStyle::SC_ScrollBarSubLine).center());
    case BarGesture::RightArrow:
        return click(bar, partRect(bar, QStyle::SC_ScrollBarAddLine).center());
    case BarGesture::BetweenTheArrows:
        return click(bar, betweenTheArrows(bar));
    case BarGesture::DragRight:
        return drag(bar, thumb, thumb + fewPixels);
    case BarGesture::DragLeft:
        return drag(bar, thumb, thumb - fewPixels);
    case BarGesture::DragToRightEnd:
        return drag(bar, thumb, {bar.rect().right(), thumb.y()});
    case BarGesture::DragToLeftEnd:
        return drag(bar, thumb, {bar.rect().left(), thumb.y()});
    }
}

// Long enough for a held press to pass the platform's first repeat delay
// (500 ms) and repeat a few times.
constexpr int pastRepeatDelayMs = 800;

} // namespace pelmora::testing
