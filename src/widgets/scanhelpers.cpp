/*
 * Converts colours between 8-bit YCbCr and RGB, and fits rectangles into rasters and boxes. The
 * functions keep no state and hand their results back through reference parameters, so they can be
 * called in any order.
 */
#include "widgets/scanhelpers.h"

#include <algorithm>
#include <cmath>

namespace
{

// Each component: the value plus 0.5, limited, then truncated.
uint8 ToByte(double value, double low = 0.0)
{
    // The limit comes before the cast, because casting a double outside the byte's range is
    // undefined.
    return uint8(std::clamp(value + 0.5, low, 255.0));
}

} // namespace

void ConvertYCbCrToRGB(uint8 Y, uint8 Cb, uint8 Cr, uint8& R, uint8& G, uint8& B, bool rec709)
{
    // Y 16 gives 0 and Y 235 gives 219 * 1.16438355, about 255; values outside that range are
    // limited in ToByte.
    const double y = (Y - 16) * 1.16438355;
    const double cb = Cb - 128;
    const double cr = Cr - 128;
    if (rec709)
    {
        R = ToByte(y + 1.7927418 * cr);
        G = ToByte(y - 0.21324885 * cb - 0.5329092 * cr);
        B = ToByte(y + 2.11240215 * cb);
    }
    else
    {
        R = ToByte(y + 1.59602715 * cr);
        G = ToByte(y - 0.3911598 * cb - 0.81296805 * cr);
        B = ToByte(y + 2.01723105 * cb);
    }
}

void ConvertRGBToYCbCr(uint8 R, uint8 G, uint8 B, uint8& Y, uint8& Cb, uint8& Cr, bool rec709)
{
    if (rec709)
    {
        // White gives 0.8588 * 255 + 16 = 235. The chroma factors add up to 0, so any grey gives
        // 128.
        Y = ToByte(0.18258431 * R + 0.61423137 * G + 0.06200784 * B + 16);
        Cb = ToByte(-0.10064314 * R - 0.33857255 * G + 0.43921569 * B + 128);
        Cr = ToByte(0.43921569 * R - 0.39894118 * G - 0.04027451 * B + 128);
    }
    else
    {
        Y = ToByte(0.2567882 * R + 0.5041294 * G + 0.0979059 * B + 16);
        Cb = ToByte(-0.1482235 * R - 0.2909922 * G + 0.4392157 * B + 128);
        Cr = ToByte(0.4392157 * R - 0.3677882 * G - 0.0714275 * B + 128);
    }
}

bool ClipRoi(int& x, int& y, int& w, int& h, int maxW, int maxH)
{
    // In a raster of 1920, x 1800 with w 400 moves to 1520; with w 2000 it would be -80, so it
    // becomes 0 and w is cut to 1920.
    const int newX = std::max(x + w > maxW ? maxW - w : x, 0);
    const int newY = std::max(y + h > maxH ? maxH - h : y, 0);
    const int newW = std::min(w, maxW);
    const int newH = std::min(h, maxH);
    const bool changed = newX != x || newY != y || newW != w || newH != h;
    x = newX;
    y = newY;
    w = newW;
    h = newH;
    return changed;
}

void ScaleAspectToFit(int w, int h, int boxW, int boxH, QRect& out)
{
    if (w <= 0 || h <= 0)
        return;
    if (double(boxW) / boxH > double(w) / h)
    {
        const int width = int(std::lround(double(boxH) / h * w));
        out = QRect((boxW - width) / 2, 0, width, boxH);
    }
    else
    {
        // 1920 x 1080 in a 400 x 300 box gives height 225 and top (300 - 225) / 2 = 37.
        const int height = int(std::lround(double(boxW) / w * h));
        out = QRect(0, (boxH - height) / 2, boxW, height);
    }
}
