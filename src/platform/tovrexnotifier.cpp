#include "platform/tovrexnotifier.h"

#include <cstdio>

TovrexNotifier::TovrexNotifier(DeviceClientCallback callback, void* refcon,
                               const CPortSearchSettings& search)
    : DeviceNotifier(callback, refcon), mMakerUsbId(search.makerUsbId)
{
}

bool TovrexNotifier::Install(std::unique_ptr<CUsbEventSourceIF> source)
{
    std::printf("TovrexNotifier::%s On entry: deviceInterestList.size=%ld, "
                "deviceMatchList.size=%ld\n",
                "Install", KnownDeviceCount(), IsInstalled() ? 1L : 0L);
    if (!DeviceNotifier::Install(std::move(source)))
    {
        std::printf("TovrexNotifier::%s: USB event monitor failed\n", "Install");
        std::fflush(stdout);
        return false;
    }
    std::printf("TovrexNotifier::%s: On exit: callback installed, deviceInterestList.size=%ld, "
                "deviceMatchList.size=%ld\n",
                "Install", KnownDeviceCount(), 1L);
    std::fflush(stdout);
    return true;
}

bool TovrexNotifier::MatchesDevice(const CUsbId& id) const
{
    return IsConverterUsbId(id, mMakerUsbId);
}

void TovrexNotifier::DeviceAdded()
{
    std::printf("TovrexNotifier::%s Calling base class %s\n", "DeviceAdded", "DeviceAdded");
    std::fflush(stdout);
    DeviceNotifier::DeviceAdded();
}

void TovrexNotifier::DeviceRemoved()
{
    std::printf("TovrexNotifier::%s Calling base class %s\n", "DeviceRemoved", "DeviceRemoved");
    std::fflush(stdout);
    DeviceNotifier::DeviceRemoved();
}
