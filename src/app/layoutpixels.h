#pragma once

#include <QString>

class QWidget;

// The forms are laid out in pixels with texts sized for a 72-dpi screen: a
// 13 pt text is 13 layout pixels tall. With Qt's high-DPI scaling the whole
// layout scales with the screen, but Qt sizes points for 96 dpi, so the
// texts would outgrow their fixed boxes. The forms' style sheets give their
// sizes in layout pixels already ("11px"); these turn into layout pixels what
// comes in points: the fonts Designer sets on widgets, which it can only give
// in points, and any style sheet in points, such as the host's font.

// Qt's high-DPI scaling, fractional factors passed through; before the
// application object exists.
void EnableHighDpiScaling();

// The style sheet with every "<n>pt" size as "<n>px".
QString PointsToLayoutPixels(const QString& styleSheet);

// Every widget under root (root included): its style sheet's sizes, and a
// font the form set in points, in layout pixels.
void UseLayoutPixels(QWidget* root);
