/*
 * Paints the program's icons and logo in code at fixed pixel sizes, so no image files are loaded.
 * Each public function passes a drawing step, directly or through a shared shape, to one helper
 * that prepares the pixmap and the painter. Nothing is cached: every call paints afresh, and since
 * pixmaps are used, a QGuiApplication must exist first.
 */
#include "platform/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pelmora::pictures {

namespace {

// The background is filled before drawing, so Qt::transparent leaves clear whatever the callback
// does not cover. The painter starts with Qt's default pen and no brush, so a callback sets what
// it needs.
template <typename Draw>
QPixmap drawn(int width, int height, const QColor &background, Draw draw)
{
    QPixmap pixmap(width, height);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

// Points right, with corners given as fractions of the size: at 24 by 11 they are (7.2, 1.1), (18,
// 5.5) and (7.2, 9.9).
QPixmap triangle(int width, int height, const QColor &background, const QColor &colour)
{
    return drawn(width, height, background, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const double w = width, h = height;
        p.drawPolygon(QPolygonF({QPointF(w * 0.3, h * 0.1), QPointF(w * 0.75, h * 0.5), QPointF(w * 0.3, h * 0.9)}));
    });
}

QPixmap page(const QColor &mark)
{
    return drawn(24, 24, Qt::transparent, [&](QPainter &p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 14, 19);
        p.setPen(QPen(mark, 2));
        // Four lines, at y = 7, 10, 13 and 16, inside the page's outline.
        for (int y = 7; y <= 16; y += 3)
            p.drawLine(8, y, 16, y);
    });
}

} // namespace

QIcon play()
{
    return QIcon(triangle(24, 24, Qt::transparent, QColor(0, 128, 0)));
}

QIcon stop()
{
    return QIcon(drawn(24, 24, Qt::transparent, [](QPainter &p) {
        p.fillRect(6, 6, 12, 12, QColor(180, 0, 0));
    }));
}

QIcon pause()
{
    return QIcon(drawn(24, 24, Qt::transparent, [](QPainter &p) {
        p.fillRect(6, 5, 4, 14, QColor(0, 0, 128));
        p.fillRect(14, 5, 4, 14, QColor(0, 0, 128));
    }));
}

QIcon newProgram()
{
    // White marks vanish on the white page, which leaves it blank.
    return QIcon(page(Qt::white));
}

QIcon openProgram()
{
    return QIcon(drawn(24, 24, Qt::transparent, [](QPainter &p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(3, 7, 18, 13);
        p.drawRect(3, 4, 8, 3);
    }));
}

QIcon saveProgram()
{
    return QIcon(drawn(24, 24, Qt::transparent, [](QPainter &p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(60, 60, 160));
        p.drawRect(3, 3, 18, 18);
        p.fillRect(7, 4, 10, 6, Qt::white);
    }));
}

QIcon insertValues()
{
    return QIcon(page(QColor(0, 100, 180)));
}

QIcon smoothMovement()
{
    return QIcon(drawn(32, 32, Qt::white, [](QPainter &p) {
        p.setPen(QPen(QColor(0, 120, 0), 2));
        QPainterPath curve(QPointF(3, 27));
        // Each control point is level with its end of the curve, so the line leaves and arrives
        // flat.
        curve.cubicTo(QPointF(16, 27), QPointF(16, 5), QPointF(29, 5));
        p.drawPath(curve);
    }));
}

QIcon insertPause()
{
    return QIcon(drawn(32, 32, Qt::white, [](QPainter &p) {
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(5, 5, 22, 22);
        p.drawLine(16, 16, 16, 8);
        p.drawLine(16, 16, 22, 16);
    }));
}

QIcon memoryRecallOff()
{
    return QIcon(triangle(24, 11, Qt::white, Qt::black));
}

QIcon memoryRecallOn()
{
    return QIcon(triangle(24, 11, Qt::black, QColor(0, 200, 0)));
}

QIcon question()
{
    return QIcon(drawn(32, 32, Qt::transparent, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 90, 200));
        p.drawEllipse(1, 1, 30, 30);
        // Text is drawn with the pen, so keeping NoPen from the disc would leave the mark
        // invisible.
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(22);
        p.setFont(font);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    }));
}

QIcon programIcon()
{
    return QIcon(drawn(32, 32, QColor(0, 51, 51), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 3));
        for (int i = 0; i < 4; ++i)
            p.drawLine(6 + 7 * i, 4, 6 + 7 * i, 28);
        p.setBrush(QColor(255, 200, 0));
        p.setPen(Qt::NoPen);
        // The height of each knob on its line: i = 1 has its line at x = 13 and its knob from (10,
        // 8), 7 wide and 5 high.
        const int knobs[] = {20, 10, 16, 24};
        for (int i = 0; i < 4; ++i)
            p.drawRect(3 + 7 * i, knobs[i] - 2, 7, 5);
    }));
}

QPixmap logo()
{
    return drawn(431, 62, QColor(0, 51, 51), [](QPainter &p) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(40);
        p.setFont(font);
        p.setPen(QColor(255, 200, 0));
        p.drawText(QRect(16, 0, 300, 62), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Pelmora 2"));
        p.setPen(QPen(Qt::white, 3));
        for (int i = 0; i < 6; ++i) {
            // The lines run from x = 300 to 400, inside the width of 431.
            const int x = 300 + 20 * i;
            p.drawLine(x, 10, x, 52);
        }
    });
}

} // namespace pelmora::pictures
