#pragma once

#include <QString>

#include "base/vyrtypes.h"

class CFenwix4;

// What the FENWIX4 reports in status registers 10 to 22, decoded from the
// register image, and the texts the panel makes of it.
struct Fenwix4Status
{
    // Register 10: the SDI input's presence bits 7-6 (present when both are
    // set), its family (0 HD, 1 SD, 2 high-rate 1080p, 3 none) and its code.
    int32 mSdiPresence = 0;
    bool mSdiPresent = false;
    int32 mSdiFamily = 0;
    int32 mSdiCode = 0;
    bool mSdiFractional = false;
    int32 mSdLines = 0; // 2: 525 lines
    // Register 12: USB control, and the converter's own settings.
    bool mUsbControl = false;
    int32 mOwnGraticule = 0;
    int32 mOwnFocus = 0;
    int32 mOwnPedestal = 0;
    bool mOwnRgb = false;
    int32 mOwnFormat = 0; // 1 component
    int32 mDownconvert = 0;
    bool mOutputPsf = false;
    int32 mAspectConvert = 0;
    int32 mOutputRate = 0;
    int32 mOutputFormat = 0;
    bool mOutputWide = false;
    int32 mLed = 0;
    int32 mGraticule = 0; // register 22 bit 7, under USB control

    // From a register image of at least 23 bytes; null gives the defaults.
    static Fenwix4Status Parse(const uint8* registers);
};

// The SDI input as the FENWIX4 names it (frame rates: "1080i29.97").
struct Fenwix4Input
{
    QString mText;
    bool mHd = false;
    bool mSd = false;
    bool mPresent = false;
};

// What the analog output carries by the block's settings.
struct Fenwix4AnalogOutput
{
    bool mComposite = false;
    QString mConnectors[3];
    QString mColorSpace;
};

namespace Fenwix4Texts
{
Fenwix4Input SdiInFormat(const Fenwix4Status& status);
// The output format and rate; is525 tells a 525-line output.
QString VidFormatString(uint8 format, uint8 rate, bool psf, bool wide, bool& is525);
Fenwix4AnalogOutput AnalogOutput(const CFenwix4& block);
} // namespace Fenwix4Texts
