// Firmware and LUT images: revision reads, announcements and the packet loop
// over an input stream.
#include "protocol/commprotocol.h"

#include "base/log/logcategories.h"
#include "protocol/progressif.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// Until the converter names its packet size we count with this many packets.
constexpr int32 kProvisionalPackets = 200;
} // namespace

// Serves the commands that answer with two version bytes, ReadReleaseVersion among them. It
// flushes first, so callers only build the frame, and major and minor are set only when both bytes
// have arrived.
int CCommProtocol::ReadRevision(const uint8* frame, uint32 length, CmdResponseByteCode expected,
                                uint8& major, uint8& minor) const
{
    mSerial.FlushInput();
    uint8 header[4] = {};
    const int result = Exchange(frame, length, expected, header);
    if (result != kOK)
        return result;
    if (wire::Get16(header + 1) != 6)
    {
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    uint8 version[2] = {};
    const int read = ReadPayload(version, 2);
    if (read != kOK)
        return read;
    major = version[0];
    minor = version[1];
    return kOK;
}

int CCommProtocol::ReadFPGAFirmwareRevision(InterfaceDefinition interface, uint8 device,
                                            uint16 address, uint8& major, uint8& minor) const
{
    uint8 frame[7] = {kReadFPGAFirmwareVersionCmd, 0x00, 0x07, uint8(interface), device};
    wire::Put16(frame + 5, address);
    return ReadRevision(frame, sizeof(frame), kReadFPGAFirmwareVersionResponse, major, minor);
}

int CCommProtocol::ReadLUTFirmwareRevision(InterfaceDefinition interface, uint8 device, uint8 lutId,
                                           uint32 address, uint8& major, uint8& minor)
{
    uint8 frame[10] = {kReadLUTFirmwareVersionCmd, 0x00, 0x0A, uint8(interface), device, lutId};
    // The address starts at byte 6, one later than in the FPGA frame, because lutId comes before
    // it.
    wire::Put32(frame + 6, address);
    return ReadRevision(frame, sizeof(frame), kReadLUTFirmwareVersionResponse, major, minor);
}

// Announces an image, settles the packet size and streams the image through SendData. Progress
// starts against a provisional packet count, because the wait for the answer comes before the real
// count can be worked out.
int CCommProtocol::ImageTransfer(const uint8* frame, uint32 length, CmdResponseByteCode expected,
                                 bool flushFirst, bool controllerApp, uint16 callerPacketSize,
                                 std::istream& image, uint32 size)
{
    mBusyTicks = 0;
    mPacketsSent = 0;
    mPacketsExpected = 0;
    mProgress.SetProgress(0.0f);
    mPacketsExpected = kProvisionalPackets;

    if (flushFirst)
        mSerial.FlushInput();
    // The converter may erase flash before it answers.
    uint8 header[4] = {};
    int result = Exchange(frame, length, expected, header, nullptr, ImageBusyLimitMs());
    if (result != kOK)
        return result;
    // Six bytes are the least that can hold the packet size; longer replies pass.
    if (wire::Get16(header + 1) <= 5)
    {
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    uint16 named = 0;
    result = ReadField16(named);
    if (result != kOK)
        return result;
    // A caller's packet size wins over the converter's, but the converter's is read in either
    // case, so that it does not stay in the input ahead of the next reply.
    uint32 packetSize = callerPacketSize != 0 ? callerPacketSize : named;
    if (packetSize == 0)
    {
        mSerial.FlushInput();
        return kPacketSizeOfZero;
    }
    if (packetSize > kMaxPacketData)
        packetSize = kMaxPacketData;

    const uint32 packets = uint32((uint64(size) + packetSize - 1) / packetSize);
    // A controller application is counted with a twentieth more, so 100 packets become 105; the
    // division drops fractions, and fewer than 20 packets gain nothing.
    const uint32 expectedPackets = controllerApp ? packets + packets / 20 : packets;
    // Rescales the ticks counted so far so that their share of the total stays the same: 40 of 200
    // become 20 of 100. This must come before mPacketsExpected takes its new value.
    mBusyTicks = int32(float(mBusyTicks) * float(expectedPackets) / float(mPacketsExpected));
    mPacketsExpected = int32(expectedPackets);

    return SendData(image, size, uint16(packetSize));
}

// The size travels in two bytes, so an image over the limit is turned away before anything is sent
// or the progress is reset. The zero handed on leaves the packet size to the converter.
int CCommProtocol::SafeBootFirmwareUpdate(std::istream& image, uint32 size)
{
    if (size > kMaxControllerImageSize)
    {
        qCDebug(lcProtocol, "SafeBootFirmwareUpdate: image of %u bytes does not fit the size field",
                unsigned(size));
        return kBadByteCountFromStream;
    }
    uint8 frame[5] = {kSafeBootFirmwareUpdateCmd, 0x00, 0x05};
    wire::Put16(frame + 3, size);
    return ImageTransfer(frame, sizeof(frame), kSafeBootFirmwareUpdateResponse, false, false, 0,
                         image, size);
}

int CCommProtocol::CNCAppFirmwareUpdate(std::istream& image, uint32 size)
{
    if (size > kMaxControllerImageSize)
    {
        qCDebug(lcProtocol, "CNCAppFirmwareUpdate: image of %u bytes does not fit the size field",
                unsigned(size));
        return kBadByteCountFromStream;
    }
    uint8 frame[5] = {kCNCAppFirmwareUpdateCmd, 0x00, 0x05};
    wire::Put16(frame + 3, size);
    // controllerApp is true here, which adds the extra twentieth to the expected packets.
    return ImageTransfer(frame, sizeof(frame), kCNCAppFirmwareUpdateResponse, false, true, 0, image,
                         size);
}

// A packetSize of zero takes the converter's; ImageTransfer caps either at kMaxPacketData.
int CCommProtocol::FPGAFirmwareUpdate(InterfaceDefinition interface, uint8 device,
                                      uint32 startAddress, std::istream& image, uint32 size,
                                      uint16 packetSize)
{
    uint8 frame[13] = {kFPGAFirmwareUpdateCmd, 0x00, 0x0D, uint8(interface), device};
    wire::Put32(frame + 5, startAddress);
    wire::Put32(frame + 9, size);
    return ImageTransfer(frame, sizeof(frame), kFPGAFirmwareUpdateResponse, true, false, packetSize,
                         image, size);
}

int CCommProtocol::LUTFirmwareUpdate(InterfaceDefinition interface, uint8 device, uint8 lutDevice,
                                     uint32 lutRegisterAddress, uint32 startAddress,
                                     std::istream& image, uint32 size)
{
    uint8 frame[18] = {kLUTFirmwareUpdateCmd, 0x00, 0x12, uint8(interface), device, lutDevice};
    // The wire order is not the parameter order: startAddress and size come first and
    // lutRegisterAddress last.
    wire::Put32(frame + 6, startAddress);
    wire::Put32(frame + 10, size);
    wire::Put32(frame + 14, lutRegisterAddress);
    return ImageTransfer(frame, sizeof(frame), kLUTFirmwareUpdateResponse, true, false, 0, image,
                         size);
}

// Takes the image from the stream's current position. A failed read ends the transfer without its
// closing frame.
int CCommProtocol::SendData(std::istream& image, uint32 count, uint16 packetSize)
{
    // Closing an image may mean the converter writes it to flash first.
    return SendPackets(
        count, packetSize,
        [&image](uint8* packetData, uint32 n)
        {
            image.read(reinterpret_cast<char*>(packetData), std::streamsize(n));
            // read sets the fail bit when the stream ends before n bytes, so an image shorter than
            // count comes back as kCannotReadFromStream.
            if (image.fail() || image.bad())
                return int(kCannotReadFromStream);
            if (uint32(image.gcount()) != n)
                return int(kBadByteCountFromStream);
            return int(kOK);
        },
        ImageBusyLimitMs());
}
