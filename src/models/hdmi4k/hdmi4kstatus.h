#pragma once

// The status registers the 4K HDMI-output converters (PAV-4K, PAV-4K-P,
// TULVA) report alike: the FPGA's version, the four SDI inputs, the source
// the converter makes of them, the HDMI output and the inputs' LEDs. What a
// model reports besides is its own block's.

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statusfield.h"

// One SDI input, from its four registers at 48 + 4 n: the format codes every
// input of the family reports, and these.
struct Hdmi4kSdiInput : SdiInputFormatCodes
{
    bool mLevelB = false; // + 0, bit 7: a 3G level-B stream
    bool mTwoSi = false;  // + 1, bit 4: two-sample interleave, else quadrants
    int32 mPresence = 0;  // bits 3-2: 3 while the input carries video
    int32 mLinkRate = 0;  // bits 1-0: 2 on a 3G link

    bool HasVideo() const { return mPresence == 3; }
    bool IsThreeG() const { return HasVideo() && mLinkRate == 2; }
};

class CHdmi4kStatus
{
public:
    static constexpr int kSdiInputs = 4;

    // The first of SDI input n's four registers (0 to 3).
    static constexpr uint8 SdiInputRegister(int n) { return uint8(48 + 4 * n); }

    // Decodes the shared registers of the 256-byte register image, which
    // must not be null.
    void ParseHdmi4kStatus(const uint8* registers);

    // Registers 1 and 2: the FPGA's version.
    int32 mFpgaVersionMajor = 0;
    int32 mFpgaVersionMinor = 0;
    // Registers 48 to 63, input by input.
    std::array<Hdmi4kSdiInput, kSdiInputs> mSdiInputs{};
    // Registers 64 and 65: the picture the converter finds on its inputs.
    bool mDetectedTwoSi = false;
    int32 mDetectedBitDepth = 0;   // kSdiHdmiBitDepthTexts
    int32 mDetectedColorSpace = 0; // kSdiHdmiInColorSpaceTexts
    int32 mDetectedScan = 0;       // kSdiHdmiScanTexts
    int32 mDetectedLinkMode = 0;   // kSdiHdmiLinkModeTexts
    int32 mDetectedSource = 0;     // kSdiHdmiSourceTexts
    // Registers 66, 67 and 69: the HDMI output.
    int32 mHdmiOutBitDepth = 0;   // 0 24, 1 30, 2 36 bits per pixel
    int32 mHdmiOutColorSpace = 0; // kSdiHdmiOutColorSpaceTexts
    int32 mHdmiOutRate = 0;       // the frame-rate code
    bool mHdmiOutFullRange = false;
    bool mHdmiSinkPresent = false;
    bool mHdmiOutIsHdmi = false; // else DVI
    bool mHdmiOutCrop = false;   // the 2K centre cut
    int32 mHdmiOutFormat = 0;    // the raster code
    bool mHdmiOutEightChannels = false;
    // Register 78: each input's LED (1 green, 2 red, 3 amber, else off).
    int32 mSdiInLed[kStatusLinks] = {};

    // The source is a 4K picture over four inputs or over two 3G ones, so
    // the inputs' mapping counts.
    bool IsQuadSource() const { return mDetectedSource == 1 || mDetectedSource == 2; }
};

// The rows of CHdmi4kStatus, in register order.
inline constexpr CStatusField<CHdmi4kStatus> kHdmi4kStatusRows[] = {
    StatusField(&CHdmi4kStatus::mFpgaVersionMajor, Bits(1, 0xFF)),
    StatusField(&CHdmi4kStatus::mFpgaVersionMinor, Bits(2, 0xFF)),
    StatusField(&CHdmi4kStatus::mDetectedTwoSi, Bits(64, 0x40)),
    StatusField(&CHdmi4kStatus::mDetectedBitDepth, Bits(64, 0x30)),
    StatusField(&CHdmi4kStatus::mDetectedColorSpace, Bits(64, 0x0C)),
    StatusField(&CHdmi4kStatus::mDetectedScan, Bits(64, 0x03)),
    StatusField(&CHdmi4kStatus::mDetectedLinkMode, Bits(65, 0x30)),
    StatusField(&CHdmi4kStatus::mDetectedSource, Bits(65, 0x07)),
    StatusField(&CHdmi4kStatus::mHdmiOutBitDepth, Bits(66, 0xC0)),
    StatusField(&CHdmi4kStatus::mHdmiOutColorSpace, Bits(66, 0x30)),
    StatusField(&CHdmi4kStatus::mHdmiOutRate, Bits(66, 0x0F)),
    StatusField(&CHdmi4kStatus::mHdmiOutFullRange, Bits(67, 0x80)),
    StatusField(&CHdmi4kStatus::mHdmiSinkPresent, Bits(67, 0x40)),
    StatusField(&CHdmi4kStatus::mHdmiOutIsHdmi, Bits(67, 0x20)),
    StatusField(&CHdmi4kStatus::mHdmiOutCrop, Bits(67, 0x10)),
    StatusField(&CHdmi4kStatus::mHdmiOutFormat, Bits(67, 0x0F)),
    StatusField(&CHdmi4kStatus::mHdmiOutEightChannels, Bits(69, 0x80)),
    StatusField(&CHdmi4kStatus::mSdiInLed, 0, Bits(78, 0x03)),
    StatusField(&CHdmi4kStatus::mSdiInLed, 1, Bits(78, 0x0C)),
    StatusField(&CHdmi4kStatus::mSdiInLed, 2, Bits(78, 0x30)),
    StatusField(&CHdmi4kStatus::mSdiInLed, 3, Bits(78, 0xC0)),
};
static_assert(IsSoundStatusTable(kHdmi4kStatusRows));

// One SDI input's own rows beside kSdiInputFormatRows, registers counted
// from its first: 48 + 4 n for input n.
inline constexpr CStatusField<Hdmi4kSdiInput> kHdmi4kSdiInputRows[] = {
    StatusField(&Hdmi4kSdiInput::mLevelB, Bits(0, 0x80)),
    StatusField(&Hdmi4kSdiInput::mTwoSi, Bits(1, 0x10)),
    StatusField(&Hdmi4kSdiInput::mPresence, Bits(1, 0x0C)),
    StatusField(&Hdmi4kSdiInput::mLinkRate, Bits(1, 0x03)),
};
static_assert(IsSoundStatusTable(kHdmi4kSdiInputRows));
static_assert(ShareNoBit(kHdmi4kSdiInputRows, kSdiInputFormatRows));

// A model's own status rows read none of the bits the family's rows read, so
// its block's tables together read each bit once.
template <class Rows> constexpr bool ReadsNoFamilyBit(const Rows& rows)
{
    if (!ShareNoBit(rows, kHdmi4kStatusRows))
        return false;
    for (int n = 0; n < CHdmi4kStatus::kSdiInputs; ++n)
    {
        const uint8 first = CHdmi4kStatus::SdiInputRegister(n);
        if (!ShareNoBit(rows, kHdmi4kSdiInputRows, first) ||
            !ShareNoBit(rows, kSdiInputFormatRows, first))
            return false;
    }
    return true;
}

// SDI input n's format ("1920x1080p30  3G-B", as VideoInFormatText writes
// it), or noVideo while the input carries none.
QString SdiInputFormatText(const CHdmi4kStatus& status, int n, const QString& noVideo);
