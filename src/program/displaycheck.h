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

// Whether the X11 display named by display can be opened now and has the
// screen it names: a server that is gone, or a screen it lacks, makes Qt
// abort as well.
bool CanOpenX11Display(const QByteArray& display);

// The same check, its connection kept open until Close. The program holds
// it until Qt has made its own: an X server that resets when its last client
// leaves (Xvfb as xvfb-run starts it) refuses a client that connects during
// the reset, as Qt's now and then did right after the check had closed the
// only connection; Qt then aborts.
class CX11Connection
{
public:
    CX11Connection() = default;
    ~CX11Connection();
    CX11Connection(const CX11Connection&) = delete;
    CX11Connection& operator=(const CX11Connection&) = delete;

    // As CanOpenX11Display; a connection that opened stays open. One held
    // already is closed first.
    bool Open(const QByteArray& display);
    void Close();

private:
    void* mConnection = nullptr;
    void (*mDisconnect)(void*) = nullptr;
};

// Whether a Wayland compositor takes clients on the display named, as Qt's
// Wayland plugin looks for it (empty: the default, "wayland-0", in
// XDG_RUNTIME_DIR).
bool CanOpenWaylandDisplay(const QByteArray& display);

// The folders Qt loads platform plugins from, and whether one of them holds
// a plugin for the platform key ("xcb", "wayland", ...).
QStringList PlatformPluginFolders();
bool HasPlatformPlugin(const QString& key, const QStringList& folders);

// Whether a plugin for the platform key is installed where Qt looks.
bool HasInstalledPlatformPlugin(const QString& key);

// What the check asks of the machine, and only about the window systems Qt
// will try.
struct CDisplayProbes
{
    std::function<bool(const QString& key)> pluginInstalled = HasInstalledPlatformPlugin;
    std::function<bool(const QByteArray& display)> x11DisplayOpens = CanOpenX11Display;
    std::function<bool(const QByteArray& display)> waylandDisplayOpens = CanOpenWaylandDisplay;
};

// What the program says on stderr before it ends with status 1 when Qt
// would find no display to show the window on (Qt itself aborts then): why,
// and what is missing; empty when it will find one.
QString NoDisplayMessage(const CDisplayEnvironment& environment,
                         const CDisplayProbes& probes = CDisplayProbes());
