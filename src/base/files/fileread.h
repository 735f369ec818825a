#pragma once

// Opening a file the program reads whole (presets, LUT tables, definition files).
// Only a regular file of a bounded size is opened: a FIFO would block open() and
// read() for ever, a device never ends, and a huge file would be taken into memory.
#include <QByteArray>
#include <QFile>

enum FileReadResult : int
{
    kFileReadOk = 0,
    // Missing, no permission, ...
    kFileReadOpenFailed = -1,
    // A folder, FIFO, socket or device.
    kFileReadNotRegular = -2,
    // Larger than the caller's bound.
    kFileReadTooLarge = -3,
};

// Opens file (its name set) for reading in mode (ReadOnly, with Text if wanted) when it
// is a regular file of at most maxBytes. Otherwise nothing is opened and *errorText
// (when given) holds the reason: the system's for kFileReadOpenFailed, else a short
// English one.
int OpenRegularFile(QFile& file, QIODevice::OpenMode mode, qint64 maxBytes,
                    QString* errorText = nullptr);

// The device's bytes from where it stands, at most maxBytes + 1 of them: one byte
// more than the bound shows a file that grew after it was opened. Only what the
// device holds is taken into memory, never a buffer of the bound (a read of
// maxBytes + 1 would reserve all of it first).
QByteArray ReadAtMost(QIODevice& device, qint64 maxBytes);
