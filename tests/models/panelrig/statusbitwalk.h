#pragma once

// Walks every bit of a decoder's status registers, one bit set alone at a
// time: the fields of the register set must read as the table says for that
// bit, the fields of every other register listed 0. A row whose mask misses a
// bit of its field, takes one of a neighbour's or names the wrong register
// shows at that bit.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "base/vyrtypes.h"

struct StatusRegisterBits
{
    int reg;
    // The register's fields (as fieldsOf lists them) with bit 0 set alone,
    // then bit 1, ... bit 7.
    std::vector<std::vector<int>> atBit;
};

template <class Status>
void ExpectEachBitReachesItsOwnField(
    const std::vector<StatusRegisterBits>& registers,
    const std::function<Status(const uint8*)>& decode,
    const std::function<std::vector<int>(const Status&, int reg)>& fieldsOf)
{
    for (const StatusRegisterBits& set : registers)
        for (int bit = 0; bit < 8; ++bit)
        {
            SCOPED_TRACE(testing::Message() << "register " << set.reg << " bit " << bit);
            ASSERT_EQ(set.atBit.size(), 8u);
            std::array<uint8, 256> image{};
            image[set.reg] = uint8(1 << bit);
            const Status status = decode(image.data());
            for (const StatusRegisterBits& other : registers)
            {
                const std::vector<int> none(other.atBit[0].size(), 0);
                EXPECT_EQ(fieldsOf(status, other.reg), other.reg == set.reg ? set.atBit[bit] : none)
                    << "register " << other.reg;
            }
        }
}
