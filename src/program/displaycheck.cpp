#include "program/displaycheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace
{
// Whether Qt will show the window through X11 (xcb), the default platform.
bool UsesX11(const QByteArray& platform)
{
    return platform.isEmpty() || platform.startsWith("xcb");
}

// advice, when given, is a line of its own before the virtual display's.
QString NoDisplayText(const QString& reason, const QString& advice = QString())
{
    return QStringLiteral(
               "vyr-trimdeck: no display to show the window on (%1).\n%2"
               "Start it from a desktop session, or without a screen under a virtual one:\n"
               "    xvfb-run -a vyr-trimdeck\n"
               "    xvfb-run -a scripts/run --simulate pav3g\n")
        .arg(reason, advice);
}
} // namespace

CDisplayEnvironment DisplayEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("XDG_SESSION_TYPE")};
}

QString NoDisplayMessage(const CDisplayEnvironment& environment)
{
    if (!HasDisplay(environment))
    {
        if (environment.mWaylandDisplay.isEmpty())
            return NoDisplayText(QStringLiteral("DISPLAY is not set"));
        return NoDisplayText(
            QStringLiteral("DISPLAY is not set, and Qt does not take the Wayland display %1 "
                           "on its own")
                .arg(QString::fromLocal8Bit(environment.mWaylandDisplay)),
            QStringLiteral("For Wayland, install Qt's Wayland platform plugin (package "
                           "qtwayland5) and start it with QT_QPA_PLATFORM=wayland.\n"));
    }
    if (UsesX11(environment.mPlatform) && !environment.mDisplay.isEmpty() &&
        !CanOpenX11Display(environment.mDisplay))
        return NoDisplayText(QStringLiteral("the display %1 cannot be opened")
                                 .arg(QString::fromLocal8Bit(environment.mDisplay)));
    return QString();
}

bool HasWaylandPlatformPlugin()
{
    return HasPlatformPlugin(QStringLiteral("wayland"), PlatformPluginFolders());
}

bool HasDisplay(const CDisplayEnvironment& environment,
                const std::function<bool()>& waylandPluginInstalled)
{
    // Only the X11 default needs DISPLAY; offscreen, minimal, vnc and the
    // others bring their own.
    if (!UsesX11(environment.mPlatform))
        return true;
    if (!environment.mDisplay.isEmpty())
        return true;
    // Left to choose, Qt 5 tries Wayland before X11 in a Wayland session
    // only, and only when its plugin is installed; a named compositor alone
    // does not make it leave X11.
    return environment.mPlatform.isEmpty() && !environment.mWaylandDisplay.isEmpty() &&
           environment.mSessionType == "wayland" && waylandPluginInstalled();
}

bool CanOpenX11Display(const QByteArray& display)
{
    // The library Qt's own X11 platform is built on; loaded here so that the
    // check needs nothing at build time.
    struct xcb_connection_t;
    using Connect = xcb_connection_t* (*)(const char*, int*);
    using HasError = int (*)(xcb_connection_t*);
    using Disconnect = void (*)(xcb_connection_t*);
    QLibrary xcb(QStringLiteral("xcb"), 1);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    // Without the library Qt cannot use X11 either; it says so itself.
    if (!connect || !hasError || !disconnect)
        return true;
    // Asked for the screen, as Qt asks, xcb also fails on a screen the
    // server lacks (":0.5"); without it, it connects.
    int screen = 0;
    xcb_connection_t* connection = connect(display.constData(), &screen);
    const bool open = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return open;
}

QStringList PlatformPluginFolders()
{
    // Where Qt looks, less the program's own folder, which holds none.
    QStringList folders;
    const QString direct = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!direct.isEmpty())
        folders << direct;
    QStringList roots = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                            .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    roots << QLibraryInfo::location(QLibraryInfo::PluginsPath);
    for (const QString& root : roots)
        folders << root + QStringLiteral("/platforms");
    return folders;
}

bool HasPlatformPlugin(const QString& key, const QStringList& folders)
{
    const QLatin1String platformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactory");
    for (const QString& folder : folders)
    {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files))
        {
            // The keys are read from the file; the plugin is not loaded.
            const QJsonObject data = QPluginLoader(dir.filePath(name)).metaData();
            if (!data[QLatin1String("IID")].toString().startsWith(platformInterface))
                continue;
            const QJsonObject meta = data[QLatin1String("MetaData")].toObject();
            for (const QJsonValue& each : meta[QLatin1String("Keys")].toArray())
                if (each.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}
