// The TULVA configuration block against the simulated converter: factory
// bytes, the packing of every field, the read-back, the status decode and
// its presets.

#include "block4kcases.h"

#include <functional>
#include <utility>
#include <vector>

#include "models/tulva/tulvablock.h"
#include "statusfieldcheck.h"

namespace
{
using namespace Block4kCases;

// Edge filtering on, PQ, then the factory metadata.
Bytes TulvaFactoryBlock()
{
    // Both overrides are packed fields: 0x40 in byte 4 is edge filtering and 2 in byte 14 is the
    // EOTF. Since edge filtering starts on, a packing case that sets another field of byte 4
    // expects 0x40 as well, for example 0x41 for the centre cut.
    return FactoryBlock({{4, 0x40}, {14, 0x02}});
}

TEST(TulvaBlock, FactoryBlock)
{
    BlockRig rig(42);
    CTulva block(*rig.mEngine, 0, 0);
    // The block is streamed just as constructed, so the constructor itself has to leave the
    // factory settings in place; no reset is called first.
    block.StreamOut(rig.Protocol());
    EXPECT_EQ(rig.Stored(), TulvaFactoryBlock());
    EXPECT_EQ(block.mSavedGamutText[6], "0.32120");
    // The key "wx" finds the same text as slot 6, so the lookup and the slot order have to change
    // together.
    EXPECT_EQ(GetSavedGamutStringTulva(block, "wx"), "0.32120");
    EXPECT_EQ(GetSavedGamutStringTulva(block, "y1"), "0.06000");
    // A key that names no chromaticity gives back a fixed text, not an empty one.
    EXPECT_EQ(GetSavedGamutStringTulva(block, "zz"), "0.0001");
}

// Each case sets one field on a block and lists the bytes that then differ from the factory block.
// Fields that share a byte are shifted into place: link mode 3 becomes 3 << 4 = 0x30 in byte 1,
// and colorimetry 4 becomes 4 << 1 = 0x08 in byte 13.
TEST(TulvaBlock, PacksEveryField)
{
    using B = CTulva;
    std::vector<PackCase<B>> cases = SharedLayoutCases<B>();
    // Sixteen-bit values go low byte first: 50000 is 0xC350, stored as 0x50 then 0xC3. A larger
    // number keeps its low sixteen bits, so 70000 (0x11170) is stored as 0x1170. The source field
    // keeps three bits, which turns 9 (binary 1001) into 1.
    cases.insert(
        cases.end(),
        {
            {"source 9 loses its upper bit", [](B& b) { b.mVideoSource = 9; }, {{1, 0x01}}},
            {"link mode 3", [](B& b) { b.mInputLinkMode = 3; }, {{1, 0x30}}},
            {"centre cut", [](B& b) { b.mOutput4kCvtMode = 1; }, {{4, 0x41}}},
            {"2K crop off", [](B& b) { b.mOutputVideo2K = 1; }, {{4, 0x44}}},
            {"dither", [](B& b) { b.mOutputVideoDitherMode = true; }, {{4, 0x50}}},
            {"edge filtering off", [](B& b) { b.mEdgeFiltering = 0; }, {{4, 0x00}}},
            {"SDI level B", [](B& b) { b.mOutputSdi3gMode = 2; }, {{5, 0x02}}},
            {"passthrough on", [](B& b) { b.mOutputSdiPassthrough = 2; }, {{5, 0x08}}},
            {"progressive to interlace", [](B& b) { b.mP2iEnable = true; }, {{5, 0x10}}},
            {"colorimetry", [](B& b) { b.mColorimetry = 4; }, {{13, 0x08}}},
            {"custom metadata", [](B& b) { b.mHdrMetaSource = 1; }, {{13, 0x10}}},
            {"HDR mode", [](B& b) { b.mHdrMode = 2; }, {{13, 0x80}}},
            {"EOTF", [](B& b) { b.mEotf = 3; }, {{14, 0x03}}},
            {"green x", [](B& b) { b.mDisplayPrimariesX[0] = 0x1234; }, {{16, 0x34}, {17, 0x12}}},
            {"red y", [](B& b) { b.mDisplayPrimariesY[2] = 50000; }, {{26, 0x50}, {27, 0xC3}}},
            {"white y", [](B& b) { b.mWhitePointY = 1; }, {{30, 0x01}, {31, 0x00}}},
            {"max luminance",
             [](B& b) { b.mMaxDisplayMasteringLuminance = 70000; },
             {{32, 0x70}, {33, 0x11}}},
            {"min luminance",
             [](B& b) { b.mMinDisplayMasteringLuminance = 65535; },
             {{34, 0xFF}, {35, 0xFF}}},
            {"MaxCLL", [](B& b) { b.mMaxContentLightLevel = 0; }, {{36, 0}, {37, 0}}},
            {"MaxFALL", [](B& b) { b.mMaxFrameAverageLightLevel = 256; }, {{38, 0x00}, {39, 0x01}}},
        });
    CheckPacking(cases, TulvaFactoryBlock(), 0);
}

TEST(TulvaBlock, ReadBackSetsFieldsAndAFailedReadKeepsThem)
{
    BlockRig rig(42);
    Bytes stored = TulvaFactoryBlock();
    // The delay is a signed byte: 0xF3 is 243, and 243 - 256 = -13. The primaries below are
    // unsigned, so 0xFFFE has to come back as 65534 and not as -2.
    stored[8] = 0xF3;
    stored[1] = 0x30;
    stored[17] = 0xFF;
    stored[16] = 0xFE;
    rig.Store(stored);
    CTulva block(*rig.mEngine, 0, 0);
    // The block's bytes carry numbers and no texts, so a read must leave the saved texts alone.
    // The marker would be lost if StreamIn rebuilt them.
    block.mSavedGamutText[0] = "kept";
    // StreamIn reports 42 for a complete read and 0 for a failed one, so callers can tell from the
    // result whether the fields were refreshed.
    ASSERT_EQ(block.StreamIn(rig.Protocol()), 42);
    EXPECT_EQ(block.mOutputAudioDelay, -13);
    EXPECT_EQ(block.mInputLinkMode, 3);
    EXPECT_EQ(block.mDisplayPrimariesX[0], 0xFFFE); // zero-extended
    EXPECT_EQ(block.mEdgeFiltering, 1);
    EXPECT_EQ(block.mEotf, 2);
    EXPECT_EQ(block.mSavedGamutText[0], "kept");

    rig.mSim.FailWithStatus(-1, SimCode::kStatusTimedOut); // the next command, whatever it is
    // The simulated converter still stores -13. Setting 5 first makes a failed read that touched
    // the field visible.
    block.mOutputAudioDelay = 5;
    EXPECT_EQ(block.StreamIn(rig.Protocol()), 0);
    EXPECT_EQ(block.mOutputAudioDelay, 5);
}

TEST(TulvaBlock, StatusRegistersDecodeIntoTheStatusFields)
{
    BlockRig rig(42);
    CTulva block(*rig.mEngine, 0, 0);
    // The values carry extra bits on purpose. 0xFB in register 85 has its upper bits set, yet the
    // EOTF is its low three bits, 3. In registers 113 to 117 the transfer is the top two bits and
    // the colorimetry the low three, so 0xC7 gives 3 and 7.
    uint8 registers[256] = {};
    registers[84] = 0x08;  // colorimetry 4
    registers[85] = 0xFB;  // EOTF 3
    registers[113] = 0x82; // transfer 2, colorimetry 2
    registers[114] = 0x41; // transfer 1, colorimetry 1
    registers[117] = 0xC7;
    block.ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(block.mHdmiOutColorimetryStatus, 4);
    EXPECT_EQ(block.mHdmiOutEotfStatus, 3);
    EXPECT_EQ(block.mSdiOutColorimetryStatus, 2);
    EXPECT_EQ(block.mSdiOutTransferStatus, 2);
    EXPECT_EQ(block.mSdiInColorimetryStatus[0], 1);
    EXPECT_EQ(block.mSdiInTransferStatus[0], 1);
    EXPECT_EQ(block.mSdiInColorimetryStatus[3], 7);
    EXPECT_EQ(block.mSdiInTransferStatus[3], 3);

    // A null register pointer is accepted and leaves the last decoded status as it was.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mHdmiOutEotfStatus, 3);
}

// The SDI output's HDR line tells standard definition from registers 70 and
// 72 as an input's line does from its record: the payload identifier's
// raster while it has one, else the other's.
TEST(TulvaBlock, SdiOutputStandardDefinitionAsAnInputsRecord)
{
    BlockRig rig(42);
    CTulva block(*rig.mEngine, 0, 0);
    const struct
    {
        // Register 72 decides in the cases where its bit 0x80 is set: 0xC4 overrules the
        // standard-definition 0x34, and 0xA1 overrules 0x44. Without that bit register 70 decides,
        // so 0x24 stays standard definition although register 72 holds 0x40.
        uint8 reg70, reg72;
        bool standardDefinition;
    } cases[] = {{0x34, 0x00, true},  {0x24, 0x40, true}, {0x44, 0x00, false},
                 {0x34, 0xC4, false}, {0x44, 0xA1, true}, {0x04, 0xB1, true}};
    for (const auto& c : cases)
    {
        // The registers start from zero for each case, but the block is shared. A flag that was
        // set and not cleared again would fail at the third case, which follows two true ones.
        uint8 registers[256] = {};
        registers[70] = c.reg70;
        registers[72] = c.reg72;
        block.ParseHardwareStatusRegisters(registers);
        EXPECT_EQ(block.mSdiOutStandardDefinition, c.standardDefinition)
            << int(c.reg70) << " " << int(c.reg72);
    }
}

// The block's own status rows beside the family's: each field reads its own
// bits and no other.
TEST(TulvaBlock, EveryOwnStatusFieldFromItsOwnBits)
{
    using B = CTulva;
    OfflineEngine offline;
    // A row gives the field, its register and the mask of its bits. Register 68 carries four
    // separate fields, so a wrong mask there would show up in a neighbour. The input arrays take
    // one register per input, 114 for index 0 up to 117 for index 3.
    const std::vector<StatusFieldCase<B>> fields = {
        {StatusMember(&B::mCenterCutStatus), 7, 0x01},
        {StatusMember(&B::mOutput2kCropStatus), 35, 0x10},
        {StatusMember(&B::mSdiOutRateStatus), 68, 0xF0},
        {StatusMember(&B::mP2iStatus), 68, 0x04},
        {StatusMember(&B::mSdiOutLevelBStatus), 68, 0x02},
        {StatusMember(&B::mSdiPassthroughStatus), 68, 0x01},
        {StatusMember(&B::mSdiOutFormatStatus), 70, 0x0F},
        {StatusMember(&B::mHdmiOutColorimetryStatus), 84, 0x0E},
        {StatusMember(&B::mHdmiOutEotfStatus), 85, 0x07},
        {StatusMember(&B::mSdiOutTransferStatus), 113, 0xC0},
        {StatusMember(&B::mSdiOutColorimetryStatus), 113, 0x07},
        {StatusMember(&B::mSdiInTransferStatus, 0), 114, 0xC0},
        {StatusMember(&B::mSdiInColorimetryStatus, 0), 114, 0x07},
        {StatusMember(&B::mSdiInTransferStatus, 1), 115, 0xC0},
        {StatusMember(&B::mSdiInColorimetryStatus, 1), 115, 0x07},
        {StatusMember(&B::mSdiInTransferStatus, 2), 116, 0xC0},
        {StatusMember(&B::mSdiInColorimetryStatus, 2), 116, 0x07},
        {StatusMember(&B::mSdiInTransferStatus, 3), 117, 0xC0},
        {StatusMember(&B::mSdiInColorimetryStatus, 3), 117, 0x07},
    };
    ExpectEachStatusFieldReadsItsBits(StatusParser<B>(offline.mEngine, 0, 0), fields);
}

class TulvaPresetTest : public ModelPresetTest<CTulva>
{
protected:
    TulvaPresetTest() : ModelPresetTest("TULVA") {}
};

TEST_F(TulvaPresetTest, SaveThenLoadGivesEverySettingBack)
{
    // Edge filtering 0 and EOTF 3 differ from the factory values 1 and 2 that a missing key loads.
    // A key that Save or Load skipped would therefore be noticed.
    mBlock.mInputLinkMode = 5;
    mBlock.mOutputVideoRGBRange = 2;
    mBlock.mOutputAudioDelay = -7;
    mBlock.mOutputVideoDitherMode = true;
    mBlock.mP2iEnable = true;
    mBlock.mEdgeFiltering = 0;
    mBlock.mHdrMode = 1;
    mBlock.mEotf = 3;
    mBlock.mColorimetry = 4;
    mBlock.mHdrMetaSource = 1;
    mBlock.Save(mSettings);
    mSettings.sync();
    // This is the complete set of keys, so an added key fails the comparison just as a lost one
    // does. The mastering metadata and its texts have no key here.
    const QStringList keys = {"_inputVideoFormat",
                              "_inputVideoBitDepth",
                              "_inputVideoColor",
                              "_inputVideoRGBRange",
                              "_inputLinkMode",
                              "_inputMapping",
                              "_output4kCvtMode",
                              "_outputVideo2K",
                              "_edgeFiltering",
                              "_p2iEnable",
                              "_outputSdiPassthrough",
                              "_outputSdi3gMode",
                              "_outputVideoFormat",
                              "_outputVideoBitDepth",
                              "_outputVideoRGBRange",
                              "_outputVideoMode",
                              "_videoSource",
                              "_outputVideoDitherMode",
                              "_outputAudioDelay",
                              "_inputAudioChannelSource",
                              "_inputAudioSDISource",
                              "_outputAudioChannels",
                              "_hdrMode",
                              "_colorimetry",
                              "_Eotf",
                              "_hdrMetaSource"};
    QStringList saved = mSettings.childKeys();
    QStringList expected = keys;
    // List comparison depends on order, and childKeys does not return the order written above, so
    // both sides are sorted.
    saved.sort();
    expected.sort();
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(mSettings.value("_outputAudioDelay").toInt(), -7);
    EXPECT_EQ(mSettings.value("_p2iEnable").toInt(), 1);

    // A second block is loaded, since mBlock already holds the values and would pass even if Load
    // did nothing.
    CTulva loaded(mEngine, 0, 0);
    loaded.Load(mSettings);
    EXPECT_EQ(loaded.mInputLinkMode, 5);
    EXPECT_EQ(loaded.mOutputVideoRGBRange, 2);
    EXPECT_EQ(loaded.mOutputAudioDelay, -7);
    EXPECT_TRUE(loaded.mOutputVideoDitherMode);
    EXPECT_TRUE(loaded.mP2iEnable);
    EXPECT_EQ(loaded.mEdgeFiltering, 0);
    EXPECT_EQ(loaded.mHdrMode, 1);
    EXPECT_EQ(loaded.mEotf, 3);
    EXPECT_EQ(loaded.mColorimetry, 4);
    EXPECT_EQ(loaded.mHdrMetaSource, 1);
}

// A preset carries no mastering metadata, so loading one keeps the
// converter's custom values and their texts; the factory reset still clears
// them.
TEST_F(TulvaPresetTest, LoadKeepsTheMetadataAndMissingKeysTakeTheFactoryValue)
{
    // One key is present and the others are missing. Edge filtering and EOTF are moved off their
    // factory values below, so Load has to put 1 and 2 back rather than leave them untouched.
    mSettings.setValue("_outputAudioDelay", 12);
    mBlock.mDisplayPrimariesX[2] = 35000;
    mBlock.mMaxFrameAverageLightLevel = 123;
    mBlock.mSavedGamutText[2] = "0.700000";
    mBlock.mEdgeFiltering = 0;
    mBlock.mEotf = 3;
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mOutputAudioDelay, 12);
    EXPECT_EQ(mBlock.mEdgeFiltering, 1);
    EXPECT_EQ(mBlock.mEotf, 2);
    EXPECT_EQ(mBlock.mDisplayPrimariesX[2], 35000);
    EXPECT_EQ(mBlock.mMaxFrameAverageLightLevel, 123);
    EXPECT_EQ(mBlock.mSavedGamutText[2], "0.700000");

    // Unlike Load, the reset covers the metadata numbers and their texts together. They have to
    // agree: 34000 steps of 0.00002 are 0.68, the text "0.68000".
    mBlock.ClearToFactoryDefaults();
    EXPECT_EQ(mBlock.mDisplayPrimariesX[2], 34000);
    EXPECT_EQ(mBlock.mMaxFrameAverageLightLevel, 400);
    EXPECT_EQ(mBlock.mSavedGamutText[2], "0.68000");
}
} // namespace
