// The status image every panel reads its registers into: the two load
// policies, a time-out in the middle of a load, a lost link, and the bit
// fields decoders take from it. Over the window's engine and the simulator.
#include "shellrig.h"

#include <array>

#include "app/statusimage.h"

namespace
{
// Registers hold r ^ 0x55, so a byte tells where it came from.
uint8 Converter(int reg)
{
    return uint8(reg ^ 0x55);
}

constexpr uint8 kOld = 0xEE;
} // namespace

class StatusImageRig : public ShellRig
{
protected:
    void StartImage()
    {
        for (int r = 0; r < 256; ++r)
            mConverter.SetRegister(kSPIControl, 0, uint32(r), Converter(r));
        Start();
        ASSERT_TRUE(Connected());
        mImage.SetLinkLostHandler([this] { ++mLinksLost; });
        std::array<uint8, CStatusImage::kSize> old;
        old.fill(kOld);
        mImage.Store(0, old.data(), CStatusImage::kSize);
    }
    size_t RegisterReads() const { return Frames(SimCode::kReadDeviceDataImmediate); }
    // Whether the run [address, address + count) holds the converter's bytes
    // (fresh) or the old ones, and is valid as expected.
    void ExpectRun(uint8 address, uint8 count, bool fresh, bool valid) const
    {
        for (int r = address; r < address + count; ++r)
        {
            SCOPED_TRACE(r);
            EXPECT_EQ(mImage[uint8(r)], fresh ? Converter(r) : kOld);
            EXPECT_EQ(mImage.IsValid(uint8(r)), valid);
        }
    }

    CStatusImage mImage{[this] { return mWindow ? Probe().CmdEngine() : nullptr; }};
    int mLinksLost = 0;
};

TEST_F(StatusImageRig, LoadPoliciesKeepTheRunsThatArrivedOrNothing)
{
    const struct
    {
        const char* name;
        CStatusImage::LoadPolicy policy;
        bool secondRunShort; // the second run's reply carries 3 bytes of 8
        bool ok;
        bool firstFresh, secondFresh, thirdFresh;
        bool secondValid, thirdValid;
    } cases[] = {
        {"whole runs", CStatusImage::kWholeRuns, false, true, true, true, true, true, true},
        {"whole runs, one short", CStatusImage::kWholeRuns, true, false, true, false, false, false,
         false},
        {"all or nothing", CStatusImage::kAllOrNothing, false, true, true, true, true, true, true},
        {"all or nothing, one short", CStatusImage::kAllOrNothing, true, false, false, false, false,
         true, true},
    };
    StartImage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::array<uint8, CStatusImage::kSize> old;
        old.fill(kOld);
        mImage.Store(0, old.data(), CStatusImage::kSize);
        if (c.secondRunShort)
            mConverter.AddFault(
                CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kDataCount, 3, 1));
        std::vector<int> reported;
        const size_t reads = RegisterReads();

        const CCmdEngine::ResultCode result =
            mImage.Load({{4, 8}, {40, 8}, {60, 8}}, c.policy,
                        [&](int run, CCmdEngine::ResultCode) { reported.push_back(run); });

        EXPECT_EQ(result == CCmdEngine::kOk, c.ok);
        // A reply not understood ends the load as a time-out does: the
        // converter is not answering as it should.
        EXPECT_EQ(RegisterReads(), reads + (c.secondRunShort ? 2 : 3));
        EXPECT_EQ(reported, c.secondRunShort ? std::vector<int>{1} : std::vector<int>{});
        ExpectRun(4, 8, c.firstFresh, true);
        ExpectRun(40, 8, c.secondFresh, c.secondValid);
        ExpectRun(60, 8, c.thirdFresh, c.thirdValid);
        ExpectRun(12, 28, false, true); // between the runs
        mConverter.ClearFaults();
    }

    // A run past the last register is cut short; one of no registers is sent.
    size_t reads = RegisterReads();
    EXPECT_EQ(mImage.PeekRun(250, 16), CCmdEngine::kOk);
    EXPECT_EQ(mImage[255], Converter(255));
    EXPECT_EQ(mImage.PeekRun(0, 0), CCmdEngine::kOk);
    EXPECT_EQ(RegisterReads(), reads + 2);
}

TEST_F(StatusImageRig, ATimeOutMidLoadEndsTheLoadAndThePass)
{
    StartImage();
    mConverter.AddFault(
        CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer, 0, 1, kSimForever));
    std::vector<std::pair<int, int>> reported;
    size_t reads = RegisterReads();
    {
        const CStatusImage::Pass pass(mImage);
        EXPECT_EQ(mImage.Load(CStatusImage::RunsOf(0, 255, 32), CStatusImage::kWholeRuns,
                              [&](int run, CCmdEngine::ResultCode result)
                              { reported.emplace_back(run, result); }),
                  CCmdEngine::kTimedOut);
        // A silent converter costs one time-out: the runs after it are not sent.
        EXPECT_EQ(RegisterReads(), reads + 2);
        EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{1, CCmdEngine::kTimedOut}}));
        ExpectRun(0, 32, true, true);
        ExpectRun(32, 224, false, false);
        EXPECT_TRUE(mImage.TimedOut());

        // Nor does anything else in the same pass.
        mConverter.ClearFaults();
        EXPECT_EQ(mImage.Peek(3), CCmdEngine::kNotConnected);
        EXPECT_EQ(mImage.PeekRun(0, 4), CCmdEngine::kNotConnected);
        EXPECT_EQ(RegisterReads(), reads + 2);
        EXPECT_FALSE(mImage.IsValid(3));
    }
    // The next pass asks again.
    EXPECT_EQ(mImage.Peek(3), CCmdEngine::kOk);
    EXPECT_FALSE(mImage.TimedOut());
    EXPECT_EQ(mImage[3], Converter(3));
    EXPECT_TRUE(mImage.IsValid(3));

    // All or nothing: the time-out keeps the whole image.
    mConverter.AddFault(
        CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer, 0, 3, kSimForever));
    reads = RegisterReads();
    EXPECT_EQ(mImage.Load(CStatusImage::RunsOf(0, 255, 32), CStatusImage::kAllOrNothing),
              CCmdEngine::kTimedOut);
    EXPECT_EQ(RegisterReads(), reads + 4);
    ExpectRun(32, 32, false, false);
    EXPECT_EQ(mImage[3], Converter(3));
}

TEST_F(StatusImageRig, ALostLinkIsToldOnceAndEndsThePass)
{
    StartImage();
    mConverter.VanishAfter(1);
    const size_t frames = mConverter.FrameCount();
    {
        const CStatusImage::Pass pass(mImage);
        EXPECT_EQ(mImage.Peek(20), CCmdEngine::kOk);
        EXPECT_EQ(mImage.Peek(21), CCmdEngine::kWriteFailed);
        EXPECT_TRUE(mImage.LinkLost());
        EXPECT_EQ(mLinksLost, 1);
        // The pass makes no further command and tells no one again.
        EXPECT_EQ(mImage.Load(CStatusImage::RunsOf(64, 127, 32), CStatusImage::kWholeRuns),
                  CCmdEngine::kNotConnected);
        EXPECT_EQ(mImage.Peek(22), CCmdEngine::kNotConnected);
        EXPECT_EQ(mLinksLost, 1);
    }
    // The two reads: the one answered and the one the converter left at.
    EXPECT_EQ(mConverter.FrameCount(), frames + 2);
    EXPECT_EQ(mImage[20], Converter(20));
    EXPECT_TRUE(mImage.IsValid(20));
    EXPECT_EQ(mImage[21], kOld);
    EXPECT_FALSE(mImage.IsValid(21));

    // Without an engine nothing is sent and nothing is lost.
    CStatusImage unplugged{[] { return nullptr; }};
    EXPECT_EQ(unplugged.Peek(1), CCmdEngine::kNotConnected);
    EXPECT_EQ(unplugged.Load({{0, 8}}, CStatusImage::kAllOrNothing), CCmdEngine::kNotConnected);
    EXPECT_FALSE(unplugged.LinkLost());
}

// A read of its own (a panel's own timer) holds no fuse of its own; what
// its lost link's handler asks is held back all the same.
TEST_F(StatusImageRig, ALinkLostOnAReadOfItsOwnHoldsBackWhatTheHandlerAsks)
{
    StartImage();
    CCmdEngine* engine = Probe().CmdEngine();
    CCmdEngine::ResultCode asked = CCmdEngine::kOk;
    bool sent = true;
    mImage.SetLinkLostHandler(
        [&]
        {
            ++mLinksLost;
            const CExchangeMark mark = engine->mProtocol.Mark();
            uint8 value = 0;
            asked = engine->PeekData(kSPIControl, 0, 30, value);
            sent = engine->mProtocol.SentSince(mark);
        });
    mConverter.VanishAfter(1);
    EXPECT_EQ(mImage.Peek(20), CCmdEngine::kOk);
    EXPECT_EQ(mImage.Peek(21), CCmdEngine::kWriteFailed);
    EXPECT_EQ(mLinksLost, 1);
    EXPECT_FALSE(sent);
    EXPECT_EQ(asked, CCmdEngine::kTimedOut);
}

TEST(StatusImage, BitsTakeTheMaskInPlace)
{
    CStatusImage image{[] { return nullptr; }};
    EXPECT_FALSE(image.IsValid(7));
    image.Store(7, 0xC5);
    image.Store(255, 0x3C);
    const struct
    {
        uint8 reg, mask, shift, bits;
    } cases[] = {
        {7, 0x80, 7, 1}, {7, 0x0F, 0, 5}, {7, 0x30, 4, 0}, {7, 0x06, 1, 2}, {255, 0xFF, 0, 0x3C},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image.Bits(c.reg, c.mask, c.shift), c.bits)
            << int(c.reg) << " " << int(c.mask) << " " << int(c.shift);
    EXPECT_TRUE(image.IsValid(7));

    // A fresh image reads 0xFF everywhere, none of it valid.
    image.Clear();
    EXPECT_EQ(image.Bits(7, 0xFF, 0), 0xFF);
    EXPECT_FALSE(image.IsValid(7));
    EXPECT_EQ(image.Bytes()[255], 0xFF);
}

// A run stored, or failed, marks exactly its registers valid or not, those
// of a run past register 255 up to 255: runs within a word and across words.
TEST(StatusImage, ARunMarksExactlyItsRegisters)
{
    const struct
    {
        int address, count;
    } cases[] = {
        {0, 1},   {5, 8},   {60, 8},    {63, 1},  {1, 63},   {193, 63},
        {64, 64}, {0, 128}, {100, 130}, {1, 255}, {250, 16},
    };
    CStatusImage unplugged{[] { return nullptr; }};
    const std::array<uint8, CStatusImage::kSize> bytes{};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.address << "+" << c.count);
        const auto inRun = [&c](int r) { return r >= c.address && r < c.address + c.count; };
        unplugged.Clear();
        unplugged.Store(uint8(c.address), bytes.data(), c.count);
        for (int r = 0; r < CStatusImage::kSize; ++r)
            ASSERT_EQ(unplugged.IsValid(uint8(r)), inRun(r)) << r;
        // A run that is not read leaves what it covers invalid and the rest as it was.
        unplugged.Store(0, bytes.data(), CStatusImage::kSize);
        EXPECT_EQ(unplugged.PeekRun(uint8(c.address), uint8(c.count)), CCmdEngine::kNotConnected);
        for (int r = 0; r < CStatusImage::kSize; ++r)
            ASSERT_EQ(unplugged.IsValid(uint8(r)), !inRun(r)) << r;
    }
}
