// The PAV-3G's status registers decoded into fields: each field reads its
// own bits, shifted down, and no other.

#include <gtest/gtest.h>

#include <vector>

#include "models/pav3g/pav3gstatus.h"
#include "statusfieldcheck.h"

namespace
{
TEST(Pav3gStatus, EachBitReachesItsOwnField)
{
    using S = CPav3gStatus;
    const std::vector<StatusFieldCase<S>> fields = {
        // A link has video by either bit of its pair.
        {StatusMember(&S::mLinkBVideo), 8, 0x0C, 0x04, 1},
        {StatusMember(&S::mLinkBVideo), 8, 0x0C, 0x08, 1},
        {StatusMember(&S::mLed), 8, 0x30},
        {StatusMember(&S::mLinkAVideo), 8, 0xC0, 0x40, 1},
        {StatusMember(&S::mLinkAVideo), 8, 0xC0, 0x80, 1},
        {StatusMember(&S::mInputFullRange), 9, 0x01},
        {StatusMember(&S::mInputColourSpace), 9, 0x06},
        {StatusMember(&S::mInput12Bit), 9, 0x08},
        {StatusMember(&S::mInputScan), 9, 0x30},
        {StatusMember(&S::mDualLink), 9, 0x40},
        {StatusMember(&S::mRate), 10, 0x0F},
        {StatusMember(&S::mRaster), 10, 0x70},
        {StatusMember(&S::mOutputOk), 10, 0x80},
        {StatusMember(&S::mOutputEightChannels), 11, 0x02},
        {StatusMember(&S::mOutputFullRange), 11, 0x04},
        {StatusMember(&S::mOutputHdmi), 11, 0x08},
        {StatusMember(&S::mOutputBitDepth), 11, 0x30},
        {StatusMember(&S::mOutputColour), 11, 0xC0},
        {StatusMember(&S::mAnalogPair), 12, 0x03},
        {StatusMember(&S::mCentreCut), 12, 0x30},
        {StatusMember(&S::mLevelBMode), 12, 0xC0},
    };
    ExpectEachStatusFieldReadsItsBits(&S::Parse, fields);
}
} // namespace
