// The Q9DIGITL and Q9ANALOG configuration blocks against the simulated
// converter, and the decoding of their status registers.
#include "blockrig.h"

#include <array>

#include "models/q9/q9analogblock.h"
#include "models/q9/q9digitalblock.h"

namespace
{
enum
{
    Cpt = 0, // component
    Cps = 1, // composite
    SV = 2,  // S-Video
    RGB = 0,
    SMPTE = 1,
    Beta = 2,
};

Bytes DigitalBlock(uint8 settings)
{
    return Bytes{0, 0, 0, settings};
}

Bytes AnalogBlock(uint8 settings)
{
    Bytes bytes(15, 0);
    bytes[9] = settings;
    return bytes;
}

// Writes the settings, reads them back: what the panel shows after a change.
TEST(Q9DigitalBlock, EncodesByte3AndReadsBackWhatTheConverterKeeps)
{
    const struct
    {
        int format, colorSpace, pedestal;
        uint8 byte;
        int backFormat, backColorSpace, backPedestal;
    } cases[] = {
        {Cpt, RGB, 0, 0x06, Cpt, RGB, 0},
        {Cpt, RGB, 1, 0x06, Cpt, RGB, 0}, // component RGB carries no pedestal
        {Cpt, SMPTE, 0, 0x02, Cpt, SMPTE, 0},
        {Cpt, SMPTE, 1, 0x02, Cpt, SMPTE, 0},
        {Cpt, Beta, 0, 0x12, Cpt, Beta, 0},
        {Cpt, Beta, 1, 0x0A, Cpt, Beta, 1},
        {Cps, RGB, 0, 0x14, Cps, RGB, 0},
        {Cps, RGB, 1, 0x0C, Cps, RGB, 1},
        {Cps, SMPTE, 0, 0x10, Cps, Beta, 0}, // SMPTE reads back as Betacam
        {Cps, SMPTE, 1, 0x08, Cps, Beta, 1},
        {Cps, Beta, 0, 0x10, Cps, Beta, 0},
        {Cps, Beta, 1, 0x08, Cps, Beta, 1},
        {SV, RGB, 0, 0x54, SV, RGB, 0},
        {SV, RGB, 1, 0x4C, SV, RGB, 1},
        {SV, SMPTE, 0, 0x50, SV, Beta, 0},
        {SV, SMPTE, 1, 0x48, SV, Beta, 1},
        {SV, Beta, 0, 0x50, SV, Beta, 0},
        {SV, Beta, 1, 0x48, SV, Beta, 1},
        // Values only a preset file can bring.
        {7, Beta, 1, 0x08, Cps, Beta, 1},
        {7, Beta, 0, 0x00, Cps, SMPTE, 0},
        {7, RGB, 1, 0x04, Cps, RGB, 0},
        {Cps, 9, 0, 0x10, Cps, Beta, 0}, // colour space 9 acts as SMPTE
        {Cpt, 9, 1, 0x02, Cpt, SMPTE, 0},
        {Cps, RGB, 5, 0x0C, Cps, RGB, 1}, // any non-zero pedestal is on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.colorSpace << "/" << c.pedestal);
        BlockRig rig(CQ9Digital::kBlockLength);
        CQ9Digital block(*rig.mEngine, 0, 0);
        block.mInputFormat = c.format;
        block.mInputColorSpace = c.colorSpace;
        block.mInputPedestal = c.pedestal;
        ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
        EXPECT_EQ(rig.Stored(), DigitalBlock(c.byte));
        EXPECT_EQ(block.GetConfigByte(3), c.byte);
        EXPECT_EQ(block.GetConfigByte(2), 0);
        EXPECT_EQ(block.GetConfigByte(4), 0);

        ASSERT_EQ(block.StreamIn(rig.Protocol()), 4);
        EXPECT_EQ(block.mInputFormat, c.backFormat);
        EXPECT_EQ(block.mInputColorSpace, c.backColorSpace);
        EXPECT_EQ(block.mInputPedestal, c.backPedestal);
    }
}

TEST(Q9DigitalBlock, DecodesByte3Alone)
{
    const struct
    {
        Bytes block;
        int format, colorSpace, pedestal;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0x42}, Cpt, SMPTE, 0}, // both format bits: component wins
        {{0, 0, 0, 0x00}, Cps, SMPTE, 0},
        {{0, 0, 0, 0x1C}, Cps, RGB, 1}, // RGB wins over the pedestal bits
        {{0, 0, 0, 0x40}, SV, SMPTE, 0},
    };
    for (const auto& c : cases)
    {
        BlockRig rig(CQ9Digital::kBlockLength);
        rig.Store(c.block);
        CQ9Digital block(*rig.mEngine, 0, 0);
        ASSERT_EQ(block.StreamIn(rig.Protocol()), 4);
        EXPECT_EQ(block.mInputFormat, c.format);
        EXPECT_EQ(block.mInputColorSpace, c.colorSpace);
        EXPECT_EQ(block.mInputPedestal, c.pedestal);
    }
}

TEST(Q9AnalogBlock, EveryPanelCombinationRoundTrips)
{
    // Byte 9 with the pedestal off; on adds 0x08.
    const uint8 kOff[2][3] = {{0x06, 0x02, 0x22}, {0x04, 0x00, 0x20}};
    for (int format = 0; format < 2; ++format)
        for (int colorSpace = 0; colorSpace < 3; ++colorSpace)
            for (int pedestal = 0; pedestal < 2; ++pedestal)
            {
                SCOPED_TRACE(testing::Message() << format << "/" << colorSpace << "/" << pedestal);
                const uint8 byte = uint8(kOff[format][colorSpace] | (pedestal ? 0x08 : 0));
                BlockRig rig(CQ9Analog::kBlockLength);
                CQ9Analog block(*rig.mEngine, 0, 0);
                block.mOutputFormat = format;
                block.mOutputColorSpace = colorSpace;
                block.mOutputPedestal = pedestal;
                ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
                EXPECT_EQ(rig.Stored(), AnalogBlock(byte));
                EXPECT_EQ(block.GetConfigByte(9), byte);
                EXPECT_EQ(block.GetConfigByte(3), 0);

                block.mOutputFormat = block.mOutputColorSpace = block.mOutputPedestal = 7;
                ASSERT_EQ(block.StreamIn(rig.Protocol()), 15);
                EXPECT_EQ(block.mOutputFormat, format);
                EXPECT_EQ(block.mOutputColorSpace, colorSpace);
                EXPECT_EQ(block.mOutputPedestal, pedestal);
            }
}

TEST(Q9AnalogBlock, DecodesByte9AndOutOfRangeValues)
{
    BlockRig rig(CQ9Analog::kBlockLength);
    Bytes stored(15, 0xFF);
    stored[9] = 0x2C; // RGB and Betacam both set: RGB wins
    rig.Store(stored);
    CQ9Analog block(*rig.mEngine, 0, 0);
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 15);
    EXPECT_EQ(block.mOutputFormat, CQ9Analog::kOutputFormat_Composite);
    EXPECT_EQ(block.mOutputColorSpace, kInputColorSpace_RGB);
    EXPECT_EQ(block.mOutputPedestal, 1);

    block.mOutputFormat = 5; // anything but composite is sent as component
    block.mOutputColorSpace = 4;
    ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 15);
    EXPECT_EQ(block.mOutputFormat, CQ9Analog::kOutputFormat_Component);
    EXPECT_EQ(block.mOutputColorSpace, kInputColorSpace_SMPTE);
}

TEST(Q9Blocks, FactoryValuesAndFailedReads)
{
    BlockRig digitalRig(CQ9Digital::kBlockLength);
    CQ9Digital digital(*digitalRig.mEngine, 0, 0);
    ASSERT_EQ(digital.StreamOut(digitalRig.Protocol()), 0);
    EXPECT_EQ(digitalRig.Stored(), DigitalBlock(0x14));
    digital.mInputFormat = SV;
    digital.mInputPedestal = 1;
    digital.ClearToFactoryDefaults();
    EXPECT_EQ(digital.GetConfigByte(3), 0x14);

    BlockRig analogRig(CQ9Analog::kBlockLength);
    CQ9Analog analog(*analogRig.mEngine, 0, 0);
    ASSERT_EQ(analog.StreamOut(analogRig.Protocol()), 0);
    EXPECT_EQ(analogRig.Stored(), AnalogBlock(0x04));

    digital.mInputFormat = SV;
    digitalRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut);
    EXPECT_EQ(digital.StreamIn(digitalRig.Protocol()), 0);
    EXPECT_EQ(digital.mInputFormat, SV);

    analog.mOutputColorSpace = Beta;
    analogRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
    EXPECT_EQ(analog.StreamIn(analogRig.Protocol()), 0);
    EXPECT_EQ(analog.mOutputColorSpace, Beta);
}

TEST(Q9Blocks, PresetKeys)
{
    BlockRig rig(CQ9Digital::kBlockLength);
    CQ9Digital digital(*rig.mEngine, 0, 0);
    CQ9Analog analog(*rig.mEngine, 0, 0);
    {
        auto preset = rig.Preset("Q9DIGITL");
        digital.mInputFormat = SV;
        digital.mInputColorSpace = Beta;
        digital.mInputPedestal = 1;
        EXPECT_TRUE(digital.Save(*preset));
        preset->endGroup();
        preset->beginGroup("Q9ANALOG");
        analog.mOutputFormat = Cpt;
        analog.mOutputColorSpace = SMPTE;
        analog.mOutputPedestal = 1;
        EXPECT_TRUE(analog.Save(*preset));
    }
    auto preset = rig.Preset("Q9DIGITL");
    EXPECT_EQ(preset->childKeys(),
              (QStringList{"_inputColorSpace", "_inputFormat", "_inputPedestal"}));
    CQ9Digital loadedDigital(*rig.mEngine, 0, 0);
    ASSERT_TRUE(loadedDigital.Load(*preset));
    EXPECT_EQ(loadedDigital.mInputFormat, SV);
    EXPECT_EQ(loadedDigital.mInputColorSpace, Beta);
    EXPECT_EQ(loadedDigital.mInputPedestal, 1);

    // A format the converter does not have loads as the factory format.
    preset->setValue("_inputFormat", 7);
    preset->remove("_inputColorSpace");
    ASSERT_TRUE(loadedDigital.Load(*preset));
    EXPECT_EQ(loadedDigital.mInputFormat, Cps);
    EXPECT_EQ(loadedDigital.mInputColorSpace, RGB);

    preset->endGroup();
    preset->beginGroup("Q9ANALOG");
    EXPECT_EQ(preset->childKeys(),
              (QStringList{"_outputColorSpace", "_outputFormat", "_outputPedestal"}));
    CQ9Analog loadedAnalog(*rig.mEngine, 0, 0);
    ASSERT_TRUE(loadedAnalog.Load(*preset));
    EXPECT_EQ(loadedAnalog.mOutputFormat, Cpt);
    EXPECT_EQ(loadedAnalog.mOutputColorSpace, SMPTE);
    EXPECT_EQ(loadedAnalog.mOutputPedestal, 1);

    preset->endGroup();
    preset->beginGroup("nothing");
    ASSERT_TRUE(loadedAnalog.Load(*preset));
    ASSERT_TRUE(loadedDigital.Load(*preset));
    EXPECT_EQ(loadedAnalog.mOutputFormat, Cps);
    EXPECT_EQ(loadedAnalog.mOutputColorSpace, RGB);
    EXPECT_EQ(loadedAnalog.mOutputPedestal, 0);
    EXPECT_EQ(loadedDigital.mInputFormat, Cps);
    EXPECT_EQ(loadedDigital.mInputPedestal, 0);
}

// ---- status registers ----

class Q9Status : public ::testing::Test
{
protected:
    BlockRig mRig{4};
    std::array<uint8, 256> mRegisters{};
};

TEST_F(Q9Status, DigitalDecodesRegisters3To7)
{
    CQ9Digital block(*mRig.mEngine, 0, 0);
    mRegisters[3] = 0xA4; // locked, standard 2, rate 4
    mRegisters[5] = 0x0B;
    mRegisters[7] = 0x6D; // detected, whole rates, code 13
    block.ParseHardwareStatusRegisters(mRegisters.data());
    EXPECT_EQ(block.mStatusLocked, 1);
    EXPECT_EQ(block.mStatusStandard, 2);
    EXPECT_EQ(block.mStatusFrameRate, 4);
    EXPECT_EQ(block.mUsbControl, 1);
    EXPECT_EQ(block.mSwitchBit1, 1);
    EXPECT_EQ(block.mSwitchBit2, 0);
    EXPECT_EQ(block.mSwitchBit3, 1);
    EXPECT_EQ(block.mAdcMode, CQ9Digital::kAdcMode_1080i60_SMPTE);
    EXPECT_EQ(block.mAdcFractionalRate, 0);
    EXPECT_EQ(block.mAdcInputDetected, 1);

    mRegisters[3] = 0x0B; // rate codes above 8 are none
    mRegisters[7] = 0x0D;
    block.ParseHardwareStatusRegisters(mRegisters.data());
    EXPECT_EQ(block.mStatusLocked, 0);
    EXPECT_EQ(block.mStatusFrameRate, 0);
    EXPECT_EQ(block.mAdcFractionalRate, 1);
    EXPECT_EQ(block.mAdcInputDetected, 0);

    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mStatusStandard, 0);
    EXPECT_EQ(block.mAdcMode, CQ9Digital::kAdcMode_1080i60_SMPTE);
}

// Each case sets the bits of one field, or every bit but its own, in one
// register (the others 0): a mask that misses a bit of its field or takes
// one of its neighbour's shows as a wrong value.
TEST_F(Q9Status, DigitalFieldsTakeTheirOwnBitsOnly)
{
    const struct
    {
        uint8 reg, value;
        bool locked;
        int standard, rate;
        bool usb, switch1, switch2, switch3;
        int adcMode, fractional;
        bool detected;
    } cases[] = {
        {3, 0x80, true, 0, 0, false, false, false, false, 7, 1, false},
        {3, 0x78, false, 7, 8, false, false, false, false, 7, 1, false},
        {3, 0x07, false, 0, 7, false, false, false, false, 7, 1, false},
        {5, 0x0E, false, 0, 0, false, true, true, true, 7, 1, false},
        {5, 0xF1, false, 0, 0, true, false, false, false, 7, 1, false},
        {7, 0x1F, false, 0, 0, false, false, false, false, 20, 1, false}, // code 31
        {7, 0x60, false, 0, 0, false, false, false, false, 7, 0, true},
        {7, 0x90, false, 0, 0, false, false, false, false, 9, 1, false}, // code 16
    };
    CQ9Digital block(*mRig.mEngine, 0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "register " << int(c.reg) << " = " << int(c.value));
        mRegisters.fill(0);
        mRegisters[c.reg] = c.value;
        block.ParseHardwareStatusRegisters(mRegisters.data());
        EXPECT_EQ(block.mStatusLocked, c.locked);
        EXPECT_EQ(block.mStatusStandard, c.standard);
        EXPECT_EQ(block.mStatusFrameRate, c.rate);
        EXPECT_EQ(block.mUsbControl, c.usb);
        EXPECT_EQ(block.mSwitchBit1, c.switch1);
        EXPECT_EQ(block.mSwitchBit2, c.switch2);
        EXPECT_EQ(block.mSwitchBit3, c.switch3);
        EXPECT_EQ(block.mAdcMode, c.adcMode);
        EXPECT_EQ(block.mAdcFractionalRate, c.fractional);
        EXPECT_EQ(block.mAdcInputDetected, c.detected);
    }
}

TEST_F(Q9Status, AnalogFieldsTakeTheirOwnBitsOnly)
{
    // All registers 0: LED 1 (off), link, scan, depth and sampling 1.
    const struct
    {
        uint8 reg, value;
        int standard, rate;
        bool present, valid, usb, switch1, switch2, switch3;
        int led;
        bool payloadId;
        int payloadStandard, payloadRate, link, scan, depth, sampling;
    } cases[] = {
        {3, 0x78, 7, 8, false, false, false, false, false, false, 1, false, 0, 0, 1, 1, 1, 1},
        {3, 0x87, 0, 7, false, false, false, false, false, false, 1, false, 0, 0, 1, 1, 1, 1},
        {4, 0x08, 0, 0, true, false, false, false, false, false, 1, false, 0, 0, 1, 1, 1, 1},
        {4, 0xF7, 0, 0, false, true, false, false, false, false, 1, false, 0, 0, 1, 1, 1, 1},
        {5, 0x30, 0, 0, false, false, false, false, false, false, 4, false, 0, 0, 1, 1, 1, 1},
        {5, 0xCF, 0, 0, false, false, true, true, true, true, 1, false, 0, 0, 1, 1, 1, 1},
        {6, 0x80, 0, 0, false, false, false, false, false, false, 1, true, 0, 0, 1, 1, 1, 1},
        {6, 0x78, 0, 0, false, false, false, false, false, false, 1, false, 7, 8, 1, 1, 1, 1},
        {6, 0x07, 0, 0, false, false, false, false, false, false, 1, false, 0, 7, 1, 1, 1, 1},
        {7, 0xC0, 0, 0, false, false, false, false, false, false, 1, false, 0, 0, 0, 1, 1, 1},
        {7, 0x2C, 0, 0, false, false, false, false, false, false, 1, false, 0, 0, 1, 1, 0, 1},
        {7, 0x13, 0, 0, false, false, false, false, false, false, 1, false, 0, 0, 1, 2, 1, 4},
    };
    CQ9Analog block(*mRig.mEngine, 0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "register " << int(c.reg) << " = " << int(c.value));
        mRegisters.fill(0);
        mRegisters[c.reg] = c.value;
        block.ParseHardwareStatusRegisters(mRegisters.data());
        EXPECT_EQ(block.mStatusStandard, c.standard);
        EXPECT_EQ(block.mStatusFrameRate, c.rate);
        EXPECT_EQ(block.mSdiInputPresent, c.present);
        EXPECT_EQ(block.mSdiInputValid, c.valid);
        EXPECT_EQ(block.mUsbControl, c.usb);
        EXPECT_EQ(block.mSwitchBit1, c.switch1);
        EXPECT_EQ(block.mSwitchBit2, c.switch2);
        EXPECT_EQ(block.mSwitchBit3, c.switch3);
        EXPECT_EQ(block.mLedState, c.led);
        EXPECT_EQ(block.mPayloadIdPresent, c.payloadId);
        EXPECT_EQ(block.mPayloadStandard, c.payloadStandard);
        EXPECT_EQ(block.mPayloadFrameRate, c.payloadRate);
        EXPECT_EQ(block.mPayloadLink, c.link);
        EXPECT_EQ(block.mPayloadScan, c.scan);
        EXPECT_EQ(block.mPayloadBitDepth, c.depth);
        EXPECT_EQ(block.mPayloadSampling, c.sampling);
    }
}

TEST_F(Q9Status, DigitalAdcTable)
{
    const int kModes[32] = {7, 6,  4, 1, 8,  0,  5, 2, 25, 14, 15, 12, 19, 23, 17, 21,
                            9, 11, 0, 0, 10, 11, 0, 0, 24, 13, 0,  0,  18, 22, 16, 20};
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(CQ9Digital::AdcModeOfCode(code), kModes[code]) << code;
}

TEST_F(Q9Status, SettingsInEffectFollowTheSwitchesWhileUsbControlIsOff)
{
    const struct
    {
        uint8 reg5;
        int digitalFormat, digitalColorSpace, digitalPedestal;
        int analogFormat, analogColorSpace, analogPedestal;
    } cases[] = {
        {0x00, SV, SMPTE, 0, Cps, SMPTE, 0}, {0x02, Cpt, SMPTE, 0, Cpt, SMPTE, 0},
        {0x0C, Cps, RGB, 1, Cps, RGB, 1},    {0x08, SV, Beta, 1, Cps, Beta, 1},
        {0x0F, Cpt, Beta, 0, Cpt, RGB, 0}, // USB control on: the block's settings
    };
    CQ9Digital digital(*mRig.mEngine, 0, 0);
    digital.mInputFormat = Cpt;
    digital.mInputColorSpace = Beta;
    CQ9Analog analog(*mRig.mEngine, 0, 0);
    analog.mOutputFormat = Cpt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.reg5));
        mRegisters[5] = c.reg5;
        digital.ParseHardwareStatusRegisters(mRegisters.data());
        analog.ParseHardwareStatusRegisters(mRegisters.data());
        EXPECT_EQ(digital.GetInputFormatStatus(), c.digitalFormat);
        EXPECT_EQ(digital.GetInputColorSpaceStatus(), c.digitalColorSpace);
        EXPECT_EQ(digital.GetInputPedestalStatus(), c.digitalPedestal);
        EXPECT_EQ(analog.GetOutputFormatStatus(), c.analogFormat);
        EXPECT_EQ(analog.GetOutputColorSpaceStatus(), c.analogColorSpace);
        EXPECT_EQ(analog.GetOutputPedestalStatus(), c.analogPedestal);
    }
}

TEST_F(Q9Status, AnalogDecodesInputLedPayloadAndDacMode)
{
    CQ9Analog block(*mRig.mEngine, 0, 0);
    mRegisters[3] = 0x84;
    mRegisters[4] = 0x0C;
    mRegisters[5] = 0x31;
    mRegisters[6] = 0x84;
    mRegisters[7] = 0x04;
    mRegisters[8] = 22;
    block.ParseHardwareStatusRegisters(mRegisters.data());
    EXPECT_EQ(block.mStatusStandard, 0);
    EXPECT_EQ(block.mStatusFrameRate, 4);
    EXPECT_EQ(block.mSdiInputPresent, 1);
    EXPECT_EQ(block.mSdiInputValid, 1);
    EXPECT_EQ(block.mUsbControl, 1);
    EXPECT_EQ(block.mLedState, 4);
    EXPECT_EQ(block.mDacMode, 1);
    EXPECT_EQ(block.mPayloadIdPresent, 1);
    EXPECT_EQ(block.mPayloadStandard, 0);
    EXPECT_EQ(block.mPayloadFrameRate, 4);
    EXPECT_EQ(block.mPayloadLink, 1);
    EXPECT_EQ(block.mPayloadScan, 1);
    EXPECT_EQ(block.mPayloadBitDepth, 2);
    EXPECT_EQ(block.mPayloadSampling, 1);

    mRegisters[6] = 0xF0;
    mRegisters[7] = 0xDD; // link and depth 3: not valid
    mRegisters[5] = 0x00;
    block.ParseHardwareStatusRegisters(mRegisters.data());
    EXPECT_EQ(block.mPayloadStandard, 7);
    EXPECT_EQ(block.mPayloadFrameRate, 0);
    EXPECT_EQ(block.mPayloadLink, 0);
    EXPECT_EQ(block.mPayloadScan, 2);
    EXPECT_EQ(block.mPayloadBitDepth, 0);
    EXPECT_EQ(block.mPayloadSampling, 2);
    EXPECT_EQ(block.mLedState, 1);

    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mPayloadStandard, 7);
}

TEST_F(Q9Status, AnalogDacTable)
{
    const int kModes[29] = {4,  5,  6,  7,  8,  0,  10, 11, 0, 18, 20, 12, 19, 21, 15,
                            23, 27, 25, 13, 17, 16, 14, 1,  2, 9,  3,  22, 24, 26};
    for (int code = 0; code < 29; ++code)
        EXPECT_EQ(CQ9Analog::DacModeOfRegister(uint8(code)), kModes[code]) << code;
    // Read as a signed byte: past the table, and negative, is no mode.
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(29), 0);
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(0x80), 0);
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(0xFF), 0);
}

TEST(Q9Texts, StandardAndRate)
{
    const struct
    {
        int standard, rate;
        const char* text;
    } cases[] = {
        {0, 4, "1080i59.94"},   {0, 6, "1080psf24"},      {4, 6, "1080p24"}, {0, 0, "1080"},
        {1, 8, "720p50"},       {2, 3, "525i60"},         {3, 5, "625i50"},  {5, 7, "1556p23.98"},
        {6, 2, "2K1080p59.94"}, {7, 7, "2K1080psf23.98"}, {1, 1, "720p60"},  {0, 1, "1080p60"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Q9::VideoFormatText(c.standard, c.rate), QString::fromLatin1(c.text));
}
} // namespace
