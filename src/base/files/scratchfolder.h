#pragma once

// Scratch folders in the system's temporary folder, named after the process
// that made them: a folder a killed process left behind is removed by the
// next start, and one of a process still running is left alone.
#include <QString>

#include <memory>

class QTemporaryDir;

// A new scratch folder, "<temp>/Vyr Trimdeck-<pid>-XXXXXX"; check isValid().
// It goes with the object.
std::unique_ptr<QTemporaryDir> MakeScratchFolder();

// Removes the scratch folders in folder (the system's temporary folder when
// empty) that the current user's processes no longer running made; returns
// how many it removed.
int RemoveStaleScratchFolders(const QString& folder = QString());
