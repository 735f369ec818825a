#include "platform/macserialif.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>

#include "base/log/logcategories.h"
#include "platform/linux/serialline.h"

MacSerialIF::MacSerialIF(int readTimeoutMs, const CPortSearchSettings& search)
    : mReadTimeoutMs(std::max(readTimeoutMs, 0)), mSearch(search)
{
}

MacSerialIF::~MacSerialIF()
{
    CloseSerialPort();
}

void MacSerialIF::QuerySerialPorts()
{
    qCDebug(lcSerial, "QuerySerialPorts()");
    mPortList = FindConverterTtys(mSearch.makerUsbId);
    mPortList << mSearch.extraPorts;
    qCDebug(lcSerial) << mPortList;
    qCDebug(lcSerial, "Done");
}

int MacSerialIF::GetSerialPortCount() const
{
    return mPortList.size();
}

QString MacSerialIF::GetSerialPortPath(int index) const
{
    return mPortList.value(index);
}

int MacSerialIF::GetLastOpenError() const
{
    return mLastOpenError;
}

bool MacSerialIF::IsSerialPortOpen()
{
    return mFileDescriptor >= 0;
}

bool MacSerialIF::FailOpen(int error)
{
    CloseSerialPort();
    mLastOpenError = error;
    return false;
}

bool MacSerialIF::OpenSerialPort(int index)
{
    qCDebug(lcSerial) << "Attempting to open serial port" << index << "list:" << mPortList;
    if (index < 0 || index >= mPortList.size())
    {
        qCDebug(lcSerial, "Opened serial port %d only %d ports available", index,
                int(mPortList.size()));
        mLastOpenError = 0;
        return false;
    }
    CloseSerialPort();
    mDeviceGone = false;

    const QByteArray path = QFile::encodeName(mPortList.at(index));
    const char* name = path.constData();
    // Close-on-exec: a program we start (the manual viewer) must not keep the
    // port, and with it the exclusive lock, after we close it.
    mFileDescriptor = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mFileDescriptor < 0)
    {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EBUSY)
            qCDebug(lcSerial, "Cannot open serial port %s - %s(%d).", name, strerror(error), error);
        mLastOpenError = error;
        return false;
    }
    // TIOCEXCL does not stop a process with CAP_SYS_ADMIN; the lock keeps two
    // of us off one port even then. Taken before anything touches the line,
    // so the holder's data is not flushed away.
    if (flock(mFileDescriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    {
        qCDebug(lcSerial, "Cannot open serial port %s - %s(%d).", name, strerror(EBUSY), EBUSY);
        close(mFileDescriptor);
        mFileDescriptor = -1;
        mLastOpenError = EBUSY;
        return false;
    }

    qCDebug(lcSerial, "Opened fd = %d", int(mFileDescriptor));
    if (tcflush(mFileDescriptor, TCIOFLUSH) != 0)
        qCDebug(lcSerial, "tcflush failed: %s", strerror(errno));

    if (ioctl(mFileDescriptor, TIOCEXCL) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error setting TIOCEXCL on %s - %s(%d).", name, strerror(error), error);
        return FailOpen(error);
    }
    // Reads wait in poll(); the descriptor itself blocks again.
    if (fcntl(mFileDescriptor, F_SETFL, 0) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error clearing O_NONBLOCK %s - %s(%d).", name, strerror(error), error);
        return FailOpen(error);
    }
    if (tcgetattr(mFileDescriptor, &mSavedSettings) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error getting tty attributes %s - %s(%d).", name, strerror(error),
                error);
        return FailOpen(error);
    }
    mSavedSettingsValid = true;

    termios settings = mSavedSettings;
    cfmakeraw(&settings);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetspeed(&settings, kConverterLineSpeed);
    settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | CREAD | CLOCAL);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_lflag &= ~(ICANON | ECHO | ECHOE | ISIG);
    settings.c_oflag &= ~OPOST;
    qCDebug(lcSerial, "Input baud rate changed to %d", BaudOfSpeed(cfgetispeed(&settings)));
    qCDebug(lcSerial, "Output baud rate changed to %d", BaudOfSpeed(cfgetospeed(&settings)));

    if (tcsetattr(mFileDescriptor, TCSANOW, &settings) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error setting tty attributes %s - %s(%d).", name, strerror(error),
                error);
        return FailOpen(error);
    }
    // tcsetattr succeeds when any of the changes took; a bridge that cannot
    // run at the converter's speed must not pass for an open link.
    termios applied{};
    if (tcgetattr(mFileDescriptor, &applied) != 0 || cfgetospeed(&applied) != kConverterLineSpeed ||
        cfgetispeed(&applied) != kConverterLineSpeed)
    {
        const int error = EINVAL;
        qCDebug(lcSerial, "Error setting speed %s - %s(%d)", name, strerror(error), error);
        return FailOpen(error);
    }
    qCDebug(lcSerial, "speed/baud: %u", unsigned(kConverterBaud));

    // Low latency the way any user may ask for it; the latency timer in
    // sysfs (root's, or the udev rule's) is the fallback.
    struct stat info
    {
    };
    if (!RequestLowLatency(*mCalls, mFileDescriptor) && fstat(mFileDescriptor, &info) == 0 &&
        S_ISCHR(info.st_mode))
        SetFtdiLatencyTimer(info.st_rdev);

    mOpenIndex = index;
    mLastOpenError = 0;
    return true;
}

void MacSerialIF::CloseSerialPort()
{
    if (mFileDescriptor < 0)
        return;
    if (tcdrain(mFileDescriptor) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error waiting for drain - %s(%d).", strerror(error), error);
    }
    qCDebug(lcSerial, "Setting fd back to how we found it");
    if (mSavedSettingsValid && tcsetattr(mFileDescriptor, TCSANOW, &mSavedSettings) != 0)
    {
        const int error = errno;
        qCDebug(lcSerial, "Error resetting tty attributes - %s(%d).", strerror(error), error);
    }
    // The exclusive flag outlives this descriptor while anything else holds
    // the tty open; drop it so the port can be opened again.
    ioctl(mFileDescriptor, TIOCNXCL);
    qCDebug(lcSerial, "Closing fd = %d", int(mFileDescriptor));
    close(mFileDescriptor);
    qCDebug(lcSerial, "After close");
    mFileDescriptor = -1;
    mInputStart = mInputEnd = 0;
    mSavedSettingsValid = false;
}

bool MacSerialIF::StreamOut(const uint8* data, uint32 count)
{
    if (mFileDescriptor < 0)
        return false;
    const ssize_t written = mCalls->Write(mFileDescriptor, data, count);
    if (written != static_cast<ssize_t>(count))
    {
        const int error = errno;
        qCDebug(lcSerial, "Could not send all data to serial device %d %d", int(written),
                int(count));
        if (written < 0 && IsGoneError(error))
            MarkDeviceGone("write");
        return false;
    }
    return true;
}

inline uint32 MacSerialIF::TakeBuffered(uint8* buffer, uint32 count)
{
    const uint32 n = std::min(count, mInputEnd - mInputStart);
    // A count byte or a one-register read needs no call.
    if (n == 1)
        *buffer = mInput[mInputStart];
    else if (n > 1)
        std::memcpy(buffer, mInput + mInputStart, n);
    mInputStart += n;
    return n;
}

uint32 MacSerialIF::StreamIn(uint8* buffer, uint32 count)
{
    // Every field after a reply's header is here already: no system call,
    // no clock.
    if (count <= mInputEnd - mInputStart && buffer != nullptr)
        return TakeBuffered(buffer, count);
    return ReadFromLine(buffer, count);
}

uint32 MacSerialIF::ReadFromLine(uint8* buffer, uint32 count)
{
    if (buffer == nullptr || mFileDescriptor < 0)
        return 0;
    uint32 received = TakeBuffered(buffer, count);
    const int64 timeout = int64(mReadTimeoutMs) * 1000;
    const int64 deadline = MonotonicMicroseconds() + timeout;
    // The first wait has the whole time-out; a reply that arrives at once
    // costs one clock reading.
    bool first = true;
    while (received < count)
    {
        const int64 remaining = first ? timeout : deadline - MonotonicMicroseconds();
        first = false;
        if (remaining <= 0)
        {
            qCDebug(lcSerial, "StreamIn timeout: Received %u of %u bytes within %d ms.", received,
                    count, mReadTimeoutMs);
            return received;
        }
        // Rounded up: a poll that wakes a little early would only spin.
        pollfd waitFor{mFileDescriptor, POLLIN, 0};
        const int ready = mCalls->Poll(&waitFor, 1, static_cast<int>((remaining + 999) / 1000));
        if (ready < 0 && errno != EINTR)
        {
            qCDebug(lcSerial, "StreamIn read error: %s", strerror(errno));
            return received;
        }
        if (ready <= 0)
            continue;
        // A hang-up with nothing left to read, or an error on the descriptor:
        // no byte will ever come.
        if ((waitFor.revents & (POLLERR | POLLNVAL)) ||
            ((waitFor.revents & POLLHUP) && !(waitFor.revents & POLLIN)))
        {
            MarkDeviceGone("poll");
            return received;
        }

        // A large payload goes straight to the caller; anything smaller takes
        // whatever has arrived, the rest of the reply included.
        const uint32 wanted = count - received;
        const bool direct = wanted >= kInputBufferSize;
        const ssize_t got = direct ? mCalls->Read(mFileDescriptor, buffer + received, wanted)
                                   : mCalls->Read(mFileDescriptor, mInput, kInputBufferSize);
        if (got > 0)
        {
            if (direct)
            {
                received += static_cast<uint32>(got);
            }
            else
            {
                mInputStart = 0;
                mInputEnd = static_cast<uint32>(got);
                received += TakeBuffered(buffer + received, wanted);
            }
        }
        else if (got == 0 && (waitFor.revents & POLLHUP))
        {
            MarkDeviceGone("read");
            return received;
        }
        else if (got == 0 || errno == EAGAIN || errno == EINTR)
        {
            // Readable yet empty: don't spin on poll.
            usleep(100);
        }
        else
        {
            const int error = errno;
            qCDebug(lcSerial, "StreamIn read error: %s", strerror(error));
            if (IsGoneError(error))
                MarkDeviceGone("read");
            return received;
        }
    }
    return count;
}

bool MacSerialIF::IsDeviceGone() const
{
    return mDeviceGone;
}

bool MacSerialIF::IsGoneError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

void MacSerialIF::MarkDeviceGone(const char* where)
{
    if (!mDeviceGone.exchange(true))
        qCWarning(lcSerial, "Serial device gone (%s)", where);
}

void MacSerialIF::FlushInput()
{
    mInputStart = mInputEnd = 0;
    if (mFileDescriptor < 0)
        return;
    // The protocol flushes before most commands: one call, not a drain by
    // reads around two mode switches. The terminal's input queue is all there
    // is to drop; bytes still on their way are beyond any flush.
    mCalls->FlushInput(mFileDescriptor);
}
