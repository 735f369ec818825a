/*
 * Checks the lock, its scoped guard and the atomic operations, with real threads wherever
 * contention matters. The lock lets its owner in again, so a conflict can only be seen from
 * another thread: ForeignHolder keeps the lock on a thread of its own, while other tests try it
 * through std::async. ForeignHolder's two promises put its thread and the test in order, one
 * saying that the lock is held, the other that it may go.
 */
#include "base/system/atomic.h"
#include "base/system/lock.h"
#include "base/system/systemtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <limits>
#include <thread>

namespace
{
// Holds a lock on another thread until released.
class ForeignHolder
{
public:
    // Returns only once the new thread owns the lock, so a test can rely on contention from its
    // next line on.
    explicit ForeignHolder(VyrLock& lock)
        : mThread(
              [this, &lock]
              {
                  lock.Lock();
                  mHeld.set_value();
                  mRelease.get_future().wait();
                  lock.Unlock();
              })
    {
        mHeld.get_future().wait();
    }
    ~ForeignHolder()
    {
        // Must come before the join: the thread waits for this promise and would otherwise never
        // end.
        Release();
        mThread.join();
    }
    void Release()
    {
        // A second set_value on a promise throws, and the destructor releases again after an
        // explicit Release. The flag is a plain bool, so calls from different threads need an
        // order between them, such as a join.
        if (!mReleased)
            mRelease.set_value();
        mReleased = true;
    }

private:
    std::promise<void> mHeld;
    std::promise<void> mRelease;
    bool mReleased = false;
    // Declared last so that the promises exist before the thread that uses them starts.
    std::thread mThread;
};
} // namespace

TEST(VyrLock, TimeOutsAgainstAnotherThreadsHold)
{
    VyrLock lock("guard");
    // Declared after the lock and so destroyed first, which ends the hold before the lock itself
    // goes.
    ForeignHolder holder(lock);

    uint64 start = VyrTime::GetSystemMilliseconds();
    // A timeout of 0 tries once and does not wait.
    EXPECT_EQ(lock.Lock(0), VYR_STATUS_TIMEOUT);
    EXPECT_LT(VyrTime::GetSystemMilliseconds() - start, 50u);

    start = VyrTime::GetSystemMilliseconds();
    EXPECT_EQ(lock.Lock(40), VYR_STATUS_TIMEOUT);
    const uint64 waited = VyrTime::GetSystemMilliseconds() - start;
    // One millisecond of slack below the 40 requested; the upper bound is wide to allow for a busy
    // machine.
    EXPECT_GE(waited, 39u);
    EXPECT_LT(waited, 1000u);

    // Released while we wait: the timed lock gets it.
    std::thread releaser(
        [&holder]
        {
            VyrTime::Sleep(20);
            holder.Release();
        });
    // The holder lets go after about 20 ms, so 5000 is only a ceiling that keeps a broken lock
    // from hanging the test.
    EXPECT_EQ(lock.Lock(5000), VYR_STATUS_SUCCESS);
    EXPECT_EQ(lock.Unlock(), VYR_STATUS_SUCCESS);
    releaser.join();
}

TEST(VyrLock, IsRecursiveAndUnlocksOneLevelAtATime)
{
    VyrLock lock(nullptr);
    ASSERT_TRUE(lock.HasMutex());
    EXPECT_EQ(lock.Lock(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(lock.Lock(0), VYR_STATUS_SUCCESS);
    EXPECT_EQ(lock.Lock(10), VYR_STATUS_SUCCESS);
    // Three levels were taken, so after these two unlocks one remains.
    EXPECT_EQ(lock.Unlock(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(lock.Unlock(), VYR_STATUS_SUCCESS);

    // Still held once: another thread cannot have it yet.
    auto tryFromElsewhere = [&lock]
    {
        // The async policy is needed: a deferred call would run in get() on this thread, which
        // owns the lock and would get in recursively.
        return std::async(std::launch::async,
                          [&lock]
                          {
                              const VyrStatus status = lock.Lock(0);
                              // Only the owning thread can unlock, so a successful try is undone
                              // here, before the thread ends.
                              if (status == VYR_STATUS_SUCCESS)
                                  lock.Unlock();
                              return status;
                          })
            .get();
    };
    EXPECT_EQ(tryFromElsewhere(), VYR_STATUS_TIMEOUT);
    EXPECT_EQ(lock.Unlock(), VYR_STATUS_SUCCESS);
    EXPECT_EQ(tryFromElsewhere(), VYR_STATUS_SUCCESS);

    // Releasing a lock the thread does not hold is a failure, not a success.
    EXPECT_EQ(lock.Unlock(), VYR_STATUS_FAIL);
}

TEST(VyrLock, CopyHasItsOwnMutex)
{
    VyrLock original("a");
    ForeignHolder holder(original);
    VyrLock copy(original);
    // The original is held elsewhere for the whole test, so getting the copy at once proves that
    // they share no mutex.
    EXPECT_EQ(copy.Lock(0), VYR_STATUS_SUCCESS);
    copy.Unlock();
    // Assignment must leave the copy with its own mutex as well.
    copy = original;
    EXPECT_EQ(copy.Lock(0), VYR_STATUS_SUCCESS);
    copy.Unlock();
}

TEST(VyrAutoLock, HoldsForItsScopeAndIgnoresNull)
{
    VyrLock lock;
    {
        VyrAutoLock guard(&lock);
        const VyrStatus elsewhere =
            std::async(std::launch::async, [&lock] { return lock.Lock(0); }).get();
        EXPECT_EQ(elsewhere, VYR_STATUS_TIMEOUT);
    }
    const VyrStatus after = std::async(std::launch::async,
                                       [&lock]
                                       {
                                           const VyrStatus status = lock.Lock(0);
                                           lock.Unlock();
                                           return status;
                                       })
                                .get();
    EXPECT_EQ(after, VYR_STATUS_SUCCESS);

    // Both the constructor and, at the end of the test, the destructor must cope with null.
    VyrAutoLock nothing(nullptr);
}

namespace
{
// Walks one integer type over its upper limit and back, then checks plain values. For int32,
// 2147483647 goes to -2147483648 and returns; for uint32, 4294967295 goes to 0 and returns.
template <typename T> void ExpectWrapping(const char* type)
{
    SCOPED_TRACE(type);
    T value = std::numeric_limits<T>::max();
    EXPECT_EQ(VyrAtomic::Increment(&value), std::numeric_limits<T>::min());
    EXPECT_EQ(value, std::numeric_limits<T>::min());
    EXPECT_EQ(VyrAtomic::Decrement(&value), std::numeric_limits<T>::max());
    value = 41;
    EXPECT_EQ(VyrAtomic::Increment(&value), T(42));
    EXPECT_EQ(VyrAtomic::Decrement(&value), T(41));
    // Exchange returns the old value, 41, whereas Increment and Decrement return the new one.
    EXPECT_EQ(VyrAtomic::Exchange(&value, T(7)), T(41));
    EXPECT_EQ(value, T(7));
}
} // namespace

TEST(VyrAtomic, ReturnNewValuesWrapAtTheLimitsAndExchangeReturnsOld)
{
    ExpectWrapping<int32>("int32");
    ExpectWrapping<uint32>("uint32");
    ExpectWrapping<int64>("int64");
    ExpectWrapping<uint64>("uint64");

    uint32 zero = 0;
    EXPECT_EQ(VyrAtomic::Decrement(&zero), 0xFFFFFFFFu);

    int a = 1;
    int b = 2;
    void* pointer = &a;
    EXPECT_EQ(VyrAtomic::Exchange(&pointer, &b), &a);
    EXPECT_EQ(pointer, &b);
}

TEST(VyrAtomic, CountsWithoutLosingConcurrentUpdates)
{
    // Four threads add 100000 each, which makes 400000; an update lost between a read and a write
    // would leave less.
    uint64 counter = 0;
    std::thread threads[4];
    for (std::thread& thread : threads)
        thread = std::thread(
            [&counter]
            {
                for (int i = 0; i < 100000; ++i)
                    VyrAtomic::Increment(&counter);
            });
    // The joins also make the plain read of the counter below well defined.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 400000u);
}
