/*
 * Runs VyrThread on real threads through start, stop, restart, kill, time limits, self-stop and
 * priorities. Work gets there in two ways: Worker overrides the init, loop and flush hooks and
 * records what ran in atomics that the test thread polls, while other tests hand a function to
 * Attach and bring results out through a context pointer or static atomics. Results held in plain
 * fields are read after Stop has returned. Priority checks accept two outcomes, as a raise depends
 * on the privileges of the run; the test that gives those up does so in a child process.
 */
#include "base/system/systemtime.h"
#include "base/system/thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <linux/capability.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// Runs the default init/loop/flush cycle and records what it did.
class Worker : public VyrThread
{
public:
    // The hooks use this class's members, so the thread has to end before they are destroyed; a
    // base class destructor would come too late. It also ends the thread when a failed ASSERT
    // leaves a test early.
    ~Worker() override { Stop(); }

    VyrStatus ThreadInit() override
    {
        // This runs on the new thread, so the id stored is the worker's and not that of the caller
        // of Start.
        mTid = GetThreadId();
        return mInitResult;
    }
    bool ThreadLoop() override
    {
        ++mLoops;
        VyrTime::Sleep(1);
        // With mMaxLoops at 3 the counter reads 1, 2, 3 and the third call returns false, so the
        // body runs exactly three times.
        return mMaxLoops == 0 || mLoops < mMaxLoops;
    }
    VyrStatus ThreadFlush() override
    {
        mFlushed = true;
        return VYR_STATUS_SUCCESS;
    }

    bool WaitForTid()
    {
        // The id is stored by the worker at a moment the caller cannot know, so poll for at least
        // two seconds; 0 means not stored yet.
        for (int i = 0; i < 2000 && mTid == 0; ++i)
            VyrTime::Sleep(1);
        return mTid != 0;
    }

    // This field and mMaxLoops are plain and read by the worker, so a test sets them before Start.
    VyrStatus mInitResult = VYR_STATUS_SUCCESS;
    int mMaxLoops = 0; // 0: until stopped
    // The worker writes these while the test thread reads them, hence atomics.
    std::atomic<int> mLoops{0};
    std::atomic<bool> mFlushed{false};
    std::atomic<uint64> mTid{0};
};

// Polls about once a millisecond and returns as soon as the condition holds, so the limit of 5000
// rounds costs time only when a test is failing.
bool WaitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (condition())
            return true;
        VyrTime::Sleep(1);
    }
    // A condition that came true during the last sleep still counts.
    return condition();
}

// Linux keeps nice values per thread, so PRIO_PROCESS with a thread id reads that one thread; 0
// means the caller.
int NiceOf(uint64 tid)
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(tid));
}

// Makes the calling thread an ordinary user's as far as nice values go.
bool DropNicePrivilege()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the capability interface passes 64 bits as two 32-bit halves, so the kernel
    // reads and writes two elements.
    __user_cap_data_struct data[2] = {};
    // Read the present sets first, so that clearing one bit leaves the other capabilities as they
    // are.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // CAP_SYS_NICE is 23, which gives element 0 and bit 23.
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    // A capability left in the permitted set could be made effective again.
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    if (syscall(SYS_capset, &header, data) != 0)
        return false;
    // RLIMIT_NICE lets an ordinary user raise a thread to nice 20 minus the limit; at 0 that
    // allows no raise. The hard limit goes too, so the soft one cannot be put back.
    const rlimit none{0, 0};
    return setrlimit(RLIMIT_NICE, &none) == 0;
}

uint64 ElapsedSince(uint64 startMs)
{
    return VyrTime::GetSystemMilliseconds() - startMs;
}
} // namespace

TEST(VyrThread, RunsInitLoopFlushUntilTheLoopEnds)
{
    Worker worker;
    worker.mMaxLoops = 3;
    ASSERT_EQ(worker.Start(), VYR_STATUS_SUCCESS);
    // Let the loop end by itself: an immediate Stop could cut it short before the third pass.
    ASSERT_TRUE(WaitUntil([&] { return !worker.Active(); }));
    EXPECT_EQ(worker.mLoops, 3);
    EXPECT_TRUE(worker.mFlushed);
    EXPECT_EQ(worker.Stop(1000), VYR_STATUS_SUCCESS);
}

TEST(VyrThread, FailedInitSkipsLoopAndFlush)
{
    Worker worker;
    worker.mInitResult = VYR_STATUS_FAIL;
    // Start reports the launch, not the result of ThreadInit, which shows only in the skipped loop
    // and flush.
    ASSERT_EQ(worker.Start(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(worker.Stop(1000), VYR_STATUS_SUCCESS);
    EXPECT_EQ(worker.mLoops, 0);
    EXPECT_FALSE(worker.mFlushed);
}

TEST(VyrThread, StopEndsTheLoopAndTheThreadCanStartAgain)
{
    Worker worker;
    EXPECT_EQ(worker.Stop(0), VYR_STATUS_SUCCESS); // never started
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(worker.Start(), VYR_STATUS_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return worker.mLoops > 0; }));
        EXPECT_TRUE(worker.Active());
        // In the second round this shows that Start cleared the request to end which the first
        // Stop had left set.
        EXPECT_FALSE(worker.Terminate());
        EXPECT_EQ(worker.Stop(2000), VYR_STATUS_SUCCESS);
        EXPECT_TRUE(worker.Terminate());
        EXPECT_TRUE(worker.mFlushed);
        EXPECT_FALSE(worker.Active());
        // Without the reset the second round could pass on the first one's records. The thread has
        // ended, so nothing else writes them here.
        worker.mLoops = 0;
        worker.mFlushed = false;
    }
}

TEST(VyrThread, StartOnARunningThreadStartsNoSecond)
{
    static std::atomic<int> runs{0};
    // A static keeps its value when the test is repeated in one process.
    runs = 0;
    VyrThread thread;
    thread.Attach(
        [](VyrThread* self, void*)
        {
            ++runs;
            while (!self->Terminate())
                VyrTime::Sleep(1);
        },
        nullptr);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    // Success here does not tell whether a second thread was launched; the count read after Stop
    // does.
    EXPECT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(2000), VYR_STATUS_SUCCESS);
    EXPECT_EQ(runs, 1);
}

TEST(VyrThread, AttachedFunctionGetsItsContextAndKnowsItsThread)
{
    // Both flags and the three statuses start at the opposite of what is expected, so a function
    // that never ran cannot pass.
    struct Seen
    {
        bool current = false;
        bool active = false;
        VyrStatus named = VYR_STATUS_FAIL;
        VyrStatus tooLong = VYR_STATUS_SUCCESS;
        VyrStatus unnamed = VYR_STATUS_SUCCESS;
        // A Linux thread name holds 15 characters and the closing zero.
        char name[16] = {};
        uint64 tid = 0;
    } seen;

    VyrThread thread;
    thread.Attach(
        [](VyrThread* self, void* context)
        {
            Seen* s = static_cast<Seen*>(context);
            s->current = self->IsCurrentThread();
            s->active = self->Active();
            s->named = self->SetThreadName("vyr-worker");
            s->tooLong = self->SetThreadName("a-name-longer-than-fifteen");
            s->unnamed = self->SetThreadName(nullptr);
            // Read after the two refused names, so it also shows that a refusal keeps the earlier
            // name.
            pthread_getname_np(pthread_self(), s->name, sizeof(s->name));
            s->tid = VyrThread::GetThreadId();
        },
        &seen);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    // Stop returns once the function has ended, so the plain fields of seen can be read without a
    // race.
    EXPECT_EQ(thread.Stop(1000), VYR_STATUS_SUCCESS);

    EXPECT_TRUE(seen.current);
    EXPECT_TRUE(seen.active);
    EXPECT_EQ(seen.named, VYR_STATUS_SUCCESS);
    EXPECT_STREQ(seen.name, "vyr-worker");
    EXPECT_EQ(seen.tooLong, VYR_STATUS_FAIL);
    EXPECT_EQ(seen.unnamed, VYR_STATUS_FAIL);
    EXPECT_NE(seen.tid, VyrThread::GetThreadId());
    EXPECT_EQ(VyrThread::GetThreadId(), uint64(gettid()));
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_EQ(thread.SetRealTime(VYR_THREAD_REALTIME_POLICY_NONE, 0), VYR_STATUS_FAIL);
}

TEST(VyrThread, ExceptionInTheWorkStillSignalsTheEnd)
{
    VyrThread thread;
    // An exception that left the thread's function would end the whole process, so VyrThread has
    // to catch it and still mark the thread as ended.
    thread.Attach([](VyrThread*, void*) { throw std::runtime_error("work failed"); }, nullptr);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    const uint64 start = VyrTime::GetSystemMilliseconds();
    EXPECT_EQ(thread.Stop(), VYR_STATUS_SUCCESS); // no limit: must not wait for ever
    EXPECT_LT(ElapsedSince(start), 2000u);
    EXPECT_FALSE(thread.Active());
}

TEST(VyrThread, KillCancelsAWorkThatIgnoresTerminate)
{
    VyrThread thread;
    thread.Attach(
        [](VyrThread*, void*)
        {
            for (;;)
                VyrTime::Sleep(5);
        },
        nullptr);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(thread.Kill(0), VYR_STATUS_SUCCESS);
    const uint64 start = VyrTime::GetSystemMilliseconds();
    // The work never looks at Terminate, so this unlimited wait returns only if Kill has ended it.
    EXPECT_EQ(thread.Stop(), VYR_STATUS_SUCCESS);
    EXPECT_LT(ElapsedSince(start), 2000u);
    EXPECT_FALSE(thread.Active());
    EXPECT_EQ(thread.Kill(0), VYR_STATUS_SUCCESS); // not running
}

TEST(VyrThread, StopPastItsTimeOutFailsButStillWaitsForTheWork)
{
    static std::atomic<bool> finished{false};
    finished = false;
    VyrThread thread;
    thread.Attach(
        [](VyrThread*, void*)
        {
            VyrTime::Sleep(100);
            finished = true;
        },
        nullptr);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    // After 10 ms the work still has about 90 ms to sleep. The limit decides the result, not how
    // long Stop blocks: finished is checked straight afterwards with no wait of its own.
    EXPECT_EQ(thread.Stop(10), VYR_STATUS_FAIL);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(thread.Active());
}

TEST(VyrThread, StopFromTheThreadItselfDoesNotDeadlock)
{
    static std::atomic<int> selfStop{1};
    VyrThread thread;
    thread.Attach(
        [](VyrThread* self, void*)
        {
            // A thread waiting for its own end would never return, so Stop refuses here.
            selfStop = self->Stop();
            while (!self->Terminate())
                VyrTime::Sleep(1);
        },
        nullptr);
    ASSERT_EQ(thread.Start(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(thread.Stop(2000), VYR_STATUS_SUCCESS);
    EXPECT_EQ(selfStop, VYR_STATUS_FAIL);
}

TEST(VyrThread, RefusesPrioritiesOutsideTheTable)
{
    Worker worker;
    // Start from a value other than the default, so that the check proves GetPriority wrote to it.
    VyrThreadPriority priority = VYR_THREAD_PRIORITY_HIGH;
    EXPECT_EQ(worker.GetPriority(&priority), VYR_STATUS_SUCCESS);
    EXPECT_EQ(priority, VYR_THREAD_PRIORITY_DEFAULT);
    EXPECT_EQ(worker.SetPriority(VyrThreadPriority(0)), VYR_STATUS_RANGE);
    EXPECT_EQ(worker.SetPriority(VyrThreadPriority(6)), VYR_STATUS_RANGE);
    // The refused values must not have replaced the stored priority.
    EXPECT_EQ(worker.GetPriority(&priority), VYR_STATUS_SUCCESS);
    EXPECT_EQ(priority, VYR_THREAD_PRIORITY_DEFAULT);
    EXPECT_EQ(worker.GetPriority(nullptr), VYR_STATUS_INITIALIZE);
}

TEST(VyrThread, PrioritiesBecomeNiceValuesWhereAllowed)
{
    struct Case
    {
        VyrThreadPriority priority;
        int nice;
    };
    const Case cases[] = {
        {VYR_THREAD_PRIORITY_LOWEST, 10},       {VYR_THREAD_PRIORITY_DEFAULT, 0},
        {VYR_THREAD_PRIORITY_HIGH, -10},        {VYR_THREAD_PRIORITY_TIME_CRITICAL, -19},
        {VYR_THREAD_PRIORITY_ABOVE_NORMAL, -5},
    };
    // New threads take over this nice value and keep it when their priority is refused.
    const int inherited = NiceOf(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.priority));
        Worker worker;
        // Set before Start: applied when the thread starts.
        EXPECT_EQ(worker.SetPriority(c.priority), VYR_STATUS_SUCCESS);
        const VyrStatus started = worker.Start();
        ASSERT_TRUE(worker.WaitForTid());
        ASSERT_TRUE(started == VYR_STATUS_SUCCESS || started == VYR_STATUS_UNSUPPORTED) << started;
        // UNSUPPORTED still leaves a running thread. HIGH gives -10 where allowed; otherwise the
        // worker stays at the inherited value, such as 0.
        EXPECT_EQ(NiceOf(worker.mTid), started == VYR_STATUS_SUCCESS ? c.nice : inherited);
        EXPECT_EQ(worker.Stop(2000), VYR_STATUS_SUCCESS);
    }

    // Changed while running. Without the privilege, the default priority is itself a raise
    // for a suite started above nice 0, and LOWEST one above nice 10.
    Worker worker;
    const VyrStatus started = worker.Start();
    ASSERT_TRUE(started == VYR_STATUS_SUCCESS || started == VYR_STATUS_UNSUPPORTED) << started;
    ASSERT_TRUE(worker.WaitForTid());
    // Read from the worker, as its default priority may itself have been refused.
    const int before = NiceOf(worker.mTid);
    const VyrStatus lowered = worker.SetPriority(VYR_THREAD_PRIORITY_LOWEST);
    ASSERT_TRUE(lowered == VYR_STATUS_SUCCESS || lowered == VYR_STATUS_UNSUPPORTED) << lowered;
    EXPECT_EQ(NiceOf(worker.mTid), lowered == VYR_STATUS_SUCCESS ? 10 : before);
}

TEST(VyrThread, UnprivilegedRaiseSaysItIsNotAllowed)
{
    // The child keeps the suite from losing its privileges for good. Exit code 1 means a failed
    // expectation, 2 that the privilege could not be dropped, 3 that the start value could not be
    // set. From a start of 0, HIGH is refused: the thread runs on at 0 while GetPriority still
    // reports HIGH. LOWEST then succeeds and gives 10, after which DEFAULT is a refused raise.
    // From a start of 15, LOWEST is refused and the thread stays at 15.
    EXPECT_EXIT(
        {
            if (!DropNicePrivilege())
                _exit(2);
            // A thread starts at its creator's nice value, which is whatever the suite was
            // started with (nice -n 19 ctest). Any user may lower their own priority, so the
            // start is brought to 0 at least: from there HIGH is always a raise.
            const int start = std::max(NiceOf(0), 0);
            if (setpriority(PRIO_PROCESS, 0, start) != 0)
                _exit(3);

            Worker high;
            high.SetPriority(VYR_THREAD_PRIORITY_HIGH);
            const VyrStatus started = high.Start();
            VyrThreadPriority kept = VYR_THREAD_PRIORITY_DEFAULT;
            high.GetPriority(&kept);
            const bool highOk = started == VYR_STATUS_UNSUPPORTED && high.WaitForTid() &&
                                high.Active() && NiceOf(high.mTid) == start &&
                                kept == VYR_THREAD_PRIORITY_HIGH;
            high.Stop();

            // LOWEST lowers a thread that starts at 10 or less, and there is no way back;
            // above 10 it is itself a raise.
            Worker low;
            low.SetPriority(VYR_THREAD_PRIORITY_LOWEST);
            const VyrStatus lowStarted = low.Start();
            bool lowOk = low.WaitForTid();
            if (start <= 10)
                lowOk = lowOk && lowStarted == VYR_STATUS_SUCCESS && NiceOf(low.mTid) == 10 &&
                        low.SetPriority(VYR_THREAD_PRIORITY_DEFAULT) == VYR_STATUS_UNSUPPORTED;
            else
                lowOk = lowOk && lowStarted == VYR_STATUS_UNSUPPORTED && NiceOf(low.mTid) == start;
            low.Stop();
            _exit(highOk && lowOk ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
