#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of size goes when it was saved at saved. A position from
// another monitor layout can leave it where no screen shows it; it then
// goes to the default offset on the first screen (the primary), kept inside
// that screen. A window that shows enough of its title bar on some screen to
// be grabbed and moved, beside the bar's buttons, stays where it was.
QPoint PlaceOnScreens(const QPoint& saved, const QSize& size, const QList<QRect>& screens,
                      const QPoint& offset = QPoint(200, 200));
