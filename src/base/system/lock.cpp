/*
 * Wraps a recursive pthread mutex with unlimited, bounded and single-try waits, and ties a lock to
 * a scope through VyrAutoLock. Lock reports a wait that ran out as a timeout, apart from other
 * failures.
 */
#include "base/system/lock.h"

#include <cerrno>
#include <ctime>

VyrLock::VyrLock(const char* name) : mName(name ? name : "")
{
    CreateMutex();
}

VyrLock::VyrLock(const VyrLock& other) : mName(other.mName)
{
    CreateMutex();
}

VyrLock::~VyrLock()
{
    if (mMutex)
    {
        pthread_mutex_destroy(mMutex);
        delete mMutex;
    }
}

void VyrLock::CreateMutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    mMutex = new pthread_mutex_t;
    pthread_mutex_init(mMutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

VyrStatus VyrLock::Lock(uint32 timeoutMs)
{
    int rc;
    if (timeoutMs == kWaitForever)
    {
        rc = pthread_mutex_lock(mMutex);
    }
    else if (timeoutMs == 0)
    {
        rc = pthread_mutex_trylock(mMutex);
        // Busy means another thread holds it; the holder's own try succeeds because the mutex is
        // recursive.
        if (rc == EBUSY)
            return VYR_STATUS_TIMEOUT;
    }
    else
    {
        // A wall-clock step must not stretch or cut the wait.
        timespec deadline;
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
        // Nanoseconds must stay below one second or the wait fails as invalid. 1500 ms from 10.7 s
        // gives 11 s and 1200000000 ns, carried to 12 s and 200000000 ns. One carry is enough, as
        // both addends are below a second.
        if (deadline.tv_nsec >= 1000000000L)
        {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_clocklock(mMutex, CLOCK_MONOTONIC, &deadline);
        if (rc == ETIMEDOUT)
            return VYR_STATUS_TIMEOUT;
    }
    return rc == 0 ? VYR_STATUS_SUCCESS : VYR_STATUS_FAIL;
}

VyrStatus VyrLock::Unlock()
{
    // Fails (EPERM) when the calling thread does not hold the lock.
    return pthread_mutex_unlock(mMutex) == 0 ? VYR_STATUS_SUCCESS : VYR_STATUS_FAIL;
}

VyrAutoLock::VyrAutoLock(VyrLock* lock) : mLock(lock)
{
    if (mLock)
        mLocked = mLock->Lock(VyrLock::kWaitForever) == VYR_STATUS_SUCCESS;
}

// Unlocks only what the constructor really locked.
VyrAutoLock::~VyrAutoLock()
{
    if (mLock && mLocked)
        mLock->Unlock();
}
