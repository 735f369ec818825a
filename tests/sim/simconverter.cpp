/*
 * Simulates a converter behind a byte stream. Written bytes are cut into frames; each one is
 * recorded, matched against the fault rules and, unless a fault prevents it, executed by the
 * handler for its command code, and the answer is queued for Read. All of this happens inside
 * Write, on the caller's thread and under the lock. The remaining methods set up and inspect the
 * same state. Hooks run with the lock held and methods call other locking methods, so the lock has
 * to be one that its owner can take again.
 */
#include "simconverter.h"

#include <algorithm>

#include <map>

#include "simbytes.h"

using SimBytes::Field;
using SimBytes::Get16;
using SimBytes::RegisterSpace;

namespace
{
// Without a zero byte the whole field is returned, so an unset text comes back as a full run of
// 0xFF bytes.
std::string UpToZero(const std::string& field)
{
    return field.substr(0, field.find('\0'));
}
} // namespace

// The texts start out unset, filled with 0xFF over their full width, the same state
// UnsetIdentityTexts restores.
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
    // Bytes sent to a vanished converter are lost: they are neither parsed nor recorded.
    if (mVanished || data == nullptr || count == 0)
        return;
    // Input is gathered because a frame may arrive in several writes, or several frames in one.
    mInput.insert(mInput.end(), data, data + count);
    ParseInput();
}

// Never waits: it returns what is queued, at most count bytes and possibly none.
size_t CSimConverter::Read(uint8* buffer, size_t count)
{
    Lock lock(mLock);
    if (mVanished || buffer == nullptr)
        return 0;
    // A converter stuck busy keeps sending busy answers for as long as the
    // host keeps reading.
    while (mOutput.size() < count && !mEndlessBusy.empty())
        mOutput.insert(mOutput.end(), mEndlessBusy.begin(), mEndlessBusy.end());
    // Endless busy answers are queued whole, so part of one may remain. With 6-byte answers and a
    // read of 8, two are queued, 8 bytes are taken and 4 stay for the next read.
    size_t taken = std::min(count, mOutput.size());
    std::copy(mOutput.begin(), mOutput.begin() + taken, buffer);
    mOutput.erase(mOutput.begin(), mOutput.begin() + taken);
    return taken;
}

// Counts only queued bytes. An endless busy answer adds nothing here until a read asks for it.
size_t CSimConverter::PendingOutput() const
{
    Lock lock(mLock);
    return mOutput.size();
}

void CSimConverter::DiscardOutput()
{
    Lock lock(mLock);
    // An endless busy state is not ended by this; the next read produces busy answers again.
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

// Handles every complete frame in the input and keeps an incomplete one for the next write. For 12
// 85 00 03 in hex, the 12 is dropped and counted, and the other three bytes form a frame of length
// 3.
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
        // Here pos is at most the input size, so the difference cannot wrap. Three bytes are
        // needed to know the length.
        if (mInput.size() - pos < 3)
            break;
        uint16 length = Get16(&mInput[pos + 1]);
        if (length < 3)
        {
            // Only the code byte is dropped. The bytes after it are examined again, since a real
            // frame may start there.
            ++pos;
            ++mDiscardedBytes;
            continue;
        }
        if (mInput.size() - pos < length)
            break;
        // The frame is copied out, so the handlers and hooks do not depend on the input buffer.
        std::vector<uint8> frame(mInput.begin() + pos, mInput.begin() + pos + length);
        pos += length;
        HandleFrame(frame);
    }
    // A fault or a hook may have made the converter vanish during the loop. SetVanished empties
    // the input itself, so pos could then lie beyond its end and must not be used to erase.
    if (mVanished)
        mInput.clear();
    else
        mInput.erase(mInput.begin(), mInput.begin() + pos);
}

// ---------------------------------------------------------------------------
// Frames and faults

void CSimConverter::HandleFrame(const std::vector<uint8>& frame)
{
    // A new frame ends an endless busy state. Answers already queued stay.
    mEndlessBusy.clear();
    // Recording comes before the test for answering, so frames sent to a silent converter still
    // show up in Frames.
    mFrames.push_back(frame);
    if (!mAnswering)
        return;

    // The plan is made once per frame because making it uses up the skips and repetitions of the
    // rules.
    const CPlan plan = PlanFaults(frame);
    if (plan.mFinal && plan.mFinal->mKind == CSimFault::kAnswerLost)
    {
        // Everything happens as it would; only the bytes never arrive.
        const size_t before = mOutput.size();
        Reply(frame, plan);
        // Cutting back to the earlier length removes this answer but leaves older, unread ones in
        // the queue.
        mOutput.resize(before);
        mEndlessBusy.clear();
        return;
    }
    Reply(frame, plan);
}

// Turns one frame and its planned faults into output. Faults that silence the converter come
// first, then busy answers, then a refusal or the real execution.
void CSimConverter::Reply(const std::vector<uint8>& frame, const CPlan& plan)
{
    const uint8 code = frame[0];
    const uint8 response = static_cast<uint8>(code + SimCode::kResponseOffset);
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
            // The current frame is already left unanswered and is not executed; later ones are
            // only recorded.
            mAnswering = false;
            return;
        // The command is not executed either, which is the difference from a lost answer.
        case CSimFault::kNoAnswer:
            return;
        default:
            break;
        }
    }

    // Busy answers precede the final answer to the same frame, so a host reads them one after the
    // other.
    for (const CSimFault& busy : plan.mBusy)
    {
        if (busy.mValue == kSimBusyForever)
        {
            // The rest is sent as the host reads, one busy answer at a time.
            std::vector<uint8> saved;
            // AppendBusy writes to the output queue, so the queue is set aside while one busy
            // answer is built, and put back afterwards. The command itself is never executed in
            // this case.
            saved.swap(mOutput);
            AppendBusy(response, busy.mBusyLength);
            mEndlessBusy.swap(mOutput);
            mOutput.swap(saved);
            return;
        }
        for (uint32 i = 0; i < busy.mValue; ++i)
            AppendBusy(response, busy.mBusyLength);
    }

    // A refusing converter must not act on the command, so these faults skip Execute. Any other
    // replaced response code still lets the command take effect.
    const bool refused = fault && (fault->mKind == CSimFault::kErrorStatus ||
                                   (fault->mKind == CSimFault::kResponseCode &&
                                    fault->mValue == SimCode::kUnknownCommandResponse));
    if (refused)
    {
        // The zero status is a placeholder; Emit puts the fault's own status or code in its place.
        Emit(Status(response, 0), fault);
        return;
    }

    // The forced count is in force for this one command only and is cleared right after it, so the
    // next frame is answered normally.
    if (fault && fault->mKind == CSimFault::kDataCount)
        mDataCountOverride = fault->mValue;
    CAnswer answer = Execute(frame);
    mDataCountOverride.reset();
    Emit(answer, fault);
}

namespace
{
// Whether a frame carries the register address and count a rule asks for.
bool MatchesRegisters(const CSimFault& rule, const std::vector<uint8>& frame)
{
    // A negative address or count matches anything. With both negative the rule applies to
    // commands without registers too.
    if (rule.mAddress < 0 && rule.mCount < 0)
        return true;
    const uint8 code = frame[0];
    const bool immediate =
        code == SimCode::kWriteDeviceDataImmediate || code == SimCode::kReadDeviceDataImmediate;
    const bool block = code == SimCode::kWriteDeviceData || code == SimCode::kReadDeviceData;
    // The count is the single byte 9 in an immediate frame and the four bytes 9 to 12 in a block
    // frame, so these are the lengths needed before either is read.
    if ((!immediate && !block) || frame.size() < (immediate ? 10u : 13u))
        return false;
    const uint32 address = SimBytes::Get32(frame.data() + 5);
    const uint32 count = immediate ? frame[9] : SimBytes::Get32(frame.data() + 9);
    return (rule.mAddress < 0 || rule.mAddress == address) &&
           (rule.mCount < 0 || rule.mCount == count);
}
} // namespace

// Goes through the rules in the order they were added and collects what applies to this frame.
// Busy rules add up, while only the first matching rule of another kind is taken.
CSimConverter::CPlan CSimConverter::PlanFaults(const std::vector<uint8>& frame)
{
    const uint8 code = frame[0];
    CPlan plan;
    for (CSimFault& rule : mFaults)
    {
        // Zero repetitions means the rule is used up, while a negative number never runs out. A
        // negative code matches every command.
        if (rule.mTimes == 0 || (rule.mCode >= 0 && rule.mCode != code) ||
            !MatchesRegisters(rule, frame))
            continue;
        // Only matching frames use up the skip. With a skip of 2 and one repetition, the first two
        // matching frames pass, the third is hit and the rule is then spent.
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

// Writes one busy answer with the given total length, zero-filled behind the status. A length of 6
// gives the 4-byte header and two zeros. The header is written in full even when the length says
// less than 4.
void CSimConverter::AppendBusy(uint8 responseCode, uint16 length)
{
    mOutput.push_back(responseCode);
    mOutput.push_back(static_cast<uint8>(length >> 8));
    mOutput.push_back(static_cast<uint8>(length));
    mOutput.push_back(SimCode::kStatusBusy);
    if (length > 4)
        mOutput.insert(mOutput.end(), length - 4u, 0);
}

// Builds the bytes of an answer and applies the fault to them. The order matters: changes to
// status, code and payload come before the length is computed, so the length agrees with them,
// while the later faults make length and content disagree.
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
        // An unknown-command answer consists of the header alone, with a zero status.
        if (code == SimCode::kUnknownCommandResponse)
        {
            status = 0;
            payload.clear();
        }
    }
    else if (is(CSimFault::kExtraPayload))
    {
        // The total length must stay within the 16-bit field. A 2-byte payload leaves room for
        // 65529 extra bytes.
        uint32 room = 0xFFFF - 4 - static_cast<uint32>(payload.size());
        payload.insert(payload.end(), std::min(fault->mValue, room), 0xEE);
    }

    uint16 length = static_cast<uint16>(4 + payload.size());
    // Only the field lies; the payload is still sent in full.
    if (is(CSimFault::kLengthField))
        length = static_cast<uint16>(fault->mValue);
    const uint8 header[4] = {code, static_cast<uint8>(length >> 8), static_cast<uint8>(length),
                             status};
    if (is(CSimFault::kShortHeader))
    {
        // At most three of the four header bytes go out, and no payload, so the header is never
        // complete.
        mOutput.insert(mOutput.end(), header, header + std::min<uint32>(fault->mValue, 3));
        return;
    }
    std::vector<uint8> bytes(header, header + 4);
    size_t kept = payload.size();
    // The header still announces the full length, so the host is left waiting for the missing
    // bytes.
    if (is(CSimFault::kShortPayload))
        kept = std::min<size_t>(fault->mValue, kept);
    bytes.insert(bytes.end(), payload.begin(), payload.begin() + kept);
    // Garbling comes last and covers the header as well; the number of bytes does not change.
    if (is(CSimFault::kGarble))
        Garble(bytes, code);
    mOutput.insert(mOutput.end(), bytes.begin(), bytes.end());
}

// Replaces every byte with generated noise. The generator state lives in the converter, so
// successive answers differ. It must not be zero, because xorshift never leaves zero.
void CSimConverter::Garble(std::vector<uint8>& bytes, uint8 responseCode)
{
    // xorshift32: cheap, and the same bytes in every run of a test.
    const auto next = [this]
    {
        mGarbleState ^= mGarbleState << 13;
        mGarbleState ^= mGarbleState >> 17;
        mGarbleState ^= mGarbleState << 5;
        return static_cast<uint8>(mGarbleState >> 24);
    };
    for (uint8& byte : bytes)
        byte = next();
    // The first byte is drawn again until it is neither the expected response code nor the
    // unknown-command one, so the noise cannot begin like a proper answer.
    while (!bytes.empty() &&
           (bytes[0] == responseCode || bytes[0] == SimCode::kUnknownCommandResponse))
        bytes[0] = next();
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

CSimConverter::CAnswer CSimConverter::BadLength(const CFrame& frame) const
{
    return Status(frame.Response(), SimCode::kStatusBadCmdByteCount);
}

// There is no range check here or in Get32: a handler must test the frame length before it reads a
// field.
uint16 CSimConverter::CFrame::Get16(size_t at) const
{
    return SimBytes::Get16(mBytes.data() + at);
}

uint32 CSimConverter::CFrame::Get32(size_t at) const
{
    return SimBytes::Get32(mBytes.data() + at);
}

// Returns null for a code the converter does not know. Some codes share a handler, which then
// looks at the frame's code to tell them apart.
CSimConverter::Handler CSimConverter::HandlerFor(uint8 code)
{
    using namespace SimCode;
    // The table is static, so it is built on the first call and shared by all converters.
    static const std::map<uint8, Handler> kHandlers = {
        {kReadProtocolVersion, &CSimConverter::OnReadProtocolVersion},
        {kReadModuleInfo, &CSimConverter::OnReadModuleInfo},
        {kWriteModuleInfo, &CSimConverter::OnWriteModuleInfo},
        {kReadModuleTypeID, &CSimConverter::OnReadModuleTypeID},
        {kReadFPGAFirmwareVersion, &CSimConverter::OnReadFPGAFirmwareVersion},
        {kSafeBootFirmwareUpdate, &CSimConverter::OnControllerFirmwareUpdate},
        {kCNCAppFirmwareUpdate, &CSimConverter::OnControllerFirmwareUpdate},
        {kFPGAFirmwareUpdate, &CSimConverter::OnFPGAFirmwareUpdate},
        {kSendData, &CSimConverter::OnSendData},
        {kRequestData, &CSimConverter::OnRequestData},
        {kTransferComplete, &CSimConverter::OnTransferComplete},
        {kWriteConfigData, &CSimConverter::OnConfigData},
        {kReadConfigData, &CSimConverter::OnConfigData},
        {kWriteConfigParameter, &CSimConverter::OnWriteConfigParameter},
        {kReadConfigParameter, &CSimConverter::OnReadConfigParameter},
        {kAbort, &CSimConverter::OnAbort},
        {kRefreshConfig, &CSimConverter::OnRefreshConfig},
        {kWriteDeviceData, &CSimConverter::OnDeviceData},
        {kReadDeviceData, &CSimConverter::OnDeviceData},
        {kReadReleaseVersion, &CSimConverter::OnReadReleaseVersion},
        {kWriteReleaseVersion, &CSimConverter::OnWriteReleaseVersion},
        {kReadModuleName, &CSimConverter::OnReadModuleName},
        {kWriteModuleName, &CSimConverter::OnWriteModuleName},
        {kReadBoardAssemblyID, &CSimConverter::OnReadBoardAssemblyID},
        {kWriteBoardAssemblyID, &CSimConverter::OnWriteBoardAssemblyID},
        {kReadSerialID, &CSimConverter::OnReadSerialID},
        {kWriteSerialID, &CSimConverter::OnWriteSerialID},
        {kWriteDeviceDataImmediate, &CSimConverter::OnWriteDeviceDataImmediate},
        {kReadDeviceDataImmediate, &CSimConverter::OnReadDeviceDataImmediate},
        {kWriteModuleTypeID, &CSimConverter::OnWriteModuleTypeID},
        {kReset, &CSimConverter::OnReset},
        {kLUTFirmwareUpdate, &CSimConverter::OnLUTFirmwareUpdate},
        {kReadLUTFirmwareVersion, &CSimConverter::OnReadLUTFirmwareVersion},
        {kReadModuleName16, &CSimConverter::OnReadModuleName16},
    };
    auto found = kHandlers.find(code);
    return found == kHandlers.end() ? nullptr : found->second;
}

// Runs the command and returns its answer without queueing anything; Emit does that once the
// faults are applied.
CSimConverter::CAnswer CSimConverter::Execute(const std::vector<uint8>& bytes)
{
    const Handler handler = HandlerFor(bytes[0]);
    // The subblock commands included: the converter does not know them.
    if (handler == nullptr)
        return CAnswer{SimCode::kUnknownCommandResponse, 0, {}};
    return (this->*handler)(CFrame(bytes));
}

// ---------------------------------------------------------------------------
// Recorded frames

std::vector<std::vector<uint8>> CSimConverter::Frames() const
{
    // A copy is returned, so the caller can go through it while more frames arrive.
    Lock lock(mLock);
    return mFrames;
}

std::vector<std::vector<uint8>> CSimConverter::FramesWithCode(uint8 code) const
{
    Lock lock(mLock);
    std::vector<std::vector<uint8>> found;
    // Each recorded frame has at least its 3-byte header, so the first byte exists.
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
    // The record always has its fixed size: a longer one is cut, a shorter one filled with zeros.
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
    // WriteModuleTypeHeader needs a first byte, so an empty header is handled here. It clears the
    // stored header but leaves the FPGAs and blocks in the table.
    if (header.empty())
    {
        mModuleTypeHeader.clear();
        return false;
    }
    // Takes the same path as the host's command, so the table is updated in the same way. The
    // result is false for a malformed header, which is stored all the same.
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
    // The width counts bytes, not characters. A text that fills the field has no terminating zero,
    // which UpToZero allows for.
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
    // The raw field setters pad with 0xFF instead of zero, so a test can leave the rest of a field
    // looking unwritten.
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
    // No lock is taken here: ModuleNameField locks and returns a copy. The other two texts work
    // the same way.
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
    // Creates the entry or updates an existing one. Versions, blocks and LUTs of an existing entry
    // are kept.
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
    // An unknown FPGA is ignored rather than created.
    if (found == mFPGAs.end())
        return;
    found->second.mVersionMajor = major;
    found->second.mVersionMinor = minor;
}

void CSimConverter::AddConfigBlock(uint8 fpga, uint8 block, uint16 size, uint16 startAddress)
{
    Lock lock(mLock);
    // Adding a block to an unknown FPGA creates the FPGA as well; AddFPGA can fill in its bus
    // position later.
    CSimFPGA& entry = mFPGAs[fpga];
    entry.mId = fpga;
    CSimConfigBlock& config = entry.mBlocks[block];
    config.mStartAddress = startAddress;
    // Resizing keeps the existing content: growing from 4 to 8 bytes adds four zeros, shrinking
    // cuts the end off.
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
    // HasConfigBlock takes the lock a second time. Holding it here as well keeps the block from
    // changing between the check and the copy.
    if (!HasConfigBlock(fpga, block))
        return {};
    return mFPGAs.at(fpga).mBlocks.at(block).mData;
}

// Replaces the content from the test's side. It runs neither the block hook nor the model's
// behaviour, unlike a write by the host, and refuses data that is not exactly the block's size.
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
    // Stores the value directly, without calling the write hooks, so a hook can use it without
    // triggering itself.
    mRegisters[RegisterSpace(interfaceId, device)][address] = value;
}

uint8 CSimConverter::Register(uint8 interfaceId, uint8 device, uint32 address) const
{
    Lock lock(mLock);
    auto space = mRegisters.find(RegisterSpace(interfaceId, device));
    // Looks up without inserting, so asking for a register does not make it count as written.
    if (space == mRegisters.end())
        return mRegisterFill;
    auto found = space->second.find(address);
    return found == space->second.end() ? mRegisterFill : found->second;
}

void CSimConverter::SetRegisterFill(uint8 value)
{
    Lock lock(mLock);
    // The fill is applied when reading, so it changes at once what every register without a stored
    // value returns.
    mRegisterFill = value;
}

// ---------------------------------------------------------------------------
// Transfers, images, hooks

void CSimConverter::SetPacketSize(uint16 size)
{
    Lock lock(mLock);
    // The size is looked up for each packet, so a change also affects a transfer that is already
    // open.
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
    // The limit only shortens the data in replies; requests are still checked against the packet
    // size.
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
    // Searches from the newest image backwards, so a repeated update returns its latest image.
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
    // An empty hook switches the call off, since each hook is tested before use.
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

void CSimConverter::SetModelBehaviour(ModelBehaviour behaviour)
{
    Lock lock(mLock);
    mModelBehaviour = std::move(behaviour);
    // The reactions of the previous model are removed before the new behaviour runs, because that
    // first run may install its own. In the opposite order they would be wiped out again.
    mModelRegisterWrite = nullptr;
    mModelRegisterRead = nullptr;
    if (mModelBehaviour)
        mModelBehaviour(*this);
}

void CSimConverter::SetModelRegisterWrite(RegisterWriteHook reaction)
{
    Lock lock(mLock);
    mModelRegisterWrite = std::move(reaction);
}

void CSimConverter::SetModelRegisterRead(RegisterReadHook reaction)
{
    Lock lock(mLock);
    mModelRegisterRead = std::move(reaction);
}

// ---------------------------------------------------------------------------
// Faults

void CSimConverter::AddFault(const CSimFault& fault)
{
    Lock lock(mLock);
    // Order counts: of several matching rules other than busy ones, the one added first wins.
    mFaults.push_back(fault);
}

void CSimConverter::ClearFaults()
{
    Lock lock(mLock);
    mFaults.clear();
    // This also ends an endless busy state that a rule has already started, but it does not bring
    // back a converter that was silenced or has vanished.
    mEndlessBusy.clear();
}

void CSimConverter::FailWithStatus(int code, uint8 status, int times)
{
    // The command is refused without being executed, starting with the next matching frame.
    AddFault(CSimFault::On(code, CSimFault::kErrorStatus, status, 0, times));
}

void CSimConverter::AnswerUnknown(int code, int times)
{
    AddFault(
        CSimFault::On(code, CSimFault::kResponseCode, SimCode::kUnknownCommandResponse, 0, times));
}

void CSimConverter::BusyBefore(int code, uint32 busyAnswers, int times)
{
    // Passing kSimBusyForever as the number makes the busy answers endless, and the command is
    // then not executed.
    AddFault(CSimFault::On(code, CSimFault::kBusy, busyAnswers, 0, times));
}

void CSimConverter::GarbleAnswers(int code, int skip)
{
    // Leaves the first skip matching answers intact and garbles the ones after them until the
    // faults are cleared. The commands themselves still take effect.
    AddFault(CSimFault::On(code, CSimFault::kGarble, 0, skip, kSimForever));
}

void CSimConverter::StopAnsweringAfter(int frames)
{
    // The number of frames becomes the rule's skip, for any command. With 3, three more frames are
    // answered and the fourth is the first without an answer.
    AddFault(CSimFault::On(-1, CSimFault::kStopAnswering, 0, frames));
}

void CSimConverter::VanishAfter(int frames)
{
    // Counts like StopAnsweringAfter, but the frame that triggers it also discards all unread
    // output.
    AddFault(CSimFault::On(-1, CSimFault::kVanish, 0, frames));
}

bool CSimConverter::IsAnswering() const
{
    Lock lock(mLock);
    return mAnswering;
}

void CSimConverter::StopAnswering()
{
    Lock lock(mLock);
    mAnswering = false;
}

void CSimConverter::ResumeAnswering()
{
    Lock lock(mLock);
    // Frames recorded during the silence are not answered afterwards; only new ones are.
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
    // Both directions are emptied, so nothing from before is left when the converter returns.
    // Registers, blocks, an open transfer and the recorded frames are kept.
    if (vanished)
    {
        mInput.clear();
        mOutput.clear();
        mEndlessBusy.clear();
    }
}
