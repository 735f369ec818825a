#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CPav4k;

// Everything the once-a-second status display shows, decoded from the
// status registers and the block's settings; the panel only paints it.
struct Pav4kStatusView
{
    // Input, Output and Audio pages
    StatusText videoSource, colorSpace, bitDepth, rgbRange, threeGbMode, videoFormat, mapping;
    StatusText outColorSpace, uhdFrameSpec, outBitDepth, outColorRange, outProtocol, outCrop,
        outDither, audioSource, audioChannels;
    // over the picture, SDI inputs 1 to 4
    std::array<StatusText, 4> sdiEnabled, sdiFormat, sdiMapping;
    std::array<bool, 4> sdiMappingShown{};
    std::array<int, 4> led{};
    // over the picture, HDMI output
    StatusText connect, hdmiProtocol, hdmiFormat, hdmiBitDepth, hdmiColorSpace, hdmiColorRange,
        dither, crop, audio;
    bool hdmiColorRangeShown = false;
    // the HDR page's selects follow the block
    int hdrEnableIndex = 0;
    int eotfIndex = 0;
};

// registers: the 256-byte status cache. rgbRangeItem and audioSourceItem are
// the current texts of the input RGB-range and audio-source selects, which
// their status labels repeat.
Pav4kStatusView DecodePav4kStatus(const uint8* registers, const CPav4k& settings,
                                  const QString& rgbRangeItem, const QString& audioSourceItem);
