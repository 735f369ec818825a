#pragma once

#include <QString>

#include <array>
#include <optional>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CRuk12G;

// What the RUK-12G's status registers say, as the texts and colours of the
// panel's labels (StatusText): decoded by a pure function from the block's
// parsed status members (and its settings, which decide what is coloured),
// then painted.

// "1920x1080p59.94" from the HDMI input's raster, scan and rate codes;
// "Unknown Video Format" when the raster or the rate has no text.
QString GetVideoInFormatRuk12G(int raster, int scan, int rate);
// The SDI output's format: "1920x1080p60", with " 3G-B" or " 3G-A" at the
// 3 Gb/s link rate (rateClass 2); "psf" for a PsF output.
QString GetVideoOutFormatRuk12G(bool levelB, int rateClass, int raster, int scan, int rate,
                                bool psf);

struct CRuk12GStatusView
{
    // HDMI input
    StatusText mInProtocol, mInFormat, mInColorSpace, mInBitDepth, mInColorRange, mInRangeStatus,
        mInLineRate;
    QString mLockLed; // the picture's resource name, "ledgreendot", ...

    // SDI 1, SDI 2 and the optical output show the same signal.
    static constexpr int kOutputs = 3;
    std::array<StatusText, kOutputs> mOutFormat, mOutColorDepth, mOutHdr;
    StatusText mOutColorSpace, mOutBitDepth, mOutRange, mOutCrop, mOut3gMode, mOutPsf;
    StatusText mEotfStatus, mColorimetryStatus;

    // Audio
    StatusText mAudioIn, mAudioOut, mAudioOut2, mAudioProc, mAudioUnsup;

    // The HDMI input's HDR infoframe. Without an infoframe (but with input)
    // the luminances keep what the last one said: none here.
    StatusText mHdrDetected, mHdrIn;
    std::optional<StatusText> mMaxLum, mMinLum, mMaxCll, mMaxFall;
    // In the order x0, y0, x1, y1, x2, y2, white x, white y.
    std::array<StatusText, 8> mChromaticities;

    // The latched diagnostics, register 208 bits 5 down to 0, and the
    // decider's memory calibration.
    std::array<StatusText, 6> mLatch;
    StatusText mDdrCalibration;
};

// block holds the status that ParseHardwareStatusRegisters last found and
// the settings last read; developer fills the line rate.
CRuk12GStatusView DecodeRuk12GStatus(const CRuk12G& block, bool developer);
