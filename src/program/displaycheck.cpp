#include "program/displaycheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <algorithm>

namespace
{
// The platforms Qt tries, in order, by their plugins' keys: those
// QT_QPA_PLATFORM lists (";" between them, arguments after ":"), or, left to
// choose, Wayland first in a Wayland session, and X11.
QStringList PlatformsQtTries(const CDisplayEnvironment& environment)
{
    QByteArray names = environment.mPlatform;
    if (names.isEmpty())
        names = environment.mSessionType == "wayland" ? "wayland;xcb" : "xcb";
    QStringList platforms;
    for (const QByteArray& entry : names.split(';'))
    {
        const QString name = QString::fromLocal8Bit(entry.split(':').first()).toLower();
        if (!name.isEmpty())
            platforms << name;
    }
    return platforms;
}

bool IsWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

QString WaylandDisplayName(const CDisplayEnvironment& environment)
{
    return environment.mWaylandDisplay.isEmpty()
               ? QStringLiteral("wayland-0")
               : QString::fromLocal8Bit(environment.mWaylandDisplay);
}

QString NoCompositorText(const CDisplayEnvironment& environment)
{
    return QStringLiteral("no Wayland compositor answers at %1")
        .arg(WaylandDisplayName(environment));
}

// Why Qt cannot show the window through one platform, and, when it helps,
// a line of advice; no reason when it can.
struct CRefusal
{
    QString mReason;
    QString mAdvice;
};

CRefusal RefusalOf(const QString& platform, const CDisplayEnvironment& environment,
                   const CDisplayProbes& probes)
{
    if (platform == QLatin1String("xcb"))
    {
        if (environment.mDisplay.isEmpty())
            return {QStringLiteral("DISPLAY is not set"), QString()};
        if (!probes.x11DisplayOpens(environment.mDisplay))
            return {QStringLiteral("the display %1 cannot be opened")
                        .arg(QString::fromLocal8Bit(environment.mDisplay)),
                    QString()};
    }
    else if (IsWayland(platform))
    {
        if (!probes.pluginInstalled(platform))
            return {QStringLiteral("the Wayland display %1 needs Qt's Wayland platform plugin, "
                                   "which is not installed")
                        .arg(WaylandDisplayName(environment)),
                    QStringLiteral("For Wayland, install Qt's Wayland platform plugin (package "
                                   "qtwayland5).\n")};
        if (!probes.waylandDisplayOpens(environment.mWaylandDisplay))
            return {NoCompositorText(environment), QString()};
    }
    // A display to show the window on: X11's or Wayland's, or the one that
    // offscreen, minimal, vnc and the others bring.
    return {};
}

// The same for the compositor WAYLAND_DISPLAY names when Qt stays on X11:
// what it takes to use it, or that it is not there.
CRefusal UntriedCompositor(const CDisplayEnvironment& environment, const CDisplayProbes& probes)
{
    const QString notTaken = QStringLiteral("Qt does not take the Wayland display %1 on its own")
                                 .arg(WaylandDisplayName(environment));
    if (!probes.pluginInstalled(QStringLiteral("wayland")))
        return {notTaken, QStringLiteral("For Wayland, install Qt's Wayland platform plugin "
                                         "(package qtwayland5) and start it with "
                                         "QT_QPA_PLATFORM=wayland.\n")};
    if (probes.waylandDisplayOpens(environment.mWaylandDisplay))
        return {notTaken, QStringLiteral("For Wayland, start it with QT_QPA_PLATFORM=wayland.\n")};
    return {NoCompositorText(environment), QString()};
}

// advice, when given, is a line of its own before the last. A virtual
// display is no way to use the program: nobody sees the window there.
QString NoDisplayText(const QString& reason, const QString& advice)
{
    return QStringLiteral("vyr-trimdeck: no display to show the window on (%1).\n%2"
                          "Start it from a desktop session (X11, or Wayland): from the "
                          "session's menu, or from a terminal window in it.\n")
        .arg(reason, advice);
}
} // namespace

CDisplayEnvironment DisplayEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("XDG_SESSION_TYPE")};
}

QString NoDisplayMessage(const CDisplayEnvironment& environment, const CDisplayProbes& probes)
{
    const QStringList platforms = PlatformsQtTries(environment);
    // QT_QPA_PLATFORM names no platform at all: Qt's to judge.
    if (platforms.isEmpty())
        return QString();
    QStringList reasons;
    QString advice;
    const auto take = [&reasons, &advice](const CRefusal& refusal)
    {
        reasons << refusal.mReason;
        if (!refusal.mAdvice.isEmpty())
            advice = refusal.mAdvice;
    };
    for (const QString& platform : platforms)
    {
        const CRefusal refusal = RefusalOf(platform, environment, probes);
        // Qt takes the first platform that works.
        if (refusal.mReason.isEmpty())
            return QString();
        take(refusal);
    }
    if (!environment.mWaylandDisplay.isEmpty() &&
        std::none_of(platforms.begin(), platforms.end(), IsWayland))
        take(UntriedCompositor(environment, probes));
    reasons.removeDuplicates();
    return NoDisplayText(reasons.join(QLatin1String(", and ")), advice);
}

bool CanOpenX11Display(const QByteArray& display)
{
    CX11Connection connection;
    return connection.Open(display);
}

CX11Connection::~CX11Connection()
{
    Close();
}

bool CX11Connection::Open(const QByteArray& display)
{
    Close();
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
    if (connection && !open)
        disconnect(connection);
    if (!open)
        return false;
    // The library stays loaded once resolved (QLibrary's destructor does
    // not unload it), as Qt's platform keeps it.
    mConnection = connection;
    mDisconnect = reinterpret_cast<void (*)(void*)>(disconnect);
    return true;
}

void CX11Connection::Close()
{
    if (mConnection && mDisconnect)
        mDisconnect(mConnection);
    mConnection = nullptr;
    mDisconnect = nullptr;
}

bool CanOpenWaylandDisplay(const QByteArray& display)
{
    // A connection the compositor handed over (WAYLAND_SOCKET) is used up by
    // the first client that connects with it: it is Qt's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    // The library Qt's Wayland platform is built on, loaded as xcb is above.
    struct wl_display;
    using Connect = wl_display* (*)(const char*);
    using Disconnect = void (*)(wl_display*);
    QLibrary wayland(QStringLiteral("wayland-client"), 0);
    const auto connect = reinterpret_cast<Connect>(wayland.resolve("wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(wayland.resolve("wl_display_disconnect"));
    // Without it Qt's Wayland plugin cannot connect either.
    if (!connect || !disconnect)
        return false;
    wl_display* connection = connect(display.isEmpty() ? nullptr : display.constData());
    if (!connection)
        return false;
    disconnect(connection);
    return true;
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

bool HasInstalledPlatformPlugin(const QString& key)
{
    return HasPlatformPlugin(key, PlatformPluginFolders());
}
