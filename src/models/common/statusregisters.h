#pragma once

// Reading values out of a converter's 256-byte status register cache.

#include <array>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"

// A 16-bit value in registers reg and reg + 1, low byte first.
inline int32 RegisterWord(const unsigned char* registers, int reg)
{
    return int32(registers[reg] | registers[reg + 1] << 8);
}

// The non-PCM audio status the 12G HDMI models report in two register pairs:
// the input burst's codec and flags at in and in + 1, the output's at out and
// out + 1, into the block's members of those names.
template <class Block>
constexpr std::array<CStatusField<Block>, 13> AudioBurstStatusFields(uint8 in, uint8 out)
{
    const uint8 inFlags = uint8(in + 1);
    const uint8 outFlags = uint8(out + 1);
    return {{
        StatusField(&Block::mNonPcmPassOn, Bits(in, 0x80)),
        StatusField(&Block::mInAudioBurstMode, Bits(in, 0x60)),
        StatusField(&Block::mInAudioBurstType, Bits(in, 0x1F)),
        StatusField(&Block::mInAudioTypeValid, Bits(inFlags, 0x80)),
        StatusField(&Block::mInNonPcmPresent, Bits(inFlags, 0x40)),
        StatusField(&Block::mUnsupportedMuted, Bits(inFlags, 0x20)),
        StatusField(&Block::mNonPcmOn2, Bits(inFlags, 0x10)),
        StatusField(&Block::mOutAudioBurstMode, Bits(out, 0x60)),
        StatusField(&Block::mOutAudioBurstType, Bits(out, 0x1F)),
        StatusField(&Block::mOutAudioTypeValid, Bits(outFlags, 0x80)),
        StatusField(&Block::mOutNonPcmPresent, Bits(outFlags, 0x40)),
        StatusField(&Block::mOutAudioStatusBit5, Bits(outFlags, 0x20)),
        StatusField(&Block::mOutAudioStatusBit4, Bits(outFlags, 0x10)),
    }};
}
