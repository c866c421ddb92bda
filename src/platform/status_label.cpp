#include "platform/status_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

namespace pelmora {

namespace {

// A handful of words and the ten digits; more only if the label is given
// free text, which then starts afresh.
constexpr qsizetype MostPiecesKept = 64;

} // namespace

StatusLabel::StatusLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

// A copy: it shares the laid-out text, and stays valid when the table grows
// or starts afresh.
StatusLabel::Piece StatusLabel::piece(const QString &text)
{
    if (const auto found = pieces_.constFind(text); found != pieces_.cend())
        return *found;
    if (pieces_.size() >= MostPiecesKept)
        pieces_.clear();
    Piece made{QStaticText(text), QFontMetricsF(font()).horizontalAdvance(text)};
    made.text.setTextFormat(Qt::PlainText);
    made.text.prepare(QTransform(), font());
    pieces_.insert(text, made);
    return made;
}

// The text is drawn as its runs of non-digits and its single digits, side by
// side and centred as a plain label centres it.
void StatusLabel::paintEvent(QPaintEvent *)
{
    const QString shown = text();
    QVarLengthArray<Piece, 16> parts;
    qreal width = 0;
    for (qsizetype start = 0; start < shown.size();) {
        qsizetype end = start + 1;
        if (!shown[start].isDigit())
            while (end < shown.size() && !shown[end].isDigit())
                ++end;
        parts.append(piece(shown.mid(start, end - start)));
        width += parts.back().advance;
        start = end;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF area = contentsRect();
    QPointF at(area.x() + (area.width() - width) / 2, area.y() + (area.height() - QFontMetricsF(font()).height()) / 2);
    for (const Piece &part : parts) {
        painter.drawStaticText(at, part.text);
        at.rx() += part.advance;
    }
}

void StatusLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        pieces_.clear();
    QLabel::changeEvent(event);
}

} // namespace pelmora
