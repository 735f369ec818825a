#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The id of a process that has ended and been reaped: it runs no process
// (until the system hands it out again, which takes a while). -1 when no
// process could be made.
inline pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    return child > 0 && waitpid(child, nullptr, 0) == child ? child : -1;
}
