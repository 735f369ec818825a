#pragma once

#include <QString>

#include "base/vyrtypes.h"

// The status the scan converters of the KIV kind (KIV, KIV-DP, KIV-DVI,
// KIV-HDMI, KIV-SDI) tell in their registers alone, decoded without a widget
// in sight; the panels paint it, ScanPanel::ShowGenlockStatus the genlock part.
struct VikStatus
{
    bool mInputPresent = false; // register 43 bit 7
    QString mInputText;         // "HDMI 59.94Hz", "DVI 60Hz"
    QString mInputAudioText;    // "No audio", "Audio 2Ch", "Audio 8Ch"
    QString mDviOutText;        // "DVI Connected" or "Disconnected"
    bool mDviOutConnected = false;
    bool mRefPresent = false;  // register 42 bit 7
    QString mRefText;          // "1080i29.97", "No Ref"
    int mGenlockSource = 0;    // register 20 bits 1-2
    int mGenlockState = 0;     // register 53 bits 4-5
    QString mGenlockText;      // the Genlock page's label
    QString mGenlockImageText; // the picture's label
    bool mGenlockWarning = false;
    QString mFpgaVersion; // "1.3"
};

// Where a converter of the KIV kind keeps its status: the KIV's registers by
// default; the KIV-DVI and KIV-HDMI keep the same bits further up.
struct VikRegisterMap
{
    uint8 mReference = 42; // bit 7 present, bits 4-6 standard, bits 0-3 rate
    uint8 mInput = 43;     // bit 7 connected
    uint8 mFlags = 53;     // audio, DVI source, lock state, output
    uint8 mPeriod = 54;    // three bytes, low first
    // Whether a DVI source names the input "DVI" (else it stays "HDMI").
    bool mNamesDviInput = true;
    const char* mOutputConnected = "DVI Connected";
    // The reference text of the register's value and presence.
    QString (*mRefText)(uint8 reference, bool present) = nullptr; // null: VikRefInFormat
};

// The input frame rate in hundredths of a hertz from a 24-bit count of 27 MHz
// periods per frame (byte 0 lowest); 0 for a count of 0.
int VikFrameRateHz100(uint8 low, uint8 mid, uint8 high);
// "HDMI 59.94Hz", "DVI 60Hz"; "--" for the rate of a count of 0.
QString VikInputProtocolString(bool dvi, uint8 low, uint8 mid, uint8 high);
// The same with the input's name and the whole-hertz rule apart.
QString ScanInputProtocolString(const QString& name, bool wholeHertz, uint8 low, uint8 mid,
                                uint8 high);
// Reference format and rate from register 42; "No Ref" without a reference.
QString VikRefInFormat(uint8 register42, bool refPresent);
// The same for the converters that name an interlaced reference by its field
// rate ("1080i59.94" for code 4), as the KIV-DP, KIV-DVI and KIV-HDMI do.
QString ScanRefInFormat(uint8 reference, bool refPresent);
VikStatus DecodeVikStatus(const uint8* mirror, const VikRegisterMap& map = VikRegisterMap());
