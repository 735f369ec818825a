/*
 * Reads back the settings of the KIV-DVI and KIV-HDMI, which need no rows beyond the shared table.
 * The family class does the work for both: settings first, then the measured image, with the size
 * and read mask that each twin's constructor hands down.
 */
#include "models/kivdvi/kivdviblock.h"

#include <array>

#include "protocol/commprotocol.h"

namespace
{

using Rows = RotatingScanFields::Shared<0>; // factory genlock: Auto
static_assert(IsSoundFieldTable(Rows::Table(), CRotatingScanBlock::kBlockSize));

// Has to cover the larger twin's kMeasuredSize, since StreamIn reads 16 or 18 bytes into a buffer
// of this length.
constexpr uint8 kLargestMeasuredImage = 18;

// The SDI output the converter turned off, in its measured image.
constexpr CStatusField<CKivDviFamily> kKivDviMeasuredRows[] = {
    StatusField(&CKivDviFamily::mSdiOutDisabled, Bits(15, 0x80)),
};
static_assert(IsSoundStatusTable(kKivDviMeasuredRows));
static_assert(ShareNoBit(kKivDviMeasuredRows, kRotatingMeasuredRows));

} // namespace

CKivDviFamily::CKivDviFamily(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId,
                             uint8 measuredSize, uint8 swStateSelect2ReadMask)
    : CRotatingScanBlock(engine, fpgaId, blockId, kBlockSize, Rows::Table(), swStateSelect2ReadMask,
                         Range(0, 3)),
      mMeasuredSize(measuredSize)
{
}

int CKivDviFamily::StreamIn(const CCommProtocol& protocol)
{
    if (CScanBlock::StreamIn(protocol) == 0)
        return 0;
    std::array<uint8, kLargestMeasuredImage> live{};
    // The flag is in byte 15, the last of the KIV-DVI's 16, so neither image can be shorter. A
    // failed read leaves the flag as it was.
    if (ReadMeasuredImage(protocol, live.data(), mMeasuredSize))
        ReadStatusFields(*this, kKivDviMeasuredRows, live.data());
    return kBlockSize;
}

CKivDvi::CKivDvi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CKivDviFamily(engine, fpgaId, blockId, kMeasuredSize, 0xFF)
{
}

CKivHdmi::CKivHdmi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CKivDviFamily(engine, fpgaId, blockId, kMeasuredSize, 0x03)
{
}
