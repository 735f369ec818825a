#include "base/files/filewrite.h"

#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace
{
std::atomic<qint64> sFullDiskAfter{-1};

// Writes through the simulated full disk when a test set one up. Returns false
// with the reason when the bytes did not all reach the file.
bool WriteAll(QSaveFile& file, const QByteArray& bytes, QString& reason)
{
    qint64 size = bytes.size();
    const qint64 room = sFullDiskAfter.load();
    if (room >= 0 && room < size)
        size = room;
    // A short write carries no error; the next one meets it and says which.
    for (qint64 done = 0; done < size;)
    {
        const qint64 written = file.write(bytes.constData() + done, size - done);
        if (written <= 0)
        {
            reason = file.errorString();
            return false;
        }
        done += written;
    }
    if (size != bytes.size())
    {
        reason = qt_error_string(ENOSPC);
        return false;
    }
    if (room >= 0)
        sFullDiskAfter = room - size;
    return true;
}
} // namespace

void SimulateFullDiskAfter(qint64 bytes)
{
    sFullDiskAfter = bytes;
}

int WriteFileWhole(const QString& path, const QByteArray& bytes, QString* errorText)
{
    QString reason;
    int result = kFileWriteOk;
    // Unbuffered: a buffered QSaveFile takes every byte into memory, meets the full
    // disk only inside commit(), and there still renames the short file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    {
        reason = file.errorString();
        result = kFileWriteOpenFailed;
    }
    else if (!WriteAll(file, bytes, reason))
    {
        result = kFileWriteFailed;
    }
    // File systems that allocate late (NFS, some FUSE ones) report a full disk only
    // when the data is synced; a file system without sync support says EINVAL.
    else if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
    {
        reason = qt_error_string(errno);
        result = kFileWriteFailed;
    }
    else if (!file.commit())
    {
        reason = file.errorString();
        result = kFileWriteCommitFailed;
    }

    if (result != kFileWriteOk)
    {
        file.cancelWriting();
        if (errorText)
            *errorText = reason;
    }
    return result;
}
