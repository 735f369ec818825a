// The PAV-4K and PAV-4K-P configuration blocks against the simulated
// converter: factory bytes, the packing of every field, the read-back, and
// their presets.

#include "blockrig.h"

#include <algorithm>
#include <functional>

#include "models/pav4k/pav4kblock.h"
#include "models/pav4kplus/pav4kplusblock.h"

namespace
{
// Bytes 16 to 39 of both factory blocks: DCI-P3, D65, 1000, 0.0005, 1000, 400.
const Bytes kFactoryMetadata = {0xC2, 0x33, 0xC4, 0x86, 0x4C, 0x1D, 0xB8, 0x0B,
                                0xD0, 0x84, 0x80, 0x3E, 0x13, 0x3D, 0x42, 0x40,
                                0xE8, 0x03, 0x05, 0x00, 0xE8, 0x03, 0x90, 0x01};

Bytes FactoryBlock(std::initializer_list<std::pair<int, uint8>> changes = {})
{
    Bytes bytes(42, 0);
    std::copy(kFactoryMetadata.begin(), kFactoryMetadata.end(), bytes.begin() + 16);
    for (const auto& [index, value] : changes)
        bytes[size_t(index)] = value;
    return bytes;
}

template <class Block> struct PackCase
{
    const char* name;
    std::function<void(Block&)> set;
    std::vector<std::pair<int, uint8>> changes; // bytes that differ from the factory block
};

template <class Block>
void CheckPacking(const std::vector<PackCase<Block>>& cases, const Bytes& factory)
{
    for (const PackCase<Block>& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockRig rig(42);
        Block block(*rig.mEngine, 0, 0);
        c.set(block);
        Bytes expected = factory;
        for (const auto& [index, value] : c.changes)
            expected[size_t(index)] = value;
        block.StreamOut(rig.Protocol());
        ASSERT_EQ(rig.Stored(), expected);
        for (unsigned short i = 0; i < 40; ++i)
            EXPECT_EQ(block.GetConfigByte(uint16(i + 3)), expected[i]) << "byte " << i;

        // What the converter holds reads back to the same bytes.
        Block back(*rig.mEngine, 0, 0);
        ASSERT_EQ(back.StreamIn(rig.Protocol()), 42);
        back.StreamOut(rig.Protocol());
        EXPECT_EQ(rig.Stored(), expected);
    }
}

TEST(Pav4kBlock, FactoryBlock)
{
    BlockRig rig(42);
    CPav4k block(*rig.mEngine, 0, 0);
    EXPECT_TRUE(block.mFirstRefresh);
    block.StreamOut(rig.Protocol());
    EXPECT_EQ(rig.Stored(), FactoryBlock());
    EXPECT_EQ(block.GetConfigByte(2), 0);
    EXPECT_EQ(block.GetConfigByte(43), 0);
    EXPECT_EQ(block.GetConfigByte(3), 0);
    EXPECT_EQ(block.GetConfigByte(42), 0x01); // high byte of MaxFALL 400
    EXPECT_EQ(block.mSavedWhitePointX, "0.32120");
}

TEST(Pav4kBlock, PacksEveryField)
{
    using B = CPav4k;
    const std::vector<PackCase<B>> cases = {
        {"input scan", [](B& b) { b.mInputVideoFormat = 3; }, {{0, 0x03}}},
        {"input scan too wide", [](B& b) { b.mInputVideoFormat = 5; }, {{0, 0x01}}},
        {"input colour", [](B& b) { b.mInputVideoColor = 3; }, {{0, 0x0C}}},
        {"input depth", [](B& b) { b.mInputVideoBitDepth = 2; }, {{0, 0x40}}},
        {"input range", [](B& b) { b.mInputVideoRGBRange = 1; }, {{0, 0x80}}},
        {"source and link mode",
         [](B& b)
         {
             b.mInputLinkMode = 5;
             b.mVideoSource = 7;
         },
         {{1, 0x57}}},
        {"mapping", [](B& b) { b.mInputMapping = 2; }, {{2, 0x02}}},
        {"output mode", [](B& b) { b.mOutputVideoMode = 2; }, {{3, 0x02}}},
        {"output colour", [](B& b) { b.mOutputVideoFormat = 3; }, {{3, 0x0C}}},
        {"output depth", [](B& b) { b.mOutputVideoBitDepth = 2; }, {{3, 0x20}}},
        {"output range", [](B& b) { b.mOutputVideoRGBRange = 2; }, {{3, 0x80}}},
        {"opaque flag", [](B& b) { b.mOpaqueFlag = true; }, {{4, 0x02}}},
        {"crop", [](B& b) { b.mOutputVideo2K = 2; }, {{4, 0x08}}},
        {"dither", [](B& b) { b.mOutputVideoDitherMode = true; }, {{4, 0x10}}},
        {"4:2:0", [](B& b) { b.mOutputUHDFrameSpec = 1; }, {{4, 0x40}}},
        {"HDR", [](B& b) { b.mHdrEnabled = true; }, {{4, 0x80}}},
        {"audio channels", [](B& b) { b.mInputAudioChannelSource = 1; }, {{7, 0x01}}},
        {"audio SDI", [](B& b) { b.mInputAudioSDISource = 3; }, {{7, 0x30}}},
        {"audio count", [](B& b) { b.mOutputAudioChannels = 2; }, {{7, 0x80}}},
        {"offset -13", [](B& b) { b.mOutputAudioDelay = -13; }, {{8, 0xF3}}},
        {"offset 112", [](B& b) { b.mOutputAudioDelay = 112; }, {{8, 0x70}}},
        {"colorimetry", [](B& b) { b.mColorimetry = 5; }, {{13, 0x0A}}},
        {"EOTF", [](B& b) { b.mEotf = 3; }, {{14, 0x03}}},
        {"green x", [](B& b) { b.mDigitalPrimariesX0 = 0x1234; }, {{16, 0x34}, {17, 0x12}}},
        {"white y", [](B& b) { b.mWhitePointY = 50000; }, {{30, 0x50}, {31, 0xC3}}},
        {"max luminance 70000", [](B& b) { b.mMaxDispLum = 70000; }, {{32, 0x70}, {33, 0x11}}},
        {"min luminance", [](B& b) { b.mMinDispLum = 65535; }, {{34, 0xFF}, {35, 0xFF}}},
        {"MaxCLL", [](B& b) { b.mMaxCll = 0; }, {{36, 0}, {37, 0}}},
        {"MaxFALL", [](B& b) { b.mMaxFall = 256; }, {{38, 0x00}, {39, 0x01}}},
    };
    CheckPacking(cases, FactoryBlock());
}

TEST(Pav4kBlock, ReadBackSetsFieldsAndAFailedReadKeepsThem)
{
    BlockRig rig(42);
    rig.Store(FactoryBlock({{8, 0xF3}, {4, 0x02}, {1, 0x40}, {17, 0x01}}));
    CPav4k block(*rig.mEngine, 0, 0);
    block.mSavedDigitalPrimariesX0 = "kept";
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 42);
    EXPECT_EQ(block.mOutputAudioDelay, -13);
    EXPECT_TRUE(block.mOpaqueFlag);
    EXPECT_FALSE(block.mHdrEnabled);
    EXPECT_EQ(block.mInputLinkMode, 4);
    EXPECT_EQ(block.mDigitalPrimariesX0, 0x1C2);
    EXPECT_EQ(block.mSavedDigitalPrimariesX0, "kept");

    CSimFault fault;
    fault.mKind = CSimFault::kErrorStatus;
    fault.mValue = SimCode::kStatusTimedOut;
    rig.mSim.AddFault(fault);
    block.mOutputAudioDelay = 5;
    EXPECT_EQ(block.StreamIn(rig.Protocol()), 0);
    EXPECT_EQ(block.mOutputAudioDelay, 5);
    EXPECT_EQ(block.mSavedDigitalPrimariesX0, "kept");
}

class Pav4kPresetTest : public ModelPresetTest<CPav4k>
{
protected:
    Pav4kPresetTest() : ModelPresetTest("PAV-4K") {}
};

TEST_F(Pav4kPresetTest, SaveThenLoadGivesEveryKeyedFieldBack)
{
    mBlock.mInputLinkMode = 5;
    mBlock.mOutputVideoRGBRange = 2;
    mBlock.mMinDispLum = 3;
    mBlock.mHdrEnabled = true;
    mBlock.mOutputAudioDelay = -7;
    mBlock.mOutputVideoDitherMode = true;
    mBlock.mSavedWhitePointY = "0.400000";
    mBlock.mEotf = 2;
    mBlock.mDigitalPrimariesX0 = 1; // not in presets
    mBlock.Save(mSettings);
    mSettings.sync();
    EXPECT_EQ(mSettings.childKeys().size(), 33);
    EXPECT_EQ(mSettings.value("_HdrEnabled").toString(), "true");

    CPav4k loaded(mEngine, 0, 0);
    loaded.mFirstRefresh = false;
    loaded.Load(mSettings);
    EXPECT_EQ(loaded.mInputLinkMode, 5);
    EXPECT_EQ(loaded.mOutputVideoRGBRange, 2);
    EXPECT_EQ(loaded.mMinDispLum, 3);
    EXPECT_TRUE(loaded.mHdrEnabled);
    EXPECT_EQ(loaded.mOutputAudioDelay, -7);
    EXPECT_TRUE(loaded.mOutputVideoDitherMode);
    EXPECT_EQ(loaded.mSavedWhitePointY, "0.400000");
    EXPECT_EQ(loaded.mEotf, 2);
    EXPECT_EQ(loaded.mDigitalPrimariesX0, 13250);
    EXPECT_FALSE(loaded.mFirstRefresh);
}

TEST_F(Pav4kPresetTest, MissingAndOddKeys)
{
    mSettings.setValue("_maxCll", 77);
    mSettings.setValue("_outputAudioDelay", 200);
    mSettings.setValue("_inputVideoFormat", "abc");
    mSettings.setValue("_inputLinkMode", 3);
    const struct
    {
        const char* text;
        bool expected;
    } hdr[] = {{"true", true}, {"TRUE", true}, {"t", true}, {"false", false}, {"1", false}};
    for (const auto& c : hdr)
    {
        mSettings.setValue("_HdrEnabled", c.text);
        mBlock.mMinDispLum = 99;
        mBlock.mHdrEnabled = !c.expected;
        mBlock.Load(mSettings);
        EXPECT_EQ(mBlock.mHdrEnabled, c.expected) << c.text;
        EXPECT_EQ(mBlock.mMinDispLum, 5);
        EXPECT_EQ(mBlock.mMaxCll, 77);
        EXPECT_EQ(mBlock.mInputLinkMode, 3);
        // Values the setting does not have load as the factory value.
        EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
        EXPECT_EQ(mBlock.mInputVideoFormat, 0);
    }
}

// --- PAV-4K-P ---

TEST(Pav4kPlusBlock, FactoryBlock)
{
    BlockRig rig(42);
    CPav4kPlus block(*rig.mEngine, 0, 0);
    block.StreamOut(rig.Protocol());
    EXPECT_EQ(rig.Stored(), FactoryBlock({{1, 0x80}, {14, 0x02}}));
    EXPECT_EQ(block.GetConfigByte(0), 0);
    EXPECT_EQ(block.GetConfigByte(4), 0x80);
    EXPECT_EQ(block.GetConfigByte(43), 0);
}

TEST(Pav4kPlusBlock, PacksEveryField)
{
    using B = CPav4kPlus;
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
             b.mHdrMode = 2;
             b.mHdrMetaSource = 1;
             b.mColorimetry = 4;
         },
         {{13, 0x98}}},
        {"EOTF HLG", [](B& b) { b.mEotf = 3; }, {{14, 0x03}}},
        {"red y", [](B& b) { b.mDigitalPrimariesY2 = 16500; }, {{26, 0x74}, {27, 0x40}}},
    };
    CheckPacking(cases, FactoryBlock({{1, 0x80}, {14, 0x02}}));
}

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
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mSdiInEotf[0], 0);
    unsigned char registers[256] = {};
    registers[64] = 0x80;
    registers[123] = 0xC5;
    registers[126] = 0x42;
    registers[121] = 0x75;
    registers[122] = 0x80;
    registers[80] = 0x08;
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
    EXPECT_EQ(loaded.mDigitalPrimariesX2, 32000);
    EXPECT_EQ(loaded.mDigitalPrimariesY2, 16000);
    EXPECT_EQ(loaded.mWhitePointX, 16060); // the saved factory text 0.32120
}

TEST_F(Pav4kPlusPresetTest, HdrEnableByVersion)
{
    const struct
    {
        const char* version; // null: no VERSION key
        const char* value;
        bool expected;
    } cases[] = {{"2", "true", false},      {"2", "1", true},      {nullptr, "true", true},
                 {nullptr, "false", false}, {nullptr, "1", false}, {"1", "Tx", true}};
    for (const auto& c : cases)
    {
        mSettings.remove("");
        if (c.version)
            mSettings.setValue("VERSION", c.version);
        mSettings.setValue("_HdrEnabled", c.value);
        mBlock.mHdrEnabled = !c.expected;
        mBlock.Load(mSettings);
        EXPECT_EQ(mBlock.mHdrEnabled, c.expected)
            << (c.version ? c.version : "none") << " " << c.value;
    }
}

TEST_F(Pav4kPlusPresetTest, EmptyGroupGivesFactoryValuesAndBadGamutTextsAreSkipped)
{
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

    mSettings.setValue("_outputAudioDelay", 200);
    mSettings.setValue("_savedDigitalPrimariesX0", "bad");
    mSettings.setValue("_savedDigitalPrimariesY0", "2.5");
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
    EXPECT_EQ(mBlock.mDigitalPrimariesX0, 13250);
    EXPECT_EQ(mBlock.mSavedDigitalPrimariesX0, "bad");
    EXPECT_EQ(mBlock.mDigitalPrimariesY0, 50000);
}
} // namespace
