#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/hdmi4k/hdmi4kstatus.h"

// The TULVA's settings (quad-link 4K SDI in, HD SDI and HDMI out, down-convert
// or centre cut, HDR signalling on HDMI) and their 42-byte configuration
// block. Bytes 16 to 39 carry the twelve CTA-861.3 static metadata values as
// little-endian 16-bit words. The block also keeps the status the panel
// decodes from the status registers (those the family shares are
// CHdmi4kStatus's) and eight chromaticity texts the panel shows in its edits;
// neither goes to the converter.
class CTulva : public CFieldBlock, public CHdmi4kStatus
{
public:
    static constexpr uint16 kBlockSize = 42;
    static constexpr int kSavedTextCount = 8;

    CTulva(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    void ClearToFactoryDefaults() override;

    // Fills the status fields from the 256-byte status-register cache; a
    // null cache changes nothing.
    virtual void ParseHardwareStatusRegisters(const uint8* registers);

    int32 mInputVideoFormat;     // 0 auto, 1 progressive, 2 interlaced, 3 PsF
    int32 mInputVideoBitDepth;   // 0 auto, 1 8 bit, 2 10 bit
    int32 mInputVideoColor;      // 0 auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mInputVideoRGBRange;   // 0 SMPTE, 1 full
    int32 mInputLinkMode;        // 0 auto, 1 B-DL, 2 B-DS, 4 B-DS link 1, 5 B-DS link 2
    int32 mInputMapping;         // 0 auto, 1 2SI, 2 quadrant
    int32 mOutput4kCvtMode;      // 0 down-convert, 1 centre cut
    int32 mOutputVideo2K;        // 2K crop: 0 on, 1 off
    int32 mEdgeFiltering;        // 0 off, 1 on
    int32 mOutputSdiPassthrough; // 0 auto, 1 off, 2 on
    int32 mOutputSdi3gMode;      // 0 auto, 1 level A, 2 level B
    int32 mOutputVideoFormat;    // HDMI: 0 auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mOutputVideoBitDepth;  // HDMI: 0 auto, 1 8 bit, 2 10 bit
    int32 mOutputVideoRGBRange;  // HDMI: 0 auto, 1 SMPTE, 2 full
    int32 mOutputVideoMode;      // 0 auto, 1 HDMI, 2 DVI
    int32 mOutputAudioDelay;     // sixteenths of a frame, -13..112, a signed byte on the wire
    int32 mVideoSource;          // 0 auto, 1 SDI 1-4, 2 SDI 1-2 3G, 3 SDI 1-2 1.5G, 4..7 SDI 1..4
    bool mOutputVideoDitherMode;
    int32 mInputAudioSDISource;     // SDI 1..4 as 0..3
    int32 mInputAudioChannelSource; // 0 channels 1-8, 1 channels 9-16
    int32 mOutputAudioChannels;     // 0 auto, 1 2 of 8, 2 8 channels
    bool mP2iEnable;
    int32 mColorimetry;   // 0 auto, 3 BT.709, 4 BT.2020
    int32 mEotf;          // CTA-861.3: 0 SDR gamma, 2 PQ, 3 HLG
    int32 mHdrMode;       // 0 auto, 1 SDR, 2 HDR
    int32 mHdrMetaSource; // 0 from the input, 1 the custom values below

    // Decoded from the status registers, never on the wire.
    bool mCenterCutStatus = false;      // the 4K picture is cut, else down-converted
    bool mOutput2kCropStatus = false;   // the 2K crop is on
    bool mSdiPassthroughStatus = false; // the SDI output passes input 1 through
    bool mSdiOutLevelBStatus = false;   // the SDI output is 3G level B, else level A
    bool mP2iStatus = false;            // progressive to interlaced is on
    int32 mSdiInColorimetryStatus[kStatusLinks] = {};
    int32 mSdiInTransferStatus[kStatusLinks] = {};
    int32 mHdmiOutColorimetryStatus = 0;
    int32 mHdmiOutEotfStatus = 0;
    int32 mSdiOutColorimetryStatus = 0;
    int32 mSdiOutTransferStatus = 0;
    int32 mSdiOutFormatStatus = 0; // the raster code, as the HDMI output's
    int32 mSdiOutRateStatus = 0;   // the frame-rate code
    // Worked out: the SDI output's HDR line names BT.601 for standard definition.
    bool mSdiOutStandardDefinition = false;

    // HDR static metadata: chromaticities in 0.00002 (primary 0 green, 1
    // blue, 2 red), luminances in cd/m2, the minimum in 0.0001 cd/m2.
    std::array<int32, 3> mDisplayPrimariesX{};
    std::array<int32, 3> mDisplayPrimariesY{};
    int32 mWhitePointX = 0;
    int32 mWhitePointY = 0;
    int32 mMaxDisplayMasteringLuminance = 0;
    int32 mMinDisplayMasteringLuminance = 0;
    int32 mMaxContentLightLevel = 0;
    int32 mMaxFrameAverageLightLevel = 0;

    // x0, x1, x2, y0, y1, y2, white x, white y.
    std::array<QString, kSavedTextCount> mSavedGamutText;

    // The eight chromaticities in the order of the saved texts.
    std::array<int32*, kSavedTextCount> Chromaticities();

protected:
    // The preset keeps the converter's custom mastering metadata: loading a
    // preset leaves the twelve HDR values and the saved texts as they are.
    void ResetForPreset() override;
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
};

// The saved text for "x0", "x1", "x2", "y0", "y1", "y2", "wx" or "wy";
// "0.0001" for any other key.
QString GetSavedGamutStringTulva(const CTulva& block, const QString& key);
