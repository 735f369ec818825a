/*
 * Turns a status code into its constant's name or a short readable text. A constant table pairs
 * each code with both strings, and the one lookup function scans it from the top until a code
 * matches. Nothing here changes at run time, so calls from several threads need no lock.
 */
#include "base/system/status.h"

namespace
{
// One table row. The pointers refer to string literals, which last as long as the program, so a
// row owns nothing.
struct StatusName
{
    VyrStatus status;
    const char* code;
    const char* text;
};

// Rows are found by value, not by position, because the codes jump from -21 to -100 and cannot
// serve as an index. A code added to the enum needs a row here too, or it prints as the fallback
// text.
const StatusName kStatusNames[] = {
    {VYR_STATUS_SUCCESS, "VYR_STATUS_SUCCESS", "Success"},
    {VYR_STATUS_TRUE, "VYR_STATUS_TRUE", "True"},
    {VYR_STATUS_FAIL, "VYR_STATUS_FAIL", "Failed"},
    {VYR_STATUS_UNKNOWN, "VYR_STATUS_UNKNOWN", "Unknown Error"},
    {VYR_STATUS_TIMEOUT, "VYR_STATUS_TIMEOUT", "Timed Out"},
    {VYR_STATUS_RANGE, "VYR_STATUS_RANGE", "Out Of Range"},
    {VYR_STATUS_INITIALIZE, "VYR_STATUS_INITIALIZE", "Initialize"},
    {VYR_STATUS_NULL, "VYR_STATUS_NULL", "Null"},
    {VYR_STATUS_OPEN, "VYR_STATUS_OPEN", "Not Open"},
    {VYR_STATUS_IO, "VYR_STATUS_IO", "I/O Error"},
    {VYR_STATUS_DISABLED, "VYR_STATUS_DISABLED", "Disabled"},
    {VYR_STATUS_BUSY, "VYR_STATUS_BUSY", "Busy"},
    {VYR_STATUS_BAD_PARAM, "VYR_STATUS_BAD_PARAM", "Bad Param"},
    {VYR_STATUS_FEATURE, "VYR_STATUS_FEATURE", "Feature"},
    {VYR_STATUS_UNSUPPORTED, "VYR_STATUS_UNSUPPORTED", "Unsupported"},
    {VYR_STATUS_READONLY, "VYR_STATUS_READONLY", "Read-Only"},
    {VYR_STATUS_WRITEONLY, "VYR_STATUS_WRITEONLY", "Write-Only"},
    {VYR_STATUS_MEMORY, "VYR_STATUS_MEMORY", "Out Of Memory"},
    {VYR_STATUS_ALIGN, "VYR_STATUS_ALIGN", "Misaligned"},
    {VYR_STATUS_FLUSH, "VYR_STATUS_FLUSH", "Flush"},
    {VYR_STATUS_NOINPUT, "VYR_STATUS_NOINPUT", "No Input"},
    {VYR_STATUS_SURPRISE_REMOVAL, "VYR_STATUS_SURPRISE_REMOVAL", "Surprise Removal"},
    {VYR_STATUS_NOT_FOUND, "VYR_STATUS_NOT_FOUND", "Not Found"},
    {VYR_STATUS_NOBUFFER, "VYR_STATUS_NOBUFFER", "No Buffer"},
    {VYR_STATUS_INVALID_TIME, "VYR_STATUS_INVALID_TIME", "Invalid Time"},
    {VYR_STATUS_NOSTREAM, "VYR_STATUS_NOSTREAM", "No Stream"},
    {VYR_STATUS_TIMEEXPIRED, "VYR_STATUS_TIMEEXPIRED", "Time Expired"},
    {VYR_STATUS_BADBUFFERCOUNT, "VYR_STATUS_BADBUFFERCOUNT", "Bad Buffer Count"},
    {VYR_STATUS_BADBUFFERSIZE, "VYR_STATUS_BADBUFFERSIZE", "Bad Buffer Size"},
    {VYR_STATUS_STREAMCONFLICT, "VYR_STATUS_STREAMCONFLICT", "Stream Conflict"},
    {VYR_STATUS_NOTINITIALIZED, "VYR_STATUS_NOTINITIALIZED", "Uninitialized"},
    {VYR_STATUS_STREAMRUNNING, "VYR_STATUS_STREAMRUNNING", "Stream Running"},
    {VYR_STATUS_REBOOT, "VYR_STATUS_REBOOT", "Reboot"},
    {VYR_STATUS_POWER_CYCLE, "VYR_STATUS_POWER_CYCLE", "Power Cycle"},
};
} // namespace

std::string VyrStatusToString(VyrStatus status, bool humanReadable)
{
    for (const StatusName& name : kStatusNames)
    {
        if (name.status == status)
            return humanReadable ? name.text : name.code;
    }
    // Reached by a value without a row, for example -50, which lies in the gap between -21 and
    // -100.
    return "<bad VyrStatus>";
}
