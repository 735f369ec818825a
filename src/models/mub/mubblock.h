#pragma once

#include <array>

#include "base/vyrtypes.h"
#include "protocol/configblockif.h"

// The settings of the MUB2 and MUB3 monitor converters. The twins share ten
// settings, their wire positions, preset keys and factory values; they differ
// only in the block length (CMub2, CMub3).
class CMubBlock : public CConfigBlockIF
{
public:
    ~CMubBlock() override;

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;
    bool Load(QSettings& settings) override;
    int StreamIn(CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;

    // Byte index of the block as StreamOut sends it; 0 past the block.
    uint8 GetConfigByte(uint16 index) const;
    uint16 BlockLength() const { return mLength; }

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
    CMubBlock(CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length);

private:
    std::array<uint8, kMaxBlockLength> Pack() const;

    uint16 mLength;
};
