// Configuration blocks and the packet engine that moves them.
#include "protocol/commprotocol.h"

#include <algorithm>
#include <vector>

#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// A converter that keeps answering data requests with no data would keep us
// asking for ever.
constexpr int kMaxEmptyDataReplies = 3;
} // namespace

// Announces the block, learns from the reply how much the converter takes per packet, and then
// passes the bytes to SendData. A step that fails returns its own code, so no data follows a
// refused announcement.
int CCommProtocol::WriteConfigData(uint8 fpgaId, uint8 blockId, const uint8* data, uint16 size)
{
    mSerial.FlushInput();
    uint8 frame[7] = {kWriteConfigDataCmd, 0x00, 0x07, fpgaId, blockId};
    wire::Put16(frame + 5, size);
    uint8 header[4] = {};
    int result = Exchange(frame, sizeof(frame), kWriteConfigDataResponse, header);
    if (result != kOK)
        return result;
    // The length covers the whole reply: four header bytes and the two-byte packet size that
    // ReadPacketSize picks up next.
    if (wire::Get16(header + 1) != 6)
        return RefuseReply(kBadCmdByteCount);

    uint16 packetSize = 0;
    result = ReadPacketSize(packetSize);
    if (result != kOK)
        return result;
    return SendData(data, size, packetSize);
}

int CCommProtocol::ReadConfigData(uint8 fpgaId, uint8 blockId, uint8* buffer, uint16 size) const
{
    uint8 frame[7] = {kReadConfigDataCmd, 0x00, 0x07, fpgaId, blockId};
    wire::Put16(frame + 5, size);
    uint8 header[4] = {};
    int result = Exchange(frame, sizeof(frame), kReadConfigDataResponse, header);
    if (result != kOK)
        return result;
    // A reply longer than six bytes passes here, unlike in WriteConfigData; a shorter one has no
    // room for the packet size.
    if (wire::Get16(header + 1) < 6)
    {
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }

    uint16 packetSize = 0;
    result = ReadPacketSize(packetSize);
    if (result != kOK)
        return result;
    return RequestData(buffer, size, packetSize);
}

// The lambda holds the pointer by reference and moves it on, so each packet starts where the last
// one stopped. data must hold at least count bytes.
int CCommProtocol::SendData(const uint8* data, uint32 count, uint16 packetSize)
{
    return SendPackets(
        count, packetSize,
        [&data](uint8* packetData, uint32 n)
        {
            std::copy(data, data + n, packetData);
            data += n;
            return int(kOK);
        },
        kBusyLimitMs);
}

// Cuts count bytes into packets, waits for the answer to each before filling the next, and closes
// the transfer after the last. With a limit of 256, 600 bytes travel as 256, 256 and 88. A count
// of zero skips the loop but still closes the transfer; an error from fill or Exchange returns at
// once, without the closing frame.
int CCommProtocol::SendPackets(uint32 count, uint16 packetSize,
                               const std::function<int(uint8* data, uint32 n)>& fill,
                               int64 busyLimitMs)
{
    mSerial.FlushInput();
    if (packetSize == 0)
        return kPacketSizeOfZero;
    const uint32 maxData = packetSize < kMaxPacketData ? packetSize : kMaxPacketData;

    // One buffer serves the whole transfer. A short last packet leaves old bytes behind its data,
    // which stay unsent because Exchange is given n + 5.
    std::vector<uint8> packet(maxData + 5);
    packet[0] = kSendDataCmd;
    uint32 left = count;
    while (left > 0)
    {
        const uint32 n = left < maxData ? left : maxData;
        wire::Put16(&packet[1], n + 5);
        wire::Put16(&packet[3], n);
        int result = fill(&packet[5], n);
        if (result != kOK)
            return result;
        uint8 header[4] = {};
        result = Exchange(packet.data(), n + 5, kSendDataResponse, header);
        if (result != kOK)
            return result;
        ++mPacketsSent;
        ReportProgress();
        left -= n;
    }
    return CloseTransfer(busyLimitMs);
}

// Keeps asking until count bytes are in, then closes the transfer. The converter may send less
// than was asked, and the next request is worked out from what is still missing: 10 bytes at a
// packet size of 4 take requests of 4, 4 and 2 when the replies are full.
int CCommProtocol::RequestData(uint8* buffer, uint32 count, uint16 packetSize) const
{
    mSerial.FlushInput();
    if (count > 0 && packetSize == 0)
        return kPacketSizeOfZero;

    uint32 left = count;
    int emptyReplies = 0;
    while (left > 0)
    {
        const uint32 n = left < packetSize ? left : packetSize;
        uint8 frame[5] = {kRequestDataCmd, 0x00, 0x05};
        wire::Put16(frame + 3, n);
        uint8 header[4] = {};
        int result = Exchange(frame, sizeof(frame), kRequestDataResponse, header);
        if (result != kOK)
            return result;
        uint16 got = 0;
        result = ReadField16(got);
        if (result != kOK)
            return result;
        // Tested against the room left in buffer before the payload is read, since ReadPayload
        // would otherwise write past its end.
        if (got > left)
        {
            mSerial.FlushInput();
            return RefuseReply(kByteCountMismatch);
        }
        if (got == 0)
        {
            // Only empty replies in a row count: the third gives up, while a reply with data sets
            // the count back to zero.
            if (++emptyReplies >= kMaxEmptyDataReplies)
            {
                mSerial.FlushInput();
                return kByteCountMismatch;
            }
            continue;
        }
        emptyReplies = 0;
        result = ReadPayload(buffer, got);
        if (result != kOK)
            return result;
        buffer += got;
        left -= got;
    }
    return CloseTransfer(kBusyLimitMs);
}

int CCommProtocol::TransferComplete(int64 busyLimitMs)
{
    return CloseTransfer(busyLimitMs);
}

// Const so that RequestData, itself const, can end its transfer with it.
int CCommProtocol::CloseTransfer(int64 busyLimitMs) const
{
    const uint8 frame[3] = {kTransferCompleteCmd, 0x00, 0x03};
    uint8 header[4] = {};
    return Exchange(frame, sizeof(frame), kTransferCompleteResponse, header, nullptr, busyLimitMs);
}

// Nine bytes go ahead of the data, so the largest count that passes is 65526, which gives a frame
// length of 65535.
int CCommProtocol::WriteConfigParameter(uint8 fpgaId, uint8 blockId, uint16 parameterId,
                                        const uint8* data, uint16 count)
{
    // The frame length field would wrap and the converter would read a
    // different frame than the one we meant.
    if (uint32(count) + 9 > 0xFFFF)
        return kIllegalArgument;

    std::vector<uint8> frame(count + 9);
    frame[0] = kWriteConfigParameterCmd;
    wire::Put16(&frame[1], count + 9);
    frame[3] = fpgaId;
    frame[4] = blockId;
    wire::Put16(&frame[5], parameterId);
    wire::Put16(&frame[7], count);
    if (count > 0)
        std::copy(data, data + count, frame.begin() + 9);
    uint8 header[4] = {};
    return Exchange(frame.data(), uint32(frame.size()), kWriteConfigParameterResponse, header);
}

// The converter may return fewer bytes than count: only those are read into buffer, and the call
// succeeds without saying how many came. A longer answer is refused before it can overrun buffer.
int CCommProtocol::ReadConfigParameter(uint8 fpgaId, uint8 blockId, uint16 parameterId,
                                       uint8* buffer, uint16 count) const
{
    uint8 frame[9] = {kReadConfigParameterCmd, 0x00, 0x09, fpgaId, blockId};
    wire::Put16(frame + 5, parameterId);
    wire::Put16(frame + 7, count);
    uint8 header[4] = {};
    int result = Exchange(frame, sizeof(frame), kReadConfigParameterResponse, header);
    if (result != kOK)
        return result;
    uint16 got = 0;
    result = ReadField16(got);
    if (result != kOK)
        return result;
    if (got > count)
    {
        mSerial.FlushInput();
        return RefuseReply(kParameterLengthMismatch);
    }
    return got > 0 ? ReadPayload(buffer, got) : int(kOK);
}

int CCommProtocol::WriteConfigSubblock(uint8, uint8, uint16, const uint8*, uint16)
{
    return kUnimplementedCommand;
}

int CCommProtocol::ReadConfigSubblock(uint8, uint8, uint16, uint8*, uint16)
{
    return kUnimplementedCommand;
}

// Relies on the reply code lying 0x40 above the command, so that 0x01 would expect 0x41, and suits
// only commands without arguments.
int CCommProtocol::SimpleCommand(CmdResponseByteCode code, bool flushFirst)
{
    if (flushFirst)
        mSerial.FlushInput();
    const uint8 frame[3] = {code, 0x00, 0x03};
    uint8 header[4] = {};
    return Exchange(frame, sizeof(frame), CmdResponseByteCode(code + 0x40), header);
}

int CCommProtocol::RefreshFPGA(uint8 fpgaId, uint8 blockId)
{
    mSerial.FlushInput();
    const uint8 frame[5] = {kRefreshConfigCmd, 0x00, 0x05, fpgaId, blockId};
    uint8 header[4] = {};
    return Exchange(frame, sizeof(frame), kRefreshConfigResponse, header);
}

int CCommProtocol::ResetModule()
{
    return SimpleCommand(kResetCmd, true);
}

int CCommProtocol::SendAbort()
{
    return SimpleCommand(kAbortCmd, true);
}
