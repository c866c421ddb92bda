#pragma once
// Positions are given in twips; 15 twips make one pixel at 96 dots per inch.
#include <QRect>
#include <QWidget>

namespace pelmora {

constexpr int px(int twips)
{
    return twips / 15;
}

inline void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

} // namespace pelmora
