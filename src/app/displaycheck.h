#pragma once

#include <QByteArray>
#include <QString>

// Whether the window system Qt will use has a display to show the window on,
// judged from QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY. Without one Qt
// aborts in the application's constructor; the program ends cleanly instead.
bool HasDisplay(const QByteArray& platform, const QByteArray& display,
                const QByteArray& waylandDisplay);

// What the program says on stderr when there is no display.
QString NoDisplayText();
