/*
 * Checks VyrTime against CLOCK_MONOTONIC and VyrProcess against real processes. Clock values are
 * bracketed by two direct readings of the same clock, and sleeps are timed with a strict lower and
 * a loose upper bound. The process checks use the test's own id, a child that has ended, and
 * numbers that name no single process.
 */
#include "base/system/process.h"
#include "base/system/systemtime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The seconds are widened before the multiplication, so it is done in 64 bits: 5 s and 20 ns give
// 5000000020.
uint64 MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64(now.tv_sec) * 1000000000ull + uint64(now.tv_nsec);
}
} // namespace

TEST(VyrTime, CounterIsMonotonicNanoseconds)
{
    EXPECT_EQ(VyrTime::GetSystemFrequency(), 1000000000ull);

    // The order of the readings matters: the clock never runs backwards, so each later reading is
    // at least as large as an earlier one.
    const uint64 before = MonotonicNanoseconds();
    const uint64 counter = VyrTime::GetSystemCounter();
    const uint64 time = VyrTime::GetSystemTime();
    const uint64 nanos = VyrTime::GetSystemNanoseconds();
    const uint64 micros = VyrTime::GetSystemMicroseconds();
    const uint64 millis = VyrTime::GetSystemMilliseconds();
    const double seconds = VyrTime::GetSystemSeconds();
    const uint64 after = MonotonicNanoseconds();

    EXPECT_GE(counter, before);
    EXPECT_LE(counter, time);
    // The double path loses only the digits a double cannot hold.
    EXPECT_NEAR(double(nanos), double(time), 1e-9 * double(time) + 1e6);
    // Integer division rounds down, and the extra 1 in the upper bound leaves room for a
    // conversion that rounds up.
    EXPECT_GE(micros, before / 1000);
    EXPECT_LE(micros, after / 1000 + 1);
    EXPECT_GE(millis, before / 1000000);
    EXPECT_LE(millis, after / 1000000 + 1);
    EXPECT_NEAR(seconds, double(before) / 1e9, 0.01);
}

TEST(VyrTime, SleepsAtLeastTheTimeAndNothingForZeroOrLess)
{
    struct Case
    {
        const char* what;
        void (*sleep)();
        // In microseconds whatever the unit of the call: 15 ms is 15000 and 2000000 ns is 2000.
        uint64 atLeastUs;
    };
    const Case cases[] = {
        {"Sleep(0)", [] { VyrTime::Sleep(0); }, 0},
        {"Sleep(-5)", [] { VyrTime::Sleep(-5); }, 0},
        {"SleepInMicroseconds(-1)", [] { VyrTime::SleepInMicroseconds(-1); }, 0},
        {"SleepInNanoseconds(0)", [] { VyrTime::SleepInNanoseconds(0); }, 0},
        {"Sleep(15)", [] { VyrTime::Sleep(15); }, 15000},
        {"SleepInMicroseconds(3000)", [] { VyrTime::SleepInMicroseconds(3000); }, 3000},
        {"SleepInNanoseconds(2000000)", [] { VyrTime::SleepInNanoseconds(2000000); }, 2000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint64 start = VyrTime::GetSystemMicroseconds();
        c.sleep();
        const uint64 slept = VyrTime::GetSystemMicroseconds() - start;
        EXPECT_GE(slept, c.atLeastUs);
        // Bounds that only catch a wrapped or misscaled length: a loaded
        // machine may hold the thread back for a good while.
        EXPECT_LT(slept, c.atLeastUs + 2000000);
    }
}

TEST(VyrProcess, ProbesOnlyRealSingleProcesses)
{
    EXPECT_EQ(VyrProcess::GetPid(), uint64(getpid()));
    EXPECT_TRUE(VyrProcess::IsValid(VyrProcess::GetPid()));

    // A child that has exited and been reaped leaves no process behind.
    const pid_t child = fork();
    // The child leaves through _exit, so it neither runs the remaining tests nor flushes output
    // buffers copied from the parent.
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // An unreaped child stays as a zombie, which kill() still finds.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(VyrProcess::IsValid(uint64(child)));

    // kill() would read these as process groups or "every process".
    EXPECT_FALSE(VyrProcess::IsValid(0));
    // Cut down to a 32-bit pid_t, this and the next value both become -1.
    EXPECT_FALSE(VyrProcess::IsValid(0xFFFFFFFFull));
    EXPECT_FALSE(VyrProcess::IsValid(~0ull));

    VyrProcess process;
    EXPECT_FALSE(VyrProcess::Activate(VyrProcess::GetPid()));
    EXPECT_FALSE(VyrProcess::Activate("anything"));
}
