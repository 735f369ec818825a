// The 3G audio embedder blocks against the simulated converter: factory
// bytes, the packing of every field, read-back, preset keys and the status
// decoder.

#include <gtest/gtest.h>

#include <functional>

#include "blockrig.h"
#include "models/ox3g/ox3gblock.h"
#include "presetkeyorder.h"
#include "statusfieldcheck.h"

namespace
{
// The three block fixtures differ only in the block class and in the module type handed to the
// base, which supplies Block(), the rig and the write and read helpers.
class Oxa3gBlockTest : public ModelBlockTest<C3gOXA>
{
protected:
    Oxa3gBlockTest() : ModelBlockTest(k3GOxaModuleType) {}
};

class Ox3gBlockTest : public ModelBlockTest<C3gOX>
{
protected:
    Ox3gBlockTest() : ModelBlockTest(k3GOxModuleType) {}
};

class Og3gBlockTest : public ModelBlockTest<COG3gOX>
{
protected:
    Og3gBlockTest() : ModelBlockTest(kOg3GOxModuleType) {}
};

// Builds the 13-byte block the tests expect or store: zero everywhere but in bytes 4 to 6. Byte 6
// defaults to 0 because the 3G-OXA tests have no field there.
Bytes BlockWire(uint8 byte4, uint8 byte5, uint8 byte6 = 0)
{
    return WithBytes(Bytes(13, 0), {{4, byte4}, {5, byte5}, {6, byte6}});
}

TEST_F(Oxa3gBlockTest, FactoryBlockAndEveryField)
{
    // Connecting read the converter's blank block; the factory values go back.
    Block().ClearToFactoryDefaults();
    // Byte 4 of 0x03 is both embed pairs on with both group fields 0; byte 5 of 0x01 is the
    // incoming embedded audio kept.
    WriteAndReadBack(BlockWire(0x03, 0x01));

    // Each row changes the factory block on its own, so a result differs from 0x03, 0x01 only in
    // the bits of its field. In byte 4 the disembed group takes bits 7-6 and the embed group bits
    // 5-4: 3 becomes 0xC0 and 2 becomes 0x20. An embed group of 6 is masked to 2, so it cannot
    // spill into the disembed bits. In byte 5 the level starts at bit 4, so 3 adds 0x30.
    ExpectEachCaseSends({
        {"disembed group 4", [](C3gOXA& b) { b.mDisEmbChannels = 3; }, BlockWire(0xC3, 0x01)},
        {"embed group 3", [](C3gOXA& b) { b.mEmbChannels = 2; }, BlockWire(0x23, 0x01)},
        {"embed group cut to two bits", [](C3gOXA& b) { b.mEmbChannels = 6; },
         BlockWire(0x23, 0x01)},
        {"pairs off", [](C3gOXA& b) { b.mCh12Embed = b.mCh34Embed = 0; }, BlockWire(0x00, 0x01)},
        {"pair 3/4 only", [](C3gOXA& b) { b.mCh12Embed = 0; }, BlockWire(0x02, 0x01)},
        {"level +12 dBu", [](C3gOXA& b) { b.mAudLevel = 3; }, BlockWire(0x03, 0x31)},
        {"stream B, HANC removed",
         [](C3gOXA& b)
         {
             // The stream is bit 1 and the HANC setting bit 0, so 0x01 turns into 0x02.
             b.mLinkAB = 1;
             b.mIncomingEmbedded = 0;
         },
         BlockWire(0x03, 0x02)},
    });
}

TEST_F(Oxa3gBlockTest, ReadIgnoresBitsWithoutAField)
{
    // 0xFF in the bytes around the fields would show up as a wrong value if the read took a
    // neighbour's bits. 0xBF is 10 11 11 11: disembed 2, embed 3, two bits that belong to no
    // field, then pairs 3/4 and 1/2 on.
    Bytes stored(13, 0xFF);
    stored[4] = 0xBF;
    stored[5] = 0x00;
    mRig.mSim.SetConfigBlock(0, 0, stored);
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mDisEmbChannels, 2);
    EXPECT_EQ(Block().mEmbChannels, 3);
    EXPECT_EQ(Block().mCh34Embed, 1);
    EXPECT_EQ(Block().mCh12Embed, 1);
    EXPECT_EQ(Block().mAudLevel, 0);

    // A failed read leaves every member as it was.
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData, 1);
    // This block would decode to embed group 0 and level 3, so the 3 and 0 expected below can only
    // be left over from the first read.
    mRig.mSim.SetConfigBlock(0, 0, BlockWire(0, 0x30));
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mEmbChannels, 3);
    EXPECT_EQ(Block().mAudLevel, 0);
}

TEST_F(Ox3gBlockTest, FactoryBlockAndEveryField)
{
    Block().ClearToFactoryDefaults();
    // 0x0F is the four embed pairs on, and 0xFF is Auto for all four SRC pairs.
    WriteAndReadBack(BlockWire(0x0F, 0x01, 0xFF));

    // Each SRC pair owns two bits of byte 6, a low one in bits 0-3 and the Auto one four places
    // higher. For pair 1/2, On clears both bits, 0xFF to 0xEE; for pair 3/4, Off clears only the
    // Auto bit, 0xFF to 0xDF. Mode 3 on pair 5/6 sets neither bit, which is the pattern of On,
    // 0xBB.
    ExpectEachCaseSends({
        {"groups 3/4 in and out", [](C3gOX& b) { b.mEmbChannels = b.mDisEmbChannels = 2; },
         BlockWire(0xAF, 0x01, 0xFF)},
        {"pair 7/8 off", [](C3gOX& b) { b.mCh78Embed = 0; }, BlockWire(0x07, 0x01, 0xFF)},
        {"pair 5/6 off", [](C3gOX& b) { b.mCh56Embed = 0; }, BlockWire(0x0B, 0x01, 0xFF)},
        {"stream B", [](C3gOX& b) { b.mLinkAB = 1; }, BlockWire(0x0F, 0x03, 0xFF)},
        {"SRC 1/2 on", [](C3gOX& b) { b.mSrcCh12 = 1; }, BlockWire(0x0F, 0x01, 0xEE)},
        {"SRC 3/4 off", [](C3gOX& b) { b.mSrcCh34 = 2; }, BlockWire(0x0F, 0x01, 0xDF)},
        {"SRC 5/6 without a mode is written as on", [](C3gOX& b) { b.mSrcCh56 = 3; },
         BlockWire(0x0F, 0x01, 0xBB)},
        {"SRC 7/8 off", [](C3gOX& b) { b.mSrcCh78 = 2; }, BlockWire(0x0F, 0x01, 0x7F)},
        {"every SRC on", [](C3gOX& b) { b.mSrcCh12 = b.mSrcCh34 = b.mSrcCh56 = b.mSrcCh78 = 1; },
         BlockWire(0x0F, 0x01, 0x00)},
    });
}

TEST_F(Ox3gBlockTest, SrcModesReadBackFromTheirTwoBits)
{
    // Auto wins over the low bit; the low bit alone is Off; neither is On.
    const std::pair<uint8, int32> cases[] = {{0x10, 0}, {0x11, 0}, {0x01, 2}, {0x00, 1}};
    for (const auto& [byte6, mode] : cases)
    {
        SCOPED_TRACE(int(byte6));
        // Shifting by one copies the bits of pair 1/2 to pair 3/4: 0x11 becomes 0x33. Pairs 5/6
        // and 7/8 keep both bits clear and so read as On, 1, in every row.
        mRig.mSim.SetConfigBlock(0, 0, BlockWire(0, 0, byte6 | uint8(byte6 << 1)));
        ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
        EXPECT_EQ(Block().mSrcCh12, mode);
        EXPECT_EQ(Block().mSrcCh34, mode);
        EXPECT_EQ(Block().mSrcCh56, 1);
        EXPECT_EQ(Block().mSrcCh78, 1);
    }
    // Every mode the panel can set survives a write and a read.
    for (int32 mode = 0; mode < 3; ++mode)
    {
        Block().mSrcCh78 = mode;
        ASSERT_TRUE(mRig.mEngine->Set(0, 0));
        // -1 is no mode, so the value checked next must have come from the read and not from the
        // assignment above.
        Block().mSrcCh78 = -1;
        ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
        EXPECT_EQ(Block().mSrcCh78, mode);
    }
}

// Embed group 2 gives 0x20 over the factory 0x0F, and Off for pair 5/6 clears its Auto bit, 0xFF
// to 0xBF, just as in the 3G-OX block.
TEST_F(Og3gBlockTest, TheFrameCardKeepsTheBoxLayout)
{
    Block().ClearToFactoryDefaults();
    Block().mEmbChannels = 2;
    Block().mSrcCh56 = 2;
    WriteAndReadBack(BlockWire(0x2F, 0x01, 0xBF));
}

class Oxa3gPresetTest : public ModelPresetTest<C3gOXA>
{
protected:
    Oxa3gPresetTest() : ModelPresetTest("3G-OXA") {}
};

class Ox3gPresetTest : public ModelPresetTest<C3gOX>
{
protected:
    Ox3gPresetTest() : ModelPresetTest("3G-OX") {}
};

TEST_F(Oxa3gPresetTest, KeysInOrderAndBack)
{
    mBlock.mDisEmbChannels = 1;
    mBlock.mAudLevel = 2;
    mBlock.mCh34Embed = 0;
    mBlock.Save(mSettings);
    // This checks the number of keys saved; their order is checked apart, through PresetKeyOrder.
    EXPECT_EQ(mSettings.childKeys().size(), 7);
    const char* const keys[] = {"_disEmbChannels", "_embChannels", "_ch12Embed",       "_ch34Embed",
                                "_audLevel",       "_linkAB",      "_incomingEmbedded"};
    EXPECT_EQ(PresetKeyOrder(mBlock), std::vector<std::string>(std::begin(keys), std::end(keys)));

    // A second block does the loading, so the values below come from the settings and not from
    // members still set in mBlock.
    C3gOXA loaded{mEngine, 0, 0};
    loaded.Load(mSettings);
    EXPECT_EQ(loaded.mDisEmbChannels, 1);
    EXPECT_EQ(loaded.mAudLevel, 2);
    EXPECT_EQ(loaded.mCh34Embed, 0);
    EXPECT_EQ(loaded.mIncomingEmbedded, 1);
}

TEST_F(Ox3gPresetTest, KeysInOrderAndValuesOutsideTheirRangeKeepTheFactoryValue)
{
    const char* const keys[] = {"_disEmbChannels", "_embChannels",      "_ch78Embed",
                                "_ch56Embed",      "_ch34Embed",        "_ch12Embed",
                                "_linkAB",         "_incomingEmbedded", "_srcCh12",
                                "_srcCh34",        "_srcCh56",          "_srcCh78"};
    EXPECT_EQ(PresetKeyOrder(mBlock), std::vector<std::string>(std::begin(keys), std::end(keys)));

    // Loading does not cut a value to its bits: 6 masked to two bits would be 2, but the member
    // keeps 0. The SRC value 7 is dropped in the same way, while 2 is a real mode and is taken.
    mSettings.setValue("_embChannels", 6);
    mSettings.setValue("_srcCh34", 2);
    mSettings.setValue("_srcCh56", 7);
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mEmbChannels, 0);
    EXPECT_EQ(mBlock.mSrcCh34, 2);
    EXPECT_EQ(mBlock.mSrcCh56, 0);
}

TEST(Ox3gStatusRegisters, DecodeEveryField)
{
    // Several fields share a register. 0x35 in register 11 is output groups 3 and input groups 5.
    // 0xC0 in register 13 is video present, standard 4, rate 0. 0xA9 in register 15 is valid,
    // standard 2 and the rate nibble 9. The high nibble of 0xF5 in register 12 must not reach the
    // AES pairs.
    uint8 registers[256] = {};
    registers[5] = 0x10;
    registers[6] = 0x03;
    registers[11] = 0x35;
    registers[12] = 0xF5;
    registers[13] = 0xC0;
    registers[14] = 0x88;
    registers[15] = 0xA9;
    registers[16] = 0x20;
    C3gAudioStatus status;
    status.ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(status.mSdiLevelB, 1);
    EXPECT_EQ(status.mSdiRateClass, 3);
    EXPECT_EQ(status.mEmbOutGroups, 0x3);
    EXPECT_EQ(status.mEmbInGroups, 0x5);
    EXPECT_EQ(status.mAesInPairs, 0x5);
    EXPECT_TRUE(status.mVideoPresent);
    EXPECT_EQ(status.mVideoStandard, 4);
    EXPECT_EQ(status.mVideoRate, 0);
    EXPECT_TRUE(status.mControlDisabled);
    EXPECT_TRUE(status.mHancPassUnsupported);
    EXPECT_TRUE(status.mAltFormatValid);
    EXPECT_EQ(status.mAltVideoStandard, 2);
    EXPECT_EQ(status.mAltVideoRate, 0); // 9 is no rate
    EXPECT_TRUE(status.mAltPsF);

    // 8 is the highest rate nibble that is taken; the null pointer that follows must leave this
    // result standing.
    registers[13] = 0x88;
    status.ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(status.mVideoRate, 8);
    status.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(status.mVideoRate, 8);
}

// Every status field on its own reads exactly its register bits.
TEST(Ox3gStatusRegisters, EachFieldReadsExactlyItsBits)
{
    using S = C3gAudioStatus;
    // A rate nibble above 8 reads 0: the rates are tried with 8.
    const std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mFpgaVersionMajor), 1, 0xFF},
        {StatusMember(&S::mFpgaVersionMinor), 2, 0xFF},
        {StatusMember(&S::mSdiLevelB), 5, 0x10},
        {StatusMember(&S::mSdiRateClass), 6, 0x03},
        {StatusMember(&S::mEmbOutGroups), 11, 0xF0},
        {StatusMember(&S::mEmbInGroups), 11, 0x0F},
        {StatusMember(&S::mAesInPairs), 12, 0x0F},
        {StatusMember(&S::mVideoPresent), 13, 0x80},
        {StatusMember(&S::mVideoStandard), 13, 0x70},
        {StatusMember(&S::mVideoRate), 13, 0x0F, 0x08},
        {StatusMember(&S::mControlDisabled), 14, 0x80},
        {StatusMember(&S::mHancPassUnsupported), 14, 0x08},
        {StatusMember(&S::mAltFormatValid), 15, 0x80},
        {StatusMember(&S::mAltVideoStandard), 15, 0x70},
        {StatusMember(&S::mAltVideoRate), 15, 0x0F, 0x08},
        {StatusMember(&S::mAltPsF), 16, 0x20},
    };
    // A row names the member, its register and the mask of its bits, with a probe value where the
    // full mask would not do. Masks within one register do not overlap: register 13 splits into
    // 0x80, 0x70 and 0x0F.
    ExpectEachStatusFieldReadsItsBits(StatusParser<S>(), fields);
}
} // namespace
