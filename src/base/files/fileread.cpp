/*
 * Opens regular files up to a size bound and reads devices up to a bound. OpenRegularFile checks
 * the name, opens it, checks the descriptor again with the same test and only then hands it to the
 * QFile. ReadAtMost is the second step and bounds the bytes itself, since a file can grow after
 * the check.
 */
#include "base/files/fileread.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int CheckKindAndSize(const struct stat& info, qint64 maxBytes)
{
    // The kind is tested first because the size means a length only for a regular file. A file of
    // exactly maxBytes passes.
    if (!S_ISREG(info.st_mode))
        return kFileReadNotRegular;
    if (info.st_size > maxBytes)
        return kFileReadTooLarge;
    return kFileReadOk;
}

// Hands result back so that callers can refuse in one return statement; error matters only for
// kFileReadOpenFailed.
int Refuse(int result, int error, qint64 maxBytes, QString* errorText)
{
    if (errorText)
    {
        if (result == kFileReadNotRegular)
            *errorText = QStringLiteral("not a regular file");
        else if (result == kFileReadTooLarge)
            *errorText = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        else
            *errorText = qt_error_string(error);
    }
    return result;
}
} // namespace

int OpenRegularFile(QFile& file, QIODevice::OpenMode mode, qint64 maxBytes, QString* errorText)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    // A look first, so that a device is not even opened (opening a serial port
    // raises its modem lines)...
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return Refuse(kFileReadOpenFailed, errno, maxBytes, errorText);
    int result = CheckKindAndSize(info, maxBytes);
    if (result != kFileReadOk)
        return Refuse(result, 0, maxBytes, errorText);

    // ...and a look at what was opened, without blocking, in case the name was
    // swapped for a FIFO in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Refuse(kFileReadOpenFailed, errno, maxBytes, errorText);
    int error = 0;
    if (::fstat(fd, &info) != 0)
    {
        // Kept at once, because the close below may change errno.
        error = errno;
        result = kFileReadOpenFailed;
    }
    else
    {
        result = CheckKindAndSize(info, maxBytes);
    }
    if (result == kFileReadOk)
    {
        const int flags = ::fcntl(fd, F_GETFL);
        // Non-blocking mode was only for the open, so it is removed before reading. After a
        // successful open the QFile owns the descriptor, and the close below must not be reached.
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
            file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return kFileReadOk;
        error = errno;
        result = kFileReadOpenFailed;
    }
    ::close(fd);
    return Refuse(result, error, maxBytes, errorText);
}

QByteArray ReadAtMost(QIODevice& device, qint64 maxBytes)
{
    constexpr qint64 kChunk = 64 * 1024;
    // With maxBytes 100 a device of 150 bytes yields 101, so a result longer than maxBytes means
    // too much data.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes;
    // A sequential device has no known remaining length. For others, size 5000 at position 1000
    // reserves 4001 bytes if the bound allows.
    if (!device.isSequential())
        bytes.reserve(int(qBound<qint64>(0, device.size() - device.pos(), maxBytes) + 1));
    while (bytes.size() < limit)
    {
        const QByteArray chunk = device.read(qMin(kChunk, limit - bytes.size()));
        // The end of the data and a read error both end the loop, with the bytes read so far
        // returned.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}
