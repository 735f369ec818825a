#pragma once

#include <memory>
#include <set>

#include <QByteArray>
#include <QTimer>

#include "platform/linux/usbmonitor.h"

class QSocketNotifier;

// Messages to the client callback.
enum : unsigned long
{
    kDeviceAddedMessage = 0xAA1,   // one or more watched devices have appeared
    kDeviceRemovedMessage = 0xAA2, // one or more watched devices have gone away
};

using DeviceClientCallback = void (*)(unsigned long message, void* refcon);

// Watches USB devices being plugged in and pulled out and tells one client
// callback, once per burst: every event within the coalescing delay of the
// first makes one message, so that a device's add and bind, or a hub full of
// converters, start one discovery and not several. Which devices count is the
// subclass's MatchesDevice.
//
// Events come through the Qt event loop of the thread that calls Install;
// Install, Uninstall and destruction belong on that thread (the GUI thread).
// The devices attached at Install are remembered but not announced: whoever
// installs the notifier looks for them itself.
class DeviceNotifier
{
public:
    static constexpr int kDefaultCoalesceMs = 250;

    DeviceNotifier(DeviceClientCallback callback, void* refcon);
    virtual ~DeviceNotifier();

    DeviceNotifier(const DeviceNotifier&) = delete;
    DeviceNotifier& operator=(const DeviceNotifier&) = delete;

    // Starts watching through source (null: the system's udev monitor).
    // False when no events can come; the program still finds converters by
    // its own discovery then.
    virtual bool Install(std::unique_ptr<CUsbEventSourceIF> source = nullptr);
    // Stops watching; messages not yet delivered are dropped.
    virtual void Uninstall();
    virtual void SetCallback(DeviceClientCallback callback, void* refcon);

    // For tests; takes effect from the next burst.
    void SetCoalesceDelay(int milliseconds);
    bool IsInstalled() const { return mSource != nullptr; }

protected:
    // Whether a device of this id is one to watch. The base watches none.
    virtual bool MatchesDevice(const CUsbId& id) const;
    // End of a burst of arrivals or removals: tell the client.
    virtual void DeviceAdded();
    virtual void DeviceRemoved();

    // Watched devices attached now, as far as the events tell.
    long KnownDeviceCount() const { return static_cast<long>(mKnownDevices.size()); }

private:
    void ReadEvents();
    void HandleEvent(const CUsbDeviceEvent& event);
    void Notify(unsigned long message, const char* operation, const char* what);

    void* mRefcon;
    DeviceClientCallback mCallback;
    int mCoalesceMs = kDefaultCoalesceMs;
    std::unique_ptr<CUsbEventSourceIF> mSource;
    std::unique_ptr<QSocketNotifier> mSocketNotifier;
    QTimer mAddedTimer;
    QTimer mRemovedTimer;
    std::set<QByteArray> mKnownDevices; // devpaths: a removal carries no attributes to match
};
