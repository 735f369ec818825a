// Register and memory access of the converter's devices.
#include "protocol/commprotocol.h"

#include <QDebug>

#include <algorithm>
#include <vector>

#include "base/log/logcategories.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// Interfaces 0 to 3 pass. Compared as unsigned, a negative value becomes a large one, so one test
// covers both ends.
bool BadInterface(InterfaceDefinition interface)
{
    return uint32(interface) > 3;
}

// An immediate read's count (#1) or data (#2) cut short; out of the way of
// the reads that succeed.
Q_DECL_COLD_FUNCTION void NoteImmediateReplyCutShort(const char* part, uint32 got, uint32 wanted)
{
    qCDebug(lcProtocol).noquote() << part << "num received != sizeof(parameterLengthData) " << got
                                  << wanted;
}
} // namespace

// The data rides inside the command frame, with no packet transfer after it. The frame is ten
// bytes plus count, so 4 data bytes make a length of 14, and a uint8 count keeps it to 265 at
// most.
int CCommProtocol::WriteDeviceDataImmediate(InterfaceDefinition interface, uint8 device,
                                            uint32 address, const uint8* data, uint8 count)
{
    mSerial.FlushInput();
    if (BadInterface(interface))
        return kBadInterface;

    std::vector<uint8> frame(size_t(count) + 10);
    frame[0] = kWriteDeviceDataImmediateCmd;
    wire::Put16(&frame[1], uint32(frame.size()));
    frame[3] = uint8(interface);
    frame[4] = device;
    wire::Put32(&frame[5], address);
    frame[9] = count;
    if (count > 0)
        std::copy(data, data + count, frame.begin() + 10);
    uint8 header[4] = {};
    return Exchange(frame.data(), uint32(frame.size()), kWriteDeviceDataImmediateResponse, header);
}

// The reply brings a count byte and then the data. A shortfall in either is logged, flushed and
// returned as kTimedOut; by then buffer may already hold part of the data.
int CCommProtocol::ReadDeviceDataImmediate(InterfaceDefinition interface, uint8 device,
                                           uint32 address, uint8* buffer, uint8 count) const
{
    mSerial.FlushInput();
    if (BadInterface(interface))
        return kBadInterface;

    uint8 frame[10] = {kReadDeviceDataImmediateCmd, 0x00, 0x0A, uint8(interface), device};
    wire::Put32(frame + 5, address);
    frame[9] = count;
    uint8 header[4] = {};
    const int result = Exchange(frame, sizeof(frame), kReadDeviceDataImmediateResponse, header);
    if (result != kOK)
        return result;
    uint8 replyCount = 0;
    const uint32 gotCount = ReadIn(&replyCount, 1);
    if (gotCount < 1)
    {
        NoteImmediateReplyCutShort("#1", gotCount, 1);
        mSerial.FlushInput();
        return kTimedOut;
    }
    // The count must match exactly, unlike in ReadConfigParameter, and is tested before buffer is
    // touched. When it is zero the reply ends here.
    if (replyCount != count)
    {
        mSerial.FlushInput();
        return RefuseReply(kParameterLengthMismatch);
    }
    if (count > 0)
    {
        const uint32 got = ReadIn(buffer, count);
        if (got < count)
        {
            NoteImmediateReplyCutShort("#2", got, count);
            mSerial.FlushInput();
            return kTimedOut;
        }
    }
    return kOK;
}

// Sends a frame built by BuildAnnouncement and brings back the packet size for the data that
// follows. The length is fixed at 13, so frame must hold that many bytes.
int CCommProtocol::AnnounceTransfer(const uint8* frame, CmdResponseByteCode expected,
                                    bool flushOnBadLength, uint16& packetSize) const
{
    uint8 header[4] = {};
    const int result = Exchange(frame, 13, expected, header);
    if (result != kOK)
        return result;
    // Six is the four-byte header plus the two bytes that ReadPacketSize takes.
    if (wire::Get16(header + 1) != 6)
    {
        if (flushOnBadLength)
            mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    return ReadPacketSize(packetSize);
}

namespace
{
// frame needs room for 13 bytes, the 0x0D in its length field: the address fills bytes 5 to 8 and
// the count bytes 9 to 12.
void BuildAnnouncement(uint8* frame, uint8 code, InterfaceDefinition interface, uint8 device,
                       uint32 address, uint32 count)
{
    frame[0] = code;
    frame[1] = 0x00;
    frame[2] = 0x0D;
    frame[3] = uint8(interface);
    frame[4] = device;
    wire::Put32(frame + 5, address);
    wire::Put32(frame + 9, count);
}
} // namespace

int CCommProtocol::WriteDeviceData(InterfaceDefinition interface, uint8 device, uint32 address,
                                   const uint8* data, uint32 count)
{
    mSerial.FlushInput();
    if (BadInterface(interface))
        return kBadInterface;

    uint8 frame[13];
    BuildAnnouncement(frame, kWriteDeviceDataCmd, interface, device, address, count);
    uint16 packetSize = 0;
    const int result = AnnounceTransfer(frame, kWriteDeviceDataResponse, false, packetSize);
    if (result != kOK)
        return result;
    return SendData(data, count, packetSize);
}

// Unlike the buffer overload, this one starts a fresh progress count, and mPacketsExpected stays
// zero until the packet size is known. The stream is first read after the announcement has
// succeeded, from wherever it stands.
int CCommProtocol::WriteDeviceData(InterfaceDefinition interface, uint8 device, uint32 address,
                                   std::istream& in, uint32 count)
{
    mBusyTicks = 0;
    mPacketsSent = 0;
    mPacketsExpected = 0;
    ReportProgress();
    mSerial.FlushInput();

    uint8 frame[13];
    BuildAnnouncement(frame, kWriteDeviceDataCmd, interface, device, address, count);
    uint16 packetSize = 0;
    const int result = AnnounceTransfer(frame, kWriteDeviceDataResponse, true, packetSize);
    if (result != kOK)
        return result;
    // Count the packets so that the progress is a share of this transfer.
    const uint32 maxData = packetSize < kMaxPacketData ? packetSize : kMaxPacketData;
    // Rounds up so that a part-filled last packet counts: 1000 bytes at 256 give 1255 / 256 = 4.
    // The uint64 keeps the sum from wrapping for counts near the uint32 limit.
    mPacketsExpected = int32((uint64(count) + maxData - 1) / maxData);
    return SendData(in, count, packetSize);
}

// buffer must have room for count bytes. An error midway leaves the bytes of the earlier replies
// in it.
int CCommProtocol::ReadDeviceData(InterfaceDefinition interface, uint8 device, uint32 address,
                                  uint8* buffer, uint32 count) const
{
    mSerial.FlushInput();
    if (BadInterface(interface))
        return kBadInterface;

    uint8 frame[13];
    BuildAnnouncement(frame, kReadDeviceDataCmd, interface, device, address, count);
    uint16 packetSize = 0;
    const int result = AnnounceTransfer(frame, kReadDeviceDataResponse, true, packetSize);
    if (result != kOK)
        return result;
    return RequestData(buffer, count, packetSize);
}
