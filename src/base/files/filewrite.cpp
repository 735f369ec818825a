#include "base/files/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/scratchfolder.h"

namespace
{
std::atomic<qint64> sFullDiskAfter{-1};
std::atomic<bool> sNoNamelessFiles{false};

// Writes through the simulated full disk when a test set one up. Returns false
// with the reason when the bytes did not all reach the file.
bool WriteAll(QFile& file, const QByteArray& bytes, QString& reason)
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

// Tries names "<start>XXXXXX" until make makes one that did not exist yet;
// false with errno at the first other failure.
bool MakeUniquelyNamed(const QString& start, const std::function<bool(const QByteArray&)>& make,
                       QString& name)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        QString candidate = start;
        for (int i = 0; i < 6; ++i)
            candidate += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        if (make(QFile::encodeName(candidate)))
        {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A file in folder open for writing, private while it is to replace a file
// (whose permissions it takes before the rename). Where the file system can
// make one, it has no name until it is whole (a save killed while writing
// leaves nothing); else it is named at once (name). -1 with errno.
int OpenScratchFile(const QString& folder, const QString& start, bool replaces, QString& name)
{
    const mode_t mode = replaces ? 0600 : 0666;
    if (!sNoNamelessFiles)
    {
        const int unnamed =
            ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return unnamed;
    }
    int fd = -1;
    MakeUniquelyNamed(
        start,
        [&fd, mode](const QByteArray& path)
        {
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd >= 0;
        },
        name);
    return fd;
}

// Names the scratch file without a name that fd writes; false with errno.
bool NameScratchFile(int fd, const QString& start, QString& name)
{
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    return MakeUniquelyNamed(
        start,
        [&handle](const QByteArray& path)
        {
            return ::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, path.constData(),
                            AT_SYMLINK_FOLLOW) == 0;
        },
        name);
}
} // namespace

void SimulateFullDiskAfter(qint64 bytes)
{
    sFullDiskAfter = bytes;
}

void SimulateNoNamelessFiles(bool on)
{
    sNoNamelessFiles = on;
}

int WriteFileWhole(const QString& path, const QByteArray& bytes, QString* errorText)
{
    // A link is followed: the file it names is replaced, and the link stays.
    QFileInfo target(path);
    for (int hops = 0; target.isSymLink() && hops < 128; ++hops)
        target.setFile(target.symLinkTarget());
    struct stat old = {};
    const bool replaces = ::stat(QFile::encodeName(target.filePath()).constData(), &old) == 0;
    const mode_t mode = old.st_mode & 07777;
    QString reason;
    if (replaces && target.isDir())
        reason = qt_error_string(EISDIR);
    // The system's own cause, as a new file beside it would get: a read-only
    // file system says so before a file's permissions do.
    else if (replaces && ::access(QFile::encodeName(target.filePath()).constData(), W_OK) != 0)
        reason = qt_error_string(errno);
    if (!reason.isEmpty())
    {
        if (errorText)
            *errorText = reason;
        return kFileWriteOpenFailed;
    }

    // The bytes go to a scratch file beside the target, named after it and
    // this process: one that a save killed before its rename left there
    // goes now.
    const QString folder = target.absolutePath();
    const QString prefix = target.fileName() + QLatin1Char('.') + ScratchTag();
    RemoveStaleScratch(folder, prefix, QDir::Files);
    const QString start = QDir(folder).filePath(ProcessScratchStart(prefix));
    QString scratch;
    const int fd = OpenScratchFile(folder, start, replaces, scratch);
    if (fd < 0)
    {
        if (errorText)
            *errorText = qt_error_string(errno);
        return kFileWriteOpenFailed;
    }

    int result = kFileWriteOk;
    {
        QFile file;
        file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        if (!WriteAll(file, bytes, reason))
        {
            result = kFileWriteFailed;
        }
        // File systems that allocate late (NFS, some FUSE ones) report a full disk only
        // when the data is synced; a file system without sync support says EINVAL.
        else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        {
            reason = qt_error_string(errno);
            result = kFileWriteFailed;
        }
        // The file replaced keeps who may read and write it; a file made
        // without a name gets one beside the target.
        else if ((replaces && ::fchmod(fd, mode) != 0) ||
                 (scratch.isEmpty() && !NameScratchFile(fd, start, scratch)))
        {
            reason = qt_error_string(errno);
            result = kFileWriteCommitFailed;
        }
    }
    if (result == kFileWriteOk &&
        ::rename(QFile::encodeName(scratch).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    {
        reason = qt_error_string(errno);
        result = kFileWriteCommitFailed;
    }
    if (result != kFileWriteOk)
    {
        if (!scratch.isEmpty())
            QFile::remove(scratch);
        if (errorText)
            *errorText = reason;
    }
    return result;
}
