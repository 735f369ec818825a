/*
 * Feeds USB device changes to the notifier from a libudev monitor. Start opens a udev context and
 * a netlink monitor filtered to whole USB devices; after that the owner polls Descriptor, takes
 * events with ReadEvent until it returns false, and can ask ListDevices for what is attached. Both
 * build the same CUsbDeviceEvent, with its id found by DeviceUsbId. Start has to succeed first:
 * before that the others return -1, false or an empty list.
 */
#include "platform/linux/usbmonitor.h"
#include "base/log/logcategories.h"

#include <cstring>

#include <QDebug>
#include <libudev.h>

namespace
{
// Up to four hex digits ending at separator; advances text past it.
bool TakeHexField(const char*& text, char separator, uint16* value)
{
    // text is taken by reference, so successive calls walk along one string. With "403/6014/900"
    // the first call yields 0x403 and leaves text at "6014/900".
    uint32 result = 0;
    int digits = 0;
    for (; *text != '\0' && *text != separator; ++text, ++digits)
    {
        const char c = *text;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // A fifth digit fails here, which keeps result within 16 bits.
        if (digit < 0 || digits == 4)
            return false;
        result = (result << 4) | static_cast<uint32>(digit);
    }
    if (digits == 0 || *text != separator)
        return false;
    // When the separator is the null itself, text stays on it instead of stepping past the end of
    // the string.
    if (*text != '\0')
        ++text;
    *value = static_cast<uint16>(result);
    return true;
}

// The id of a device still in sysfs, else the one its event names.
std::optional<CUsbId> DeviceUsbId(udev_device* device)
{
    // After a removal the sysfs attributes can no longer be read, so the parse fails and the
    // event's PRODUCT decides. A vendor parsed without its product is discarded.
    CUsbId id;
    if (ParseUsbHexId(udev_device_get_sysattr_value(device, "idVendor"), &id.vendor) &&
        ParseUsbHexId(udev_device_get_sysattr_value(device, "idProduct"), &id.product))
    {
        return id;
    }
    return ParseUsbProductProperty(udev_device_get_property_value(device, "PRODUCT"));
}
} // namespace

CUsbDeviceEvent::Action UsbActionFromText(const char* action)
{
    if (action == nullptr)
        return CUsbDeviceEvent::kOther;
    if (std::strcmp(action, "add") == 0)
        return CUsbDeviceEvent::kAdd;
    if (std::strcmp(action, "bind") == 0)
        return CUsbDeviceEvent::kBind;
    if (std::strcmp(action, "unbind") == 0)
        return CUsbDeviceEvent::kUnbind;
    if (std::strcmp(action, "remove") == 0)
        return CUsbDeviceEvent::kRemove;
    return CUsbDeviceEvent::kOther;
}

std::optional<CUsbId> ParseUsbProductProperty(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    CUsbId id;
    // The release is not returned, but it must be there and be valid hex: "403/6014" alone gives
    // no id.
    uint16 release = 0;
    if (!TakeHexField(text, '/', &id.vendor) || !TakeHexField(text, '/', &id.product) ||
        !TakeHexField(text, '\0', &release))
    {
        return std::nullopt;
    }
    return id;
}

CUsbMonitor::~CUsbMonitor()
{
    Stop();
}

void CUsbMonitor::Stop()
{
    // Each pointer is checked, so this also cleans up after a Start that failed half-way; clearing
    // them below makes a second call harmless.
    if (mMonitor != nullptr)
        udev_monitor_unref(mMonitor);
    if (mContext != nullptr)
        udev_unref(mContext);
    mMonitor = nullptr;
    mContext = nullptr;
}

bool CUsbMonitor::Start()
{
    Stop();
    mContext = udev_new();
    if (mContext == nullptr)
    {
        qCDebug(lcSerial, "udev_new failed");
        return false;
    }
    // Events after udevd has handled them, so that the device's node and
    // attributes are in place when the main window looks for its port.
    mMonitor = udev_monitor_new_from_netlink(mContext, "udev");
    if (mMonitor == nullptr)
    {
        qCDebug(lcSerial, "udev_monitor_new_from_netlink failed");
        Stop();
        return false;
    }
    // The filter goes in before receiving starts; otherwise events of other devices could already
    // be queued.
    int rc = udev_monitor_filter_add_match_subsystem_devtype(mMonitor, "usb", "usb_device");
    if (rc >= 0)
        rc = udev_monitor_enable_receiving(mMonitor);
    if (rc < 0)
    {
        qCDebug(lcSerial, "udev monitor set-up failed returned %d", rc);
        Stop();
        return false;
    }
    return true;
}

int CUsbMonitor::Descriptor() const
{
    return mMonitor != nullptr ? udev_monitor_get_fd(mMonitor) : -1;
}

bool CUsbMonitor::ReadEvent(CUsbDeviceEvent* event)
{
    if (mMonitor == nullptr)
        return false;
    // The monitor's socket does not block: null once the queue is empty.
    udev_device* device = udev_monitor_receive_device(mMonitor);
    if (device == nullptr)
        return false;
    event->action = UsbActionFromText(udev_device_get_action(device));
    // QByteArray copies the text, which belongs to device and goes with the unref below.
    event->devPath = QByteArray(udev_device_get_devpath(device));
    event->id = DeviceUsbId(device);
    udev_device_unref(device);
    return true;
}

std::vector<CUsbDeviceEvent> CUsbMonitor::ListDevices()
{
    std::vector<CUsbDeviceEvent> devices;
    if (mContext == nullptr)
        return devices;
    udev_enumerate* enumerator = udev_enumerate_new(mContext);
    if (enumerator == nullptr)
    {
        qCDebug(lcSerial, "udev_enumerate_new failed");
        return devices;
    }
    udev_enumerate_add_match_subsystem(enumerator, "usb");
    // USB interfaces share the subsystem; the DEVTYPE match leaves whole devices.
    udev_enumerate_add_match_property(enumerator, "DEVTYPE", "usb_device");
    const int rc = udev_enumerate_scan_devices(enumerator);
    if (rc < 0)
        qCDebug(lcSerial, "udev_enumerate_scan_devices failed returned %d", rc);

    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerator))
    {
        udev_device* device =
            udev_device_new_from_syspath(mContext, udev_list_entry_get_name(entry));
        // The device may have been unplugged since the scan.
        if (device == nullptr)
            continue;
        CUsbDeviceEvent present;
        present.action = CUsbDeviceEvent::kAdd;
        present.devPath = QByteArray(udev_device_get_devpath(device));
        present.id = DeviceUsbId(device);
        devices.push_back(present);
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerator);
    return devices;
}
