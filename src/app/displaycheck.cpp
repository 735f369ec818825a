#include "app/displaycheck.h"

bool HasDisplay(const QByteArray& platform, const QByteArray& display,
                const QByteArray& waylandDisplay)
{
    // Only the X11 default needs DISPLAY; offscreen, minimal, vnc and the
    // others bring their own, and Wayland is Qt's choice when a compositor is named.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    return !display.isEmpty() || (platform.isEmpty() && !waylandDisplay.isEmpty());
}

QString NoDisplayText()
{
    return QStringLiteral(
        "vyr-trimdeck: no display to show the window on (DISPLAY is not set).\n"
        "Start it from a desktop session, or without a screen under a virtual one:\n"
        "    xvfb-run -a vyr-trimdeck\n"
        "    xvfb-run -a scripts/run --simulate pav3g\n");
}
