#include "base/system/linux/threadimpl.h"

#include "base/debug/debug.h"

#include <cerrno>
#include <ctime>
#include <cxxabi.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VYR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYR_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VYR_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace
{
const char kSource[] = "system/linux/threadimpl";
constexpr size_t kStackSize = 1048576;
constexpr time_t kUnlimitedWaitSeconds = 31536000; // 365 days

// Linux has no unprivileged counterpart of the time-constraint policy, so a
// priority is only a nice value: higher priority, lower nice.
int NiceFor(VyrThreadPriority priority)
{
    switch (priority)
    {
    case VYR_THREAD_PRIORITY_LOWEST:
        return 10;
    case VYR_THREAD_PRIORITY_HIGH:
        return -10;
    case VYR_THREAD_PRIORITY_TIME_CRITICAL:
        return -19;
    case VYR_THREAD_PRIORITY_ABOVE_NORMAL:
        return -5;
    case VYR_THREAD_PRIORITY_DEFAULT:
    default:
        return 0;
    }
}

// AddressSanitizer builds only: the frames a cancellation unwound never
// cleared their stack shadow, and the sanitizer's own calls in this thread
// then report that stale shadow as overflows. The bottom of the stack is
// taken at thread start, while the shadow is still clean; the frames below
// the caller are cleared before the cancellation goes on.
char* StackBottom()
{
#ifdef VYR_ADDRESS_SANITIZER
    pthread_attr_t attr;
    void* bottom = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0)
    {
        pthread_attr_getstack(&attr, &bottom, &size);
        pthread_attr_destroy(&attr);
    }
    return static_cast<char*>(bottom);
#else
    return nullptr;
#endif
}

__attribute__((no_sanitize("address"), noinline)) void ForgetCancelledFrames(char* bottom)
{
#ifdef VYR_ADDRESS_SANITIZER
    char* here = static_cast<char*>(__builtin_frame_address(0));
    if (bottom && here > bottom)
        ASAN_UNPOISON_MEMORY_REGION(bottom, size_t(here - bottom));
#else
    (void)bottom;
#endif
}

timespec DeadlineAfter(uint32 timeoutMs)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (timeoutMs == 0xFFFFFFFF)
    {
        deadline.tv_sec += kUnlimitedWaitSeconds;
        return deadline;
    }
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}
} // namespace

#define REPORT_ERROR(...)                                                                          \
    VyrDebug::Report(VYR_DebugUnit_Unknown, VYR_DebugSeverity_Error, kSource, __LINE__, __VA_ARGS__)

VyrThreadImpl::VyrThreadImpl(VyrThread* owner) : mOwner(owner)
{
    int rc = pthread_mutex_init(&mExitMutex, nullptr);
    if (rc != 0)
        REPORT_ERROR("VyrThreadImpl(%p) mutex init reported error %d", static_cast<void*>(mOwner),
                     rc);

    // Stop's deadline is on the monotonic clock, like every other wait here.
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    rc = pthread_cond_init(&mExitCondition, &attr);
    pthread_condattr_destroy(&attr);
    if (rc != 0)
        REPORT_ERROR("VyrThreadImpl(%p) cond init reported error %d", static_cast<void*>(mOwner),
                     rc);
}

VyrThreadImpl::~VyrThreadImpl()
{
    Stop(0xFFFFFFFF);
    int rc = pthread_mutex_destroy(&mExitMutex);
    if (rc != 0)
        REPORT_ERROR("~VyrThreadImpl(%p) mutex destroy reported error %d",
                     static_cast<void*>(mOwner), rc);
    rc = pthread_cond_destroy(&mExitCondition);
    if (rc != 0)
        REPORT_ERROR("~VyrThreadImpl(%p) cond destroy reported error %d",
                     static_cast<void*>(mOwner), rc);
}

// Not instrumented by AddressSanitizer: its check before the rethrow and
// unwind resumes here would run before the cancelled frames are forgotten.
__attribute__((no_sanitize("address"))) void* VyrThreadImpl::ThreadProcStatic(void* arg)
{
    VyrThreadImpl* self = static_cast<VyrThreadImpl*>(arg);

    // Signals the end on every way out of the work: a normal return, an
    // exception, and the unwinding of a cancellation by Kill. Without it a
    // later Stop would wait for a signal that never comes.
    struct ExitSignal
    {
        VyrThreadImpl* impl;
        ~ExitSignal() { impl->SignalExit(); }
    } exitSignal{self};

    char* const stackBottom = StackBottom();
    self->AnnounceStart();
    try
    {
        if (self->mFunction)
            self->mFunction(self->mOwner, self->mContext);
        else
            self->mOwner->ThreadRun();
    }
    catch (...)
    {
        // A cancellation by Kill unwinds as an exception without a C++
        // type; it must go on to the end of the thread.
        if (!abi::__cxa_current_exception_type())
        {
            ForgetCancelledFrames(stackBottom);
            throw;
        }
        REPORT_ERROR("VyrThread(%p)::ThreadProcStatic exception in thread function",
                     static_cast<void*>(self->mOwner));
    }
    return nullptr;
}

void VyrThreadImpl::AnnounceStart()
{
    pthread_mutex_lock(&mExitMutex);
    mTid = gettid();
    pthread_cond_broadcast(&mExitCondition);
    pthread_mutex_unlock(&mExitMutex);
}

void VyrThreadImpl::SignalExit()
{
    mExited = true;
    void* owner = mOwner;
    int rc = pthread_mutex_lock(&mExitMutex);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThread(%p)::ThreadProcStatic error %d locking exit mutex", owner, rc);
        return;
    }
    rc = pthread_cond_broadcast(&mExitCondition);
    if (rc != 0)
        REPORT_ERROR("VyrThread(%p)::ThreadProcStatic error %d signaling cond variable", owner, rc);
    // Stop may destroy this object as soon as the mutex is free: touch nothing after.
    rc = pthread_mutex_unlock(&mExitMutex);
    if (rc != 0)
        REPORT_ERROR("VyrThread(%p)::ThreadProcStatic error %d unlocking exit mutex", owner, rc);
}

void VyrThreadImpl::ForgetEndedThread()
{
    // The work has ended; joining only collects the thread.
    pthread_join(mThread, nullptr);
    mHasThread = false;
    mTid = 0;
}

VyrStatus VyrThreadImpl::Start()
{
    if (IsCurrentThread())
        return VYR_STATUS_SUCCESS; // asked by its own work: running by definition
    VyrAutoLock guard(&mLock);
    if (mHasThread)
    {
        if (!mExited)
            return VYR_STATUS_SUCCESS;
        ForgetEndedThread();
    }

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
    {
        REPORT_ERROR("VyrThreadImpl::Start(%p) error setting thread attributes",
                     static_cast<void*>(mOwner));
        return VYR_STATUS_FAIL;
    }
    if (pthread_attr_setstacksize(&attr, kStackSize) != 0 ||
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE) != 0)
    {
        pthread_attr_destroy(&attr);
        REPORT_ERROR("VyrThreadImpl::Start(%p) error setting thread attributes",
                     static_cast<void*>(mOwner));
        return VYR_STATUS_FAIL;
    }

    mTerminate = false;
    mExited = false;
    mTid = 0;
    int rc = pthread_create(&mThread, &attr, &VyrThreadImpl::ThreadProcStatic, this);
    pthread_attr_destroy(&attr);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThreadImpl::Start(%p) error %d creating thread",
                     static_cast<void*>(mOwner), rc);
        return VYR_STATUS_FAIL;
    }
    mHasThread = true;

    // The priority is set through the kernel's thread id, which only the
    // new thread can tell.
    pthread_mutex_lock(&mExitMutex);
    while (mTid == 0)
        pthread_cond_wait(&mExitCondition, &mExitMutex);
    pthread_mutex_unlock(&mExitMutex);

    return SetPriority(mPriority);
}

VyrStatus VyrThreadImpl::Stop(uint32 timeoutMs)
{
    if (IsCurrentThread())
    {
        // A thread cannot wait for its own end; it only learns it should
        // stop. Taking the lock here would deadlock against a Stop from
        // outside, which holds it while it waits for this very thread.
        mTerminate = true;
        return VYR_STATUS_FAIL;
    }
    VyrAutoLock guard(&mLock);
    if (!mHasThread)
        return VYR_STATUS_SUCCESS;
    if (mExited)
    {
        ForgetEndedThread();
        return VYR_STATUS_SUCCESS;
    }

    int rc = pthread_mutex_lock(&mExitMutex);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThreadImpl::Stop(%p) error %d locking exit mutex",
                     static_cast<void*>(mOwner), rc);
        return VYR_STATUS_FAIL;
    }
    const timespec deadline = DeadlineAfter(timeoutMs);
    mTerminate = true;

    VyrStatus result = VYR_STATUS_SUCCESS;
    while (!mExited)
    {
        rc = pthread_cond_timedwait(&mExitCondition, &mExitMutex, &deadline);
        if (rc != 0 && !mExited)
        {
            REPORT_ERROR("VyrThread(%p)::Stop pthread_cond_timedwait returned error %d",
                         static_cast<void*>(mOwner), rc);
            result = VYR_STATUS_FAIL;
            break;
        }
    }
    rc = pthread_mutex_unlock(&mExitMutex);
    if (rc != 0)
    {
        if (result == VYR_STATUS_SUCCESS)
            REPORT_ERROR("VyrThread(%p)::Stop error %d unlocking exit mutex",
                         static_cast<void*>(mOwner), rc);
        else
            REPORT_ERROR("VyrThread(%p)::Stop error %d unlocking timeout mutex",
                         static_cast<void*>(mOwner), rc);
        result = VYR_STATUS_FAIL;
    }

    rc = pthread_join(mThread, nullptr);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThread(%p)::Stop error %d from pthread_join", static_cast<void*>(mOwner),
                     rc);
        result = VYR_STATUS_FAIL;
    }
    mHasThread = false;
    mTid = 0;
    return result;
}

VyrStatus VyrThreadImpl::Kill(uint32)
{
    // The work may cancel itself; it must not wait for the lock a Stop from
    // outside holds while waiting for it.
    const bool ownThread = IsCurrentThread();
    VyrAutoLock guard(ownThread ? nullptr : &mLock);
    if (!ownThread && !mHasThread)
        return VYR_STATUS_SUCCESS;
    if (!ownThread && mExited)
    {
        ForgetEndedThread();
        return VYR_STATUS_SUCCESS;
    }

    VyrStatus result = VYR_STATUS_SUCCESS;
    int previous;
    int rc = pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &previous);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThread(%p)::Kill error %d from pthread_setcancelstate",
                     static_cast<void*>(mOwner), rc);
        result = VYR_STATUS_FAIL;
    }
    rc = pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &previous);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThread(%p)::Kill error %d from pthread_setcanceltype",
                     static_cast<void*>(mOwner), rc);
        result = VYR_STATUS_FAIL;
    }
    rc = pthread_cancel(ownThread ? pthread_self() : mThread);
    if (rc != 0)
    {
        REPORT_ERROR("VyrThread(%p)::Kill error %d from pthread_cancel", static_cast<void*>(mOwner),
                     rc);
        result = VYR_STATUS_FAIL;
    }
    // The thread is still collected by Stop (or the destructor).
    return result;
}

bool VyrThreadImpl::Active()
{
    // No lock: the work itself may ask while Stop holds the object's lock.
    return mTid != 0 && !mExited;
}

bool VyrThreadImpl::IsCurrentThread()
{
    const pid_t tid = mTid;
    return tid != 0 && tid == gettid();
}

VyrStatus VyrThreadImpl::SetPriority(VyrThreadPriority priority)
{
    if (priority < VYR_THREAD_PRIORITY_LOWEST || priority > VYR_THREAD_PRIORITY_ABOVE_NORMAL)
    {
        REPORT_ERROR("VyrThread(%p)::SetPriority: bad thread priority %d",
                     static_cast<void*>(mOwner), int(priority));
        return VYR_STATUS_RANGE;
    }

    // From its own work no lock either (see Stop); the thread is running.
    const bool ownThread = IsCurrentThread();
    VyrAutoLock guard(ownThread ? nullptr : &mLock);
    mPriority = priority;
    if (!ownThread && !mHasThread)
        return VYR_STATUS_SUCCESS;
    if (!ownThread && mExited)
    {
        ForgetEndedThread();
        return VYR_STATUS_SUCCESS;
    }

    const pid_t tid = mTid;
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, id_t(tid));
    if (current == -1 && errno != 0)
    {
        if (errno == ESRCH)
            return VYR_STATUS_SUCCESS; // ended meanwhile
        REPORT_ERROR("VyrThread(%p)::SetPriority: error %d getting sched param",
                     static_cast<void*>(mOwner), errno);
        return VYR_STATUS_FAIL;
    }

    const int nice = NiceFor(priority);
    if (nice != current && setpriority(PRIO_PROCESS, id_t(tid), nice) != 0)
    {
        const int error = errno;
        if (error == ESRCH)
            return VYR_STATUS_SUCCESS;
        REPORT_ERROR("VyrThread(%p)::SetPriority: error %d setting sched param",
                     static_cast<void*>(mOwner), error);
        // Raising a thread above its nice value needs a privilege most
        // users lack: say that it is not available rather than broken.
        return (error == EACCES || error == EPERM) ? VYR_STATUS_UNSUPPORTED : VYR_STATUS_FAIL;
    }
    return VYR_STATUS_SUCCESS;
}

VyrStatus VyrThreadImpl::GetPriority(VyrThreadPriority* priority)
{
    if (!priority)
        return VYR_STATUS_INITIALIZE;
    *priority = mPriority;
    return VYR_STATUS_SUCCESS;
}

VyrStatus VyrThreadImpl::SetRealTime(VyrThreadRealTimePolicy, int)
{
    return VYR_STATUS_FAIL;
}

VyrStatus VyrThreadImpl::Attach(VyrThread::Function function, void* context)
{
    mFunction = function;
    mContext = context;
    return VYR_STATUS_SUCCESS;
}

VyrStatus VyrThreadImpl::SetThreadName(const char* name)
{
    if (!name)
        return VYR_STATUS_FAIL;
    return pthread_setname_np(pthread_self(), name) == 0 ? VYR_STATUS_SUCCESS : VYR_STATUS_FAIL;
}
