/*
 * Passes serial traffic straight to and from a simulated converter and keeps counts that tests can
 * read. OpenSerialPort takes an index into the list built by the last QuerySerialPorts, then
 * checks the port's present state as well. Reads, writes and flushes ask OnConverter whether the
 * open port is the converter's; on another open port reads yield nothing and writes succeed.
 */
#include "simseriallink.h"

#include "simconverter.h"

#include <algorithm>
#include <cerrno>

CSimSerialLink::CSimSerialLink(CSimConverter& converter, int portCount, int converterPort)
    : mConverter(&converter), mPortCount(portCount), mConverterPort(converterPort)
{
    QuerySerialPorts();
    // The query above only fills the first list; starting again from 0 leaves the count to the
    // callers' own queries.
    mQueryCount = 0;
}

void CSimSerialLink::QuerySerialPorts()
{
    ++mQueryCount;
    // A vanished converter takes its port off the list; silent ports stay.
    mListed.clear();
    for (int port = 0; port < mPortCount; ++port)
        if ((port != mConverterPort || !mConverter->IsVanished()) && !IsRemoved(port))
            mListed.push_back(port);
}

void CSimSerialLink::RemovePort(int port)
{
    if (!IsRemoved(port))
        mRemoved.push_back(port);
}

void CSimSerialLink::ReplaceConverter(CSimConverter& other)
{
    mConverter->DiscardOutput();
    mConverter = &other;
}

bool CSimSerialLink::IsRemoved(int port) const
{
    return std::find(mRemoved.begin(), mRemoved.end(), port) != mRemoved.end();
}

bool CSimSerialLink::OpenSerialPort(int index)
{
    // A bad index is turned down before the close below, so a port that is already open stays
    // open, and the error reads 0 instead of an errno.
    if (index < 0 || index >= static_cast<int>(mListed.size()))
    {
        mLastOpenError = 0;
        return false;
    }
    CloseSerialPort();
    if (mOpenError != 0)
    {
        mLastOpenError = mOpenError;
        return false;
    }
    const int port = mListed[index];
    // The list may be older than the port's state: a device can vanish or be removed after the
    // query that listed it.
    if ((port == mConverterPort && mConverter->IsVanished()) || IsRemoved(port))
    {
        mLastOpenError = ENOENT;
        return false;
    }
    mOpenPort = port;
    mOpenIndex = index;
    mLastOpenError = 0;
    ++mOpenCount;
    return true;
}

void CSimSerialLink::CloseSerialPort()
{
    if (mOpenPort < 0)
        return;
    // OnConverter looks at mOpenPort, so the discard has to come before the port is cleared.
    if (OnConverter())
        mConverter->DiscardOutput();
    mOpenPort = -1;
    ++mCloseCount;
}

bool CSimSerialLink::IsSerialPortOpen()
{
    return mOpenPort >= 0;
}

int CSimSerialLink::GetSerialPortCount() const
{
    return static_cast<int>(mListed.size());
}

int CSimSerialLink::GetLastOpenError() const
{
    return mLastOpenError;
}

uint32 CSimSerialLink::StreamIn(uint8* buffer, uint32 count)
{
    if (buffer == nullptr || count == 0 || mOpenPort < 0)
        return 0;
    // A silent port gives 0 bytes, which counts as a short read below.
    uint32 got = OnConverter() ? static_cast<uint32>(mConverter->Read(buffer, count)) : 0;
    if (got < count)
        ++mShortReads;
    return got;
}

bool CSimSerialLink::StreamOut(const uint8* data, uint32 count)
{
    if (mOpenPort < 0)
        return false;
    if (!OnConverter())
        return true;
    if (mConverter->IsVanished())
        return false;
    mConverter->Write(data, count);
    // A converter that vanishes on this frame takes the write down with it.
    return !mConverter->IsVanished();
}

void CSimSerialLink::FlushInput()
{
    if (mOpenPort < 0)
        return;
    ++mFlushCount;
    if (OnConverter())
        mConverter->DiscardOutput();
}

bool CSimSerialLink::IsDeviceGone() const
{
    return OnConverter() && mConverter->IsVanished();
}

void CSimSerialLink::SetOpenError(int error)
{
    mOpenError = error;
}

bool CSimSerialLink::OnConverter() const
{
    return mOpenPort >= 0 && mOpenPort == mConverterPort;
}
