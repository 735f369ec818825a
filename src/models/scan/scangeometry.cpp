/*
 * Pure integer arithmetic on sizes and rectangles, with no state kept between calls. A raster
 * class gives the raster size, and a fit number then turns a source region into an output
 * rectangle inside that raster, correcting the shape first where the fit scales by aspect.
 */
#include "models/scan/scangeometry.h"

#include <algorithm>
#include <cmath>

#include "widgets/scanhelpers.h"

namespace ScanGeometry
{

int Rounded(double value)
{
    // Halves go up for positive values: 720 * 0.9 gives 648, and 486 * 0.9 = 437.4 gives 437.
    return int(std::trunc(value + 0.5));
}

QSize RasterOfClass(int rasterClass)
{
    switch (rasterClass)
    {
    case 1:
        return {1280, 720};
    case 2:
        return {720, 486};
    case 3:
        return {720, 576};
    case 5:
        return {2048, 1080};
    default:
        return {1920, 1080};
    }
}

void AdjustForPixelAspectRatio(int& w, int& h, const QSize& inputRaster, int outputRasterClass)
{
    if (inputRaster.width() == 720)
    {
        if (inputRaster.height() == 486)
            w = Rounded(w * 0.9);
        else if (inputRaster.height() == 480)
            w = Rounded(w * 0.8888888888888888);
        else if (inputRaster.height() == 576)
            w = Rounded(w * 1.0666666666666667);
    }
    // Independent of the width step, so both can apply: 720x486 in and out becomes 648x437, nearly
    // the raster's own ratio again.
    if (outputRasterClass == 2)
        h = Rounded(h * 0.9);
    else if (outputRasterClass == 3)
        h = Rounded(h * 1.0666666666666667);
}

void CalcOutputMapping(int fit, const QRect& source, const QSize& raster, const QSize& inputRaster,
                       int outputRasterClass, QRect& out)
{
    int x = source.x();
    int y = source.y();
    int w = source.width();
    int h = source.height();
    const int rasterW = raster.width();
    const int rasterH = raster.height();
    switch (fit)
    {
    case 0:
    case 1:
        AdjustForPixelAspectRatio(w, h, inputRaster, outputRasterClass);
        ScaleAspectToFit(w, h, rasterW, rasterH, out);
        break;
    case 2:
        out = QRect(0, 0, rasterW, rasterH);
        break;
    case 3:
        // An 800x600 source in 1920x1080 lands at 560,240; a side larger than the raster starts at
        // 0 and takes the raster's length.
        out = QRect(rasterW > w ? (rasterW - w) / 2 : 0, rasterH > h ? (rasterH - h) / 2 : 0,
                    std::min(w, rasterW), std::min(h, rasterH));
        break;
    case 4:
        ClipRoi(x, y, w, h, rasterW, rasterH);
        out = QRect(x, y, w, h);
        break;
    default:
        break;
    }
}

QRect RememberedFitRegion(const QRect& remembered, const QSize& current, const QSize& raster)
{
    if (remembered != QRect(QPoint(0, 0), raster))
        return remembered;
    // Truncated, not rounded: a height of 486 gives 48. A full 1920x1080 becomes 1536x864 at
    // 192,108.
    const int insetX = int(raster.width() * 0.1);
    const int insetY = int(raster.height() * 0.1);
    return QRect(insetX, insetY, current.width() - 2 * insetX, current.height() - 2 * insetY);
}

} // namespace ScanGeometry
