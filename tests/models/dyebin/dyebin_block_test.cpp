// The DYE-BIN configuration block against a converter made from the model's files: the
// factory bytes in the stored block and in registers 3 to 34, the packing of the fields,
// the read-back, the presets and the status fields.
#include "blockrig.h"

#include "models/dyebin/dyebinblock.h"
#include "models/dyebin/dyebinstatus.h"

#include <functional>

namespace
{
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
    void SetUp() override { ASSERT_TRUE(mRig.Connect()); }

    CDyeBin& Block() { return *mRig.mBlock; }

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
        std::vector<std::pair<int, uint8>> bytes; // changes from the factory block
    };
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
             b.mDelayedAudIn1ChPair = 3;
             b.mDelayedAudIn4ChPair = 0;
             b.mAudIn2ChPair = 0;
         },
         {{10, 0x27}, {11, 0xE0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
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
    stored[8] = 0xF0;
    stored[12] = 0x77; // not a field: ignored
    mRig.Store(stored);
    ASSERT_EQ(Block().StreamIn(mRig.Protocol()), int(CDyeBin::kBlockSize));
    EXPECT_EQ(Block().mLut3dBankSelect, 1);
    EXPECT_EQ(Block().mByte5Bits01, 2);
    EXPECT_EQ(Block().mByte5Bits23, 3);
    EXPECT_EQ(Block().mOutputAudioDelay, -16);

    mRig.mSim.AddFault(CSimFault{CSimFault::kErrorStatus, -1, 0, 1, 1});
    EXPECT_EQ(Block().StreamIn(mRig.Protocol()), 0);
    EXPECT_EQ(Block().mByte5Bits23, 3);
    EXPECT_EQ(Block().mOutputAudioDelay, -16);

    Block().StreamOut(mRig.Protocol());
    stored[12] = 0;
    EXPECT_EQ(mRig.Stored(), stored); // the converter's bits go back as read
}

TEST_F(DyeBinBlockTest, PresetsKeepEveryKeyedFieldAndAnEmptyGroupIsFactory)
{
    Block().mOutputVideoRGBRange = 1;
    Block().mSdiOutputVideoRGBRange = 1;
    Block().mOutputAudioDelay = -16;
    Block().mAudIn3ChPair = 0;
    Block().mLutOutputColorRange = 0;
    Block().mByte5Bits01 = 3;
    {
        auto preset = mRig.Preset("DYE-BIN");
        Block().Save(*preset);
        EXPECT_EQ(preset->childKeys().size(), 32);
        EXPECT_EQ(preset->value(QStringLiteral("_outputAudioDelay")).toInt(), -16);
    }
    CDyeBin loaded(*mRig.mEngine, 0, 0);
    auto preset = mRig.Preset("DYE-BIN");
    loaded.Load(*preset);
    for (const CBlockField& field : loaded.Fields())
    {
        if (field.mKey)
        {
            EXPECT_EQ(loaded.FieldValue(field), Block().FieldValue(field)) << field.mKey;
        }
    }
    EXPECT_EQ(loaded.mByte5Bits01, 0);

    auto empty = mRig.Preset("Other");
    loaded.Load(*empty);
    loaded.StreamOut(mRig.Protocol());
    EXPECT_EQ(mRig.Stored(), FactoryBytes());
}

// Two status images that differ in every field, and whose two SDI inputs
// differ in every field: a field read from another's bits, or from the other
// input's registers, shows.
TEST(DyeBinStatusFieldsTest, EachFieldIsReadFromItsOwnBits)
{
    uint8 a[256] = {};
    uint8 b[256] = {};
    for (const auto& [reg, value] : {std::pair{1, 0x12},
                                     {2, 0x34},
                                     {24, 0x01},
                                     {25, 0x27},
                                     {26, 0x4A},
                                     {27, 0x36},
                                     {28, 0x07},
                                     {29, 0x80},
                                     {36, 0x02}})
        a[reg] = uint8(value);
    for (const auto& [reg, value] : {std::pair{1, 0x21},
                                     {2, 0x43},
                                     {24, 0x00},
                                     {25, 0x19},
                                     {26, 0xC7},
                                     {27, 0x59},
                                     {28, 0x1C},
                                     {29, 0x00},
                                     {36, 0x03}})
        b[reg] = uint8(value);
    // Input 1: level B, raster 5, rate 7, valid, link 2; no payload
    // identifier, whose raster 4, rate 9, transport 1, progressive, depth 0,
    // sampling 3. Input 2: raster 2, rate 3, state 1, link 1; a payload
    // identifier of raster 3, rate 6, PsF, transport 2, progressive, depth 2,
    // sampling 2.
    for (const auto& [reg, value] : {std::pair{16, 0xD7},
                                     {17, 0x0E},
                                     {18, 0x49},
                                     {19, 0x53},
                                     {20, 0x23},
                                     {21, 0x05},
                                     {22, 0xB6},
                                     {23, 0xBA}})
        a[reg] = uint8(value);

    using Fields = DyeBinStatusFields;
    const struct
    {
        const char* field;
        int (*value)(const Fields&);
        int a;
        int b;
    } fields[] = {
        {"FPGA major", [](const Fields& f) { return int(f.mFpgaVersionMajor); }, 0x12, 0x21},
        {"FPGA minor", [](const Fields& f) { return int(f.mFpgaVersionMinor); }, 0x34, 0x43},
        {"remote control", [](const Fields& f) { return int(f.mRemoteControl); }, 1, 0},
        {"input bit depth", [](const Fields& f) { return int(f.mInBitDepth); }, 2, 1},
        {"input colour space", [](const Fields& f) { return int(f.mInColorSpace); }, 1, 2},
        {"input scan", [](const Fields& f) { return int(f.mInScan); }, 3, 1},
        {"HDMI bit depth", [](const Fields& f) { return int(f.mHdmiBitDepth); }, 1, 3},
        {"output rate", [](const Fields& f) { return int(f.mOutRate); }, 10, 7},
        {"HDMI connected", [](const Fields& f) { return int(f.mHdmiConnected); }, 0, 1},
        {"HDMI protocol", [](const Fields& f) { return int(f.mHdmiProtocol); }, 1, 0},
        {"HDMI crop", [](const Fields& f) { return int(f.mHdmiCrop); }, 1, 1},
        {"HDMI output format", [](const Fields& f) { return int(f.mHdmiOutFormat); }, 6, 9},
        {"SDI level", [](const Fields& f) { return int(f.mSdiLevel); }, 0, 1},
        {"SDI output format", [](const Fields& f) { return int(f.mSdiOutFormat); }, 7, 12},
        {"eight channels", [](const Fields& f) { return int(f.mEightChannels); }, 1, 0},
        {"LED", [](const Fields& f) { return int(f.mLed); }, 2, 3},
    };
    const Fields fromA = Fields::Parse(a);
    const Fields fromB = Fields::Parse(b);
    for (const auto& f : fields)
    {
        EXPECT_EQ(f.value(fromA), f.a) << f.field;
        EXPECT_EQ(f.value(fromB), f.b) << f.field;
    }

    using Input = DyeBinSdiInputStatus;
    const struct
    {
        const char* field;
        int (*value)(const Input&);
        int input1;
        int input2;
    } inputFields[] = {
        {"level B", [](const Input& in) { return int(in.mLevelB); }, 1, 0},
        {"raster", [](const Input& in) { return int(in.mRaster); }, 5, 2},
        {"rate", [](const Input& in) { return int(in.mRate); }, 7, 3},
        {"state", [](const Input& in) { return int(in.mState); }, 3, 1},
        {"link mode", [](const Input& in) { return int(in.mLinkMode); }, 2, 1},
        {"payload present", [](const Input& in) { return int(in.mPayloadPresent); }, 0, 1},
        {"payload raster", [](const Input& in) { return int(in.mPayloadRaster); }, 4, 3},
        {"payload rate", [](const Input& in) { return int(in.mPayloadRate); }, 9, 6},
        {"payload PsF", [](const Input& in) { return int(in.mPayloadPsf); }, 0, 1},
        {"transport", [](const Input& in) { return int(in.mPayloadTransport); }, 1, 2},
        {"progressive", [](const Input& in) { return int(in.mPayloadProgressive); }, 1, 1},
        {"payload depth", [](const Input& in) { return int(in.mPayloadDepth); }, 0, 2},
        {"sampling", [](const Input& in) { return int(in.mPayloadSampling); }, 3, 2},
    };
    for (const auto& f : inputFields)
    {
        EXPECT_EQ(f.value(fromA.mSdiIn[0]), f.input1) << "input 1 " << f.field;
        EXPECT_EQ(f.value(fromA.mSdiIn[1]), f.input2) << "input 2 " << f.field;
    }
}
} // namespace
