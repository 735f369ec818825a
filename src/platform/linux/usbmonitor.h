#pragma once

#include <optional>
#include <vector>

#include <QByteArray>

#include "platform/linux/portsearch.h"

struct udev;
struct udev_device;
struct udev_monitor;

// One change of a USB device (udev subsystem "usb", devtype "usb_device").
struct CUsbDeviceEvent
{
    enum Action
    {
        kAdd,
        kBind,
        kUnbind,
        kRemove,
        kOther,
    };

    Action action = kOther;
    QByteArray devPath;       // the device's sysfs path below /sys; the same on add and remove
    std::optional<CUsbId> id; // absent when the event does not carry it (most removals)
};

// Where the hot-plug notifier gets its events: the udev monitor, or a fake in
// the tests. Used on one thread only.
class CUsbEventSourceIF
{
public:
    virtual ~CUsbEventSourceIF() = default;

    // Starts listening; false when no events can come.
    virtual bool Start() = 0;
    // A descriptor that polls readable while events wait; valid after Start.
    virtual int Descriptor() const = 0;
    // Takes the next waiting event; false when none waits.
    virtual bool ReadEvent(CUsbDeviceEvent* event) = 0;
    // The USB devices attached now, each as a kAdd event. Called after Start
    // so that no device plugged in between the two goes unseen.
    virtual std::vector<CUsbDeviceEvent> ListDevices() = 0;
};

// The system's USB events through a libudev monitor.
class CUsbMonitor : public CUsbEventSourceIF
{
public:
    CUsbMonitor() = default;
    ~CUsbMonitor() override;

    CUsbMonitor(const CUsbMonitor&) = delete;
    CUsbMonitor& operator=(const CUsbMonitor&) = delete;

    bool Start() override;
    int Descriptor() const override;
    bool ReadEvent(CUsbDeviceEvent* event) override;
    std::vector<CUsbDeviceEvent> ListDevices() override;

private:
    void Stop();

    udev* mContext = nullptr;
    udev_monitor* mMonitor = nullptr;
};

CUsbDeviceEvent::Action UsbActionFromText(const char* action);

// The kernel's PRODUCT value of a usb_device, "vid/pid/bcdDevice" in hex
// without leading zeros; the one place a removal names its id.
std::optional<CUsbId> ParseUsbProductProperty(const char* text);
