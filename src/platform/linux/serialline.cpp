/*
 * Wraps the Linux calls a serial port needs: rate lookup, low-latency set-up through sysfs or
 * ioctl, a monotonic clock and the data calls. The CSerialLineCalls methods pass straight through
 * and leave errno as the system set it, so retries and short counts are the caller's business.
 */
#include "platform/linux/serialline.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

int BaudOfSpeed(speed_t speed)
{
    struct SpeedBaud
    {
        speed_t speed;
        int baud;
    };
    // Speed codes on Linux are bit patterns and not rates, hence a table: B3000000 gives 3000000,
    // while B300 is not listed and gives -1.
    static const SpeedBaud kSpeeds[] = {
        {B9600, 9600},       {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
        {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B921600, 921600},
        {B1000000, 1000000}, {B2000000, 2000000}, {B3000000, 3000000}, {B4000000, 4000000},
    };
    for (const SpeedBaud& entry : kSpeeds)
    {
        if (entry.speed == speed)
            return entry.baud;
    }
    return -1;
}

bool SetFtdiLatencyTimer(dev_t device, const char* sysfsRoot)
{
    char path[256];
    const int length = std::snprintf(path, sizeof(path), "%s/dev/char/%u:%u/device/latency_timer",
                                     sysfsRoot, major(device), minor(device));
    // snprintf returns the length the whole text would need, so 256 or more means that path was
    // cut short.
    if (length < 0 || length >= static_cast<int>(sizeof(path)))
        return false;
    // No O_CREAT: only the driver's own attribute is written.
    const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t written;
    do
        written = write(fd, "1", 1);
    while (written < 0 && errno == EINTR);
    close(fd);
    return written == 1;
}

int64 MonotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before the multiplication. 12 s and 345678901 ns give 12000000 + 345678 = 12345678.
    return static_cast<int64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

ssize_t CSerialLineCalls::Read(int fd, void* buffer, size_t count)
{
    return read(fd, buffer, count);
}

ssize_t CSerialLineCalls::Write(int fd, const void* data, size_t count)
{
    return write(fd, data, count);
}

int CSerialLineCalls::Poll(pollfd* fds, nfds_t count, int timeoutMs)
{
    return poll(fds, count, timeoutMs);
}

int CSerialLineCalls::FlushInput(int fd)
{
    return tcflush(fd, TCIFLUSH);
}

int CSerialLineCalls::GetSerialInfo(int fd, serial_struct* info)
{
    return ioctl(fd, TIOCGSERIAL, info);
}

int CSerialLineCalls::SetSerialInfo(int fd, const serial_struct* info)
{
    return ioctl(fd, TIOCSSERIAL, info);
}

bool RequestLowLatency(CSerialLineCalls& calls, int fd)
{
    serial_struct info{};
    if (calls.GetSerialInfo(fd, &info) != 0)
        return false;
    if (info.flags & ASYNC_LOW_LATENCY)
        return true;
    // The structure goes back as it was read but for this flag, so the port's other settings stay.
    info.flags |= ASYNC_LOW_LATENCY;
    return calls.SetSerialInfo(fd, &info) == 0;
}

CSerialLineCalls& SystemSerialLineCalls()
{
    static CSerialLineCalls calls;
    return calls;
}
