#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CSdiExtenderBlock;

using PavPlusStatusText = StatusText;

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
