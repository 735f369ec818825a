#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What Qt reads from the environment to choose the window system it shows
// the window through.
struct CDisplayEnvironment
{
    QByteArray mPlatform;       // QT_QPA_PLATFORM: the user's choice, taken as it stands
    QByteArray mDisplay;        // DISPLAY
    QByteArray mWaylandDisplay; // WAYLAND_DISPLAY
    QByteArray mSessionType;    // XDG_SESSION_TYPE
};

// This process's.
CDisplayEnvironment DisplayEnvironment();

// What the program says on stderr before it ends with status 1 when Qt
// would find no display to show the window on (Qt itself aborts then);
// empty when it will find one.
QString NoDisplayMessage(const CDisplayEnvironment& environment);

// Whether a Wayland platform plugin is installed where Qt looks for one.
bool HasWaylandPlatformPlugin();

// Whether the window system Qt will use has a display named for it.
// waylandPluginInstalled is asked only when Qt would try Wayland.
bool HasDisplay(const CDisplayEnvironment& environment,
                const std::function<bool()>& waylandPluginInstalled = HasWaylandPlatformPlugin);

// Whether the X11 display named by display can be opened now and has the
// screen it names: a server that is gone, or a screen it lacks, makes Qt
// abort as well.
bool CanOpenX11Display(const QByteArray& display);

// The folders Qt loads platform plugins from, and whether one of them holds
// a plugin for the platform key ("xcb", "wayland", ...).
QStringList PlatformPluginFolders();
bool HasPlatformPlugin(const QString& key, const QStringList& folders);
