#pragma once
// The short horizontal scroll bars: the limit bars and the nudge bars. Arrows
// and track move the bar by one, and a drag of the thumb is one change, made
// at its release. At their size some styles leave the thumb no room between
// the arrows; there only the arrows answer the pointer. Tab and a click give
// them the focus, and the arrow keys then move them by one.
#include <QScrollBar>

namespace pelmora {

class SmallScrollBar : public QScrollBar {
    Q_OBJECT
public:
    SmallScrollBar(int min, int max, int value, QWidget *parent);

    // Whether the thumb can move between the arrows, at the bar's present
    // size in its present style.
    bool hasTrack() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool onArrow(QPoint at) const;
};

} // namespace pelmora
