#pragma once

#include <termios.h>

#include <atomic>

#include <QStringList>

#include "platform/linux/portsearch.h"
#include "platform/linux/serialline.h"
#include "protocol/serialif.h"

// The serial port of a converter: raw 8N1 at 3,000,000 baud, used exclusively.
class MacSerialIF : public CSerialIF
{
public:
    static constexpr int kDefaultReadTimeoutMs = 2000;

    // readTimeoutMs bounds every StreamIn, counted from the call. search says
    // which ports QuerySerialPorts lists; the process's environment unless a
    // simulator or a test hands in its own.
    explicit MacSerialIF(
        int readTimeoutMs = kDefaultReadTimeoutMs,
        const CPortSearchSettings& search = CPortSearchSettings::FromEnvironment());
    ~MacSerialIF() override;

    MacSerialIF(const MacSerialIF&) = delete;
    MacSerialIF& operator=(const MacSerialIF&) = delete;

    void QuerySerialPorts() override;
    bool OpenSerialPort(int index) override;
    void CloseSerialPort() override;
    bool IsSerialPortOpen() override;
    int GetSerialPortCount() const override;
    int GetLastOpenError() const override;
    int ReadTimeoutMs() const override { return mReadTimeoutMs; }
    QString GetSerialPortPath(int index) const override;
    int GetOpenPortIndex() const override { return mFileDescriptor >= 0 ? mOpenIndex : -1; }
    uint32 StreamIn(uint8* buffer, uint32 count) override;
    bool StreamOut(const uint8* data, uint32 count) override;
    void FlushInput() override;
    bool IsDeviceGone() const override;

    // The data path's system calls; the system's own unless a test counts them.
    void UseLineCalls(CSerialLineCalls& calls) { mCalls = &calls; }

private:
    // The system's answer says the device is no longer there.
    static bool IsGoneError(int error);
    void MarkDeviceGone(const char* where);

    // Closes the half-set-up port and keeps error for GetLastOpenError.
    bool FailOpen(int error);
    // Hands out what an earlier read brought in beyond what was asked.
    uint32 TakeBuffered(uint8* buffer, uint32 count);
    // StreamIn once what is buffered falls short: waits for the line.
    uint32 ReadFromLine(uint8* buffer, uint32 count);

    // What every exchange uses comes first, beside the start of the input:
    // an exchange touches a line or two of the port, not one at each end.
    // Atomic because the engine's isConnected() asks IsSerialPortOpen on the
    // GUI thread while discovery opens and closes ports on its own thread.
    std::atomic<int32> mFileDescriptor{-1};
    std::atomic<bool> mDeviceGone{false};
    const int mReadTimeoutMs;
    CSerialLineCalls* mCalls = &SystemSerialLineCalls();
    uint32 mInputStart = 0;
    uint32 mInputEnd = 0;
    // A reply is read whole when it is there, though the protocol asks for
    // its header and its payload apart: one read per reply, not one per field.
    static constexpr uint32 kInputBufferSize = 4096;
    uint8 mInput[kInputBufferSize];

    termios mSavedSettings{};
    bool mSavedSettingsValid = false; // only settings actually read are written back
    QStringList mPortList;
    int mOpenIndex = -1; // the index of the port opened last
    int mLastOpenError = 0;
    const CPortSearchSettings mSearch;
};
