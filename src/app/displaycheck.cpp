#include "app/displaycheck.h"

#include <QLibrary>

bool HasDisplay(const QByteArray& platform, const QByteArray& display,
                const QByteArray& waylandDisplay)
{
    // Only the X11 default needs DISPLAY; offscreen, minimal, vnc and the
    // others bring their own, and Wayland is Qt's choice when a compositor is named.
    if (!UsesX11(platform))
        return true;
    return !display.isEmpty() || (platform.isEmpty() && !waylandDisplay.isEmpty());
}

bool UsesX11(const QByteArray& platform)
{
    return platform.isEmpty() || platform.startsWith("xcb");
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
    xcb_connection_t* connection = connect(display.constData(), nullptr);
    const bool open = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return open;
}

QString NoDisplayText(const QByteArray& display)
{
    const QString reason = display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                             : QStringLiteral("the display %1 cannot be opened")
                                                   .arg(QString::fromLocal8Bit(display));
    return QStringLiteral(
               "vyr-trimdeck: no display to show the window on (%1).\n"
               "Start it from a desktop session, or without a screen under a virtual one:\n"
               "    xvfb-run -a vyr-trimdeck\n"
               "    xvfb-run -a scripts/run --simulate pav3g\n")
        .arg(reason);
}
