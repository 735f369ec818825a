// The destination masks saved to and restored from a text file that
// debugging tools exchange.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"

#include <cstdio>

using namespace VyrDebugLayout;
using VyrDebugRegion::Use;

VyrStatus VyrDebug::SaveState(const std::string& path)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return VYR_STATUS_FAIL;

    // RestoreState reads these two lines first and in this order.
    fprintf(file, "VyrDebugVersion: %d\n", int(use.Header()->layoutVersion));
    fprintf(file, "VyrDebugStateFileVersion: %d\n", kStateFileVersion);
    const uint32* destinations = DestinationsOf(use.Region());
    for (uint32 group = 0; group < kGroupCount; ++group)
    {
        const uint32 mask = destinations[group];
        if (mask == 0)
            continue;
        // Group 5 with mask 0x1F ends its line in "5 : 0000001f": the group is decimal, the mask
        // hexadecimal.
        fprintf(file, "%s: %6d : %08x\n",
                group < kPredefinedGroups ? "GroupDestination" : "CustomGroupDestination",
                int(group), mask);
    }
    // Closing writes out what is still buffered, so a failure here counts as a failed save.
    const bool written = fclose(file) == 0;
    return written ? VYR_STATUS_SUCCESS : VYR_STATUS_FAIL;
}

VyrStatus VyrDebug::RestoreState(const std::string& path)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return VYR_STATUS_FAIL;

    int layoutVersion = 0;
    int fileVersion = 0;
    // Both versions must match exactly before any mask is touched, so a refused file changes
    // nothing.
    if (fscanf(file, " VyrDebugVersion: %d", &layoutVersion) != 1 ||
        layoutVersion != int(use.Header()->layoutVersion) ||
        fscanf(file, " VyrDebugStateFileVersion: %d", &fileVersion) != 1 ||
        fileVersion != kStateFileVersion)
    {
        fclose(file);
        return VYR_STATUS_FAIL;
    }

    uint32* destinations = DestinationsOf(use.Region());
    for (;;)
    {
        int group = 0;
        unsigned int mask = 0;
        // The labels differ in their first letter, so a failed first scan consumes nothing of the
        // label and the second can try the same line. A line that fits neither ends the loop, as
        // the end of the file does.
        if (fscanf(file, " GroupDestination: %d : %x", &group, &mask) != 2 &&
            fscanf(file, " CustomGroupDestination: %d : %x", &group, &mask) != 2)
            break;
        // The cast turns a negative group into a huge number, so one comparison checks both ends.
        if (uint32(group) <= kMaxGroup)
            destinations[group] = mask;
    }
    fclose(file);
    return VYR_STATUS_SUCCESS;
}
