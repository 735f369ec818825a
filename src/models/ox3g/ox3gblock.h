#pragma once

#include "base/vyrtypes.h"
#include "models/audioembedder/aessrc.h"
#include "models/common/fieldblock.h"

// The status every 3G audio embedder reports, decoded from its status
// registers (register n at index n). Shared by the three 3G blocks.
struct C3gAudioStatus
{
    int32 mFpgaVersionMajor = 0;       // register 1
    int32 mFpgaVersionMinor = 0;       // register 2
    int32 mSdiLevelB = 0;              // register 5 bit 4: the SDI input is 3G level B
    int32 mEmbOutGroups = 0;           // register 11 bits 7-4: groups in the SDI output
    int32 mEmbInGroups = 0;            // register 11 bits 3-0: groups in the SDI input
    int32 mAesInPairs = 0;             // register 12 bits 3-0: AES input pairs with a signal
    bool mVideoPresent = false;        // register 13 bit 7
    int32 mVideoStandard = 0;          // register 13 bits 6-4
    int32 mVideoRate = 0;              // register 13 bits 3-0; 1-8, else 0
    int32 mSdiRateClass = 0;           // register 6 bits 1-0: 0 HD, 1 SD, 2 3G
    bool mHancPassUnsupported = false; // register 14 bit 3
    bool mControlDisabled = false;     // register 14 bit 7: dipswitch 1 takes control
    bool mAltFormatValid = false;      // register 15 bit 7: use the second format
    bool mAltPsF = false;              // register 16 bit 5
    int32 mAltVideoStandard = 0;       // register 15 bits 6-4
    int32 mAltVideoRate = 0;           // register 15 bits 3-0; 1-8, else 0

    // Fills every member from the register image; nothing for null.
    void ParseHardwareStatusRegisters(const uint8* registers);
};

// A 3G audio embedder's 13-byte block with the status decoder all three share.
class C3gAudioBlock : public CFieldBlock, public C3gAudioStatus
{
public:
    static constexpr uint16 kBlockSize = 13;

protected:
    C3gAudioBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, CFieldTable fields)
        : CFieldBlock(engine, fpgaId, blockId, kBlockSize, fields)
    {
    }
};

// The 3G-OXA: two analog input pairs embedded into one group, one group
// disembedded to the analog outputs.
class C3gOXA : public C3gAudioBlock
{
public:
    C3gOXA(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int32 mDisEmbChannels;   // group to the analog outputs: 0-3 = group 1-4
    int32 mEmbChannels;      // group the analog inputs go into: 0-3 = group 1-4
    int32 mCh34Embed;        // 0 off, 1 on
    int32 mCh12Embed;        // 0 off, 1 on
    int32 mAudLevel;         // full scale: 0 +24, 1 +18, 2 +15, 3 +12 dBu
    int32 mLinkAB;           // level B stream: 0 A, 1 B
    int32 mIncomingEmbedded; // incoming HANC: 0 removed, 1 passed
};

// The 3G-OX: four AES input pairs embedded into two groups, two groups to
// the AES outputs, sample-rate conversion per pair.
class C3gOX : public C3gAudioBlock
{
public:
    C3gOX(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int32 mDisEmbChannels; // first of the two groups out: 0 (groups 1/2) or 2 (3/4)
    int32 mEmbChannels;    // first of the two groups in, as above
    int32 mCh78Embed;
    int32 mCh56Embed;
    int32 mCh34Embed;
    int32 mCh12Embed;
    int32 mLinkAB;
    int32 mIncomingEmbedded;
    int32 mSrcCh12; // 0 Auto, 1 On, 2 Off
    int32 mSrcCh34;
    int32 mSrcCh56;
    int32 mSrcCh78;

protected:
    // Byte 6 holds each pair's SRC mode as an auto bit and a low bit.
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
};

// The OG3GOX frame card: the 3G-OX's block in every respect.
class COG3gOX final : public C3gOX
{
public:
    using C3gOX::C3gOX;
};
