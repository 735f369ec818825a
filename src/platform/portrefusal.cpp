/*
 * Maps the errno kept from an open attempt to a translated sentence; the overload taking a serial
 * port only gathers that errno and the port's path and hands both on.
 */
#include "platform/portrefusal.h"

#include <cerrno>

#include <QCoreApplication>

#include "protocol/serialif.h"

QString PortRefusalText(int error, const QString& path)
{
    const QString device = path.isEmpty() ? QCoreApplication::translate("Port", "the converter's port") : path;
    switch (error)
    {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("Port",
                                           "No permission to open %1: see Help > Converter access")
            .arg(device);
    case EBUSY:
        return QCoreApplication::translate("Port", "%1 is in use by another program").arg(device);
    // Error 0, which MacSerialIF keeps after a successful open or an index out of range, ends here
    // too, as does ENOENT.
    default:
        return QString();
    }
}

QString PortRefusalText(const CSerialIF& serial, int index)
{
    // The error belongs to the last open attempt whatever index says, so pass the index just
    // tried; another would name the wrong device.
    return PortRefusalText(serial.GetLastOpenError(), serial.GetSerialPortPath(index));
}

QString ConverterAccessText()
{
    return QCoreApplication::translate(
        "Port",
        "The converter is connected by USB and appears as a serial port (/dev/ttyUSB0 or "
        "similar). If it is connected but not listed, or the system refuses its port:\n\n"
        "- install the udev rules (70-vyr-trimdeck.rules) and plug the converter in again, or\n"
        "- add your user to the dialout group and log in again.\n\n"
        "A port in use by another program is free again when that program ends.");
}
