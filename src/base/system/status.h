#pragma once

#include "base/vyrtypes.h"

#include <string>

// Result of every base-library operation: 0 success, 1 a true answer,
// negative values failures.
enum VyrStatus : int32
{
    VYR_STATUS_SUCCESS = 0,
    VYR_STATUS_TRUE = 1,
    VYR_STATUS_FAIL = -1,
    VYR_STATUS_UNKNOWN = -2,
    VYR_STATUS_TIMEOUT = -3,
    VYR_STATUS_RANGE = -4,
    VYR_STATUS_INITIALIZE = -5,
    VYR_STATUS_NULL = -6,
    VYR_STATUS_OPEN = -7,
    VYR_STATUS_IO = -8,
    VYR_STATUS_DISABLED = -9,
    VYR_STATUS_BUSY = -10,
    VYR_STATUS_BAD_PARAM = -11,
    VYR_STATUS_FEATURE = -12,
    VYR_STATUS_UNSUPPORTED = -13,
    VYR_STATUS_READONLY = -14,
    VYR_STATUS_WRITEONLY = -15,
    VYR_STATUS_MEMORY = -16,
    VYR_STATUS_ALIGN = -17,
    VYR_STATUS_FLUSH = -18,
    VYR_STATUS_NOINPUT = -19,
    VYR_STATUS_SURPRISE_REMOVAL = -20,
    VYR_STATUS_NOT_FOUND = -21,
    VYR_STATUS_NOBUFFER = -100,
    VYR_STATUS_INVALID_TIME = -101,
    VYR_STATUS_NOSTREAM = -102,
    VYR_STATUS_TIMEEXPIRED = -103,
    VYR_STATUS_BADBUFFERCOUNT = -104,
    VYR_STATUS_BADBUFFERSIZE = -105,
    VYR_STATUS_STREAMCONFLICT = -106,
    VYR_STATUS_NOTINITIALIZED = -107,
    VYR_STATUS_STREAMRUNNING = -108,
    VYR_STATUS_REBOOT = -109,
    VYR_STATUS_POWER_CYCLE = -110,
};

// The code's name ("VYR_STATUS_TIMEOUT") or, with humanReadable, its text
// ("Timed Out"); "<bad VyrStatus>" for a value without a name.
std::string VyrStatusToString(VyrStatus status, bool humanReadable);
