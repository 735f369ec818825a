#pragma once

#include "protocol/serialif.h"

#include <vector>

class CSimConverter;

// The in-process link to a simulated converter. Written frames reach the
// converter at once and its answers are ready before StreamOut returns, so a
// read never waits: what is not there is a time-out, reported at once. The
// converter sits behind one of the ports; the others are silent. The link
// does not own the converter, which must outlive it (or a converter that
// replaced it). The port list starts as a query would find it.
class CSimSerialLink : public CSerialIF
{
public:
    explicit CSimSerialLink(CSimConverter& converter, int portCount = 1, int converterPort = 0);

    void QuerySerialPorts() override;
    bool OpenSerialPort(int index) override;
    void CloseSerialPort() override;
    bool IsSerialPortOpen() override;
    int GetSerialPortCount() const override;
    int GetLastOpenError() const override;
    int GetOpenPortIndex() const override { return mOpenPort >= 0 ? mOpenIndex : -1; }
    uint32 StreamIn(uint8* buffer, uint32 count) override;
    bool StreamOut(const uint8* data, uint32 count) override;
    void FlushInput() override;
    // The converter behind the open port has vanished.
    bool IsDeviceGone() const override;

    // The errno the next opens fail with (0: they succeed).
    void SetOpenError(int error);
    // The device behind a port (by its number, not its index) is gone, as
    // another converter pulled out: opens of it fail as opens of a vanished
    // device do, and the next query leaves it out.
    void RemovePort(int port);
    // The converter lost power and another converter powered on behind the
    // same adapter: from now on the converter's port reaches other, the open
    // port too, which stays open as the host's descriptor does. What the
    // first had queued for the host is gone with it.
    void ReplaceConverter(CSimConverter& other);
    int OpenedPort() const { return mOpenPort; }
    int QueryCount() const { return mQueryCount; }
    int OpenCount() const { return mOpenCount; }
    int CloseCount() const { return mCloseCount; }
    // Reads that returned fewer bytes than asked: the host's time-outs.
    int ShortReadCount() const { return mShortReads; }
    int FlushCount() const { return mFlushCount; }

private:
    bool OnConverter() const;
    bool IsRemoved(int port) const;

    CSimConverter* mConverter;
    int mPortCount;
    int mConverterPort;
    std::vector<int> mListed;  // index -> port number; a vanished converter's port is not listed
    std::vector<int> mRemoved; // port numbers whose device is gone
    int mOpenPort = -1;
    int mOpenIndex = -1;
    int mOpenError = 0;
    int mLastOpenError = 0;
    int mQueryCount = 0;
    int mOpenCount = 0;
    int mCloseCount = 0;
    int mShortReads = 0;
    int mFlushCount = 0;
};
