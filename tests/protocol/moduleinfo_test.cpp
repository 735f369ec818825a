// The module-information record and header, through the catalogue's module model.
#include "scriptedlink.h"

#include "catalogue/moduletype.h"
#include "engine/moduleinfo.h"

namespace
{
// The five payload bytes make Resp announce a length of 9. In the record, 02 05 gives version 2.5,
// 01 27 gives 1.39 because 0x27 is 39, and 0x81 gives both a set flag and the value 1.
TEST_F(ProtocolTest, ReadModuleInfoHandsTheRecordToTheModel)
{
    CModuleType module;
    link.Reply(Resp(0xC1, 0, {0x02, 0x05, 0x01, 0x27, 0x81}));
    EXPECT_EQ(ReadModuleInfo(proto, module), 0);
    EXPECT_EQ(link.written.back(), (Bytes{0x81, 0x00, 0x03}));
    EXPECT_EQ(module.mSafeBoot.mVersion.mMajor, 2);
    EXPECT_EQ(module.mSafeBoot.mVersion.mMinor, 5);
    EXPECT_EQ(module.mCNCApp.mVersion.mMajor, 1);
    EXPECT_EQ(module.mCNCApp.mVersion.mMinor, 39);
    EXPECT_TRUE(module.mModuleInfoFlag);
    EXPECT_EQ(module.mModuleInfoValue, 1);
}

TEST_F(ProtocolTest, ReadModuleInfoFailuresLeaveTheModelAlone)
{
    // The first answer announces 9 bytes but carries 7, so the read runs out. The second carries
    // all 8 bytes it announces, and the length itself is refused.
    const struct
    {
        const char* what;
        Bytes answer;
        int result;
    } cases[] = {
        {"record cut short", RespLen(0xC1, 9, 0, {0x02, 0x05, 0x01}), -4},
        {"length 8", RespLen(0xC1, 8, 0, {0x02, 0x05, 0x01, 0x27}), -5},
        {"converter refuses", Resp(0xC1, 0xFD), -5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh model, so that nothing left by one answer can affect the checks
        // on the next.
        CModuleType module;
        link.Reply(c.answer);
        EXPECT_EQ(ReadModuleInfo(proto, module), c.result);
        EXPECT_EQ(module.mModuleInfoValue, -1);
        EXPECT_TRUE(link.flushedLast);
    }
}

TEST_F(ProtocolTest, WriteModuleInfoFramesTheHeader)
{
    const CModuleType module;                // no FPGAs: the header is the count 0
    link.Reply(RespLen(0xC2, 5, 0, {0x00})); // any length is accepted
    EXPECT_EQ(WriteModuleInfo(proto, module), 0);
    EXPECT_EQ(link.written.back(), (Bytes{0x82, 0x00, 0x04, 0x00}));
}
} // namespace
