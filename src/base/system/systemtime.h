#pragma once

#include "base/vyrtypes.h"

// The base library's clock: a monotonic tick counter (nanoseconds of
// CLOCK_MONOTONIC, from an arbitrary start) with conversions, and sleeps.
class VyrTime
{
public:
    static uint64 GetSystemCounter();
    // Ticks per second.
    static uint64 GetSystemFrequency();
    // The counter in nanoseconds, in integer arithmetic.
    static uint64 GetSystemTime();

    // The counter over the frequency, in double precision (0 with no frequency).
    static double GetSystemSeconds();
    static uint64 GetSystemMilliseconds();
    static uint64 GetSystemMicroseconds();
    static uint64 GetSystemNanoseconds();

    // Sleep at least the given time; nothing for zero or less.
    static void Sleep(int32 milliseconds);
    static void SleepInMicroseconds(int32 microseconds);
    static void SleepInNanoseconds(uint64 nanoseconds);
};
