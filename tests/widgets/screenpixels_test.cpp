#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include "widgetapp.h"
#include "widgets/screenpixels.h"

namespace
{

// How Qt shows a monitor of pixels device pixels at scale: divided and rounded.
QSize Shown(const QSize& pixels, qreal scale)
{
    return pixels / scale;
}

} // namespace

TEST(ScreenPixels, MonitorsAreKnownByTheirOwnSizeAtAnyScale)
{
    const QSize monitors[] = {{1920, 1200}, {1920, 1080}, {2560, 1440}, {1366, 768}, {3840, 2160}};
    // whole, common fractional, and odd factors (100 dpi on a 96-dpi base)
    const qreal scales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 100.0 / 96.0, 3.0};
    for (const QSize& monitor : monitors)
        for (const qreal scale : scales)
        {
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                             .arg(monitor.width())
                             .arg(monitor.height())
                             .arg(scale)
                             .toStdString());
            const QSize shown = Shown(monitor, scale);
            EXPECT_TRUE(ShowsDeviceLength(shown.width(), scale, monitor.width()));
            EXPECT_TRUE(ShowsDeviceLength(shown.height(), scale, monitor.height()));
            // a monitor a few pixels off is another one
            EXPECT_FALSE(
                ShowsDeviceLength(shown.width(), scale, int(monitor.width() + 2 * scale + 1)));
            EXPECT_FALSE(
                ShowsDeviceLength(shown.height(), scale, int(monitor.height() - 2 * scale - 1)));
            // named within the pixel Qt's rounding leaves open
            const QSize named = DevicePixelSize(shown, scale);
            EXPECT_LE(std::abs(named.width() - monitor.width()), 1);
            EXPECT_LE(std::abs(named.height() - monitor.height()), 1);
        }
    // exactly at whole factors and the common fractional ones
    EXPECT_EQ(DevicePixelSize(QSize(1536, 960), 1.25), QSize(1920, 1200));
    EXPECT_EQ(DevicePixelSize(QSize(1280, 720), 1.5), QSize(1920, 1080));
    EXPECT_EQ(DevicePixelSize(QSize(960, 600), 2.0), QSize(1920, 1200));
    EXPECT_EQ(DevicePixelSize(QSize(1843, 1152), 100.0 / 96.0), QSize(1920, 1200));
    EXPECT_FALSE(ShowsDeviceLength(960, 0.0, 1920));
}

// Run once as it stands and once more under each QT_SCALE_FACTOR the tests
// set: the offscreen screen is 800x600 device pixels whatever Qt shows.
TEST(ScreenPixels, TheScreenOfTheRunIsItsDevicePixelSize)
{
    EnsureWidgetApp();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), scale);
    EXPECT_EQ(screen->geometry().size(), QSize(800, 600) / scale);
    EXPECT_EQ(DevicePixelSize(*screen), QSize(800, 600));
}
