/*
 * Finds serial ports that may belong to a converter. FindConverterTtys asks udev for tty devices
 * and keeps those whose USB parent has a matching id, while CPortSearchSettings takes one further
 * id and a list of extra paths from the environment. The parsers accept null, so an absent udev
 * attribute or variable needs no check before the call.
 */
#include "platform/linux/portsearch.h"
#include "base/log/logcategories.h"

#include <cstdlib>
#include <cstring>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <libudev.h>

namespace
{
// -1 for anything else, the terminating null included, which stops a parse at the end of a short
// text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Four hex digits at text, nothing checked after them.
bool ParseHex4(const char* text, uint16* value)
{
    uint16 result = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up by four bits: "6014" goes 0x6, 0x60, 0x601, 0x6014.
        result = static_cast<uint16>((result << 4) | digit);
    }
    *value = result;
    return true;
}
} // namespace

bool ParseUsbHexId(const char* text, uint16* value)
{
    if (text == nullptr || std::strlen(text) != 4)
        return false;
    return ParseHex4(text, value);
}

std::optional<CUsbId> ParseUsbIdPair(const char* text)
{
    // The length is checked first, so index 4 and the four characters from text + 5 exist:
    // "0403:6014" is 4 + 1 + 4 = 9 long.
    if (text == nullptr || std::strlen(text) != 9 || text[4] != ':')
        return std::nullopt;
    CUsbId id;
    if (!ParseHex4(text, &id.vendor) || !ParseHex4(text + 5, &id.product))
        return std::nullopt;
    return id;
}

QStringList ParsePortList(const char* text)
{
    QStringList ports;
    if (text == nullptr)
        return ports;
    // "/dev/pts/3::/tmp/sim" splits into three entries, and the empty middle one is dropped.
    const QByteArray all(text);
    for (const QByteArray& path : all.split(':'))
    {
        if (!path.isEmpty())
            ports << QFile::decodeName(path);
    }
    return ports;
}

#ifndef VYR_DEFAULT_MAKER_USB_ID
#define VYR_DEFAULT_MAKER_USB_ID ""
#endif

CPortSearchSettings CPortSearchSettings::Parse(const char* makerUsbId, const char* extraPorts)
{
    CPortSearchSettings settings;
    settings.makerUsbId = ParseUsbIdPair(makerUsbId);
    if (makerUsbId != nullptr && *makerUsbId != '\0' && !settings.makerUsbId)
        qCDebug(lcSerial, "TRIMDECK_MAKER_USB_ID ignored: not vvvv:pppp hex");
    settings.extraPorts = ParsePortList(extraPorts);
    return settings;
}

const CPortSearchSettings& CPortSearchSettings::FromEnvironment()
{
    // Built once by the lambda, so later changes to the environment have no effect and the
    // missing-path warnings appear once. A missing path is reported but stays in extraPorts.
    static const CPortSearchSettings settings = [] {
        // Without the variable the build's own maker id applies (the one the
        // udev rules file names too).
        const char* makerUsbId = std::getenv("TRIMDECK_MAKER_USB_ID");
        if (makerUsbId == nullptr || *makerUsbId == '\0')
            makerUsbId = VYR_DEFAULT_MAKER_USB_ID;
        CPortSearchSettings parsed = Parse(makerUsbId, std::getenv("TRIMDECK_EXTRA_PORTS"));
        // A mistyped path would otherwise just never be found.
        for (const QString& path : MissingPorts(parsed.extraPorts))
            qCWarning(lcSerial, "TRIMDECK_EXTRA_PORTS: %s does not exist", qUtf8Printable(path));
        return parsed;
    }();
    return settings;
}

QStringList MissingPorts(const QStringList& ports)
{
    QStringList missing;
    for (const QString& path : ports)
        if (!QFileInfo::exists(path))
            missing << path;
    return missing;
}

bool IsConverterUsbId(const CUsbId& id, const std::optional<CUsbId>& makerUsbId)
{
    return id == kFtdiFt232hUsbId || (makerUsbId && id == *makerUsbId);
}

QStringList FindConverterTtys(const std::optional<CUsbId>& makerUsbId)
{
    QStringList ports;
    udev* context = udev_new();
    if (context == nullptr)
    {
        qCDebug(lcSerial, "udev_new failed");
        return ports;
    }
    udev_enumerate* enumerator = udev_enumerate_new(context);
    if (enumerator == nullptr)
    {
        qCDebug(lcSerial, "udev_enumerate_new failed");
        udev_unref(context);
        return ports;
    }
    udev_enumerate_add_match_subsystem(enumerator, "tty");
    const int rc = udev_enumerate_scan_devices(enumerator);
    // A failed scan is logged and the loop then runs over whatever the list holds, possibly
    // nothing.
    if (rc < 0)
        qCDebug(lcSerial, "udev_enumerate_scan_devices failed returned %d", rc);

    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerator))
    {
        udev_device* tty = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (tty == nullptr)
            continue;
        // The parent belongs to tty and goes with it.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
        const char* node = udev_device_get_devnode(tty);
        // A tty with no USB device above it, such as an on-board port, has a null usb and is
        // passed over; a null attribute fails in ParseUsbHexId.
        CUsbId id;
        if (usb != nullptr && node != nullptr &&
            ParseUsbHexId(udev_device_get_sysattr_value(usb, "idVendor"), &id.vendor) &&
            ParseUsbHexId(udev_device_get_sysattr_value(usb, "idProduct"), &id.product) &&
            IsConverterUsbId(id, makerUsbId))
        {
            ports << QFile::decodeName(node);
        }
        // node points into tty, so the release has to come after decodeName has made its own copy.
        udev_device_unref(tty);
    }
    udev_enumerate_unref(enumerator);
    udev_unref(context);
    return ports;
}
