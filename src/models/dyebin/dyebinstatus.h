#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CDyeBin;

// The DYE-BIN's status registers 0 to 63 decoded for the panel's labels. Texts of the
// setting controls themselves (video source, RGB range, audio source) are the panel's.
struct DyeBinStatus
{
    bool inputValid = false; // SDI input 1 carries a valid signal
    bool hdmiConnected = false;
    bool remoteControl = false; // register 24 bit 0: the converter takes this program's settings
    StatusText inputColorSpace, inputBitDepth, inputVideoFormat;
    StatusText hdmiBitDepth, hdmiRange, hdmiProtocol, hdmiCrop;
    StatusText sdiRange, sdiPsFMode, sdiPassThrough, sdiLevel;
    StatusText audioChannels, lutRange;
    StatusText sdiIn1Link, sdiIn2Link, sdiIn1Format, sdiIn2Format;
    StatusText connect, hdmiOutFormat, hdmiColorSpace, imageCrop, hdmiAudio, sdiOutFormat;
    int led = 0;
};

DyeBinStatus DecodeDyeBinStatus(const uint8* registers, const CDyeBin& block);
QString GetDyeBinSDIOutFormat(const uint8* registers, uint8 formatReg, uint8 rateReg,
                              uint8 scanReg);
QString GetSdiInStatusDyeBin(bool valid, bool match, bool showLink, int linkMode);
// The link line of SDI input 1 or 2 for the video source (0 SDI 1, 1 SDI 1+2).
QString SdiInputStatusTextDyeBin(int input, int videoSource, bool valid, const QString& reference,
                                 const QString& format);
