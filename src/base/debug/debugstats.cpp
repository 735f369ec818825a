// The statistics records in the shared debug region.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"
#include "base/debug/debugstat.h"
#include "base/debug/statrecording.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>

using namespace VyrDebugLayout;
using VyrDebugRegion::Use;

namespace
{
// The area holds at most 256 records whatever another process wrote into
// the header.
uint32 CapacityOf(const Header* header)
{
    return std::min(header->statsCapacity, kStatsCapacity);
}

// Key 70 is bit 6 of word 1. The key must already be below the capacity, because it indexes the
// bitmap unchecked.
bool BitSet(Header* header, uint32 key)
{
    return (__atomic_load_n(&header->statsBitmap[key / 64], __ATOMIC_ACQUIRE) >> (key % 64)) & 1;
}

// Runs apply on an allocated key's record.
template <typename F> VyrStatus WithStat(uint32 key, F apply)
{
    // The record lies in the region, so use has to stay in scope until apply returns. The range
    // test must come before BitSet, which would otherwise read past the bitmap.
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    if (key >= CapacityOf(use.Header()))
        return VYR_STATUS_RANGE;
    if (!BitSet(use.Header(), key))
        return VYR_STATUS_FAIL;
    return apply(*StatOf(use.Region(), key), use.Header());
}

// Words of the record as a debugger shows them: minimum, maximum, count,
// reserved, both halves of the time stamp, values 0 to 9.
void DumpRecord(const StatRecord& record)
{
    // Sixteen words end with value 9; the eleventh value is not shown.
    uint32 words[16];
    static_assert(sizeof(words) <= sizeof(StatRecord), "dump stays inside the record");
    std::memcpy(words, &record, sizeof(words));
    // Hex, uppercase and the fill character stick to the stream, which the whole process shares,
    // so they are put back afterwards. The width lasts for one output only and is set for each
    // word: 255 shows as 000000FF.
    const std::ios_base::fmtflags flags = std::cerr.flags();
    const char fill = std::cerr.fill();
    for (uint32 word : words)
        std::cerr << ' ' << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << word;
    std::cerr << '\n';
    std::cerr.flush();
    std::cerr.flags(flags);
    std::cerr.fill(fill);
}

template <typename C>
VyrStatus CollectKeys(C& keys, uint32& changeSequence, void (*add)(C&, uint32))
{
    // Both results are cleared before the first check, so each failure leaves the caller with no
    // keys and sequence 0, not with old data.
    keys.clear();
    changeSequence = 0;
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    Header* header = use.Header();
    if (header->statsCapacity == 0)
        return VYR_STATUS_FEATURE;
    // Adding a key may run out of memory; the partial list is then dropped and the exception
    // becomes a status.
    try
    {
        for (uint32 key = 0; key < CapacityOf(header); ++key)
        {
            if (BitSet(header, key))
                add(keys, key);
        }
    }
    catch (...)
    {
        keys.clear();
        return VYR_STATUS_FAIL;
    }
    changeSequence = __atomic_load_n(&header->statsChangeSequence, __ATOMIC_ACQUIRE);
    return VYR_STATUS_SUCCESS;
}
} // namespace

// Without a region the capacity is 0, which leaves no valid key.
uint32 VyrDebug::StatsCapacity()
{
    Use use;
    return use ? CapacityOf(use.Header()) : 0;
}

VyrStatus VyrDebug::StatAllocate(uint32 key)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    Header* header = use.Header();
    if (key >= CapacityOf(header))
        return VYR_STATUS_RANGE;
    const uint64 bit = uint64(1) << (key % 64);
    // Sets the bit and fetches the old word in one atomic step, so of two callers claiming the
    // same key at once just one finds it clear and the other gets VYR_STATUS_FAIL. Key 130 is bit
    // 2 of word 2.
    if (__atomic_fetch_or(&header->statsBitmap[key / 64], bit, __ATOMIC_SEQ_CST) & bit)
        return VYR_STATUS_FAIL;
    VyrAtomic::Increment(&header->statsChangeSequence);
    VyrStatRecording::Reset(*StatOf(use.Region(), key));
    return VYR_STATUS_SUCCESS;
}

VyrStatus VyrDebug::StatFree(uint32 key)
{
    return WithStat(key,
                    [key](StatRecord& record, Header* header)
                    {
                        // The record is cleared while the key is still taken. Once the bit is gone
                        // another caller may allocate the key, and a reset after that would wipe
                        // the new owner's data.
                        VyrStatRecording::Reset(record);
                        __atomic_fetch_and(&header->statsBitmap[key / 64],
                                           ~(uint64(1) << (key % 64)), __ATOMIC_SEQ_CST);
                        VyrAtomic::Increment(&header->statsChangeSequence);
                        return VYR_STATUS_SUCCESS;
                    });
}

VyrStatus VyrDebug::StatReset(uint32 key)
{
    return WithStat(key,
                    [](StatRecord& record, Header*)
                    {
                        VyrStatRecording::Reset(record);
                        return VYR_STATUS_SUCCESS;
                    });
}

bool VyrDebug::StatIsAllocated(uint32 key)
{
    Use use;
    // The order matters: the region must exist before its header is read, and the key must be in
    // range before it indexes the bitmap.
    return use && key < CapacityOf(use.Header()) && BitSet(use.Header(), key);
}

VyrStatus VyrDebug::StatTimerStart(uint32 key)
{
    return WithStat(key,
                    [](StatRecord& record, Header*)
                    {
                        // Only the time stamp changes; count and values stay. Counting or setting
                        // a value on the same key also writes this field, and so moves the start
                        // of a running timer.
                        record.mTimeStamp = VyrTime::GetSystemMicroseconds();
                        return VYR_STATUS_SUCCESS;
                    });
}

VyrStatus VyrDebug::StatTimerStop(uint32 key)
{
    return WithStat(key,
                    [](StatRecord& record, Header*)
                    {
                        // The result is dropped: success means that the key is allocated, not that
                        // a time was recorded. A timer that never started leaves the record as it
                        // was.
                        VyrStatRecording::StopTimer(record);
                        return VYR_STATUS_SUCCESS;
                    });
}

VyrStatus VyrDebug::StatCounterIncrement(uint32 key, uint32 n)
{
    return WithStat(key,
                    [key, n](StatRecord& record, Header*)
                    {
                        try
                        {
                            // A step of 0 changes nothing yet succeeds, whereas
                            // VyrDebugStat::IncrementCount returns false for it. There is no wrap
                            // check either: 0xFFFFFFFF plus 1 becomes 0.
                            if (n != 0)
                            {
                                VyrStatRecording::AddToCount(record, n);
                                record.mTimeStamp = VyrTime::GetSystemMicroseconds();
                            }
                            // Key 11 is watched live on the console by the maker's tools.
                            if (key == 11)
                                DumpRecord(record);
                            return VYR_STATUS_SUCCESS;
                        }
                        catch (...)
                        {
                            return VYR_STATUS_FAIL;
                        }
                    });
}

VyrStatus VyrDebug::StatSetValue(uint32 key, uint32 value)
{
    return WithStat(key,
                    [value](StatRecord& record, Header*)
                    {
                        // The count before the call picks the element: at a count of 25 the value
                        // goes to element 3, replacing the one stored there.
                        VyrStatRecording::RecordValue(record, value);
                        return VYR_STATUS_SUCCESS;
                    });
}

// Copies the record into the caller's own, where Average and the other calculations can run
// without the region. On any error stat keeps its old contents.
VyrStatus VyrDebug::StatGetInfo(uint32 key, VyrDebugStat& stat)
{
    return WithStat(key,
                    [&stat](StatRecord& record, Header*)
                    {
                        stat.mMinimum = record.mMinimum;
                        stat.mMaximum = record.mMaximum;
                        stat.mCount = record.mCount;
                        stat.mTimeStamp = record.mTimeStamp;
                        std::copy(record.mValues, record.mValues + VyrDebugStat::kValueCount,
                                  stat.mValues);
                        return VYR_STATUS_SUCCESS;
                    });
}

VyrStatus VyrDebug::StatGetKeys(std::vector<uint32>& keys, uint32& changeSequence)
{
    // The container type is spelled out because it cannot be deduced from a lambda; once it is
    // fixed, the lambda converts to the function pointer. Keys arrive in ascending order.
    return CollectKeys<std::vector<uint32>>(
        keys, changeSequence, [](std::vector<uint32>& c, uint32 key) { c.push_back(key); });
}

VyrStatus VyrDebug::StatGetKeys(std::set<uint32>& keys, uint32& changeSequence)
{
    return CollectKeys<std::set<uint32>>(keys, changeSequence,
                                         [](std::set<uint32>& c, uint32 key) { c.insert(key); });
}

// A number different from the one StatGetKeys gave tells the caller that keys were allocated or
// freed since, without walking the bitmap again.
VyrStatus VyrDebug::StatGetSequenceNum(uint32& changeSequence)
{
    changeSequence = 0;
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    // Tells an open region without statistics records from a region that is not open.
    if (use.Header()->statsCapacity == 0)
        return VYR_STATUS_FEATURE;
    changeSequence = __atomic_load_n(&use.Header()->statsChangeSequence, __ATOMIC_ACQUIRE);
    return VYR_STATUS_SUCCESS;
}
