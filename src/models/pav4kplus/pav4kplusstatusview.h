#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CPav4kPlus;

// What the combo boxes the display reads stand on.
struct Pav4kPlusSelects
{
    int inputRange = 0;     // Auto, SMPTE, Full
    int hdmiMode = 0;       // Auto, HDMI 1.4, HDMI 2.0
    int outputBitDepth = 0; // Auto, 24, 30, 36 bpp
};

// Everything the PAV-4K-P's status display shows, from the block's settings
// and the status values it parsed; the panel paints it.
struct Pav4kPlusStatusView
{
    StatusText videoSource, colorSpace, bitDepth, rgbRange, threeGbMode, videoFormat, mapping;
    std::array<StatusText, 4> sdiHdr, sdiEnabled, sdiFormat, sdiMapping;
    std::array<bool, 4> sdiMappingShown{};
    std::array<int, 4> led{};
    StatusText hdmiMode, outColorSpace, outBitDepth, whatDropped, outColorRange, outProtocol,
        pcmAudio, outCrop, audioInput, audioChannelGroup, audioChannels;
    StatusText metadata, colorimetry, sdrHdr, pictureHdr;
    bool lineRateShown = false; // developer mode only
    StatusText lineRate;
    StatusText connect, hdmiProtocol, hdmiFormat, hdmiBitDepth, hdmiColorSpace, hdmiColorRange,
        crop, audio;
    bool hdmiColorRangeShown = false;
};

// From the status values the block parsed from the status registers.
// developer: the run mode shows the line-rate code.
Pav4kPlusStatusView DecodePav4kPlusStatus(const CPav4kPlus& block, const Pav4kPlusSelects& selects,
                                          bool developer);
