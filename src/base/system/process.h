#pragma once

#include "base/vyrtypes.h"

class VyrProcessImpl;

// Process id and a liveness probe for another process.
class VyrProcess
{
public:
    VyrProcess();
    virtual ~VyrProcess();

    VyrProcess(const VyrProcess&) = delete;
    VyrProcess& operator=(const VyrProcess&) = delete;

    static uint64 GetPid();
    // True when a process with this id exists and the caller may signal it.
    static bool IsValid(uint64 pid);
    // Bringing another process to the front is not possible here: both
    // return false and do nothing.
    static bool Activate(uint64 pid);
    static bool Activate(const char* name);

private:
    VyrProcessImpl* mImpl;
};
