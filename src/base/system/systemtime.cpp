/*
 * Reads the monotonic clock as nanoseconds, converts the reading to other units and puts the
 * calling thread to sleep. The getters from seconds down to nanoseconds share one floating-point
 * conversion, while GetSystemTime stays in integers. The sleep calls convert their argument to
 * nanoseconds and share one loop.
 */
#include "base/system/systemtime.h"

#include <cerrno>
#include <ctime>

namespace
{
// The counter already counts nanoseconds, so the time base is 1/1 and the
// frequency is fixed; no first-use caching is needed.
constexpr uint64 kTimeBaseNumerator = 1;
constexpr uint64 kTimeBaseDenominator = 1;
constexpr uint64 kNanosPerSecond = 1000000000ull;
// Works out as 10^18 / (1 * 10^9 / 1) = 10^9 ticks per second.
constexpr uint64 kFrequency =
    1000000000000000000ull / (kTimeBaseNumerator * kNanosPerSecond / kTimeBaseDenominator);

// A counter of 2500000000 gives 2.5 with a factor of 1 and 2500 with 1e3; the integer getters then
// cut off any fraction.
double CounterTimes(double unitsPerSecond)
{
    return double(VyrTime::GetSystemCounter()) / double(kFrequency) * unitsPerSecond;
}

void SleepFor(uint64 nanoseconds)
{
    timespec remaining;
    remaining.tv_sec = time_t(nanoseconds / kNanosPerSecond);
    // nanosleep refuses a tv_nsec of 10^9 or more, hence the split: 1500000000 becomes 1 s and
    // 500000000 ns.
    remaining.tv_nsec = long(nanoseconds % kNanosPerSecond);
    // A signal cuts the sleep short; resume for what is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
} // namespace

uint64 VyrTime::GetSystemCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64(now.tv_sec) * kNanosPerSecond + uint64(now.tv_nsec);
}

uint64 VyrTime::GetSystemFrequency()
{
    return kFrequency;
}

uint64 VyrTime::GetSystemTime()
{
    return GetSystemCounter() * kTimeBaseNumerator / kTimeBaseDenominator;
}

double VyrTime::GetSystemSeconds()
{
    return CounterTimes(1.0);
}

uint64 VyrTime::GetSystemMilliseconds()
{
    return uint64(CounterTimes(1e3));
}

uint64 VyrTime::GetSystemMicroseconds()
{
    return uint64(CounterTimes(1e6));
}

uint64 VyrTime::GetSystemNanoseconds()
{
    return uint64(CounterTimes(1e9));
}

void VyrTime::Sleep(int32 milliseconds)
{
    // Tested before the cast, which would turn -1 into a huge unsigned wait.
    if (milliseconds > 0)
        SleepFor(uint64(milliseconds) * 1000000ull);
}

void VyrTime::SleepInMicroseconds(int32 microseconds)
{
    if (microseconds > 0)
        SleepFor(uint64(microseconds) * 1000ull);
}

void VyrTime::SleepInNanoseconds(uint64 nanoseconds)
{
    if (nanoseconds > 0)
        SleepFor(nanoseconds);
}
