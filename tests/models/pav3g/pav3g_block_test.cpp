// The PAV-3G block against the simulated converter: factory bytes, the
// packing of every field, read-back, failures and preset keys.

#include <gtest/gtest.h>

#include <functional>

#include "blockrig.h"
#include "models/pav3g/pav3gblock.h"

namespace
{
// Tests how CPav packs its members into four configuration bytes, unpacks them again, and stores
// them as settings. The block tests change members, send them through the engine and compare the
// bytes the simulated converter holds, or plant bytes there and read them back. The preset tests
// run Save and Load on a settings object instead. Members flattens a block into a list whose order
// kFactory, the literal lists and the index 9 used below all depend on, so a new or moved entry
// must be changed in all of them together.
std::vector<int> Members(const CPav& b)
{
    return {b.mInputVideoFormat,        b.mInputVideoBitDepth,  b.mInputVideoColor,
            b.mInputVideoColorRange,    b.mInput3G_BMode,       b.mInputForceSingleLink,
            b.mOutputVideoFormat,       b.mOutputVideoBitDepth, b.mOutputVideoColorRange,
            b.mOutputVideoMode,         b.mOutput2xHDChannel,   int(b.mOutput2KCenterCutIsOn),
            b.mOutputHDMIAudioChannels, b.mOutputAnalogAudio};
}

// In the order of Members. The single 1 is the centre cut at index 11: it is on by default, and
// its wire bit means off, so these values still pack to four zero bytes.
const std::vector<int> kFactory = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

class PavBlockTest : public ModelBlockTest<CPav>
{
protected:
    PavBlockTest() : ModelBlockTest(kPav3GModuleType) {}
};

TEST_F(PavBlockTest, FactoryDefaultsWriteFourZeroBytes)
{
    EXPECT_EQ(Members(Block()), kFactory);
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes({0, 0, 0, 0}));

    // Both members are moved off their defaults first, so the reset has something to undo; the
    // centre cut matters most, as its default is true rather than zero.
    Block().mInputVideoFormat = 2;
    Block().mOutput2KCenterCutIsOn = false;
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(Members(Block()), kFactory);
}

TEST_F(PavBlockTest, EveryFieldPacksIntoItsBits)
{
    // One member change and the four bytes it must give. Every row starts from the factory values,
    // so a bit outside the field's own place shows up as a mismatch.
    struct Case
    {
        const char* name;
        std::function<void(CPav&)> set;
        Bytes wire;
    };
    // Values too wide for their field are masked, not clamped: input range 2 is binary 10 and its
    // one bit keeps 0, while analog pair 5 is binary 101, keeps 01 and lands in bits 2 and 3 as
    // 0x04.
    const Case cases[] = {
        {"input scan", [](CPav& b) { b.mInputVideoFormat = 3; }, {0x03, 0, 0, 0}},
        {"input colour", [](CPav& b) { b.mInputVideoColor = 3; }, {0x0C, 0, 0, 0}},
        {"input depth", [](CPav& b) { b.mInputVideoBitDepth = 2; }, {0x20, 0, 0, 0}},
        {"input range", [](CPav& b) { b.mInputVideoColorRange = 1; }, {0x40, 0, 0, 0}},
        {"input range cut to one bit", [](CPav& b) { b.mInputVideoColorRange = 2; }, {0, 0, 0, 0}},
        {"3G-B mode", [](CPav& b) { b.mInput3G_BMode = 2; }, {0, 0x02, 0, 0}},
        {"force single link", [](CPav& b) { b.mInputForceSingleLink = 1; }, {0, 0x04, 0, 0}},
        {"output protocol", [](CPav& b) { b.mOutputVideoMode = 2; }, {0, 0, 0x02, 0}},
        {"output format", [](CPav& b) { b.mOutputVideoFormat = 3; }, {0, 0, 0x0C, 0}},
        {"output depth", [](CPav& b) { b.mOutputVideoBitDepth = 1; }, {0, 0, 0x10, 0}},
        {"output range", [](CPav& b) { b.mOutputVideoColorRange = 3; }, {0, 0, 0xC0, 0}},
        {"HDMI audio", [](CPav& b) { b.mOutputHDMIAudioChannels = 2; }, {0, 0, 0, 0x02}},
        {"analog pair", [](CPav& b) { b.mOutputAnalogAudio = 3; }, {0, 0, 0, 0x0C}},
        {"analog pair cut to two bits", [](CPav& b) { b.mOutputAnalogAudio = 5; }, {0, 0, 0, 0x04}},
        {"2xHD channel", [](CPav& b) { b.mOutput2xHDChannel = 1; }, {0, 0, 0, 0x10}},
        {"centre cut off sets bit 5",
         [](CPav& b) { b.mOutput2KCenterCutIsOn = false; },
         {0, 0, 0, 0x20}},
        {"highest panel values",
         [](CPav& b)
         {
             // All fields at once, to show that neighbours do not overlap. Byte 0 is 3 + 0x0C +
             // 0x30 + 0x40 = 0x7F, byte 1 is 2 + 4 = 0x06, byte 2 is 2 + 0x0C + 0x30 + 0x80 =
             // 0xBE, and byte 3 is 2 + 0x0C + 0x10 = 0x1E with bit 5 clear because the centre cut
             // is on.
             b.mInputVideoFormat = 3;
             b.mInputVideoBitDepth = 3;
             b.mInputVideoColor = 3;
             b.mInputVideoColorRange = 1;
             b.mInput3G_BMode = 2;
             b.mInputForceSingleLink = 1;
             b.mOutputVideoFormat = 3;
             b.mOutputVideoBitDepth = 3;
             b.mOutputVideoColorRange = 2;
             b.mOutputVideoMode = 2;
             b.mOutput2xHDChannel = 1;
             b.mOutput2KCenterCutIsOn = true;
             b.mOutputHDMIAudioChannels = 2;
             b.mOutputAnalogAudio = 3;
         },
         {0x7F, 0x06, 0xBE, 0x1E}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Block().ClearToFactoryDefaults();
        c.set(Block());
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c.wire));
    }
    // The block has bytes 0 to 3; an index past them gives 0 rather than failing.
    EXPECT_EQ(Block().GetConfigByte(4), 0);
    EXPECT_EQ(Block().GetConfigByte(0xFFFF), 0);
}

TEST_F(PavBlockTest, ReadBackGivesRawFieldValues)
{
    // Values the panel does not offer come back as they are.
    mRig.mSim.SetConfigBlock(0, 0, {0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    // With every bit set, two-bit fields read 3 and one-bit fields read 1, but the centre cut
    // reads 0 because its bit is inverted.
    EXPECT_EQ(Members(Block()), std::vector<int>({3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 1, 0, 3, 3}));

    // 0x11 holds scan 1 in bits 0 and 1 and depth 1 in bits 4 and 5.
    mRig.mSim.SetConfigBlock(0, 0, {0x01 | 0x10, 0, 0, 0x00});
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInputVideoFormat, 1);
    EXPECT_EQ(Block().mInputVideoBitDepth, 1);
    EXPECT_TRUE(Block().mOutput2KCenterCutIsOn);
}

TEST_F(PavBlockTest, FailedReadKeepsMembersAndFailedWriteIsReturned)
{
    // These bytes would decode to input scan 3 and centre cut off, so a refused read that still
    // touched the members would show in the checks below.
    mRig.mSim.SetConfigBlock(0, 0, {0x03, 0x02, 0x01, 0x20});
    Block().mOutputAnalogAudio = 2;
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData);
    // StreamIn reports failure as 0 and StreamOut as a negative number, so callers cannot test
    // both the same way.
    EXPECT_EQ(Block().StreamIn(mRig.mEngine->mProtocol), 0);
    EXPECT_EQ(Block().mOutputAnalogAudio, 2);
    EXPECT_EQ(Block().mInputVideoFormat, 0);
    EXPECT_TRUE(Block().mOutput2KCenterCutIsOn);

    mRig.mSim.FailWithStatus(SimCode::kWriteConfigData, SimCode::kStatusInvalidConfigData);
    EXPECT_LT(Block().StreamOut(mRig.mEngine->mProtocol), 0);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes({0x03, 0x02, 0x01, 0x20}));
}

class PavPresetTest : public ModelPresetTest<CPav>
{
protected:
    PavPresetTest() : ModelPresetTest("PAV-3G") {}
};

TEST_F(PavPresetTest, SaveWritesEveryKeyAsItsMemberValue)
{
    mBlock.mInputVideoBitDepth = 3;
    mBlock.mOutput2KCenterCutIsOn = false;
    mBlock.mOutputAnalogAudio = 2;
    mBlock.mInput3G_BMode = 1;
    EXPECT_TRUE(mBlock.Save(mSettings));

    const QStringList keys = {
        "_inputVideoFormat",        "_inputVideoBitDepth",  "_inputVideoColor",
        "_inputVideoColorRange",    "_input3G_BMode",       "_inputForceSingleLink",
        "_outputVideoFormat",       "_outputVideoBitDepth", "_outputVideoColorRange",
        "_outputVideoMode",         "_output2xHDChannel",   "_output2KCenterCutIsOn",
        "_outputHDMIAudioChannels", "_outputAnalogAudio"};
    // Comparing the full sorted key lists catches an extra key as well as a missing one.
    QStringList saved = mSettings.childKeys();
    saved.sort();
    QStringList expected = keys;
    expected.sort();
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(mSettings.value("_inputVideoBitDepth").toInt(), 3);
    // The preset stores the member itself, so off is 0 here although it sets a bit on the wire.
    EXPECT_EQ(mSettings.value("_output2KCenterCutIsOn").toInt(), 0);
    EXPECT_EQ(mSettings.value("_outputAnalogAudio").toInt(), 2);
    EXPECT_EQ(mSettings.value("_input3G_BMode").toInt(), 1);

    CPav loaded(mEngine, 0, 0);
    EXPECT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(Members(loaded), Members(mBlock));
}

TEST_F(PavPresetTest, LoadStartsFromFactoryValues)
{
    // Just two keys exist. The members set below have none, or one that is not a number, so they
    // must fall back to 0, or to on for the centre cut, instead of keeping their old values.
    mSettings.setValue("_outputVideoMode", 2);
    mSettings.setValue("_inputVideoFormat", "interlaced"); // not a number: 0
    mBlock.mInputVideoFormat = 3;
    mBlock.mOutput2KCenterCutIsOn = false;
    mBlock.mOutputHDMIAudioChannels = 1;
    EXPECT_TRUE(mBlock.Load(mSettings));

    std::vector<int> expected = kFactory;
    // Index 9 is mOutputVideoMode in the order of Members.
    expected[9] = 2;
    EXPECT_EQ(Members(mBlock), expected);
    EXPECT_TRUE(mBlock.mOutput2KCenterCutIsOn);

    // Any nonzero number should load as on; 7 stands in for a value Save would not write.
    mSettings.setValue("_output2KCenterCutIsOn", 7);
    mBlock.Load(mSettings);
    EXPECT_TRUE(mBlock.mOutput2KCenterCutIsOn);
    mSettings.setValue("_output2KCenterCutIsOn", 0);
    mBlock.Load(mSettings);
    EXPECT_FALSE(mBlock.mOutput2KCenterCutIsOn);
}
} // namespace
