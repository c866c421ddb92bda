#pragma once
// The user's pointer: mouse events at the places where a control's own style
// draws its parts, posted so that they arrive the way a busy machine, a
// touchpad tap or a remote desktop delivers them: back to back, while a
// handler may still be yielding.
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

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

// Long enough for a held press to pass the platform's first repeat delay
// (500 ms) and repeat a few times.
constexpr int pastRepeatDelayMs = 800;

} // namespace pelmora::testing
