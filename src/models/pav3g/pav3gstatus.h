#pragma once

#include "base/vyrtypes.h"

// What the PAV-3G reports in status registers 8 to 12, decoded from the
// register image.
struct CPav3gStatus
{
    // Register 8: video on link B and on link A (either bit of a pair), and
    // the LED (0 green, 1 red, 2 or 3 amber).
    bool mLinkBVideo = false;
    int32 mLed = 0;
    bool mLinkAVideo = false;
    // Register 9: the input's range, colour space (1 RGB, 3 XYZ, else YCbCr),
    // bit depth (12 bit, else 10), scan (2 interlaced, 3 PsF, else
    // progressive), and whether links A and B form a dual-link pair.
    bool mInputFullRange = false;
    int32 mInputColourSpace = 0;
    bool mInput12Bit = false;
    int32 mInputScan = 0;
    bool mDualLink = false;
    // Register 10: the frame-rate and raster codes, and whether the output is valid.
    int32 mRate = 0;
    int32 mRaster = 0;
    bool mOutputOk = false;
    // Register 11: the HDMI output's audio (8 channels, else 2), range,
    // protocol (HDMI, else DVI), bit depth (1 20/30 bit, 2 36 bit, else 24)
    // and colour format (1 444 RGB, 2 444 YCbCr, else 422 YCbCr).
    bool mOutputEightChannels = false;
    bool mOutputFullRange = false;
    bool mOutputHdmi = false;
    int32 mOutputBitDepth = 0;
    int32 mOutputColour = 0;
    // Register 12: the analog audio pair, the centre cut (1 on) and the 3G
    // level-B mode (0 dual link, 1 2xHD, else neither).
    int32 mAnalogPair = 0;
    int32 mCentreCut = 0;
    int32 mLevelBMode = 0;

    // From a register image of at least 13 bytes.
    static CPav3gStatus Parse(const uint8* registers);
};
