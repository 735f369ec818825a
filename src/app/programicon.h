#pragma once

#include <QIcon>

// The program's icon, the picture of packaging/linux/vyr-trimdeck.svg painted
// at the sizes window managers ask for (the platform has no SVG reader).
QIcon ProgramIcon();
