/*
 * Ties the application interface to this platform: it creates the USB notifier, works out where
 * the resources are, makes the XML and serial objects callers ask for and formats the version
 * text. The notifier speaks to a plain function with a void pointer, so the constructor hands over
 * this together with DeviceNotifierCallback, which turns the messages into Qt signals.
 */
#include "platform/macif.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include "base/log/logcategories.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "platform/macserialif.h"
#include "platform/runmode.h"
#include "platform/tovrexnotifier.h"

#ifndef VYR_APP_VERSION
#define VYR_APP_VERSION ""
#endif

namespace
{
// Read once: the folder cannot change under a running engine.
const QString& ResourceOverride()
{
    // An unset variable yields an empty path, which ResourcePathFor takes as no override.
    static const QString path = QFile::decodeName(qgetenv("TRIMDECK_RESOURCES"));
    return path;
}
} // namespace

MacIF::MacIF(QObject* parent) : MacIF(parent, nullptr) {}

MacIF::MacIF(QObject* parent, std::unique_ptr<CUsbEventSourceIF> usbEvents)
    : CAppIF(parent),
      mResourcePath(ResourcePathFor(QCoreApplication::applicationDirPath(), ResourceOverride()))
{
    // Converters attached now are not announced; the main window starts its
    // own discovery. Without the monitor the program still finds them that way.
    mNotifier = std::make_unique<TovrexNotifier>(&MacIF::DeviceNotifierCallback, this);
    mNotifier->Install(std::move(usbEvents));
}

MacIF::~MacIF() = default;

QString MacIF::ResourcePathFor(const QString& applicationDirPath, const QString& overridePath)
{
    // A relative override is resolved against the working directory at the time of the call.
    if (!overridePath.isEmpty())
        return QDir::cleanPath(QDir(overridePath).absolutePath());
    QDir dir(applicationDirPath);
    // One level up from the program's folder: /opt/app/bin leads to /opt/app/Resources.
    dir.cdUp();
    return QDir::cleanPath(dir.path() + QStringLiteral("/Resources"));
}

QString MacIF::VersionText(const QString& version, bool development)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    if (development)
        return QStringLiteral("v%1.%2.%3 Build #%4").arg(part(0), part(1), part(2), part(3));
    return QStringLiteral("v%1.%2.%3").arg(part(0), part(1), part(2));
}

void MacIF::ChangeModuleType()
{
    emit ChangeModuleTypeSignal();
}

void MacIF::NewConnection()
{
    emit NewConnectionSignal();
}

void MacIF::DisConnection() {}

bool MacIF::IsManufacturingMode() const
{
    // Compared by order and not by equality, so the numeric order of the run-mode constants
    // matters when one is added.
    return sUserRunMode > kEndUserAllMode;
}

bool MacIF::IsDevelopmentMode() const
{
    return sUserRunMode > kManufacturingMode;
}

CModuleTypeXMLIF* MacIF::GetModuleTypeXMLObject() const
{
    // A new object for each call; it is not kept here, so its lifetime is up to the caller.
    return new CModuleTypeXML();
}

CAssembliesXMLIF* MacIF::GetAssembliesXMLObject() const
{
    return new CAssembliesXML();
}

CSerialIF* MacIF::GetSerialIF() const
{
    return new MacSerialIF();
}

QString MacIF::GetResourcePath() const
{
    return mResourcePath;
}

QString MacIF::GetFont() const
{
    // The size the forms were laid out for, in a family Debian ships.
    return QStringLiteral("font: 13pt \"DejaVu Sans\";");
}

QString MacIF::GetAppLevelCustomStyle() const
{
    return tr("");
}

QString MacIF::GetDeviceUICustomStyle() const
{
    return tr("");
}

QString MacIF::GetAppVersionNumber() const
{
    return VersionText(QStringLiteral(VYR_APP_VERSION), IsDevelopmentMode());
}

void MacIF::DeviceNotifierCallback(unsigned long message, void* refcon)
{
    qCDebug(lcSerial, "MacIF::%s: DeviceNotifierCallback - message=%lx", "DeviceNotifierCallback",
            message);
    if (refcon == nullptr)
    {
        qCDebug(lcSerial, "DeviceNotifierCallback - NULL refcon\n");
        return;
    }
    CAppIF* appIF = static_cast<CAppIF*>(refcon);
    // Other message values pass without a signal.
    if (message == kDeviceAddedMessage)
        emit appIF->DeviceAddedSignal();
    else if (message == kDeviceRemovedMessage)
        emit appIF->DeviceRemovedSignal();
}
