#pragma once

#include <QSize>

class QScreen;

// A monitor's size in device pixels. Qt places windows in device-independent
// pixels: with high-DPI scaling it shows a screen as its size in device
// pixels divided by the scale factor, rounded to whole pixels. These turn
// that back, so a monitor is compared and named by its real size at any
// scale factor.

// The size in device pixels of a screen Qt shows as shown at scale.
QSize DevicePixelSize(const QSize& shown, qreal scale);

// Whether a monitor side of pixels device pixels is one Qt shows as shown
// at scale. Exact at any factor, where DevicePixelSize may be a pixel off
// at a fractional one.
bool ShowsDeviceLength(int shown, qreal scale, int pixels);

// The screen's size in device pixels.
QSize DevicePixelSize(const QScreen& screen);
