/*
 * Decodes the status registers that the quad-link models share and reads their checksum blocks.
 * ParseHardwareStatusRegisters() takes the register image from register 0, fills the summary
 * through one table and the link records through two more, then hands the timing bytes to
 * ParseTimingStatusRegisters(), which can also be called alone. For checksums, ReadyCksmBlock()
 * prepares the write of a block number, ReadCksmBlockHeld() reads that register back, and
 * LoadCksmBlock() fetches bytes from a given address.
 */
#include "models/quadlink/quadlinkblock.h"

#include <algorithm>

#include "engine/cmdengine.h"
#include "models/common/statusfield.h"
#include "protocol/interfacedefinition.h"

namespace
{
// The summary of the combined input and output.
constexpr CStatusField<CQuadLinkBlock> kQuadLinkStatus[] = {
    StatusField(&CQuadLinkBlock::mDieTemperature, Bits(7, 0xFF)),
    StatusField(&CQuadLinkBlock::mCksmBlock, Bits(15, 0x0F)),
    StatusField(&CQuadLinkBlock::mInMappingApplied, Bits(48, 0xC0)),
    StatusField(&CQuadLinkBlock::mInBitDepth, Bits(48, 0x30)),
    StatusField(&CQuadLinkBlock::mInSampling, Bits(48, 0x0C)),
    StatusField(&CQuadLinkBlock::mInScan, Bits(48, 0x03)),
    StatusField(&CQuadLinkBlock::mInMappingDetected, Bits(49, 0xC0)),
    StatusField(&CQuadLinkBlock::mInLevel, Bits(49, 0x30)),
    StatusField(&CQuadLinkBlock::mInFullRange, Bits(49, 0x08)),
    StatusField(&CQuadLinkBlock::mInLinkMode, Bits(49, 0x07)),
    StatusField(&CQuadLinkBlock::mInFrameRate, Bits(50, 0xF0)),
    StatusField(&CQuadLinkBlock::mInFormat, Bits(50, 0x0F)),
    StatusField(&CQuadLinkBlock::mInStream, Bits(51, 0x03)),
    StatusField(&CQuadLinkBlock::mOutLinkEnabled, 0, Bits(52, 0x10)),
    StatusField(&CQuadLinkBlock::mOutLinkEnabled, 1, Bits(52, 0x20)),
    StatusField(&CQuadLinkBlock::mOutLinkEnabled, 2, Bits(52, 0x40)),
    StatusField(&CQuadLinkBlock::mOutLinkEnabled, 3, Bits(52, 0x80)),
    StatusField(&CQuadLinkBlock::mOutMapping, Bits(52, 0x03)),
    StatusField(&CQuadLinkBlock::mOutDaFunction, Bits(53, 0x80)),
    StatusField(&CQuadLinkBlock::mOutRate, Bits(53, 0x70)),
    StatusField(&CQuadLinkBlock::mOutLinkMode, Bits(53, 0x0C)),
    StatusField(&CQuadLinkBlock::mOutLevelB, Bits(53, 0x03)),
    StatusField(&CQuadLinkBlock::mOutFormat, Bits(54, 0x0F)),
    StatusField(&CQuadLinkBlock::mOutFullRange, Bits(55, 0x40)),
    StatusField(&CQuadLinkBlock::mOutScan, Bits(55, 0x30)),
    StatusField(&CQuadLinkBlock::mOutBitDepth, Bits(55, 0x0C)),
    StatusField(&CQuadLinkBlock::mOutSampling, Bits(55, 0x03)),
    StatusField(&CQuadLinkBlock::mOutFrameRate, Bits(56, 0xF0)),
};
// Evaluated while compiling, so a table that fails the test stops the build.
static_assert(IsSoundStatusTable(kQuadLinkStatus));

// One input link's record, registers counted from its first: 64 + 5 n for link n.
constexpr CStatusField<SdiInLinkStatus> kSdiInLinkStatus[] = {
    StatusField(&SdiInLinkStatus::frameRate, Bits(0, 0xF0)),
    StatusField(&SdiInLinkStatus::format, Bits(0, 0x0F)),
    StatusField(&SdiInLinkStatus::mapping2SI, Bits(1, 0x80)),
    StatusField(&SdiInLinkStatus::videoPresent, Bits(1, 0x40)),
    StatusField(&SdiInLinkStatus::level, Bits(1, 0x18)),
    StatusField(&SdiInLinkStatus::mode, Bits(1, 0x07)),
    StatusField(&SdiInLinkStatus::scan, Bits(2, 0xC0)),
    StatusField(&SdiInLinkStatus::rate, Bits(2, 0x0F)),
    StatusField(&SdiInLinkStatus::bitDepth, Bits(4, 0x30)),
    StatusField(&SdiInLinkStatus::fullRange, Bits(4, 0x08)),
    StatusField(&SdiInLinkStatus::sampling, Bits(4, 0x03)),
};
static_assert(IsSoundStatusTable(kSdiInLinkStatus));
constexpr int kSdiInLinkRegister = 64;
// The stride also covers register 3 of a record, which no field above reads. Link 3, counted from
// 0, starts at 79 and has its last field in 83.
constexpr int kSdiInLinkStride = 5;

// One output link's record: 96 + 4 n for link n.
constexpr CStatusField<SdiOutLinkStatus> kSdiOutLinkStatus[] = {
    StatusField(&SdiOutLinkStatus::frameRate, Bits(0, 0xF0)),
    StatusField(&SdiOutLinkStatus::format, Bits(0, 0x0F)),
    StatusField(&SdiOutLinkStatus::levelB, Bits(1, 0x08)),
    StatusField(&SdiOutLinkStatus::mode, Bits(1, 0x07)),
    StatusField(&SdiOutLinkStatus::scan, Bits(2, 0xC0)),
    StatusField(&SdiOutLinkStatus::rate, Bits(2, 0x0F)),
    StatusField(&SdiOutLinkStatus::bitDepth, Bits(3, 0x30)),
    StatusField(&SdiOutLinkStatus::fullRange, Bits(3, 0x08)),
    StatusField(&SdiOutLinkStatus::sampling, Bits(3, 0x03)),
};
static_assert(IsSoundStatusTable(kSdiOutLinkStatus));
constexpr int kSdiOutLinkRegister = 96;
// Link 3 starts at 108 and its last field is in 111, so the register image must reach at least
// that far.
constexpr int kSdiOutLinkStride = 4;
} // namespace

void CQuadLinkBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    // Without registers the values of the last read stay as they are.
    if (!r)
        return;
    ReadStatusFields(*this, kQuadLinkStatus, r);
    for (int n = 0; n < kLinks; ++n)
    {
        ReadStatusFields(mSdiIn[n], kSdiInLinkStatus,
                         r + kSdiInLinkRegister + kSdiInLinkStride * n);
        ReadStatusFields(mSdiOut[n], kSdiOutLinkStatus,
                         r + kSdiOutLinkRegister + kSdiOutLinkStride * n);
    }
    ParseTimingStatusRegisters(r + kTimingRegister);
}

void CQuadLinkBlock::ParseTimingStatusRegisters(const uint8* bytes)
{
    if (!bytes)
        return;
    for (int n = 0; n < kLinks; ++n)
        for (int i = 0; i < 3; ++i)
            mSdiIn[n].timing[i] = bytes[3 * n + i];
}

// Builds the write without sending it: no engine is passed in, so that is left to the caller.
CRegisterWrite CQuadLinkBlock::ReadyCksmBlock(uint8 block) const
{
    return CRegisterWrite::Register(kSPIControl, mFPGAID, kChecksumRegister, block);
}

int CQuadLinkBlock::ReadCksmBlockHeld(const CCmdEngine& engine, uint8& held) const
{
    // The caller has to check the returned code for kOk before it uses held.
    return engine.PeekDataBuffer(kSPIControl, mFPGAID, kChecksumRegister, &held, 1);
}

bool CQuadLinkBlock::LoadCksmBlock(const CCmdEngine* engine, uint8* buffer, uint8 address,
                                   int length) const
{
    // The length is cast to uint8 for the engine, where 256 would turn into 0; 255 is also the
    // size of the local array.
    if (!engine || !buffer || length <= 0 || length > 255)
        return false;
    // Read into a local array first, so that a failed read leaves the caller's buffer untouched.
    // The buffer must have room for length bytes.
    uint8 bytes[255];
    if (engine->PeekDataBuffer(kSPIControl, mFPGAID, address, bytes, uint8(length)) !=
        CCmdEngine::kOk)
        return false;
    std::copy(bytes, bytes + length, buffer);
    return true;
}
