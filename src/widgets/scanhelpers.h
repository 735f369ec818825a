#pragma once

#include <QRect>

#include "base/vyrtypes.h"

// What every scan-converter panel shares about colours and regions. The
// converters keep the matte colour as 8-bit studio-range YCbCr; the panels
// show and pick it as RGB. rec709 false means BT.601 (standard-definition
// output rasters).

void ConvertYCbCrToRGB(uint8 Y, uint8 Cb, uint8 Cr, uint8& R, uint8& G, uint8& B, bool rec709);
void ConvertRGBToYCbCr(uint8 R, uint8 G, uint8 B, uint8& Y, uint8& Cb, uint8& Cr, bool rec709);

// Pulls the rectangle back inside a maxW x maxH raster, moving it first and
// cutting it only where it is larger than the raster; true when anything changed.
bool ClipRoi(int& x, int& y, int& w, int& h, int maxW, int maxH);

// The largest w:h rectangle that fits a boxW x boxH box, centred in it (out
// left as it came for an empty w or h).
void ScaleAspectToFit(int w, int h, int boxW, int boxH, QRect& out);
