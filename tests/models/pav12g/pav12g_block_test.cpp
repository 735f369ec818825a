// The PAV-12G block against a simulated PAV-12G made from the program's own
// files: the wire layout, both roads into the FPGA, the probe, the preset
// keys and the status decoding.
#include "blockrig.h"

#include "models/pav12g/pav12gblock.h"
#include "models/pav12g/pav12gstatusview.h"
#include "simmodels.h"
#include "statusfieldcheck.h"
#include "twelvegsim.h"

namespace
{
// Checks the block in both directions: members set by a test must arrive in the simulated
// converter as the right bytes, and bytes or status registers placed there must come back as the
// right members. Set sends the block as configuration data and SetFPGA sends it straight to the
// FPGA; while the probe gets no answer, both are held back. The preset tests use a settings store
// in place of the wire. Within a test a member keeps its value until a read, a load or a reset
// replaces it.
class Pav12GBlockTest : public ModelBlockTest<CPav12G>
{
protected:
    Pav12GBlockTest() : ModelBlockTest(kPav12GModuleType)
    {
        AttachSimModel(mRig.mSim, kPav12GModuleType);
    }

    // The 42 bytes of a factory block. From byte 15 the HDR metadata lies as twelve 16-bit values,
    // low byte first: C2 33 is 0x33C2 = 13250, and the last pair, 90 01, is 400. These 24 bytes
    // end at byte 38, so bytes 39 to 41 stay 0.
    Bytes FactoryWire() const
    {
        Bytes wire(42, 0);
        wire[13] = 0x02;
        const Bytes hdr = {0xC2, 0x33, 0xC4, 0x86, 0x4C, 0x1D, 0xB8, 0x0B, 0xD0, 0x84, 0x80, 0x3E,
                           0x13, 0x3D, 0x42, 0x40, 0xE8, 0x03, 0x05, 0x00, 0xE8, 0x03, 0x90, 0x01};
        std::copy(hdr.begin(), hdr.end(), wire.begin() + 15);
        return wire;
    }
};

TEST_F(Pav12GBlockTest, FactoryDefaultsAndPacking)
{
    Block().ClearToFactoryDefaults();
    Block().mProbe.StartProbing();
    WriteAndReadBack(FactoryWire());

    Bytes wire = FactoryWire();
    Block().mVideoSource = 2;
    Block().mSwitchOverMode = 1;
    Block().mInputLinkMode = 5;
    Block().mOutputAudioDelay = -13;
    Block().mDebugPrintEnable = 0x1F;
    Block().mHdrMode = 2;
    Block().mEotf = 3;
    Block().mColorimetry = 4;
    Block().mHdrMetaSource = 1;
    Block().mOutputVideoColor = 4;
    Block().mAudioNONPCMPass = 1;
    // Source 2 in bits 0-1, switch-over 1 from bit 2 and link mode 5 from bit 4: 0x02 + 0x04 +
    // 0x50.
    wire[1] = 0x56;
    wire[3] = 0x04;
    // -13 as a signed 16-bit value is 0xFFF3, low byte first.
    wire[7] = 0xF3;
    wire[8] = 0xFF;
    wire[9] = 0x02;
    wire[10] = 0x0F;
    // HDR mode 2 in bits 6-7 (0x80), metadata source 1 in bit 4 (0x10) and colorimetry 4 from bit
    // 1 (0x08).
    wire[12] = 0x98;
    wire[13] = 0x03;
    WriteAndReadBack(wire);

    // 1600 is 0x0640, so here the high byte carries more than a sign.
    Block().mOutputAudioDelay = 1600;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[7], 0x40);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[8], 0x06);
}

TEST_F(Pav12GBlockTest, UnpackTakesTheBitsBack)
{
    Bytes wire(42, 0);
    wire[1] = 0x36;
    wire[12] = 0x20; // the aux flag travels back unchanged
    mRig.Store(wire);
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInputLinkMode, 3);
    EXPECT_EQ(Block().mSwitchOverMode, 1);
    EXPECT_EQ(Block().mVideoSource, 2);
    EXPECT_EQ(Block().mHdrAuxFlag, 1);
    // The reset leaves the aux flag and the switch-over mode alone: both keep what the converter
    // sent.
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(Block().mHdrAuxFlag, 1);
    EXPECT_EQ(Block().mSwitchOverMode, 1);
}

TEST_F(Pav12GBlockTest, TheDirectRoadWritesTheWholeBlockAtAddressFour)
{
    Block().mOutputAudioDelay = 400;
    mRig.mSim.ClearFrames();
    ASSERT_TRUE(mRig.mEngine->SetFPGA(0, 0));
    const auto frames = mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate);
    ASSERT_EQ(frames.size(), 1u);
    // Frame byte 9 is the length and byte 8 the address, so one frame carries the whole block.
    EXPECT_EQ(frames[0][9], 42);
    EXPECT_EQ(frames[0][8], 4);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).empty());
    // The simulated FPGA's block took it: a read gives it back.
    Block().mOutputAudioDelay = 0;
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mOutputAudioDelay, 400);
}

TEST_F(Pav12GBlockTest, ProbingHoldsWritesUntilTheFpgaAnswers)
{
    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kNoFpga);
    Block().mProbe.StartProbing();
    Block().mVideoSource = 2;
    mRig.mSim.ClearFrames();
    mRig.mEngine->Set(0, 0);
    mRig.mEngine->SetFPGA(0, 0);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
    // The read-back shows the converter's value again.
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mVideoSource, 0);

    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kAnswers);
    Block().mVideoSource = 2;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[1], 0x02);
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kReachable);
}

TEST_F(Pav12GBlockTest, AFailedBlockReadProbesNothing)
{
    Block().mProbe.StartProbing();
    Block().mVideoSource = 1;
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut);
    mRig.mSim.ClearFrames();
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    // A block read that times out stops there: no FPGA register is read, the unsent source 1 is
    // not overwritten and the probe goes on waiting.
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate).empty());
    EXPECT_EQ(Block().mVideoSource, 1);
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kProbing);
}

TEST_F(Pav12GBlockTest, StatusDecoding)
{
    uint8 registers[256] = {};
    // 0xE5 is 1110 0101: bits 7, 6 and 5 are range, connection and HDMI, and the low four bits are
    // raster 5.
    registers[67] = 0xE5;
    // 0x6E is 01 10 11 10: from the low end, input 2, switch-over state 3 and 3G-B mode 2.
    registers[65] = 0x6E;
    registers[128] = 0x9F;
    registers[122] = 0xC2;
    Block().ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(Block().mOutRangeFull, 1);
    EXPECT_EQ(Block().mHdmiConnected, 1);
    EXPECT_EQ(Block().mOutIsHdmi, 1);
    EXPECT_EQ(Block().mOut2KCrop, 0);
    EXPECT_EQ(Block().mOutRaster, 5);
    EXPECT_EQ(Block().mIn3GBMode, 2);
    EXPECT_EQ(Block().mSwitchOverState, 3);
    EXPECT_EQ(Block().mSelectedInput, 2);
    EXPECT_EQ(Block().mHdmiLineRate, 31);
    EXPECT_EQ(Block().mSdiIn.mHdrEotf, 3);
    EXPECT_EQ(Block().mSdiIn.mHdrColorimetry, 2);

    // A null pointer leaves the fields as they were decoded last.
    Block().ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(Block().mOutRaster, 5);
}

// Each input is read from its own registers: the SDI input from 48 to 50 and
// 122, the optical input from 55 to 57 and 125. Each field reads its own bits
// and no other, so a field read from the other input's register, or from a
// neighbour's bits, shows.
TEST_F(Pav12GBlockTest, EachInputIsReadFromItsOwnRegisters)
{
    using In = CPav12GInputStatus;
    // Each case is a member, an offset from the record's first register and a mask. With base 55,
    // offset 1 and mask 0x07 mean the low three bits of register 56, so one list serves both
    // inputs.
    const std::vector<StatusFieldCase<In>> format = {
        {StatusMember(&In::mRaster), 0, 0xF0},     {StatusMember(&In::mRate), 0, 0x0F},
        {StatusMember(&In::mStatusBit6), 1, 0x40}, {StatusMember(&In::mValid), 1, 0x20},
        {StatusMember(&In::mStatusBit4), 1, 0x10}, {StatusMember(&In::mLevelB), 1, 0x08},
        {StatusMember(&In::mLinkRate), 1, 0x07},   {StatusMember(&In::mScan), 2, 0x03},
    };
    const std::vector<StatusFieldCase<In>> hdr = {
        {StatusMember(&In::mHdrEotf), 0, 0xC0},
        {StatusMember(&In::mHdrColorimetry), 0, 0x07},
    };
    std::vector<StatusFieldCase<CPav12G>> fields;
    AddRecordCases(fields, &CPav12G::mSdiIn, 48, format);
    AddRecordCases(fields, &CPav12G::mSdiIn, 122, hdr);
    AddRecordCases(fields, &CPav12G::mOpticalIn, 55, format);
    AddRecordCases(fields, &CPav12G::mOpticalIn, 125, hdr);
    ExpectEachStatusFieldReadsItsBits(
        [this](const uint8* registers) -> const CPav12G&
        {
            Block().ParseHardwareStatusRegisters(registers);
            return Block();
        },
        fields);
}

// The 12G tells standard definition by the input's link rate (code 1 is
// 270 Mb/s), not by its raster.
TEST(Pav12GStatusTexts, InputHdrTextReadsBt601OnlyOnAStandardDefinitionLink)
{
    // The first argument picks the text after the slash, the second the text before it, and the
    // third is the link rate. Rate 1 turns BT.709 into BT.601 but leaves BT.2020 as it is, as the
    // third case shows.
    EXPECT_EQ(Pav12GGetInHdrString(0, 0, 1), "SDR / BT.601");
    EXPECT_EQ(Pav12GGetInHdrString(0, 2, 2), "PQ / BT.709");
    EXPECT_EQ(Pav12GGetInHdrString(2, 1, 1), "HLG / BT.2020");
    EXPECT_EQ(Pav12GGetInHdrString(3, 7, 0), "Unk / Unk");
}

class Pav12GPresetTest : public ModelPresetTest<CPav12G>
{
protected:
    Pav12GPresetTest() : ModelPresetTest("PAV-12G") {}
};

TEST_F(Pav12GPresetTest, SaveThenLoadGivesEverySavedMemberBack)
{
    mBlock.mInputVideoColor = 3;
    mBlock.mSwitchOverMode = 2;
    mBlock.mOutputAudioDelay = 400;
    mBlock.mMinDispLum = 7;
    mBlock.mMaxFall = 65535;
    mBlock.mHdrEnabled = true;
    mBlock.mEotf = 3;
    mBlock.mSavedWhitePointX = "0.312700";
    ASSERT_TRUE(mBlock.Save(mSettings));
    // The delay is split over two keys, each a signed byte: 400 is 0x0190, so the low byte 0x90 is
    // saved as -112 and the high byte as 1.
    EXPECT_EQ(mSettings.value("_outputAudioDelay").toInt(), -112);
    EXPECT_EQ(mSettings.value("_outputAudioDelay2").toInt(), 1);

    // A second block, so that the values checked below come through the settings and not from the
    // block that saved them. Its white point is 0.3127 * 50000 = 15635.
    CPav12G loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mInputVideoColor, 3);
    EXPECT_EQ(loaded.mSwitchOverMode, 2);
    EXPECT_EQ(loaded.mOutputAudioDelay, 400);
    EXPECT_EQ(loaded.mMinDispLum, 7);
    EXPECT_EQ(loaded.mMaxFall, 65535);
    EXPECT_TRUE(loaded.mHdrEnabled);
    EXPECT_EQ(loaded.mEotf, 3);
    EXPECT_EQ(loaded.mSavedWhitePointX, QString("0.312700"));
    // The saved custom gamut becomes the metadata again.
    EXPECT_EQ(loaded.mWhitePointX, 15635);
}

TEST_F(Pav12GPresetTest, MissingKeysAndNegativeDelay)
{
    // -13 sixteenths: below what the slider shows, so the factory delay.
    mSettings.setValue("_outputAudioDelay", -13);
    mSettings.setValue("_outputAudioDelay2", -1);
    mSettings.setValue("_savedDigitalPrimariesX0", "not a number");
    mBlock.mSwitchOverMode = 2;
    mBlock.mVideoSource = 1;
    ASSERT_TRUE(mBlock.Load(mSettings));
    EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
    EXPECT_EQ(mBlock.mSwitchOverMode, 2); // no key: as it was
    EXPECT_EQ(mBlock.mVideoSource, 0);    // no key: factory
    EXPECT_EQ(mBlock.mSavedDigitalPrimariesX0, QString("0.26500"));
    EXPECT_EQ(mBlock.mDigitalPrimariesX0, 13250);
    // The delay and the unreadable primary count as replaced; the missing keys do not.
    EXPECT_EQ(mBlock.PresetTally().mReplaced, 2);
}
} // namespace
