// The PAV-3G's status registers decoded into fields: each bit reaches its
// own field, at its place in it, and no other.

#include <gtest/gtest.h>

#include "models/pav3g/pav3gstatus.h"
#include "statusbitwalk.h"

namespace
{
// The fields of one status register, from its lowest bits up.
std::vector<int> FieldsOf(const CPav3gStatus& s, int reg)
{
    switch (reg)
    {
    case 8:
        return {s.mLinkBVideo, s.mLed, s.mLinkAVideo};
    case 9:
        return {s.mInputFullRange, s.mInputColourSpace, s.mInput12Bit, s.mInputScan, s.mDualLink};
    case 10:
        return {s.mRate, s.mRaster, s.mOutputOk};
    case 11:
        return {s.mOutputEightChannels, s.mOutputFullRange, s.mOutputHdmi, s.mOutputBitDepth,
                s.mOutputColour};
    default:
        return {s.mAnalogPair, s.mCentreCut, s.mLevelBMode};
    }
}

TEST(Pav3gStatus, EachBitReachesItsOwnField)
{
    ExpectEachBitReachesItsOwnField<CPav3gStatus>(
        {
            {8,
             {{0, 0, 0},
              {0, 0, 0},
              {1, 0, 0},
              {1, 0, 0},
              {0, 1, 0},
              {0, 2, 0},
              {0, 0, 1},
              {0, 0, 1}}},
            {9,
             {{1, 0, 0, 0, 0},
              {0, 1, 0, 0, 0},
              {0, 2, 0, 0, 0},
              {0, 0, 1, 0, 0},
              {0, 0, 0, 1, 0},
              {0, 0, 0, 2, 0},
              {0, 0, 0, 0, 1},
              {0, 0, 0, 0, 0}}},
            {10,
             {{1, 0, 0},
              {2, 0, 0},
              {4, 0, 0},
              {8, 0, 0},
              {0, 1, 0},
              {0, 2, 0},
              {0, 4, 0},
              {0, 0, 1}}},
            {11,
             {{0, 0, 0, 0, 0},
              {1, 0, 0, 0, 0},
              {0, 1, 0, 0, 0},
              {0, 0, 1, 0, 0},
              {0, 0, 0, 1, 0},
              {0, 0, 0, 2, 0},
              {0, 0, 0, 0, 1},
              {0, 0, 0, 0, 2}}},
            {12,
             {{1, 0, 0},
              {2, 0, 0},
              {0, 0, 0},
              {0, 0, 0},
              {0, 1, 0},
              {0, 2, 0},
              {0, 0, 1},
              {0, 0, 2}}},
        },
        &CPav3gStatus::Parse, &FieldsOf);
}
} // namespace
