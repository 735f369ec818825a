// The DYE-BIN configuration block against a converter made from the model's files: the
// factory bytes in the stored block and in registers 3 to 34, the packing of the fields,
// the read-back, the presets and the status fields.
#include "blockrig.h"

#include "models/dyebin/dyebinblock.h"
#include "models/dyebin/dyebinstatus.h"
#include "statusfieldcheck.h"

#include <functional>

namespace
{
// Drives the configuration block against a simulated converter and compares both places its bytes
// end up, the store and the registers, with an expected block. FactoryBytes gives the starting
// point, and most cases state only what differs from it. StreamOut sends the fields to both places
// and StreamIn fills them from the store, while Save and Load move them through a preset group.
// The closing test is separate: it gives register images to the status parser and checks which
// bits reach which member.
Bytes FactoryBytes()
{
    Bytes bytes(CDyeBin::kBlockSize, 0);
    bytes[1] = 0x02;
    bytes[4] = 0x20;
    bytes[7] = 0x80;
    bytes[10] = 0xE4;
    bytes[11] = 0xE4;
    return bytes;
}

class DyeBinBlockTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on a rig that did
    // not connect.
    void SetUp() override { ASSERT_TRUE(mRig.Connect()); }

    CDyeBin& Block() { return *mRig.mBlock; }

    // Looks straight into the simulator's registers rather than through the block, so a fault in
    // the block's own reading cannot hide one in its writing.
    Bytes Registers() const
    {
        Bytes bytes;
        for (uint32 i = 0; i < CDyeBin::kBlockSize; ++i)
            bytes.push_back(mRig.mSim.Register(kSPIControl, 0, CDyeBin::kBlockRegister + i));
        return bytes;
    }

    ModelSimRig<CDyeBin> mRig{kDyeBinModuleType};
};

TEST_F(DyeBinBlockTest, FactoryBlockGoesToTheRegistersAndTheStore)
{
    Block().ClearToFactoryDefaults();
    Block().StreamOut(mRig.Protocol());
    EXPECT_EQ(mRig.Stored(), FactoryBytes());
    EXPECT_EQ(Registers(), FactoryBytes());
}

TEST_F(DyeBinBlockTest, EachFieldPacksIntoItsBitsCutToItsWidth)
{
    struct Case
    {
        const char* name;
        std::function<void(CDyeBin&)> set;
        // A listed value replaces the whole byte, so it has to include the factory bits that the
        // case leaves alone.
        std::vector<std::pair<int, uint8>> bytes; // changes from the factory block
    };
    // Values too wide for their field lose their upper bits instead of spilling into the next one:
    // 5, binary 101, lands as 0x01, and 9, binary 1001, keeps a 1 that sits two bits up, 0x04.
    const std::vector<Case> cases = {
        {"input scan too wide", [](CDyeBin& b) { b.mInputVideoFormat = 5; }, {{0, 0x01}}},
        {"input colour too wide", [](CDyeBin& b) { b.mInputVideoColor = 9; }, {{0, 0x04}}},
        {"input depth and range",
         [](CDyeBin& b)
         {
             b.mInputVideoBitDepth = 3;
             b.mInputVideoRGBRange = 1;
         },
         {{0, 0xE0}}},
        {"source and LUT input range",
         [](CDyeBin& b)
         {
             b.mVideoSource = 1;
             // Setting 0 is a change here: factory byte 1 is 0x02, and the result 0x01 has that
             // bit cleared.
             b.mLutInputColorRange = 0;
         },
         {{1, 0x01}}},
        {"HDMI output",
         [](CDyeBin& b)
         {
             b.mOutputVideoMode = 2;
             b.mOutputVideo2K = 1;
             b.mOutputVideoBitDepth = 3;
             b.mOutputVideoRGBRange = 1;
         },
         {{3, 0xB6}}},
        {"SDI output",
         [](CDyeBin& b)
         {
             b.mSdiOut3GLevelB = 2;
             b.mSdiOutPassThrough = 1;
             b.mSdiOutPsFMode = 1;
             b.mSdiOutputVideoRGBRange = 1;
             b.mLutOutputColorRange = 0;
         },
         {{4, 0x1E}}},
        {"3D LUT on slot B with the converter's bits",
         [](CDyeBin& b)
         {
             b.mEnable3DLut = 1;
             b.mLut3dBankSelect = 1;
             // Bits 1 and 0 take 3 and bits 3 and 2 take 1, which makes 0x07; the enable bit 7 and
             // the slot bit 6 add 0xC0, for 0xC7 in all.
             b.mByte5Bits01 = 3;
             b.mByte5Bits23 = 1;
         },
         {{5, 0xC7}}},
        {"1D LUT on slot B",
         [](CDyeBin& b)
         {
             b.mEnable1DLut = 1;
             b.mLut1dBankSelect = 1;
         },
         {{6, 0xC0}}},
        {"audio",
         [](CDyeBin& b)
         {
             // 0x6D splits into the two-bit groups 01, 10, 11 and 01, which hold the values 1, 2,
             // 3 and 1. The factory 0x80 is fully replaced.
             b.mOutputAudioChannels = 1;
             b.mInputAudioSDISource = 2;
             b.mAnalogAudioSelect = 3;
             b.mInputAudioChannelSource = 1;
         },
         {{7, 0x6D}}},
        {"delay -16", [](CDyeBin& b) { b.mOutputAudioDelay = -16; }, {{8, 0xF0}}},
        {"delay 112", [](CDyeBin& b) { b.mOutputAudioDelay = 112; }, {{8, 0x70}}},
        {"channel pairs",
         [](CDyeBin& b)
         {
             // Each pair takes two bits, with input 1 lowest. Factory 0xE4 is 11 10 01 00; input 1
             // set to 3 and input 4 set to 0 make it 00 10 01 11, or 0x27. In byte 11, clearing
             // input 2 turns 0xE4 into 0xE0.
             b.mDelayedAudIn1ChPair = 3;
             b.mDelayedAudIn4ChPair = 0;
             b.mAudIn2ChPair = 0;
         },
         {{10, 0x27}, {11, 0xE0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One block serves all the cases, so without this reset the fields set by an earlier case
        // would show up in later bytes.
        Block().ClearToFactoryDefaults();
        c.set(Block());
        Block().StreamOut(mRig.Protocol());
        Bytes expected = FactoryBytes();
        for (const auto& [index, value] : c.bytes)
            expected[size_t(index)] = value;
        EXPECT_EQ(mRig.Stored(), expected);
        EXPECT_EQ(Registers(), expected);
    }
}

TEST_F(DyeBinBlockTest, ReadBackTakesEveryFieldAndAFailedReadKeepsThem)
{
    Bytes stored = FactoryBytes();
    stored[5] = 0x4E; // slot B, the converter's bits 3 and 2
    // The delay is a signed byte: 0xF0 is 240, and 240 - 256 = -16.
    stored[8] = 0xF0;
    stored[12] = 0x77; // not a field: ignored
    mRig.Store(stored);
    ASSERT_EQ(Block().StreamIn(mRig.Protocol()), int(CDyeBin::kBlockSize));
    EXPECT_EQ(Block().mLut3dBankSelect, 1);
    // 0x4E ends in 1110, so the lower pair of bits reads 2 and the upper pair reads 3.
    EXPECT_EQ(Block().mByte5Bits01, 2);
    EXPECT_EQ(Block().mByte5Bits23, 3);
    EXPECT_EQ(Block().mOutputAudioDelay, -16);

    // The next read fails and returns 0 bytes; the two fields checked below must still hold what
    // the first read gave them.
    mRig.mSim.AddFault(CSimFault{CSimFault::kErrorStatus, -1, 0, 1, 1});
    EXPECT_EQ(Block().StreamIn(mRig.Protocol()), 0);
    EXPECT_EQ(Block().mByte5Bits23, 3);
    EXPECT_EQ(Block().mOutputAudioDelay, -16);

    Block().StreamOut(mRig.Protocol());
    // No field holds byte 12, so the 0x77 is lost on reading and the block writes 0 in its place.
    stored[12] = 0;
    EXPECT_EQ(mRig.Stored(), stored); // the converter's bits go back as read
}

TEST_F(DyeBinBlockTest, PresetsKeepEveryKeyedFieldAndAnEmptyGroupIsFactory)
{
    Block().mOutputVideoRGBRange = 1;
    Block().mSdiOutputVideoRGBRange = 1;
    Block().mOutputAudioDelay = 100;
    Block().mAudIn3ChPair = 0;
    Block().mLutOutputColorRange = 0;
    // This field has no preset key, so its 3 must not reach the loaded block, which is checked for
    // 0 below.
    Block().mByte5Bits01 = 3;
    {
        auto preset = mRig.Preset("DYE-BIN");
        Block().Save(*preset);
        // The exact number of keys; giving another field a key changes it.
        EXPECT_EQ(preset->childKeys().size(), 32);
        EXPECT_EQ(preset->value(QStringLiteral("_outputAudioDelay")).toInt(), 100);
    }
    // A second, fresh block, so the values compared below can come only from the preset and not
    // from fields left over in memory.
    CDyeBin loaded(*mRig.mEngine, 0, 0);
    auto preset = mRig.Preset("DYE-BIN");
    loaded.Load(*preset);
    for (const CBlockField& field : loaded.Fields())
    {
        // Fields without a key are not saved, so comparing them would fail for mByte5Bits01.
        if (field.mKey)
        {
            EXPECT_EQ(loaded.FieldValue(field), Block().FieldValue(field)) << field.mKey;
        }
    }
    EXPECT_EQ(loaded.mByte5Bits01, 0);

    auto empty = mRig.Preset("Other");
    // The block still holds the values of the first preset, such as the delay of 100. Keys missing
    // from the group must put the factory values back rather than leave those in place.
    loaded.Load(*empty);
    loaded.StreamOut(mRig.Protocol());
    EXPECT_EQ(mRig.Stored(), FactoryBytes());
}

// Each field reads its own bits and no other; each SDI input its own four
// registers.
TEST(DyeBinStatusFieldsTest, EachFieldIsReadFromItsOwnBits)
{
    using Fields = DyeBinStatusFields;
    using Input = DyeBinSdiInputStatus;
    // Each case gives a member, its register and its mask, spelled out here independently of the
    // parser, so a wrong place or mask there shows up as a difference.
    std::vector<StatusFieldCase<Fields>> fields = {
        {StatusMember(&Fields::mFpgaVersionMajor), 1, 0xFF},
        {StatusMember(&Fields::mFpgaVersionMinor), 2, 0xFF},
        {StatusMember(&Fields::mRemoteControl), 24, 0x01},
        {StatusMember(&Fields::mInBitDepth), 25, 0x30},
        {StatusMember(&Fields::mInColorSpace), 25, 0x0C},
        {StatusMember(&Fields::mInScan), 25, 0x03},
        {StatusMember(&Fields::mHdmiBitDepth), 26, 0xC0},
        {StatusMember(&Fields::mOutRate), 26, 0x0F},
        {StatusMember(&Fields::mHdmiConnected), 27, 0x40},
        {StatusMember(&Fields::mHdmiProtocol), 27, 0x20},
        {StatusMember(&Fields::mHdmiCrop), 27, 0x10},
        {StatusMember(&Fields::mHdmiOutFormat), 27, 0x0F},
        {StatusMember(&Fields::mSdiLevel), 28, 0x10},
        {StatusMember(&Fields::mSdiOutFormat), 28, 0x0F},
        {StatusMember(&Fields::mEightChannels), 29, 0x80},
        {StatusMember(&Fields::mLed), 36, 0x03},
    };
    // Input 1 at registers 16 to 19, input 2 at 20 to 23.
    AddRecordCases(fields, &Fields::mSdiIn, 16, 4,
                   {
                       {StatusMember(&Input::mLevelB), 0, 0x80},
                       {StatusMember(&Input::mRaster), 0, 0x70},
                       {StatusMember(&Input::mRate), 0, 0x0F},
                       {StatusMember(&Input::mState), 1, 0x0C},
                       {StatusMember(&Input::mLinkMode), 1, 0x03},
                       {StatusMember(&Input::mPayloadPresent), 2, 0x80},
                       {StatusMember(&Input::mPayloadRaster), 2, 0x70},
                       {StatusMember(&Input::mPayloadRate), 2, 0x0F},
                       {StatusMember(&Input::mPayloadTransport), 3, 0xC0},
                       {StatusMember(&Input::mPayloadPsf), 3, 0x20},
                       {StatusMember(&Input::mPayloadProgressive), 3, 0x10},
                       {StatusMember(&Input::mPayloadDepth), 3, 0x0C},
                       {StatusMember(&Input::mPayloadSampling), 3, 0x03},
                   });
    // Runs once the list is complete: AddRecordCases has by then added the input cases, whose
    // registers count from each record's start. Offset 3 is register 19 for input 1 and 16 + 4 + 3
    // = 23 for input 2.
    ExpectEachStatusFieldReadsItsBits(&Fields::Parse, fields);
}
} // namespace
