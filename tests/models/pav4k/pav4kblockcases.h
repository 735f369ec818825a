#pragma once

// What the PAV-4K and PAV-4K-P block tests share: the factory block, and a
// table of fields set to values with the block bytes they must change.

#include "blockrig.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Pav4kBlockCases
{
// Bytes 16 to 39 of both factory blocks: DCI-P3, D65, 1000, 0.0005, 1000, 400.
inline const Bytes kFactoryMetadata = {0xC2, 0x33, 0xC4, 0x86, 0x4C, 0x1D, 0xB8, 0x0B,
                                       0xD0, 0x84, 0x80, 0x3E, 0x13, 0x3D, 0x42, 0x40,
                                       0xE8, 0x03, 0x05, 0x00, 0xE8, 0x03, 0x90, 0x01};

inline Bytes FactoryBlock(std::initializer_list<std::pair<int, uint8>> changes = {})
{
    Bytes bytes(42, 0);
    std::copy(kFactoryMetadata.begin(), kFactoryMetadata.end(), bytes.begin() + 16);
    for (const auto& [index, value] : changes)
        bytes[size_t(index)] = value;
    return bytes;
}

template <class Block> struct PackCase
{
    const char* name;
    std::function<void(Block&)> set;
    std::vector<std::pair<int, uint8>> changes; // bytes that differ from the factory block
};

template <class Block>
void CheckPacking(const std::vector<PackCase<Block>>& cases, const Bytes& factory)
{
    for (const PackCase<Block>& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockRig rig(42);
        Block block(*rig.mEngine, 0, 0);
        c.set(block);
        Bytes expected = factory;
        for (const auto& [index, value] : c.changes)
            expected[size_t(index)] = value;
        block.StreamOut(rig.Protocol());
        ASSERT_EQ(rig.Stored(), expected);
        for (unsigned short i = 0; i < 40; ++i)
            EXPECT_EQ(block.GetConfigByte(uint16(i + 3)), expected[i]) << "byte " << i;

        // What the converter holds reads back to the same bytes.
        Block back(*rig.mEngine, 0, 0);
        ASSERT_EQ(back.StreamIn(rig.Protocol()), 42);
        back.StreamOut(rig.Protocol());
        EXPECT_EQ(rig.Stored(), expected);
    }
}
} // namespace Pav4kBlockCases
