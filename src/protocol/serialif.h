#pragma once

#include <QString>

#include "base/vyrtypes.h"

// The byte pipe to a converter. MacSerialIF is the real serial port; the tests
// put the converter simulator's in-process link behind the same interface.
class CSerialIF
{
public:
    virtual ~CSerialIF() = default;

    // Rebuilds the list of converter ports; indexes below refer to it.
    virtual void QuerySerialPorts() = 0;
    virtual bool OpenSerialPort(int index) = 0;
    virtual void CloseSerialPort() = 0;
    virtual bool IsSerialPortOpen() = 0;
    virtual int GetSerialPortCount() const = 0;

    // The errno of the last failed OpenSerialPort, 0 after a good one (or
    // when the failure was not the system's, such as a bad index). Lets the
    // caller tell "permission denied" and "held by another program" apart
    // from "no converter there".
    virtual int GetLastOpenError() const = 0;

    // The device path behind a port index, for messages; empty when the
    // link has no such thing.
    virtual QString GetSerialPortPath(int /*index*/) const { return QString(); }
    // The index of the port open now, -1 when none is (or the link does not
    // say).
    virtual int GetOpenPortIndex() const { return -1; }
    // How messages name a port: its device path, or its index when the link
    // has no paths.
    QString PortName(int index) const
    {
        const QString path = GetSerialPortPath(index);
        return path.isEmpty() ? QStringLiteral("Port:%1").arg(index) : path;
    }

    // How long one StreamIn may wait, in milliseconds.
    virtual int ReadTimeoutMs() const { return 2000; }

    // Reads up to count bytes, waiting at most the link's read time-out
    // counted from the call; returns the number of bytes read.
    virtual uint32 StreamIn(uint8* buffer, uint32 count) = 0;
    // Writes all count bytes in one go; false unless every byte was taken.
    virtual bool StreamOut(const uint8* data, uint32 count) = 0;
    // Discards whatever input is pending.
    virtual void FlushInput() = 0;

    // True once the device behind the open port has gone (pulled without a
    // hot-plug event, the far end of the line closed): every further exchange
    // would fail. The next open starts afresh.
    virtual bool IsDeviceGone() const { return false; }
};
