// The PAV-3D's status registers decoded into fields: each bit reaches its
// own field, at its place in it, and no other.

#include <gtest/gtest.h>

#include "models/pav3d/pav3dpanel.h"
#include "statusbitwalk.h"

namespace
{
// The fields of one status register, from its lowest bits up.
std::vector<int> FieldsOf(const CPav3dStatus& s, int reg)
{
    const CPav3dInputStatus& in = s.mInputs[reg < 8 ? 0 : 1];
    switch (reg)
    {
    case 6:
    case 8:
        return {in.mFormatCode, in.mSignalClass, in.mLock};
    case 7:
    case 9:
        return {in.mFractional, in.mSdLines, in.mFlip};
    case 10:
        return {s.mOutputOk};
    case 11:
        return {s.mOutputProgressive, s.mUsbControl};
    case 12:
        return {s.mRouting, s.mColourSpace, s.mProtocol, s.mModeLow};
    default:
        return {s.mModeHigh, s.mRange, s.mAudioChannels, s.mLed};
    }
}

TEST(Pav3dStatus, EachBitReachesItsOwnField)
{
    using Bits = std::vector<std::vector<int>>;
    const Bits inputFormat = {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0},
                              {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 2}};
    const Bits inputLine = {{1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 4, 0},
                            {0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}};
    const Bits fourFields = {{1, 0, 0, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0},
                             {0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}};
    ExpectEachBitReachesItsOwnField<CPav3dStatus>(
        {
            {6, inputFormat},
            {7, inputLine},
            {8, inputFormat},
            {9, inputLine},
            {10, {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {1}}},
            {11, {{1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
            {12, fourFields},
            {13, fourFields},
        },
        &DecodePav3dStatus, &FieldsOf);
}
} // namespace
