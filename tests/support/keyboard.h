#pragma once
// The user's keys, posted so that they arrive the way a held key or a fast
// typist on a busy machine delivers them: back to back, while a handler may
// still be yielding. deliverPosted() (support/pointer.h) hands them over.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QTest>
#include <QWidget>

namespace pelmora::testing {

// Presses and releases the key the given number of times, at the widget.
inline void postKeys(QWidget &widget, Qt::Key key, int times)
{
    for (int n = 0; n < times; ++n) {
        QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
}

// The controls that Tab visits from the one with the focus, in order, that
// one first. A round that closes ends with that control again; one that does
// not stops after limit presses.
inline QList<QWidget *> tabRound(int limit = 1000)
{
    QList<QWidget *> visited{QApplication::focusWidget()};
    while (visited.size() <= limit && visited.first()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
        if (visited.last() == visited.first())
            break;
    }
    return visited;
}

} // namespace pelmora::testing
