#pragma once

#include <QRect>
#include <QSize>

// The arithmetic of a scan converter's regions, apart from any widget and
// any converter: the SDI rasters, the correction for the non-square pixels
// of standard-definition pictures, and the output region each fit makes of
// a region of the input. The panel reads the converter and hands the values in.
namespace ScanGeometry
{

// A value rounded as trunc(value + 0.5).
int Rounded(double value);

// The SDI raster of an output raster class (bits 4-6 of the output format):
// 1 1280x720, 2 720x486, 3 720x576, 5 2048x1080, any other 1920x1080.
QSize RasterOfClass(int rasterClass);

// Widens or narrows a region for non-square pixels: the width by a 720-wide
// standard-definition input raster (none when inputRaster is empty), the
// height by a standard-definition output raster class.
void AdjustForPixelAspectRatio(int& w, int& h, const QSize& inputRaster, int outputRasterClass);

// The output region a fit makes of the source region in the raster:
// 0 and 1 the source's aspect (corrected for non-square pixels) fitted
// centred, 2 the whole raster, 3 the source unscaled and centred (cropped
// where larger), 4 the source kept inside the raster. Any other fit leaves
// out as it came.
void CalcOutputMapping(int fit, const QRect& source, const QSize& raster, const QSize& inputRaster,
                       int outputRasterClass, QRect& out);

// The output region the Variable fit starts from, a user's choice: the one
// remembered, or, when that is the whole raster, the current size inside a
// margin of a tenth of the raster so that it can be grabbed.
QRect RememberedFitRegion(const QRect& remembered, const QSize& current, const QSize& raster);

} // namespace ScanGeometry
