// What the KIV-DP reports beside the scan converters' record, field by field.
#include <gtest/gtest.h>

#include <vector>

#include "models/kivdp/kivdpstatus.h"
#include "statusfieldcheck.h"

namespace
{
TEST(KivDpStatus, EachBitReachesItsOwnField)
{
    using S = KivDpStatus;
    const std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mAudioPresent), 74, 0x40},
        {StatusMember(&S::mSyncMode), 74, 0x20},
        {StatusMember(&S::mLaneCount), 87, 0x7C},
        {StatusMember(&S::mLinkRate), 87, 0x03},
    };
    ExpectEachStatusFieldReadsItsBits(&S::Parse, fields);
}
} // namespace
