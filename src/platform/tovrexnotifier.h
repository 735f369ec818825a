#pragma once

#include "platform/devicenotifier.h"
#include "platform/linux/portsearch.h"

// The converters' notifier: USB devices with the maker's own id or the FTDI
// FT232H bridge's, the same pair the port search looks for.
class TovrexNotifier : public DeviceNotifier
{
public:
    // search names the maker's id; the process's environment unless a test
    // hands in its own.
    TovrexNotifier(DeviceClientCallback callback, void* refcon,
                   const CPortSearchSettings& search = CPortSearchSettings::FromEnvironment());

    bool Install(std::unique_ptr<CUsbEventSourceIF> source = nullptr) override;

protected:
    bool MatchesDevice(const CUsbId& id) const override;
    void DeviceAdded() override;
    void DeviceRemoved() override;

private:
    const std::optional<CUsbId> mMakerUsbId;
};
