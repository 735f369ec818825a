#pragma once

// The arithmetic of a statistics record, shared by the records in the debug
// region and the VyrDebugStat values that callers hold.

#include "base/system/atomic.h"
#include "base/system/systemtime.h"
#include "base/vyrtypes.h"

namespace VyrStatRecording
{
constexpr uint32 kValueCount = 11;

template <typename R> void Reset(R& record)
{
    record.mMinimum = 0xFFFFFFFF;
    record.mMaximum = 0;
    record.mCount = 0;
    record.mTimeStamp = 0;
    for (uint32& value : record.mValues)
        value = 0;
}

template <typename R> void RecordValue(R& record, uint32 value)
{
    record.mValues[record.mCount % kValueCount] = value;
    if (value < record.mMinimum)
        record.mMinimum = value;
    if (value > record.mMaximum)
        record.mMaximum = value;
    VyrAtomic::Increment(&record.mCount);
    record.mTimeStamp = VyrTime::GetSystemMicroseconds();
}

// Records the time since the timer started and keeps it running from now;
// false when it never started or no time has passed.
template <typename R> bool StopTimer(R& record)
{
    if (record.mTimeStamp == 0)
        return false;
    const uint64 now = VyrTime::GetSystemMicroseconds();
    if (now <= record.mTimeStamp)
        return false;
    RecordValue(record, uint32(now - record.mTimeStamp));
    record.mTimeStamp = VyrTime::GetSystemMicroseconds();
    return true;
}

template <typename R> void AddToCount(R& record, uint32 n)
{
    __atomic_add_fetch(&record.mCount, n, __ATOMIC_SEQ_CST);
}
} // namespace VyrStatRecording
