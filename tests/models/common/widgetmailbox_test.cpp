// The widget mailbox of the 12G FPGAs: the texts as the mailbox takes them,
// and the transfers against the simulated FPGA's register file.
#include "blockrig.h"

#include "models/common/widgetmailbox.h"
#include "twelvegsim.h"

namespace
{
// Checks the mailbox's text conversions on their own, then whole transfers through a simulated
// converter. A transfer writes the widget number, the register and, when writing, the data, and
// touches the control byte last. Reading takes two calls: GetWidgetDataReady sends the request,
// and GetWidgetDataAct fetches the value afterwards. The recorded frames are compared in order, so
// a changed sequence fails as well as a changed byte.
TEST(WidgetMailboxTexts, Conversions)
{
    EXPECT_EQ(CWidgetMailbox::WidgetNumber("1"), 0x0001);
    EXPECT_EQ(CWidgetMailbox::WidgetNumber("12345"), 0x1234);
    EXPECT_EQ(CWidgetMailbox::WidgetNumber("zz01"), 0x0001);
    EXPECT_EQ(CWidgetMailbox::WidgetRegister("1F"), 0x1F);
    // Long texts are cut differently: a register keeps its last two digits, while a number keeps
    // its first four and data its first eight.
    EXPECT_EQ(CWidgetMailbox::WidgetRegister("123"), 0x23);
    EXPECT_EQ(CWidgetMailbox::WidgetRegister("g"), 0);
    EXPECT_EQ(CWidgetMailbox::WidgetData("ABCD"), 0xABCDu);
    EXPECT_EQ(CWidgetMailbox::WidgetData("123456789"), 0x12345678u);
    EXPECT_EQ(CWidgetMailbox::DataText(0x0A), QString("0000000a"));
    EXPECT_EQ(CWidgetMailbox::DataText(0xFFFFFFFFu), QString("ffffffff"));
}

TEST(WidgetMailboxTexts, ValidEntries)
{
    // Stricter than the conversions: 12345 is refused here although WidgetNumber would cut it to
    // 0x1234, and so are a 0x prefix and a space.
    const struct
    {
        const char* number;
        const char* reg;
        const char* data;
        bool valid;
    } cases[] = {
        {"1", "5", "ABCD", true}, {"ffff", "1f", "12345678", true},
        {"", "5", "1", false},    {"12345", "5", "1", false},
        {"1", "", "1", false},    {"1", "123", "1", false},
        {"1", "5", "", false},    {"1", "5", "123456789", false},
        {"0x1", "5", "1", false}, {"1", "5", "12 4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWidgetMailbox::IsValidEntry(c.number, c.reg, c.data), c.valid)
            << c.number << " " << c.reg << " " << c.data;
    EXPECT_TRUE(CWidgetMailbox::IsValidEntry("1", "5"));
    EXPECT_FALSE(CWidgetMailbox::IsValidEntry("1", "5g"));
}

class WidgetMailboxTest : public ::testing::Test
{
protected:
    WidgetMailboxTest() { SimTwelveG::AttachFpga(mRig.mSim, 42, nullptr); }

    // The register writes the converter received: address and bytes.
    std::vector<std::pair<uint32, Bytes>> Writes() const
    {
        std::vector<std::pair<uint32, Bytes>> writes;
        // The address is in bytes 5 to 8, highest byte first, and the data starts at byte 10.
        for (const Bytes& f : mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate))
            writes.push_back({uint32(f[5]) << 24 | f[6] << 16 | f[7] << 8 | f[8],
                              Bytes(f.begin() + 10, f.end())});
        return writes;
    }

    BlockRig mRig{42};
    // Declared after mRig because it is built from the rig's engine and writer.
    CWidgetMailbox mMailbox{*mRig.mEngine, 0, mRig.Writer()};
};

TEST_F(WidgetMailboxTest, WriteFillsTheMailboxThenSetsTheControlByte)
{
    // Bit 7 is set beforehand to show that only bit 0 changes: a write turns 0x80 into 0x81, and a
    // read request turns 0x81 into 0x80.
    mRig.mSim.SetRegister(kSPIControl, 0, 248, 0x80);
    EXPECT_EQ(mMailbox.WriteWidgetData("1", "5", "ABCD"), 0);
    // Values go out lowest byte first, so 0xABCD becomes CD AB 00 00.
    const std::vector<std::pair<uint32, Bytes>> expected = {
        {250, {0x01, 0x00}},
        {249, {0x05}},
        {252, {0xCD, 0xAB, 0x00, 0x00}},
        {248, {0x81}},
    };
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(SimTwelveG::WidgetRegister(mRig.mSim, 1, 5), 0xABCDu);
}

TEST_F(WidgetMailboxTest, ReadRequestThenTheValueReadsBack)
{
    mRig.mSim.SetRegister(kSPIControl, 0, 248, 0x81);
    SimTwelveG::SetWidgetRegister(mRig.mSim, 0x1234, 0x23, 0x12345678);
    EXPECT_EQ(mMailbox.GetWidgetDataReady("12345", "123"), 0);
    const std::vector<std::pair<uint32, Bytes>> expected = {
        {250, {0x34, 0x12}},
        {249, {0x23}},
        {248, {0x80}},
    };
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(mMailbox.GetWidgetDataAct(), QString("12345678"));
}

TEST_F(WidgetMailboxTest, FailedReadsSendNothingAndReadAsZero)
{
    // Three failures serve the three calls that must fail; the GetWidgetDataAct at the end then
    // gets through.
    mRig.mSim.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut, 3);
    EXPECT_LT(mMailbox.WriteWidgetData("1", "5", "ABCD"), 0);
    EXPECT_LT(mMailbox.GetWidgetDataReady("1", "5"), 0);
    EXPECT_TRUE(Writes().empty());

    for (uint32 i = 0; i < 4; ++i)
        mRig.mSim.SetRegister(kSPIControl, 0, 252 + i, 0xFF);
    // Starts nonzero, and the registers hold 0xFF, so the 0 can only come from the failed read.
    uint32 value = 7;
    EXPECT_LT(mMailbox.ReadWidgetData(value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(mMailbox.GetWidgetDataAct(), QString("ffffffff"));
}
} // namespace
