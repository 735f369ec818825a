#pragma once

#include <QString>

#include <array>
#include <optional>

#include "base/vyrtypes.h"

class CRuk12G;

// What the RUK-12G's status registers say, as the texts and colours of the
// panel's labels: decoded by a pure function from the block's parsed status
// members (and its settings, which decide what is coloured), then painted.

// "1920x1080p59.94" from the HDMI input's raster, scan and rate codes;
// "Unknown Video Format" when the raster or the rate has no text.
QString GetVideoInFormatRuk12G(int raster, int scan, int rate);
// The SDI output's format: "1920x1080p60", with " 3G-B" or " 3G-A" at the
// 3 Gb/s link rate (rateClass 2); "psf" for a PsF output.
QString GetVideoOutFormatRuk12G(bool levelB, int rateClass, int raster, int scan, int rate,
                                bool psf);

// One label: its text (none: the label keeps the one it shows) and its
// SetStatusColor colour, or no colour at all.
struct CRuk12GLabelState
{
    std::optional<QString> mText;
    bool mOk = true;
    bool mActive = true;
    bool mColoured = true;
};

struct CRuk12GStatusView
{
    // HDMI input
    CRuk12GLabelState mInProtocol, mInFormat, mInColorSpace, mInBitDepth, mInColorRange,
        mInRangeStatus, mInLineRate;
    QString mLockLed; // the picture's resource name, "ledgreendot", ...

    // SDI 1, SDI 2 and the optical output show the same signal.
    static constexpr int kOutputs = 3;
    std::array<CRuk12GLabelState, kOutputs> mOutFormat, mOutColorDepth, mOutHdr;
    CRuk12GLabelState mOutColorSpace, mOutBitDepth, mOutRange, mOutCrop, mOut3gMode, mOutPsf;
    CRuk12GLabelState mEotfStatus, mColorimetryStatus;

    // Audio
    CRuk12GLabelState mAudioIn, mAudioOut, mAudioOut2, mAudioProc, mAudioUnsup;

    // The HDMI input's HDR infoframe: the eight chromaticities in the order
    // x0, y0, x1, y1, x2, y2, white x, white y.
    CRuk12GLabelState mHdrDetected, mHdrIn, mMaxLum, mMinLum, mMaxCll, mMaxFall;
    std::array<CRuk12GLabelState, 8> mChromaticities;

    // The latched diagnostics, register 208 bits 5 down to 0, and the
    // decider's memory calibration.
    std::array<CRuk12GLabelState, 6> mLatch;
    CRuk12GLabelState mDdrCalibration;
};

// block holds the status that ParseHardwareStatusRegisters found in
// registers (the 256-byte image it parsed) and the settings last read;
// developer fills the line rate.
CRuk12GStatusView DecodeRuk12GStatus(const CRuk12G& block, const uint8* registers, bool developer);
