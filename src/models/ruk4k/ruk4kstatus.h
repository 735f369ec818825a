#pragma once

// What the RUK-4K's status registers say, as the texts and colours of the
// panel's status labels: decoded from the block's status members into plain
// fields here, painted by the panel.

#include <QString>

#include <optional>

#include "widgets/statuslabel.h"

class CRuk4k;

// "3840x2160p59.94" from the input's raster, scan, width, rate and
// fractional codes; "Unknown Video Format" for a raster or rate without a text.
QString GetVideoInFormatRuk4k(int raster, int scan, int width, int rate, bool fractional);
// "1920x1080p59.94 3G-A" for one output link ("... " with no link text);
// "Unknown Video Format" for a raster or rate without a text.
QString GetVideoOutFormatRuk4k(int linkRate, bool levelB, int raster, int scan, int width, int rate,
                               bool fractional, bool psf, bool hdDualLink);

// One label: its text (none: the label keeps the one it shows) and its colour.
struct CRuk4kLabel
{
    std::optional<QString> mText;
    StatusColour mColour = kStatusDarkRed;
};

// Every status label of the panel, by the widget it goes to.
struct CRuk4kStatusView
{
    int mInputClass = 0; // the input LED: 0 off, 1 SD, 2 HD, 3 UHD

    CRuk4kLabel mHdmiInProtocol;
    CRuk4kLabel mHdmiInFormat;
    CRuk4kLabel mHdmiInColorSpace;
    CRuk4kLabel mHdmiInBitDepth;
    CRuk4kLabel mPcmAudio;
    CRuk4kLabel mInputRGBRange;

    CRuk4kLabel mSdiOutFormat[4];
    CRuk4kLabel mSdiOutColorSpace[4];
    CRuk4kLabel mSdiOutHdr[4];
    CRuk4kLabel mSdiOutMapping[4];

    CRuk4kLabel mOutputColorSpace;
    CRuk4kLabel mOutputRGBRange;
    CRuk4kLabel mOutput3GSDIMode;
    CRuk4kLabel mOutputEnablePtoPsF;
    CRuk4kLabel mOutputDaFunction;
    CRuk4kLabel mOutputLFR;
    CRuk4kLabel mOutput2kCenterCut;
    CRuk4kLabel mOutputMapping;

    CRuk4kLabel mHdrInSummary; // on the picture
    CRuk4kLabel mHdrInfoFrame; // "YES" or "NO"
    // Red x, y; green x, y; blue x, y (primaries 2, 0, 1); white point x, y;
    // mastering luminance min, max; MaxCLL, MaxFALL.
    CRuk4kLabel mHdrValues[12];
    CRuk4kLabel mOutputEotf;
    CRuk4kLabel mOutputColorimetry;
};

// The view of the block's last parsed status and its settings.
CRuk4kStatusView Ruk4kStatusView(const CRuk4k& block);
