#pragma once

// What the 4K block tests (PAV-4K, PAV-4K-P, TULVA) share: the factory
// metadata every 4K block holds, and a table of fields set to values with the
// block bytes they must change.

#include "blockrig.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Block4kCases
{
// A 42-byte block of zeros but for the factory HDR metadata in bytes 16 to
// 39: DCI-P3 primaries, the D65 white point and the luminances
// (1000, 0.0005, 1000, 400), little-endian words.
inline Bytes Factory4kMetadataBlock()
{
    Bytes bytes(42, 0);
    const uint8 metadata[24] = {0xC2, 0x33, 0xC4, 0x86, 0x4C, 0x1D, 0xB8, 0x0B,
                                0xD0, 0x84, 0x80, 0x3E, 0x13, 0x3D, 0x42, 0x40,
                                0xE8, 0x03, 0x05, 0x00, 0xE8, 0x03, 0x90, 0x01};
    std::copy(metadata, metadata + 24, bytes.begin() + 16);
    return bytes;
}

// The factory metadata block with the given bytes changed.
inline Bytes FactoryBlock(const std::vector<std::pair<int, uint8>>& changes = {})
{
    return WithBytes(Factory4kMetadataBlock(), changes);
}

template <class Block> struct PackCase
{
    const char* name;
    std::function<void(Block&)> set;
    std::vector<std::pair<int, uint8>> changes; // bytes that differ from the factory block
};

// The video and audio fields the PAV-4K and the TULVA place alike in bytes 0
// to 8.
template <class Block> std::vector<PackCase<Block>> SharedLayoutCases()
{
    using B = Block;
    return {
        {"input scan", [](B& b) { b.mInputVideoFormat = 3; }, {{0, 0x03}}},
        {"input colour", [](B& b) { b.mInputVideoColor = 3; }, {{0, 0x0C}}},
        {"input depth", [](B& b) { b.mInputVideoBitDepth = 2; }, {{0, 0x40}}},
        {"input range", [](B& b) { b.mInputVideoRGBRange = 1; }, {{0, 0x80}}},
        {"link mode and source",
         [](B& b)
         {
             b.mInputLinkMode = 5;
             b.mVideoSource = 7;
         },
         {{1, 0x57}}},
        {"mapping", [](B& b) { b.mInputMapping = 2; }, {{2, 0x02}}},
        {"output mode", [](B& b) { b.mOutputVideoMode = 2; }, {{3, 0x02}}},
        {"output colour", [](B& b) { b.mOutputVideoFormat = 3; }, {{3, 0x0C}}},
        {"output depth", [](B& b) { b.mOutputVideoBitDepth = 2; }, {{3, 0x20}}},
        {"output range", [](B& b) { b.mOutputVideoRGBRange = 2; }, {{3, 0x80}}},
        {"audio channels", [](B& b) { b.mInputAudioChannelSource = 1; }, {{7, 0x01}}},
        {"audio SDI", [](B& b) { b.mInputAudioSDISource = 3; }, {{7, 0x30}}},
        {"audio count", [](B& b) { b.mOutputAudioChannels = 2; }, {{7, 0x80}}},
        {"offset -13", [](B& b) { b.mOutputAudioDelay = -13; }, {{8, 0xF3}}},
        {"offset 112", [](B& b) { b.mOutputAudioDelay = 112; }, {{8, 0x70}}},
    };
}

// Each case's bytes on the wire and from GetConfigByte (byte 0 at
// firstConfigByte), and the same bytes again after the block is read back
// from the converter and written once more.
template <class Block>
void CheckPacking(const std::vector<PackCase<Block>>& cases, const Bytes& factory,
                  uint16 firstConfigByte)
{
    for (const PackCase<Block>& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockRig rig(42);
        Block block(*rig.mEngine, 0, 0);
        c.set(block);
        const Bytes expected = WithBytes(factory, c.changes);
        block.StreamOut(rig.Protocol());
        ASSERT_EQ(rig.Stored(), expected);
        for (unsigned short i = 0; i < 40; ++i)
            EXPECT_EQ(block.GetConfigByte(uint16(i + firstConfigByte)), expected[i])
                << "byte " << i;

        // What the converter holds reads back to the same bytes.
        Block back(*rig.mEngine, 0, 0);
        ASSERT_EQ(back.StreamIn(rig.Protocol()), 42);
        back.StreamOut(rig.Protocol());
        EXPECT_EQ(rig.Stored(), expected);
    }
}
} // namespace Block4kCases
