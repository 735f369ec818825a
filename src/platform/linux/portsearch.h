#pragma once

#include <optional>

#include <QStringList>

#include "base/vyrtypes.h"

// Finding the converters' serial ports on Linux: libudev's tty devices with
// the USB id of the nearest usb_device above them, plus the extra ports a
// simulator or a test rig names in the environment.

struct CUsbId
{
    uint16 vendor = 0;
    uint16 product = 0;

    bool operator==(const CUsbId& other) const
    {
        return vendor == other.vendor && product == other.product;
    }
};

// The FT232H bridge used on the converters' boards; always matched.
constexpr CUsbId kFtdiFt232hUsbId{0x0403, 0x6014};

// What the port search looks for beyond the FTDI bridge, and where.
struct CPortSearchSettings
{
    std::optional<CUsbId> makerUsbId; // TRIMDECK_MAKER_USB_ID, else the build's default
    QStringList extraPorts;           // from TRIMDECK_EXTRA_PORTS

    // Builds the settings from the two variables' texts (either may be null).
    // A maker id that is not exactly "vvvv:pppp" in hex is ignored.
    static CPortSearchSettings Parse(const char* makerUsbId, const char* extraPorts);

    // The process's own settings, read from the environment on first use and
    // kept for the life of the process.
    static const CPortSearchSettings& FromEnvironment();
};

// Exactly four hex digits, as udev gives idVendor and idProduct.
bool ParseUsbHexId(const char* text, uint16* value);

// "vvvv:pppp", each part four hex digits.
std::optional<CUsbId> ParseUsbIdPair(const char* text);

// Colon-separated paths; empty entries are dropped.
QStringList ParsePortList(const char* text);

// The paths of ports that are not there, in list order.
QStringList MissingPorts(const QStringList& ports);

bool IsConverterUsbId(const CUsbId& id, const std::optional<CUsbId>& makerUsbId);

// Device nodes of the tty devices behind a converter's USB id, in udev's order.
QStringList FindConverterTtys(const std::optional<CUsbId>& makerUsbId);
