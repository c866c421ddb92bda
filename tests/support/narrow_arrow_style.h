#pragma once
// The default style with narrow arrows and a short thumb, as some platform
// styles draw scroll bars: at the size of the small bars it leaves the thumb
// room to move between the arrows.
#include <QProxyStyle>
#include <QTest>

namespace pelmora::testing {

class NarrowArrowStyle : public QProxyStyle {
public:
    NarrowArrowStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return 8;
        if (metric == PM_ScrollBarSliderMin)
            return 5;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A row of a table whose first column says whether the bar is drawn with
// narrow arrows, named for whether it keeps a track.
inline QTestData &trackRow(bool narrowArrows, const char *name)
{
    return QTest::addRow("%s, %s", narrowArrows ? "track" : "no track", name) << narrowArrows;
}

} // namespace pelmora::testing
