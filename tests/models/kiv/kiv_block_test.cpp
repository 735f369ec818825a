// The KIV block against the simulated converter: factory image, the packing
// of every field, the commit byte after both kinds of write, read-back and
// the preset keys; and the status texts the registers give.

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <functional>

#include "models/kiv/kivblock.h"
#include "models/scan/scanstatus.h"
#include "scanrig.h"

namespace
{

// First byte of a frame that starts a stored write; the live write and the commit use the code
// below.
constexpr uint8 kWriteConfig = 0x8B;
constexpr uint8 kWriteImmediate = 0x9D;

Bytes FactoryImage()
{
    return ScanFactoryImage(CVik::kBlockSize);
}

// Address and data of a write-immediate frame.
struct DeviceWrite
{
    uint32 address;
    Bytes data;
};

// The address is in bytes 5 to 8, highest first, the data length in byte 9 and the data from byte
// 10 on. Bytes 00 00 00 17 hex give address 23, and a length of 1 then takes byte 10 alone. The
// frame must hold at least 10 + frame[9] bytes, as nothing here checks it. The casts keep the
// shift by 24 out of signed arithmetic.
DeviceWrite ParseDeviceWrite(const Bytes& frame)
{
    const uint32 address =
        uint32(frame[5]) << 24 | uint32(frame[6]) << 16 | uint32(frame[7]) << 8 | frame[8];
    return {address, Bytes(frame.begin() + 10, frame.begin() + 10 + frame[9])};
}

class VikBlockTest : public ScanBlockTest<CVik>
{
protected:
    VikBlockTest() : ScanBlockTest(kKivModuleType) {}
};

} // namespace

TEST_F(VikBlockTest, FactoryImageAndEveryFieldsPlace)
{
    // the connection read the blank converter's block: back to factory first
    Block().ClearToFactoryDefaults();
    // The untouched block must match first, since the cases below list only the bytes that differ
    // from this image.
    EXPECT_EQ(SendStored(), FactoryImage());

    // Bytes shared by two fields are given whole. Input width 0xABC puts BC in byte 0 and A in the
    // upper half of byte 1, whose lower half keeps the top of the factory height. Height 0xDEF
    // gives 0x2D there, the 2 coming from the factory width 720, which is 0x2D0. Genlock stops at
    // 7 bits because bit 7 of byte 17 belongs to the vertical delay. That delay is spread widest:
    // eight bits in byte 19, one each in bytes 17 and 32, and two in byte 38.
    ExpectEachFieldPacks(
        {
            {"input width", [](CVik& b) { b.mInputActivePixels = 0xABC; }, {{0, 0xBC}, {1, 0xA1}}},
            {"input height", [](CVik& b) { b.mInputActiveLines = 0xDEF; }, {{1, 0x2D}, {2, 0xEF}}},
            {"input x", [](CVik& b) { b.mInputHStartOffset = 0x123; }, {{3, 0x23}, {4, 0x11}}},
            {"input y", [](CVik& b) { b.mInputVStartOffset = 0x456; }, {{4, 0x24}, {5, 0x56}}},
            {"output width",
             [](CVik& b) { b.mOutputActivePixels = 0x789; },
             {{6, 0x89}, {7, 0x74}}},
            {"output height",
             [](CVik& b) { b.mOutputActiveLines = 0x2D0; },
             {{7, 0x62}, {8, 0xD0}}},
            {"output x", [](CVik& b) { b.mOutputHStartOffset = 0xFFF; }, {{9, 0xFF}, {10, 0xF0}}},
            {"output y", [](CVik& b) { b.mOutputVStartOffset = 0x10E; }, {{10, 0x01}, {11, 0x0E}}},
            {"12 bits only",
             [](CVik& b) { b.mInputActivePixels = 0x1ABC; },
             {{0, 0xBC}, {1, 0xA1}}},
            {"roi control", [](CVik& b) { b.mRoiCtrl = 0xA5; }, {{12, 0xA5}}},
            {"sdi format", [](CVik& b) { b.mSdiOutVideoCtrl = 0x18; }, {{13, 0x18}}},
            {"matte",
             [](CVik& b) { b.mBackColorCr = 1, b.mBackColorY = 2, b.mBackColorCb = 3; },
             {{14, 1}, {15, 2}, {16, 3}}},
            {"genlock, 7 bits", [](CVik& b) { b.mGenLockCtrl = 0xFF; }, {{17, 0x7F}}},
            {"sharp blanking", [](CVik& b) { b.mSharpBlanking = true; }, {{20, 0x80}}},
            {"smpte", [](CVik& b) { b.mIsSmpte = true; }, {{20, 0x40}}},
            {"flicker", [](CVik& b) { b.mFlickerFiltering = true; }, {{20, 0x20}}},
            {"selection", [](CVik& b) { b.mSwStateSelect = 0x43; }, {{21, 0x43}}},
            {"audio", [](CVik& b) { b.mAudioControl = 0xDE; }, {{36, 0xDE}}},
            {"horizontal delay",
             [](CVik& b) { b.mHorizontalDelay = 0x0FFF; },
             {{18, 0xFF}, {32, 0x78}}},
            {"vertical delay",
             [](CVik& b) { b.mVerticalDelay = 0x0FFF; },
             {{17, 0x80}, {19, 0xFF}, {32, 0x80}, {38, 0xC0}}},
            {"vertical delay bit 10 only", [](CVik& b) { b.mVerticalDelay = 0x400; }, {{38, 0x40}}},
            {"stored timing",
             [](CVik& b)
             {
                 // A different value for each timing byte, so two swapped bytes would show.
                 for (int i = 0; i < CVik::kTimingSize; ++i)
                     b.mStInputTiming[i] = uint8(0x10 + i);
                 // Three owners share byte 32 of the block: the horizontal delay has 0x78, the
                 // vertical delay 0x80 and this timing byte the remaining 0x07. Its upper bits
                 // must therefore not reach the image.
                 b.mStInputTiming[9] = 0xFF;
             },
             StoredTimingBytes(0x07)},
        },
        FactoryImage());
}

TEST_F(VikBlockTest, DelaysAndTimingReadBackFromTheirSharedBytes)
{
    Block().mHorizontalDelay = 0x0FFF;
    Block().mVerticalDelay = 0x0FFF;
    // One bit too many on purpose: only the lower 12 bits are packed, so 0xABC comes back.
    Block().mInputActivePixels = 0x1ABC;
    Block().mStInputTiming[9] = 0xFF;
    SendStored();
    // Wipes the values in memory, so what the checks find can only have come from the converter.
    Block().ClearToFactoryDefaults();
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mHorizontalDelay, 0x0FFF);
    EXPECT_EQ(Block().mVerticalDelay, 0x0FFF);
    EXPECT_EQ(Block().mInputActivePixels, 0xABC);
    // the misc-signal byte comes back whole: the delay bits ride in it
    EXPECT_EQ(Block().mStInputTiming[9], 0xFF);
}

// Both kinds of write must end with the commit, a one-byte immediate write after the block itself.
// The last part repeats the stored write once the FPGA already has the image.
TEST_F(VikBlockTest, LiveAndStoredWritesSendTheSameImageThenTheCommitByte)
{
    Block().mIsSmpte = true;
    Block().mSwStateSelect = 0x21;
    // Packed once before the loop, so both passes are compared with the same bytes.
    const CVik::Image image = Block().Pack();

    // Stored first: the FPGA's registers are not known to run the image yet.
    for (bool live : {false, true})
    {
        // Drops the frames of the previous pass; the checks below count frames and look at the
        // first and the last.
        mRig.mSim.ClearFrames();
        if (live)
            ASSERT_TRUE(mRig.mEngine->SetFPGA(0, 0));
        else
            ASSERT_TRUE(mRig.mEngine->Set(0, 0));
        const auto frames = mRig.mSim.Frames();
        // a stored write sends its data in packets after the command
        ASSERT_EQ(frames.size() == 2u, live) << "live " << live;
        EXPECT_EQ(frames[0][0], live ? kWriteImmediate : kWriteConfig);
        if (live)
        {
            const DeviceWrite block = ParseDeviceWrite(frames[0]);
            // The block starts at device address 3, so its byte 20 falls on address 23, the one
            // the commit writes.
            EXPECT_EQ(block.address, 3u);
            EXPECT_EQ(block.data, Bytes(image.begin(), image.end()));
        }
        ASSERT_EQ(frames.back()[0], kWriteImmediate);
        const DeviceWrite commit = ParseDeviceWrite(frames.back());
        EXPECT_EQ(commit.address, 23u);
        // Byte 20 of this image is 0x40, from mIsSmpte, and the commit carries it with 0x10 added:
        // 0x50.
        EXPECT_EQ(commit.data, Bytes({0x50}));
    }
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes(image.begin(), image.end()));

    // The image stored after the live write took it: the FPGA runs it
    // already, and its commit follows all the same.
    mRig.mSim.ClearFrames();
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    // Exactly one immediate write, and it is the commit: the stored write must not send the block
    // to the FPGA a second time.
    ASSERT_EQ(mRig.mSim.FramesWithCode(kWriteImmediate).size(), 1u);
    EXPECT_EQ(ParseDeviceWrite(mRig.mSim.FramesWithCode(kWriteImmediate).front()).address, 23u);
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), Bytes(image.begin(), image.end()));
}

TEST_F(VikBlockTest, ReadTakesTheMeasuredTimingAndAFailedReadChangesNothing)
{
    // Register 44 + i holds 0xA0 + i, so a timing byte shows which register it came from: index 12
    // reads 0xAC from register 56.
    for (uint8 i = 0; i < 16; ++i)
        mRig.mSim.SetRegister(kSPIControl, 0, 44 + i, uint8(0xA0 + i));
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mLiveInputTiming[0], 0xA0);
    EXPECT_EQ(Block().mLiveInputTiming[12], 0xAC);

    // the block read fails: no member changes
    mRig.mSim.SetRegister(kSPIControl, 0, 44, 0x11);
    // A value the converter does not hold; it survives only if the failed read leaves the member
    // alone.
    Block().mInputActivePixels = 100;
    mRig.mSim.FailWithStatus(0x8C, 1);
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInputActivePixels, 100);
    EXPECT_EQ(Block().mLiveInputTiming[0], 0xA0);

    // the timing read fails: the block is read, the last timing kept
    mRig.mSim.ClearFaults();
    // The earlier fault is cleared first, so this read fails in the timing step alone. That
    // failure does not fail the whole call, which still returns kOk.
    mRig.mSim.FailWithStatus(0x9E, 1);
    EXPECT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInputActivePixels, 0); // the blank converter's
    EXPECT_EQ(Block().mLiveInputTiming[0], 0xA0);
}

namespace
{

class VikPresetTest : public ModelPresetTest<CVik>
{
protected:
    VikPresetTest() : ModelPresetTest("KIV") {}
};

} // namespace

TEST_F(VikPresetTest, ThirtyFourKeysInOrderAndBack)
{
    // Values away from the factory ones, so a key that is not saved or not loaded makes the two
    // packed images differ at the end.
    mBlock.mInputActivePixels = 1280;
    mBlock.mSwStateSelect = 0x43;
    mBlock.mIsSmpte = true;
    mBlock.mStInputTiming[12] = 7;
    mBlock.mVerticalDelay = 1000;
    ASSERT_TRUE(mBlock.Save(mSettings));
    const QStringList expected = {
        "_inputActivePixels",  "_inputActiveLines",   "_inputHStartOffset",
        "_inputVStartOffset",  "_outputActivePixels", "_outputActiveLines",
        "_outputHStartOffset", "_outputVStartOffset", "_roiCtrl",
        "_sdiOutVideoCtrl",    "_backColorCr",        "_backColorY",
        "_backColorCb",        "_genLockCtrl",        "_isSmpte",
        "_swStateSelect",      "_stInputHStartLSB",   "_stInputHStartAndInputHWidthMSB",
        "_stInputHWidthLSB",   "_stInputHTotalLSB",   "_stInputHTotalAndInputVStartMSB",
        "_stInputVStartLSB",   "_stInputVHeightLSB",  "_stInputVHeightAndInputVTotalMSB",
        "_stInputVTotalLSB",   "_stInputMiscSignal",  "_stHzThousandsReg0",
        "_stHzThousandsReg1",  "_stHzThousandsReg2",  "_audioControl",
        "_horizontalDelay",    "_verticalDelay",      "_sharpBlanking",
        "_flickerFiltering"};
    QStringList keys = mSettings.childKeys();
    ASSERT_EQ(keys.size(), 34);
    QStringList sortedExpected = expected;
    // Both lists are sorted because the settings object does not return its keys in the order they
    // were written.
    sortedExpected.sort();
    keys.sort();
    EXPECT_EQ(keys, sortedExpected);
    EXPECT_EQ(mSettings.value("_isSmpte").toInt(), 1);

    // A separate block, so its values can come only from the settings. Comparing the packed images
    // covers the packed fields at once.
    CVik loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_TRUE(loaded.mPresetLoaded);
    EXPECT_EQ(loaded.Pack(), mBlock.Pack());
}

TEST_F(VikPresetTest, MissingKeysGiveFactoryValuesButKeepTheTiming)
{
    // No key is stored for the width, so loading must replace 1280 with the factory 720. The
    // timing byte set next has no key either but must stay.
    mBlock.mInputActivePixels = 1280;
    mBlock.mStInputTiming[3] = 0x55;
    // a value the setting cannot hold falls back to the factory value
    mSettings.setValue("_roiCtrl", 0x1FF);
    // 5000 is more than the 4095 that 12 bits can hold, and 300 does not fit in a byte. Load still
    // succeeds; only the values concerned fall back.
    mSettings.setValue("_verticalDelay", 5000);
    mSettings.setValue("_stInputHStartLSB", 300);
    ASSERT_TRUE(mBlock.Load(mSettings));
    EXPECT_EQ(mBlock.mInputActivePixels, 720);
    // the region control bits as Revert leaves them: bits 0 and 1 clear for Auto
    EXPECT_EQ(mBlock.mRoiCtrl, 0x54);
    EXPECT_EQ(mBlock.mVerticalDelay, 0);
    EXPECT_EQ(mBlock.mStInputTiming[0], 0);
    // Kept from before the load. It cannot be a default, since the new block below has a factory
    // timing of zeros.
    EXPECT_EQ(mBlock.mStInputTiming[3], 0x55);
    EXPECT_TRUE(mBlock.mPresetLoaded);

    CVik fresh(mEngine, 0, 0);
    fresh.ClearToFactoryDefaults();
    EXPECT_EQ(fresh.mStInputTiming, CVik::Timing{});
}

TEST(VikStatusTexts, ReferenceAndInputRates)
{
    struct RefCase
    {
        uint8 reg42;
        const char* text;
    };
    // Bit 7 says that a reference is present, so 0x01 gives No Ref. The low digit picks the rate
    // and the bits above it the standard: 0x84 and 0xA4 share the digit 4 and both read 29.97, one
    // as 1080i and one as 525i. The codes 0xF0 and 0x89 both come out as 1080i60.
    const RefCase refs[] = {
        {0x84, "1080i29.97"}, {0x92, "720p59.94"},  {0xA4, "525i29.97"},
        {0xB5, "625i25"},     {0xC7, "1080p23.98"}, {0xD8, "1080i50"},
        {0xF0, "1080i60"},    {0x89, "1080i60"},    {0x01, "No Ref"},
    };
    for (const RefCase& c : refs)
    {
        // Zero everywhere else, so the text depends on register 42 alone.
        std::array<uint8, 256> registers{};
        registers[42] = c.reg42;
        const VikStatusFields s = VikStatusFields::Parse(registers.data(), 42);
        EXPECT_EQ(VikRefInFormat(s.mRefPresent, s.mRefStandard, s.mRefRate), QLatin1String(c.text))
            << int(c.reg42);
    }

    struct RateCase
    {
        bool dvi;
        uint32 count;
        const char* text;
        int hz100;
    };
    // The expected figures fit 27,000,000 divided by the count, in hundredths and cut off: 450000
    // gives 6000, while 450001 gives 5999 and still reads 60Hz in the text. For the same count of
    // 450450 HDMI shows 59.94Hz but DVI shows 60Hz. A count of zero gives dashes and 0 instead of
    // a division.
    const RateCase rates[] = {
        {false, 450450, "HDMI 59.94Hz", 5994}, {false, 450000, "HDMI 60Hz", 6000},
        {false, 450001, "HDMI 60Hz", 5999},    {true, 450450, "DVI 60Hz", 5994},
        {false, 1080000, "HDMI 25Hz", 2500},   {false, 0, "HDMI --Hz", 0},
    };
    for (const RateCase& c : rates)
    {
        // Splits the count into the three bytes the functions take, low byte first: 450450 is
        // 0x06DF92, so low is 0x92, mid 0xDF and high 0x06.
        const uint8 low = uint8(c.count), mid = uint8(c.count >> 8), high = uint8(c.count >> 16);
        EXPECT_EQ(VikInputProtocolString(c.dvi, low, mid, high), QLatin1String(c.text)) << c.count;
        EXPECT_EQ(VikFrameRateHz100(low, mid, high), c.hz100) << c.count;
    }
}
