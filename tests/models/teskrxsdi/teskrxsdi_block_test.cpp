// The VUZADE-Z block against a simulated VUZADE-Z made from the program's
// own files: the wire layout, the preset keys and the status decoding.
#include "blockrig.h"

#include <string>
#include <utility>
#include <vector>

#include "models/teskrxsdi/teskrxsdiblock.h"

namespace
{
// Builds an expected wire image: kBlockSize zero bytes with the listed (offset, value) pairs put
// in. Called with no list it gives the all-zero block that the factory case expects, so a case
// names just the bytes it changes and every other byte is checked to be zero.
Bytes BlockBytes(std::initializer_list<std::pair<int, uint8>> changes = {})
{
    return WithBytes(Bytes(CTeskRxSdi::kBlockSize, 0), changes);
}

class TeskRxSdiBlockTest : public ModelBlockTest<CTeskRxSdi>
{
protected:
    TeskRxSdiBlockTest() : ModelBlockTest(kVuzadeZModuleType) {}
};

// A case sets fields on a block and gives the whole block expected on the wire, so a field that
// spills into another one's bits fails as surely as one that is not packed. The two "too wide"
// cases show the masking: a link format of 5 (binary 101) keeps its low two bits and gives 0x10,
// where an unmasked shift would give 0x50 and turn on the DA function bit; an HFR value of 7 gives
// 0x06, not 0x0E, which would turn on down-conversion.
TEST_F(TeskRxSdiBlockTest, PacksEveryField)
{
    using B = CTeskRxSdi;
    ExpectEachCaseWrites({
        {"factory", [](B&) {}, BlockBytes()},
        {"input range", [](B& b) { b.mInputRGBRange = 2; }, BlockBytes({{1, 0x02}})},
        {"output range, colour, PsF, 2SI",
         [](B& b)
         {
             // Byte 3 from the top: range in bits 7-6, colour in bits 5-4, PsF in bit 1, mapping
             // in bit 0. Here 0x80 + 0x30 + 0x02 + 0x01 = 0xB3.
             b.mOutputRGBRange = 2;
             b.mOutputColorSpace = 3;
             b.mOutputEnablePtoPsF = 1;
             b.mOutputMapping = 1;
         },
         BlockBytes({{3, 0xB3}})},
        {"genlock, LFR, down-conversion, HFR, level B",
         [](B& b)
         {
             // Byte 4 is full: genlock 0x80, DA function 0x40, link format in bits 5-4,
             // down-conversion 0x08, HFR in bits 2-1, level B 0x01. Here 0x80 + 0x20 + 0x08 + 0x04
             // + 0x01 = 0xAD; the DA bit is left out and has the next case to itself.
             b.mGenlock = 1;
             b.mOutputLFR = 2;
             b.mOutputDownconvert = 1;
             b.mOutputFdrop = 2;
             b.mOutput3GSDIMode = 1;
         },
         BlockBytes({{4, 0xAD}})},
        {"DA function", [](B& b) { b.mOutputDaFunction = 1; }, BlockBytes({{4, 0x40}})},
        {"LFR too wide keeps its own bits", [](B& b) { b.mOutputLFR = 5; },
         BlockBytes({{4, 0x10}})},
        {"HFR too wide keeps its own bits", [](B& b) { b.mOutputFdrop = 7; },
         BlockBytes({{4, 0x06}})},
        {"mutes",
         [](B& b)
         {
             // The mutes run downwards from pair 4 in bit 7 to pair 1 in bit 4. Pair 3 is left
             // out, so 0x80 + 0x20 + 0x10 = 0xB0 shows a gap at 0x40, which the last case fills
             // alone.
             b.mOutputAudioPair4Mute = 1;
             b.mOutputAudioPair2Mute = 1;
             b.mOutputAudioPair1Mute = 1;
         },
         BlockBytes({{7, 0xB0}})},
        {"embedding, source, suppress",
         [](B& b)
         {
             b.mAudioEmbedToSDI = 1;
             b.mAudioSRC = 1;
             b.mOutputAudioSuppress = 1;
         },
         BlockBytes({{7, 0x07}})},
        {"pair 3 alone", [](B& b) { b.mOutputAudioPair3Mute = 1; }, BlockBytes({{7, 0x40}})},
    });
}

TEST_F(TeskRxSdiBlockTest, ReadingTakesEveryFieldAndIgnoresTheRest)
{
    // With every bit set on the converter, a one-bit field must read 1 and a two-bit field 3. A
    // wrong mask shows as a larger number.
    ASSERT_TRUE(mRig.mSim.SetConfigBlock(0, 0, Bytes(CTeskRxSdi::kBlockSize, 0xFF)));
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mGenlock, 1);
    EXPECT_EQ(Block().mOutputDaFunction, 1);
    EXPECT_EQ(Block().mOutputLFR, 3);
    EXPECT_EQ(Block().mOutputDownconvert, 1);
    EXPECT_EQ(Block().mOutputFdrop, 3);
    EXPECT_EQ(Block().mOutput3GSDIMode, 1);
    // The source flag is read like every other bit, so the next write keeps it.
    EXPECT_EQ(Block().mAudioSRC, 1);
    // Packing the block again keeps the bits that belong to a field and drops the others. Byte 3
    // comes back as 0xF3 because bits 3-2 have no field, byte 7 as 0xF7 because bit 3 has none,
    // byte 1 keeps its low two bits, and the bytes not listed go out as zero.
    const Bytes wire = BlockBytes({{1, 0x03}, {3, 0xF3}, {4, 0xFF}, {7, 0xF7}});
    ExpectConfigBytes(Block(), wire);
}

TEST(TeskRxSdiStatus, DecodesTheRegisterImage)
{
    // Each case lists (register, value) pairs and checks the fields decoded from them. The input
    // class needs both the present bit, 0x80 of register 16, and a known raster: raster 4 gives
    // class 3 and raster 2 gives class 2, while raster 7 gives 0, as does 0x35, which has the
    // present bit clear.
    ExpectEachStatusDecodes<CTeskRxSdi>({
        {"UHD DVI input",
         {{16, 0x85}, {17, 0x44}},
         [](const CTeskRxSdi& b)
         {
             EXPECT_TRUE(b.mInputPresent);
             EXPECT_FALSE(b.mInputHdmi);
             EXPECT_FALSE(b.mInputFractional);
             EXPECT_EQ(b.mInputRateCode, 5);
             EXPECT_EQ(b.mInputScan, 1);
             EXPECT_EQ(b.mInputWidthCode, 0);
             EXPECT_EQ(b.mInputRasterCode, 4);
             EXPECT_EQ(b.mInputClass, 3);
         }},
        {"raster 7",
         {{16, 0x80}, {17, 0x07}},
         [](const CTeskRxSdi& b) { EXPECT_EQ(b.mInputClass, 0); }},
        {"no input whatever the raster",
         {{16, 0x35}, {17, 0x03}},
         [](const CTeskRxSdi& b) { EXPECT_EQ(b.mInputClass, 0); }},
        {"720 lines",
         {{16, 0x80}, {17, 0x02}},
         [](const CTeskRxSdi& b) { EXPECT_EQ(b.mInputClass, 2); }},
        {"input picture",
         {{18, 0x6A}},
         [](const CTeskRxSdi& b)
         {
             // 0x6A splits as 0 1 101 010: full range in bit 6, bit depth code 5 in bits 5-3,
             // colour code 2 in bits 2-0.
             EXPECT_TRUE(b.mInputFullRange);
             EXPECT_EQ(b.mInputBitDepthCode, 5);
             EXPECT_EQ(b.mInputColorSpaceCode, 2);
         }},
        {"outputs",
         {{19, 0xF4}, {20, 0xB5}, {21, 0x68}, {22, 0x97}, {23, 0x5B}, {24, 0xEA}},
         [](const CTeskRxSdi& b)
         {
             // The format code is the low five bits: 0xF4 & 0x1F = 20.
             EXPECT_EQ(b.mOutputFormatCode, 20);
             EXPECT_EQ(b.mStatusByte20Bit7, 1);
             EXPECT_EQ(b.mStatusByte20Bit5, 1);
             EXPECT_TRUE(b.mDaFunctionStatus);
             // The low four bits of register 20 are the outputs, output 1 lowest. 0xB5 ends in
             // 0101, so outputs 1 and 3 are active.
             EXPECT_FALSE(b.mSdiOut4Active);
             EXPECT_TRUE(b.mSdiOut3Active);
             EXPECT_FALSE(b.mSdiOut2Active);
             EXPECT_TRUE(b.mSdiOut1Active);
             // 0x68 holds the rate in its low four bits (8), HFR in bits 5-4 (2) and
             // down-conversion in bit 6.
             EXPECT_EQ(b.mOutputRateCode, 8);
             EXPECT_EQ(b.mDownconvertStatus, 1);
             EXPECT_EQ(b.mFdropStatus, 2);
             EXPECT_EQ(b.mStatusByte22High, 2);
             EXPECT_EQ(b.mOutputWidthCode, 1);
             EXPECT_EQ(b.mStatusByte22Low, 7);
             EXPECT_EQ(b.mOutputMappingStatus, 2);
             EXPECT_EQ(b.mStatusByte23Bit4, 1);
             EXPECT_EQ(b.mStatusByte23Low, 11);
             EXPECT_EQ(b.mStatusByte24High, 3);
             EXPECT_EQ(b.mStatusByte24Mid, 5);
             EXPECT_EQ(b.mOutputColorSpaceCode, 2);
         }},
        {"reference and genlock",
         {{32, 0x32}, {33, 0xFE}},
         [](const CTeskRxSdi& b)
         {
             EXPECT_EQ(b.mReferenceStandardCode, 3);
             EXPECT_EQ(b.mReferenceRateCode, 2);
             EXPECT_TRUE(b.mGenlockExtReference);
             EXPECT_FALSE(b.mGenlockLocked);
         }},
        {"board at 37 degrees",
         {{36, 0xFA}, {37, 0xA5}},
         [](const CTeskRxSdi& b)
         {
             EXPECT_EQ(b.mBoardSpin, 2);
             // The register is offset by 128: 0xA5 is 165, and 165 - 128 = 37 degrees.
             EXPECT_EQ(int(b.mBoardTemperature) - 128, 37);
         }},
    });

    OfflineEngine offline;
    CTeskRxSdi block(offline.mEngine, 0, 0);
    block.mInputClass = 2;
    // A null image must leave the block as it was: the class set by hand one line earlier is still
    // there afterwards.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mInputClass, 2);
}

TEST(TeskRxSdiStatus, OutputFormatTable)
{
    OfflineEngine offline;
    CTeskRxSdi block(offline.mEngine, 0, 0);
    // Before any status: row 0, SD 480i.
    EXPECT_EQ(block.mOutputSdiLevel, 5);

    // The order of the rows matters. One block serves them all, and codes 22 and 31 expect the
    // values that the row for code 21 has just loaded; moved elsewhere they would expect another
    // row's values. 31 is the largest code five bits can hold.
    const struct
    {
        int32 code;
        int32 scan, flag, raster, level, links;
    } rows[] = {
        {0, 0, 0, 0, 5, 0},
        {2, 0, 0, 3, 4, 0},
        {5, 2, 0, 3, 4, 0},
        {8, 1, 0, 2, 0, 0},
        {11, 1, 0, 3, 4, 1},
        {14, 2, 0, 3, 4, 2},
        {17, 1, 0, 3, 0, 2},
        {18, 2, 1, 3, 1, 1},
        {19, 1, 1, 3, 1, 1},
        {20, 1, 0, 4, 3, 0},
        {21, 1, 0, 4, 2, 0},
        // Codes past the table keep the row found last.
        {22, 1, 0, 4, 2, 0},
        {31, 1, 0, 4, 2, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.code);
        block.mOutputFormatCode = row.code;
        // Setting the code changes nothing else; this call looks up the five values checked below.
        block.LoadOutputFormatEntry();
        EXPECT_EQ(block.mOutputScanCode, row.scan);
        EXPECT_EQ(block.mOutputFormatFlag, row.flag);
        EXPECT_EQ(block.mOutputRasterCode, row.raster);
        EXPECT_EQ(block.mOutputSdiLevel, row.level);
        EXPECT_EQ(block.mOutputLinkCount, row.links);
    }
}

class TeskRxSdiPresetTest : public ModelPresetTest<CTeskRxSdi>
{
protected:
    TeskRxSdiPresetTest() : ModelPresetTest("VUZADE-Z") {}
};

TEST_F(TeskRxSdiPresetTest, KeysInOrder)
{
    // There is no key for HFR (mOutputFdrop) in the list. That is why loading a preset cannot
    // change it, as the next test checks.
    const std::vector<std::string> expected = {"_inputRGBRange",
                                               "_outputRGBRange",
                                               "_outputColorSpace",
                                               "_outputEnablePtoPsF",
                                               "_outputMapping",
                                               "_genlock",
                                               "_outputDaFunction",
                                               "_outputLFR",
                                               "_outputDownconvert",
                                               "_output3GSDIMode",
                                               "_outputAudioPair4Mute",
                                               "_outputAudioPair3Mute",
                                               "_outputAudioPair2Mute",
                                               "_outputAudioPair1Mute",
                                               "_audioSRC",
                                               "_audioEmbedToSDI",
                                               "_outputAudioSuppress"};
    ExpectPresetKeys(expected);
}

TEST_F(TeskRxSdiPresetTest, LoadKeepsTheHfrSettingAndRevertClearsIt)
{
    mBlock.mOutputLFR = 2;
    mBlock.mAudioSRC = 1;
    mBlock.mOutputAudioPair3Mute = 1;
    mBlock.mOutputDownconvert = 1;
    ASSERT_TRUE(mBlock.Save(mSettings));
    // Taking one key out makes a preset that lacks a setting the block has.
    mSettings.remove("_outputDownconvert");

    CTeskRxSdi loaded(mEngine, 0, 0);
    // Both values differ from the factory's 0 before the load. HFR staying at 2 shows that Load
    // does not touch a setting without a key, and down-conversion falling to 0 shows that Load
    // itself put the factory value there for the missing key.
    loaded.mOutputFdrop = 2;
    loaded.mOutputDownconvert = 1;
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mOutputLFR, 2);
    EXPECT_EQ(loaded.mAudioSRC, 1);
    EXPECT_EQ(loaded.mOutputAudioPair3Mute, 1);
    EXPECT_EQ(loaded.mOutputDownconvert, 0); // missing: factory
    EXPECT_EQ(loaded.mOutputFdrop, 2);

    // Unlike Load, a return to factory defaults does cover HFR.
    loaded.ClearToFactoryDefaults();
    EXPECT_EQ(loaded.mOutputFdrop, 0);
}
} // namespace
