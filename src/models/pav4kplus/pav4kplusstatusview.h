#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"

class CPav4kPlus;

// One status label as the PAV-4K-P's status display leaves it: its text and
// its colour, either the SetStatusColor pair (ok, active) or a
// SetStatusColorRGB code, or none.
struct Pav4kPlusStatusText
{
    enum Colour
    {
        kNoColour,
        kOkActive,
        kRgb,
    };
    QString text;
    Colour colour = kOkActive;
    bool ok = true;
    bool active = false;
    int rgb = 0;
};

// What the combo boxes the display reads stand on.
struct Pav4kPlusSelects
{
    int inputRange = 0;     // Auto, SMPTE, Full
    int hdmiMode = 0;       // Auto, HDMI 1.4, HDMI 2.0
    int outputBitDepth = 0; // Auto, 24, 30, 36 bpp
};

// Everything the PAV-4K-P's status display shows, from the status registers,
// the block's settings and the status values it parsed; the panel paints it.
struct Pav4kPlusStatusView
{
    Pav4kPlusStatusText videoSource, colorSpace, bitDepth, rgbRange, threeGbMode, videoFormat,
        mapping;
    std::array<Pav4kPlusStatusText, 4> sdiHdr, sdiEnabled, sdiFormat, sdiMapping;
    std::array<bool, 4> sdiMappingShown{};
    std::array<int, 4> led{};
    Pav4kPlusStatusText hdmiMode, outColorSpace, outBitDepth, whatDropped, outColorRange,
        outProtocol, pcmAudio, outCrop, audioInput, audioChannelGroup, audioChannels;
    Pav4kPlusStatusText metadata, colorimetry, sdrHdr, pictureHdr;
    bool lineRateShown = false; // developer mode only
    Pav4kPlusStatusText lineRate;
    Pav4kPlusStatusText connect, hdmiProtocol, hdmiFormat, hdmiBitDepth, hdmiColorSpace,
        hdmiColorRange, crop, audio;
    bool hdmiColorRangeShown = false;
};

// registers: the 256-byte status cache; the block's status values must have
// been parsed from it. developer: the run mode shows the line-rate code.
Pav4kPlusStatusView DecodePav4kPlusStatus(const uint8* registers, const CPav4kPlus& block,
                                          const Pav4kPlusSelects& selects, bool developer);
