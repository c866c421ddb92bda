#pragma once
// A one-line label for a text that may not fit its fixed place: it shows as
// much of the text as fits, ending in an ellipsis, and the whole of it a
// hover away, as its tooltip or, without one, as the text itself.
#include <QLabel>

namespace pelmora {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelmora
