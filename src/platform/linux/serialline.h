#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <linux/serial.h>

#include "base/vyrtypes.h"

// The Linux side of the converter's serial line: speed, the FTDI latency
// timer, waiting for input and the clock the read time-out runs on.

// The converters run their link at 3,000,000 baud.
constexpr speed_t kConverterLineSpeed = B3000000;
constexpr int kConverterBaud = 3000000;

// Baud rate of a termios speed code, -1 for one we do not know.
int BaudOfSpeed(speed_t speed);

// The FTDI driver holds received bytes for up to 16 ms before it passes them
// on; one command round trip would cost that much. Sets the timer of the
// char device to 1 ms through sysfsRoot/dev/char/M:m/device/latency_timer
// when that file exists and may be written. False when it was not set.
bool SetFtdiLatencyTimer(dev_t device, const char* sysfsRoot = "/sys");

// Microseconds on CLOCK_MONOTONIC, for time-outs only.
int64 MonotonicMicroseconds();

// The system calls a serial port's data moves through. The port uses the
// system's own; a test puts in one that counts them.
class CSerialLineCalls
{
public:
    virtual ~CSerialLineCalls() = default;
    virtual ssize_t Read(int fd, void* buffer, size_t count);
    virtual ssize_t Write(int fd, const void* data, size_t count);
    virtual int Poll(pollfd* fds, nfds_t count, int timeoutMs);
    // Discards what the line has received and not yet been read.
    virtual int FlushInput(int fd);
    // TIOCGSERIAL and TIOCSSERIAL.
    virtual int GetSerialInfo(int fd, serial_struct* info);
    virtual int SetSerialInfo(int fd, const serial_struct* info);
};

CSerialLineCalls& SystemSerialLineCalls();

// Asks the tty driver for low latency (ASYNC_LOW_LATENCY), which any user
// may do; the FTDI driver then runs its latency timer at 1 ms. False when
// the driver has no such setting (a pseudo-terminal) or refused it.
bool RequestLowLatency(CSerialLineCalls& calls, int fd);
