#include "widgets/screenpixels.h"

#include <QScreen>

QSize DevicePixelSize(const QSize& shown, qreal scale)
{
    return QSize(qRound(shown.width() * scale), qRound(shown.height() * scale));
}

bool ShowsDeviceLength(int shown, qreal scale, int pixels)
{
    // The rounding Qt applies when it scales a screen down.
    return scale > 0 && qRound(pixels / scale) == shown;
}

QSize DevicePixelSize(const QScreen& screen)
{
    return DevicePixelSize(screen.geometry().size(), screen.devicePixelRatio());
}
