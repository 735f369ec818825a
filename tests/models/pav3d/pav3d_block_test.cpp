// The PAV-3D block against the simulated converter: factory bytes, the
// packing of every field (the split 3D mode and the synchroniser bit among
// them), read-back, failures and preset keys.

#include <gtest/gtest.h>

#include <functional>

#include "blockrig.h"
#include "models/pav3d/pav3dblock.h"

namespace
{
// Flattens the block into one vector so that a single comparison covers all twelve fields and a
// failure prints them together. Expected vectors rely on this order by position: index 3 is
// mProtocol, index 9 mLrSynchronizer.
std::vector<int> Members(const CPav3d& b)
{
    return {b.mHdmi3dMode,      b.mInputFlipLeft,  b.mInputFlipRight, b.mProtocol,
            b.mSwapInputs,      b.mToggleSwitch8,  b.mColorSpace,     b.mColorRange,
            b.mHdmiVideoSelect, b.mLrSynchronizer, b.mAnalogAudioOut, b.mHdmiAudioOut};
}

// Parentheses matter: they give twelve zeros, where braces would give the two elements 12 and 0.
const std::vector<int> kFactory(12, 0);

class Pav3dBlockTest : public ModelBlockTest<CPav3d>
{
protected:
    Pav3dBlockTest() : ModelBlockTest(kPav3DModuleType) {}
};

TEST_F(Pav3dBlockTest, FactoryDefaultsWriteThreeZeroBytes)
{
    EXPECT_EQ(Members(Block()), kFactory);
    // Non-zero bytes go in first, so the zeros found afterwards can only come from the block being
    // written.
    mRig.mSim.SetConfigBlock(0, 0, {1, 2, 3});
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes({0, 0, 0}));

    // A new block is zero already, so two fields are changed first to show that the reset really
    // clears them.
    Block().mHdmi3dMode = 4;
    Block().mLrSynchronizer = 1;
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(Members(Block()), kFactory);
}

TEST_F(Pav3dBlockTest, EveryFieldPacksIntoItsBits)
{
    // The mode has its own column because the value read back can differ from the value set: 17
    // goes in and 1 comes back.
    struct Case
    {
        const char* name;
        std::function<void(CPav3d&)> set;
        Bytes wire;
        int mode; // the 3D mode read back
    };
    // The 3D mode is split over byte 0: its low two bits stay at bits 0-1 and its high two go to
    // bits 6-7, so 15 gives 0x03 | 0xC0 = 0xC3, and 4 gives 0x40. The synchroniser bit is set by
    // the value 1 alone; 3 has bit 0 set too and still packs as 0, so masking would not do.
    const Case cases[] = {
        {"frame packed", [](CPav3d& b) { b.mHdmi3dMode = 3; }, {0x03, 0, 0}, 3},
        {"anaglyph goes to the top bits", [](CPav3d& b) { b.mHdmi3dMode = 4; }, {0x40, 0, 0}, 4},
        {"3D mode 15", [](CPav3d& b) { b.mHdmi3dMode = 15; }, {0xC3, 0, 0}, 15},
        {"3D mode cut to four bits", [](CPav3d& b) { b.mHdmi3dMode = 17; }, {0x01, 0, 0}, 1},
        {"left flip", [](CPav3d& b) { b.mInputFlipLeft = 3; }, {0x0C, 0, 0}, 0},
        {"left flip cut to two bits", [](CPav3d& b) { b.mInputFlipLeft = 5; }, {0x04, 0, 0}, 0},
        {"right flip", [](CPav3d& b) { b.mInputFlipRight = 2; }, {0x20, 0, 0}, 0},
        {"protocol", [](CPav3d& b) { b.mProtocol = 2; }, {0, 0x02, 0}, 0},
        {"colour space", [](CPav3d& b) { b.mColorSpace = 3; }, {0, 0x0C, 0}, 0},
        {"colour range", [](CPav3d& b) { b.mColorRange = 2; }, {0, 0x20, 0}, 0},
        {"swap inputs", [](CPav3d& b) { b.mSwapInputs = 1; }, {0, 0x40, 0}, 0},
        {"swap inputs, bit 0 only", [](CPav3d& b) { b.mSwapInputs = 2; }, {0, 0, 0}, 0},
        {"synchroniser off", [](CPav3d& b) { b.mLrSynchronizer = 1; }, {0, 0x80, 0}, 0},
        {"synchroniser 2 is on", [](CPav3d& b) { b.mLrSynchronizer = 2; }, {0, 0, 0}, 0},
        {"synchroniser 3 is on", [](CPav3d& b) { b.mLrSynchronizer = 3; }, {0, 0, 0}, 0},
        {"video select", [](CPav3d& b) { b.mHdmiVideoSelect = 3; }, {0, 0, 0x03}, 0},
        {"DIP switch 8", [](CPav3d& b) { b.mToggleSwitch8 = 1; }, {0, 0, 0x04}, 0},
        {"analog pair", [](CPav3d& b) { b.mAnalogAudioOut = 2; }, {0, 0, 0x20}, 0},
        {"HDMI audio", [](CPav3d& b) { b.mHdmiAudioOut = 2; }, {0, 0, 0x80}, 0},
        {"everything",
         [](CPav3d& b)
         {
             // Byte 0 is 0x40 | 1 << 2 | 3 << 4 = 0x74, byte 1 is 1 | 2 << 2 | 1 << 4 | 0x40 |
             // 0x80 = 0xD9, and byte 2 is 2 | 0x04 | 3 << 4 | 1 << 6 = 0x76.
             b.mHdmi3dMode = 4;
             b.mInputFlipLeft = 1;
             b.mInputFlipRight = 3;
             b.mProtocol = 1;
             b.mColorSpace = 2;
             b.mColorRange = 1;
             b.mSwapInputs = 1;
             b.mLrSynchronizer = 1;
             b.mHdmiVideoSelect = 2;
             b.mToggleSwitch8 = 1;
             b.mAnalogAudioOut = 3;
             b.mHdmiAudioOut = 1;
         },
         {0x74, 0xD9, 0x76},
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one block, so without this reset a field set by one row would add its
        // bits to the next.
        Block().ClearToFactoryDefaults();
        c.set(Block());
        // A fatal failure inside a helper only leaves the helper; the wrapper makes it end this
        // test as well.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c.wire));
        EXPECT_EQ(Block().mHdmi3dMode, c.mode);
    }
    // The block has three bytes, 0 to 2; an index past them gives 0.
    EXPECT_EQ(Block().GetConfigByte(3), 0);
}

TEST_F(Pav3dBlockTest, ReadBackGivesFieldValues)
{
    // Byte 2 bit 3 carries nothing; the synchroniser comes back as its bit.
    mRig.mSim.SetConfigBlock(0, 0, {0xFF, 0xFF, 0xFF});
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Members(Block()), std::vector<int>({15, 3, 3, 3, 1, 1, 3, 3, 3, 1, 3, 3}));
    EXPECT_EQ(Block().GetConfigByte(2), 0xF7);
}

TEST_F(Pav3dBlockTest, FailedReadKeepsMembersAndFailedWriteIsReturned)
{
    // These bytes would decode to 3D mode 4 and colour space 0. Finding mode 0 and colour space 2
    // after the refused read shows that none of them reached the members.
    mRig.mSim.SetConfigBlock(0, 0, {0x40, 0x80, 0x03});
    Block().mColorSpace = 2;
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mColorSpace, 2);
    EXPECT_EQ(Block().mHdmi3dMode, 0);

    mRig.mSim.FailWithStatus(SimCode::kWriteConfigData, SimCode::kStatusBadConfigBlockID);
    // Had this write gone through, the converter would hold 0x00, 0x08, 0x00 from colour space 2
    // instead of its old bytes.
    EXPECT_LT(Block().StreamOut(mRig.mEngine->mProtocol), 0);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes({0x40, 0x80, 0x03}));
}

class Pav3dPresetTest : public ModelPresetTest<CPav3d>
{
protected:
    Pav3dPresetTest() : ModelPresetTest("PAV-3D") {}
};

TEST_F(Pav3dPresetTest, SaveAndLoadEveryKey)
{
    // Keys, values and member pointers are parallel arrays in the order of Members(), so a new
    // field has to go into the same place in each.
    const char* keys[] = {"_hdmi3dMode",     "_inputFlipLeft",  "_inputFlipRight",
                          "_protocol",       "_swapInputs",     "_toggleSwitch8",
                          "_colorSpace",     "_colorRange",     "_hdmiVideoSelect",
                          "_lrSynchronizer", "_analogAudioOut", "_hdmiAudioOut"};
    // Member order, each a different value so that a swapped key shows.
    const std::vector<int> values = {4, 1, 2, 2, 1, 1, 3, 2, 3, 1, 3, 2};
    int32* members[] = {&mBlock.mHdmi3dMode,     &mBlock.mInputFlipLeft,  &mBlock.mInputFlipRight,
                        &mBlock.mProtocol,       &mBlock.mSwapInputs,     &mBlock.mToggleSwitch8,
                        &mBlock.mColorSpace,     &mBlock.mColorRange,     &mBlock.mHdmiVideoSelect,
                        &mBlock.mLrSynchronizer, &mBlock.mAnalogAudioOut, &mBlock.mHdmiAudioOut};
    for (size_t i = 0; i < values.size(); ++i)
        *members[i] = values[i];
    EXPECT_TRUE(mBlock.Save(mSettings));
    // The count catches an extra key, which the lookups below would not notice.
    EXPECT_EQ(mSettings.childKeys().size(), 12);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(mSettings.value(keys[i]).toInt(), values[i]) << keys[i];

    // A second block does the loading, so its values can only come from the settings.
    CPav3d loaded(mEngine, 0, 0);
    EXPECT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(Members(loaded), values);
}

TEST_F(Pav3dPresetTest, MissingOrBadKeysLoadAsZero)
{
    mSettings.setValue("_protocol", 2);
    mSettings.setValue("_colorRange", "full");
    // These start non-zero to show that a missing key, or text that is not a number, sets the
    // field to 0 instead of leaving the old value.
    mBlock.mHdmi3dMode = 3;
    mBlock.mColorRange = 1;
    mBlock.mLrSynchronizer = 1;
    EXPECT_TRUE(mBlock.Load(mSettings));
    std::vector<int> expected = kFactory;
    expected[3] = 2;
    EXPECT_EQ(Members(mBlock), expected);
}
} // namespace
