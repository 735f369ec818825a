// The Q9DIGITL and Q9ANALOG configuration blocks against the simulated
// converter, and the decoding of their status registers.
#include "blockrig.h"

#include <array>

#include "models/q9/q9analogblock.h"
#include "models/q9/q9digitalblock.h"
#include "statusfieldcheck.h"

namespace
{
// Format and colour space codes share one unnamed enum, so values repeat: Cpt and RGB are both 0,
// Cps and SMPTE both 1. They convert to int without a cast, which lets them be assigned to and
// compared with the blocks' int members. The compiler will not catch a colour space put where a
// format belongs. The analog block is tested with Cpt and Cps only.
enum
{
    Cpt = 0, // component
    Cps = 1, // composite
    SV = 2,  // S-Video
    RGB = 0,
    SMPTE = 1,
    Beta = 2,
};

// The digital block is four bytes with the settings in the last; the three before it are expected
// to go out as zero.
Bytes DigitalBlock(uint8 settings)
{
    return Bytes{0, 0, 0, settings};
}

// The analog block is 15 bytes with the settings at index 9 and zeros elsewhere.
Bytes AnalogBlock(uint8 settings)
{
    Bytes bytes(15, 0);
    bytes[9] = settings;
    return bytes;
}

// Writes the settings, reads them back: what the panel shows after a change.
TEST(Q9DigitalBlock, EncodesByte3AndReadsBackWhatTheConverterKeeps)
{
    // The rows fix the bits of byte 3: 0x02 component, 0x40 S-Video, neither for composite, 0x04
    // RGB, 0x08 pedestal on, 0x10 pedestal off. Betacam has no bit of its own and is known by a
    // pedestal bit without 0x04. So S-Video Betacam with pedestal is 0x40 + 0x08 = 0x48, and
    // composite Betacam without it is 0x10. SMPTE is the absence of 0x04, 0x08 and 0x10, which is
    // why it cannot carry a pedestal.
    const struct
    {
        // The values set on the block before sending, followed by the byte they must give. The
        // back values are what the same block holds after reading that byte, and they differ from
        // the first three where the byte cannot express the setting.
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
        {Cps, SMPTE, 0, 0x00, Cps, SMPTE, 0}, // a pedestal bit would read back as Betacam
        {Cps, SMPTE, 1, 0x00, Cps, SMPTE, 0}, // SMPTE carries no pedestal on any input
        {Cps, Beta, 0, 0x10, Cps, Beta, 0},
        {Cps, Beta, 1, 0x08, Cps, Beta, 1},
        {SV, RGB, 0, 0x54, SV, RGB, 0},
        {SV, RGB, 1, 0x4C, SV, RGB, 1},
        {SV, SMPTE, 0, 0x40, SV, SMPTE, 0},
        {SV, SMPTE, 1, 0x40, SV, SMPTE, 0},
        {SV, Beta, 0, 0x50, SV, Beta, 0},
        {SV, Beta, 1, 0x48, SV, Beta, 1},
        // Values only a preset file can bring.
        {7, Beta, 1, 0x08, Cps, Beta, 1},
        {7, Beta, 0, 0x00, Cps, SMPTE, 0},
        {7, RGB, 1, 0x04, Cps, RGB, 0},
        {Cps, 9, 1, 0x00, Cps, SMPTE, 0}, // colour space 9 acts as SMPTE
        {Cpt, 9, 1, 0x02, Cpt, SMPTE, 0},
        {Cps, RGB, 5, 0x0C, Cps, RGB, 1}, // any non-zero pedestal is on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.colorSpace << "/" << c.pedestal);
        // A new rig and block for each row, so that nothing stored or decoded in one case can make
        // the next one pass.
        BlockRig rig(CQ9Digital::kBlockLength);
        CQ9Digital block(*rig.mEngine, 0, 0);
        block.mInputFormat = c.format;
        block.mInputColorSpace = c.colorSpace;
        block.mInputPedestal = c.pedestal;
        // StreamOut returns 0 on success, while StreamIn below returns the number of bytes read,
        // so 0 means opposite things for the two calls.
        ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
        EXPECT_EQ(rig.Stored(), DigitalBlock(c.byte));
        // GetConfigByte computes a byte from the current members. It has to agree with what was
        // sent, and the neighbours on both sides, including index 4 just past the block, give 0.
        EXPECT_EQ(block.GetConfigByte(3), c.byte);
        EXPECT_EQ(block.GetConfigByte(2), 0);
        EXPECT_EQ(block.GetConfigByte(4), 0);

        ASSERT_EQ(block.StreamIn(rig.Protocol()), 4);
        EXPECT_EQ(block.mInputFormat, c.backFormat);
        EXPECT_EQ(block.mInputColorSpace, c.backColorSpace);
        EXPECT_EQ(block.mInputPedestal, c.backPedestal);
    }
}

// Stores bytes that StreamOut would not produce, to pin down which bit wins when several are set.
// The first row also fills bytes 0 to 2 with 0xFF, so a decoder that looked at them would be
// noticed.
TEST(Q9DigitalBlock, DecodesByte3Alone)
{
    // In 0x1C the bits 0x04, 0x08 and 0x10 are all set: 0x04 makes it RGB, and 0x08 makes the
    // pedestal on although the off bit is there too. In 0x42 both 0x40 and 0x02 are set and the
    // result is component.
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

// What the converter holds in each state the panel shows goes out again
// unchanged once read: by a block that never wrote it (as at a new
// connection) and through a preset saved from it. A blank converter's 00 is
// composite with SMPTE.
TEST(Q9DigitalBlock, WhatTheConverterHoldsGoesBackAsItIs)
{
    // Component RGB, SMPTE, Betacam (pedestal off, on); composite and S-Video
    // RGB (off, on), SMPTE, Betacam (off, on).
    const uint8 kHeld[] = {0x06, 0x02, 0x12, 0x0A, 0x14, 0x0C, 0x00,
                           0x10, 0x08, 0x54, 0x4C, 0x40, 0x50, 0x48};
    for (const uint8 held : kHeld)
    {
        SCOPED_TRACE(int(held));
        BlockRig rig(CQ9Digital::kBlockLength);
        rig.Store(DigitalBlock(held));
        CQ9Digital block(*rig.mEngine, 0, 0);
        // The read must come before the write: the block starts from its factory values, and
        // without the read it would send 0x14 whatever the converter held.
        ASSERT_EQ(block.StreamIn(rig.Protocol()), 4);
        ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
        EXPECT_EQ(rig.Stored(), DigitalBlock(held));

        CQ9Digital loaded(*rig.mEngine, 0, 0);
        {
            // The preset lives only in this scope, so it is gone before the loaded block is used
            // and the values must have been taken over by Load.
            auto preset = rig.Preset("Q9DIGITL");
            EXPECT_TRUE(block.Save(*preset));
            ASSERT_TRUE(loaded.Load(*preset));
        }
        EXPECT_EQ(loaded.PresetTally().Unloaded(), 0);
        // Puts the factory byte in the converter first, so that the comparison below sees what the
        // loaded block sends and not what the first block left there.
        rig.Store(DigitalBlock(0x14));
        ASSERT_EQ(loaded.StreamOut(rig.Protocol()), 0);
        EXPECT_EQ(rig.Stored(), DigitalBlock(held));
    }

    // SMPTE, or RGB on component input, with the pedestal on has no byte:
    // a preset's pedestal is not taken, and the tally says why.
    const struct
    {
        int format, colorSpace;
        const char* why;
    } uncarried[] = {
        {SV, SMPTE, "the converter keeps no pedestal with YPbPr (SMPTE)"},
        {Cpt, SMPTE, "the converter keeps no pedestal with YPbPr (SMPTE)"},
        {Cpt, RGB, "the converter keeps no pedestal with RGB on Component input"},
    };
    for (const auto& u : uncarried)
    {
        SCOPED_TRACE(u.why);
        BlockRig rig(CQ9Digital::kBlockLength);
        CQ9Digital block(*rig.mEngine, 0, 0);
        auto preset = rig.Preset("Q9DIGITL");
        preset->setValue("_inputFormat", u.format);
        preset->setValue("_inputColorSpace", u.colorSpace);
        preset->setValue("_inputPedestal", 1);
        // Load still succeeds when a value is not taken. The refusal is reported through the tally
        // instead, with the setting's name, the value as text and the reason, so a caller that
        // looks only at the return value will not learn of it.
        ASSERT_TRUE(block.Load(*preset));
        const CPresetTally tally = block.PresetTally();
        EXPECT_EQ(tally.mReplaced, 1);
        ASSERT_EQ(tally.mUnloaded.size(), 1u);
        EXPECT_EQ(tally.mUnloaded[0].mName, QStringLiteral("Input > Pedestal"));
        EXPECT_EQ(tally.mUnloaded[0].mValue, QStringLiteral("1"));
        EXPECT_EQ(tally.mUnloaded[0].mWhy, QLatin1String(u.why));
        // Only the pedestal is dropped. The colour space that rules it out is kept as the preset
        // gave it.
        EXPECT_EQ(block.mInputColorSpace, u.colorSpace);
        EXPECT_EQ(block.mInputPedestal, 0);
    }
}

// What the panel offers is what the byte carries: a pedestal exactly where
// On and Off send different bytes.
TEST(Q9DigitalBlock, APedestalIsCarriedWhereOnAndOffSendDifferentBytes)
{
    // One block serves all nine combinations, because GetConfigByte depends on the members just
    // set and nothing is streamed.
    BlockRig rig(CQ9Digital::kBlockLength);
    CQ9Digital block(*rig.mEngine, 0, 0);
    for (const int format : {Cpt, Cps, SV})
        for (const int colorSpace : {RGB, SMPTE, Beta})
        {
            SCOPED_TRACE(testing::Message() << format << "/" << colorSpace);
            block.mInputFormat = format;
            block.mInputColorSpace = colorSpace;
            block.mInputPedestal = 0;
            const uint8 off = block.GetConfigByte(3);
            block.mInputPedestal = 1;
            // Compares the bytes themselves instead of repeating the rule. Composite RGB gives
            // 0x14 and 0x0C, so a pedestal is carried; component RGB gives 0x06 both times, so it
            // is not. CarriesPedestal and NoPedestalWhy must follow whenever the encoding changes,
            // with the reason empty exactly where the pedestal is carried.
            const bool carried = block.GetConfigByte(3) != off;
            EXPECT_EQ(CQ9Digital::CarriesPedestal(format, colorSpace), carried);
            EXPECT_EQ(CQ9Digital::NoPedestalWhy(format, colorSpace).isEmpty(), carried);
        }
}

// Unlike the digital block, the analog one has a separate Betacam bit, 0x20, so a pedestal bit
// never changes the colour space. All twelve combinations therefore come back as they were set,
// SMPTE with pedestal included.
TEST(Q9AnalogBlock, EveryPanelCombinationRoundTrips)
{
    // Byte 9 with the pedestal off; on adds 0x08.
    const uint8 kOff[2][3] = {{0x06, 0x02, 0x22}, {0x04, 0x00, 0x20}};
    for (int format = 0; format < 2; ++format)
        for (int colorSpace = 0; colorSpace < 3; ++colorSpace)
            for (int pedestal = 0; pedestal < 2; ++pedestal)
            {
                SCOPED_TRACE(testing::Message() << format << "/" << colorSpace << "/" << pedestal);
                // Rows are formats and columns colour spaces: 0x02 is component, 0x04 RGB and 0x20
                // Betacam. Component Betacam with the pedestal on is 0x22 + 0x08 = 0x2A.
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

                // 7 is no valid value for any of the three, so a field that StreamIn failed to set
                // would show up below.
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
    // Every byte but the ninth index is 0xFF, so the results below hold only if the decoder reads
    // byte 9 and nothing else.
    Bytes stored(15, 0xFF);
    // 0x2C is 0x20 + 0x08 + 0x04. With 0x02 clear the format is composite, and 0x08 gives the
    // pedestal.
    stored[9] = 0x2C; // RGB and Betacam both set: RGB wins
    rig.Store(stored);
    CQ9Analog block(*rig.mEngine, 0, 0);
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 15);
    EXPECT_EQ(block.mOutputFormat, CQ9Analog::kOutputFormat_Composite);
    EXPECT_EQ(block.mOutputColorSpace, kInputColorSpace_RGB);
    EXPECT_EQ(block.mOutputPedestal, 1);

    block.mOutputFormat = 5; // anything but composite is sent as component
    // Colour space 4 is outside the list and sets neither the RGB nor the Betacam bit, so it reads
    // back as SMPTE.
    block.mOutputColorSpace = 4;
    ASSERT_EQ(block.StreamOut(rig.Protocol()), 0);
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 15);
    EXPECT_EQ(block.mOutputFormat, CQ9Analog::kOutputFormat_Component);
    EXPECT_EQ(block.mOutputColorSpace, kInputColorSpace_SMPTE);
}

// A new block is already at its factory values, without ClearToFactoryDefaults: composite, RGB,
// pedestal off. That is 0x14 on the digital side, where pedestal off has its own bit, and 0x04 on
// the analog side, where it has none.
TEST(Q9Blocks, FactoryValuesAndFailedReads)
{
    BlockRig digitalRig(CQ9Digital::kBlockLength);
    CQ9Digital digital(*digitalRig.mEngine, 0, 0);
    ASSERT_EQ(digital.StreamOut(digitalRig.Protocol()), 0);
    EXPECT_EQ(digitalRig.Stored(), DigitalBlock(0x14));
    // These two changes alone would give 0x4C, so 0x14 afterwards shows that both were reset.
    digital.mInputFormat = SV;
    digital.mInputPedestal = 1;
    digital.ClearToFactoryDefaults();
    EXPECT_EQ(digital.GetConfigByte(3), 0x14);

    BlockRig analogRig(CQ9Analog::kBlockLength);
    CQ9Analog analog(*analogRig.mEngine, 0, 0);
    ASSERT_EQ(analog.StreamOut(analogRig.Protocol()), 0);
    EXPECT_EQ(analogRig.Stored(), AnalogBlock(0x04));

    // S-Video differs from both the factory format and the composite the converter holds, so
    // finding it unchanged shows that a failed read neither resets the block nor decodes a partial
    // answer. StreamIn reports the failure by returning 0 bytes.
    digital.mInputFormat = SV;
    digitalRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut);
    EXPECT_EQ(digital.StreamIn(digitalRig.Protocol()), 0);
    EXPECT_EQ(digital.mInputFormat, SV);

    analog.mOutputColorSpace = Beta;
    analogRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
    EXPECT_EQ(analog.StreamIn(analogRig.Protocol()), 0);
    EXPECT_EQ(analog.mOutputColorSpace, Beta);
}

// The key names are the preset file format: renaming one would make existing presets load the
// factory value for it, since a missing key is not an error.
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
        // The preset arrives with its group already open. It has to be closed before the next is
        // opened, or Q9ANALOG would be nested inside Q9DIGITL.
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
    // The block still holds Betacam from the load above. A missing key must bring the factory RGB
    // and not leave the old value standing.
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
    // A group with no keys loads successfully and puts both blocks back to factory values,
    // although they held other settings just before.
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
    // Each field reads its own bits and no other, as the decoder gives it:
    // registers 3 and 5, which both blocks read alike, then the block's own
    // fields. Frame rate codes above 8 are none.
    template <class Block>
    void ExpectEachFieldReadsItsBits(const std::vector<StatusFieldCase<Block>>& own)
    {
        using B = Block;
        // A case names the member, the register and the mask of its bits. Where more is given, it
        // is the bit pattern to try, the value expected with it and the value expected with the
        // bits clear. Frame rate is tried with 0x08, as the full mask would be code 15, which
        // decodes to 0.
        std::vector<StatusFieldCase<B>> fields = {
            {StatusMember(&B::mStatusStandard), 3, 0x70},
            {StatusMember(&B::mStatusFrameRate), 3, 0x0F, 0x08},
            {StatusMember(&B::mUsbControl), 5, 0x01},
            {StatusMember(&B::mSwitchBit1), 5, 0x02},
            {StatusMember(&B::mSwitchBit2), 5, 0x04},
            {StatusMember(&B::mSwitchBit3), 5, 0x08},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        ExpectEachStatusFieldReadsItsBits(StatusParser<B>(*mRig.mEngine, 0, 0), fields);
    }

    // The status tests use the rig only for its engine; the registers are handed to the blocks
    // directly from the array below.
    BlockRig mRig{4};
    // Zeroed for each test, so registers that a test does not set read as 0. The parser gets a
    // bare pointer with no length, so the array must reach every register it looks at.
    std::array<uint8, 256> mRegisters{};
};

TEST_F(Q9Status, DigitalDecodesRegisters3To7)
{
    CQ9Digital block(*mRig.mEngine, 0, 0);
    mRegisters[3] = 0xA4; // locked, standard 2, rate 4
    // 0x0B has bits 0x01, 0x02 and 0x08: USB control and switches 1 and 3 are on, switch 2 is off.
    mRegisters[5] = 0x0B;
    // 0x6D is 0x40 + 0x20 + 0x0D. Bit 0x20 means whole rates, so the fractional flag is its
    // inverse and comes out 0.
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

    // A null pointer leaves the fields as last decoded. The ADC mode shows this, since its value
    // is not 0 and clearing would change it.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mStatusStandard, 0);
    EXPECT_EQ(block.mAdcMode, CQ9Digital::kAdcMode_1080i60_SMPTE);
}

// The ADC mode is its code's.
TEST_F(Q9Status, DigitalFieldsTakeTheirOwnBitsOnly)
{
    using B = CQ9Digital;
    ExpectEachFieldReadsItsBits<B>({
        {StatusMember(&B::mStatusLocked), 3, 0x80},
        {StatusMember(&B::mAdcInputDetected), 7, 0x40},
        // The bit says whole rates.
        {StatusMember(&B::mAdcFractionalRate), 7, 0x20, 0x20, 0, 1},
        // Code 31; code 0 with the bits clear.
        {StatusMember(&B::mAdcMode), 7, 0x1F, 0x1F, B::kAdcMode_1080i50_RGB,
         B::kAdcMode_525i60_Betacam},
    });
}

// The LED state, the payload's link, bit depth and sampling are their codes
// counted from 1 (a link or bit-depth code of 3 is none), the scan 2
// progressive and 1 interlaced.
TEST_F(Q9Status, AnalogFieldsTakeTheirOwnBitsOnly)
{
    using B = CQ9Analog;
    // The counted fields need all their values spelled out, since clear bits do not mean 0: LED
    // bits 0x30 are code 3 and give 4, and clear bits give 1. Link and bit depth are tried with
    // code 2, giving 3, because their full mask is the code that decodes to none.
    ExpectEachFieldReadsItsBits<B>({
        {StatusMember(&B::mSdiInputPresent), 4, 0x08},
        {StatusMember(&B::mSdiInputValid), 4, 0x04},
        {StatusMember(&B::mLedState), 5, 0x30, 0x30, 4, 1},
        {StatusMember(&B::mPayloadIdPresent), 6, 0x80},
        {StatusMember(&B::mPayloadStandard), 6, 0x70},
        {StatusMember(&B::mPayloadFrameRate), 6, 0x0F, 0x08},
        {StatusMember(&B::mPayloadLink), 7, 0xC0, 0x80, 3, 1},
        {StatusMember(&B::mPayloadScan), 7, 0x10, 0x10, 2, 1},
        {StatusMember(&B::mPayloadBitDepth), 7, 0x0C, 0x08, 3, 1},
        {StatusMember(&B::mPayloadSampling), 7, 0x03, 0x03, 4, 1},
    });
}

TEST_F(Q9Status, DigitalAdcTable)
{
    // Indexed by the five-bit code of register 7, so 32 entries cover every code. The order is not
    // regular: codes 17 and 21 share mode 11, and codes 5, 18, 19, 22, 23, 26 and 27 give 0.
    const int kModes[32] = {7, 6,  4, 1, 8,  0,  5, 2, 25, 14, 15, 12, 19, 23, 17, 21,
                            9, 11, 0, 0, 10, 11, 0, 0, 24, 13, 0,  0,  18, 22, 16, 20};
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(CQ9Digital::AdcModeOfCode(code), kModes[code]) << code;
}

// With USB control, bit 0x01 of register 5, off, the status getters report what the switches
// select; with it on, they report the block's own members. In the rows, switch 1 gives component,
// switch 3 alone Betacam with pedestal, and switches 2 and 3 together RGB with pedestal.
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
    // These settings must stay hidden until the last row. That row has every switch bit on too, so
    // its pedestal of 0 can only come from the blocks.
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
    // 0x31 holds USB control in bit 0x01 and LED code 3 in bits 0x30, which counted from 1 is
    // state 4.
    mRegisters[5] = 0x31;
    mRegisters[6] = 0x84;
    // Only the bit-depth code is set, to 1, giving 2. Link, scan and sampling have code 0 and so
    // give 1, not 0.
    mRegisters[7] = 0x04;
    // Register 8 is the whole DAC code, and entry 22 of the table tested below is mode 1.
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
    // 0xDD is 11 0 1 11 01 in binary: link code 3 and depth code 3 give 0, the scan bit gives 2,
    // and sampling code 1 gives 2.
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

    // As with the digital block, null changes nothing: the payload standard stays 7.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mPayloadStandard, 7);
}

TEST_F(Q9Status, AnalogDacTable)
{
    // Indexed by the value of register 8. Codes 5 and 8 lie inside the table but have no mode, so
    // 0 does not always mean the code was out of range.
    const int kModes[29] = {4,  5,  6,  7,  8,  0,  10, 11, 0, 18, 20, 12, 19, 21, 15,
                            23, 27, 25, 13, 17, 16, 14, 1,  2, 9,  3,  22, 24, 26};
    for (int code = 0; code < 29; ++code)
        EXPECT_EQ(CQ9Analog::DacModeOfRegister(uint8(code)), kModes[code]) << code;
    // Read as a signed byte: past the table, and negative, is no mode.
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(29), 0);
    // 0x80 is -128 and 0xFF is -1 as signed bytes, so a check against the upper end alone would
    // let them index in front of the table.
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(0x80), 0);
    EXPECT_EQ(CQ9Analog::DacModeOfRegister(0xFF), 0);
}

// The scan letter comes from both codes: rate 6 is psf with standard 0 but p with standard 4, and
// standard 0 with rate 1 is 1080p60 while rate 4 makes it 1080i59.94. Rate 0 leaves just the
// standard's name, with no scan or rate after it.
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
