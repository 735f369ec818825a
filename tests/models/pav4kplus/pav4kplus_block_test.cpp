// The PAV-4K-P configuration block against the simulated converter: factory
// bytes, the packing of every field with the split 4:2:0 bit, the status
// registers it copies, and its versioned presets.

#include "block4kcases.h"
#include "models/pav4kplus/pav4kplusblock.h"
#include "statusfieldcheck.h"

namespace
{
using namespace Block4kCases;

// A new block that is streamed out untouched must give the factory bytes. GetConfigByte counts
// from three before the block, so index 4 reads byte 1 and gives 0x80. Indices 0 and 43 lie
// outside the 3 to 42 that bytes 0 to 39 take, and read 0.
TEST(Pav4kPlusBlock, FactoryBlock)
{
    BlockRig rig(42);
    CPav4kPlus block(*rig.mEngine, 0, 0);
    block.StreamOut(rig.Protocol());
    // Byte 1 bit 7 is the automatic input range, and the 2 in byte 14 is the EOTF for PQ. Both are
    // on top of the metadata in bytes 16 to 39.
    EXPECT_EQ(rig.Stored(), FactoryBlock({{1, 0x80}, {14, 0x02}}));
    EXPECT_EQ(block.GetConfigByte(0), 0);
    EXPECT_EQ(block.GetConfigByte(4), 0x80);
    EXPECT_EQ(block.GetConfigByte(43), 0);
}

TEST(Pav4kPlusBlock, PacksEveryField)
{
    using B = CPav4kPlus;
    // A case lists only the bytes that differ from the factory block, so a field that spills into
    // another byte fails too. Output format 3 fits bits 2 and 3 of byte 3 (0x0C); format 4 does
    // not, so it sets byte 4 bit 1 and leaves byte 3 at 0. The offset is a signed byte: -13 is 256
    // - 13 = 0xF3. Chromaticities go low byte first: 16500 is 0x4074, sent as 0x74, 0x40.
    const std::vector<PackCase<B>> cases = {
        {"input range automatic off", [](B& b) { b.mInputVideoRGBRange_0x04 = 0; }, {{1, 0x00}}},
        {"input depth 12", [](B& b) { b.mInputVideoBitDepth = 3; }, {{0, 0x60}}},
        {"4:2:0 takes byte 4 bit 1", [](B& b) { b.mOutputVideoFormat = 4; }, {{4, 0x02}}},
        {"444 YCbCr", [](B& b) { b.mOutputVideoFormat = 3; }, {{3, 0x0C}}},
        {"6G copy is never sent", [](B& b) { b.mOutput6GDisabled = 1; }, {}},
        {"opaque flag", [](B& b) { b.mOpaqueFlag = true; }, {{4, 0x10}}},
        {"HDMI 2.0", [](B& b) { b.mOutputUHDFrameSpec = 2; }, {{4, 0x40}}},
        {"HDR", [](B& b) { b.mHdrEnabled = true; }, {{4, 0x80}}},
        {"follow video", [](B& b) { b.mInputAudioFollowVideo = true; }, {{7, 0x02}}},
        {"offset", [](B& b) { b.mOutputAudioDelay = -13; }, {{8, 0xF3}}},
        {"HDR overrides",
         [](B& b)
         {
             // The three fields share byte 13: 2 from bit 6 is 0x80, 1 from bit 4 is 0x10 and 4
             // from bit 1 is 0x08, together 0x98.
             b.mHdrMode = 2;
             b.mHdrMetaSource = 1;
             b.mColorimetry = 4;
         },
         {{13, 0x98}}},
        {"EOTF HLG", [](B& b) { b.mEotf = 3; }, {{14, 0x03}}},
        {"red y", [](B& b) { b.mDigitalPrimariesY2 = 16500; }, {{26, 0x74}, {27, 0x40}}},
    };
    CheckPacking(cases, FactoryBlock({{1, 0x80}, {14, 0x02}}), 3);
}

// The 6G copy is not sent, so reading a block has to derive it from the 4:2:0 bit. Byte 1 is
// stored as 0, which shows that the read replaces the automatic range a new block starts with.
TEST(Pav4kPlusBlock, ReadBackOf420SetsTheSixGCopy)
{
    BlockRig rig(42);
    rig.Store(FactoryBlock({{4, 0x02}, {8, 0xF3}}));
    CPav4kPlus block(*rig.mEngine, 0, 0);
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 42);
    EXPECT_EQ(block.mOutputVideoFormat, 4);
    EXPECT_EQ(block.mOutput6GDisabled, 1);
    EXPECT_EQ(block.mOutputAudioDelay, -13);
    EXPECT_EQ(block.mInputVideoRGBRange_0x04, 0);
}

TEST(Pav4kPlusBlock, StatusRegisters)
{
    BlockRig rig(42);
    CPav4kPlus block(*rig.mEngine, 0, 0);
    // Null registers must be accepted and leave the status fields alone.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mSdiInEotf[0], 0);
    unsigned char registers[256] = {};
    registers[64] = 0x80;
    // 0xC5 is 11 000 101 in binary: the top two bits give EOTF 3, the low three colorimetry 5.
    // Inputs 0 to 3 use registers 123 to 126 in the same way.
    registers[123] = 0xC5;
    registers[126] = 0x42;
    // Bits 5 and 6 of 0x75 give mode 3, the low five bits type 0x15.
    registers[121] = 0x75;
    registers[122] = 0x80;
    registers[80] = 0x08;
    // Bit 3 is set beside the EOTF on purpose: 0x0B masked with 0x07 must still read 3.
    registers[81] = 0x0B;
    block.ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(block.mInputRGBRangeStatus, 1);
    EXPECT_EQ(block.mSdiInColorimetry[0], 5);
    EXPECT_EQ(block.mSdiInEotf[0], 3);
    EXPECT_EQ(block.mSdiInColorimetry[3], 2);
    EXPECT_EQ(block.mSdiInEotf[3], 1);
    EXPECT_EQ(block.mAudioDataType, 0x15);
    EXPECT_EQ(block.mAudioDataMode, 3);
    EXPECT_EQ(block.mAudioCompressed, 1);
    EXPECT_EQ(block.mOutputColorimetryStatus, 4);
    EXPECT_EQ(block.mOutputEotfStatus, 3);
}

// The block's own status rows beside the family's: each field reads its own
// bits and no other.
TEST(Pav4kPlusBlock, EveryOwnStatusFieldFromItsOwnBits)
{
    using B = CPav4kPlus;
    OfflineEngine offline;
    // Each row holds a field, its register and the mask of its bits. Fields that share a register
    // have masks that do not overlap, such as 0x60 and 0x1F in register 121.
    const std::vector<StatusFieldCase<B>> fields = {
        {StatusMember(&B::mInputRGBRangeStatus), 64, 0x80},
        {StatusMember(&B::mHdmi20Status), 70, 0x80},
        {StatusMember(&B::mHdmiLineRateStatus), 70, 0x3F},
        {StatusMember(&B::mAudioSdiStatus), 79, 0x30},
        {StatusMember(&B::mAudioUpperChannelsStatus), 79, 0x01},
        {StatusMember(&B::mOutputColorimetryStatus), 80, 0x0E},
        {StatusMember(&B::mOutputEotfStatus), 81, 0x07},
        {StatusMember(&B::mAudioDataMode), 121, 0x60},
        {StatusMember(&B::mAudioDataType), 121, 0x1F},
        {StatusMember(&B::mAudioCompressed), 122, 0x80},
        {StatusMember(&B::mSdiInEotf, 0), 123, 0xC0},
        {StatusMember(&B::mSdiInColorimetry, 0), 123, 0x07},
        {StatusMember(&B::mSdiInEotf, 1), 124, 0xC0},
        {StatusMember(&B::mSdiInColorimetry, 1), 124, 0x07},
        {StatusMember(&B::mSdiInEotf, 2), 125, 0xC0},
        {StatusMember(&B::mSdiInColorimetry, 2), 125, 0x07},
        {StatusMember(&B::mSdiInEotf, 3), 126, 0xC0},
        {StatusMember(&B::mSdiInColorimetry, 3), 126, 0x07},
    };
    ExpectEachStatusFieldReadsItsBits(StatusParser<B>(offline.mEngine, 0, 0), fields);
}

class Pav4kPlusPresetTest : public ModelPresetTest<CPav4kPlus>
{
protected:
    Pav4kPlusPresetTest() : ModelPresetTest("PAV-4K-P") {}
};

TEST_F(Pav4kPlusPresetTest, SaveThenLoad)
{
    mBlock.mHdrEnabled = true;
    mBlock.mInputVideoRGBRange_0x04 = 0;
    mBlock.mInputAudioFollowVideo = true;
    mBlock.mHdrMode = 2;
    mBlock.mHdrMetaSource = 1;
    mBlock.mOutput6GDisabled = 1;
    mBlock.mSavedDigitalPrimariesX2 = "0.640000";
    mBlock.Save(mSettings);
    mSettings.sync();
    // VERSION is one of the 38 keys. A field added to Save or dropped from it changes this count.
    EXPECT_EQ(mSettings.childKeys().size(), 38);
    EXPECT_EQ(mSettings.value("VERSION").toInt(), 2);
    EXPECT_EQ(mSettings.value("_HdrEnabled").toInt(), 1);

    CPav4kPlus loaded(mEngine, 0, 0);
    loaded.Load(mSettings);
    EXPECT_TRUE(loaded.mHdrEnabled);
    EXPECT_EQ(loaded.mInputVideoRGBRange_0x04, 0);
    EXPECT_TRUE(loaded.mInputAudioFollowVideo);
    EXPECT_EQ(loaded.mHdrMode, 2);
    EXPECT_EQ(loaded.mHdrMetaSource, 1);
    EXPECT_EQ(loaded.mOutput6GDisabled, 1);
    // The saved gamut becomes the metadata: what the preset's user set up.
    EXPECT_EQ(loaded.mSavedDigitalPrimariesX2, "0.640000");
    // The load converts the saved texts at 50000 to 1, so 0.640000 gives 32000. The white point
    // below shows that the text wins over the number: 0.32120 gives 16060, while the factory block
    // bytes hold 15635.
    EXPECT_EQ(loaded.mDigitalPrimariesX2, 32000);
    EXPECT_EQ(loaded.mDigitalPrimariesY2, 16000);
    EXPECT_EQ(loaded.mWhitePointX, 16060); // the saved factory text 0.32120
}

TEST_F(Pav4kPlusPresetTest, HdrEnableByVersion)
{
    // The version decides how the value is read. Under version 2 "1" turns HDR on and "true" does
    // not; without a version it is the other way round.
    const struct
    {
        const char* version; // null: no VERSION key
        const char* value;
        bool expected;
    } cases[] = {{"2", "true", false},      {"2", "1", true},      {nullptr, "true", true},
                 {nullptr, "false", false}, {nullptr, "1", false}, {"1", "Tx", true}};
    for (const auto& c : cases)
    {
        // An empty key removes everything in the current group. Otherwise the VERSION of an
        // earlier case would still be there for the cases that have none.
        mSettings.remove("");
        if (c.version)
            mSettings.setValue("VERSION", c.version);
        mSettings.setValue("_HdrEnabled", c.value);
        // Starting from the opposite value proves that Load writes the flag, for false as well as
        // for true.
        mBlock.mHdrEnabled = !c.expected;
        mBlock.Load(mSettings);
        EXPECT_EQ(mBlock.mHdrEnabled, c.expected)
            << (c.version ? c.version : "none") << " " << c.value;
    }
}

TEST_F(Pav4kPlusPresetTest, EmptyGroupGivesFactoryValuesAndBadGamutTextsAreSkipped)
{
    // These values are set before loading an empty group. The metadata, EOTF and offset must
    // return to factory values, while the 6G copy is still 1 afterwards.
    mBlock.mOutput6GDisabled = 1;
    mBlock.mEotf = 0;
    mBlock.mDigitalPrimariesX0 = 1;
    mBlock.mOutputAudioDelay = 9;
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mEotf, 2);
    EXPECT_EQ(mBlock.mOutput6GDisabled, 1);
    EXPECT_EQ(mBlock.mDigitalPrimariesX0, 13250);
    EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
    EXPECT_EQ(mBlock.mInputVideoRGBRange_0x04, 1);

    // 200 does not fit the signed byte of the offset. The load must give 0, not a wrapped -56.
    mSettings.setValue("_outputAudioDelay", 200);
    mSettings.setValue("_savedDigitalPrimariesX0", "bad");
    // Unlike "bad", this text parses as a number, so only a range check can reject it: 2.5 times
    // 50000 is 125000, too large for the two bytes.
    mSettings.setValue("_savedDigitalPrimariesY0", "2.5");
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
    // Texts that are no chromaticity from 0 to 1 leave the factory ones.
    EXPECT_EQ(mBlock.mDigitalPrimariesX0, 13250);
    // Text and number must stay in step after a rejected value: 0.26500 times 50000 is 13250.
    EXPECT_EQ(mBlock.mSavedDigitalPrimariesX0, "0.26500");
    EXPECT_EQ(mBlock.mDigitalPrimariesY0, 34500);
    EXPECT_EQ(mBlock.mSavedDigitalPrimariesY0, "0.69000");
}
} // namespace
