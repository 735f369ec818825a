#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/hdmiinputstatus.h"

// The RUK-4K's settings (4K HDMI in, quad-link or dual-link SDI out, EDID,
// colorimetry and SDR/HDR overrides) and their 15-byte configuration block,
// and the status values the panel shows, decoded from the register cache.
// The HDR infoframe of the input is status only.
class CRuk4k : public CFieldBlock, public CHdmiInputStatus
{
public:
    static constexpr uint16 kBlockSize = 15;
    // The EDID's preferred formats by item of the panel's list; the list has
    // items for the first kEdidFormatItems, the last two codes show as no choice.
    static constexpr int32 kEdidFormatCodes[] = {0, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21};
    static constexpr int kEdidFormatItems = 11;

    CRuk4k(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    // The status values below from the 256-byte register cache; nothing for
    // a null pointer.
    virtual void ParseHardwareStatusRegisters(const unsigned char* registers);

    int32 mInputRGBRange;      // 0 Auto, 1 SMPTE, 2 Full
    bool mInputPreproc;        // input pre-processing
    int32 mOutputColorSpace;   // 0 Auto, 1 4:2:2 YCbCr, 2 4:4:4 RGB, 3 4:4:4 YCbCr
    int32 mOutputRGBRange;     // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutput3GHDDLEnable; // 1 sends HD as 2x1.5G dual link
    int32 mOutput3GSDIMode;    // 0 level A, 1 level B
    int32 mOutput2kCenterCut;  // 0 off, 1 pad, 2 crop
    int32 mOutputDaFunction;   // 0 off, 1 on
    int32 mOutputEnablePtoPsF; // 1 progressive goes out as PsF
    int32 mOutputLFR;          // UHD low frame rates: 0 quad 1.5G, 1 dual 3G
    int32 mGenlock;            // 0 locked to the input, 1 free run
    int32 mOutputMapping;      // UHD: 0 quadrant, 1 two-sample interleave
    int32 mAudioSRC;           // 0 sample-rate conversion, 1 pass through
    int32 mAudioEmbedToSDI;    // 0 channels 1-8, 1 channels 9-16

    // Status, as ParseHardwareStatusRegisters last found it.
    // The HDMI input's status values are CHdmiInputStatus's.
    bool mSdiOut1Active = false;
    bool mSdiOut2Active = false;
    bool mSdiOut3Active = false;
    bool mSdiOut4Active = false;
    int32 mOutputLevelB = 0;
    int32 mOutputLinkRateCode = 0; // 2 is 3G
    int32 mOutputRasterCode = 0;
    bool mOutputFractional = false;
    int32 mOutputRateCode = 0;
    int32 mOutputScan = 0;
    int32 mOutputWidthCode = 0;
    bool mOutputHdDualLink = false;
    int32 mOutputColorSpaceCode = 0;
    bool mOutputPsF = false;
    bool mDaFunctionStatus = false;

    int32 mFrc;         // 0 off, 1 fractional, 2 integer
    int32 mColorimetry; // 0 follow the input, 3 BT.709, 4 BT.2020
    int32 mEotf;        // with the HDR override: 0 SDR, 2 PQ, 3 HLG
    int32 mHdrMode;     // 0 follow the input, 1 SDR, 2 HDR with mEotf

    int32 mOutputMappingStatus = 0; // 1 quadrant, 2 2SI, 0 none
    bool mHdrInfoFramePresent = false;
    int32 mInputColorimetryCode = 0;
    int32 mHdrInEotf = 0;
    int32 mOutputColorimetryCode = 0;
    int32 mOutputEotfCode = 0;
    int32 mInputAudioNonPcm = 0;
    int32 mInputAudioDataType = 0;
    int32 mInputAudioDataMode = 0;

    int32 mEdidSampStr;         // advertise YCbCr: 0 yes, 1 no
    int32 mEdidMaxAudioChannel; // 0 two channels, 1 eight
    int32 mEdidFormat;          // preferred format code, 0 automatic

    // The input infoframe's static metadata: chromaticities in 0.00002,
    // luminances in cd/m2, the minimum in 0.0001 cd/m2.
    int32 mHdrInDisplayPrimariesX[3] = {};
    int32 mHdrInDisplayPrimariesY[3] = {};
    int32 mHdrInWhitePointX = 0;
    int32 mHdrInWhitePointY = 0;
    int32 mHdrInMaxDisplayMasteringLuminance = 0;
    int32 mHdrInMinDisplayMasteringLuminance = 0;
    int32 mHdrInMaxContentLightLevel = 0;
    int32 mHdrInMaxFrameAverageLightLevel = 0;

protected:
    // Level B on two links: the 3G list has no such item.
    void KeepOfferedValues(const QSettings& settings) override;
};
