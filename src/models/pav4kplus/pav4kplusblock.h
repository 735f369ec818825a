#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/hdmi4k/hdmi4kstatus.h"

// The PAV-4K-P's settings and their 42-byte configuration block: the PAV-4K
// layout extended with a 4:2:0 output, audio that follows the video input,
// and SDR/HDR, colorimetry and metadata-source overrides. Presets carry a
// version. The block also decodes the status registers for the status
// display: those the family shares are CHdmi4kStatus's.
class CPav4kPlus : public CFieldBlock, public CHdmi4kStatus
{
public:
    static constexpr uint16 kBlockSize = 42;
    static constexpr int kPresetVersion = 2;

    CPav4kPlus(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;

    // The status values below from the 256-byte register cache; nothing for
    // a null pointer.
    virtual void ParseHardwareStatusRegisters(const unsigned char* registers);

    // The packed byte at index - 3 for indices 3 to 42, 0 for any other.
    unsigned char GetConfigByte(unsigned short index) const;

    int32 mInputVideoFormat;   // 0 Auto, 1 Progressive, 2 Interlaced, 3 PsF
    int32 mInputVideoColor;    // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mInputVideoBitDepth; // 0 Auto, 1 8, 2 10, 3 12 bit
    int32 mInputVideoRGBRange; // 0 SMPTE, 1 Full, while not automatic
    int32 mVideoSource;        // 0 Auto, 1 SDI 1-4, 2 SDI 1-2 3G, 3 SDI 1-2 1.5G, 4..7 SDI 1..4
    int32 mInputLinkMode;      // 0 Auto, 1 B-DL, 2 B-DS, 4 B-DS link 1, 5 B-DS link 2
    int32 mInputVideoRGBRange_0x04; // 1 the input range is automatic
    int32 mInputMapping;            // 0 Auto, 1 2SI, 2 Quadrant
    int32 mOutputVideoMode;         // 0 Auto, 1 HDMI, 2 DVI
    int32 mOutputVideoFormat;       // 0 Auto, 1 422, 2 444 RGB, 3 444 YCbCr, 4 420
    int32 mOutputVideoBitDepth;     // 0 Auto, 1 24, 2 30, 3 36 bpp
    int32 mOutputVideoRGBRange;     // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputVideo2K;           // 0 Auto, 1 Off, 2 On
    // A bit the converter reports in its block; carried back unchanged.
    bool mOpaqueFlag;
    int32 mOutputUHDFrameSpec; // 0 Auto, 1 HDMI 1.4, 2 HDMI 2.0
    bool mHdrEnabled;
    // The 4:2:0 bit as last read; it travels only through presets.
    int32 mOutput6GDisabled = 0;
    int32 mInputAudioChannelSource; // 0 channels 1-8, 1 channels 9-16
    bool mInputAudioFollowVideo;
    int32 mInputAudioSDISource; // SDI 1..4 as 0..3
    int32 mOutputAudioChannels; // 0 Auto, 1 2 of 8, 2 8 channels
    int32 mOutputAudioDelay;    // sixteenths of a frame, a signed byte on the wire
    int32 mColorimetry;         // 0 Auto, 3 BT.709, 4 BT.2020
    int32 mHdrMetaSource;       // 0 Auto, 1 the custom values
    int32 mHdrMode;             // 0 Auto, 1 SDR, 2 HDR with mEotf
    int32 mEotf;                // 0 SDR, 2 PQ, 3 HLG

    int32 mDigitalPrimariesX0;
    int32 mDigitalPrimariesY0;
    int32 mDigitalPrimariesX1;
    int32 mDigitalPrimariesY1;
    int32 mDigitalPrimariesX2;
    int32 mDigitalPrimariesY2;
    int32 mWhitePointX;
    int32 mWhitePointY;
    int32 mMaxDispLum;
    int32 mMinDispLum;
    int32 mMaxCll;
    int32 mMaxFall;

    QString mSavedDigitalPrimariesX0;
    QString mSavedDigitalPrimariesX1;
    QString mSavedDigitalPrimariesX2;
    QString mSavedDigitalPrimariesY0;
    QString mSavedDigitalPrimariesY1;
    QString mSavedDigitalPrimariesY2;
    QString mSavedWhitePointX;
    QString mSavedWhitePointY;

    // Set by the Update button; the refresh reloads the device until the FPGA
    // reports a valid version.
    bool mReloadAfterUpdate = false;

    // Status registers, as ParseHardwareStatusRegisters last found them.
    int32 mInputRGBRangeStatus = 0;         // 1 the input is full range
    bool mHdmi20Status = false;             // else HDMI 1.4
    int32 mHdmiLineRateStatus = 0;          // the developer's line-rate code
    int32 mAudioSdiStatus = 0;              // the audio's SDI input, 0..3
    bool mAudioUpperChannelsStatus = false; // channels 9-16, else 1-8
    int32 mSdiInColorimetry[kStatusLinks] = {};
    int32 mSdiInEotf[kStatusLinks] = {};
    int32 mAudioCompressed = 0;
    int32 mAudioDataType = 0;
    int32 mAudioDataMode = 0;
    int32 mOutputColorimetryStatus = 0;
    int32 mOutputEotfStatus = 0;

protected:
    void LoadOwnKeys(QSettings& settings) override;
    void Unpack(const uint8* bytes) override;
};

// The saved custom gamut text for "x0" .. "wy"; "0.0001" for any other key.
QString GetSavedGamutStringPav4kPlus(const CPav4kPlus& block, const QString& key);
