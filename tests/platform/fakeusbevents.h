/*
 * Lets a test play the part of the USB monitor: events wait in a queue while a pipe makes the
 * descriptor readable for the event loop.
 */
#pragma once

#include <deque>

#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/usbmonitor.h"

// Events pushed by the test, signalled through a pipe so that the notifier's
// socket notifier sees them as it would the udev monitor's.
class CFakeUsbEvents : public CUsbEventSourceIF
{
public:
    explicit CFakeUsbEvents(std::vector<CUsbDeviceEvent> present = {}, bool startOk = true)
        : mPresent(std::move(present)), mStartOk(startOk)
    {
        // Non-blocking, so a read from an empty pipe returns at once. If the pipe fails, both ends
        // are -1 and the destructor closes nothing.
        if (pipe2(mPipe, O_NONBLOCK | O_CLOEXEC) != 0)
            mPipe[0] = mPipe[1] = -1;
    }
    ~CFakeUsbEvents() override
    {
        for (int fd : mPipe)
            if (fd >= 0)
                close(fd);
    }

    void Push(const CUsbDeviceEvent& event)
    {
        mQueue.push_back(event);
        const char byte = 1;
        (void)!write(mPipe[1], &byte, 1);
    }

    bool Start() override { return mStartOk; }
    int Descriptor() const override { return mPipe[0]; }
    bool ReadEvent(CUsbDeviceEvent* event) override
    {
        if (mQueue.empty())
            return false;
        // Takes one byte for each event, matching the one Push wrote, so the descriptor stays
        // readable while events are still queued.
        char byte = 0;
        (void)!read(mPipe[0], &byte, 1);
        *event = mQueue.front();
        mQueue.pop_front();
        return true;
    }
    std::vector<CUsbDeviceEvent> ListDevices() override { return mPresent; }

private:
    std::vector<CUsbDeviceEvent> mPresent;
    bool mStartOk;
    int mPipe[2] = {-1, -1};
    std::deque<CUsbDeviceEvent> mQueue;
};
