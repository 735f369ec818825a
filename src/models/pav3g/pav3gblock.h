#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The PAV-3G's settings (SDI on links A and B in, HDMI/DVI and analog audio
// out) and their 4-byte configuration block. Every member holds the value
// that goes on the wire; packing keeps each field's low bits only.
class CPav : public CFieldBlock
{
public:
    static constexpr uint16 kBlockSize = 4;

    CPav(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    int32 mInputVideoFormat;      // 0 Auto, 1 Progressive, 2 Interlaced, 3 PsF
    int32 mInputVideoBitDepth;    // 0 Auto, 2 10 bit, 3 12 bit
    int32 mInputVideoColor;       // 0 Auto, 1 YCbCr, 2 RGB, 3 XYZ
    int32 mInputVideoColorRange;  // 0 SMPTE, 1 Full
    int32 mInput3G_BMode;         // 0 Auto, 1 Dual Link, 2 2xHD
    int32 mInputForceSingleLink;  // 0 Off, 1 On
    int32 mOutputVideoFormat;     // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mOutputVideoBitDepth;   // 0 Auto, 1 24 bit, 2 20/30 bit, 3 36 bit
    int32 mOutputVideoColorRange; // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputVideoMode;       // 0 Auto, 1 HDMI, 2 DVI
    int32 mOutput2xHDChannel;     // 0 channel 1, 1 channel 2
    bool mOutput2KCenterCutIsOn;
    int32 mOutputHDMIAudioChannels; // 0 Auto, 1 2 channels, 2 8 channels
    int32 mOutputAnalogAudio;       // 0 ch 1+2 ... 3 ch 7+8
};
