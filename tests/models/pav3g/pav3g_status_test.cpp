// The PAV-3G's status registers decoded into fields: each bit reaches its
// own field, at its place in it, and no other.

#include <gtest/gtest.h>

#include <vector>

#include "models/pav3g/pav3gstatus.h"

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

// Each bit of registers 8 to 12 set alone: the fields of its register as
// they must read then (bit 0 first); every other register's read 0.
TEST(Pav3gStatus, EachBitReachesItsOwnField)
{
    const struct
    {
        int reg;
        std::vector<int> atBit[8];
    } registers[] = {
        {8,
         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 1}}},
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
         {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 4, 0}, {0, 0, 1}}},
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
         {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 2}}},
    };
    for (const auto& set : registers)
        for (int bit = 0; bit < 8; ++bit)
        {
            SCOPED_TRACE(testing::Message() << "register " << set.reg << " bit " << bit);
            uint8 image[16] = {};
            image[set.reg] = uint8(1 << bit);
            const CPav3gStatus s = CPav3gStatus::Parse(image);
            for (const auto& other : registers)
            {
                const std::vector<int> none(other.atBit[0].size(), 0);
                EXPECT_EQ(FieldsOf(s, other.reg), other.reg == set.reg ? set.atBit[bit] : none)
                    << "register " << other.reg;
            }
        }
}
} // namespace
