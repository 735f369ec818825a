#pragma once

#include <QPixmap>
#include <QString>

// The images every model panel shares (the LED icons), under ":/media/images/".
// Registers them; a panel calls it before it builds its form.
void InitModelImages();

// A picture of the resources (a ":/..." path), loaded on first use and the
// same pixmap (and cache key) every time after: a status tick that shows the
// LED it showed costs a look-up, and SetPixmapIfChanged leaves the label be.
// GUI thread only.
QPixmap ResourceImage(const QString& path);

// ":/media/images/<name>.png" as a pixmap, as ResourceImage loads it.
QPixmap ModelImage(const QString& name);
