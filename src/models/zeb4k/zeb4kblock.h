#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/probedfpgablock.h"

// What the ZEB-4K reports in its status registers 96 to 217 (register n at
// index n), as plain fields. Fields that nothing shows are kept all the same,
// so that a register dump and the decoder agree. Every member starts at 0.
struct CZeb4KStatus
{
    // The status enums carry the converter's codes; other values occur.
    enum StatEOTF
    {
        kStatEOTF_SDR = 0,
        kStatEOTF_PQ = 2,
        kStatEOTF_HLG = 3,
    };
    enum StatColorimetry
    {
        kStatColorimetry_BT601 = 2,
        kStatColorimetry_BT709 = 3,
        kStatColorimetry_BT2020 = 4,
        kStatColorimetry_ICtCp = 6,
    };
    enum StatOutHDMIMetadata
    {
        kStatOutHDMIMetadata_BT709 = 1,
        kStatOutHDMIMetadata_BT2020 = 2,
        kStatOutHDMIMetadata_DCIP3 = 3,
        kStatOutHDMIMetadata_HDMIIn = 5,
    };
    enum StatOutHDMIHDRState
    {
        kStatOutHDMIHDRState_Off = 0,
    };

    int32 mStatDieTemperature = 0; // degrees Celsius, the whole byte
    bool mStatPicxo1Good = false;
    bool mStatPicxo2Good = false;

    int32 mStatSDIOutAudioNonPCMOff = 0, mStatSDIOutAudioUnsupported = 0,
          mStatSDIOutAudioDataType = 0, mStatSDIOutAudioSupported = 0, mStatSDIOutAudioNonPCM = 0,
          mStatSDIOutAudioState = 0, mStatAddr108Bits3to2 = 0, mStatAddr108Bits1to0 = 0;
    int32 mStatHDMIOutAudioNonPCMOff = 0, mStatHDMIOutAudioUnsupported = 0,
          mStatHDMIOutAudioDataType = 0, mStatHDMIOutAudioSupported = 0,
          mStatHDMIOutAudioNonPCM = 0, mStatHDMIOutAudioState = 0, mStatAddr110Bits3to2 = 0,
          mStatAddr110Bits1to0 = 0;
    int32 mStatRefRate = 0, mStatRefFormat = 0;
    int32 mStatGenlockLocked = 0, mStatGenlockSource = 0, mStatGenlockRateFamily = 0;
    int32 mStatSDIInRaster = 0, mStatSDIInRate = 0;
    int32 mStatSDIInRGBRange = 0, mStatAddr114Bit6 = 0, mStatSDIInBitDepth = 0,
          mStatSDIInSampling = 0, mStatSDIInScan = 0;
    int32 mStatSDIInLink2 = 0, mStatSDIInPresent = 0, mStatAddr115Bit5 = 0, mStatSDIInLinkRate = 0,
          mStatSDIInLevel = 0;
    int32 mStatAddr120Bits3to0 = 0;
    int32 mStatSDIInAudioNonPCMOff = 0, mStatSDIInAudioUnsupported = 0, mStatSDIInAudioDataType = 0,
          mStatSDIInAudioSupported = 0, mStatSDIInAudioNonPCM = 0, mStatSDIInAudioState = 0,
          mStatAddr122Bits3to2 = 0, mStatAddr122Bits1to0 = 0;
    int32 mStatHDMIInRaster = 0, mStatHDMIInRate = 0;
    int32 mStatHDMIInScan = 0, mStatAddr124Bits5to4 = 0, mStatHDMIInConnected = 0,
          mStatAddr124Bit2 = 0, mStatAddr124Bit1 = 0, mStatAddr124Bit0 = 0;
    int32 mStatHDMIInHDRInfoFrame = 0;
    int32 mStatAddr126Bit7 = 0, mStatHDMIInRGBRange = 0, mStatHDMIInBitsPerPixel = 0,
          mStatHDMIInColorSpace = 0;
    int32 mStatAddr127Bit7 = 0, mStatAddr127Bit6 = 0, mStatAddr127Bit5 = 0,
          mStatAddr127Bits4to0 = 0;
    int32 mStatAddr128Bit7 = 0, mStatAddr128Bits6to4 = 0, mStatAddr128Bits3to0 = 0;
    int32 mStatAddr129Bits4to2 = 0, mStatAddr129Bits1to0 = 0;
    int32 mStatHDMIInAudioNonPCMOff = 0, mStatHDMIInAudioUnsupported = 0,
          mStatHDMIInAudioDataType = 0, mStatHDMIInAudioSupported = 0, mStatHDMIInAudioNonPCM = 0,
          mStatHDMIInAudioState = 0, mStatAddr131Bits3to2 = 0, mStatAddr131Bits1to0 = 0;
    int32 mStatScalerRate = 0, mStatScalerFormat = 0;
    int32 mStatAddr133Bits7to4 = 0, mStatScalerSource = 0;
    int32 mStatAddr134Bits7to4 = 0, mStatAddr134Bits3to0 = 0;
    int32 mStatSDIOutRaster = 0, mStatSDIOutRate = 0;
    int32 mStatAddr136Bit7 = 0, mStatSDIOutRGBRange = 0, mStatSDIOutScan = 0,
          mStatSDIOutBitDepth = 0, mStatSDIOutSampling = 0;
    int32 mStatSDIOutHDMIAudio = 0, mStatSDIOutSource = 0, mStatSDIOutPadCrop = 0,
          mStatSDIOutLoss = 0;
    int32 mStatSDIOut2Loop = 0, mStatSDIOutLinkRate = 0, mStatAddr138Bits3to2 = 0,
          mStatSDIOutLevel = 0;
    int32 mStatHDMIOutRaster = 0, mStatHDMIOutRate = 0;
    int32 mStatHDMIOutRGBRange = 0, mStatHDMIOutScan = 0, mStatHDMIOutBitsPerPixel = 0,
          mStatHDMIOutColorSpace = 0;
    int32 mStatHDMIOutSDIAudio = 0, mStatHDMIOutSource = 0, mStatHDMIOutPadCrop = 0,
          mStatHDMIOutLoss = 0;
    int32 mStatAddr142Bits7to4 = 0, mStatHDMIOutActive = 0, mStatHDMIOutHDMIMode = 0,
          mStatHDMIOutVersion = 0, mStatHDMIOutAudioChannels = 0;
    bool mFanDetected = false;
    bool mFanError = false;
    int32 mStatSDIInEOTF = 0, mStatSDIInColorimetry = 0;
    int32 mStatHDMIInEOTF = 0, mStatHDMIInColorimetry = 0;
    // The HDMI input's static HDR metadata (valid while mStatHDMIInHDRInfoFrame):
    // primaries green, blue, red in 0.00002, luminances as the block keeps them.
    int32 mStatHDMIInPrimariesX[3] = {0, 0, 0};
    int32 mStatHDMIInPrimariesY[3] = {0, 0, 0};
    int32 mStatHDMIInWhitePointX = 0, mStatHDMIInWhitePointY = 0;
    int32 mStatHDMIInMaxDisplayMasteringLuminance = 0, mStatHDMIInMinDisplayMasteringLuminance = 0,
          mStatHDMIInMaxCLL = 0, mStatHDMIInMaxFALL = 0;
    int32 mStatSDIOutEOTF = 0, mStatSDIOutColorimetry = 0;
    int32 mStatHDMIOutEOTF = 0, mStatHDMIOutColorimetry = 0;
    // What the HDMI output's metadata carries now.
    int32 mStatHDMIOutMaxDisplayMasteringLuminance = 0,
          mStatHDMIOutMinDisplayMasteringLuminance = 0, mStatHDMIOutMaxCLL = 0,
          mStatHDMIOutMaxFALL = 0;
    int32 mStatOutHDMIHDRState = 0;
    int32 mStatOutHDMIMetadata = 0;
};

// The ZEB-4K up/down/cross converter's settings: a 72-byte block that the
// converter mirrors at device addresses 4 to 75 (block byte n at n + 4).
// Once the FPGA answers, the panel reloads the settings from the status
// register image with StreamIn_Immediate; until then StreamIn reads the
// block the converter keeps through the configuration command. The audio
// offsets and mute delays go live into the FPGA as two 33-byte register
// writes.
class CZeb4K : public CProbedFpgaBlock, public CZeb4KStatus
{
public:
    static constexpr uint16 kBlockSize = 72;
    // StreamIn's answer, which the engine takes as a good read.
    static constexpr int kStreamInResult = 25;
    // The live write: block bytes 0-32 at address 4, 33-65 at address 37.
    static constexpr uint8 kLiveWriteLength = 33;

    CZeb4K(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    bool Save(QSettings& settings) const override;
    // Probes the FPGA while probing; while it has not answered, reads the
    // block the converter keeps into the members (a change held for the
    // FPGA stays merged into them). Once it has, the block is read as well
    // and the members are left to the register image. 25, or 0 when the
    // read failed or could not be sent.
    int StreamIn(const CCommProtocol& protocol) override;
    // live: the two 33-byte register writes instead of the configuration
    // command. Nothing is sent while the FPGA has not answered its probe
    // (CCommProtocol::kNotDoneYet).
    int StreamOut(CCommProtocol& protocol, bool live) const override;
    using CProbedFpgaBlock::StreamOut;

    // The block's bytes into a 256-byte register image at addresses 4-75,
    // where the converter mirrors a block it took.
    void PackIntoImage(uint8* image) const;
    // Every setting from the 256-byte register image (register n at index
    // n); the down-conversion to SD is not reported and reads as 0.
    virtual void StreamIn_Immediate(const uint8* image);
    // The status fields from the 256-byte register image; nothing for null.
    virtual void ParseHardwareStatusRegisters(const uint8* image);

    // How many of the last live write's two frames the converter took.
    int LiveFramesTaken() const { return mLiveFramesTaken; }

    // The first-write flag is one of the probe's states (see CFpgaProbe);
    // this names it as the converter's documentation does.
    bool FirstWrite() const { return mProbe.mWriteBeforeProbe; }

    int32 mInGenlockSelect = 0;         // 0 Auto, 1 SDI, 2 HDMI, 3 reference, 4 free run
    int32 mInGenlockFractionalRate = 0; // 0 Auto, 1 fractional, 2 integer
    int32 mInSystemLossOfSignal = 0;    // 0 black, 1 freeze, 2 mute
    int32 mInSystemMuteDelay = 0;       // seconds, a byte (0-15 reach the converter)
    int32 mInSDIBitDepth = 0;           // 0 Auto, 2 10-bit, 3 12-bit
    int32 mInSDIRGBRange = 0;
    int32 mInSDIColorSpace = 0;
    int32 mInSDIAudioSrc = 1;
    int32 mInSDIAudioNonPCMProcessing = 0;
    int32 mInSDIAudioUnsupportedNonPCMProcessing = 0;
    int32 mInSDI3GBMode = 0;
    int32 mInSDIVideoFormat = 0;
    int32 mInSDIEOTF = 0;        // 0 Auto, 1 SDR, 3 PQ, 4 HLG
    int32 mInSDIColorimetry = 0; // 0 Auto, 3 BT.709, 4 BT.2020
    int32 mInHDMIAudioSrc = 1;
    int32 mInHDMIAudioNonPCMProcessing = 0;
    int32 mInHDMIAudioUnsupportedNonPCMProcessing = 0;
    int32 mInHDMIRGBRange = 0;
    int32 mInHDMIEOTF = 0;
    int32 mInHDMIColorimetry = 0;
    int32 mEDIDYCbCrSupport = 0;     // 0 yes, 1 no
    int32 mEDIDMaxAudioChannels = 0; // 0 two, 1 eight
    int32 mEDIDFrameRate = 0;
    int32 mEDIDPreferredVideoFormat = 0;
    int32 mRawByte14 = 10; // carried whole; no control and no preset key
    int32 mScalerFrameRate = 0;
    int32 mScalerPreferredVideoFormat = 0; // 0 follow input, 3..8 rasters
    int32 mScalerSDAspectConvert = 0;
    int32 mScalerSource = 0;
    int32 mScalerSDUpFromSD = 0;
    int32 mScalerDownToSD = 0;
    int32 mOutSDIHDREotf = 0;
    int32 mOutSDIHDRColorimetry = 0;
    int32 mOutHDMIHDRDolbyVision = 0;
    int32 mOutHDMIHDRColorimetry = 0;
    int32 mOutHDMIHDRMetadata = 0; // 0 Auto, 1 BT.709, 2 BT.2020, 3 DCI-P3
    int32 mOutHDMIHDREotf = 0;
    // The HDMI output's mastering metadata, 16 bits each: primaries 0, 1, 2
    // (green, blue, red) and the white point in 0.00002, the maximum
    // luminance, MaxCLL and MaxFALL in cd/m2, the minimum in 0.0001 cd/m2.
    int32 mDigitalPrimariesX0 = 13250, mDigitalPrimariesX1 = 7500, mDigitalPrimariesX2 = 34000;
    int32 mDigitalPrimariesY0 = 34500, mDigitalPrimariesY1 = 3000, mDigitalPrimariesY2 = 16000;
    int32 mWhitePointX = 15635, mWhitePointY = 16450;
    int32 mMaxDisplayMasteringLuminance = 1000;
    int32 mMinDisplayMasteringLuminance = 5;
    int32 mMaxCLL = 1000;
    int32 mMaxFALL = 400;
    int32 mOutSDIControlPtoPsF = 0;
    int32 mOutSDIControl3GMode = 0;
    int32 mOutSDIControlPadCrop = 1; // 1 off, 2 pad, 3 crop
    int32 mOutSDIControlSDIOut2Loop = 0;
    int32 mOutSDIControlSource = 0;
    int32 mOutSDIControlBitDepth = 0;
    int32 mOutSDIControlRGBRange = 0;
    int32 mOutSDIControlColorSpace = 0;
    int32 mOutSDIControlLossOfInput = 0;
    int32 mOutSDIControlAudioMuteDelay = 0;
    int32 mOutSDIControlHDMIAudioAssign = 0;
    // Audio offsets: 12 bits in sixteenths of a frame, high nibble and low byte.
    int32 mOutSDIControlAudioOffsetHigh = 0, mOutSDIControlAudioOffsetLow = 0;
    int32 mOutHDMIControlPadCrop = 0; // 0 Auto, 1 off, 2 pad, 3 crop
    int32 mOutHDMIControlSource = 0;
    int32 mOutHDMIControlBitsPerPixel = 0;
    int32 mOutHDMIControlRGBRange = 0;
    int32 mOutHDMIControlColorSpace = 0;
    int32 mOutHDMIControlLossOfInput = 0;
    int32 mOutHDMIControlAudioMuteDelay = 0;
    int32 mOutHDMIControlHDMI_DVI = 0;
    int32 mOutHDMIControlHDMIVersion = 0;
    int32 mOutHDMIControlAudioSelect = 0;
    int32 mOutHDMIControlAudioChannelCount = 0;
    int32 mOutHDMIControlAudioOffsetHigh = 0, mOutHDMIControlAudioOffsetLow = 0;
    int32 mScreenSaverControlScreenSaver = 2; // 0 off, 1 system name, 2 maker logo
    int32 mScreenSaverControlDisplayIntensity = 5;
    int32 mScreenSaverControlTimeout = 3;

    // Raised by the panel around its own writes; its register load skips a
    // poll while it is up.
    bool mWriting = false;
    // The converter runs a release of major number 0 (its safe boot); set by
    // the panel's refresh.
    bool mSafeBoot = false;

protected:
    void LoadOwnKeys(QSettings& settings) override;
    // An EDID format and rate that the preferred-format list has no item for.
    void KeepOfferedValues(const QSettings& settings) override;

private:
    // Written by the const live write, hence mutable.
    mutable int mLiveFramesTaken = 0;
};
