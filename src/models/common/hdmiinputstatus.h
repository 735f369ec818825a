#pragma once

// The HDMI input as the 4K receivers report it in status registers 16 to
// 18, the same on every model that has them.

#include <QString>

#include "base/vyrtypes.h"

class CHdmiInputStatus
{
public:
    // Decodes registers 16 to 18 of the register cache, which must not be null.
    void ParseHdmiInputStatus(const unsigned char* registers);

    bool mInputPresent = false;
    int32 mInputRasterCode = 0; // 0 480, 1 576, 2 720, 3 1080, 4 2160 lines
    bool mInputHdmi = false;    // else DVI
    bool mInputFractional = false;
    int32 mInputRateCode = 0;       // 0 24, 1 25, 2 30, 4 50, 5 60
    int32 mInputScan = 0;           // 0 interlaced, else progressive
    int32 mInputWidthCode = 0;      // 1: 2048 or 4096 wide
    int32 mInputBitDepthCode = 0;   // 0 24, 1 30, 2 36, 3 48 bpp
    int32 mInputColorSpaceCode = 0; // 0 YCbCr 4:2:2, 1 RGB, 2 YCbCr 4:4:4, 3 XYZ, 4 4:2:0
    bool mInputFullRange = false;
    int32 mInputClass = 0; // 0 none, 1 SD, 2 HD, 3 UHD: what the input LED shows
};

// "480", "576", "1280x720", "1920x1080" or "2048x1080", "3840x2160" or
// "4096x2160" for a raster code numbered as mInputRasterCode and its width
// code (1 is the wide one); empty for any other raster code.
QString HdmiRasterText(int32 raster, int32 widthCode);
