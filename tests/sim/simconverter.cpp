#include "simconverter.h"

#include <algorithm>

namespace
{
uint16 Get16(const uint8* p)
{
    return static_cast<uint16>(p[0] << 8 | p[1]);
}

uint32 Get32(const uint8* p)
{
    return static_cast<uint32>(p[0]) << 24 | static_cast<uint32>(p[1]) << 16 |
           static_cast<uint32>(p[2]) << 8 | p[3];
}

void Put16(std::vector<uint8>& out, uint32 value)
{
    out.push_back(static_cast<uint8>(value >> 8));
    out.push_back(static_cast<uint8>(value));
}

std::string Field(const std::string& bytes, size_t width, char fill)
{
    std::string field = bytes.substr(0, width);
    field.resize(width, fill);
    return field;
}

std::string UpToZero(const std::string& field)
{
    return field.substr(0, field.find('\0'));
}

uint32 SpaceKey(uint8 interfaceId, uint8 device)
{
    return static_cast<uint32>(interfaceId) << 8 | device;
}

// An answer's total length must fit the 16-bit field with its 4-byte header
// and a 2-byte count in front of the data.
constexpr uint32 kMaxReplyData = 0xFFFF - 6;
} // namespace

CSimConverter::CSimConverter()
    : mModuleInfo{0x01, 0x00, 0x02, 0x00, 0x01}, mModuleName(kSimModuleNameWidth, '\xFF'),
      mBoardAssemblyID(kSimBoardAssemblyIDWidth, '\xFF'), mSerialID(kSimSerialIDWidth, '\xFF')
{
}

// ---------------------------------------------------------------------------
// Byte stream

void CSimConverter::Write(const uint8* data, size_t count)
{
    Lock lock(mLock);
    if (mVanished || data == nullptr || count == 0)
        return;
    mInput.insert(mInput.end(), data, data + count);
    ParseInput();
}

size_t CSimConverter::Read(uint8* buffer, size_t count)
{
    Lock lock(mLock);
    if (mVanished || buffer == nullptr)
        return 0;
    // A converter stuck busy keeps sending busy answers for as long as the
    // host keeps reading.
    while (mOutput.size() < count && !mEndlessBusy.empty())
        mOutput.insert(mOutput.end(), mEndlessBusy.begin(), mEndlessBusy.end());
    size_t taken = std::min(count, mOutput.size());
    std::copy(mOutput.begin(), mOutput.begin() + taken, buffer);
    mOutput.erase(mOutput.begin(), mOutput.begin() + taken);
    return taken;
}

size_t CSimConverter::PendingOutput() const
{
    Lock lock(mLock);
    return mOutput.size();
}

void CSimConverter::DiscardOutput()
{
    Lock lock(mLock);
    mOutput.clear();
}

bool CSimConverter::IsBusyForEver() const
{
    Lock lock(mLock);
    return !mEndlessBusy.empty();
}

size_t CSimConverter::DiscardedBytes() const
{
    Lock lock(mLock);
    return mDiscardedBytes;
}

void CSimConverter::ParseInput()
{
    size_t pos = 0;
    while (!mVanished)
    {
        // A frame starts with a command code (top bit set) and a length that
        // covers at least its own header; anything else is dropped byte by
        // byte until a frame start turns up.
        while (pos < mInput.size() && mInput[pos] < 0x80)
        {
            ++pos;
            ++mDiscardedBytes;
        }
        if (mInput.size() - pos < 3)
            break;
        uint16 length = Get16(&mInput[pos + 1]);
        if (length < 3)
        {
            ++pos;
            ++mDiscardedBytes;
            continue;
        }
        if (mInput.size() - pos < length)
            break;
        std::vector<uint8> frame(mInput.begin() + pos, mInput.begin() + pos + length);
        pos += length;
        HandleFrame(frame);
    }
    if (mVanished)
        mInput.clear();
    else
        mInput.erase(mInput.begin(), mInput.begin() + pos);
}

// ---------------------------------------------------------------------------
// Frames and faults

void CSimConverter::HandleFrame(const std::vector<uint8>& frame)
{
    mEndlessBusy.clear();
    mFrames.push_back(frame);
    if (!mAnswering)
        return;

    const uint8 code = frame[0];
    const uint8 response = static_cast<uint8>(code + SimCode::kResponseOffset);
    CPlan plan = PlanFaults(code);
    const std::optional<CSimFault>& fault = plan.mFinal;
    if (fault)
    {
        switch (fault->mKind)
        {
        case CSimFault::kVanish:
            mVanished = true;
            mOutput.clear();
            return;
        case CSimFault::kStopAnswering:
            mAnswering = false;
            return;
        case CSimFault::kNoAnswer:
            return;
        default:
            break;
        }
    }

    for (const CSimFault& busy : plan.mBusy)
    {
        if (busy.mValue == kSimBusyForever)
        {
            // The rest is sent as the host reads, one busy answer at a time.
            std::vector<uint8> saved;
            saved.swap(mOutput);
            AppendBusy(response, busy.mBusyLength);
            mEndlessBusy.swap(mOutput);
            mOutput.swap(saved);
            return;
        }
        for (uint32 i = 0; i < busy.mValue; ++i)
            AppendBusy(response, busy.mBusyLength);
    }

    const bool refused = fault && (fault->mKind == CSimFault::kErrorStatus ||
                                   (fault->mKind == CSimFault::kResponseCode &&
                                    fault->mValue == SimCode::kUnknownCommandResponse));
    if (refused)
    {
        Emit(Status(response, 0), fault);
        return;
    }

    if (fault && fault->mKind == CSimFault::kDataCount)
        mDataCountOverride = fault->mValue;
    CAnswer answer = Execute(frame);
    mDataCountOverride.reset();
    Emit(answer, fault);
}

CSimConverter::CPlan CSimConverter::PlanFaults(uint8 code)
{
    CPlan plan;
    for (CSimFault& rule : mFaults)
    {
        if (rule.mTimes == 0 || (rule.mCode >= 0 && rule.mCode != code))
            continue;
        if (rule.mSkip > 0)
        {
            --rule.mSkip;
            continue;
        }
        if (rule.mKind == CSimFault::kBusy)
            plan.mBusy.push_back(rule);
        else if (!plan.mFinal)
            plan.mFinal = rule;
        else
            continue;
        if (rule.mTimes > 0)
            --rule.mTimes;
    }
    return plan;
}

void CSimConverter::AppendBusy(uint8 responseCode, uint16 length)
{
    mOutput.push_back(responseCode);
    mOutput.push_back(static_cast<uint8>(length >> 8));
    mOutput.push_back(static_cast<uint8>(length));
    mOutput.push_back(SimCode::kStatusBusy);
    if (length > 4)
        mOutput.insert(mOutput.end(), length - 4u, 0);
}

void CSimConverter::Emit(const CAnswer& answer, const std::optional<CSimFault>& fault)
{
    auto is = [&fault](CSimFault::Kind kind) { return fault && fault->mKind == kind; };
    uint8 code = answer.mCode;
    uint8 status = answer.mStatus;
    std::vector<uint8> payload = answer.mPayload;
    if (is(CSimFault::kErrorStatus))
    {
        status = static_cast<uint8>(fault->mValue);
        payload.clear();
    }
    else if (is(CSimFault::kResponseCode))
    {
        code = static_cast<uint8>(fault->mValue);
        if (code == SimCode::kUnknownCommandResponse)
        {
            status = 0;
            payload.clear();
        }
    }
    else if (is(CSimFault::kExtraPayload))
    {
        uint32 room = 0xFFFF - 4 - static_cast<uint32>(payload.size());
        payload.insert(payload.end(), std::min(fault->mValue, room), 0xEE);
    }

    uint16 length = static_cast<uint16>(4 + payload.size());
    if (is(CSimFault::kLengthField))
        length = static_cast<uint16>(fault->mValue);
    const uint8 header[4] = {code, static_cast<uint8>(length >> 8), static_cast<uint8>(length),
                             status};
    if (is(CSimFault::kShortHeader))
    {
        mOutput.insert(mOutput.end(), header, header + std::min<uint32>(fault->mValue, 3));
        return;
    }
    mOutput.insert(mOutput.end(), header, header + 4);
    size_t kept = payload.size();
    if (is(CSimFault::kShortPayload))
        kept = std::min<size_t>(fault->mValue, kept);
    mOutput.insert(mOutput.end(), payload.begin(), payload.begin() + kept);
}

// ---------------------------------------------------------------------------
// Commands

CSimConverter::CAnswer CSimConverter::Status(uint8 code, uint8 status) const
{
    return CAnswer{code, status, {}};
}

CSimConverter::CAnswer CSimConverter::Ok(uint8 code, std::vector<uint8> payload) const
{
    return CAnswer{code, SimCode::kStatusOK, std::move(payload)};
}

CSimConverter::CAnswer CSimConverter::Execute(const std::vector<uint8>& frame)
{
    using namespace SimCode;
    const uint8* p = frame.data();
    const size_t length = frame.size();
    const uint8 code = p[0];
    const uint8 response = static_cast<uint8>(code + kResponseOffset);
    const CAnswer badLength = Status(response, kStatusBadCmdByteCount);

    switch (code)
    {
    case kReadProtocolVersion:
        return length == 3 ? Ok(response, {mProtocolVersion}) : badLength;
    case kReadModuleInfo:
        return length == 3 ? Ok(response, mModuleInfo) : badLength;
    case kWriteModuleInfo:
        if (length < 4)
            return badLength;
        return WriteModuleTypeHeader(response, std::vector<uint8>(p + 3, p + length));
    case kReadModuleTypeID:
        return length == 3 ? Ok(response, {mModuleTypeID}) : badLength;
    case kWriteModuleTypeID:
        if (length != 4)
            return badLength;
        mModuleTypeID = p[3];
        return Ok(response);
    case kReadReleaseVersion:
        return length == 3 ? Ok(response, {mReleaseMajor, mReleaseMinor}) : badLength;
    case kWriteReleaseVersion:
        if (length != 5)
            return badLength;
        mReleaseMajor = p[3];
        mReleaseMinor = p[4];
        return Ok(response);
    case kReadModuleName:
        return length == 3 ? ReadText(response, mModuleName, kSimShortModuleNameWidth) : badLength;
    case kReadModuleName16:
        return length == 3 ? ReadText(response, mModuleName, kSimModuleNameWidth) : badLength;
    case kWriteModuleName:
        // The short and the long form share the code; the length tells them apart.
        if (length != 3 + kSimShortModuleNameWidth && length != 3 + kSimModuleNameWidth)
            return badLength;
        mModuleName = Field(std::string(p + 3, p + length), kSimModuleNameWidth, '\0');
        return Ok(response);
    case kReadBoardAssemblyID:
        return length == 3 ? ReadText(response, mBoardAssemblyID, kSimBoardAssemblyIDWidth)
                           : badLength;
    case kWriteBoardAssemblyID:
        if (length != 3 + kSimBoardAssemblyIDWidth)
            return badLength;
        mBoardAssemblyID.assign(p + 3, p + length);
        return Ok(response);
    case kReadSerialID:
        return length == 3 ? ReadText(response, mSerialID, kSimSerialIDWidth) : badLength;
    case kWriteSerialID:
        if (length != 3 + kSimSerialIDWidth)
            return badLength;
        mSerialID.assign(p + 3, p + length);
        return Ok(response);

    case kReadFPGAFirmwareVersion:
        return length == 7 ? FPGARevision(response, p[3], p[4], Get16(p + 5)) : badLength;
    case kReadLUTFirmwareVersion:
        return length == 10 ? LUTRevision(response, p[3], p[4], p[5]) : badLength;
    case kSafeBootFirmwareUpdate:
    case kCNCAppFirmwareUpdate:
    {
        if (length != 5)
            return badLength;
        CTransfer transfer;
        transfer.mKind = ETransfer::kImage;
        transfer.mTotal = Get16(p + 3);
        transfer.mImage.mKind =
            code == kSafeBootFirmwareUpdate ? ESimImageKind::kSafeBoot : ESimImageKind::kCNCApp;
        transfer.mImage.mAnnouncedSize = transfer.mTotal;
        return OpenTransfer(response, std::move(transfer));
    }
    case kFPGAFirmwareUpdate:
    {
        if (length != 13)
            return badLength;
        CTransfer transfer;
        transfer.mKind = ETransfer::kImage;
        transfer.mTotal = Get32(p + 9);
        transfer.mImage.mKind = ESimImageKind::kFPGA;
        transfer.mImage.mInterface = p[3];
        transfer.mImage.mDevice = p[4];
        transfer.mImage.mStartAddress = Get32(p + 5);
        transfer.mImage.mAnnouncedSize = transfer.mTotal;
        return OpenTransfer(response, std::move(transfer));
    }
    case kLUTFirmwareUpdate:
    {
        if (length != 18)
            return badLength;
        CTransfer transfer;
        transfer.mKind = ETransfer::kImage;
        transfer.mTotal = Get32(p + 10);
        transfer.mImage.mKind = ESimImageKind::kLUT;
        transfer.mImage.mInterface = p[3];
        transfer.mImage.mDevice = p[4];
        transfer.mImage.mLutDevice = p[5];
        transfer.mImage.mStartAddress = Get32(p + 6);
        transfer.mImage.mLutRegisterAddress = Get32(p + 14);
        transfer.mImage.mAnnouncedSize = transfer.mTotal;
        return OpenTransfer(response, std::move(transfer));
    }

    case kSendData:
        if (length < 5 || Get16(p + 3) + 5u != length)
            return badLength;
        return DataPacket(response, p + 5, Get16(p + 3));
    case kRequestData:
        return length == 5 ? DataRequest(response, Get16(p + 3)) : badLength;
    case kTransferComplete:
        return length == 3 ? CompleteTransfer(response) : badLength;
    case kWriteConfigData:
    case kReadConfigData:
    {
        if (length != 7)
            return badLength;
        auto fpga = mFPGAs.find(p[3]);
        if (fpga == mFPGAs.end())
            return Status(response, kStatusBadFPGAID);
        auto block = fpga->second.mBlocks.find(p[4]);
        if (block == fpga->second.mBlocks.end())
            return Status(response, kStatusBadConfigBlockID);
        const uint16 size = Get16(p + 5);
        if (size > block->second.mData.size())
            return Status(response, kStatusInvalidConfigData);
        CTransfer transfer;
        transfer.mKind =
            code == kWriteConfigData ? ETransfer::kConfigWrite : ETransfer::kConfigRead;
        transfer.mFpga = p[3];
        transfer.mBlock = p[4];
        transfer.mTotal = size;
        if (code == kReadConfigData)
            transfer.mData.assign(block->second.mData.begin(), block->second.mData.begin() + size);
        return OpenTransfer(response, std::move(transfer));
    }
    case kWriteConfigParameter:
        if (length < 9 || Get16(p + 7) + 9u != length)
            return badLength;
        return ConfigParameter(response, frame, true);
    case kReadConfigParameter:
        return length == 9 ? ConfigParameter(response, frame, false) : badLength;
    case kAbort:
        if (length != 3)
            return badLength;
        mTransfer = CTransfer();
        return Ok(response);
    case kRefreshConfig:
    {
        if (length != 5)
            return badLength;
        auto fpga = mFPGAs.find(p[3]);
        if (fpga == mFPGAs.end())
            return Status(response, kStatusBadFPGAID);
        if (fpga->second.mBlocks.count(p[4]) == 0)
            return Status(response, kStatusBadConfigBlockID);
        ++mRefreshCount;
        return Ok(response);
    }
    case kWriteDeviceData:
    case kReadDeviceData:
    {
        if (length != 13)
            return badLength;
        if (p[3] > 3)
            return Status(response, kStatusBadFPGAID);
        CTransfer transfer;
        transfer.mKind =
            code == kWriteDeviceData ? ETransfer::kDeviceWrite : ETransfer::kDeviceRead;
        transfer.mInterface = p[3];
        transfer.mDevice = p[4];
        transfer.mAddress = Get32(p + 5);
        transfer.mTotal = Get32(p + 9);
        return OpenTransfer(response, std::move(transfer));
    }
    case kWriteDeviceDataImmediate:
        if (length < 10 || p[9] + 10u != length)
            return badLength;
        return DeviceImmediate(response, frame, true);
    case kReadDeviceDataImmediate:
        return length == 10 ? DeviceImmediate(response, frame, false) : badLength;
    case kReset:
        if (length != 3)
            return badLength;
        mTransfer = CTransfer();
        ++mResetCount;
        if (mResetHook)
            mResetHook(*this);
        return Ok(response);
    default:
        // The subblock commands included: the converter does not know them.
        return CAnswer{kUnknownCommandResponse, 0, {}};
    }
}

CSimConverter::CAnswer CSimConverter::ReadText(uint8 code, const std::string& field,
                                               size_t width) const
{
    return Ok(code, std::vector<uint8>(field.begin(), field.begin() + width));
}

CSimConverter::CAnswer CSimConverter::WriteModuleTypeHeader(uint8 code,
                                                            const std::vector<uint8>& header)
{
    mModuleTypeHeader = header;
    // The converter takes the FPGAs and blocks the header names into its own
    // table; a header whose counts do not add up to its length is kept as
    // sent but changes nothing else.
    size_t pos = 1;
    bool good = true;
    for (uint32 f = 0; f < header[0] && good; ++f)
    {
        if (header.size() - pos < 4)
        {
            good = false;
            break;
        }
        pos += 4 + 5u * header[pos + 1];
        good = pos <= header.size();
    }
    if (!good || pos != header.size())
        return Status(code, SimCode::kStatusInvalidConfigData);

    pos = 1;
    for (uint32 f = 0; f < header[0]; ++f)
    {
        const uint8 fpga = header[pos];
        const uint8 blocks = header[pos + 1];
        AddFPGA(fpga, header[pos + 2], header[pos + 3], mFPGAs[fpga].mVersionAddress);
        pos += 4;
        for (uint32 b = 0; b < blocks; ++b, pos += 5)
            AddConfigBlock(fpga, header[pos], Get16(&header[pos + 3]), Get16(&header[pos + 1]));
    }
    return Ok(code);
}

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

CSimConverter::CAnswer CSimConverter::FPGARevision(uint8 code, uint8 interfaceId, uint8 device,
                                                   uint16 address) const
{
    const CSimFPGA* fpga = FindFPGAByBus(interfaceId, device, address);
    if (fpga == nullptr)
        return Status(code, SimCode::kStatusBadFPGAID);
    return Ok(code, {fpga->mVersionMajor, fpga->mVersionMinor});
}

CSimConverter::CAnswer CSimConverter::LUTRevision(uint8 code, uint8 interfaceId, uint8 device,
                                                  uint8 lut) const
{
    for (const auto& [id, fpga] : mFPGAs)
    {
        if (fpga.mInterfaceId != interfaceId || fpga.mDeviceId != device)
            continue;
        auto found = fpga.mLUTs.find(lut);
        if (found != fpga.mLUTs.end())
            return Ok(code, {found->second.mVersionMajor, found->second.mVersionMinor});
    }
    return Status(code, SimCode::kStatusBadFPGAID);
}

CSimConverter::CAnswer CSimConverter::OpenTransfer(uint8 code, CTransfer transfer)
{
    // A new transfer replaces one that was never closed.
    mTransfer = std::move(transfer);
    std::vector<uint8> payload;
    Put16(payload, mPacketSize);
    return Ok(code, payload);
}

CSimConverter::CAnswer CSimConverter::DataPacket(uint8 code, const uint8* data, uint16 count)
{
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
    if (count > mTransfer.mTotal - mTransfer.mDone)
        return Status(code, SimCode::kStatusInvalidConfigData);
    std::vector<uint8>& target =
        kind == ETransfer::kImage ? mTransfer.mImage.mData : mTransfer.mData;
    target.insert(target.end(), data, data + count);
    mTransfer.mDone += count;
    return Ok(code);
}

uint16 CSimConverter::DataReplyCount(uint16 wanted, uint32 available) const
{
    if (mDataCountOverride)
        return static_cast<uint16>(std::min(*mDataCountOverride, kMaxReplyData));
    uint32 count = std::min<uint32>(wanted, available);
    if (mDataReplyLimit)
        count = std::min<uint32>(count, *mDataReplyLimit);
    return static_cast<uint16>(std::min(count, kMaxReplyData));
}

CSimConverter::CAnswer CSimConverter::DataRequest(uint8 code, uint16 count)
{
    const ETransfer kind = mTransfer.mKind;
    if (kind != ETransfer::kConfigRead && kind != ETransfer::kDeviceRead)
        return Status(code, SimCode::kStatusInvalidConfigData);
    if (count > mPacketSize)
        return Status(code, SimCode::kStatusBadCmdByteCount);
    const uint32 left = mTransfer.mTotal - mTransfer.mDone;
    const uint16 reply = DataReplyCount(count, left);
    const uint32 real = std::min<uint32>(reply, left);

    std::vector<uint8> payload;
    payload.reserve(2 + reply);
    Put16(payload, reply);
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
    mTransfer.mDone += real;
    return Ok(code, payload);
}

CSimConverter::CAnswer CSimConverter::CompleteTransfer(uint8 code)
{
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
        if (mBlockWriteHook)
            mBlockWriteHook(*this, transfer.mFpga, transfer.mBlock);
        break;
    }
    case ETransfer::kDeviceWrite:
        WriteRegisters(transfer.mInterface, transfer.mDevice, transfer.mAddress,
                       transfer.mData.data(), transfer.mTotal);
        break;
    case ETransfer::kImage:
        mImages.push_back(transfer.mImage);
        if (mImageHook)
            mImageHook(*this, mImages.back());
        break;
    default:
        break;
    }
    return Ok(code);
}

CSimConverter::CAnswer CSimConverter::ConfigParameter(uint8 code, const std::vector<uint8>& frame,
                                                      bool write)
{
    auto fpga = mFPGAs.find(frame[3]);
    if (fpga == mFPGAs.end())
        return Status(code, SimCode::kStatusBadFPGAID);
    auto block = fpga->second.mBlocks.find(frame[4]);
    if (block == fpga->second.mBlocks.end())
        return Status(code, SimCode::kStatusBadConfigBlockID);
    // The parameter id is the parameter's byte offset in its block.
    std::vector<uint8>& data = block->second.mData;
    const uint32 offset = Get16(&frame[5]);
    const uint32 count = Get16(&frame[7]);
    if (offset + count > data.size())
        return Status(code, SimCode::kStatusInvalidConfigData);
    if (write)
    {
        std::copy(frame.begin() + 9, frame.end(), data.begin() + offset);
        if (mBlockWriteHook)
            mBlockWriteHook(*this, frame[3], frame[4]);
        return Ok(code);
    }
    const uint16 reply = DataReplyCount(static_cast<uint16>(count), count);
    const uint32 real = std::min<uint32>(reply, count);
    std::vector<uint8> payload;
    Put16(payload, reply);
    payload.insert(payload.end(), data.begin() + offset, data.begin() + offset + real);
    payload.resize(2 + reply, 0);
    return Ok(code, payload);
}

CSimConverter::CAnswer CSimConverter::DeviceImmediate(uint8 code, const std::vector<uint8>& frame,
                                                      bool write)
{
    const uint8 interfaceId = frame[3];
    if (interfaceId > 3)
        return Status(code, SimCode::kStatusBadFPGAID);
    const uint8 device = frame[4];
    const uint32 address = Get32(&frame[5]);
    const uint8 count = frame[9];
    if (write)
    {
        WriteRegisters(interfaceId, device, address, frame.data() + 10, count);
        return Ok(code);
    }
    uint32 reply = count;
    if (mDataCountOverride)
        reply = std::min<uint32>(*mDataCountOverride, 255);
    std::vector<uint8> payload{static_cast<uint8>(reply)};
    std::vector<uint8> bytes =
        ReadRegisters(interfaceId, device, address, std::min<uint32>(reply, count));
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    payload.resize(1 + reply, 0);
    return Ok(code, payload);
}

std::vector<uint8> CSimConverter::ReadRegisters(uint8 interfaceId, uint8 device, uint32 address,
                                                uint32 count)
{
    if (mRegisterReadHook && count > 0)
        mRegisterReadHook(*this, interfaceId, device, address, count);
    std::vector<uint8> bytes(count, mRegisterFill);
    auto space = mRegisters.find(SpaceKey(interfaceId, device));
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

void CSimConverter::WriteRegisters(uint8 interfaceId, uint8 device, uint32 address,
                                   const uint8* data, uint32 count)
{
    std::map<uint32, uint8>& space = mRegisters[SpaceKey(interfaceId, device)];
    for (uint32 i = 0; i < count; ++i)
        space[address + i] = data[i];
    if (mRegisterWriteHook && count > 0)
        mRegisterWriteHook(*this, interfaceId, device, address, count);
}

// ---------------------------------------------------------------------------
// Recorded frames

std::vector<std::vector<uint8>> CSimConverter::Frames() const
{
    Lock lock(mLock);
    return mFrames;
}

std::vector<std::vector<uint8>> CSimConverter::FramesWithCode(uint8 code) const
{
    Lock lock(mLock);
    std::vector<std::vector<uint8>> found;
    for (const auto& frame : mFrames)
        if (frame[0] == code)
            found.push_back(frame);
    return found;
}

size_t CSimConverter::FrameCount() const
{
    Lock lock(mLock);
    return mFrames.size();
}

void CSimConverter::ClearFrames()
{
    Lock lock(mLock);
    mFrames.clear();
}

// ---------------------------------------------------------------------------
// Identity

void CSimConverter::SetProtocolVersion(uint8 version)
{
    Lock lock(mLock);
    mProtocolVersion = version;
}

void CSimConverter::SetModuleInfo(const std::vector<uint8>& record)
{
    Lock lock(mLock);
    mModuleInfo = record;
    mModuleInfo.resize(kSimModuleInfoSize, 0);
}

std::vector<uint8> CSimConverter::ModuleInfo() const
{
    Lock lock(mLock);
    return mModuleInfo;
}

std::vector<uint8> CSimConverter::ModuleTypeHeader() const
{
    Lock lock(mLock);
    return mModuleTypeHeader;
}

bool CSimConverter::SetModuleTypeHeader(const std::vector<uint8>& header)
{
    Lock lock(mLock);
    if (header.empty())
    {
        mModuleTypeHeader.clear();
        return false;
    }
    return WriteModuleTypeHeader(SimCode::kWriteModuleInfo, header).mStatus == SimCode::kStatusOK;
}

void CSimConverter::SetModuleTypeID(uint8 type)
{
    Lock lock(mLock);
    mModuleTypeID = type;
}

uint8 CSimConverter::ModuleTypeID() const
{
    Lock lock(mLock);
    return mModuleTypeID;
}

void CSimConverter::SetReleaseVersion(uint8 major, uint8 minor)
{
    Lock lock(mLock);
    mReleaseMajor = major;
    mReleaseMinor = minor;
}

uint8 CSimConverter::ReleaseMajor() const
{
    Lock lock(mLock);
    return mReleaseMajor;
}

uint8 CSimConverter::ReleaseMinor() const
{
    Lock lock(mLock);
    return mReleaseMinor;
}

void CSimConverter::SetModuleName(const std::string& utf8)
{
    Lock lock(mLock);
    mModuleName = Field(utf8, kSimModuleNameWidth, '\0');
}

void CSimConverter::SetBoardAssemblyID(const std::string& utf8)
{
    Lock lock(mLock);
    mBoardAssemblyID = Field(utf8, kSimBoardAssemblyIDWidth, '\0');
}

void CSimConverter::SetSerialID(const std::string& utf8)
{
    Lock lock(mLock);
    mSerialID = Field(utf8, kSimSerialIDWidth, '\0');
}

void CSimConverter::SetModuleNameField(const std::string& bytes)
{
    Lock lock(mLock);
    mModuleName = Field(bytes, kSimModuleNameWidth, '\xFF');
}

void CSimConverter::SetBoardAssemblyIDField(const std::string& bytes)
{
    Lock lock(mLock);
    mBoardAssemblyID = Field(bytes, kSimBoardAssemblyIDWidth, '\xFF');
}

void CSimConverter::SetSerialIDField(const std::string& bytes)
{
    Lock lock(mLock);
    mSerialID = Field(bytes, kSimSerialIDWidth, '\xFF');
}

void CSimConverter::UnsetIdentityTexts()
{
    Lock lock(mLock);
    mModuleName.assign(kSimModuleNameWidth, '\xFF');
    mBoardAssemblyID.assign(kSimBoardAssemblyIDWidth, '\xFF');
    mSerialID.assign(kSimSerialIDWidth, '\xFF');
}

std::string CSimConverter::ModuleNameField() const
{
    Lock lock(mLock);
    return mModuleName;
}

std::string CSimConverter::BoardAssemblyIDField() const
{
    Lock lock(mLock);
    return mBoardAssemblyID;
}

std::string CSimConverter::SerialIDField() const
{
    Lock lock(mLock);
    return mSerialID;
}

std::string CSimConverter::ModuleName() const
{
    return UpToZero(ModuleNameField());
}

std::string CSimConverter::BoardAssemblyID() const
{
    return UpToZero(BoardAssemblyIDField());
}

std::string CSimConverter::SerialID() const
{
    return UpToZero(SerialIDField());
}

// ---------------------------------------------------------------------------
// FPGAs, blocks, LUTs, registers

void CSimConverter::AddFPGA(uint8 fpga, uint8 interfaceId, uint8 deviceId, uint16 versionAddress)
{
    Lock lock(mLock);
    CSimFPGA& entry = mFPGAs[fpga];
    entry.mId = fpga;
    entry.mInterfaceId = interfaceId;
    entry.mDeviceId = deviceId;
    entry.mVersionAddress = versionAddress;
}

void CSimConverter::SetFPGAVersion(uint8 fpga, uint8 major, uint8 minor)
{
    Lock lock(mLock);
    auto found = mFPGAs.find(fpga);
    if (found == mFPGAs.end())
        return;
    found->second.mVersionMajor = major;
    found->second.mVersionMinor = minor;
}

void CSimConverter::AddConfigBlock(uint8 fpga, uint8 block, uint16 size, uint16 startAddress)
{
    Lock lock(mLock);
    CSimFPGA& entry = mFPGAs[fpga];
    entry.mId = fpga;
    CSimConfigBlock& config = entry.mBlocks[block];
    config.mStartAddress = startAddress;
    config.mData.resize(size, 0);
}

void CSimConverter::AddLUT(uint8 fpga, uint8 lut, uint8 deviceId, uint32 startAddress)
{
    Lock lock(mLock);
    CSimFPGA& entry = mFPGAs[fpga];
    entry.mId = fpga;
    CSimLUT& table = entry.mLUTs[lut];
    table.mDeviceId = deviceId;
    table.mStartAddress = startAddress;
}

void CSimConverter::SetLUTVersion(uint8 fpga, uint8 lut, uint8 major, uint8 minor)
{
    Lock lock(mLock);
    auto found = mFPGAs.find(fpga);
    if (found == mFPGAs.end() || found->second.mLUTs.count(lut) == 0)
        return;
    found->second.mLUTs[lut].mVersionMajor = major;
    found->second.mLUTs[lut].mVersionMinor = minor;
}

bool CSimConverter::HasConfigBlock(uint8 fpga, uint8 block) const
{
    Lock lock(mLock);
    auto found = mFPGAs.find(fpga);
    return found != mFPGAs.end() && found->second.mBlocks.count(block) != 0;
}

std::vector<uint8> CSimConverter::ConfigBlock(uint8 fpga, uint8 block) const
{
    Lock lock(mLock);
    if (!HasConfigBlock(fpga, block))
        return {};
    return mFPGAs.at(fpga).mBlocks.at(block).mData;
}

bool CSimConverter::SetConfigBlock(uint8 fpga, uint8 block, const std::vector<uint8>& data)
{
    Lock lock(mLock);
    if (!HasConfigBlock(fpga, block))
        return false;
    std::vector<uint8>& stored = mFPGAs[fpga].mBlocks[block].mData;
    if (data.size() != stored.size())
        return false;
    stored = data;
    return true;
}

std::optional<CSimFPGA> CSimConverter::FPGA(uint8 fpga) const
{
    Lock lock(mLock);
    auto found = mFPGAs.find(fpga);
    if (found == mFPGAs.end())
        return std::nullopt;
    return found->second;
}

std::vector<uint8> CSimConverter::FPGAIds() const
{
    Lock lock(mLock);
    std::vector<uint8> ids;
    for (const auto& entry : mFPGAs)
        ids.push_back(entry.first);
    return ids;
}

void CSimConverter::SetRegister(uint8 interfaceId, uint8 device, uint32 address, uint8 value)
{
    Lock lock(mLock);
    mRegisters[SpaceKey(interfaceId, device)][address] = value;
}

uint8 CSimConverter::Register(uint8 interfaceId, uint8 device, uint32 address) const
{
    Lock lock(mLock);
    auto space = mRegisters.find(SpaceKey(interfaceId, device));
    if (space == mRegisters.end())
        return mRegisterFill;
    auto found = space->second.find(address);
    return found == space->second.end() ? mRegisterFill : found->second;
}

void CSimConverter::SetRegisterFill(uint8 value)
{
    Lock lock(mLock);
    mRegisterFill = value;
}

// ---------------------------------------------------------------------------
// Transfers, images, hooks

void CSimConverter::SetPacketSize(uint16 size)
{
    Lock lock(mLock);
    mPacketSize = size;
}

uint16 CSimConverter::PacketSize() const
{
    Lock lock(mLock);
    return mPacketSize;
}

void CSimConverter::SetDataReplyLimit(std::optional<uint16> limit)
{
    Lock lock(mLock);
    mDataReplyLimit = limit;
}

std::vector<CSimImage> CSimConverter::Images() const
{
    Lock lock(mLock);
    return mImages;
}

std::optional<CSimImage> CSimConverter::LastImage(ESimImageKind kind) const
{
    Lock lock(mLock);
    for (auto image = mImages.rbegin(); image != mImages.rend(); ++image)
        if (image->mKind == kind)
            return *image;
    return std::nullopt;
}

std::optional<CSimImage> CSimConverter::FPGAImage(uint8 interfaceId, uint8 device,
                                                  uint32 start) const
{
    Lock lock(mLock);
    for (auto image = mImages.rbegin(); image != mImages.rend(); ++image)
        if (image->mKind == ESimImageKind::kFPGA && image->mInterface == interfaceId &&
            image->mDevice == device && image->mStartAddress == start)
            return *image;
    return std::nullopt;
}

bool CSimConverter::TransferOpen() const
{
    Lock lock(mLock);
    return mTransfer.mKind != ETransfer::kNone;
}

int CSimConverter::ResetCount() const
{
    Lock lock(mLock);
    return mResetCount;
}

int CSimConverter::RefreshCount() const
{
    Lock lock(mLock);
    return mRefreshCount;
}

void CSimConverter::SetRegisterReadHook(RegisterReadHook hook)
{
    Lock lock(mLock);
    mRegisterReadHook = std::move(hook);
}

void CSimConverter::SetRegisterWriteHook(RegisterWriteHook hook)
{
    Lock lock(mLock);
    mRegisterWriteHook = std::move(hook);
}

void CSimConverter::SetBlockWriteHook(BlockWriteHook hook)
{
    Lock lock(mLock);
    mBlockWriteHook = std::move(hook);
}

void CSimConverter::SetImageHook(ImageHook hook)
{
    Lock lock(mLock);
    mImageHook = std::move(hook);
}

void CSimConverter::SetResetHook(ResetHook hook)
{
    Lock lock(mLock);
    mResetHook = std::move(hook);
}

// ---------------------------------------------------------------------------
// Faults

void CSimConverter::AddFault(const CSimFault& fault)
{
    Lock lock(mLock);
    mFaults.push_back(fault);
}

void CSimConverter::ClearFaults()
{
    Lock lock(mLock);
    mFaults.clear();
    mEndlessBusy.clear();
}

void CSimConverter::FailWithStatus(int code, uint8 status, int times)
{
    CSimFault fault;
    fault.mKind = CSimFault::kErrorStatus;
    fault.mCode = code;
    fault.mTimes = times;
    fault.mValue = status;
    AddFault(fault);
}

void CSimConverter::AnswerUnknown(int code, int times)
{
    CSimFault fault;
    fault.mKind = CSimFault::kResponseCode;
    fault.mCode = code;
    fault.mTimes = times;
    fault.mValue = SimCode::kUnknownCommandResponse;
    AddFault(fault);
}

void CSimConverter::BusyBefore(int code, uint32 busyAnswers, int times)
{
    CSimFault fault;
    fault.mKind = CSimFault::kBusy;
    fault.mCode = code;
    fault.mTimes = times;
    fault.mValue = busyAnswers;
    AddFault(fault);
}

void CSimConverter::StopAnsweringAfter(int frames)
{
    CSimFault fault;
    fault.mKind = CSimFault::kStopAnswering;
    fault.mSkip = frames;
    AddFault(fault);
}

void CSimConverter::VanishAfter(int frames)
{
    CSimFault fault;
    fault.mKind = CSimFault::kVanish;
    fault.mSkip = frames;
    AddFault(fault);
}

bool CSimConverter::IsAnswering() const
{
    Lock lock(mLock);
    return mAnswering;
}

void CSimConverter::ResumeAnswering()
{
    Lock lock(mLock);
    mAnswering = true;
}

bool CSimConverter::IsVanished() const
{
    Lock lock(mLock);
    return mVanished;
}

void CSimConverter::SetVanished(bool vanished)
{
    Lock lock(mLock);
    mVanished = vanished;
    if (vanished)
    {
        mInput.clear();
        mOutput.clear();
        mEndlessBusy.clear();
    }
}
