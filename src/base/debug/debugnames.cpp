// Severity and group names.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"
#include "base/strings/stringutil.h"

#include <string>
#include <vector>

namespace
{
// Indexed by the severity value, so the order must follow the VYR_DebugSeverity enum, 0 to 7. They
// are std::string objects so that SeverityName can return references to them.
const std::string kSeverityNames[] = {"emergency", "alert",  "assert", "error",
                                      "warning",   "notice", "info",   "debug"};

// The position is the group number: Critical stands at 1 and PnP at 35, as in the enum in debug.h.
// Inserting or removing a name in the middle would shift the ones after it. The list covers 0 to
// 60.
const char* const kFixedGroupNames[] = {
    "VYR_DebugUnit_Unknown",
    "VYR_DebugUnit_Critical",
    "VYR_DebugUnit_DriverGeneric",
    "VYR_DebugUnit_ServiceGeneric",
    "VYR_DebugUnit_UserGeneric",
    "VYR_DebugUnit_VideoGeneric",
    "VYR_DebugUnit_AudioGeneric",
    "VYR_DebugUnit_TimecodeGeneric",
    "VYR_DebugUnit_AncGeneric",
    "VYR_DebugUnit_RoutingGeneric",
    "VYR_DebugUnit_StatsGeneric",
    "VYR_DebugUnit_Enumeration",
    "VYR_DebugUnit_Application",
    "VYR_DebugUnit_QuickTime",
    "VYR_DebugUnit_ControlPanel",
    "VYR_DebugUnit_Watcher",
    "VYR_DebugUnit_Plugins",
    "VYR_DebugUnit_CCLine21Decode",
    "VYR_DebugUnit_CCLine21Encode",
    "VYR_DebugUnit_CC608DataQueue",
    "VYR_DebugUnit_CC608MsgQueue",
    "VYR_DebugUnit_CC608Decode",
    "VYR_DebugUnit_CC608DecodeChannel",
    "VYR_DebugUnit_CC608DecodeScreen",
    "VYR_DebugUnit_CC608Encode",
    "VYR_DebugUnit_CC708Decode",
    "VYR_DebugUnit_CC708Service",
    "VYR_DebugUnit_CC708ServiceBlockQueue",
    "VYR_DebugUnit_CC708Window",
    "VYR_DebugUnit_CC708Encode",
    "VYR_DebugUnit_CCFont",
    "VYR_DebugUnit_SMPTEAnc",
    "VYR_DebugUnit_VyrAncData",
    "VYR_DebugUnit_VyrAncList",
    "VYR_DebugUnit_Testing",
    "VYR_DebugUnit_PnP",
    "VYR_DebugUnit_Persistence",
    "VYR_DebugUnit_Avid",
    "VYR_DebugUnit_DriverInterface",
    "VYR_DebugUnit_FrameRing",
    "VYR_DebugUnit_NMOS",
    "VYR_DebugUnit_App_DiskRead",
    "VYR_DebugUnit_App_DiskWrite",
    "VYR_DebugUnit_App_Decode",
    "VYR_DebugUnit_App_Encode",
    "VYR_DebugUnit_App_DMA",
    "VYR_DebugUnit_App_Screen",
    "VYR_DebugUnit_App_User1",
    "VYR_DebugUnit_App_User2",
    "VYR_DebugUnit_Anc2110Xmit",
    "VYR_DebugUnit_Anc2110Rcv",
    "VYR_DebugUnit_DemoPlayout",
    "VYR_DebugUnit_DemoCapture",
    "VYR_DebugUnit_CSC",
    "VYR_DebugUnit_LUT",
    "VYR_DebugUnit_Cables",
    "VYR_DebugUnit_RPCServer",
    "VYR_DebugUnit_RPCClient",
    "VYR_DebugUnit_Firmware",
    "VYR_DebugUnit_App_Alloc",
    "VYR_DebugUnit_Stream",
};

// Empty until the first successful Open; afterwards it never changes, so
// the references GroupName hands out stay valid.
std::vector<std::string> sGroupNames;
// Set once the list is complete. Readers take no lock; they rely on this flag alone.
std::atomic<bool> sGroupNamesReady{false};

// These fallbacks are objects of the file because the name functions return references, which must
// outlive the call.
const std::string kEmptyName;
const std::string kEmptyGroup = "<empty>";
const std::string kBadGroup = "<bad index>";

// Null for a negative group, one past the list, or any group before the first successful fill. The
// flag is tested first, so the vector's size is not read while another thread is still filling it.
const std::string* GroupEntry(int group)
{
    if (!sGroupNamesReady.load(std::memory_order_acquire) || group < 0 ||
        size_t(group) >= sGroupNames.size())
        return nullptr;
    return &sGroupNames[size_t(group)];
}
} // namespace

// Open calls this under the module lock, which keeps two threads from filling the list at once.
void VyrDebugRegion::FillGroupNames()
{
    if (sGroupNamesReady.load())
        return;
    // An earlier attempt may have thrown halfway, leaving some names in place and the flag unset;
    // starting from an empty list keeps positions equal to group numbers.
    sGroupNames.clear();
    for (const char* name : kFixedGroupNames)
        sGroupNames.push_back(name);
    // Fills the rest up to kPredefinedGroups: from VYR_DebugUnit_Unused_61 to
    // VYR_DebugUnit_Unused_84.
    for (int index = int(sGroupNames.size()); index < int(VyrDebugLayout::kPredefinedGroups);
         ++index)
        sGroupNames.push_back("VYR_DebugUnit_Unused_" + vyr::to_string(index));
    // The release store pairs with the acquire load in GroupEntry: a thread that sees true also
    // sees the finished strings.
    sGroupNamesReady.store(true, std::memory_order_release);
}

const char* VyrDebug::GetSeverityString(int severity)
{
    // The cast turns a negative severity into a very large number (-1 becomes 4294967295), so one
    // comparison refuses both ends.
    if (uint32(severity) > VYR_DebugSeverity_Debug)
        return "severity range error";
    return kSeverityNames[severity].c_str();
}

const std::string& VyrDebug::SeverityName(int severity)
{
    if (uint32(severity) > VYR_DebugSeverity_Debug)
        return kEmptyName;
    return kSeverityNames[severity];
}

// The list outlives the region, so names are still found after Close. Before the first Open every
// group gives the range error.
const char* VyrDebug::GetGroupString(int group)
{
    const std::string* entry = GroupEntry(group);
    if (!entry)
        return "index range error";
    return entry->empty() ? "no label" : entry->c_str();
}

const std::string& VyrDebug::GroupName(int group)
{
    const std::string* entry = GroupEntry(group);
    if (!entry)
        return kBadGroup;
    return entry->empty() ? kEmptyGroup : *entry;
}
