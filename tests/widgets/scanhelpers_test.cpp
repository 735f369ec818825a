/*
 * Checks the colour conversions between 8-bit RGB and studio-range YCbCr, and the clipping of a
 * region to a raster. The conversions are compared with fixed values in each direction, for both
 * settings of the rec709 flag, and then chained over a grid of colours. These are plain functions
 * that return results through reference arguments, so no application object is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "widgets/scanhelpers.h"

namespace
{

// One row serves both directions: the first test feeds in y, cb, cr and expects r, g, b, the
// second does the reverse.
struct ColourCase
{
    bool rec709;
    uint8 y, cb, cr;
    uint8 r, g, b;
};

// Returns ints, so a failed comparison prints numbers rather than characters.
std::tuple<int, int, int> ToRgb(uint8 y, uint8 cb, uint8 cr, bool rec709)
{
    uint8 r = 0, g = 0, b = 0;
    ConvertYCbCrToRGB(y, cb, cr, r, g, b, rec709);
    return {r, g, b};
}

std::tuple<int, int, int> ToYCbCr(uint8 r, uint8 g, uint8 b, bool rec709)
{
    uint8 y = 0, cb = 0, cr = 0;
    ConvertRGBToYCbCr(r, g, b, y, cb, cr, rec709);
    return {y, cb, cr};
}

} // namespace

TEST(ColourConversion, StudioRangeEndsAndLimits)
{
    // Luma 16 to 235 spreads over 0 to 255, so Y 255 would give about 278 and is cut to 255. In
    // the last row Y adds nothing and both chroma values lie 112 below neutral: red and blue fall
    // below 0, green reaches 135.
    const ColourCase cases[] = {
        {false, 16, 128, 128, 0, 0, 0},
        {true, 16, 128, 128, 0, 0, 0},
        {false, 235, 128, 128, 255, 255, 255},
        {true, 235, 128, 128, 255, 255, 255},
        // above white and far off the colour axes the components are limited
        {true, 255, 128, 128, 255, 255, 255},
        {false, 81, 90, 240, 254, 0, 0},
        {false, 16, 16, 16, 0, 135, 0},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(ToRgb(c.y, c.cb, c.cr, c.rec709), std::make_tuple(c.r, c.g, c.b))
            << "Y " << int(c.y) << " Cb " << int(c.cb) << " Cr " << int(c.cr) << " rec709 "
            << c.rec709;
}

TEST(ColourConversion, RgbToStudioRangeByStandard)
{
    // Greys have neutral chroma and come out alike under both standards; red shows the different
    // luma weights, 81 against 63.
    const ColourCase cases[] = {
        {false, 16, 128, 128, 0, 0, 0},        {true, 16, 128, 128, 0, 0, 0},
        {false, 235, 128, 128, 255, 255, 255}, {true, 235, 128, 128, 255, 255, 255},
        {false, 81, 90, 240, 255, 0, 0},       {true, 63, 102, 240, 255, 0, 0},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(ToYCbCr(c.r, c.g, c.b, c.rec709), std::make_tuple(c.y, c.cb, c.cr))
            << "RGB " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " rec709 " << c.rec709;
}

// The matte colour makes this round trip whenever the dialog is cancelled.
TEST(ColourConversion, RoundTripStaysWithinTwoPerComponent)
{
    // Steps of 15 reach both 0 and 255, 18 values per component. The counters are int because a
    // uint8 would wrap and never end the loop.
    for (bool rec709 : {false, true})
        for (int r = 0; r < 256; r += 15)
            for (int g = 0; g < 256; g += 15)
                for (int b = 0; b < 256; b += 15)
                {
                    uint8 y = 0, cb = 0, cr = 0, r2 = 0, g2 = 0, b2 = 0;
                    ConvertRGBToYCbCr(uint8(r), uint8(g), uint8(b), y, cb, cr, rec709);
                    ConvertYCbCrToRGB(y, cb, cr, r2, g2, b2, rec709);
                    // ASSERT stops at the first bad colour instead of reporting thousands.
                    ASSERT_LE(std::abs(r2 - r), 2) << r << "," << g << "," << b;
                    ASSERT_LE(std::abs(g2 - g), 2) << r << "," << g << "," << b;
                    ASSERT_LE(std::abs(b2 - b), 2) << r << "," << g << "," << b;
                }
}

TEST(ClipRoi, MovesBackThenCutsToTheRaster)
{
    struct Case
    {
        int x, y, w, h;
        int ex, ey, ew, eh;
        bool changed;
    };
    // First row: 1800 + 400 passes 1920, so x moves back to 1920 - 400 = 1520 and the size is
    // kept. The size is cut only when it exceeds the raster itself, as with 2000x1200.
    const Case cases[] = {
        {1800, 0, 400, 300, 1520, 0, 400, 300, true},
        {0, 0, 2000, 1200, 0, 0, 1920, 1080, true},
        {100, 100, 720, 480, 100, 100, 720, 480, false},
        {1000, 900, 720, 480, 1000, 600, 720, 480, true},
        {-10, -5, 100, 100, 0, 0, 100, 100, true},
        // wider than the raster and off to the right: left edge at 0
        {500, 0, 2500, 100, 0, 0, 1920, 100, true},
    };
    for (const Case& c : cases)
    {
        // ClipRoi changes its arguments in place; the copies keep the case intact for the failure
        // message.
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(ClipRoi(x, y, w, h, 1920, 1080), c.changed);
        EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(c.ex, c.ey, c.ew, c.eh))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}
