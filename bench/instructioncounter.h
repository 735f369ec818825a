/*
 * Opens one hardware counter when the object is made and keeps its descriptor until destruction.
 * Start zeroes and enables the counter, and Stop disables it and reads the total, so a pair covers
 * what ran between the two calls. If opening failed, both return early, and IsAvailable tells that
 * 0 from a real count.
 */
#pragma once

// Counts the user-space instructions this thread retires, through the
// kernel's performance counters. Where the kernel does not allow them the
// counter reads 0 and says so.

#include <cstdint>
#include <cstring>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

class CInstructionCounter
{
public:
    CInstructionCounter()
    {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof(attr));
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        // Pid 0 with cpu -1 follows the calling thread on whichever core it runs, so make the
        // object on the thread to be measured.
        mFd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~CInstructionCounter()
    {
        if (mFd >= 0)
            close(mFd);
    }
    // A copy would close the same descriptor a second time.
    CInstructionCounter(const CInstructionCounter&) = delete;
    CInstructionCounter& operator=(const CInstructionCounter&) = delete;

    bool IsAvailable() const { return mFd >= 0; }
    void Start()
    {
        if (mFd < 0)
            return;
        ioctl(mFd, PERF_EVENT_IOC_RESET, 0);
        ioctl(mFd, PERF_EVENT_IOC_ENABLE, 0);
    }
    uint64_t Stop()
    {
        if (mFd < 0)
            return 0;
        ioctl(mFd, PERF_EVENT_IOC_DISABLE, 0);
        uint64_t count = 0;
        if (read(mFd, &count, sizeof(count)) != ssize_t(sizeof(count)))
            return 0;
        return count;
    }

private:
    int mFd = -1;
};
