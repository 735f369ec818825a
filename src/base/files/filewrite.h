#pragma once

// Writing a file whole or not at all. The bytes go to a scratch file beside the
// target, which replaces it only when every byte reached the file system; a full
// disk, a quota or an I/O error leaves the old file as it was and says why. The
// scratch file is named after the target and this process ("NAME.Vyr
// Trimdeck-<pid>-XXXXXX"): one that a save killed on the way left behind goes
// with the next save beside it.
#include <QByteArray>
#include <QString>

enum FileWriteResult : int
{
    kFileWriteOk = 0,
    // The temporary file could not be made: no folder, no permission, a folder in the way.
    kFileWriteOpenFailed = -1,
    // A write or the flush to the disk failed: full disk, quota, I/O error.
    kFileWriteFailed = -2,
    // Everything was written but could not take the old file's place.
    kFileWriteCommitFailed = -3,
};

// Replaces the file at path with bytes. On failure the file is untouched and
// *errorText (when given) holds the system's reason.
int WriteFileWhole(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// For tests on file systems that cannot be filled: after this many bytes in all,
// every write fails as on a full disk. A negative count turns the fault off.
void SimulateFullDiskAfter(qint64 bytes);

// For tests: saves go as on a file system that cannot make a file without a
// name (FAT, some network ones): the scratch file is named from the start.
void SimulateNoNamelessFiles(bool on);
