// The status registers the 4K HDMI-output converters report alike, decoded
// by CHdmi4kStatus: each field reads its own bits, shifted down, and no
// other; each SDI input its own four registers.

#include <gtest/gtest.h>

#include <vector>

#include "models/hdmi4k/hdmi4kstatus.h"
#include "statusfieldcheck.h"

namespace
{
// A case pairs a field with its register and the mask of its bits. The value expected is shifted
// down to bit 0: register 64 at 0x20 lies under mask 0x30 and so gives a bit depth of 2.
TEST(Hdmi4kStatus, EveryFieldFromItsOwnBits)
{
    using S = CHdmi4kStatus;
    using In = Hdmi4kSdiInput;
    // Masks within one register must not overlap. Register 78 packs the four input LEDs at two
    // bits each, input n starting at bit 2 n, so input 2 has mask 0x30. The per-input records
    // added below use offsets instead: the payload PSF flag of input 2 is at 48 + 4 * 2 + 3 =
    // register 59.
    std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mFpgaVersionMajor), 1, 0xFF},
        {StatusMember(&S::mFpgaVersionMinor), 2, 0xFF},
        {StatusMember(&S::mDetectedTwoSi), 64, 0x40},
        {StatusMember(&S::mDetectedBitDepth), 64, 0x30},
        {StatusMember(&S::mDetectedColorSpace), 64, 0x0C},
        {StatusMember(&S::mDetectedScan), 64, 0x03},
        {StatusMember(&S::mDetectedLinkMode), 65, 0x30},
        {StatusMember(&S::mDetectedSource), 65, 0x07},
        {StatusMember(&S::mHdmiOutBitDepth), 66, 0xC0},
        {StatusMember(&S::mHdmiOutColorSpace), 66, 0x30},
        {StatusMember(&S::mHdmiOutRate), 66, 0x0F},
        {StatusMember(&S::mHdmiOutFullRange), 67, 0x80},
        {StatusMember(&S::mHdmiSinkPresent), 67, 0x40},
        {StatusMember(&S::mHdmiOutIsHdmi), 67, 0x20},
        {StatusMember(&S::mHdmiOutCrop), 67, 0x10},
        {StatusMember(&S::mHdmiOutFormat), 67, 0x0F},
        {StatusMember(&S::mHdmiOutEightChannels), 69, 0x80},
        {StatusMember(&S::mSdiInLed, 0), 78, 0x03},
        {StatusMember(&S::mSdiInLed, 1), 78, 0x0C},
        {StatusMember(&S::mSdiInLed, 2), 78, 0x30},
        {StatusMember(&S::mSdiInLed, 3), 78, 0xC0},
    };
    // Input n at registers 48 + 4 n to 51 + 4 n.
    AddRecordCases(fields, &S::mSdiInputs, 48, 4,
                   {
                       {StatusMember(&In::mLevelB), 0, 0x80},
                       {StatusMember(&In::mRaster), 0, 0x70},
                       {StatusMember(&In::mRate), 0, 0x0F},
                       {StatusMember(&In::mTwoSi), 1, 0x10},
                       {StatusMember(&In::mPresence), 1, 0x0C},
                       {StatusMember(&In::mLinkRate), 1, 0x03},
                       {StatusMember(&In::mPayloadPresent), 2, 0x80},
                       {StatusMember(&In::mPayloadRaster), 2, 0x70},
                       {StatusMember(&In::mPayloadRate), 2, 0x0F},
                       {StatusMember(&In::mPayloadPsf), 3, 0x20},
                   });
    ExpectEachStatusFieldReadsItsBits(
        [](const uint8* registers)
        {
            // A new object for each parse, so that a field the parser fails to set cannot pass
            // with a value left from an earlier register image.
            S status;
            status.ParseHdmi4kStatus(registers);
            return status;
        },
        fields);
}
} // namespace
