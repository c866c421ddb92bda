#include "platform/name_box.h"

#include <QScopedValueRollback>

namespace pelmora {

NameBox::NameBox(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            setCursorPosition(0);
    });
    // Code that sets a name puts the caret at its end, also when the name is
    // the one the box already holds, which changes no text. Outside the box's
    // own events only code moves the caret of a box the user is not editing;
    // within them, a drag shows where its text will land, and a drop puts it
    // there.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus() && !handlingOwnEvent_)
            setCursorPosition(0);
    });
}

bool NameBox::event(QEvent *event)
{
    const QScopedValueRollback handling(handlingOwnEvent_, true);
    return QLineEdit::event(event);
}

void NameBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0);
}

} // namespace pelmora
