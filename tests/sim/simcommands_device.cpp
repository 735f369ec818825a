// Device registers: block transfers to and from a register space, and the
// immediate reads and writes of a few registers.
#include "simconverter.h"

#include <algorithm>

#include "simbytes.h"

// Opens a register transfer for either direction. The 13 bytes hold the header, interface, device,
// 32-bit address and 32-bit total. No register is touched until data is requested or the transfer
// completes.
CSimConverter::CAnswer CSimConverter::OnDeviceData(const CFrame& frame)
{
    if (frame.Length() != 13)
        return BadLength(frame);
    // Interface ids run from 0 to 3; the same limit guards the immediate commands.
    if (frame[3] > 3)
        return Status(frame.Response(), SimCode::kStatusBadFPGAID);
    CTransfer transfer;
    transfer.mKind = frame.Code() == SimCode::kWriteDeviceData ? ETransfer::kDeviceWrite
                                                               : ETransfer::kDeviceRead;
    transfer.mInterface = frame[3];
    transfer.mDevice = frame[4];
    transfer.mAddress = frame.Get32(5);
    transfer.mTotal = frame.Get32(9);
    return OpenTransfer(frame.Response(), std::move(transfer));
}

// Writes at once, without a transfer. The count is the single byte 9, so a frame carries at most
// 255 data bytes; 4 bytes make a frame of 14.
CSimConverter::CAnswer CSimConverter::OnWriteDeviceDataImmediate(const CFrame& frame)
{
    if (frame.Length() < 10 || frame[9] + 10u != frame.Length())
        return BadLength(frame);
    if (frame[3] > 3)
        return Status(frame.Response(), SimCode::kStatusBadFPGAID);
    WriteRegisters(frame[3], frame[4], frame.Get32(5), frame.From(10), frame[9]);
    return Ok(frame.Response());
}

// Reads at once and answers with a one-byte count followed by the data. The reply limit for
// transfers plays no part here, only the count forced by a fault.
CSimConverter::CAnswer CSimConverter::OnReadDeviceDataImmediate(const CFrame& frame)
{
    if (frame.Length() != 10)
        return BadLength(frame);
    const uint8 interfaceId = frame[3];
    if (interfaceId > 3)
        return Status(frame.Response(), SimCode::kStatusBadFPGAID);
    const uint8 count = frame[9];
    uint32 reply = count;
    // The count must fit its one byte, hence the cap. With 4 registers asked for and 6 forced, the
    // answer says 6 and carries 4 register bytes and 2 zeros.
    if (mDataCountOverride)
        reply = std::min<uint32>(*mDataCountOverride, 255);
    std::vector<uint8> payload{static_cast<uint8>(reply)};
    std::vector<uint8> bytes =
        ReadRegisters(interfaceId, frame[4], frame.Get32(5), std::min<uint32>(reply, count));
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    payload.resize(1 + reply, 0);
    return Ok(frame.Response(), payload);
}

// Returns one byte per address, with the fill value where nothing was stored. Unlike a write, it
// does not create the register space.
std::vector<uint8> CSimConverter::ReadRegisters(uint8 interfaceId, uint8 device, uint32 address,
                                                uint32 count)
{
    // The hooks run before the lookup so that values they set are part of this very read. The
    // model's reaction comes second and can replace what the test's hook stored.
    if (mRegisterReadHook && count > 0)
        mRegisterReadHook(*this, interfaceId, device, address, count);
    if (mModelRegisterRead && count > 0)
        mModelRegisterRead(*this, interfaceId, device, address, count);
    std::vector<uint8> bytes(count, mRegisterFill);
    auto space = mRegisters.find(SimBytes::RegisterSpace(interfaceId, device));
    if (space == mRegisters.end())
        return bytes;
    for (uint32 i = 0; i < count; ++i)
    {
        auto found = space->second.find(address + i);
        if (found != space->second.end())
            bytes[i] = found->second;
    }
    return bytes;
}

// Stores the whole range first and then calls each hook once for all of it, so a hook can read the
// new values back. An empty write calls neither.
void CSimConverter::WriteRegisters(uint8 interfaceId, uint8 device, uint32 address,
                                   const uint8* data, uint32 count)
{
    std::map<uint32, uint8>& space = mRegisters[SimBytes::RegisterSpace(interfaceId, device)];
    for (uint32 i = 0; i < count; ++i)
        space[address + i] = data[i];
    if (mRegisterWriteHook && count > 0)
        mRegisterWriteHook(*this, interfaceId, device, address, count);
    if (mModelRegisterWrite && count > 0)
        mModelRegisterWrite(*this, interfaceId, device, address, count);
}
