/*
 * Specialises DeviceNotifier for converters by supplying the USB id test; installing and the
 * handling of arrivals and removals pass to the base class, with log lines around them.
 */
#include "platform/tovrexnotifier.h"
#include "base/log/logcategories.h"

#include <cstdio>

// The maker's id is copied from search once and is const, so later changes to the settings do not
// alter what matches.
TovrexNotifier::TovrexNotifier(DeviceClientCallback callback, void* refcon,
                               const CPortSearchSettings& search)
    : DeviceNotifier(callback, refcon), mMakerUsbId(search.makerUsbId)
{
}

bool TovrexNotifier::Install(std::unique_ptr<CUsbEventSourceIF> source)
{
    // The second figure is not a list's length: it is 1 when already installed, else 0.
    qCDebug(lcSerial,
            "TovrexNotifier::%s On entry: deviceInterestList.size=%ld, "
            "deviceMatchList.size=%ld",
            "Install", KnownDeviceCount(), IsInstalled() ? 1L : 0L);
    // Ownership of source leaves here whatever the result, so another attempt needs a new source.
    if (!DeviceNotifier::Install(std::move(source)))
    {
        qCDebug(lcSerial, "TovrexNotifier::%s: USB event monitor failed", "Install");
        return false;
    }
    qCDebug(lcSerial,
            "TovrexNotifier::%s: On exit: callback installed, deviceInterestList.size=%ld, "
            "deviceMatchList.size=%ld",
            "Install", KnownDeviceCount(), 1L);
    return true;
}

bool TovrexNotifier::MatchesDevice(const CUsbId& id) const
{
    return IsConverterUsbId(id, mMakerUsbId);
}

void TovrexNotifier::DeviceAdded()
{
    qCDebug(lcSerial, "TovrexNotifier::%s Calling base class %s", "DeviceAdded", "DeviceAdded");
    DeviceNotifier::DeviceAdded();
}

void TovrexNotifier::DeviceRemoved()
{
    qCDebug(lcSerial, "TovrexNotifier::%s Calling base class %s", "DeviceRemoved", "DeviceRemoved");
    DeviceNotifier::DeviceRemoved();
}
