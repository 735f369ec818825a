/*
 * Pins integer widths in bytes, from uint8 to int64.
 */
#include "base/vyrtypes.h"

#include <gtest/gtest.h>

TEST(BaseTypes, WidthsMatchTheWire)
{
    EXPECT_EQ(sizeof(uint8), 1u);
    EXPECT_EQ(sizeof(uint16), 2u);
    EXPECT_EQ(sizeof(uint32), 4u);
    EXPECT_EQ(sizeof(int64), 8u);
}
