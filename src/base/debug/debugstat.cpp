/*
 * Keeps a statistics record in the caller's own memory and, apart from it, a table of key names
 * that the whole process shares. Recording goes through the VyrStatRecording templates, which also
 * serve the records in the shared region, so both behave alike. mCount is both the counter and the
 * selector of the next value element, and mTimeStamp is both the timer's start and the time of the
 * last change. The name functions take the table's lock first and then reach the map through
 * FilledNames.
 */
#include "base/debug/debugstat.h"

#include "base/debug/statrecording.h"
#include "base/system/lock.h"

#include <algorithm>
#include <map>

namespace
{
struct KeyNames
{
    VyrLock lock;
    std::map<int, std::string> names;
    // A flag of its own, not a test for an empty map, so that built-in names a caller has removed
    // do not come back.
    bool filled = false;
};

// Under the table's lock: the fixed names go in once per process.
std::map<int, std::string>& FilledNames(KeyNames& table)
{
    if (!table.filled)
    {
        static const char* const kNames[] = {
            "RdReg",
            "WrReg",
            "WaitForInt1",
            "WaitForInt2",
            "WaitForInt3",
            "WaitForInt4",
            "WaitForInt5",
            "WaitForInt6",
            "WaitForInt7",
            "WaitForInt8",
            "WaitForIntOut",
            "WaitForIntUartRx1",
            "WaitForIntUartTx1",
            "WaitForIntUartRx2",
            "WaitForIntUartTx2",
            "WaitForInt",
            "GetIntCount",
            "DMAXfer",
            "DMAXferEx",
            "DMAXferP2P",
            "FrameRing",
            "FrameRingXfer",
            "PXB4Msg",
            "HEVCMsg",
            "FRXferRPCEnc",
            "FRXferRPCDec",
        };
        // The key is the position in the list: RdReg is 0, WaitForInt1 is 2 and FRXferRPCDec is
        // 25. A name inserted in the middle would shift the keys after it.
        int key = 0;
        for (const char* name : kNames)
            table.names[key++] = name;
        table.filled = true;
    }
    return table.names;
}

KeyNames& Names()
{
    static KeyNames table;
    return table;
}

// Raises 0 to 1, so callers have to deal with n = 0 themselves.
size_t ElementsFor(size_t n)
{
    return std::min<size_t>(std::max<size_t>(n, 1), VyrDebugStat::kValueCount);
}
} // namespace

void VyrDebugStat::Reset()
{
    VyrStatRecording::Reset(*this);
}

void VyrDebugStat::Start()
{
    mTimeStamp = VyrTime::GetSystemMicroseconds();
}

// A start at 1000 and a stop at 1250 record the value 250 and add one to mCount; on false the
// record is unchanged.
bool VyrDebugStat::Stop()
{
    return VyrStatRecording::StopTimer(*this);
}

bool VyrDebugStat::IncrementCount(uint32 n, bool wrap)
{
    if (n == 0 || (!wrap && mCount == 0xFFFFFFFF))
        return false;
    VyrStatRecording::AddToCount(*this, n);
    mTimeStamp = VyrTime::GetSystemMicroseconds();
    return true;
}

bool VyrDebugStat::DecrementCount(uint32 n, bool wrap)
{
    if (n == 0 || (!wrap && mCount == 0))
        return false;
    __atomic_sub_fetch(&mCount, n, __ATOMIC_SEQ_CST);
    mTimeStamp = VyrTime::GetSystemMicroseconds();
    return true;
}

void VyrDebugStat::SetValue(uint32 value)
{
    VyrStatRecording::RecordValue(*this, value);
}

uint64 VyrDebugStat::Sum(size_t n) const
{
    if (n == 0)
        return 0;
    uint64 sum = 0;
    for (size_t i = 0; i < ElementsFor(n); ++i)
        sum += mValues[i];
    return sum;
}

uint32 VyrDebugStat::Minimum(size_t n) const
{
    uint32 smallest = 0xFFFFFFFF;
    for (size_t i = 0; n != 0 && i < ElementsFor(n); ++i)
        smallest = std::min(smallest, mValues[i]);
    return smallest;
}

uint32 VyrDebugStat::Maximum(size_t n) const
{
    uint32 largest = 0;
    for (size_t i = 0; n != 0 && i < ElementsFor(n); ++i)
        largest = std::max(largest, mValues[i]);
    return largest;
}

// With fewer than 11 values only the first mCount elements enter: 10, 20 and 60 give 90 / 3 = 30.
// A count of 14 divides by 11.
double VyrDebugStat::Average() const
{
    if (mCount == 0)
        return 0.0;
    if (mCount == 1)
        return mValues[0];
    const size_t k = std::min<size_t>(mCount, kValueCount);
    return double(Sum(k)) / double(k);
}

bool VyrDebugStat::operator==(const VyrDebugStat& other) const
{
    if (this == &other)
        return true;
    return mCount == other.mCount && mTimeStamp == other.mTimeStamp &&
           std::equal(mValues, mValues + kValueCount, other.mValues) &&
           mMinimum == other.mMinimum && mMaximum == other.mMaximum;
}

// The name is copied while the lock is held, so no reference into the map gets out.
std::string VyrDebugStat::StatKeyName(int key)
{
    KeyNames& table = Names();
    VyrAutoLock guard(&table.lock);
    const std::map<int, std::string>& names = FilledNames(table);
    const auto it = names.find(key);
    return it == names.end() ? std::string() : it->second;
}

bool VyrDebugStat::SetStatKeyName(int key, const std::string& name)
{
    KeyNames& table = Names();
    VyrAutoLock guard(&table.lock);
    // Filling comes first even here; otherwise a later first fill would overwrite the caller's
    // name for a built-in key.
    std::map<int, std::string>& names = FilledNames(table);
    if (name.empty())
        names.erase(key);
    else
        names[key] = name;
    return true;
}

std::vector<int> VyrDebugStat::NamedStatKeys()
{
    KeyNames& table = Names();
    VyrAutoLock guard(&table.lock);
    std::vector<int> keys;
    for (const auto& entry : FilledNames(table))
        keys.push_back(entry.first);
    return keys;
}

std::ostream& operator<<(std::ostream& stream, const VyrDebugStat& stat)
{
    return stream << stat.mMinimum << " (min), " << stat.Average() << " (avg), " << stat.mMaximum
                  << " (max), " << stat.mCount << " (cnt), " << stat.mTimeStamp;
}
