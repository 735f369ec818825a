#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"

// What the scan converters of the KIV kind (KIV, KIV-DP, KIV-DVI, KIV-HDMI,
// KIV-SDI) report alike, as fields: a record of status registers counted
// from the reference's register (the KIV's 42; the KIV-DP's, KIV-DVI's and
// KIV-HDMI's 57; the KIV-SDI's 46), the genlock register 20 and the FPGA
// version in registers 1 and 2.
struct VikStatusFields
{
    // Record register 0: the reference.
    bool mRefPresent = false;
    int32 mRefStandard = 0; // 1 720p, 2 525i, 3 625i, 4 1080p; any other 1080i
    int32 mRefRate = 0;     // the frame-rate code
    // Record register 1: the input is connected.
    bool mInputPresent = false;
    // Record register 11, the input timing's signal byte.
    bool mInputTwoChannels = false; // the input's audio has 2 channels, else 8
    bool mInputDvi = false;         // a DVI source (the KIV-DP: a rate in whole hertz)
    int32 mGenlockState = 0;        // 0 locking, 1 to the input, 2 to the reference, 3 free run
    bool mOutputDisconnected = false;
    // Record register 17: the input's rate exceeds what the converter takes
    // (the rotating models).
    bool mInputOverRate = false;
    // Register 20: the stored input timing fits the input, and the genlock
    // asked for (0 Auto, 1 the input, 2 the reference, 3 free run).
    bool mTimingMatches = false;
    int32 mGenlockSource = 0;
    // Registers 1 and 2.
    int32 mFpgaMajor = 0;
    int32 mFpgaMinor = 0;

    // The fields from the register image, the record at its first register.
    static VikStatusFields Parse(const uint8* registers, uint8 record);
};

// Registers of the record, counted from its first: the input's, the signal
// byte (with the lock state that blocks the output delays) and the input's
// frame period (three bytes, low first: a count of 27 MHz periods).
constexpr uint8 kVikInputRegister = 1;
constexpr uint8 kVikSignalRegister = 11;
constexpr uint8 kVikPeriodRegister = 12;
// The record's last register: the input's rate.
constexpr uint8 kVikOverRateRegister = 17;
// The genlock register, outside the record.
constexpr uint8 kVikGenlockRegister = 20;

// The two fields a status pass reads right after its load, each alone:
// whether the stored timing fits the input, and whether there is an input.
inline constexpr CStatusField<VikStatusFields> kVikTimingMatchesRow =
    StatusField(&VikStatusFields::mTimingMatches, Bits(kVikGenlockRegister, 0x40));
inline constexpr CStatusField<VikStatusFields> kVikInputPresentRow =
    StatusField(&VikStatusFields::mInputPresent, Bits(kVikInputRegister, 0x80));

// The FPGA version and the genlock register.
inline constexpr CStatusField<VikStatusFields> kVikStatusRows[] = {
    StatusField(&VikStatusFields::mFpgaMajor, Bits(1, 0xFF)),
    StatusField(&VikStatusFields::mFpgaMinor, Bits(2, 0xFF)),
    kVikTimingMatchesRow,
    StatusField(&VikStatusFields::mGenlockSource, Bits(kVikGenlockRegister, 0x06)),
};
static_assert(IsSoundStatusTable(kVikStatusRows));

// The record, registers counted from its first.
inline constexpr CStatusField<VikStatusFields> kVikRecordRows[] = {
    StatusField(&VikStatusFields::mRefPresent, Bits(0, 0x80)),
    StatusField(&VikStatusFields::mRefStandard, Bits(0, 0x70)),
    StatusField(&VikStatusFields::mRefRate, Bits(0, 0x0F)),
    kVikInputPresentRow,
    StatusField(&VikStatusFields::mInputTwoChannels, Bits(kVikSignalRegister, 0x80)),
    StatusField(&VikStatusFields::mInputDvi, Bits(kVikSignalRegister, 0x40)),
    StatusField(&VikStatusFields::mGenlockState, Bits(kVikSignalRegister, 0x30)),
    StatusField(&VikStatusFields::mOutputDisconnected, Bits(kVikSignalRegister, 0x08)),
    StatusField(&VikStatusFields::mInputOverRate, Bits(kVikOverRateRegister, 0x80)),
};
static_assert(IsSoundStatusTable(kVikRecordRows));

// The fields with the texts the panels paint; ScanPanel::ShowGenlockStatus
// paints the genlock part.
struct VikStatus : VikStatusFields
{
    QString mInputText;      // "HDMI 59.94Hz", "DVI 60Hz"
    QString mInputAudioText; // "No audio", "Audio 2Ch", "Audio 8Ch"
    QString mDviOutText;     // "DVI Connected" or "Disconnected"
    bool mDviOutConnected = false;
    QString mRefText;          // "1080i29.97", "No Ref"
    QString mGenlockText;      // the Genlock page's label
    QString mGenlockImageText; // the picture's label
    bool mGenlockWarning = false;
    QString mFpgaVersion; // "1.3"
};

// Where a converter of the KIV kind keeps its record, and how it names
// what it reports: the KIV's by default.
struct VikRegisterMap
{
    uint8 mRecord = 42;
    // Whether a DVI source names the input "DVI" (else it stays "HDMI").
    bool mNamesDviInput = true;
    const char* mOutputConnected = "DVI Connected";
    // The reference's text; null: VikRefInFormat.
    QString (*mRefText)(bool present, int32 standard, int32 rate) = nullptr;
};

// The input frame rate in hundredths of a hertz from a 24-bit count of 27 MHz
// periods per frame (byte 0 lowest); 0 for a count of 0.
int VikFrameRateHz100(uint8 low, uint8 mid, uint8 high);
// "HDMI 59.94Hz", "DVI 60Hz"; "--" for the rate of a count of 0.
QString VikInputProtocolString(bool dvi, uint8 low, uint8 mid, uint8 high);
// The same with the input's name and the whole-hertz rule apart.
QString ScanInputProtocolString(const QString& name, bool wholeHertz, uint8 low, uint8 mid,
                                uint8 high);
// The reference's format and rate ("1080i29.97"); "No Ref" without a reference.
QString VikRefInFormat(bool present, int32 standard, int32 rate);
// The same for the converters that name an interlaced reference by its field
// rate ("1080i59.94" for rate code 4), as the KIV-DP, KIV-DVI and KIV-HDMI do.
QString ScanRefInFormat(bool present, int32 standard, int32 rate);
VikStatus DecodeVikStatus(const uint8* registers, const VikRegisterMap& map = VikRegisterMap());
