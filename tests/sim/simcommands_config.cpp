// Configuration blocks: whole-block transfers, single parameters, refresh.
#include "simconverter.h"

#include <algorithm>

#include "simbytes.h"

// Serves both the read and the write command: checks the named block and opens a transfer, while
// the bytes themselves travel in later data packets. The 7 bytes are the 3-byte header, FPGA id,
// block id and a 16-bit size.
CSimConverter::CAnswer CSimConverter::OnConfigData(const CFrame& frame)
{
    const uint8 response = frame.Response();
    if (frame.Length() != 7)
        return BadLength(frame);
    auto fpga = mFPGAs.find(frame[3]);
    if (fpga == mFPGAs.end())
        return Status(response, SimCode::kStatusBadFPGAID);
    auto block = fpga->second.mBlocks.find(frame[4]);
    if (block == fpga->second.mBlocks.end())
        return Status(response, SimCode::kStatusBadConfigBlockID);
    // A size below the block's own is accepted and means its first bytes, since this command
    // carries no offset.
    const uint16 size = frame.Get16(5);
    if (size > block->second.mData.size())
        return Status(response, SimCode::kStatusInvalidConfigData);
    const bool write = frame.Code() == SimCode::kWriteConfigData;
    CTransfer transfer;
    transfer.mKind = write ? ETransfer::kConfigWrite : ETransfer::kConfigRead;
    transfer.mFpga = frame[3];
    transfer.mBlock = frame[4];
    transfer.mTotal = size;
    // A read works on a copy taken now, so a block written while the transfer is open does not
    // change what the host gets. A write starts empty and is filled by OnSendData.
    if (!write)
        transfer.mData.assign(block->second.mData.begin(), block->second.mData.begin() + size);
    return OpenTransfer(response, std::move(transfer));
}

CSimConverter::CAnswer CSimConverter::OnWriteConfigParameter(const CFrame& frame)
{
    // The minimum length comes first because the count at bytes 7 and 8 must exist before it is
    // read. With 4 data bytes the frame is 13 long.
    if (frame.Length() < 9 || frame.Get16(7) + 9u != frame.Length())
        return BadLength(frame);
    return ConfigParameter(frame, true);
}

CSimConverter::CAnswer CSimConverter::OnReadConfigParameter(const CFrame& frame)
{
    return frame.Length() == 9 ? ConfigParameter(frame, false) : BadLength(frame);
}

// Does the work for both parameter commands and relies on them to have checked the length, as it
// indexes the frame freely.
CSimConverter::CAnswer CSimConverter::ConfigParameter(const CFrame& frame, bool write)
{
    const uint8 code = frame.Response();
    auto fpga = mFPGAs.find(frame[3]);
    if (fpga == mFPGAs.end())
        return Status(code, SimCode::kStatusBadFPGAID);
    auto block = fpga->second.mBlocks.find(frame[4]);
    if (block == fpga->second.mBlocks.end())
        return Status(code, SimCode::kStatusBadConfigBlockID);
    // The parameter id is the parameter's byte offset in its block.
    std::vector<uint8>& data = block->second.mData;
    const uint32 offset = frame.Get16(5);
    const uint32 count = frame.Get16(7);
    // Both terms are 16-bit values held in 32 bits, so the sum cannot wrap. In a 16-byte block,
    // offset 12 with count 4 fits and count 5 is refused.
    if (offset + count > data.size())
        return Status(code, SimCode::kStatusInvalidConfigData);
    if (write)
    {
        std::copy(frame.From(9), frame.From(frame.Length()), data.begin() + offset);
        BlockWritten(frame[3], frame[4]);
        return Ok(code);
    }
    // The reply count can differ from the request when a fault or a reply limit is set. Only real
    // bytes come from the block; a larger count is made up with zeros below.
    const uint16 reply = DataReplyCount(static_cast<uint16>(count), count);
    const uint32 real = std::min<uint32>(reply, count);
    std::vector<uint8> payload;
    SimBytes::Put16(payload, reply);
    payload.insert(payload.end(), data.begin() + offset, data.begin() + offset + real);
    payload.resize(2 + reply, 0);
    return Ok(code, payload);
}

// Runs after a host write has reached the block, from a single parameter or a completed transfer.
// The hook goes first, so the model's behaviour sees whatever the hook changed.
void CSimConverter::BlockWritten(uint8 fpga, uint8 block)
{
    if (mBlockWriteHook)
        mBlockWriteHook(*this, fpga, block);
    // The model's status follows what the converter kept.
    if (mModelBehaviour)
        mModelBehaviour(*this);
}

// Only counts the request once the block is known to exist; the stored bytes stay as they are.
CSimConverter::CAnswer CSimConverter::OnRefreshConfig(const CFrame& frame)
{
    if (frame.Length() != 5)
        return BadLength(frame);
    auto fpga = mFPGAs.find(frame[3]);
    if (fpga == mFPGAs.end())
        return Status(frame.Response(), SimCode::kStatusBadFPGAID);
    if (fpga->second.mBlocks.count(frame[4]) == 0)
        return Status(frame.Response(), SimCode::kStatusBadConfigBlockID);
    ++mRefreshCount;
    return Ok(frame.Response());
}
