#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/q9/q9common.h"

// The Q9ANALOG (module type 9, SDI in, analog video out): three settings in
// byte 9 of a 15-byte block, and the converter's status decoded from its
// registers, the SDI input's payload identifier among it.
class CQ9Analog : public CFieldBlock
{
public:
    enum OutputFormat : int
    {
        kOutputFormat_Component = 0,
        kOutputFormat_Composite = 1,
    };

    enum OutputPedestal : int
    {
        kOutputPedestal_Off = 0,
        kOutputPedestal_On = 1,
    };

    static constexpr uint16 kBlockLength = 15;
    static constexpr uint16 kSettingsByte = 9;

    CQ9Analog(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    ~CQ9Analog() override;

    // Decodes the status fields from the start of the register cache; a null
    // pointer changes nothing.
    void ParseHardwareStatusRegisters(const uint8* registers);

    // The settings in effect: the block's while USB control is on, else the
    // ones the converter's switches select.
    int GetOutputFormatStatus() const;
    int GetOutputColorSpaceStatus() const;
    int GetOutputPedestalStatus() const;

    // The DAC mode of register 8, taken as a signed byte.
    static int DacModeOfRegister(uint8 value);

    // Settings, in preset-key order.
    int32 mOutputFormat = kOutputFormat_Composite;
    int32 mOutputColorSpace = kInputColorSpace_RGB;
    int32 mOutputPedestal = kOutputPedestal_Off;

    // Status, set by ParseHardwareStatusRegisters only.
    int32 mStatusStandard = 0;
    int32 mStatusFrameRate = 0; // 1 to 8; 0 for a code without a rate
    bool mSdiInputPresent = false;
    bool mSdiInputValid = false;
    int32 mDacMode = 0;
    bool mPayloadIdPresent = false;
    int32 mPayloadStandard = 0;
    int32 mPayloadFrameRate = 0; // as mStatusFrameRate
    int32 mPayloadLink = 0;      // 1 single link, 2 dual link, 3 dual stream, 0 not valid
    int32 mPayloadScan = 0;      // 1 interlaced, 2 progressive
    int32 mPayloadBitDepth = 0;  // 1 8-bit, 2 10-bit, 3 12-bit, 0 not valid
    int32 mPayloadSampling = 0;  // 1 YCbCr 4:2:2, 2 RGB 4:4:4, 3 YCbCr 4:4:4, 4 XYZ 4:4:4
    bool mSwitchBit3 = false;
    bool mSwitchBit2 = false;
    bool mSwitchBit1 = false;
    bool mUsbControl = false;
    int32 mLedState = 0; // 1 off, 2 green, 3 red, 4 amber
    // The codes the status above is worked out from, as the registers hold
    // them: the frame-rate codes of registers 3 and 6, the LED code of
    // register 5 (0 off), and register 7's transport: link, scan, bit depth
    // (3 is not valid for either) and sampling, counted from 0.
    int32 mStatusRateCode = 0;
    int32 mLedCode = 0;
    int32 mPayloadRateCode = 0;
    int32 mPayloadLinkCode = 0;
    bool mPayloadProgressive = false;
    int32 mPayloadBitDepthCode = 0;
    int32 mPayloadSamplingCode = 0;

protected:
    // The three settings are coded across byte 9, not as bit fields.
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;

private:
    uint8 EncodeSettings() const;
};
