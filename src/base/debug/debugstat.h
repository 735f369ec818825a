#pragma once

#include "base/vyrtypes.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// One statistics record held by the caller: a counter, a timer and the last
// 11 values, with the same arithmetic as the shared records of VyrDebug.
// Value number c goes to element c mod 11, so the elements hold the last 11
// values only once 11 have been recorded.
class VyrDebugStat
{
public:
    static constexpr size_t kValueCount = 11;

    VyrDebugStat() { Reset(); }

    void Reset();
    void Start();
    bool Stop();
    bool IncrementCount(uint32 n = 1, bool wrap = false);
    bool DecrementCount(uint32 n = 1, bool wrap = false);
    void SetValue(uint32 value);

    // Over value elements 0 to n-1 (n limited to 11); n = 0 gives 0,
    // 0xFFFFFFFF and 0.
    uint64 Sum(size_t n) const;
    uint32 Minimum(size_t n) const;
    uint32 Maximum(size_t n) const;
    double Average() const;

    bool operator==(const VyrDebugStat& other) const;

    // Readable names of the statistics keys, per process.
    static std::string StatKeyName(int key);
    // An empty name removes the key's name. Always true.
    static bool SetStatKeyName(int key, const std::string& name);
    static std::vector<int> NamedStatKeys();

    uint32 mMinimum;
    uint32 mMaximum;
    uint32 mCount;
    uint64 mTimeStamp;
    uint32 mValues[kValueCount];
};

// "min (min), avg (avg), max (max), count (cnt), time stamp"
std::ostream& operator<<(std::ostream& stream, const VyrDebugStat& stat);
