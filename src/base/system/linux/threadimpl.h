/*
 * Runs a VyrThread's work on a joinable pthread and lets other threads stop, cancel or
 * reprioritise it. Callers from outside are serialised by one lock, while a separate mutex and
 * condition carry the thread's start and end signals back to Start and Stop.
 */
#pragma once

#include "base/system/lock.h"
#include "base/system/thread.h"

#include <atomic>
#include <pthread.h>
#include <sys/types.h>

// The POSIX half of VyrThread.
class VyrThreadImpl
{
public:
    explicit VyrThreadImpl(VyrThread* owner);
    virtual ~VyrThreadImpl();

    VyrThreadImpl(const VyrThreadImpl&) = delete;
    VyrThreadImpl& operator=(const VyrThreadImpl&) = delete;

    VyrStatus Start();
    VyrStatus Stop(uint32 timeoutMs);
    VyrStatus Kill(uint32 exitCode);
    bool Active();
    bool IsCurrentThread();
    VyrStatus SetPriority(VyrThreadPriority priority);
    VyrStatus GetPriority(VyrThreadPriority* priority);
    VyrStatus SetRealTime(VyrThreadRealTimePolicy policy, int priority);
    VyrStatus Attach(VyrThread::Function function, void* context);
    VyrStatus SetThreadName(const char* name);
    bool Terminate() const { return mTerminate; }

private:
    static void* ThreadProcStatic(void* arg);
    void AnnounceStart();
    void SignalExit();
    void ForgetEndedThread();

    VyrThread* mOwner;
    pthread_t mThread{};
    std::atomic<bool> mHasThread{false};
    VyrThreadPriority mPriority = VYR_THREAD_PRIORITY_DEFAULT;
    VyrThread::Function mFunction = nullptr;
    void* mContext = nullptr;
    // Stop holds this while it waits for the work to end, so the work itself must not take it.
    VyrLock mLock;
    std::atomic<bool> mTerminate{false};
    // Set before the exit broadcast, so a woken Stop finds it true.
    std::atomic<bool> mExited{false};
    std::atomic<pid_t> mTid{0};
    pthread_mutex_t mExitMutex;
    pthread_cond_t mExitCondition;
};
