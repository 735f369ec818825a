#pragma once

#include <QString>

#include "base/vyrtypes.h"

class CKivSdi;

// What the KIV-SDI's status shows, decoded without a widget in sight; the
// panel paints it.

// The SDI input from register 47 (bits 4-6 format, 0-3 rate) and the
// 2048x1556 progressive flag (register 69 bit 7): raster and scan, a line
// break, the rate ("1920x1080i\n59.94", "1920x1080PsF\n24").
QString KivSdiInputText(uint8 register47, bool progressive2k);

// The state the HDMI/DVI output reports beside each of its selectors.
struct KivSdiHdmiOutTexts
{
    QString mProtocol; // "HDMI" or "DVI"
    QString mFormat;   // "422 YCbCr", "444 RGB", "444 YCbCr"
    QString mRange;    // "SMPTE", "Full"; "------" where only RGB has a range
    QString mBitDepth; // "10-Bit" or "8-Bit"
    bool mRangeKnown;  // false for "------"
};
KivSdiHdmiOutTexts DecodeKivSdiHdmiOut(const CKivSdi& block);

// An audio output's picture label ("Audio:\nCh1-2") and map status ("Ch1-2"):
// muted, all eight channels, or the pair 0-3; any other pair shows "???".
struct KivSdiAudioTexts
{
    QString mPicture;
    QString mMap;
};
KivSdiAudioTexts KivSdiAudioMapTexts(bool muted, bool allEight, int pair);
