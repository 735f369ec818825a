#pragma once

#include "base/vyrtypes.h"
#include "models/common/probedfpgablock.h"

// The status the 12G audio embedders report, decoded from status registers
// 1 to 58 (register n at index n). Every member starts at 0.
struct C12gAudioStatus
{
    int32 mFpgaVersionMajor = 0;
    int32 mFpgaVersionMinor = 0;
    bool mSdiInPresent = false;
    int32 mSdiInStandard = 0;
    int32 mSdiInRate = 0;
    int32 mSelectedInputSdi = 0; // 1: the SDI input is in use, 0: the SFP input
    bool mSdiInStatusBit7 = false;
    bool mSdiInStatusBit6 = false;
    bool mSdiInFrameRateFlag = false; // interlaced formats named with frame rates
    bool mSdiInLevelB = false;
    int32 mSdiInLinkMode = 0;
    int32 mOutGroups = 0;
    int32 mSdiInGroups = 0;
    int32 mStatusByte12High = 0; // the 12G-OX's register 12, bits 7-4
    int32 mAesInPairs = 0;       // the 12G-OX's AES pairs present, bit 0 = pair 1/2
    int32 mSfpInGroups = 0;
    bool mSfpInPresent = false;
    int32 mSfpInStandard = 0;
    int32 mSfpInRate = 0;
    bool mSfpInStatusBit7 = false;
    bool mSfpInStatusBit6 = false;
    bool mSfpInFrameRateFlag = false;
    bool mSfpInLevelB = false;
    int32 mSfpInLinkMode = 0;
    bool mControlLocked = false; // dipswitch 1 takes control away
    bool mHancPassUnsupported = false;
    bool mSdiInAltValid = false;
    int32 mSdiInAltStandard = 0;
    int32 mSdiInAltRate = 0;
    bool mSdiInAltBit5 = false; // with bit 4 clear: PsF
    bool mSdiInAltBit4 = false;
    bool mSfpInAltValid = false;
    int32 mSfpInAltStandard = 0;
    int32 mSfpInAltRate = 0;
    bool mSfpInAltBit5 = false;
    bool mSfpInAltBit4 = false;
    int32 mSdiInColorimetry = 0;
    int32 mSdiInTransfer = 0;
    int32 mSfpInColorimetry = 0;
    int32 mSfpInTransfer = 0;
    int32 mSdiInSampling = 0;
    int32 mSdiInBitDepth = 0;
    int32 mSfpInSampling = 0;
    int32 mSfpInBitDepth = 0;
    int32 mStatusByte19 = 0;

    // Fills every member from the register image; nothing for null.
    void ParseHardwareStatusRegisters(const uint8* registers);
};

// A 12G audio embedder's 31-byte block. It lives in an FPGA that is written
// only while it answers its probe (see CFpgaProbe); the block has no direct
// register write.
class C12gAudioBlock : public CProbedFpgaBlock, public C12gAudioStatus
{
public:
    static constexpr uint16 kBlockSize = 31;

    void StreamOutFPGA(CCommProtocol& protocol) const override;

    // Settings both models have.
    bool mCtrlInSelectAuto = false; // the converter picks its input; kept by a factory reset
    bool mCtrlSetInLinkB = false;   // 3G level B: stream B
    bool mCtrlInSelectSfpIn = true; // manual choice: true the item "SDI", false "SFP"
    int32 mCtrlAudioEmbedGroup = 0;
    int32 mCtrlAudioDisembedGroup = 0;
    bool mCtrlAudioEmbedCh12 = true;
    bool mCtrlAudioEmbedCh34 = true;
    int32 mCtrlAudioLevel = 0; // 0 +24, 1 +18, 2 +15, 3 +12 dBu
    bool mCtrlAudioPassAnc = true;
    bool mTsgEnable = false;
    int32 mTsgPattern = 0;  // 0 Black, 1 100% Bars, 2 Grey
    int32 mTsgStandard = 1; // 1 720p, 0 1080i
    int32 mTsgFps = 2;      // 2 59.94, 8 50

protected:
    C12gAudioBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, CFieldTable fields)
        : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, fields)
    {
    }
};

// The 12G-OXA: four analog channels embedded into and disembedded from one
// group each.
class C12gOXA : public C12gAudioBlock
{
public:
    C12gOXA(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// The 12G-OX: eight AES channels in four pairs, groups in pairs (0 groups
// 1/2, 1 groups 3/4), SRC per pair, and a byte the converter keeps that the
// block writes back as read.
class C12gOX : public C12gAudioBlock
{
public:
    C12gOX(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    bool mCtrlAudioEmbedCh56 = true;
    bool mCtrlAudioEmbedCh78 = true;
    int32 mSrcCh12 = 0; // 0 Auto, 1 On, 2 Off
    int32 mSrcCh34 = 0;
    int32 mSrcCh56 = 0;
    int32 mSrcCh78 = 0;
    int32 mBlockByte14 = 0;

protected:
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
};
