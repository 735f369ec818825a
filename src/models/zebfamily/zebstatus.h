#pragma once

#include <QString>

#include "base/vyrtypes.h"

// What the ZEB and FS-WISP report in status registers 10 to 22, decoded from
// the register image, and the texts the panels make of it.
struct ZebStatus
{
    // Register 10: the SDI input's presence bits 7-6 (present when both are
    // set), its family (0 HD, 1 SD, 2 high-rate 1080p) and its format code in
    // the family.
    int32 mSdiPresence = 0;
    bool mSdiPresent = false;
    int32 mSdiFamily = 0;
    int32 mSdiCode = 0;
    // Register 11: the 1000/1001 rates, and the SD line standard (2: 525).
    bool mSdiFractional = false;
    int32 mSdLines = 0;
    // Registers 12 and 13: the reference.
    int32 mRefRate = 0;
    int32 mRefLines = 0;
    bool mRefProgressive = false;
    bool mRefPresent = false;
    // Registers 14 and 15: what the converter applies (the block's codes).
    int32 mDownconvert = 0;
    int32 mUpconvert = 0;
    int32 mGenlock = 0;
    int32 mAspectConvert = 0;
    bool mOutputBlack = false;
    bool mOutputFrozen = false;
    bool mOutputPsf = false;
    // Registers 16 and 17: rate codes of input and output, the output format.
    int32 mInputRate = 0;
    int32 mOutputRate = 0;
    int32 mOutputFormat = 0;
    bool mOutputWide = false;
    // Register 18: the HDMI output and the USB-control switch.
    int32 mHdmiColorRange = 0;
    int32 mHdmiColorSpace = 0;
    int32 mHdmiProtocol = 0;
    bool mHdmiOk = false;
    bool mUsbControl = false;
    // Register 19: analog audio pair, HDMI audio channels, the LED (1 green,
    // 2 red, 3 amber, 0 off).
    int32 mAnalogPair = 0;
    int32 mHdmiAudio = 0;
    int32 mLed = 0;
    // Register 22: the SDI input carries PsF.
    bool mSdiPsf = false;

    // From a register image of at least 32 bytes; a null image gives the
    // defaults above.
    static ZebStatus Parse(const uint8* registers);
};

namespace ZebTexts
{
// The SDI input as "1080i59.94", "720PsF30", "625i50" or "No Video".
QString SdiInFormat(const ZebStatus& status);
// The reference as "1080i59.94", "720p50" or "No Ref".
QString RefInFormat(const ZebStatus& status);
// An output format and rate code as "1080i59.94", "1080psf29.97", "2Kx1080p24".
QString VidFormatString(uint8 format, uint8 rate, bool psf, bool wide);
// The output-format status beside the output-format control.
QString OutputFormatStatus(const ZebStatus& status);
QString GenlockStatus(int genlock);
QString UpconvertStatus(int upconvert);
QString DownconvertStatus(int downconvert);
QString AspectConvertStatus(int aspect);
QString LossOfInputStatus(int lossOfInputMode);
} // namespace ZebTexts
