/*
 * Decodes the PAV-3G's status registers into a CPav3gStatus. One constant table ties each member
 * to a register and a bit mask, and Parse runs that table over the register image, so the bit
 * layout stands in one place. The result is a plain value with no link back to the registers.
 */
#include "models/pav3g/pav3gstatus.h"

#include "models/common/statusfield.h"

namespace
{
// Masked values arrive shifted down to bit 0: register 10 reading 0xA3 gives mOutputOk true,
// mRaster 2 and mRate 3.
constexpr CStatusField<CPav3gStatus> kPav3gStatus[] = {
    StatusField(&CPav3gStatus::mLinkBVideo, Bits(8, 0x0C)),
    StatusField(&CPav3gStatus::mLed, Bits(8, 0x30)),
    StatusField(&CPav3gStatus::mLinkAVideo, Bits(8, 0xC0)),
    StatusField(&CPav3gStatus::mInputFullRange, Bits(9, 0x01)),
    StatusField(&CPav3gStatus::mInputColourSpace, Bits(9, 0x06)),
    StatusField(&CPav3gStatus::mInput12Bit, Bits(9, 0x08)),
    StatusField(&CPav3gStatus::mInputScan, Bits(9, 0x30)),
    StatusField(&CPav3gStatus::mDualLink, Bits(9, 0x40)),
    StatusField(&CPav3gStatus::mRate, Bits(10, 0x0F)),
    StatusField(&CPav3gStatus::mRaster, Bits(10, 0x70)),
    StatusField(&CPav3gStatus::mOutputOk, Bits(10, 0x80)),
    StatusField(&CPav3gStatus::mOutputEightChannels, Bits(11, 0x02)),
    StatusField(&CPav3gStatus::mOutputFullRange, Bits(11, 0x04)),
    StatusField(&CPav3gStatus::mOutputHdmi, Bits(11, 0x08)),
    StatusField(&CPav3gStatus::mOutputBitDepth, Bits(11, 0x30)),
    StatusField(&CPav3gStatus::mOutputColour, Bits(11, 0xC0)),
    StatusField(&CPav3gStatus::mAnalogPair, Bits(12, 0x03)),
    StatusField(&CPav3gStatus::mCentreCut, Bits(12, 0x30)),
    StatusField(&CPav3gStatus::mLevelBMode, Bits(12, 0xC0)),
};
static_assert(IsSoundStatusTable(kPav3gStatus));
} // namespace

CPav3gStatus CPav3gStatus::Parse(const uint8* registers)
{
    CPav3gStatus status;
    // Register numbers count from the start of the image, so register 12 is byte 12.
    ReadStatusFields(status, kPav3gStatus, registers);
    return status;
}
