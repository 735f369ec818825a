#include "base/system/process.h"

#include <climits>
#include <csignal>
#include <unistd.h>

class VyrProcessImpl
{
public:
    virtual ~VyrProcessImpl() = default;
};

VyrProcess::VyrProcess() : mImpl(new VyrProcessImpl) {}

VyrProcess::~VyrProcess()
{
    delete mImpl;
}

uint64 VyrProcess::GetPid()
{
    return uint64(int64(getpid()));
}

bool VyrProcess::IsValid(uint64 pid)
{
    // kill() reads 0 as "my process group" and negative ids as groups or
    // "everyone": none of them names one process.
    if (pid == 0 || pid > uint64(INT_MAX))
        return false;
    return kill(pid_t(pid), 0) == 0;
}

bool VyrProcess::Activate(uint64)
{
    return false;
}

bool VyrProcess::Activate(const char*)
{
    return false;
}
