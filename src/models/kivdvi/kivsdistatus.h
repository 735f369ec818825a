#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"
#include "models/scan/scanstatus.h"

class CKivSdi;

// What the KIV-SDI's status shows, decoded without a widget in sight; the
// panel paints it.

// The SDI input as the KIV-SDI reports it beside the scan converters'
// record (VikStatusFields, from register 46): its raster and rate in the
// record's input register 47, and whether a 2048x1556 input is progressive
// (register 69).
struct KivSdiInputStatus
{
    // The first register of the KIV-SDI's scan converter record.
    static constexpr uint8 kRecord = 46;

    int32 mFormat = 0; // the raster code (5: 2048x1556)
    int32 mRate = 0;   // the frame-rate code; 0 unknown
    bool mProgressive2k = false;

    static KivSdiInputStatus Parse(const uint8* registers);
};

inline constexpr CStatusField<KivSdiInputStatus> kKivSdiInputRows[] = {
    StatusField(&KivSdiInputStatus::mFormat,
                Bits(KivSdiInputStatus::kRecord + kVikInputRegister, 0x70)),
    StatusField(&KivSdiInputStatus::mRate,
                Bits(KivSdiInputStatus::kRecord + kVikInputRegister, 0x0F)),
    StatusField(&KivSdiInputStatus::mProgressive2k, Bits(69, 0x80)),
};
static_assert(IsSoundStatusTable(kKivSdiInputRows));
static_assert(ShareNoBit(kKivSdiInputRows, kVikRecordRows, KivSdiInputStatus::kRecord));
static_assert(ShareNoBit(kKivSdiInputRows, kVikStatusRows));

// The SDI input's raster and scan, a line break, the rate
// ("1920x1080i\n59.94", "1920x1080PsF\n24"), from its raster and rate codes.
QString KivSdiInputText(int32 format, int32 rate, bool progressive2k);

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
