#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statustext.h"

class CDyeBin;

// One SDI input's four status registers (16 to 19 for input 1, 20 to 23 for
// input 2): its format codes (the signal as its timing shows it, and its
// payload identifier's), its link, and the rest of the payload identifier.
struct DyeBinSdiInputStatus : SdiInputFormatCodes
{
    static constexpr int kFirstRegister = 16;
    static constexpr int kStride = 4;
    // The record of input (0 or 1) in the register image.
    static DyeBinSdiInputStatus Parse(const uint8* registers, int input);

    bool mLevelB = false; // a 3 Gb/s level-B signal
    int32 mState = 0;     // 3: a valid signal
    int32 mLinkMode = 0;  // 2: 3 Gb/s
    int32 mPayloadTransport = 0; // 0 single link, 1 dual link, 2 dual stream
    bool mPayloadProgressive = false;
    int32 mPayloadDepth = 0;    // 0 8, 1 10, 2 12 bit
    int32 mPayloadSampling = 0; // 0 YCbCr 4:2:2, 1 RGB, 2 YCbCr 4:4:4, 3 XYZ

    bool IsValid() const { return mState == 3; }
};

// The DYE-BIN's status registers as fields.
struct DyeBinStatusFields
{
    static DyeBinStatusFields Parse(const uint8* registers);

    int32 mFpgaVersionMajor = 0, mFpgaVersionMinor = 0;
    std::array<DyeBinSdiInputStatus, 2> mSdiIn;
    bool mRemoteControl = false; // the converter takes this program's settings
    // The input as the converter takes it.
    int32 mInBitDepth = 0, mInColorSpace = 0, mInScan = 0;
    // The outputs.
    int32 mHdmiBitDepth = 0;
    int32 mOutRate = 0;
    int32 mHdmiOutFormat = 0; // the raster code
    bool mHdmiConnected = false;
    int32 mHdmiProtocol = 0; // 0 DVI, 1 HDMI
    bool mHdmiCrop = false;
    int32 mSdiLevel = 0; // 0 level A, 1 level B
    int32 mSdiOutFormat = 0;
    bool mEightChannels = false; // HDMI audio: 8 channels, else 2
    int32 mLed = 0;
};

// The DYE-BIN's status registers 0 to 63 decoded for the panel's labels. Texts of the
// setting controls themselves (video source, RGB range, audio source) are the panel's.
struct DyeBinStatus
{
    bool remoteControl = false; // the converter takes this program's settings
    StatusText inputColorSpace, inputBitDepth, inputVideoFormat;
    StatusText hdmiBitDepth, hdmiRange, hdmiProtocol, hdmiCrop;
    StatusText sdiRange, sdiPsFMode, sdiPassThrough, sdiLevel;
    StatusText audioChannels, lutRange;
    StatusText sdiIn1Link, sdiIn2Link, sdiIn1Format, sdiIn2Format;
    StatusText connect, hdmiOutFormat, hdmiColorSpace, imageCrop, hdmiAudio, sdiOutFormat;
    int led = 0;
};

DyeBinStatus DecodeDyeBinStatus(const uint8* registers, const CDyeBin& block);
// The SDI output's format from its raster and rate codes and the input's scan
// code (3: PsF).
QString GetDyeBinSDIOutFormat(int format, int rate, int scan);
QString GetSdiInStatusDyeBin(bool valid, bool match, bool showLink, int linkMode);
// The link line of SDI input 1 or 2 for the video source (0 SDI 1, 1 SDI 1+2).
QString SdiInputStatusTextDyeBin(int input, int videoSource, bool valid, const QString& reference,
                                 const QString& format);
