/*
 * Runs the default life cycle of a thread and passes control calls on to the VyrThreadImpl that
 * each object owns. ThreadRun calls the virtual init, loop and flush steps in that order, and
 * Terminate tells it when to leave the loop. Each forwarding call has a fixed answer for a null
 * implementation.
 */
#include "base/system/thread.h"

#include "base/debug/debug.h"
#include "base/system/linux/threadimpl.h"
#include "base/system/systemtime.h"

#include <unistd.h>

VyrThread::VyrThread() : mImpl(new VyrThreadImpl(this)) {}

VyrThread::~VyrThread()
{
    delete mImpl;
}

VyrStatus VyrThread::Start()
{
    return mImpl ? mImpl->Start() : VYR_STATUS_FAIL;
}

VyrStatus VyrThread::Stop(uint32 timeoutMs)
{
    // With no implementation there is nothing to stop, so this counts as success, unlike Start.
    return mImpl ? mImpl->Stop(timeoutMs) : VYR_STATUS_SUCCESS;
}

VyrStatus VyrThread::Kill(uint32 exitCode)
{
    return mImpl ? mImpl->Kill(exitCode) : VYR_STATUS_SUCCESS;
}

bool VyrThread::Active()
{
    return mImpl ? mImpl->Active() : false;
}

bool VyrThread::IsCurrentThread()
{
    return mImpl ? mImpl->IsCurrentThread() : false;
}

VyrStatus VyrThread::SetPriority(VyrThreadPriority priority)
{
    return mImpl ? mImpl->SetPriority(priority) : VYR_STATUS_FAIL;
}

VyrStatus VyrThread::GetPriority(VyrThreadPriority* priority)
{
    return mImpl ? mImpl->GetPriority(priority) : VYR_STATUS_FAIL;
}

VyrStatus VyrThread::SetRealTime(VyrThreadRealTimePolicy policy, int priority)
{
    return mImpl ? mImpl->SetRealTime(policy, priority) : VYR_STATUS_FAIL;
}

VyrStatus VyrThread::ThreadRun()
{
    const VyrStatus init = ThreadInit();
    // Only negative codes are failures, so VYR_STATUS_TRUE carries on. After a failed init neither
    // ThreadLoop nor ThreadFlush runs.
    if (init < 0)
        return init;
    // Tested before each pass: a stop requested during ThreadInit skips ThreadLoop but still
    // reaches ThreadFlush.
    while (!Terminate())
    {
        if (!ThreadLoop())
            break;
    }
    return ThreadFlush();
}

VyrStatus VyrThread::ThreadInit()
{
    return VYR_STATUS_SUCCESS;
}

bool VyrThread::ThreadLoop()
{
    VyrDebug::Report(VYR_DebugUnit_Unknown, VYR_DebugSeverity_Warning, "system/thread", __LINE__,
                     "VyrThread::ThreadLoop\t looping doing nothing");
    // Keeps the default loop from spinning; a stop request is noticed only once this second is
    // over.
    VyrTime::Sleep(1000);
    return true;
}

VyrStatus VyrThread::ThreadFlush()
{
    return VYR_STATUS_SUCCESS;
}

bool VyrThread::Terminate()
{
    // True without an implementation, so that ThreadRun's loop ends.
    return mImpl ? mImpl->Terminate() : true;
}

VyrStatus VyrThread::Attach(Function function, void* context)
{
    return mImpl ? mImpl->Attach(function, context) : VYR_STATUS_FAIL;
}

VyrStatus VyrThread::SetThreadName(const char* name)
{
    return mImpl ? mImpl->SetThreadName(name) : VYR_STATUS_FAIL;
}

uint64 VyrThread::GetThreadId()
{
    return uint64(gettid());
}
