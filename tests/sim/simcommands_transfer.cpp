// Firmware and LUT images and the data transfers they share with
// configuration and register transfers: announcements, data packets, data
// requests, completion, abort and reset; the FPGA and LUT revisions.
#include "simconverter.h"

#include <algorithm>

#include "simbytes.h"

namespace
{
// An answer's total length must fit the 16-bit field with its 4-byte header
// and a 2-byte count in front of the data.
constexpr uint32 kMaxReplyData = 0xFFFF - 6;
} // namespace

// Looks for an FPGA by its place on the bus. An exact version address wins; otherwise the first
// FPGA found at that interface and device is returned, and null if there is none. Without an
// address the first one on the bus is taken directly.
const CSimFPGA* CSimConverter::FindFPGAByBus(uint8 interfaceId, uint8 device,
                                             std::optional<uint16> address) const
{
    const CSimFPGA* onBus = nullptr;
    for (const auto& [id, fpga] : mFPGAs)
    {
        if (fpga.mInterfaceId != interfaceId || fpga.mDeviceId != device)
            continue;
        if (!address || fpga.mVersionAddress == *address)
            return &fpga;
        if (onBus == nullptr)
            onBus = &fpga;
    }
    return onBus;
}

// A version address that matches no FPGA still gets an answer as long as some FPGA sits at that
// interface and device.
CSimConverter::CAnswer CSimConverter::OnReadFPGAFirmwareVersion(const CFrame& frame)
{
    if (frame.Length() != 7)
        return BadLength(frame);
    const CSimFPGA* fpga = FindFPGAByBus(frame[3], frame[4], frame.Get16(5));
    if (fpga == nullptr)
        return Status(frame.Response(), SimCode::kStatusBadFPGAID);
    return Ok(frame.Response(), {fpga->mVersionMajor, fpga->mVersionMinor});
}

// Only the interface, device and LUT number decide the answer; the last four bytes of the frame
// are required but not looked at.
CSimConverter::CAnswer CSimConverter::OnReadLUTFirmwareVersion(const CFrame& frame)
{
    if (frame.Length() != 10)
        return BadLength(frame);
    const uint8 interfaceId = frame[3];
    const uint8 device = frame[4];
    const uint8 lut = frame[5];
    for (const auto& [id, fpga] : mFPGAs)
    {
        if (fpga.mInterfaceId != interfaceId || fpga.mDeviceId != device)
            continue;
        // Several FPGAs can share a bus position, so the search goes on until one of them has this
        // LUT.
        auto found = fpga.mLUTs.find(lut);
        if (found != fpga.mLUTs.end())
            return Ok(frame.Response(), {found->second.mVersionMajor, found->second.mVersionMinor});
    }
    return Status(frame.Response(), SimCode::kStatusBadFPGAID);
}

// Two commands share this handler and differ only in the kind of image recorded. The announced
// size is 16 bits wide here, against 32 bits for FPGA and LUT images.
CSimConverter::CAnswer CSimConverter::OnControllerFirmwareUpdate(const CFrame& frame)
{
    if (frame.Length() != 5)
        return BadLength(frame);
    const ESimImageKind kind = frame.Code() == SimCode::kSafeBootFirmwareUpdate
                                   ? ESimImageKind::kSafeBoot
                                   : ESimImageKind::kCNCApp;
    return OpenTransfer(frame.Response(), ImageTransfer(kind, frame.Get16(3)));
}

// The start address is at byte 5 and the size at byte 9. Interface and device are recorded as sent
// and are not checked against the FPGA table.
CSimConverter::CAnswer CSimConverter::OnFPGAFirmwareUpdate(const CFrame& frame)
{
    if (frame.Length() != 13)
        return BadLength(frame);
    CTransfer transfer = ImageTransfer(ESimImageKind::kFPGA, frame.Get32(9));
    transfer.mImage.mInterface = frame[3];
    transfer.mImage.mDevice = frame[4];
    transfer.mImage.mStartAddress = frame.Get32(5);
    return OpenTransfer(frame.Response(), std::move(transfer));
}

// The LUT number at byte 5 shifts the later fields by one against the FPGA form: start address at
// 6, size at 10, register address at 14.
CSimConverter::CAnswer CSimConverter::OnLUTFirmwareUpdate(const CFrame& frame)
{
    if (frame.Length() != 18)
        return BadLength(frame);
    CTransfer transfer = ImageTransfer(ESimImageKind::kLUT, frame.Get32(10));
    transfer.mImage.mInterface = frame[3];
    transfer.mImage.mDevice = frame[4];
    transfer.mImage.mLutDevice = frame[5];
    transfer.mImage.mStartAddress = frame.Get32(6);
    transfer.mImage.mLutRegisterAddress = frame.Get32(14);
    return OpenTransfer(frame.Response(), std::move(transfer));
}

// The size is kept twice: as the total that the data packets count against, and in the image,
// where a test can read it later.
CSimConverter::CTransfer CSimConverter::ImageTransfer(ESimImageKind kind, uint32 total)
{
    CTransfer transfer;
    transfer.mKind = ETransfer::kImage;
    transfer.mTotal = total;
    transfer.mImage.mKind = kind;
    transfer.mImage.mAnnouncedSize = total;
    return transfer;
}

// Starts the one transfer the converter can hold and answers with the packet size, high byte
// first, which limits the packets that follow.
CSimConverter::CAnswer CSimConverter::OpenTransfer(uint8 code, CTransfer transfer)
{
    // A new transfer replaces one that was never closed.
    mTransfer = std::move(transfer);
    std::vector<uint8> payload;
    SimBytes::Put16(payload, mPacketSize);
    return Ok(code, payload);
}

// Appends one packet to the open write or image transfer. Nothing reaches a block, a register or
// the image list until OnTransferComplete. A refused packet stores nothing and leaves the transfer
// open.
CSimConverter::CAnswer CSimConverter::OnSendData(const CFrame& frame)
{
    const uint8 code = frame.Response();
    if (frame.Length() < 5 || frame.Get16(3) + 5u != frame.Length())
        return BadLength(frame);
    const uint16 count = frame.Get16(3);
    const uint8* data = frame.From(5);

    const ETransfer kind = mTransfer.mKind;
    if (kind != ETransfer::kConfigWrite && kind != ETransfer::kDeviceWrite &&
        kind != ETransfer::kImage)
        return Status(code, SimCode::kStatusInvalidConfigData);
    // FPGA images may travel in packets of the host's choosing; everything
    // else must keep to the size announced.
    const bool hostSized =
        kind == ETransfer::kImage && mTransfer.mImage.mKind == ESimImageKind::kFPGA;
    if (!hostSized && count > mPacketSize)
        return Status(code, SimCode::kStatusBadCmdByteCount);
    // This check keeps the done count from passing the total, so the subtraction never wraps. With
    // 10 announced and 8 received, a packet of 3 is refused and one of 2 accepted.
    if (count > mTransfer.mTotal - mTransfer.mDone)
        return Status(code, SimCode::kStatusInvalidConfigData);
    std::vector<uint8>& target =
        kind == ETransfer::kImage ? mTransfer.mImage.mData : mTransfer.mData;
    target.insert(target.end(), data, data + count);
    mTransfer.mDone += count;
    return Ok(code);
}

// Chooses the count an answer claims. A count forced by a fault wins over everything but the size
// of the length field; otherwise it is the smallest of wanted, available and the reply limit.
// Wanted 256 with 100 available and a limit of 64 gives 64.
uint16 CSimConverter::DataReplyCount(uint16 wanted, uint32 available) const
{
    if (mDataCountOverride)
        return static_cast<uint16>(std::min(*mDataCountOverride, kMaxReplyData));
    uint32 count = std::min<uint32>(wanted, available);
    if (mDataReplyLimit)
        count = std::min<uint32>(count, *mDataReplyLimit);
    return static_cast<uint16>(std::min(count, kMaxReplyData));
}

// Sends the next piece of an open read transfer: a 16-bit count, then the data. Configuration
// bytes come from the copy made at the start, register bytes are read now, so register hooks run
// for each piece.
CSimConverter::CAnswer CSimConverter::OnRequestData(const CFrame& frame)
{
    const uint8 code = frame.Response();
    if (frame.Length() != 5)
        return BadLength(frame);
    const uint16 count = frame.Get16(3);

    const ETransfer kind = mTransfer.mKind;
    if (kind != ETransfer::kConfigRead && kind != ETransfer::kDeviceRead)
        return Status(code, SimCode::kStatusInvalidConfigData);
    if (count > mPacketSize)
        return Status(code, SimCode::kStatusBadCmdByteCount);
    const uint32 left = mTransfer.mTotal - mTransfer.mDone;
    const uint16 reply = DataReplyCount(count, left);
    // Only bytes that exist are sent and counted as done; a larger claimed count is filled with
    // zeros. With 36 bytes left and 50 forced, the answer holds 36 real bytes and 14 zeros, and
    // the transfer advances by 36.
    const uint32 real = std::min<uint32>(reply, left);

    std::vector<uint8> payload;
    payload.reserve(2 + reply);
    SimBytes::Put16(payload, reply);
    if (kind == ETransfer::kConfigRead)
    {
        auto from = mTransfer.mData.begin() + mTransfer.mDone;
        payload.insert(payload.end(), from, from + real);
    }
    else
    {
        std::vector<uint8> bytes = ReadRegisters(mTransfer.mInterface, mTransfer.mDevice,
                                                 mTransfer.mAddress + mTransfer.mDone, real);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    payload.resize(2 + reply, 0);
    // Advancing by what was really sent means a short reply loses nothing: the next request
    // continues right behind it.
    mTransfer.mDone += real;
    return Ok(code, payload);
}

// Closes the transfer and carries out its effect. Writes and images need every announced byte; a
// read may be closed early.
CSimConverter::CAnswer CSimConverter::OnTransferComplete(const CFrame& frame)
{
    const uint8 code = frame.Response();
    if (frame.Length() != 3)
        return BadLength(frame);
    // The member is cleared before any check or hook, so a refused completion closes the transfer
    // too, and a hook sees none open.
    CTransfer transfer = std::move(mTransfer);
    mTransfer = CTransfer();
    const bool writing = transfer.mKind == ETransfer::kConfigWrite ||
                         transfer.mKind == ETransfer::kDeviceWrite ||
                         transfer.mKind == ETransfer::kImage;
    if (transfer.mKind == ETransfer::kNone || (writing && transfer.mDone != transfer.mTotal))
        return Status(code, SimCode::kStatusInvalidConfigData);

    switch (transfer.mKind)
    {
    case ETransfer::kConfigWrite:
    {
        std::vector<uint8>& data = mFPGAs[transfer.mFpga].mBlocks[transfer.mBlock].mData;
        // The block may have shrunk under an open transfer (a new header).
        if (transfer.mData.size() > data.size())
            return Status(code, SimCode::kStatusInvalidConfigData);
        std::copy(transfer.mData.begin(), transfer.mData.end(), data.begin());
        BlockWritten(transfer.mFpga, transfer.mBlock);
        break;
    }
    case ETransfer::kDeviceWrite:
        // The total equals the bytes collected, as checked above, so it can serve as the length of
        // the data.
        WriteRegisters(transfer.mInterface, transfer.mDevice, transfer.mAddress,
                       transfer.mData.data(), transfer.mTotal);
        break;
    case ETransfer::kImage:
        // Each completed image is added to the list, repeats included. The hook gets the stored
        // entry rather than the local one.
        mImages.push_back(transfer.mImage);
        if (mImageHook)
            mImageHook(*this, mImages.back());
        break;
    default:
        break;
    }
    return Ok(code);
}

// Drops the collected bytes without applying them, and succeeds even when no transfer is open.
CSimConverter::CAnswer CSimConverter::OnAbort(const CFrame& frame)
{
    if (frame.Length() != 3)
        return BadLength(frame);
    mTransfer = CTransfer();
    return Ok(frame.Response());
}

// Clears only the open transfer; identity, blocks, registers and images survive unless the reset
// hook changes them. The hook runs last and so sees the new count.
CSimConverter::CAnswer CSimConverter::OnReset(const CFrame& frame)
{
    if (frame.Length() != 3)
        return BadLength(frame);
    mTransfer = CTransfer();
    ++mResetCount;
    if (mResetHook)
        mResetHook(*this);
    return Ok(frame.Response());
}
