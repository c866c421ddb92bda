/*
 * Qt's toggled signal, raised by clicks and setOn alike, drives showState, so the face follows the
 * checked state.
 */
#include "platform/toggle_button.h"

namespace pelmora {

ToggleButton::ToggleButton(const QString &offCaption, const QString &onCaption, QWidget *parent)
    : ToggleButton(parent)
{
    offCaption_ = offCaption;
    onCaption_ = onCaption;
    // toggled comes only on a change, so the first face is set here.
    showState(false);
}

ToggleButton::ToggleButton(const QIcon &offPicture, const QIcon &onPicture, QWidget *parent)
    : ToggleButton(parent)
{
    offPicture_ = offPicture;
    onPicture_ = onPicture;
    showState(false);
}

ToggleButton::ToggleButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    connect(this, &QPushButton::toggled, this, &ToggleButton::showState);
    connect(this, &QPushButton::clicked, this, &ToggleButton::clickedByUser);
}

void ToggleButton::showState(bool on)
{
    // A null off picture selects captions, even when an on picture is set.
    if (offPicture_.isNull())
        setText(on ? onCaption_ : offCaption_);
    else
        setIcon(on ? onPicture_ : offPicture_);
}

} // namespace pelmora
