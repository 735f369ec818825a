/*
 * Turns a stream of USB device events into two callback messages, one for arrivals and one for
 * removals, each sent once per burst. Install starts an event source, notes the matching devices
 * already attached and hooks the source's descriptor to the Qt event loop. From there ReadEvents
 * drains the source, HandleEvent filters by known path and by MatchesDevice, and a single-shot
 * timer for each direction ends in Notify. The set of known paths ties these steps together: it
 * tells repeats from news and lets a removal without an id be recognised.
 */
#include "platform/devicenotifier.h"

#include <QSocketNotifier>

#include "base/debug/debug.h"

namespace
{
// The name debugging tools know this notifier's reports by.
constexpr const char* kReportFile = "pnp/mac/devicenotifier";

// Widened to unsigned long long because that is what %llx in the report formats reads.
unsigned long long Address(const void* pointer)
{
    return static_cast<unsigned long long>(reinterpret_cast<quintptr>(pointer));
}

// A function pointer does not convert to const void*, so the callback needs its own overload.
unsigned long long Address(DeviceClientCallback callback)
{
    return static_cast<unsigned long long>(reinterpret_cast<quintptr>(callback));
}
} // namespace

DeviceNotifier::DeviceNotifier(DeviceClientCallback callback, void* refcon)
    : mRefcon(refcon), mCallback(callback)
{
    // Precise, so that a removal and an arrival in one burst keep their order.
    for (QTimer* timer : {&mAddedTimer, &mRemovedTimer})
    {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    QObject::connect(&mAddedTimer, &QTimer::timeout, &mAddedTimer, [this] { DeviceAdded(); });
    QObject::connect(&mRemovedTimer, &QTimer::timeout, &mRemovedTimer, [this] { DeviceRemoved(); });
}

DeviceNotifier::~DeviceNotifier()
{
    // Qualified because the subclass part is already gone at this point; a virtual call could not
    // reach an override from here.
    DeviceNotifier::Uninstall();
    mCallback = nullptr;
    mRefcon = nullptr;
}

void DeviceNotifier::SetCallback(DeviceClientCallback callback, void* refcon)
{
    mCallback = callback;
    mRefcon = refcon;
}

void DeviceNotifier::SetCoalesceDelay(int milliseconds)
{
    // Zero still merges events: the timer fires on a later pass of the event loop, after
    // ReadEvents has drained what was waiting.
    mCoalesceMs = milliseconds < 0 ? 0 : milliseconds;
}

bool DeviceNotifier::MatchesDevice(const CUsbId&) const
{
    return false;
}

bool DeviceNotifier::Install(std::unique_ptr<CUsbEventSourceIF> source)
{
    VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Debug, kReportFile, __LINE__,
                     "Ins-%016llx: Install: On entry: deviceInterestList.size=%ld, "
                     "deviceMatchList.size=%ld",
                     Address(this), KnownDeviceCount(), IsInstalled() ? 1L : 0L);
    Uninstall();
    if (source == nullptr)
        source = std::make_unique<CUsbMonitor>();
    // source stays local until it has started, so a failure leaves mSource null and IsInstalled
    // false, with any earlier source already taken down by Uninstall.
    if (!source->Start() || source->Descriptor() < 0)
    {
        VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Error, kReportFile, __LINE__,
                         "Ins-%016llx: Install: USB event monitor failed", Address(this));
        return false;
    }
    mSource = std::move(source);

    // Remembered so that their removal is known; their arrival is not news.
    for (const CUsbDeviceEvent& present : mSource->ListDevices())
    {
        if (!present.devPath.isEmpty() && present.id && MatchesDevice(*present.id))
            mKnownDevices.insert(present.devPath);
    }

    mSocketNotifier =
        std::make_unique<QSocketNotifier>(mSource->Descriptor(), QSocketNotifier::Read);
    // The notifier is its own context object, so resetting it in Uninstall also ends this
    // connection.
    QObject::connect(mSocketNotifier.get(), &QSocketNotifier::activated, mSocketNotifier.get(),
                     [this] { ReadEvents(); });

    VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Info, kReportFile, __LINE__,
                     "Ins-%016llx: Install: On exit: callback installed, "
                     "deviceInterestList.size=%ld, deviceMatchList.size=%ld",
                     Address(this), KnownDeviceCount(), 1L);
    return true;
}

void DeviceNotifier::Uninstall()
{
    VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Debug, kReportFile, __LINE__,
                     "Ins-%016llx: Uninstall: On entry: m_deviceInterestList.size()=%ld, "
                     "m_deviceMatchList.size()=%ld",
                     Address(this), KnownDeviceCount(), IsInstalled() ? 1L : 0L);
    mAddedTimer.stop();
    mRemovedTimer.stop();
    // The notifier goes before the descriptor it watches.
    mSocketNotifier.reset();
    mSource.reset();
    mKnownDevices.clear();
    VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Info, kReportFile, __LINE__,
                     "Ins-%016llx: Uninstall: On exit: callback removed, "
                     "m_deviceInterestList.size()=%ld, m_deviceMatchList.size()=%ld",
                     Address(this), 0L, 0L);
}

void DeviceNotifier::ReadEvents()
{
    CUsbDeviceEvent event;
    while (mSource != nullptr && mSource->ReadEvent(&event))
        HandleEvent(event);
}

void DeviceNotifier::HandleEvent(const CUsbDeviceEvent& event)
{
    if (event.devPath.isEmpty())
        return;
    const bool known = mKnownDevices.count(event.devPath) != 0;
    switch (event.action)
    {
    case CUsbDeviceEvent::kAdd:
    case CUsbDeviceEvent::kBind:
        // A bind follows its add; an add of a known path was already seen at Install.
        if (known || !event.id || !MatchesDevice(*event.id))
            return;
        mKnownDevices.insert(event.devPath);
        // A running timer is left alone, so a steady stream of events cannot put the message off.
        // At 250 ms: an add at 0 starts the timer, its bind at 5 is dropped as known, a second
        // device at 100 finds the timer active, and one message goes out at 250.
        if (!mAddedTimer.isActive())
            mAddedTimer.start(mCoalesceMs);
        return;
    case CUsbDeviceEvent::kUnbind:
    case CUsbDeviceEvent::kRemove:
        // The unbind comes just before the remove; both belong to one removal.
        if (!known && !(event.id && MatchesDevice(*event.id)))
            return;
        // An unbind keeps the path in the set, so that the remove after it still counts as known
        // even when it carries no id.
        if (event.action == CUsbDeviceEvent::kRemove)
            mKnownDevices.erase(event.devPath);
        if (!mRemovedTimer.isActive())
            mRemovedTimer.start(mCoalesceMs);
        return;
    case CUsbDeviceEvent::kOther:
        return;
    }
}

void DeviceNotifier::DeviceAdded()
{
    Notify(kDeviceAddedMessage, "DeviceAdded", "Device added");
}

void DeviceNotifier::DeviceRemoved()
{
    Notify(kDeviceRemovedMessage, "DeviceRemoved", "Device removed");
}

void DeviceNotifier::Notify(unsigned long message, const char* operation, const char* what)
{
    VyrDebug::Report(VYR_DebugUnit_PnP, VYR_DebugSeverity_Info, kReportFile, __LINE__,
                     "Ins-%016llx: %s: %s, calling DeviceClientCallback Ins-%016llx", Address(this),
                     operation, what, Address(mCallback));
    if (mCallback != nullptr)
        mCallback(message, mRefcon);
}
