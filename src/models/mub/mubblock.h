#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The settings of the MUB2 and MUB3 monitor converters. The twins share ten
// settings, their wire positions, preset keys and factory values; they differ
// in the block length and in the output standards they offer (CMub2, CMub3).
class CMubBlock : public CFieldBlock
{
public:
    ~CMubBlock() override;

    // In preset-key order. 0 is Auto for all but the SD format and the analog pair.
    int32 mOutputVideoFormat = 0;       // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mOutputVideoDeepColor = 0;    // 0 Auto, 1 Off, 2 On
    int32 mOutputVideoColorRange = 0;   // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputFormat = 0;            // output standard code
    int32 mOutputVideoMode = 0;         // 0 Auto, 1 HDMI, 2 DVI
    int32 mOutputFrameRate = 0;         // output frame-rate code, 15 VESA
    int32 mOutputScaling = 0;           // 0 Auto, 1 1:1, 2 Scale
    int32 mOutputSDFormat = 0;          // 0 Normal, 1 Anamorphic
    int32 mOutputHDMIAudioChannels = 0; // 0 Auto, 1 two, 2 eight
    int32 mOutputAnalogAudio = 0;       // pair 1+2, 3+4, 5+6, 7+8

    static constexpr uint16 kMaxBlockLength = 5;

protected:
    // The MUB2's fields, and the MUB3's with its four more PC standards.
    static const CFieldTable kMub2Fields;
    static const CFieldTable kMub3Fields;

    CMubBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length,
              CFieldTable fields);
};
