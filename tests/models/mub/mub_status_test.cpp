// The MUB2's and MUB3's status registers decoded into fields: each bit
// reaches its own field, at its place in it, and no other; the twins keep
// the output colour space, rate and standard in registers of their own.

#include <gtest/gtest.h>

#include "models/mub/mubstatus.h"
#include "statusbitwalk.h"

namespace
{
using Bits = std::vector<std::vector<int>>;

// Registers 13 and 15, the same on both twins: the input's rate and format,
// its "2K" flag and presence.
const Bits kInputFormat = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 0}};
const Bits kInputState = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 1}};
// Register 46's scaling; an output register's rate and standard (MUB2 47, MUB3 22).
const Bits kScaling = {{0}, {0}, {0}, {0}, {1}, {2}, {0}, {0}};
const Bits kOutputFormat = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 8}};
// A register the twin does not read: it has no field, and its bits reach none.
const Bits kUnread(8);

std::vector<int> InputFields(const CMubStatus& s, int reg)
{
    if (reg == 13)
        return {s.mInputRate, s.mInputFormat};
    return {s.mInputTwoK, s.mInputPresent};
}

TEST(MubStatus, Mub2EachBitReachesItsOwnField)
{
    ExpectEachBitReachesItsOwnField<CMubStatus>(
        {
            {13, kInputFormat},
            {15, kInputState},
            {20, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 1}}},
            {24, {{1}, {2}, {4}, {8}, {16}, {32}, {0}, {0}}},
            {45,
             {{1, 0, 0, 0},
              {2, 0, 0, 0},
              {0, 1, 0, 0},
              {0, 2, 0, 0},
              {0, 0, 1, 0},
              {0, 0, 2, 0},
              {0, 0, 0, 1},
              {0, 0, 0, 2}}},
            {46, kScaling},
            {47, kOutputFormat},
        },
        &CMubStatus::ParseMub2,
        [](const CMubStatus& s, int reg) -> std::vector<int>
        {
            switch (reg)
            {
            case 20:
                return {s.mOutputEightChannels, s.mOutputOk};
            case 24:
                return {s.mGeometry};
            case 45:
                return {s.mProtocol, s.mColourSpace, s.mDeepColour, s.mRange};
            case 46:
                return {s.mScaling};
            case 47:
                return {s.mOutputRate, s.mOutputStandard};
            default:
                return InputFields(s, reg);
            }
        });
}

TEST(MubStatus, Mub3EachBitReachesItsOwnField)
{
    ExpectEachBitReachesItsOwnField<CMubStatus>(
        {
            {13, kInputFormat},
            {15, kInputState},
            {20,
             {{0, 0, 0},
              {0, 0, 0},
              {1, 0, 0},
              {2, 0, 0},
              {0, 0, 0},
              {0, 1, 0},
              {0, 0, 0},
              {0, 0, 1}}},
            {22, kOutputFormat},
            // The MUB3 has no geometry code: it stays 0.
            {24, {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}}},
            {45,
             {{1, 0, 0},
              {2, 0, 0},
              {0, 0, 0},
              {0, 0, 0},
              {0, 1, 0},
              {0, 2, 0},
              {0, 0, 1},
              {0, 0, 2}}},
            {46, kScaling},
            // The MUB2's output register.
            {47, kUnread},
        },
        &CMubStatus::ParseMub3,
        [](const CMubStatus& s, int reg) -> std::vector<int>
        {
            switch (reg)
            {
            case 20:
                return {s.mColourSpace, s.mOutputEightChannels, s.mOutputOk};
            case 22:
                return {s.mOutputRate, s.mOutputStandard};
            case 24:
                return {s.mGeometry};
            case 45:
                return {s.mProtocol, s.mDeepColour, s.mRange};
            case 46:
                return {s.mScaling};
            case 13:
            case 15:
                return InputFields(s, reg);
            default:
                return {};
            }
        });
}
} // namespace
