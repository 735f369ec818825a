#pragma once

#include <QString>

// The program's own folder in the user's home: "<home>/Vyr Trimdeck". The
// LUT jobs keep their work files there, the Debug pages their command-log
// dumps, the firmware update its log.
QString WorkFolderPath();

// Makes the folder when it is not there; false when there is no folder
// there afterwards (a file in the way, no permission).
bool MakeWorkFolder();
