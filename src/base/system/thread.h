#pragma once

#include "base/system/status.h"
#include "base/vyrtypes.h"

class VyrThreadImpl;

enum VyrThreadPriority : int32
{
    VYR_THREAD_PRIORITY_LOWEST = 1,
    VYR_THREAD_PRIORITY_DEFAULT = 2,
    VYR_THREAD_PRIORITY_HIGH = 3,
    VYR_THREAD_PRIORITY_TIME_CRITICAL = 4,
    VYR_THREAD_PRIORITY_ABOVE_NORMAL = 5,
};

enum VyrThreadRealTimePolicy : int32
{
    VYR_THREAD_REALTIME_POLICY_NONE = 0,
};

// A thread whose work is either ThreadRun (by default ThreadInit, ThreadLoop
// until it returns false or a stop is requested, ThreadFlush) or an attached
// function. The work must end once Terminate() is true; Stop requests that
// and waits. A derived class must Stop in its own destructor: by the time
// this base destructor runs, the derived overrides are gone.
class VyrThread
{
public:
    typedef void (*Function)(VyrThread* thread, void* context);

    VyrThread();
    virtual ~VyrThread();

    VyrThread(const VyrThread&) = delete;
    VyrThread& operator=(const VyrThread&) = delete;

    virtual VyrStatus Start();
    // Success when the work ended within the time-out (0xFFFFFFFF: no limit).
    // The thread is joined either way, so a work that ignores Terminate()
    // holds Stop until it ends.
    virtual VyrStatus Stop(uint32 timeoutMs = 0xFFFFFFFF);
    // Requests cancellation; the work ends at its next cancellation point.
    virtual VyrStatus Kill(uint32 exitCode = 0);
    virtual bool Active();
    virtual bool IsCurrentThread();
    // On Linux a priority is a nice value of the thread; an unprivileged
    // process may only lower it, and a refused one gives
    // VYR_STATUS_UNSUPPORTED (the value is still kept).
    virtual VyrStatus SetPriority(VyrThreadPriority priority);
    virtual VyrStatus GetPriority(VyrThreadPriority* priority);
    virtual VyrStatus SetRealTime(VyrThreadRealTimePolicy policy, int priority);
    virtual VyrStatus ThreadRun();
    virtual VyrStatus ThreadInit();
    virtual bool ThreadLoop();
    virtual VyrStatus ThreadFlush();
    virtual bool Terminate();
    virtual VyrStatus Attach(Function function, void* context);
    // Names the calling thread (Linux names only the caller; 15 bytes at most).
    virtual VyrStatus SetThreadName(const char* name);

    // The calling thread's system thread id.
    static uint64 GetThreadId();

private:
    VyrThreadImpl* mImpl;
};
