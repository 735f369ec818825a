// The PAV-3D's status registers decoded into fields: each field reads its
// own bits, shifted down, and no other; each input its own pair of
// registers.

#include <gtest/gtest.h>

#include <vector>

#include "models/pav3d/pav3dpanel.h"
#include "statusfieldcheck.h"

namespace
{
TEST(Pav3dStatus, EachBitReachesItsOwnField)
{
    using S = CPav3dStatus;
    using In = CPav3dInputStatus;
    std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mOutputOk), 10, 0x80},
        {StatusMember(&S::mUsbControl), 11, 0x02},
        {StatusMember(&S::mOutputProgressive), 11, 0x01},
        {StatusMember(&S::mModeLow), 12, 0xC0},
        {StatusMember(&S::mProtocol), 12, 0x30},
        {StatusMember(&S::mColourSpace), 12, 0x0C},
        {StatusMember(&S::mRouting), 12, 0x03},
        {StatusMember(&S::mLed), 13, 0xC0},
        {StatusMember(&S::mAudioChannels), 13, 0x30},
        {StatusMember(&S::mRange), 13, 0x0C},
        {StatusMember(&S::mModeHigh), 13, 0x03},
    };
    // Input 1 at registers 6 and 7, input 2 at 8 and 9.
    AddRecordCases(fields, &S::mInputs, 6, 2,
                   {
                       {StatusMember(&In::mLock), 0, 0xC0},
                       {StatusMember(&In::mSignalClass), 0, 0x30},
                       {StatusMember(&In::mFormatCode), 0, 0x0F},
                       {StatusMember(&In::mFlip), 1, 0x30},
                       {StatusMember(&In::mSdLines), 1, 0x0E},
                       {StatusMember(&In::mFractional), 1, 0x01},
                   });
    ExpectEachStatusFieldReadsItsBits(&DecodePav3dStatus, fields);
}
} // namespace
