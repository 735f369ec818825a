#pragma once

#include "base/system/status.h"
#include "base/vyrtypes.h"

#include <pthread.h>
#include <string>

// A named recursive lock. Lock(0xFFFFFFFF) waits without limit, Lock(n) at
// most n milliseconds on the monotonic clock, Lock(0) tries once. Every
// successful Lock needs one Unlock by the same thread.
class VyrLock
{
public:
    static constexpr uint32 kWaitForever = 0xFFFFFFFF;

    explicit VyrLock(const char* name = nullptr);
    // A copy gets a mutex of its own; only the name is copied.
    VyrLock(const VyrLock& other);
    virtual ~VyrLock();

    virtual VyrStatus Lock(uint32 timeoutMs = kWaitForever);
    virtual VyrStatus Unlock();
    virtual bool HasMutex() const { return mMutex != nullptr; }
    // Assignment copies nothing: each lock keeps its own mutex and name.
    virtual VyrLock& operator=(const VyrLock&) { return *this; }

private:
    void CreateMutex();

    pthread_mutex_t* mMutex = nullptr;
    std::string mName;
};

// Holds a lock for the life of the scope; a null lock is ignored.
class VyrAutoLock
{
public:
    explicit VyrAutoLock(VyrLock* lock);
    virtual ~VyrAutoLock();

    VyrAutoLock(const VyrAutoLock&) = delete;
    VyrAutoLock& operator=(const VyrAutoLock&) = delete;

private:
    VyrLock* mLock;
    bool mLocked = false;
};
