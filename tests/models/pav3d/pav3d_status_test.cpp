// The PAV-3D's status registers decoded into fields: each bit reaches its
// own field, at its place in it, and no other.

#include <gtest/gtest.h>

#include <vector>

#include "models/pav3d/pav3dpanel.h"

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

// Each bit of registers 6 to 13 set alone: the fields of its register as
// they must read then (bit 0 first); every other register's read 0.
TEST(Pav3dStatus, EachBitReachesItsOwnField)
{
    using Bits = std::vector<std::vector<int>>;
    const Bits inputFormat = {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0},
                              {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 2}};
    const Bits inputLine = {{1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 4, 0},
                            {0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}};
    const Bits fourFields = {{1, 0, 0, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0},
                             {0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}};
    const struct
    {
        int reg;
        Bits atBit;
    } registers[] = {
        {6, inputFormat},
        {7, inputLine},
        {8, inputFormat},
        {9, inputLine},
        {10, {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {1}}},
        {11, {{1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {12, fourFields},
        {13, fourFields},
    };
    for (const auto& set : registers)
        for (int bit = 0; bit < 8; ++bit)
        {
            SCOPED_TRACE(testing::Message() << "register " << set.reg << " bit " << bit);
            uint8 image[16] = {};
            image[set.reg] = uint8(1 << bit);
            const CPav3dStatus s = DecodePav3dStatus(image);
            for (const auto& other : registers)
            {
                const std::vector<int> none(other.atBit[0].size(), 0);
                EXPECT_EQ(FieldsOf(s, other.reg), other.reg == set.reg ? set.atBit[bit] : none)
                    << "register " << other.reg;
            }
        }
}
} // namespace
