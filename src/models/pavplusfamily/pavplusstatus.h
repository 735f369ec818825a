#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statustext.h"

class CSdiExtenderBlock;

using PavPlusStatusText = StatusText;

// What the SDI-input extenders report in their status registers' bit fields.
struct PavPlusStatus
{
    // Registers 16, 18 and 19: the input's format codes.
    static constexpr uint8 kInputRecord = 16;
    SdiInputFormatCodes mInFormat;
    // Register 16: a 3G input's level (bit 7: level B).
    bool mInLevelB = false;
    // Register 17: the input's presence bits 3-2 (present when both are set)
    // and its link rate (2: 3G).
    int32 mInPresence = 0;
    bool mInPresent = false;
    int32 mInLinkRate = 0;
    // Registers 32 and 33: the input as detected, in the codes of the
    // settings without their Auto (3: none).
    int32 mInBitDepth = 0;   // 0 8, 1 10, 2 12 bit
    int32 mInColorSpace = 0; // 0 422 YCbCr, 1 444 RGB, 2 444 YCbCr
    int32 mInScan = 0;       // 1 progressive, 2 interlaced, 3 PsF; 0 none
    int32 mInLinkMode = 0;   // 0 dual link, 1 2xHD, 2 DS1, 3 DS2
    // Registers 34 and 35: the output.
    int32 mOutBitDepth = 0;
    int32 mOutColorSpace = 0;
    int32 mOutRate = 0;   // the frame-rate code
    int32 mOutFormat = 0; // the raster code
    bool mOutFullRange = false;
    bool mOutPresent = false; // a sink attached
    bool mOutHdmi = false;    // HDMI (on HDBaseT: the link carries it), else DVI
    bool mOutCrop = false;
    // Register 37: the output carries eight audio channels, else two.
    bool mEightChannels = false;
    // Register 46: the lock LED (1 green, 2 red, 3 amber, 0 off).
    int32 mLed = 0;

    // From the 256-byte register image; null gives the defaults.
    static PavPlusStatus Parse(const uint8* registers);
};

// What the SDI-input extenders' status display shows, decoded from the
// status registers and the block's settings; the panel only paints it.
struct PavPlusStatusView
{
    // Input, Output and Audio pages
    PavPlusStatusText colorSpace, bitDepth, rgbRange, threeGbMode, videoFormat;
    PavPlusStatusText outColorSpace, outBitDepth, outColorRange, outProtocol, outCrop, outDither;
    PavPlusStatusText audioSource, analogAudio, audioChannels;
    // over the picture
    PavPlusStatusText sdiFormat, connect, protocol, outFormat, outBitDepthImage, outColorSpaceImage,
        outColorRangeImage, dither, crop, audio;
    int led = 0;
};

// How a model's summary differs: HDBaseT speaks of its link rather than of
// HDMI or DVI, and colours its crop and dither fields.
enum class PavPlusOutputKind
{
    kHdmi,
    kHdBaseT,
};

// registers: the 256-byte status cache. The *Item texts are the current
// texts of the selects whose status labels repeat them.
PavPlusStatusView DecodePavPlusStatus(const uint8* registers, const CSdiExtenderBlock& settings,
                                      PavPlusOutputKind kind, const QString& rgbRangeItem,
                                      const QString& audioSourceItem,
                                      const QString& analogAudioItem);
