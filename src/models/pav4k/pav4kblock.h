#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The PAV-4K's settings (four SDI inputs, HDMI out with HDR static metadata)
// and their 42-byte configuration block. Bytes 16 to 39 carry the twelve
// CTA-861.3 metadata values as little-endian 16-bit words. Besides the wire
// fields the block keeps the saved custom gamut (eight decimal texts, saved
// in presets) and three flags of the panel's gamut editing.
class CPav4k : public CFieldBlock
{
public:
    static constexpr uint16 kBlockSize = 42;

    CPav4k(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;

    // The packed byte at address - 3 for addresses 3 to 42 (block bytes 0 to
    // 39), 0 for any other address.
    unsigned char GetConfigByte(unsigned short address) const;

    // The last gamut apply ran with the gamut selector on Custom.
    bool mAppliedCustomGamut = false;
    // The panel's first refresh copies the converter's gamut into the saved one.
    bool mFirstRefresh = false;
    // The block last read held bits this class does not keep (reserved
    // ones): written back, they go out as 0.
    bool mReadUnkeptBits = false;

    int32 mInputVideoFormat;     // 0 Auto, 1 Progressive, 2 Interlaced, 3 PsF
    int32 mInputVideoBitDepth;   // 0 Auto, 1 8 bit, 2 10 bit
    int32 mInputVideoColor;      // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mInputVideoRGBRange;   // 0 SMPTE, 1 Full
    int32 mInputLinkMode;        // 0 Auto, 1 B-DL, 2 B-DS, 4 B-DS link 1, 5 B-DS link 2
    int32 mInputMapping;         // 0 Auto, 1 2SI, 2 Quadrant
    int32 mOutputVideoFormat;    // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mOutputVideoBitDepth;  // 0 Auto, 1 24 bpp, 2 30 bpp
    int32 mOutputVideoRGBRange;  // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputVideoMode;      // 0 Auto, 1 HDMI, 2 DVI
    int32 mOutputAudioDelay;     // sixteenths of a frame, a signed byte on the wire
    int32 mOutputUHDFrameSpec;   // 0 frame drop, 1 4:2:0
    int32 mVideoSource;          // 0 Auto, 1 SDI 1-4, 2 SDI 1-2 3G, 3 SDI 1-2 1.5G, 4..7 SDI 1..4
    int32 mOutputVideo2K;        // 0 Auto, 1 Off, 2 On
    bool mOutputVideoDitherMode; //
    int32 mInputAudioSDISource;  // SDI 1..4 as 0..3
    int32 mInputAudioChannelSource; // 0 channels 1-8, 1 channels 9-16
    int32 mOutputAudioChannels;     // 0 Auto, 1 2 of 8, 2 8 channels
    bool mHdrEnabled;
    // A bit the converter reports in its block; carried back unchanged.
    bool mOpaqueFlag;
    int32 mColorimetry; // 0 Auto, 1 No Data, 2 Rec.601, 3 Rec.709, 4 BT.2020 NCL, 5 BT.2020 CL
    int32 mEotf;        // CTA-861.3: 0 SDR gamma, 1 HDR gamma, 2 PQ, 3 HLG

    // HDR static metadata; chromaticities in 0.00002, luminances in cd/m2,
    // the minimum in 0.0001 cd/m2.
    int32 mDigitalPrimariesX0;
    int32 mDigitalPrimariesX1;
    int32 mDigitalPrimariesX2;
    int32 mDigitalPrimariesY0;
    int32 mDigitalPrimariesY1;
    int32 mDigitalPrimariesY2;
    int32 mWhitePointX;
    int32 mWhitePointY;
    int32 mMaxDispLum;
    int32 mMinDispLum;
    int32 mMaxCll;
    int32 mMaxFall;

    // The gamut selector stands on Custom.
    bool mCustomGamutSelected = false;
    // The saved custom gamut, looked up by the keys "x0" .. "wy".
    QString mSavedDigitalPrimariesX0;
    QString mSavedDigitalPrimariesX1;
    QString mSavedDigitalPrimariesX2;
    QString mSavedDigitalPrimariesY0;
    QString mSavedDigitalPrimariesY1;
    QString mSavedDigitalPrimariesY2;
    QString mSavedWhitePointX;
    QString mSavedWhitePointY;

protected:
    void Unpack(const uint8* bytes) override;
    void LoadOwnKeys(QSettings& settings) override;
};

// The saved custom gamut text for "x0" .. "wy"; "0.0001" for any other key.
QString GetSavedGamutStringPav4k(const CPav4k& block, const QString& key);
