#pragma once

#include <QByteArray>
#include <QString>

// Whether the window system Qt will use has a display to show the window on,
// judged from QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY. Without one Qt
// aborts in the application's constructor; the program ends cleanly instead.
bool HasDisplay(const QByteArray& platform, const QByteArray& display,
                const QByteArray& waylandDisplay);

// Whether Qt will show the window through X11 (xcb), the default platform.
bool UsesX11(const QByteArray& platform);

// Whether the X11 display named by display can be opened now: a DISPLAY
// that names a server that is gone makes Qt abort as well.
bool CanOpenX11Display(const QByteArray& display);

// What the program says on stderr when there is no display; display names
// one that could not be opened, empty: DISPLAY is not set.
QString NoDisplayText(const QByteArray& display = QByteArray());
