#pragma once

// What the files of ScanPanel share among themselves and with no one else.

#include <QMutex>
#include <QSignalBlocker>
#include <QSpinBox>

namespace ScanPanelParts
{

// Entries of the region-selection combo and of the fit combo.
constexpr int kRegionEntries = 15;
constexpr int kFits = 5;

// Holds a QMutex taken with a zero-timeout try; a re-entered handler finds
// it held and does nothing.
class TryLock
{
public:
    explicit TryLock(QMutex& mutex) : mMutex(mutex), mLocked(mutex.tryLock()) {}
    ~TryLock()
    {
        if (mLocked)
            mMutex.unlock();
    }
    TryLock(const TryLock&) = delete;
    TryLock& operator=(const TryLock&) = delete;
    bool Locked() const { return mLocked; }

private:
    QMutex& mMutex;
    bool mLocked;
};

// Whether a handler holds the mutex (a handler runs further up the stack).
inline bool IsHeld(QMutex& mutex)
{
    const TryLock probe(mutex);
    return !probe.Locked();
}

// A field shows value, without its handler running.
inline void SetIfDifferent(QSpinBox* box, int value)
{
    if (box && box->value() != value)
    {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
}

} // namespace ScanPanelParts
