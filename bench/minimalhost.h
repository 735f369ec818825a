#pragma once

// The least a host can do for one exchange with a converter on a
// pseudo-terminal: drop stale input, write the frame, then wait and read
// until the reply its header announces is whole. The reference the
// benchmarks measure the program's exchanges against.

#include <QString>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "base/vyrtypes.h"

class CMinimalHost
{
public:
    explicit CMinimalHost(const QString& path)
    {
        mFd = open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings{};
        if (mFd >= 0 && tcgetattr(mFd, &settings) == 0)
        {
            cfmakeraw(&settings);
            settings.c_cc[VMIN] = 0;
            settings.c_cc[VTIME] = 0;
            cfsetspeed(&settings, B3000000);
            tcsetattr(mFd, TCSANOW, &settings);
        }
    }
    ~CMinimalHost()
    {
        if (mFd >= 0)
            close(mFd);
    }
    CMinimalHost(const CMinimalHost&) = delete;
    CMinimalHost& operator=(const CMinimalHost&) = delete;

    bool IsOpen() const { return mFd >= 0; }

    bool Exchange(const std::vector<uint8>& frame)
    {
        tcflush(mFd, TCIFLUSH);
        if (write(mFd, frame.data(), frame.size()) != ssize_t(frame.size()))
            return false;
        size_t got = 0;
        size_t whole = 4;
        while (got < whole)
        {
            pollfd wait{mFd, POLLIN, 0};
            if (poll(&wait, 1, 2000) <= 0)
                return false;
            const ssize_t n = read(mFd, mReply + got, sizeof(mReply) - got);
            if (n <= 0)
                return false;
            got += size_t(n);
            if (got >= 3)
                whole = std::max<size_t>(4, size_t(mReply[1]) << 8 | mReply[2]);
        }
        return true;
    }

private:
    int mFd = -1;
    uint8 mReply[65536];
};
