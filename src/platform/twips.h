#pragma once
// Positions are given in twips; 15 twips make one pixel at 96 dots per inch.
#include <QRect>
#include <QWidget>

namespace pelmora {

constexpr int px(int twips)
{
    return twips / 15;
}

// The small boxes were laid out for an 8-point system font; a widget that
// must show its whole text there gets a font of that size.
inline void useCompactFont(QWidget *widget, int pixelSize = 11, bool bold = false)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

inline void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

// The edit and setup pages lie on the same spot under the servo panel, in
// bold 9.75-point text.
inline void placeAsPage(QWidget *page)
{
    placeTwips(page, 0, 3960, 11700, 3615);
    page->setAutoFillBackground(true);
    QFont bold = page->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    page->setFont(bold);
}

} // namespace pelmora
