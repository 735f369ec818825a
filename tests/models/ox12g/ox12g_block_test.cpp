// The 12G audio embedder blocks against the simulated converter: factory
// bytes, the packing of every field, the kept byte, preset keys, the status
// decoder and the FPGA probe that holds writes back.

#include <gtest/gtest.h>

#include <functional>

#include "blockrig.h"
#include "models/ox12g/ox12gblock.h"
#include "presetkeyorder.h"
#include "simmodels.h"
#include "statusfieldcheck.h"
#include "twelvegsim.h"

namespace
{
// Builds the 31-byte block a test expects on the wire. Offsets not listed stay zero, so an
// expectation also states that every unlisted byte is zero.
Bytes BlockWire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    return WithBytes(Bytes(31, 0), bytes);
}

// The two fixtures differ in the block class and the module type the rig is set up with. The two
// must name the same model, since the type is passed by hand and not derived from the class.
class Oxa12gBlockTest : public ModelBlockTest<C12gOXA>
{
protected:
    Oxa12gBlockTest() : ModelBlockTest(k12GOxaModuleType) {}
};

class Ox12gBlockTest : public ModelBlockTest<C12gOX>
{
protected:
    Ox12gBlockTest() : ModelBlockTest(k12GOxModuleType) {}
};

TEST_F(Oxa12gBlockTest, FactoryBlockAndEveryField)
{
    Block().ClearToFactoryDefaults();
    // Byte 1 holds the input choice: 0x01 is SFP by hand. Byte 5 has embed pairs 1/2 and 3/4 on,
    // byte 6 passes ancillary data at level 0, and byte 25 packs generator standard 1 over rate 2.
    const Bytes factory = BlockWire({{1, 0x01}, {5, 0x03}, {6, 0x01}, {25, 0x12}});
    WriteAndReadBack(factory);

    // Each row changes a few fields and gives the whole block expected, so a field that spills
    // into a neighbour shows up. The callback at the end keeps automatic input off, as bit 0x04 of
    // byte 1 is clear in every row but the first.
    ExpectEachCaseSends(
        {
            {"automatic input, stream B, SFP",
             [](C12gOXA& b)
             {
                 // Automatic is 0x04 and stream B is 0x02, while clearing the SFP choice drops
                 // 0x01, which gives 0x06.
                 b.mCtrlInSelectAuto = true;
                 b.mCtrlSetInLinkB = true;
                 b.mCtrlInSelectSfpIn = false;
             },
             BlockWire({{1, 0x06}, {5, 0x03}, {6, 0x01}, {25, 0x12}})},
            {"groups 4 and 3",
             [](C12gOXA& b)
             {
                 // The disembed group sits in bits 7-6 of byte 5 and the embed group in bits 5-4,
                 // both counted from 0: 3 gives 0xC0, 2 gives 0x20, and the two embed pairs add
                 // 0x03, so 0xE3. In the next row 5 is masked to 1, giving 0x40 + 0x03 = 0x43.
                 b.mCtrlAudioDisembedGroup = 3;
                 b.mCtrlAudioEmbedGroup = 2;
             },
             BlockWire({{1, 0x01}, {5, 0xE3}, {6, 0x01}, {25, 0x12}})},
            {"disembed group cut to two bits", [](C12gOXA& b) { b.mCtrlAudioDisembedGroup = 5; },
             BlockWire({{1, 0x01}, {5, 0x43}, {6, 0x01}, {25, 0x12}})},
            {"no pairs, HANC removed, +12 dBu",
             [](C12gOXA& b)
             {
                 // With both pairs off and both groups at 0, byte 5 is zero and so is left out of
                 // the expected list. Level 3 lands in bits 5-4 of byte 6 as 0x30, with the pass
                 // bit 0x01 clear.
                 b.mCtrlAudioEmbedCh12 = b.mCtrlAudioEmbedCh34 = false;
                 b.mCtrlAudioPassAnc = false;
                 b.mCtrlAudioLevel = 3;
             },
             BlockWire({{1, 0x01}, {6, 0x30}, {25, 0x12}})},
            {"generator on, bars, 1080i50",
             [](C12gOXA& b)
             {
                 // Enable is bit 0x20 of byte 26 and the pattern has byte 27. Byte 25 becomes
                 // 0x08, standard 0 over rate 8. In the next row standard 9 is masked to 1, so the
                 // byte is 0x12 again, the same as the factory one.
                 b.mTsgEnable = true;
                 b.mTsgPattern = 1;
                 b.mTsgStandard = 0;
                 b.mTsgFps = 8;
             },
             BlockWire({{1, 0x01}, {5, 0x03}, {6, 0x01}, {25, 0x08}, {26, 0x20}, {27, 0x01}})},
            {"generator standard cut to three bits", [](C12gOXA& b) { b.mTsgStandard = 9; },
             BlockWire({{1, 0x01}, {5, 0x03}, {6, 0x01}, {25, 0x12}})},
        },
        [](C12gOXA& b) { b.mCtrlInSelectAuto = false; });
}

TEST_F(Ox12gBlockTest, FactoryPairsSrcAndTheKeptByte)
{
    Block().ClearToFactoryDefaults();
    // This model has four embed pairs, hence 0x0F in byte 5. In byte 7 each SRC pair owns one bit
    // in the low nibble and one in the high nibble; 0xFF sets both for all four, which is
    // automatic.
    WriteAndReadBack(BlockWire({{1, 0x01}, {5, 0x0F}, {6, 0x01}, {7, 0xFF}, {25, 0x12}}));

    // Groups in pairs on one bit each; SRC as the 3G models keep it.
    Block().mCtrlAudioEmbedGroup = 1;
    // Here a group choice is a single bit: disembed 1 is 0x80 and embed 1 is 0x20. With pair 5/6
    // off the pairs leave 0x0B, so byte 5 is 0xAB.
    Block().mCtrlAudioDisembedGroup = 1;
    Block().mCtrlAudioEmbedCh56 = false;
    // Mode 0 is automatic (both bits), 1 is on (neither) and 2 is off (low bit only). Pair 1/2
    // gives nothing, 3/4 gives 0x02, 5/6 is still automatic with 0x44, and 7/8 gives nothing, so
    // byte 7 is 0x46.
    Block().mSrcCh12 = 1;
    Block().mSrcCh34 = 2;
    Block().mSrcCh78 = 3; // no mode: both bits clear, read back as On
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    const Bytes stored = mRig.mSim.ConfigBlock(0, 0);
    EXPECT_EQ(stored[5], 0xAB);
    EXPECT_EQ(stored[7], 0x46);
    // Reading the block back replaces the fields with what the bytes can express, which is how the
    // 3 in pair 7/8 turns into 1.
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mSrcCh78, 1);
    EXPECT_EQ(Block().mSrcCh34, 2);

    // Byte 14 goes back as the converter gave it, even after a factory reset.
    Bytes kept = mRig.mSim.ConfigBlock(0, 0);
    kept[14] = 0x5A;
    kept[7] = 0x10; // pair 1/2 automatic with its second bit clear
    // The bytes are planted in the converter and then read, because the block learns byte 14 only
    // from a read. The high SRC bit alone is enough for a pair to decode as automatic.
    mRig.mSim.SetConfigBlock(0, 0, kept);
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mSrcCh12, 0);
    Block().ClearToFactoryDefaults();
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[14], 0x5A);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[7], 0xFF);
}

TEST_F(Ox12gBlockTest, NewBlockStartsWithDefinedBytes)
{
    // Built directly on the engine, with no read or factory reset called on it, so these values
    // come from construction alone. Byte 1 already reads 0x01, the choice of SFP by hand.
    C12gOX fresh(*mRig.mEngine, 0, 0);
    EXPECT_FALSE(fresh.mCtrlInSelectAuto);
    EXPECT_EQ(fresh.mBlockByte14, 0);
    EXPECT_EQ(fresh.GetConfigByte(14), 0);
    EXPECT_EQ(fresh.GetConfigByte(1), 0x01);
    EXPECT_FALSE(fresh.mControlLocked);
    EXPECT_EQ(fresh.mSfpInRate, 0);
}

// Walks the probe through its states: trusting writes freely, probing holds writes back until the
// FPGA is found, reachable lets them out, and rearming returns to trusting.
TEST_F(Oxa12gBlockTest, ProbeHoldsWritesUntilTheFpgaAnswers)
{
    SimTwelveG::AttachFpga(mRig.mSim, C12gAudioBlock::kBlockSize, [](CSimConverter&) {});
    Block().ClearToFactoryDefaults();

    // Fresh: written without a probe.
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[5], 0x03);

    // Probing an FPGA that does not answer, or whose probe read fails: nothing goes out.
    Block().mProbe.StartProbing();
    for (SimTwelveG::EProbe silent : {SimTwelveG::EProbe::kNoFpga, SimTwelveG::EProbe::kReadFails})
    {
        SimTwelveG::SetProbe(mRig.mSim, silent);
        // Sent out, this change would turn byte 5 into 0x23. The byte staying 0x03 is what shows
        // the write was held, while the new value waits in the block.
        Block().mCtrlAudioEmbedGroup = 2;
        mRig.mEngine->Set(0, 0); // held back: the engine says it was not written
        EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[5], 0x03);
        EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kProbing);
        // Clears the simulated fault so that a failing read from this round cannot affect the next
        // write.
        mRig.mSim.ClearFaults();
    }

    // A controller without the probe counts as reachable; the waiting change goes out.
    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kUnknownCommand);
    // One call both settles the probe and writes. No field was set again since the loop, so 0x23
    // (group 2 as 0x20 plus the pairs' 0x03) is the change that had been waiting.
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kReachable);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[5], 0x23);

    Block().mProbe.Rearm();
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kTrusting);
}

class Ox12gPresetTest : public ModelPresetTest<C12gOX>
{
protected:
    Ox12gPresetTest() : ModelPresetTest("12G-OX") {}
};

TEST_F(Ox12gPresetTest, KeysInOrderAndTheAutomaticChoiceKeptWhenMissing)
{
    // Both the spelling and the order of the keys are compared. Load looks values up by these
    // names, so a renamed key would no longer find the value in a preset already saved.
    const char* const keys[] = {"_ctrlInSelectAuto",
                                "_ctrlSetInLinkB",
                                "_ctrlInSelectSfpIn",
                                "_ctrlAudioEmbedGroup",
                                "_ctrlAudioDisembedGroup",
                                "_ctrlAudioEmbedCh12",
                                "_ctrlAudioEmbedCh34",
                                "_ctrlAudioEmbedCh56",
                                "_ctrlAudioEmbedCh78",
                                "_ctrlAudioLevel",
                                "_ctrlAudioPassAnc",
                                "_srcCh12",
                                "_srcCh34",
                                "_srcCh56",
                                "_srcCh78",
                                "_tsgStandard",
                                "_tsgFps",
                                "_tsgEnable",
                                "_tsgPattern"};
    EXPECT_EQ(PresetKeyOrder(mBlock), std::vector<std::string>(std::begin(keys), std::end(keys)));

    // No key is stored for the automatic choice, so Load has to leave this true as it is. The
    // pattern is set to 1 in the block but 2 in the preset, which shows that a stored key does
    // replace the current value.
    mBlock.mCtrlInSelectAuto = true;
    mSettings.setValue("_ctrlAudioLevel", 2);
    mSettings.setValue("_tsgPattern", 2);
    mBlock.mTsgPattern = 1;
    mBlock.Load(mSettings);
    EXPECT_TRUE(mBlock.mCtrlInSelectAuto);
    EXPECT_EQ(mBlock.mCtrlAudioLevel, 2);
    EXPECT_EQ(mBlock.mTsgPattern, 2);
    // The rate has no key either and is expected at 2, the factory rate.
    EXPECT_EQ(mBlock.mTsgFps, 2);
}

TEST(Ox12gStatusRegisters, DecodeEveryGroupOfBits)
{
    // Registers not set below stay zero. The values mix set and clear bits within a byte: 0xA6 in
    // register 5 splits into present, standard 2 and rate 6, and 0xE4 in register 58 into the four
    // two-bit values 3, 2, 1 and 0.
    uint8 r[256] = {};
    r[5] = 0xA6;
    r[6] = 0x35;
    r[11] = 0x5A;
    r[12] = 0x9C;
    r[13] = 0x07;
    r[15] = 0x92;
    r[16] = 0xC3;
    r[18] = 0x88;
    r[19] = 0x42;
    r[24] = 0xF7;
    r[25] = 0x2D;
    r[26] = 0x81;
    r[27] = 0x12;
    r[57] = 0x80;
    r[58] = 0xE4;
    C12gAudioStatus s;
    s.ParseHardwareStatusRegisters(r);
    EXPECT_TRUE(s.mSdiInPresent);
    EXPECT_EQ(s.mSdiInStandard, 2);
    EXPECT_EQ(s.mSdiInRate, 6);
    EXPECT_TRUE(s.mSdiInFrameRateFlag);
    EXPECT_TRUE(s.mSdiInLevelB);
    EXPECT_EQ(s.mSdiInLinkMode, 5);
    EXPECT_EQ(s.mOutGroups, 0x5);
    EXPECT_EQ(s.mSdiInGroups, 0xA);
    EXPECT_EQ(s.mStatusByte12High, 0x9);
    EXPECT_EQ(s.mAesInPairs, 0xC);
    EXPECT_EQ(s.mSfpInGroups, 0x7);
    EXPECT_TRUE(s.mSfpInPresent);
    EXPECT_EQ(s.mSfpInStandard, 1);
    EXPECT_EQ(s.mSfpInRate, 2);
    EXPECT_TRUE(s.mSfpInStatusBit7);
    EXPECT_TRUE(s.mSfpInStatusBit6);
    EXPECT_EQ(s.mSfpInLinkMode, 3);
    EXPECT_TRUE(s.mControlLocked);
    EXPECT_TRUE(s.mHancPassUnsupported);
    EXPECT_EQ(s.mStatusByte19, 0x42);
    EXPECT_TRUE(s.mSdiInAltValid);
    EXPECT_EQ(s.mSdiInAltStandard, 7);
    EXPECT_EQ(s.mSdiInAltRate, 7);
    EXPECT_TRUE(s.mSdiInAltBit5);
    EXPECT_FALSE(s.mSdiInAltBit4);
    EXPECT_EQ(s.mSdiInBitDepth, 3);
    EXPECT_EQ(s.mSdiInSampling, 1);
    EXPECT_TRUE(s.mSfpInAltValid);
    EXPECT_EQ(s.mSfpInAltRate, 1);
    EXPECT_TRUE(s.mSfpInAltBit4);
    EXPECT_EQ(s.mSfpInSampling, 2);
    EXPECT_EQ(s.mSelectedInputSdi, 1);
    EXPECT_EQ(s.mSdiInColorimetry, 3);
    EXPECT_EQ(s.mSdiInTransfer, 2);
    EXPECT_EQ(s.mSfpInColorimetry, 1);
    EXPECT_EQ(s.mSfpInTransfer, 0);
    // A null register pointer must leave the last decoded status untouched, so the rate is still
    // 6.
    s.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(s.mSdiInRate, 6);
}

// Every status field on its own reads exactly its register bits.
TEST(Ox12gStatusRegisters, EachFieldReadsExactlyItsBits)
{
    using S = C12gAudioStatus;
    // Each row gives the field, its register and its mask, and the field's value is the masked
    // bits shifted down. The SDI registers 5, 6, 24 and 25 have SFP counterparts with the same
    // masks at 15, 16, 26 and 27, so a mix-up between the inputs shows only through the register
    // number. A new status field needs its own row to be covered.
    const std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mFpgaVersionMajor), 1, 0xFF},
        {StatusMember(&S::mFpgaVersionMinor), 2, 0xFF},
        {StatusMember(&S::mSdiInPresent), 5, 0x80},
        {StatusMember(&S::mSdiInStandard), 5, 0x70},
        {StatusMember(&S::mSdiInRate), 5, 0x0F},
        {StatusMember(&S::mSdiInStatusBit7), 6, 0x80},
        {StatusMember(&S::mSdiInStatusBit6), 6, 0x40},
        {StatusMember(&S::mSdiInFrameRateFlag), 6, 0x20},
        {StatusMember(&S::mSdiInLevelB), 6, 0x10},
        {StatusMember(&S::mSdiInLinkMode), 6, 0x07},
        {StatusMember(&S::mOutGroups), 11, 0xF0},
        {StatusMember(&S::mSdiInGroups), 11, 0x0F},
        {StatusMember(&S::mStatusByte12High), 12, 0xF0},
        {StatusMember(&S::mAesInPairs), 12, 0x0F},
        {StatusMember(&S::mSfpInGroups), 13, 0x0F},
        {StatusMember(&S::mSfpInPresent), 15, 0x80},
        {StatusMember(&S::mSfpInStandard), 15, 0x70},
        {StatusMember(&S::mSfpInRate), 15, 0x0F},
        {StatusMember(&S::mSfpInStatusBit7), 16, 0x80},
        {StatusMember(&S::mSfpInStatusBit6), 16, 0x40},
        {StatusMember(&S::mSfpInFrameRateFlag), 16, 0x20},
        {StatusMember(&S::mSfpInLevelB), 16, 0x10},
        {StatusMember(&S::mSfpInLinkMode), 16, 0x07},
        {StatusMember(&S::mControlLocked), 18, 0x80},
        {StatusMember(&S::mHancPassUnsupported), 18, 0x08},
        {StatusMember(&S::mStatusByte19), 19, 0xFF},
        {StatusMember(&S::mSdiInAltValid), 24, 0x80},
        {StatusMember(&S::mSdiInAltStandard), 24, 0x70},
        {StatusMember(&S::mSdiInAltRate), 24, 0x0F},
        {StatusMember(&S::mSdiInAltBit5), 25, 0x20},
        {StatusMember(&S::mSdiInAltBit4), 25, 0x10},
        {StatusMember(&S::mSdiInBitDepth), 25, 0x0C},
        {StatusMember(&S::mSdiInSampling), 25, 0x03},
        {StatusMember(&S::mSfpInAltValid), 26, 0x80},
        {StatusMember(&S::mSfpInAltStandard), 26, 0x70},
        {StatusMember(&S::mSfpInAltRate), 26, 0x0F},
        {StatusMember(&S::mSfpInAltBit5), 27, 0x20},
        {StatusMember(&S::mSfpInAltBit4), 27, 0x10},
        {StatusMember(&S::mSfpInBitDepth), 27, 0x0C},
        {StatusMember(&S::mSfpInSampling), 27, 0x03},
        {StatusMember(&S::mSelectedInputSdi), 57, 0x80},
        {StatusMember(&S::mSdiInColorimetry), 58, 0xC0},
        {StatusMember(&S::mSdiInTransfer), 58, 0x30},
        {StatusMember(&S::mSfpInColorimetry), 58, 0x0C},
        {StatusMember(&S::mSfpInTransfer), 58, 0x03},
    };
    ExpectEachStatusFieldReadsItsBits(StatusParser<S>(), fields);
}
} // namespace
