#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

#include <vector>

// The DYE-BIN LUT processor's settings (SDI input, HDMI and SDI outputs, audio, the 1D and
// 3D LUT enables and slot choices) and their 32-byte configuration block. The converter
// runs the block from its registers 3 to 34 and keeps it in its store: StreamOut writes the
// registers first, then the store.
class CDyeBin : public CFieldBlock
{
public:
    static constexpr uint16 kBlockSize = 32;
    static constexpr uint32 kBlockRegister = 3;
    // The audio delay the panel offers, in sixteenths of a frame.
    static constexpr int kMinAudioDelay = 0;
    static constexpr int kMaxAudioDelay = 112;

    CDyeBin(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int StreamOut(CCommProtocol& protocol) const override;
    // The registers alone: the converter runs the block, and does not keep it.
    void StreamOutFPGA(CCommProtocol& protocol) const override;

    int StreamIn(const CCommProtocol& protocol) override;

    // A write whose registers went in (or may have) and whose store did not leaves the
    // converter running what it may not keep: true once after such a write (unless a
    // write since made the registers what the converter keeps), so that the panel owes the
    // put-back of its registers once for it.
    bool TakePutBackDue();
    // Whether the block holds what the converter keeps, as last read or stored: writing
    // its registers (StreamOutFPGA) then puts them back.
    bool HoldsKept() const;
    // After a StreamOut that failed: whether its registers went in and its store alone
    // failed (refused, or left unanswered): the converter runs the settings.
    bool RanLiveBeforeFailedStore() const override { return mRanLive; }

    int32 mInputVideoFormat;       // 0 Auto, 1 progressive, 2 interlaced, 3 PsF
    int32 mInputVideoBitDepth;     // 0 Auto, 1 8 bit, 2 10 bit, 3 12 bit
    int32 mInputVideoColor;        // 0 Auto, 1 422 YCbCr SL, 2 444 RGB DL, 3 444 YCbCr DL
    int32 mInputVideoRGBRange;     // 0 SMPTE, 1 full
    int32 mOutputVideoBitDepth;    // HDMI: 0 Auto, 1 8 bit, 2 10 bit, 3 12 bit
    int32 mOutputVideoRGBRange;    // HDMI: 0 SMPTE, 1 full
    int32 mOutputVideoMode;        // HDMI: 0 Auto, 1 HDMI, 2 DVI
    int32 mOutputAudioDelay;       // sixteenths of a frame, a signed byte on the wire
    int32 mSdiOutputVideoRGBRange; // 0 SMPTE, 1 full
    int32 mSdiOutPsFMode;          // 0 PsF, 1 progressive
    int32 mSdiOutPassThrough;      // 0 off, 1 on
    int32 mSdiOut3GLevelB;         // 0 Auto, 1 level A, 2 level B
    int32 mVideoSource;            // 0 SDI 1, 1 SDI 1 and 2
    int32 mOutputVideo2K;          // HDMI 2K crop: 0 off, 1 on
    int32 mInputAudioSDISource;
    int32 mInputAudioChannelSource;
    int32 mOutputAudioChannels; // 0 Auto, 1 2 of 8, 2 8 channels
    int32 mAnalogAudioSelect;   // pair 0..3: channels 1-2 (9-10) .. 7-8 (15-16)
    int32 mLutInputColorRange;  // 0 SMPTE, 1 full
    int32 mLutOutputColorRange; // 0 SMPTE, 1 full
    int32 mEnable3DLut;
    int32 mLut3dBankSelect; // 0 slot A, 1 slot B
    int32 mEnable1DLut;
    int32 mLut1dBankSelect; // 0 slot A, 1 slot B
    // What the converter reported in byte 5; sent back as read, never in presets.
    int32 mByte5Bits01;
    int32 mByte5Bits23;
    // The channel pairs (0..3) of the delayed audio inputs 1-4 and of the audio inputs 1-4.
    int32 mDelayedAudIn1ChPair;
    int32 mDelayedAudIn2ChPair;
    int32 mDelayedAudIn3ChPair;
    int32 mDelayedAudIn4ChPair;
    int32 mAudIn1ChPair;
    int32 mAudIn2ChPair;
    int32 mAudIn3ChPair;
    int32 mAudIn4ChPair;

private:
    int WriteRegisters(CCommProtocol& protocol, const uint8* bytes) const;

    // Set by a write that leaves the registers running what the converter may not keep,
    // cleared by one that makes them what it keeps and by TakePutBackDue.
    mutable bool mPutBackDue = false;
    // The block the converter keeps, as last read or stored; empty while not known (a
    // store left unanswered may or may not have been kept).
    mutable std::vector<uint8> mKept;
    // The last StreamOut's registers went in, and its store did not.
    mutable bool mRanLive = false;
};
