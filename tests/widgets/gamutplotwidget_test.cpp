// The CIE plot: chromaticities to pixels, and the triangle and white point
// drawn there on a transparent ground.

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "widgetapp.h"
#include "widgets/gamutplotwidget.h"

namespace
{
const QColor kGrey(128, 128, 128);

QImage Render(GamutPlotWidget& plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    plot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class GamutPlotWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureWidgetApp(); }
    QWidget mParent;
};

TEST_F(GamutPlotWidgetTest, ChromaticitiesMapOntoTheAxes)
{
    GamutPlotWidget plot(&mParent, QRect(20, 130, 140, 140));
    EXPECT_EQ(plot.geometry(), QRect(20, 130, 140, 140));
    plot.SetPrimaries(0.265, 0.690, 0.150, 0.060, 0.680, 0.320);
    plot.SetWhitepoint(0.3127, 0.3290);
    EXPECT_EQ(plot.Primary(2), QPoint(94, 93));
    EXPECT_EQ(plot.WhitePoint(), QPoint(45, 92));
    plot.SetPrimaries(0, 0, 1, 1, 0, 1);
    EXPECT_EQ(plot.Primary(0), QPoint(5, 135));
    EXPECT_EQ(plot.Primary(1), QPoint(136, 5));

    // Numbers a preset file may hold stay off the axes without overflowing.
    plot.SetPrimaries(1e300, -1e300, std::nan(""), 2, 0, 0);
    EXPECT_EQ(plot.Primary(0), QPoint(5 + 100 * 131, 135 + 100 * 130));
    EXPECT_EQ(plot.Primary(1), QPoint(5, 135 - 2 * 130));
}

TEST_F(GamutPlotWidgetTest, DrawsFrameAxesTicksTriangleAndWhitePoint)
{
    GamutPlotWidget plot(&mParent, QRect(20, 130, 140, 140));
    plot.SetPrimaries(0.265, 0.690, 0.150, 0.060, 0.680, 0.320);
    plot.SetWhitepoint(0.3127, 0.3290);
    const QImage image = Render(plot);
    auto grey = [&image](int x, int y) { return image.pixelColor(x, y) == kGrey; };
    // Aliased diagonals may leave their end pixel to the neighbour.
    auto greyNear = [&grey](QPoint p)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (grey(p.x() + dx, p.y() + dy))
                    return true;
        return false;
    };

    EXPECT_TRUE(grey(0, 0));
    EXPECT_TRUE(grey(139, 139));
    EXPECT_TRUE(grey(5, 70));    // y axis
    EXPECT_TRUE(grey(70, 135));  // x axis
    EXPECT_TRUE(grey(135, 132)); // the tenth x tick, 3 above the axis
    EXPECT_TRUE(grey(3, 5));     // the tenth y tick, from 2 left of the axis
    EXPECT_TRUE(grey(7, 5));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(greyNear(plot.Primary(i))) << i;
    // Half-way along the red-green side.
    EXPECT_TRUE(greyNear((plot.Primary(0) + plot.Primary(2)) / 2));
    EXPECT_TRUE(grey(45, 92)); // the white point's 3-pixel dot
    EXPECT_TRUE(grey(46, 92));
    EXPECT_TRUE(grey(45, 93));
    // Nothing is filled: the picture beneath shows through.
    EXPECT_EQ(image.pixelColor(60, 110).alpha(), 0);
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0);
    // The plot increment is kept, not drawn: the ticks stay at tenths.
    plot.SetPlotIncrement(0.05);
    EXPECT_EQ(Render(plot), image);
}
} // namespace
