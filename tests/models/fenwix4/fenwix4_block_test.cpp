// The FENWIX4 block against the simulated converter, its preset keys, and
// the texts made of its status registers.
#include "blockrig.h"

#include "models/fenwix4/fenwix4block.h"
#include "models/fenwix4/fenwix4status.h"
#include "statusfieldcheck.h"

namespace
{
// Checks three layers of the FENWIX4 model in turn. The block tests push settings to a simulated
// converter and read them back, comparing the packed config bytes. The preset test sends the same
// fields through a settings store instead, using those bytes to compare before and after. The
// remaining tests need no device: they build a register image, parse it into a status and check
// the fields, then the display texts and flags derived from them.
class Fenwix4BlockTest : public ModelBlockTest<CFenwix4>
{
protected:
    Fenwix4BlockTest() : ModelBlockTest(kFenwix4ModuleType) {}
};

TEST_F(Fenwix4BlockTest, SettingsTravelInTheirOwnBits)
{
    Block().ClearToFactoryDefaults();
    // Factory values are not all zero: downconvert mode 1 gives 0x01 in byte 2, and aspect mode 5
    // sits in the top three bits of byte 3, 5 << 5 = 0xA0.
    WriteAndReadBack({0x08, 0x00, 0x01, 0xA0, 0x00});

    CFenwix4& b = Block();
    b.mFocus = b.mGraticule = b.mPullDown3to2 = b.mAnalogOutPALM = b.mAnalogOutColorDiff = 1;
    b.mAnalogOutPedestal = b.mAnalogOutColorSpace = b.mAnalogOutFormat = 1;
    b.mVidOutStd = 7;
    b.mDownconvertMode = 4;
    b.mAspectConvertMode = 5;
    // Eight flags plus the three bits of standard 7 make eleven set bits: six in 0x3F and five in
    // 0x6E.
    WriteAndReadBack({0x3F, 0x6E, 0x04, 0xA0, 0x00});

    // Only each field's own bits leave the block, and the converter's
    // reserved bits and byte 4 come back as nothing.
    b.ClearToFactoryDefaults();
    // Both values are too wide for three bits. 9 is binary 1001 and goes out as 1; 8 is 1000 and
    // goes out as 0, so byte 3 becomes 0x00 without spilling into a neighbour.
    b.mDownconvertMode = 9;
    b.mAspectConvertMode = 8;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), (Bytes{0x08, 0x00, 0x01, 0x00, 0x00}));
    // Reserved bits are set around valid settings: 0xF9 holds 1 in its low three bits, 0xBF holds
    // 5 in its top three, and 0x91 is the exact complement of 0x6E, so byte 1 must read as zero.
    ASSERT_TRUE(mRig.mSim.SetConfigBlock(0, 0, {0xC8, 0x91, 0xF9, 0xBF, 0xFF}));
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    // The block still held 9 and 8 before the read, so 1 and 5 can only have come from the
    // converter.
    EXPECT_EQ(b.mDownconvertMode, 1);
    EXPECT_EQ(b.mAspectConvertMode, 5);
    EXPECT_EQ(b.mAnalogOutFormat, 0);
    EXPECT_EQ(b.mAnalogOutPALM, 0);
    EXPECT_EQ(b.GetConfigByte(1), 0x00);
    EXPECT_EQ(b.GetConfigByte(4), 0x00);
}

class Fenwix4PresetTest : public ModelPresetTest<CFenwix4>
{
protected:
    Fenwix4PresetTest() : ModelPresetTest("FENWIX4") {}
};

TEST_F(Fenwix4PresetTest, KeysRoundTripAndMissingOnesGiveTheFactoryValues)
{
    mBlock.mFocus = 1;
    mBlock.mPullDown3to2 = 0;
    mBlock.mVidOutStd = 6;
    mBlock.mAnalogOutColorDiff = 1;
    mBlock.mAnalogOutFormat = 1;
    mBlock.mDownconvertMode = 4;
    mBlock.mAspectConvertMode = 0;
    mBlock.Save(mSettings);
    // The list comparison includes order, so a new key has to be added at its alphabetical place.
    EXPECT_EQ(
        mSettings.childKeys(),
        (QStringList{"_analogOutColorDiff", "_analogOutColorSpace", "_analogOutFormat",
                     "_analogOutPALM", "_analogOutPedestal", "_aspectConvertMode",
                     "_downconvertMode", "_focus", "_graticule", "_pullDown3to2", "_vidOutStd"}));
    std::vector<uint8> saved;
    for (uint16 i = 0; i < 5; ++i)
        saved.push_back(mBlock.GetConfigByte(i));
    // Resetting first makes Load do the work; otherwise the bytes would match even if it restored
    // nothing.
    mBlock.ClearToFactoryDefaults();
    mBlock.Load(mSettings);
    for (uint16 i = 0; i < 5; ++i)
        EXPECT_EQ(mBlock.GetConfigByte(i), saved[i]) << i;

    // The block still holds standard 6, pulldown 0 and downconvert mode 4 here, so a Load that
    // merely skipped missing keys would fail the checks below.
    mSettings.remove(QString());
    mSettings.setValue("_focus", 1);
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mFocus, 1);
    EXPECT_EQ(mBlock.mVidOutStd, 0);
    EXPECT_EQ(mBlock.mPullDown3to2, 1);
    EXPECT_EQ(mBlock.mDownconvertMode, 1);
}

Fenwix4Status StatusOf(std::initializer_list<std::pair<int, uint8>> registers)
{
    // Registers not listed stay zero. Indexes are not checked, so they must be below 32.
    uint8 image[32] = {};
    for (const auto& [index, value] : registers)
        image[index] = value;
    return Fenwix4Status::Parse(image);
}

// Each field reads its own bits and no other.
TEST(Fenwix4Status, EachFieldReadsItsOwnBits)
{
    using S = Fenwix4Status;
    // Masks that share a register do not overlap; register 17, for example, splits into 0x80, 0x70
    // and 0x0F.
    const std::vector<StatusFieldCase<S>> fields = {
        // Present while both presence bits are set.
        {StatusMember(&S::mSdiPresent), 10, 0xC0, 0xC0, 1},
        {StatusMember(&S::mSdiFamily), 10, 0x30},
        {StatusMember(&S::mSdiCode), 10, 0x0F},
        {StatusMember(&S::mSdLines), 11, 0x0E},
        {StatusMember(&S::mSdiFractional), 11, 0x01},
        {StatusMember(&S::mOwnFormat), 12, 0x80},
        {StatusMember(&S::mOwnRgb), 12, 0x40},
        {StatusMember(&S::mOwnPedestal), 12, 0x20},
        {StatusMember(&S::mOwnFocus), 12, 0x04},
        {StatusMember(&S::mOwnGraticule), 12, 0x02},
        {StatusMember(&S::mUsbControl), 12, 0x01},
        {StatusMember(&S::mDownconvert), 14, 0x07},
        {StatusMember(&S::mAspectConvert), 15, 0xE0},
        {StatusMember(&S::mOutputPsf), 15, 0x10},
        {StatusMember(&S::mOutputWide), 17, 0x80},
        {StatusMember(&S::mOutputFormat), 17, 0x70},
        {StatusMember(&S::mOutputRate), 17, 0x0F},
        {StatusMember(&S::mLed), 19, 0xC0},
        {StatusMember(&S::mGraticule), 22, 0x80},
    };
    ExpectEachStatusFieldReadsItsBits(&S::Parse, fields);
}

TEST(Fenwix4Texts, InputsByFrameRateWithTheirFamilies)
{
    // Register 10 holds presence, family and code: 0xD0 is present, family 1, code 0. For that SD
    // input the line count comes from register 11, where 0x04 gives 2 (525) and 0x06 gives 3
    // (625). Families 2 and 3 set neither flag, and 0x80 has just one presence bit.
    const struct
    {
        uint8 reg10, reg11;
        const char* text;
        bool hd, sd;
    } cases[] = {
        {0xC0, 0x01, "1080i29.97", true, false},   {0xC2, 0x00, "1080i30", true, false},
        {0xC3, 0x01, "1080i25", true, false},      {0xC5, 0x00, "1080p25", true, false},
        {0xC6, 0x01, "1080p23.98", true, false},   {0xC7, 0x00, "720p60", true, false},
        {0xC8, 0x01, "1080psf23.98", true, false}, {0xC8, 0x00, "1080psf24", true, false},
        {0xC9, 0x01, "720p50", true, false},       {0xCC, 0x01, "720p24", true, false},
        {0xCD, 0x01, "1080p59.94", true, false},   {0xCE, 0x00, "1080p50", true, false},
        {0xCF, 0x00, "No Video", true, false},     {0xD0, 0x04, "525i29.97", false, true},
        {0xD0, 0x06, "625i25", false, true},       {0xED, 0x00, "1080p60", false, false},
        {0xEF, 0x00, "No Video", false, false},    {0xF0, 0x00, "No Video", false, false},
        {0x80, 0x00, "No Video", false, false},
    };
    for (const auto& c : cases)
    {
        const Fenwix4Input input =
            Fenwix4Texts::SdiInFormat(StatusOf({{10, c.reg10}, {11, c.reg11}}));
        EXPECT_EQ(input.mText, QLatin1String(c.text)) << std::hex << int(c.reg10);
        EXPECT_EQ(input.mHd, c.hd) << std::hex << int(c.reg10);
        EXPECT_EQ(input.mSd, c.sd) << std::hex << int(c.reg10);
        // Presence follows the text, not the presence bits alone: 0xCF has both bits set and still
        // counts as HD, yet its code yields no video.
        EXPECT_EQ(input.mPresent, QLatin1String(c.text) != QLatin1String("No Video"));
    }

    const struct
    {
        uint8 format, rate;
        bool psf, wide;
        const char* text;
        bool is525;
    } outputs[] = {
        {4, 4, false, true, "2Kx1080p29.97", false}, {2, 4, false, false, "525i29.97", true},
        {0, 0, true, false, "1080psf?", false},      {0, 5, false, false, "1080i25", false},
        {3, 5, false, false, "625i25", false},       {6, 9, false, false, "??", false},
    };
    for (const auto& c : outputs)
    {
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // flag unwritten.
        bool is525 = !c.is525;
        EXPECT_EQ(Fenwix4Texts::VidFormatString(c.format, c.rate, c.psf, c.wide, is525),
                  QLatin1String(c.text));
        EXPECT_EQ(is525, c.is525) << c.text;
    }
}
} // namespace
