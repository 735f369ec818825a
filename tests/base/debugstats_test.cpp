/*
 * Checks the statistics record in two forms: as a value type in the test's own memory, and as
 * records in a shared debug region reached by key. The value type tests build a stat, feed it and
 * read its members back directly. The region tests call OpenWithClient first, go through the
 * VyrDebug calls, and compare the results with raw bytes at fixed offsets, so they pin the memory
 * layout as well as the behaviour. Status code names and texts are checked from a table in
 * between.
 */
#include "base/debug/debug.h"
#include "base/debug/debugstat.h"
#include "base/system/status.h"
#include "base/system/systemtime.h"

#include "debugregionfixture.h"

#include <iostream>
#include <sstream>

namespace
{
// Feeds the values in order to a new stat. SetValue also stamps the time, so two stats built from
// the same values may still differ in mTimeStamp; copy it across before comparing them.
VyrDebugStat Recorded(std::initializer_list<uint32> values)
{
    VyrDebugStat stat;
    for (uint32 value : values)
        stat.SetValue(value);
    return stat;
}
} // namespace

TEST(VyrDebugStat, RecordsValuesIntoElementsByCount)
{
    VyrDebugStat stat = Recorded({7, 3, 9});
    EXPECT_EQ(stat.mMinimum, 3u);
    EXPECT_EQ(stat.mMaximum, 9u);
    EXPECT_EQ(stat.mCount, 3u);
    EXPECT_EQ(stat.mValues[0], 7u);
    EXPECT_EQ(stat.mValues[1], 3u);
    EXPECT_EQ(stat.mValues[2], 9u);
    EXPECT_NE(stat.mTimeStamp, 0u);
    EXPECT_DOUBLE_EQ(stat.Average(), 19.0 / 3.0); // not truncated to 6
    // The argument is how many elements to take from the front: Sum(2) is 7 + 3, and Maximum(1)
    // sees only the 7, not the larger 9 behind it.
    EXPECT_EQ(stat.Sum(2), 10u);
    EXPECT_EQ(stat.Minimum(2), 3u);
    EXPECT_EQ(stat.Maximum(1), 7u);
    // Unfilled elements are zeros and count by position.
    EXPECT_EQ(stat.Minimum(4), 0u);
    EXPECT_EQ(stat.Sum(0), 0u);
    // Over no elements the minimum is the largest uint32 and the maximum is 0, the start values
    // that any real value replaces.
    EXPECT_EQ(stat.Minimum(0), 0xFFFFFFFFu);
    EXPECT_EQ(stat.Maximum(0), 0u);

    // There are eleven elements, so the twelfth value wraps round and overwrites the 1 in element
    // 0. Minimum, maximum and count cover the whole history, but the elements hold only the latest
    // eleven values.
    VyrDebugStat twelve = Recorded({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100});
    EXPECT_EQ(twelve.mValues[0], 100u); // count 11 mod 11
    EXPECT_EQ(twelve.mValues[1], 2u);
    // A length past the end is held to the eleven elements: 100 + (2 + ... + 11) = 100 + 65 = 165.
    // The average divides by those eleven, not by the count of twelve, which gives 15.
    EXPECT_EQ(twelve.Sum(20), 165u);
    EXPECT_DOUBLE_EQ(twelve.Average(), 15.0);

    EXPECT_DOUBLE_EQ(Recorded({5}).Average(), 5.0);
    // An empty stat averages to 0 instead of dividing by its zero count.
    EXPECT_DOUBLE_EQ(VyrDebugStat().Average(), 0.0);
}

TEST(VyrDebugStat, CountsWrapOnlyWhenAskedTo)
{
    struct Case
    {
        bool increment;
        uint32 start;
        uint32 n;
        bool wrap;
        bool changed;
        uint32 count;
    };
    // Without wrap, a step is refused only when the count already stands at its limit. From
    // 0xFFFFFFFE a step of 5 is therefore accepted and runs over to 3. A step of 0 changes
    // nothing, whatever wrap says.
    const Case cases[] = {
        {true, 0xFFFFFFFF, 1, false, false, 0xFFFFFFFF},
        {true, 0xFFFFFFFF, 1, true, true, 0},
        {true, 0xFFFFFFFE, 5, false, true, 3}, // only the count before is tested
        {true, 5, 0, true, false, 5},
        {false, 0, 1, false, false, 0},
        {false, 0, 1, true, true, 0xFFFFFFFF},
        {false, 3, 2, false, true, 1},
        {false, 3, 0, true, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.increment ? "+" : "-") << c.n << " from " << c.start);
        VyrDebugStat stat;
        stat.mCount = c.start;
        const bool changed =
            c.increment ? stat.IncrementCount(c.n, c.wrap) : stat.DecrementCount(c.n, c.wrap);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(stat.mCount, c.count);
        // A new stat has time stamp 0, so a non-zero one shows that the call touched it. A refused
        // or empty step must leave it alone.
        EXPECT_EQ(stat.mTimeStamp != 0, c.changed);
    }
}

TEST(VyrDebugStat, TimerRecordsElapsedMicrosecondsAndKeepsRunning)
{
    VyrDebugStat stat;
    // A stop with no start before it returns false and records no value, so the count stays 0.
    EXPECT_FALSE(stat.Stop());
    EXPECT_EQ(stat.mCount, 0u);

    stat.Start();
    VyrTime::Sleep(2);
    ASSERT_TRUE(stat.Stop());
    EXPECT_EQ(stat.mCount, 1u);
    EXPECT_GE(stat.mValues[0], 2000u);
    // The upper bound is loose enough for a slow machine yet still catches a wrong unit: 2 ms in
    // nanoseconds would be 2000000.
    EXPECT_LT(stat.mValues[0], 1000000u);
    // A successful Stop leaves the timer running from that moment, so the second Stop below
    // succeeds without another Start. The sleep between them lets the clock move on, which the
    // strict comparison of time stamps needs.
    const uint64 restarted = stat.mTimeStamp;
    VyrTime::Sleep(1);
    ASSERT_TRUE(stat.Stop());
    EXPECT_EQ(stat.mCount, 2u);
    EXPECT_GT(stat.mTimeStamp, restarted);
}

TEST(VyrDebugStat, ComparesAndPrints)
{
    VyrDebugStat a = Recorded({7, 3, 9});
    VyrDebugStat b = a;
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == b);
    // Only three values were recorded, so element 10 is unfilled; equality still compares it.
    b.mValues[10] = 1;
    EXPECT_FALSE(a == b);

    std::ostringstream text;
    // A fixed time stamp makes the printed text predictable. The average 19 / 3 appears as 6.33333
    // because a stream prints six significant digits by default.
    a.mTimeStamp = 42;
    text << a;
    EXPECT_EQ(text.str(), "3 (min), 6.33333 (avg), 9 (max), 3 (cnt), 42");
}

TEST(VyrDebugStat, KeyNames)
{
    EXPECT_EQ(VyrDebugStat::StatKeyName(0), "RdReg");
    EXPECT_EQ(VyrDebugStat::StatKeyName(3), "WaitForInt2");
    EXPECT_EQ(VyrDebugStat::StatKeyName(13), "WaitForIntUartRx2");
    EXPECT_EQ(VyrDebugStat::StatKeyName(25), "FRXferRPCDec");
    EXPECT_EQ(VyrDebugStat::StatKeyName(26), "");
    const std::vector<int> keys = VyrDebugStat::NamedStatKeys();
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), 0);
    EXPECT_EQ(keys.back(), 25);

    // An empty name removes the key from the list, so 26 named keys become 25. Negative keys are
    // accepted, and the list is in ascending order, which puts -4 at the front.
    EXPECT_TRUE(VyrDebugStat::SetStatKeyName(3, ""));
    EXPECT_EQ(VyrDebugStat::StatKeyName(3), "");
    EXPECT_EQ(VyrDebugStat::NamedStatKeys().size(), 25u);
    EXPECT_TRUE(VyrDebugStat::SetStatKeyName(-4, "Mine"));
    EXPECT_EQ(VyrDebugStat::StatKeyName(-4), "Mine");
    EXPECT_EQ(VyrDebugStat::NamedStatKeys().front(), -4);

    // The names are static and outlive this test, so both changes are undone for whatever runs
    // next in the same process.
    VyrDebugStat::SetStatKeyName(3, "WaitForInt2");
    VyrDebugStat::SetStatKeyName(-4, "");
    EXPECT_EQ(VyrDebugStat::NamedStatKeys().size(), 26u);
}

TEST(VyrStatus, CodeNamesAndTexts)
{
    struct Case
    {
        int32 status;
        const char* code;
        const char* text;
    };
    // The codes form two runs, 0 to -21 and -100 to -110, with 1 as the one positive code. The
    // last rows probe just outside each run and inside the gap, where both forms give the same
    // placeholder.
    const Case cases[] = {
        {0, "VYR_STATUS_SUCCESS", "Success"},
        {1, "VYR_STATUS_TRUE", "True"},
        {-1, "VYR_STATUS_FAIL", "Failed"},
        {-2, "VYR_STATUS_UNKNOWN", "Unknown Error"},
        {-3, "VYR_STATUS_TIMEOUT", "Timed Out"},
        {-4, "VYR_STATUS_RANGE", "Out Of Range"},
        {-5, "VYR_STATUS_INITIALIZE", "Initialize"},
        {-6, "VYR_STATUS_NULL", "Null"},
        {-7, "VYR_STATUS_OPEN", "Not Open"},
        {-8, "VYR_STATUS_IO", "I/O Error"},
        {-9, "VYR_STATUS_DISABLED", "Disabled"},
        {-10, "VYR_STATUS_BUSY", "Busy"},
        {-11, "VYR_STATUS_BAD_PARAM", "Bad Param"},
        {-12, "VYR_STATUS_FEATURE", "Feature"},
        {-13, "VYR_STATUS_UNSUPPORTED", "Unsupported"},
        {-14, "VYR_STATUS_READONLY", "Read-Only"},
        {-15, "VYR_STATUS_WRITEONLY", "Write-Only"},
        {-16, "VYR_STATUS_MEMORY", "Out Of Memory"},
        {-17, "VYR_STATUS_ALIGN", "Misaligned"},
        {-18, "VYR_STATUS_FLUSH", "Flush"},
        {-19, "VYR_STATUS_NOINPUT", "No Input"},
        {-20, "VYR_STATUS_SURPRISE_REMOVAL", "Surprise Removal"},
        {-21, "VYR_STATUS_NOT_FOUND", "Not Found"},
        {-100, "VYR_STATUS_NOBUFFER", "No Buffer"},
        {-101, "VYR_STATUS_INVALID_TIME", "Invalid Time"},
        {-102, "VYR_STATUS_NOSTREAM", "No Stream"},
        {-103, "VYR_STATUS_TIMEEXPIRED", "Time Expired"},
        {-104, "VYR_STATUS_BADBUFFERCOUNT", "Bad Buffer Count"},
        {-105, "VYR_STATUS_BADBUFFERSIZE", "Bad Buffer Size"},
        {-106, "VYR_STATUS_STREAMCONFLICT", "Stream Conflict"},
        {-107, "VYR_STATUS_NOTINITIALIZED", "Uninitialized"},
        {-108, "VYR_STATUS_STREAMRUNNING", "Stream Running"},
        {-109, "VYR_STATUS_REBOOT", "Reboot"},
        {-110, "VYR_STATUS_POWER_CYCLE", "Power Cycle"},
        {-22, "<bad VyrStatus>", "<bad VyrStatus>"},
        {-50, "<bad VyrStatus>", "<bad VyrStatus>"},
        {-99, "<bad VyrStatus>", "<bad VyrStatus>"},
        {-111, "<bad VyrStatus>", "<bad VyrStatus>"},
        {2, "<bad VyrStatus>", "<bad VyrStatus>"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VyrStatusToString(VyrStatus(c.status), false), c.code) << c.status;
        EXPECT_EQ(VyrStatusToString(VyrStatus(c.status), true), c.text) << c.status;
    }
}

TEST_F(DebugRegionTest, StatKeysAllocateAndFree)
{
    OpenWithClient();
    // Starts at a value the call must overwrite, so the 0 below is known to come from the region.
    uint32 sequence = 99;
    EXPECT_EQ(VyrDebug::StatGetSequenceNum(sequence), VYR_STATUS_SUCCESS);
    EXPECT_EQ(sequence, 0u);

    EXPECT_EQ(VyrDebug::StatAllocate(5), VYR_STATUS_SUCCESS);
    EXPECT_EQ(VyrDebug::StatAllocate(5), VYR_STATUS_FAIL);
    EXPECT_EQ(VyrDebug::StatAllocate(256), VYR_STATUS_RANGE);
    EXPECT_EQ(VyrDebug::StatAllocate(200), VYR_STATUS_SUCCESS);
    EXPECT_TRUE(VyrDebug::StatIsAllocated(5));
    EXPECT_FALSE(VyrDebug::StatIsAllocated(6));
    EXPECT_FALSE(VyrDebug::StatIsAllocated(256));
    // Allocation is a bitmap of 64-bit words from offset 64. Key 5 is bit 5 of word 0; key 200 is
    // in word 200 / 64 = 3, at bit 200 - 192 = 8.
    EXPECT_EQ(At<uint64>(64), uint64(1) << 5);
    EXPECT_EQ(At<uint64>(64 + 3 * 8), uint64(1) << (200 - 192));
    EXPECT_EQ(At<uint32>(kStatsOffset + 5 * 72), 0xFFFFFFFFu); // reset record

    std::vector<uint32> list;
    std::set<uint32> set;
    EXPECT_EQ(VyrDebug::StatGetKeys(list, sequence), VYR_STATUS_SUCCESS);
    EXPECT_EQ(list, (std::vector<uint32>{5, 200}));
    // Only successful changes advance the sequence number: two allocations give 2, while the
    // duplicate and the out-of-range key add nothing. The one successful free below makes it 3.
    EXPECT_EQ(sequence, 2u);
    EXPECT_EQ(VyrDebug::StatGetKeys(set, sequence), VYR_STATUS_SUCCESS);
    EXPECT_EQ(set, (std::set<uint32>{5, 200}));

    EXPECT_EQ(VyrDebug::StatFree(5), VYR_STATUS_SUCCESS);
    EXPECT_EQ(VyrDebug::StatFree(5), VYR_STATUS_FAIL);
    EXPECT_EQ(VyrDebug::StatReset(5), VYR_STATUS_FAIL);
    EXPECT_EQ(VyrDebug::StatSetValue(5, 1), VYR_STATUS_FAIL);
    EXPECT_EQ(VyrDebug::StatSetValue(300, 1), VYR_STATUS_RANGE);
    VyrDebug::StatGetSequenceNum(sequence);
    EXPECT_EQ(sequence, 3u);
    EXPECT_EQ(At<uint64>(64), 0u);

    // A region without a statistics area.
    *reinterpret_cast<uint32*>(Region() + 56) = 0;
    EXPECT_EQ(VyrDebug::StatGetKeys(list, sequence), VYR_STATUS_FEATURE);
    // The list still held two keys from the earlier call; it is emptied even when the call fails.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(VyrDebug::StatGetSequenceNum(sequence), VYR_STATUS_FEATURE);
    EXPECT_EQ(VyrDebug::TotalBytes(), 4686392u);
    EXPECT_FALSE(VyrDebug::HasStats());
    EXPECT_EQ(VyrDebug::StatAllocate(0), VYR_STATUS_RANGE);

    // A capacity beyond the area is held to the 256 records there are.
    *reinterpret_cast<uint32*>(Region() + 56) = 100000;
    EXPECT_EQ(VyrDebug::StatsCapacity(), 256u);
    EXPECT_EQ(VyrDebug::StatAllocate(256), VYR_STATUS_RANGE);
}

TEST_F(DebugRegionTest, SharedRecordsRecordLikeTheValueType)
{
    OpenWithClient();
    ASSERT_EQ(VyrDebug::StatAllocate(7), VYR_STATUS_SUCCESS);
    for (uint32 value : {7u, 3u, 9u})
        ASSERT_EQ(VyrDebug::StatSetValue(7, value), VYR_STATUS_SUCCESS);

    // Records are 72 bytes each: minimum at 0, maximum at 4, count at 8, the 64-bit time stamp at
    // 16 and the elements from 24. Eleven 4-byte elements end at 68, and alignment to 8 rounds
    // that up to 72.
    const size_t record = kStatsOffset + 7 * 72;
    EXPECT_EQ(At<uint32>(record + 0), 3u);
    EXPECT_EQ(At<uint32>(record + 4), 9u);
    EXPECT_EQ(At<uint32>(record + 8), 3u);
    EXPECT_NE(At<uint64>(record + 16), 0u);
    EXPECT_EQ(At<uint32>(record + 24), 7u);
    EXPECT_EQ(At<uint32>(record + 28), 3u);
    EXPECT_EQ(At<uint32>(record + 32), 9u);

    VyrDebugStat stat;
    ASSERT_EQ(VyrDebug::StatGetInfo(7, stat), VYR_STATUS_SUCCESS);
    VyrDebugStat local = Recorded({7, 3, 9});
    // The two were recorded at different moments, so the time stamp is copied to leave only the
    // recorded data to compare.
    local.mTimeStamp = stat.mTimeStamp;
    EXPECT_TRUE(stat == local);
    EXPECT_EQ(stat.Sum(2), 10u);

    // Timer: a stop without a start records nothing.
    ASSERT_EQ(VyrDebug::StatReset(7), VYR_STATUS_SUCCESS);
    // The call reports success although nothing is recorded, unlike Stop on the value type, which
    // returns false; only the count tells the difference.
    EXPECT_EQ(VyrDebug::StatTimerStop(7), VYR_STATUS_SUCCESS);
    VyrDebug::StatGetInfo(7, stat);
    EXPECT_EQ(stat.mCount, 0u);
    EXPECT_EQ(VyrDebug::StatTimerStart(7), VYR_STATUS_SUCCESS);
    VyrTime::Sleep(2);
    EXPECT_EQ(VyrDebug::StatTimerStop(7), VYR_STATUS_SUCCESS);
    VyrDebug::StatGetInfo(7, stat);
    EXPECT_EQ(stat.mCount, 1u);
    EXPECT_GE(stat.mValues[0], 2000u);

    // Counter.
    ASSERT_EQ(VyrDebug::StatReset(7), VYR_STATUS_SUCCESS);
    EXPECT_EQ(VyrDebug::StatCounterIncrement(7, 3), VYR_STATUS_SUCCESS);
    EXPECT_EQ(VyrDebug::StatCounterIncrement(7, 0), VYR_STATUS_SUCCESS);
    VyrDebug::StatGetInfo(7, stat);
    EXPECT_EQ(stat.mCount, 3u);
    EXPECT_NE(stat.mTimeStamp, 0u);
    // Counting changes the count and the time stamp but records no value, so the minimum keeps its
    // reset value.
    EXPECT_EQ(stat.mMinimum, 0xFFFFFFFFu);
}

TEST_F(DebugRegionTest, CounterOfKey11IsDumpedToStandardError)
{
    OpenWithClient();
    ASSERT_EQ(VyrDebug::StatAllocate(11), VYR_STATUS_SUCCESS);
    VyrDebug::StatSetValue(11, 0xAB);
    testing::internal::CaptureStderr();
    EXPECT_EQ(VyrDebug::StatCounterIncrement(11, 1), VYR_STATUS_SUCCESS);
    const std::string dump = testing::internal::GetCapturedStderr();

    // Sixteen words, each a space and eight hex digits, plus the newline make 145 characters. The
    // count is 2 because the recorded value and the increment each add one. Words 4 and 5 hold the
    // time stamp, which varies and is left unchecked; the elements start at word 6.
    ASSERT_EQ(dump.size(), 16u * 9u + 1u) << dump;
    EXPECT_EQ(dump.substr(0, 36), " 000000AB 000000AB 00000002 00000000");
    EXPECT_EQ(dump.substr(6 * 9), " 000000AB 00000000 00000000 00000000 00000000 00000000 00000000 "
                                  "00000000 00000000 00000000\n");
    // The dump prints in zero-filled hex, and std::cerr is shared by the whole process, so base
    // and fill must be back at their defaults afterwards.
    EXPECT_EQ(std::cerr.flags() & std::ios::basefield, std::ios::dec);
    EXPECT_EQ(std::cerr.fill(), ' ');
}
