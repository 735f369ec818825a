// The RUK-4K block against a simulated RUK-4K made from the program's own
// files: the wire layout, the preset keys and the status decoding.
#include "blockrig.h"

#include <string>
#include <utility>
#include <vector>

#include "models/ruk4k/ruk4kblock.h"
#include "simmodels.h"

namespace
{
// Every byte starts at zero except the EOTF code. The changes go on last, so a case can overwrite
// byte 12 as well, as the SDR row does with {12, 0x00}.
Bytes FactoryBytes(std::initializer_list<std::pair<int, uint8>> changes = {})
{
    Bytes bytes(CRuk4k::kBlockSize, 0);
    bytes[12] = 0x02; // PQ for the HDR override
    return WithBytes(bytes, changes);
}

class Ruk4kBlockTest : public ModelBlockTest<CRuk4k>
{
protected:
    Ruk4kBlockTest() : ModelBlockTest(kRuk4KModuleType)
    {
        // The model makes the simulator's status registers follow the settings written to it,
        // which is what Registers() later reads back.
        AttachSimModel(mRig.mSim, kRuk4KModuleType);
    }

    // The converter's status registers as the panel's mirror holds them.
    std::vector<uint8> Registers()
    {
        // The index is the register address. ParseHardwareStatusRegisters gets a bare pointer with
        // no length, so the vector has to reach past the highest address it decodes; the rows
        // below go up to 112.
        std::vector<uint8> registers(256);
        for (uint32 reg = 0; reg < 256; ++reg)
            registers[reg] = mRig.mSim.Register(kSPIControl, 0, reg);
        return registers;
    }
};

TEST_F(Ruk4kBlockTest, FactoryBlock)
{
    // Connecting read the blank converter's block; the factory values differ.
    EXPECT_EQ(Block().mEotf, 0);
    // Without this call the write would send the zeros just read, and byte 12 would be 0x00
    // instead of the factory 0x02.
    Block().ClearToFactoryDefaults();
    WriteAndReadBack(FactoryBytes());
}

TEST_F(Ruk4kBlockTest, PacksEveryField)
{
    using B = CRuk4k;
    // Each case sets a few fields and names only the bytes that then differ from the factory
    // block. The "too wide" rows prove that a field is masked before it is shifted: 5 is binary
    // 101, and its low two bits leave 0x01. The DA function has one bit, 0x08 in byte 4, so 2
    // sends nothing and 3 sends 0x08 without spilling into the genlock bit 0x10.
    ExpectEachCaseWrites({
        {"input range and pre-processing",
         [](B& b)
         {
             // Byte 1 holds the range in its low two bits and the pre-processing flag in bit 7:
             // 0x80 + 2 = 0x82.
             b.mInputRGBRange = 2;
             b.mInputPreproc = true;
         },
         FactoryBytes({{1, 0x82}})},
        {"input range too wide keeps its own bits", [](B& b) { b.mInputRGBRange = 5; },
         FactoryBytes({{1, 0x01}})},
        {"output range, colour, 2K crop, PsF",
         [](B& b)
         {
             // Four fields share byte 3: 2 << 6 is 0x80, 3 << 4 is 0x30, 2 << 2 is 0x08 and 1 << 1
             // is 0x02, together 0xBA. Bit 0 is not used.
             b.mOutputRGBRange = 2;
             b.mOutputColorSpace = 3;
             b.mOutput2kCenterCut = 2;
             b.mOutputEnablePtoPsF = 1;
         },
         FactoryBytes({{3, 0xBA}})},
        {"DA function alone", [](B& b) { b.mOutputDaFunction = 1; }, FactoryBytes({{4, 0x08}})},
        {"DA function 2 sends its bit 0", [](B& b) { b.mOutputDaFunction = 2; }, FactoryBytes()},
        {"DA function 3 never reaches genlock", [](B& b) { b.mOutputDaFunction = 3; },
         FactoryBytes({{4, 0x08}})},
        {"level B leaves LFR clear", [](B& b) { b.mOutput3GSDIMode = 1; },
         FactoryBytes({{4, 0x01}})},
        {"frame-rate conversion and 2SI",
         [](B& b)
         {
             // The conversion takes the top two bits of byte 4 and the mapping bit 5: 0x80 + 0x20
             // = 0xA0.
             b.mFrc = 2;
             b.mOutputMapping = 1;
         },
         FactoryBytes({{4, 0xA0}})},
        {"HD dual link, LFR, free run",
         [](B& b)
         {
             // The dual link is 0x04, LFR 0x02 and genlock 0x10. Level B has its own bit, 0x01, so
             // the two link settings can both be on in the wire format.
             b.mOutput3GHDDLEnable = 1;
             b.mOutputLFR = 1;
             b.mGenlock = 1;
         },
         FactoryBytes({{4, 0x16}})},
        {"audio",
         [](B& b)
         {
             b.mAudioSRC = 1;
             b.mAudioEmbedToSDI = 1;
         },
         FactoryBytes({{7, 0x06}})},
        {"EDID",
         [](B& b)
         {
             // The format has five bits, so 18 (0x12) fits below 0x20 for the channels and 0x40
             // for the sampling, giving 0x72. The next row's 33 is 0x21, and the mask leaves 1.
             b.mEdidSampStr = 1;
             b.mEdidMaxAudioChannel = 1;
             b.mEdidFormat = 18;
         },
         FactoryBytes({{10, 0x72}})},
        {"EDID format too wide", [](B& b) { b.mEdidFormat = 33; }, FactoryBytes({{10, 0x01}})},
        {"HDR override",
         [](B& b)
         {
             // Byte 11 carries the mode in bits 7-6 and the colorimetry in bits 3-1: 2 << 6 plus 4
             // << 1 is 0x88. The EOTF travels alone in byte 12.
             b.mHdrMode = 2;
             b.mColorimetry = 4;
             b.mEotf = 3;
         },
         FactoryBytes({{11, 0x88}, {12, 0x03}})},
        {"SDR override, BT.709, SDR EOTF",
         [](B& b)
         {
             b.mHdrMode = 1;
             b.mColorimetry = 3;
             // The factory EOTF is 2, so it has to be zeroed here for byte 12 to become 0x00; the
             // SDR mode does not clear it when the block is packed.
             b.mEotf = 0;
         },
         FactoryBytes({{11, 0x46}, {12, 0x00}})},
    });
}

TEST_F(Ruk4kBlockTest, ReadingIgnoresTheUnusedBytesAndBits)
{
    // With every bit set, each field must read as the largest value its width allows, such as 3
    // for two bits and 31 for five.
    Bytes stored(CRuk4k::kBlockSize, 0xFF);
    ASSERT_TRUE(mRig.mSim.SetConfigBlock(0, 0, stored));
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mFrc, 3);
    EXPECT_EQ(Block().mOutputMapping, 1);
    EXPECT_TRUE(Block().mInputPreproc);
    EXPECT_EQ(Block().mColorimetry, 7);
    EXPECT_EQ(Block().mEotf, 7);
    EXPECT_EQ(Block().mEdidFormat, 31);
    // Packing the fields again gives the mask of the bits in use. In byte 11, for example, 0xC0
    // for the mode and 0x0E for the colorimetry make 0xCE, while bits 5, 4 and 0 come back clear.
    const Bytes wire = {0, 0x83, 0, 0xFE, 0xFF, 0, 0, 0x06, 0, 0, 0xFF, 0xCE, 0x07, 0, 0};
    ExpectConfigBytes(Block(), wire);
}

TEST_F(Ruk4kBlockTest, TheSimulatedConverterAnswersTheSettings)
{
    Block().mOutput3GSDIMode = 1;
    Block().mOutputMapping = 1;
    Block().mOutputDaFunction = 1;
    Block().mHdrMode = 2;
    Block().mEotf = 3;
    Block().mColorimetry = 3;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    // The snapshot must follow Set, because the registers answer the settings the converter has
    // received and not those that are only in the block.
    const std::vector<uint8> registers = Registers();
    Block().ParseHardwareStatusRegisters(registers.data());
    EXPECT_EQ(Block().mInputClass, 3);
    EXPECT_EQ(Block().mOutputLinkRateCode, 2);
    EXPECT_EQ(Block().mOutputLevelB, 1);
    // Status codes are not the setting codes: mapping 1 is reported as 2, and EOTF 3 is reported
    // as 1. Comparing a setting with its status needs a translation.
    EXPECT_EQ(Block().mOutputMappingStatus, 2);
    EXPECT_TRUE(Block().mDaFunctionStatus);
    EXPECT_EQ(Block().mOutputEotfCode, 1);        // HLG
    EXPECT_EQ(Block().mOutputColorimetryCode, 0); // BT.709
    EXPECT_EQ(Block().mHdrInMaxFrameAverageLightLevel, 400);
}

TEST(Ruk4kStatus, DecodesTheRegisterImage)
{
    ExpectEachStatusDecodes<CRuk4k>({
        {"UHD input",
         {{16, 0x80}, {17, 0x04}},
         [](const CRuk4k& b)
         {
             EXPECT_TRUE(b.mInputPresent);
             EXPECT_EQ(b.mInputClass, 3);
         }},
        {"no input whatever the raster",
         {{16, 0x00}, {17, 0x04}},
         [](const CRuk4k& b) { EXPECT_EQ(b.mInputClass, 0); }},
        {"576 lines",
         {{16, 0x80}, {17, 0x01}},
         [](const CRuk4k& b) { EXPECT_EQ(b.mInputClass, 1); }},
        {"720 lines",
         {{16, 0x80}, {17, 0x02}},
         [](const CRuk4k& b) { EXPECT_EQ(b.mInputClass, 2); }},
        {"raster 7",
         {{16, 0x80}, {17, 0x07}},
         [](const CRuk4k& b) { EXPECT_EQ(b.mInputClass, 0); }},
        {"HDMI 59.94 progressive 4096 wide",
         {{16, 0xB5}, {17, 0x54}, {18, 0x4A}},
         [](const CRuk4k& b)
         {
             // Register 16 is 0xB5: bit 7 marks the input as present, 0x10 the fractional rate,
             // and the low bits give rate code 5, hence 59.94 and not 60.
             EXPECT_TRUE(b.mInputHdmi);
             EXPECT_TRUE(b.mInputFractional);
             EXPECT_EQ(b.mInputRateCode, 5);
             EXPECT_EQ(b.mInputScan, 1);
             EXPECT_EQ(b.mInputWidthCode, 1);
             EXPECT_EQ(b.mInputBitDepthCode, 1);
             EXPECT_EQ(b.mInputColorSpaceCode, 2);
             EXPECT_TRUE(b.mInputFullRange);
         }},
        {"outputs",
         {{20, 0x5E}, {21, 0x93}, {22, 0x74}, {23, 0x02}, {19, 0x0C}},
         [](const CRuk4k& b)
         {
             // Register 20 is 0x5E. Bits 4 and 6 switch on outputs 1 and 3, bit 3 is PsF, bit 2
             // level B, and the low two bits hold link rate 2.
             EXPECT_TRUE(b.mSdiOut1Active);
             EXPECT_FALSE(b.mSdiOut2Active);
             EXPECT_TRUE(b.mSdiOut3Active);
             EXPECT_FALSE(b.mSdiOut4Active);
             EXPECT_TRUE(b.mOutputPsF);
             EXPECT_EQ(b.mOutputLevelB, 1);
             EXPECT_EQ(b.mOutputLinkRateCode, 2);
             // Register 21 is 0x93: scan 2 in the top two bits, width 1 in bit 4 and raster 3 in
             // the low bits.
             EXPECT_EQ(b.mOutputScan, 2);
             EXPECT_EQ(b.mOutputWidthCode, 1);
             EXPECT_EQ(b.mOutputRasterCode, 3);
             EXPECT_TRUE(b.mDaFunctionStatus);
             EXPECT_TRUE(b.mOutputHdDualLink);
             EXPECT_TRUE(b.mOutputFractional);
             EXPECT_EQ(b.mOutputRateCode, 4);
             EXPECT_EQ(b.mOutputColorSpaceCode, 2);
             EXPECT_EQ(b.mOutputMappingStatus, 3);
         }},
        {"infoframe and output signalling",
         {{80, 0x85}, {81, 0x0B}, {112, 0x84}},
         [](const CRuk4k& b)
         {
             EXPECT_TRUE(b.mHdrInfoFramePresent);
             EXPECT_EQ(b.mInputColorimetryCode, 5);
             // Register 81 holds 0x0B but the code is 3, so bit 3 is masked off.
             EXPECT_EQ(b.mHdrInEotf, 3);
             EXPECT_EQ(b.mOutputEotfCode, 2);
             EXPECT_EQ(b.mOutputColorimetryCode, 4);
         }},
        {"non-PCM audio",
         {{27, 0x80}, {26, 0x35}},
         [](const CRuk4k& b)
         {
             EXPECT_EQ(b.mInputAudioNonPcm, 1);
             // Register 26 is 0x35: the low five bits are 0x15, which is type 21, and the 0x20
             // above them is data mode 1.
             EXPECT_EQ(b.mInputAudioDataType, 21);
             EXPECT_EQ(b.mInputAudioDataMode, 1);
         }},
        {"metadata, low byte first, without an infoframe flag",
         {{83, 0x50},
          {84, 0x84},
          {85, 0x01},
          {93, 0x02},
          {95, 0x13},
          {96, 0x3D},
          {98, 0x01},
          {99, 0xE8},
          {100, 0x03},
          {101, 0x05},
          {104, 0xFF},
          {105, 0x90},
          {106, 0x01}},
         [](const CRuk4k& b)
         {
             // Registers 83 and 84 hold 0x50 and 0x84, so the value is 0x8450 = 33872; read as a
             // signed 16-bit number it would be negative. Setting only one byte of a pair, as with
             // 98 and 104, shows which half it feeds. Register 80 stays out of this row, as these
             // values are decoded whether or not the infoframe is flagged.
             EXPECT_EQ(b.mHdrInDisplayPrimariesX[0], 33872);
             EXPECT_EQ(b.mHdrInDisplayPrimariesY[0], 1);
             EXPECT_EQ(b.mHdrInDisplayPrimariesY[2], 2);
             EXPECT_EQ(b.mHdrInWhitePointX, 15635);
             EXPECT_EQ(b.mHdrInWhitePointY, 256);
             EXPECT_EQ(b.mHdrInMaxDisplayMasteringLuminance, 1000);
             EXPECT_EQ(b.mHdrInMinDisplayMasteringLuminance, 5);
             EXPECT_EQ(b.mHdrInMaxContentLightLevel, 0xFF00);
             EXPECT_EQ(b.mHdrInMaxFrameAverageLightLevel, 400);
         }},
    });

    OfflineEngine offline;
    CRuk4k block(offline.mEngine, 0, 0);
    block.mInputClass = 2;
    // A null image must leave the earlier status as it was, so the input class is set to something
    // other than zero first.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mInputClass, 2);
}

class Ruk4kPresetTest : public ModelPresetTest<CRuk4k>
{
protected:
    Ruk4kPresetTest() : ModelPresetTest("RUK-4K") {}
};

TEST_F(Ruk4kPresetTest, KeysInOrder)
{
    // The keys do not all follow the member names: mInputPreproc is stored as "_inPpc". Renaming
    // one would make presets already saved load the factory value for that setting.
    const std::vector<std::string> expected = {"_inputRGBRange",
                                               "_inPpc",
                                               "_outputColorSpace",
                                               "_outputRGBRange",
                                               "_output3GSDIMode",
                                               "_output3GHDDLEnable",
                                               "_output2kCenterCut",
                                               "_outputDaFunction",
                                               "_outputEnablePtoPsF",
                                               "_outputLFR",
                                               "_genlock",
                                               "_outputMapping",
                                               "_audioSRC",
                                               "_audioEmbedToSDI",
                                               "_edidSampStr",
                                               "_edidMaxAudioChannel",
                                               "_edidFormat",
                                               "_frc",
                                               "_colorimetry",
                                               "_hdrMode",
                                               "_Eotf"};
    ExpectPresetKeys(expected);
}

TEST_F(Ruk4kPresetTest, SaveAndLoad)
{
    // The values all differ from the factory ones, so a field that Save or Load skipped would show
    // up in the new block below.
    mBlock.mFrc = 2;
    mBlock.mInputPreproc = true;
    mBlock.mEdidFormat = 18;
    mBlock.mHdrMode = 2;
    mBlock.mEotf = 3;
    mBlock.mOutputLFR = 1;
    ASSERT_TRUE(mBlock.Save(mSettings));
    // The flag is a bool in the block but is checked as the number 1 in the preset.
    EXPECT_EQ(mSettings.value("_inPpc").toInt(), 1);

    CRuk4k loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mFrc, 2);
    EXPECT_TRUE(loaded.mInputPreproc);
    EXPECT_EQ(loaded.mEdidFormat, 18);
    EXPECT_EQ(loaded.mHdrMode, 2);
    EXPECT_EQ(loaded.mEotf, 3);
    EXPECT_EQ(loaded.mOutputLFR, 1);

    // A missing key leaves the factory value, whatever the block held.
    mSettings.remove("_Eotf");
    mSettings.remove("_frc");
    mSettings.remove("_inPpc");
    // Neither the 3 loaded before nor this 0 is the factory EOTF, so the 2 expected below can come
    // only from the defaults. The conversion and pre-processing still hold 2 and true from the
    // first load and must be reset as well.
    loaded.mEotf = 0;
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mEotf, 2);
    EXPECT_EQ(loaded.mFrc, 0);
    EXPECT_FALSE(loaded.mInputPreproc);
    // The key for this one is still there, so its saved value wins over the default.
    EXPECT_EQ(loaded.mEdidFormat, 18);
}
} // namespace
