/*
 * Translates between three analog input settings and the one byte that carries them, and decodes
 * the converter's status registers. Unpack restores what Pack wrote only for combinations the
 * converter can keep, so CarriesPedestal decides both what EncodeSettings sends and, through
 * NoPedestalWhy, when KeepOfferedValues replaces a preset's pedestal. ParseHardwareStatusRegisters
 * fills the status fields; the three status getters then choose between the stored settings and
 * the switches by the USB-control bit, so their answers are as recent as the last parse.
 */
#include "models/q9/q9digitalblock.h"

#include <QCoreApplication>

#include "models/common/statusfield.h"

namespace
{
// Byte 3 of the block.
constexpr uint8 kComponentBit = 0x02;
constexpr uint8 kRgbBit = 0x04;
constexpr uint8 kPedestalOnBit = 0x08;
constexpr uint8 kPedestalOffBit = 0x10;
constexpr uint8 kSVideoBit = 0x40;

// ADC status code (register 7 bits 4..0) to ADC mode.
constexpr CQ9Digital::AdcMode kAdcModeOfCode[32] = {
    CQ9Digital::kAdcMode_525i60_Betacam,    // 0
    CQ9Digital::kAdcMode_525i60_SMPTE,      // 1
    CQ9Digital::kAdcMode_525i60_SVideo,     // 2
    CQ9Digital::kAdcMode_525i60_NTSC,       // 3
    CQ9Digital::kAdcMode_525i60_BetacamJ,   // 4
    CQ9Digital::kAdcMode_Unknown,           // 5
    CQ9Digital::kAdcMode_525i60_SVideoJ,    // 6
    CQ9Digital::kAdcMode_525i60_NTSCJ,      // 7
    CQ9Digital::kAdcMode_1080psf24_SMPTE,   // 8
    CQ9Digital::kAdcMode_576i50_SMPTE,      // 9
    CQ9Digital::kAdcMode_576i50_SVideo,     // 10
    CQ9Digital::kAdcMode_576i50_PAL,        // 11
    CQ9Digital::kAdcMode_720p60_SMPTE,      // 12
    CQ9Digital::kAdcMode_1080i60_SMPTE,     // 13
    CQ9Digital::kAdcMode_720p50_SMPTE,      // 14
    CQ9Digital::kAdcMode_1080i50_SMPTE,     // 15
    CQ9Digital::kAdcMode_525i60_RGB,        // 16
    CQ9Digital::kAdcMode_525i60_RGBSMPTE,   // 17
    CQ9Digital::kAdcMode_Unknown,           // 18
    CQ9Digital::kAdcMode_Unknown,           // 19
    CQ9Digital::kAdcMode_525i60_RGBNoSetup, // 20
    CQ9Digital::kAdcMode_525i60_RGBSMPTE,   // 21
    CQ9Digital::kAdcMode_Unknown,           // 22
    CQ9Digital::kAdcMode_Unknown,           // 23
    CQ9Digital::kAdcMode_1080psf24_RGB,     // 24
    CQ9Digital::kAdcMode_576i50_RGB,        // 25
    CQ9Digital::kAdcMode_Unknown,           // 26
    CQ9Digital::kAdcMode_Unknown,           // 27
    CQ9Digital::kAdcMode_720p60_RGB,        // 28
    CQ9Digital::kAdcMode_1080i60_RGB,       // 29
    CQ9Digital::kAdcMode_720p50_RGB,        // 30
    CQ9Digital::kAdcMode_1080i50_RGB,       // 31
};

// In preset-key order; Pack and Unpack code them into byte 3.
constexpr CBlockField kQ9DigitalFields[] = {
    Field(&CQ9Digital::mInputFormat, "_inputFormat", kNotOnWire, CQ9Digital::kInputFormat_Composite,
          Range(0, 2))
        .Named("Input > Format"),
    Field(&CQ9Digital::mInputColorSpace, "_inputColorSpace", kNotOnWire, kInputColorSpace_RGB,
          Range(0, 2))
        .Named("Input > Color Space"),
    Field(&CQ9Digital::mInputPedestal, "_inputPedestal", kNotOnWire, CQ9Digital::kInputPedestal_Off,
          Range(0, 1))
        .NonZeroIsOn()
        .Named("Input > Pedestal"),
};
static_assert(IsSoundFieldTable(kQ9DigitalFields, CQ9Digital::kBlockLength));

// Registers 3, 5 and 7.
constexpr CStatusField<CQ9Digital> kQ9DigitalOwnStatus[] = {
    StatusField(&CQ9Digital::mStatusLocked, Bits(3, 0x80)),
    StatusField(&CQ9Digital::mAdcInputDetected, Bits(7, 0x40)),
    StatusField(&CQ9Digital::mAdcWholeRate, Bits(7, 0x20)),
    StatusField(&CQ9Digital::mAdcModeCode, Bits(7, 0x1F)),
};
// The six shared rows come first, then the four above. As an example, 0x6C in register 7 means
// input detected, whole rate and code 12, which the table above turns into 720p60 SMPTE.
constexpr auto kQ9DigitalStatus = Q9::StatusFields(kQ9DigitalOwnStatus);
static_assert(IsSoundStatusTable(kQ9DigitalStatus));
} // namespace

CQ9Digital::CQ9Digital(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockLength, kQ9DigitalFields)
{
    ClearToFactoryDefaults();
}

CQ9Digital::~CQ9Digital() = default;

bool CQ9Digital::CarriesPedestal(int32 format, int32 colorSpace)
{
    // Any colour space but RGB and Betacam is sent as SMPTE.
    const bool betacam = colorSpace == kInputColorSpace_Beta;
    if (colorSpace != kInputColorSpace_RGB && !betacam)
        return false;
    return format == kInputFormat_Composite || format == kInputFormat_SVideo ||
           (format == kInputFormat_Component && betacam);
}

// S-Video, RGB and On give 0x40 + 0x04 + 0x08 = 0x4C; Component, Betacam and Off give 0x02 + 0x10
// = 0x12; Composite with SMPTE gives 0x00. Composite has no bit of its own: it is the absence of
// the other two format bits.
uint8 CQ9Digital::EncodeSettings() const
{
    // The converter reads the pedestal only where the input carries one.
    // Composite and S-Video without a pedestal bit are what the converter
    // reads as SMPTE (either bit reads back as Betacam).
    const bool pedestalOn = mInputPedestal != kInputPedestal_Off;
    const bool betacam = mInputColorSpace == kInputColorSpace_Beta;
    uint8 byte = 0;
    if (mInputFormat == kInputFormat_Component)
        byte |= kComponentBit;
    if (mInputColorSpace == kInputColorSpace_RGB)
        byte |= kRgbBit;
    if (mInputFormat == kInputFormat_SVideo)
        byte |= kSVideoBit;

    // Off is sent as a bit of its own, because a Betacam byte with neither pedestal bit would read
    // back as SMPTE.
    if (CarriesPedestal(mInputFormat, mInputColorSpace))
        byte |= pedestalOn ? kPedestalOnBit : kPedestalOffBit;
    else if (mInputFormat != kInputFormat_Component && betacam && pedestalOn)
        byte |= kPedestalOnBit; // a format past the list
    return byte;
}

void CQ9Digital::Pack(uint8* bytes) const
{
    // Only byte 3 is written; the other three bytes of the block stay as the caller passed them.
    bytes[kSettingsByte] = EncodeSettings();
}

void CQ9Digital::Unpack(const uint8* bytes)
{
    const uint8 byte = bytes[kSettingsByte];
    // The Component bit wins if the S-Video bit is set as well.
    if (byte & kComponentBit)
        mInputFormat = kInputFormat_Component;
    else if (byte & kSVideoBit)
        mInputFormat = kInputFormat_SVideo;
    else
        mInputFormat = kInputFormat_Composite;

    // RGB has to be tested before the pedestal bits, since RGB on Composite or S-Video sets one of
    // them too: 0x14 is Composite, RGB, Off, while 0x10 is Composite, Betacam, Off.
    if (byte & kRgbBit)
        mInputColorSpace = kInputColorSpace_RGB;
    else if (byte & (kPedestalOnBit | kPedestalOffBit))
        mInputColorSpace = kInputColorSpace_Beta;
    else
        mInputColorSpace = kInputColorSpace_SMPTE;

    // The Off bit is not consulted: a byte without the On bit reads as Off, which also covers the
    // inputs that carry no pedestal.
    mInputPedestal = (byte & kPedestalOnBit) ? kInputPedestal_On : kInputPedestal_Off;
}

QString CQ9Digital::NoPedestalWhy(int32 format, int32 colorSpace)
{
    if (CarriesPedestal(format, colorSpace))
        return QString();
    // RGB gets this far only with Component or a format outside the list, as Composite and S-Video
    // keep a pedestal with it.
    if (colorSpace == kInputColorSpace_RGB)
        return QCoreApplication::translate("MainWindow",
                                           "the converter keeps no pedestal with RGB on Component "
                                           "input");
    return QCoreApplication::translate("MainWindow",
                                       "the converter keeps no pedestal with YPbPr (SMPTE)");
}

void CQ9Digital::KeepOfferedValues(const QSettings& settings)
{
    // The verdict rests on the format and colour space members, so they must already hold the
    // preset's values here.
    const QString why = NoPedestalWhy(mInputFormat, mInputColorSpace);
    if (!why.isEmpty())
        ReplacePresetValues(settings, {"_inputPedestal"}, why);
}

CQ9Digital::AdcMode CQ9Digital::AdcModeOfCode(int code)
{
    // The range test keeps the index inside the 32 entries; a code outside them gives the same
    // Unknown as an unassigned one such as 5.
    return code >= 0 && code < 32 ? kAdcModeOfCode[code] : kAdcMode_Unknown;
}

void CQ9Digital::ParseHardwareStatusRegisters(const uint8* registers)
{
    if (!registers)
        return;
    // The raw codes must be read first, because the three lines below derive their values from
    // them. Rate codes 0 and 9 to 15 become 0.
    ReadStatusFields(*this, kQ9DigitalStatus, registers);
    mStatusFrameRate = Q9::FrameRateCode(mStatusRateCode);
    mAdcMode = AdcModeOfCode(mAdcModeCode);
    mAdcFractionalRate = mAdcWholeRate ? 0 : 1;
}

int CQ9Digital::GetInputFormatStatus() const
{
    if (mUsbControl)
        return mInputFormat;
    // Switch 2 acts on two settings at once. With switch 1 off, switch 2 on means Composite with
    // RGB; switch 2 off means S-Video, with switch 3 picking Betacam or SMPTE.
    if (mSwitchBit1)
        return kInputFormat_Component;
    return mSwitchBit2 ? kInputFormat_Composite : kInputFormat_SVideo;
}

int CQ9Digital::GetInputColorSpaceStatus() const
{
    return mUsbControl ? mInputColorSpace : Q9::ColorSpaceOfSwitches(mSwitchBit2, mSwitchBit3);
}

int CQ9Digital::GetInputPedestalStatus() const
{
    // Switch 3 converts to 1 or 0, the values of On and Off. With switch 2 off it also selects
    // Betacam, so under switch control Betacam and pedestal On come together.
    return mUsbControl ? mInputPedestal : mSwitchBit3;
}
