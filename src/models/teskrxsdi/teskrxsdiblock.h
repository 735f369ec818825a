#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/hdmiinputstatus.h"

// The VUZADE-Z's settings (HDBaseT in; HD, 3G, 6G or UHD SDI out with
// genlock, UHD down-conversion and audio mutes) and their 15-byte
// configuration block, and the status values the panel shows, decoded from
// the register cache.
class CTeskRxSdi : public CFieldBlock, public CHdmiInputStatus
{
public:
    static constexpr uint16 kBlockSize = 15;
    // Output format codes with a row in the format table.
    static constexpr int32 kOutputFormatCount = 22;

    CTeskRxSdi(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    // The status values below from the 256-byte register cache; nothing for
    // a null pointer. The five format-entry values are LoadOutputFormatEntry's.
    virtual void ParseHardwareStatusRegisters(const unsigned char* registers);
    // The row of the output format table for mOutputFormatCode; codes past
    // the table keep the row found last.
    void LoadOutputFormatEntry();

    // Settings: the indices of the panel's lists.
    int32 mInputRGBRange;        // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputRGBRange;       // 0 Auto, 1 SMPTE, 2 Full
    int32 mOutputColorSpace;     // 0 Auto, 1 4:2:2 YCbCr, 2 4:4:4 RGB, 3 4:4:4 YCbCr
    int32 mOutputEnablePtoPsF;   // 1 progressive goes out as PsF
    int32 mOutputMapping;        // UHD: 0 quadrant, 1 2SI
    int32 mGenlock;              // 0 the HDBaseT input, 1 the external reference
    int32 mOutputDaFunction;     // 0 off, 1 on
    int32 mOutputLFR;            // UHD links: 0 quad 1.5G, 1 dual 3G, 2 single 6G
    int32 mOutputDownconvert;    // 1 UHD is down-converted
    int32 mOutputFdrop;          // 1080p HFR: 0 pass through, 1 1080p 25/29, 2 1080i 25/29
    int32 mOutput3GSDIMode;      // 0 level A, 1 level B
    int32 mOutputAudioPair4Mute; // 1 mutes the pair
    int32 mOutputAudioPair3Mute;
    int32 mOutputAudioPair2Mute;
    int32 mOutputAudioPair1Mute; // channels 1/2
    int32 mAudioEmbedToSDI;      // no control sets it
    int32 mAudioSRC;             // no control sets it
    int32 mOutputAudioSuppress;  // 0 insert, 1 suppress

    // Status, as ParseHardwareStatusRegisters last found it.
    // The HDMI input's status values are CHdmiInputStatus's.

    // The output format table's row for mOutputFormatCode.
    int32 mOutputScanCode = 0; // 0 interlaced, 1 progressive, 2 PsF
    uint8 mOutputFormatFlag = 0;
    int32 mOutputRasterCode = 0; // as mInputRasterCode
    int32 mOutputSdiLevel = 0;   // 0 3G-A, 1 3G-B, 2 and 3 6G, 4 1.5G, 5 SD
    int32 mOutputLinkCount = 0;  // 0 single, 1 dual, 2 quad

    int32 mOutputFormatCode = 0;
    int32 mStatusByte20Bit7 = 0;
    int32 mStatusByte20Bit5 = 0;
    bool mDaFunctionStatus = false;
    bool mSdiOut4Active = false;
    bool mSdiOut3Active = false;
    bool mSdiOut2Active = false;
    bool mSdiOut1Active = false;
    int32 mOutputRateCode = 0; // 1 60, 2 59.94, 3 30, 4 29.97, 5 25, 6 24, 7 23.98, 8 50
    int32 mStatusByte22High = 0;
    int32 mOutputWidthCode = 0;
    int32 mStatusByte22Low = 0;
    int32 mOutputMappingStatus = 0; // 0 none, 1 quadrant, 2 2SI
    int32 mStatusByte23Bit4 = 0;
    int32 mStatusByte23Low = 0;
    int32 mStatusByte24High = 0;
    int32 mStatusByte24Mid = 0;
    int32 mOutputColorSpaceCode = 0;  // 0 YCbCr 4:2:2, 1 RGB, 2 YCbCr 4:4:4
    int32 mReferenceStandardCode = 0; // 0 none, 1 SD, 2 720p, 3 1080i, 4 1080p, 5 2K p, 6 2K i
    int32 mReferenceRateCode = 0;     // 0 none, else as mOutputRateCode
    bool mGenlockExtReference = false;
    bool mGenlockLocked = false;
    int32 mBoardSpin = 0;
    int32 mBoardTemperature = 0; // degrees Celsius plus 128
    int32 mDownconvertStatus = 0;
    int32 mFdropStatus = 0; // as mOutputFdrop

protected:
    // No preset carries the 1080p high-frame-rate handling, so a loaded
    // preset leaves the converter's setting alone.
    void ResetForPreset() override;
};
