#pragma once
// A label whose text changes on every tick of a wait ("Delay 250", "Delay
// 249", ...). It keeps each run of letters and each digit laid out once, so
// a new count costs drawing its glyphs but no new text layout. It fills its
// own background, so it repaints alone.
#include <QHash>
#include <QLabel>
#include <QStaticText>

namespace pelmora {

class StatusLabel : public QLabel {
    Q_OBJECT
public:
    StatusLabel(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Piece {
        QStaticText text;
        qreal advance = 0;
    };
    Piece piece(const QString &text);

    QHash<QString, Piece> pieces_;
};

} // namespace pelmora
