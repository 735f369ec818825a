// The PAV-4K configuration block against the simulated converter: factory
// bytes, the packing of every field, the read-back, and its presets.

#include "block4kcases.h"

#include "models/pav4k/pav4kblock.h"

namespace
{
using namespace Block4kCases;

// Covers a block that nothing has changed since construction: what it sends must equal the factory
// bytes, and its bytes must also be readable one at a time.
TEST(Pav4kBlock, FactoryBlock)
{
    BlockRig rig(42);
    CPav4k block(*rig.mEngine, 0, 0);
    EXPECT_TRUE(block.mFirstRefresh);
    block.StreamOut(rig.Protocol());
    EXPECT_EQ(rig.Stored(), FactoryBlock());
    // GetConfigByte counts three ahead of the stored offsets, so 3 is offset 0 and 2 falls just
    // before the block, where it gives 0. Index 42 is offset 39: MaxFALL 400 is 0x0190, low byte
    // at 38, high byte 0x01 at 39.
    EXPECT_EQ(block.GetConfigByte(2), 0);
    EXPECT_EQ(block.GetConfigByte(43), 0);
    EXPECT_EQ(block.GetConfigByte(3), 0);
    EXPECT_EQ(block.GetConfigByte(42), 0x01); // high byte of MaxFALL 400
    EXPECT_EQ(block.mSavedWhitePointX, "0.32120");
}

TEST(Pav4kBlock, PacksEveryField)
{
    using B = CPav4k;
    std::vector<PackCase<B>> cases = SharedLayoutCases<B>();
    // Each row sets one field and lists the bytes that result. Words go low byte first: 50000 is
    // 0xC350, stored as 0x50, 0xC3. Values too wide for their field lose the upper bits: scan 5
    // keeps two bits and gives 1, and 70000 (0x11170) keeps sixteen and gives 0x1170.
    cases.insert(
        cases.end(),
        {
            {"input scan too wide", [](B& b) { b.mInputVideoFormat = 5; }, {{0, 0x01}}},
            {"opaque flag", [](B& b) { b.mOpaqueFlag = true; }, {{4, 0x02}}},
            {"crop", [](B& b) { b.mOutputVideo2K = 2; }, {{4, 0x08}}},
            {"dither", [](B& b) { b.mOutputVideoDitherMode = true; }, {{4, 0x10}}},
            {"4:2:0", [](B& b) { b.mOutputUHDFrameSpec = 1; }, {{4, 0x40}}},
            {"HDR", [](B& b) { b.mHdrEnabled = true; }, {{4, 0x80}}},
            {"colorimetry", [](B& b) { b.mColorimetry = 5; }, {{13, 0x0A}}},
            {"EOTF", [](B& b) { b.mEotf = 3; }, {{14, 0x03}}},
            {"green x", [](B& b) { b.mDigitalPrimariesX0 = 0x1234; }, {{16, 0x34}, {17, 0x12}}},
            {"white y", [](B& b) { b.mWhitePointY = 50000; }, {{30, 0x50}, {31, 0xC3}}},
            {"max luminance 70000", [](B& b) { b.mMaxDispLum = 70000; }, {{32, 0x70}, {33, 0x11}}},
            {"min luminance", [](B& b) { b.mMinDispLum = 65535; }, {{34, 0xFF}, {35, 0xFF}}},
            {"MaxCLL", [](B& b) { b.mMaxCll = 0; }, {{36, 0}, {37, 0}}},
            {"MaxFALL", [](B& b) { b.mMaxFall = 256; }, {{38, 0x00}, {39, 0x01}}},
        });
    CheckPacking(cases, FactoryBlock(), 3);
}

TEST(Pav4kBlock, ReadBackSetsFieldsAndAFailedReadKeepsThem)
{
    BlockRig rig(42);
    // Offset 8 is a signed byte, so 0xF3 reads as -13. Link mode is the high half of offset 1, so
    // 0x40 gives 4. Only the high byte of green x changes: factory 13250 is 0x33C2, which becomes
    // 0x01C2.
    rig.Store(FactoryBlock({{8, 0xF3}, {4, 0x02}, {1, 0x40}, {17, 0x01}}));
    CPav4k block(*rig.mEngine, 0, 0);
    // The saved texts are not part of the converter's block, so neither a good read nor a failed
    // one may replace this marker.
    block.mSavedDigitalPrimariesX0 = "kept";
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 42);
    EXPECT_EQ(block.mOutputAudioDelay, -13);
    EXPECT_TRUE(block.mOpaqueFlag);
    EXPECT_FALSE(block.mHdrEnabled);
    EXPECT_EQ(block.mInputLinkMode, 4);
    EXPECT_EQ(block.mDigitalPrimariesX0, 0x1C2);
    EXPECT_EQ(block.mSavedDigitalPrimariesX0, "kept");

    rig.mSim.FailWithStatus(-1, SimCode::kStatusTimedOut); // the next command, whatever it is
    // Differs from the -13 just read, so a failed read that still unpacked old bytes would show.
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
    // A new block starts with this true; clearing it first shows that Load does not set it again.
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
    // Still the factory green x, because the 1 set above was never saved.
    EXPECT_EQ(loaded.mDigitalPrimariesX0, 13250);
    EXPECT_FALSE(loaded.mFirstRefresh);
}

TEST_F(Pav4kPresetTest, MissingAndOddKeys)
{
    mSettings.setValue("_maxCll", 77);
    // Beyond the offset's range, and it loads as 0 rather than being held to the nearest limit.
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
        // No key holds this field, so Load must replace the 99 with the factory 5 instead of
        // leaving it alone.
        mBlock.mMinDispLum = 99;
        // Starting from the opposite value makes each pass prove that Load set the flag.
        mBlock.mHdrEnabled = !c.expected;
        mBlock.Load(mSettings);
        EXPECT_EQ(mBlock.mHdrEnabled, c.expected) << c.text;
        EXPECT_EQ(mBlock.mMinDispLum, 5);
        EXPECT_EQ(mBlock.mMaxCll, 77);
        // Values the setting does not have load as the factory value: the
        // link modes skip 3.
        EXPECT_EQ(mBlock.mInputLinkMode, 0);
        EXPECT_EQ(mBlock.mOutputAudioDelay, 0);
        EXPECT_EQ(mBlock.mInputVideoFormat, 0);
    }
}
} // namespace
