#pragma once

#include "base/vyrtypes.h"
#include "engine/registerwrite.h"
#include "models/common/hdmiinputstatus.h"
#include "models/common/probedfpgablock.h"

// The RUK-12G's settings (HDMI 2.0 in with HDR signalling, two 12G-SDI and
// an optical out, analog audio in) and their 12-byte block in the FPGA, and
// the status values the panel shows, decoded from the register cache. The
// HDR metadata of the input is status only.
class CRuk12G : public CProbedFpgaBlock, public CHdmiInputStatus
{
public:
    static constexpr uint16 kBlockSize = 12;
    // The diagnostics latch; writing 0 clears it.
    static constexpr uint32 kLatchAddress = 208;
    // The EDID's preferred-format code of each item of the panel's format list.
    static constexpr int32 kEdidFormatCodes[] = {0,  4,  6,  7,  9,  19, 20, 21, 10, 12, 22,
                                                 23, 24, 25, 13, 15, 26, 27, 28, 16, 18};

    CRuk12G(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    bool Save(QSettings& settings) const override;

    // The status values below from the 256-byte register cache; nothing for
    // a null pointer.
    virtual void ParseHardwareStatusRegisters(const unsigned char* registers);
    // Clears the diagnostics latch. 0, or the engine's negative code.
    // The write that clears the diagnostics latch (register 208).
    CRegisterWrite LatchReset() const;

    bool mInputHdmiFreeze = false;
    bool mInPpc = false;
    int32 mInCtrlColorRange = 0;       // 0 Auto, 1 SMPTE, 2 full
    int32 mEdidSampStr = 0;            // advertise colour spaces: 0 yes, 1 no
    int32 mOutCtrlEDIDAudOverride = 0; // 0 two channels, 1 eight
    int32 mOutCtrlEDIDOverride = 0;    // EDID format code, 0 default
    int32 mOutCtrlColorRange = 0;      // 0 Auto, 1 SMPTE, 2 full
    int32 mOutCtrlSampStr = 0;         // 0 Auto, 1 422, 2 444 RGB, 3 444 YCbCr
    int32 mOutCtrl4k2kCrop = 0;        // 0 off, 1 pad, 2 crop
    int32 mOutCtrlPsF = 0;             // 0 off, 1 on
    int32 mOutCtrlFreeRun = 0;         // 0 locked to the input, 1 free run
    int32 mOutCtrlBitDepth = 0;        // 0 Auto, 1 8, 2 10, 3 12 bit
    int32 mOutCtrlDAEnable = 0;        // no control: carried as read or loaded
    int32 mOutCtrlSdiLevelB = 0;       // 0 level A, 1 level B
    bool mPair4Mute = false;
    bool mPair3Mute = false;
    bool mPair2Mute = false;
    bool mPair1Mute = false;
    int32 mOutCtrlAudGroupSel = 0;                // SDI channels 0: 1-8, 1: 9-16
    bool mCtrlBypassAudSampleRateConvert = false; // true: pass through
    int32 mAudioNONPCMPass = 0;                   // 0 Auto, 1 off
    int32 mAudioPCMUnsupported = 0;               // 0 mute, 1 pass
    bool mCtrlEnableAnlgAudio = false;
    int32 mOutputAnalogAudioSrc = 0;  // SDI pair 0: 1+2 .. 3: 7+8
    int32 mFrc = 0;                   // 0 off, 1 fractional, 2 integer
    int32 mColorimetry = 0;           // 0 Auto, 3 BT.709, 4 BT.2020
    int32 mEotf = 2;                  // 0 SDR, 2 PQ, 3 HLG
    int32 mHdrMode = 0;               // 0 Auto, 1 SDR, 2 HDR with mEotf
    int32 mCtrlAudDelay = 0;          // a signed byte kept in presets only
    int32 mInVidScan = 0;             // the panel's scan choice; never sent
    bool mAudioInputHdmiOnly = false; // the panel's audio selection is HDMI alone

    // Status, as ParseHardwareStatusRegisters last found it.
    int32 mDeciderVersion = 0;
    int32 mDieTemperature = 0;
    int32 mInRgbRangeFull = 0;
    // The HDMI input's registers 16 to 18 are CHdmiInputStatus's.
    int32 mHdmiInLineRate = 0;
    int32 mNonPcmPassOn = 0, mInAudioBurstMode = 0, mInAudioBurstType = 0;
    int32 mInAudioTypeValid = 0, mInNonPcmPresent = 0, mUnsupportedMuted = 0, mNonPcmOn2 = 0;
    int32 mOutAudioBurstMode = 0, mOutAudioBurstType = 0;
    int32 mOutAudioTypeValid = 0, mOutNonPcmPresent = 0, mOutAudioStatusBit5 = 0,
          mOutAudioStatusBit4 = 0;
    bool mDdrCalibrated = false;
    bool mHdmiInFrozen = false, mSdiOutStatusBit5 = false, mSdiOutPsF = false,
         mSdiOutLevelB = false;
    int32 mSdiOutLinkRate = 0, mSdiOutScan = 0, mSdiOutFormatAux = 0, mSdiOutRaster = 0;
    bool mSdiOutStatusBit4 = false, mSdiOutStatusBit7 = false;
    int32 mSdiOutRate = 0, mFreeRunActive = 0, mSdiOutRangeFull = 0, mSdiOutBitDepth = 0,
          mSdiOutColorSpace = 0, mSdiOutQuadMapping = 0, mSdiOut2kCrop = 0, mStatus29Bits = 0;
    int32 mEdidAudioStatus = 0, mEdidFormatStatus = 0;
    bool mHdmiInHdrPresent = false;
    int32 mHdmiInHdrColorimetry = 0, mHdmiInHdrEotf = 0;
    int32 mInDigitalPrimariesX0 = 0, mInDigitalPrimariesY0 = 0, mInDigitalPrimariesX1 = 0,
          mInDigitalPrimariesY1 = 0, mInDigitalPrimariesX2 = 0, mInDigitalPrimariesY2 = 0,
          mInWhitePointX = 0, mInWhitePointY = 0, mInMaxDispLum = 0, mInMinDispLum = 0,
          mInMaxCll = 0, mInMaxFall = 0;
    int32 mSdiOutHdrTransfer = 0, mSdiOutHdrColorimetry = 0;
    // The diagnostics latch: what happened since it was last cleared.
    bool mLatched5VDetect = false, mLatchedEdidRead = false, mLatchedLossOfLock = false,
         mLatchedDriverHpd2 = false, mLatchedDriverHpd1 = false, mLatchedDeciderHpd = false;

protected:
    void LoadOwnKeys(QSettings& settings) override;
};
