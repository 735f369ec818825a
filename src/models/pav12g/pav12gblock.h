#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/probedfpgablock.h"

// One input as the converter reports it: its format, link and scan
// registers (48 to 50 for the SDI input, 55 to 57 for the optical one) and
// its HDR register (122 and 125).
struct CPav12GInputStatus
{
    int32 mRaster = 0; // 1 SD (525 or 625 by the rate), 2 720, 3 1080, 4 2K, 5 UHD, 6 4K
    int32 mRate = 0;
    int32 mStatusBit6 = 0;
    int32 mValid = 0;
    int32 mStatusBit4 = 0;
    int32 mLevelB = 0;
    int32 mLinkRate = 0; // 0 1.5G, 1 270M, 2 3G, 3 6G, 4 12G
    int32 mScan = 0;     // 1 progressive, 2 interlaced, 3 PsF
    int32 mHdrEotf = 0;
    int32 mHdrColorimetry = 0;
};

// The PAV-12G's settings (12G-SDI or optical in, HDMI 2.0 out with HDR
// metadata) and their 42-byte block in the FPGA, the custom gamut as the
// user typed it, and the status values the panel shows, decoded from the
// register cache.
class CPav12G : public CProbedFpgaBlock
{
public:
    static constexpr uint16 kBlockSize = 42;
    // The audio delay the panel offers, in sixteenths of a frame.
    static constexpr int kMinAudioDelay = -13;
    static constexpr int kMaxAudioDelay = 1600;
    // The slider's least delay: a preset's delay below it is not taken.
    static constexpr int kLeastSliderAudioDelay = 0;

    CPav12G(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;

    // The status values below from the 256-byte register cache; nothing for
    // a null pointer.
    virtual void ParseHardwareStatusRegisters(const unsigned char* registers);

    int32 mInputVideoFormat = 0;       // 0 Auto, 1 progressive, 2 interlaced, 3 PsF
    int32 mInputVideoColor = 0;        // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 mInputVideoBitDepth = 0;     // 0 Auto, 1 8, 2 10, 3 12 bit
    int32 mVideoSource = 0;            // 0 auto switch-over, 1 SDI, 2 optical
    int32 mSwitchOverMode = 0;         // priority: 0 last valid, 1 SDI, 2 optical
    int32 mInputLinkMode = 0;          // 3G-B: 0 Auto, 1 B-DL, 4 B-DS link 1, 5 B-DS link 2
    int32 mInputMapping = 0;           // no control: carried as read or loaded
    int32 mInputVideoRGBRange = 0;     // 0 Auto, 1 SMPTE, 2 full
    int32 mOutputVideoColor = 0;       // 0 Auto, 1 422, 2 444 RGB, 3 444 YCbCr, 4 420
    int32 mOutputVideoBitDepth = 0;    // 0 Auto, 1 24, 2 30, 3 36 bpp
    int32 mOutputVideoRGBRange = 0;    // 0 Auto, 1 SMPTE, 2 full
    int32 mOutputVideoMode = 0;        // 0 Auto, 1 HDMI, 2 DVI
    int32 mOutputVideo2K = 0;          // 2K centre cut: 0 Auto, 1 off, 2 on
    int32 mOutputUHDFrameSpec = 0;     // 0 Auto, 1 HDMI 1.4, 2 HDMI 2.0
    int32 mInputAudioChannelSrc = 0;   // 0 SDI channels 1-8, 1 channels 9-16
    int32 mOutputAnalogAudioChnls = 0; // analog pair: 0 channels 1+2 .. 7 channels 15+16
    int32 mOutputAudioChannels = 0;    // 0 Auto, 1 two, 2 eight
    int32 mOutputAudioDelay = 0;       // sixteenths of a frame, signed 16 bits
    int32 mAudioNONPCMPass = 0;        // 0 Auto, 1 off
    int32 mAudioPCMUnsupported = 0;    // 0 mute, 1 pass
    int32 mDebugPrintEnable = 0;       // the FPGA's debug-print mask (low 4 bits sent)
    int32 mColorimetry = 0;            // 0 Auto, 3 BT.709, 4 BT.2020
    int32 mHdrMetaSource = 0;          // 0 Auto, 1 the custom values
    int32 mHdrAuxFlag = 0;             // carried back as the converter reports it
    int32 mHdrMode = 0;                // 0 Auto, 1 SDR, 2 HDR with mEotf
    int32 mEotf = 2;                   // 0 SDR, 2 PQ, 3 HLG
    bool mHdrEnabled = false;          // presets only
    int32 mOutputScan = 0;             // the hidden PsF choice; never sent or saved

    int32 mDigitalPrimariesX0 = 0;
    int32 mDigitalPrimariesY0 = 0;
    int32 mDigitalPrimariesX1 = 0;
    int32 mDigitalPrimariesY1 = 0;
    int32 mDigitalPrimariesX2 = 0;
    int32 mDigitalPrimariesY2 = 0;
    int32 mWhitePointX = 0;
    int32 mWhitePointY = 0;
    int32 mMaxDispLum = 0;
    int32 mMinDispLum = 0;
    int32 mMaxCll = 0;
    int32 mMaxFall = 0;

    QString mSavedDigitalPrimariesX0;
    QString mSavedDigitalPrimariesX1;
    QString mSavedDigitalPrimariesX2;
    QString mSavedDigitalPrimariesY0;
    QString mSavedDigitalPrimariesY1;
    QString mSavedDigitalPrimariesY2;
    QString mSavedWhitePointX;
    QString mSavedWhitePointY;

    // Status, as ParseHardwareStatusRegisters last found it.
    int32 mFpgaVersionMajor = 0, mFpgaVersionMinor = 0, mDeciderVersion = 0;
    CPav12GInputStatus mSdiIn, mOpticalIn;
    int32 mInRangeFull = 0, mInStatusBit6 = 0, mInBitDepth = 0, mInColor = 0, mInScan = 0;
    int32 mIn3GBMode = 0, mSwitchOverState = 0, mSelectedInput = 0; // selected: 1 SDI, 2 optical
    bool mDdrCalibrated = false;
    int32 mOutBitDepth = 0, mOutColor = 0, mOutRate = 0;
    int32 mOutRangeFull = 0, mHdmiConnected = 0, mOutIsHdmi = 0, mOut2KCrop = 0, mOutRaster = 0;
    int32 mDieTemperature = 0;
    int32 mHdmiAudioChannels = 0, mAudioGroup9To16 = 0, mAudioStatusBits = 0;
    int32 mStatus78High = 0, mStatus78Low = 0;
    bool mOutHdrStatusBit7 = false;
    int32 mOutColorimetry = 0, mOutEotf = 0;
    int32 mNonPcmPassOn = 0, mInAudioBurstMode = 0, mInAudioBurstType = 0;
    int32 mInAudioTypeValid = 0, mInNonPcmPresent = 0, mUnsupportedMuted = 0, mNonPcmOn2 = 0;
    bool mHdmi20 = false; // the sink runs at HDMI 2.0 rates, else 1.4
    int32 mHdmiLineRate = 0;
    int32 mOutAudioBurstMode = 0, mOutAudioBurstType = 0;
    int32 mOutAudioTypeValid = 0, mOutNonPcmPresent = 0, mOutAudioStatusBit5 = 0,
          mOutAudioStatusBit4 = 0;

protected:
    void LoadOwnKeys(QSettings& settings) override;
};

// The saved custom gamut text for "x0" .. "wy"; "0.0001" for any other key.
QString GetSavedGamutStringPav12G(const CPav12G& block, const QString& key);
