#pragma once

#include <QPixmap>
#include <QString>

// The images every model panel shares (the LED icons), under ":/media/images/".
// Registers them; a panel calls it before it builds its form.
void InitModelImages();

// ":/media/images/<name>.png" as a pixmap.
QPixmap ModelImage(const QString& name);
