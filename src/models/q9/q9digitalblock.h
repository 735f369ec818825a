#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/q9/q9common.h"

// The Q9DIGITL (module type 8, analog video in, SDI out): three settings in
// byte 3 of a 4-byte block, and the converter's status decoded from its
// registers. The block's encoding is lossy: a pedestal that the input and
// its colour space do not carry does not survive the read-back.
class CQ9Digital : public CFieldBlock
{
public:
    enum InputFormat : int
    {
        kInputFormat_Component = 0,
        kInputFormat_Composite = 1,
        kInputFormat_SVideo = 2,
    };

    enum InputPedestal : int
    {
        kInputPedestal_Off = 0,
        kInputPedestal_On = 1,
    };

    // What the converter's ADC is set up for, from its 5-bit status code.
    enum AdcMode : int
    {
        kAdcMode_Unknown = 0,
        kAdcMode_525i60_NTSC = 1,
        kAdcMode_525i60_NTSCJ = 2,
        kAdcMode_Reserved = 3, // no status code gives it
        kAdcMode_525i60_SVideo = 4,
        kAdcMode_525i60_SVideoJ = 5,
        kAdcMode_525i60_SMPTE = 6,
        kAdcMode_525i60_Betacam = 7,
        kAdcMode_525i60_BetacamJ = 8,
        kAdcMode_525i60_RGB = 9,
        kAdcMode_525i60_RGBNoSetup = 10,
        kAdcMode_525i60_RGBSMPTE = 11,
        kAdcMode_576i50_PAL = 12,
        kAdcMode_576i50_RGB = 13,
        kAdcMode_576i50_SMPTE = 14,
        kAdcMode_576i50_SVideo = 15,
        kAdcMode_720p50_RGB = 16,
        kAdcMode_720p50_SMPTE = 17,
        kAdcMode_720p60_RGB = 18,
        kAdcMode_720p60_SMPTE = 19,
        kAdcMode_1080i50_RGB = 20,
        kAdcMode_1080i50_SMPTE = 21,
        kAdcMode_1080i60_RGB = 22,
        kAdcMode_1080i60_SMPTE = 23,
        kAdcMode_1080psf24_RGB = 24,
        kAdcMode_1080psf24_SMPTE = 25,
        kAdcModeCount = 26,
    };

    static constexpr uint16 kBlockLength = 4;
    static constexpr uint16 kSettingsByte = 3;

    CQ9Digital(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    ~CQ9Digital() override;

    // Decodes the status fields from the start of the register cache; a null
    // pointer changes nothing.
    virtual void ParseHardwareStatusRegisters(const uint8* registers);

    // The settings in effect: the block's while USB control is on, else the
    // ones the converter's switches select.
    int GetInputFormatStatus() const;
    int GetInputColorSpaceStatus() const;
    int GetInputPedestalStatus() const;

    // The ADC mode of a 5-bit status code.
    static AdcMode AdcModeOfCode(int code);

    // Whether the converter keeps a pedestal for this input and colour
    // space: composite and S-Video with RGB or Betacam, component only as
    // Betacam, and SMPTE on none. Elsewhere the pedestal is not sent and
    // reads back Off.
    static bool CarriesPedestal(int32 format, int32 colorSpace);
    // Why not, in words ("the converter keeps no pedestal with YPbPr
    // (SMPTE)"); empty where it keeps one.
    static QString NoPedestalWhy(int32 format, int32 colorSpace);

    // Settings, in preset-key order.
    int32 mInputFormat = kInputFormat_Composite;
    int32 mInputColorSpace = kInputColorSpace_RGB;
    int32 mInputPedestal = kInputPedestal_Off;

    // Status, set by ParseHardwareStatusRegisters only.
    bool mStatusLocked = false;
    int32 mStatusStandard = 0;
    int32 mStatusFrameRate = 0; // 1 to 8; 0 for a code without a rate
    bool mSwitchBit3 = false;
    bool mSwitchBit2 = false;
    bool mSwitchBit1 = false;
    bool mUsbControl = false;
    int32 mAdcMode = kAdcMode_Unknown;
    int32 mAdcFractionalRate = 0; // 1 for the 1000/1001 rates
    bool mAdcInputDetected = false;
    // The codes the status above is worked out from, as the registers hold
    // them: register 3's frame-rate code, register 7's ADC status code and
    // its whole-rate bit.
    int32 mStatusRateCode = 0;
    int32 mAdcModeCode = 0;
    bool mAdcWholeRate = false;

protected:
    // The three settings are coded across byte 3, not as bit fields.
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
    // A preset's pedestal On where the input carries none would read back
    // Off: it is not taken, and the question says why.
    void KeepOfferedValues(const QSettings& settings) override;

private:
    uint8 EncodeSettings() const;
};
