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
        return QCoreApplication::translate(
                   "Port", "Permission denied on %1: install the udev rules "
                           "(70-vyr-trimdeck.rules) and plug the converter in again, or add "
                           "your user to the dialout group and log in again")
            .arg(device);
    case EBUSY:
        return QCoreApplication::translate("Port", "%1 is in use by another program").arg(device);
    default:
        return QString();
    }
}

QString PortRefusalText(const CSerialIF& serial, int index)
{
    return PortRefusalText(serial.GetLastOpenError(), serial.GetSerialPortPath(index));
}
