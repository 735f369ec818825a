// The HDR override lists against the block codes behind them.

#include <gtest/gtest.h>

#include "base/vyrtypes.h"
#include "models/common/hdroverride.h"

namespace
{
// Holds the two codes behind the EOTF list, which the tests write through StoreEotfChoice and read
// back through EotfIndexOf. Both fields start at 7, a code that no list item stores, so a field
// left unwritten can be told from one set to 0. The colorimetry tests need no block, as those
// functions map plain numbers.
struct OverrideBlock
{
    int32 mHdrMode = 7;
    int32 mEotf = 7;
};

TEST(HdrOverride, EachEotfItemStoresCodesThatShowAsThatItem)
{
    const struct
    {
        int index, hdrMode, eotf;
    } cases[] = {{1, 1, 0}, {2, 2, 2}, {3, 2, 3}};
    for (const auto& c : cases)
    {
        OverrideBlock block;
        ASSERT_TRUE(StoreEotfChoice(block, c.index));
        EXPECT_EQ(block.mHdrMode, c.hdrMode) << c.index;
        EXPECT_EQ(block.mEotf, c.eotf) << c.index;
        EXPECT_EQ(EotfIndexOf(block.mHdrMode, block.mEotf), c.index);
    }
}

TEST(HdrOverride, AutoKeepsTheTransferFunctionAndAnIndexOffTheListStoresNothing)
{
    OverrideBlock block;
    block.mHdrMode = 2;
    block.mEotf = 3;
    // Item 0 writes the mode alone, so the transfer function 3 chosen earlier survives and the
    // index still reads as 0.
    ASSERT_TRUE(StoreEotfChoice(block, 0));
    EXPECT_EQ(block.mHdrMode, 0);
    EXPECT_EQ(block.mEotf, 3);
    EXPECT_EQ(EotfIndexOf(block.mHdrMode, block.mEotf), 0);

    // The nearest indexes on either side of the valid 0 to 3.
    for (int index : {-1, 4})
    {
        OverrideBlock untouched;
        EXPECT_FALSE(StoreEotfChoice(untouched, index)) << index;
        EXPECT_EQ(untouched.mHdrMode, 7);
        EXPECT_EQ(untouched.mEotf, 7);
    }
}

TEST(HdrOverride, CodesWithoutAnItemOfTheirOwn)
{
    // HDR-gamma (1) reads as PQ, codes past HLG one item past their number.
    EXPECT_EQ(EotfIndexOf(2, 1), 2);
    // 5 + 1 = 6, an index beyond the list's last item, 3.
    EXPECT_EQ(EotfIndexOf(2, 5), 6);
    // Colorimetry codes 1 and 2 read as the items of those numbers.
    EXPECT_EQ(ColorimetryIndexOf(1), 1);
    EXPECT_EQ(ColorimetryIndexOf(2), 2);
}

TEST(HdrOverride, ColorimetryItemsAndCodesRoundTrip)
{
    // Item 1 stores code 3 and item 2 stores code 4, so index and code differ after the first
    // item.
    const int codes[] = {0, 3, 4};
    for (int index = 0; index < 3; ++index)
    {
        EXPECT_EQ(ColorimetryCodeOf(index), codes[index]);
        EXPECT_EQ(ColorimetryIndexOf(codes[index]), index);
    }
    // An index off the list falls back to code 0, the code of the first item.
    EXPECT_EQ(ColorimetryCodeOf(3), 0);
    EXPECT_EQ(ColorimetryCodeOf(-1), 0);
}
} // namespace
