/*
 * Checks the scan geometry arithmetic on plain numbers, with no converter involved: rounding, the
 * raster of an output class, pixel aspect correction, and where a source region lands on the
 * output. The table tests use EXPECT, so one failing row does not hide the rows after it. The
 * mapping table also covers the aspect correction, because non-square pixels change a region's
 * shape before it is fitted to the raster.
 */
#include <gtest/gtest.h>

#include "models/scan/scangeometry.h"

namespace
{

TEST(ScanGeometry, RoundsHalfAwayFromZeroForPositiveValues)
{
    // 2.5 tells this rule from rounding half to even, which would give 2; 3.5 gives 4 under both.
    EXPECT_EQ(ScanGeometry::Rounded(2.5), 3);
    EXPECT_EQ(ScanGeometry::Rounded(3.5), 4);
    EXPECT_EQ(ScanGeometry::Rounded(2.4999), 2);
    EXPECT_EQ(ScanGeometry::Rounded(0.0), 0);
}

TEST(ScanGeometry, RasterOfEachOutputClass)
{
    const struct
    {
        int rasterClass;
        QSize raster;
    } cases[] = {
        {0, {1920, 1080}}, {1, {1280, 720}},  {2, {720, 486}},   {3, {720, 576}},
        {4, {1920, 1080}}, {5, {2048, 1080}}, {6, {1920, 1080}}, {7, {1920, 1080}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanGeometry::RasterOfClass(c.rasterClass), c.raster) << c.rasterClass;
}

TEST(ScanGeometry, PixelAspectCorrectionByInputRasterAndOutputClass)
{
    // The first rows expect widths of 720 * 9/10 = 648, 720 * 8/9 = 640 and 720 * 16/15 = 768. In
    // the last row both dimensions shrink by 9/10, and 486 becomes 437.4, rounded to 437.
    const struct
    {
        QSize input;
        int outputClass;
        QSize region, corrected;
    } cases[] = {
        // Standard-definition inputs narrow or widen the width.
        {{720, 486}, 0, {720, 480}, {648, 480}},
        {{720, 480}, 0, {720, 480}, {640, 480}},
        {{720, 576}, 0, {720, 576}, {768, 576}},
        // Any other input, or none read, keeps it.
        {{720, 400}, 4, {720, 400}, {720, 400}},
        {{1920, 1080}, 4, {1920, 1080}, {1920, 1080}},
        {QSize(), 0, {1024, 768}, {1024, 768}},
        // Standard-definition outputs change the height.
        {{1920, 1080}, 2, {1920, 1080}, {1920, 972}},
        {{1920, 1080}, 3, {1920, 1080}, {1920, 1152}},
        // Both at once.
        {{720, 486}, 2, {720, 486}, {648, 437}},
    };
    for (const auto& c : cases)
    {
        int w = c.region.width();
        int h = c.region.height();
        // The width and height are corrected in place, so they start as copies of the region's.
        ScanGeometry::AdjustForPixelAspectRatio(w, h, c.input, c.outputClass);
        EXPECT_EQ(QSize(w, h), c.corrected)
            << c.input.width() << "x" << c.input.height() << " class " << c.outputClass;
    }
}

TEST(ScanGeometry, OutputRegionOfEachFit)
{
    const QSize hd(1920, 1080);
    // No fit in the table yields this rectangle, so finding it afterwards shows that the output
    // was not written.
    const QRect untouched(7, 7, 7, 7);
    // Aspect fits scale by the tighter side and centre: 1280x540 grows by 1.5 to 1920x810, leaving
    // (1080 - 810) / 2 = 135 above. A variable region past the edge is moved back whole, to x =
    // 1920 - 400 = 1520 and y = 1080 - 300 = 780.
    const struct
    {
        const char* what;
        int fit;
        QRect source;
        QSize raster, input;
        int outputClass;
        QRect out;
    } cases[] = {
        {"auto, 4:3 computer input",
         0,
         {0, 0, 1024, 768},
         hd,
         {1024, 768},
         0,
         {240, 0, 1440, 1080}},
        {"aspect, wide region", 1, {100, 100, 1280, 540}, hd, {1920, 1200}, 0, {0, 135, 1920, 810}},
        {"aspect, NTSC input pixels", 1, {0, 0, 720, 480}, hd, {720, 480}, 0, {240, 0, 1440, 1080}},
        {"aspect, PAL output raster",
         1,
         {0, 0, 1920, 1080},
         {720, 576},
         {1920, 1080},
         3,
         {0, 72, 720, 432}},
        {"full screen", 2, {10, 20, 300, 200}, hd, QSize(), 0, {0, 0, 1920, 1080}},
        {"no scale, smaller", 3, {0, 0, 1280, 720}, hd, QSize(), 0, {320, 180, 1280, 720}},
        {"no scale, larger", 3, {0, 0, 2560, 1600}, hd, QSize(), 0, {0, 0, 1920, 1080}},
        {"variable, inside", 4, {100, 50, 800, 600}, hd, QSize(), 0, {100, 50, 800, 600}},
        {"variable, past the edge",
         4,
         {1800, 1000, 400, 300},
         hd,
         QSize(),
         0,
         {1520, 780, 400, 300}},
        {"variable, larger", 4, {50, 50, 2000, 1200}, hd, QSize(), 0, {0, 0, 1920, 1080}},
        {"no such fit", 5, {0, 0, 100, 100}, hd, QSize(), 0, untouched},
        {"auto, no input", 0, {0, 0, 0, 0}, hd, QSize(), 0, untouched},
    };
    for (const auto& c : cases)
    {
        QRect out = untouched;
        ScanGeometry::CalcOutputMapping(c.fit, c.source, c.raster, c.input, c.outputClass, out);
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(ScanGeometry, RememberedFitRegionLeavesAMarginAroundAWholeRaster)
{
    // The margin is measured on the raster, 192 and 108 per side, even when the current size is
    // smaller: 1440 - 2 * 192 = 1056.
    const QSize hd(1920, 1080);
    // A remembered whole raster could not be grabbed: a tenth of it is kept free.
    EXPECT_EQ(ScanGeometry::RememberedFitRegion({0, 0, 1920, 1080}, hd, hd),
              QRect(192, 108, 1536, 864));
    // The margin comes off the current size.
    EXPECT_EQ(ScanGeometry::RememberedFitRegion({0, 0, 1920, 1080}, {1440, 1080}, hd),
              QRect(192, 108, 1056, 864));
    // Anything else is the user's choice, kept as remembered.
    EXPECT_EQ(ScanGeometry::RememberedFitRegion({0, 0, 1920, 1079}, hd, hd),
              QRect(0, 0, 1920, 1079));
    EXPECT_EQ(ScanGeometry::RememberedFitRegion({300, 200, 640, 480}, hd, hd),
              QRect(300, 200, 640, 480));
}

} // namespace
