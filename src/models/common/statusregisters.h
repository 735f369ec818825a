#pragma once

// Reading values out of a converter's 256-byte status register cache.

#include "base/vyrtypes.h"

// The bits of register reg under mask, shifted down to bit 0.
inline int32 RegisterBits(const unsigned char* registers, int reg, unsigned mask, int shift)
{
    return int32((registers[reg] & mask) >> shift);
}

// A 16-bit value in registers reg and reg + 1, low byte first.
inline int32 RegisterWord(const unsigned char* registers, int reg)
{
    return int32(registers[reg] | registers[reg + 1] << 8);
}

// The non-PCM audio status the 12G HDMI models report in two register pairs:
// the input burst's codec and flags at in and in + 1, the output's at out and
// out + 1, into the block's members of those names.
template <class Block> void ParseAudioBurstStatus(Block& b, const unsigned char* r, int in, int out)
{
    b.mNonPcmPassOn = RegisterBits(r, in, 0x80, 7);
    b.mInAudioBurstMode = RegisterBits(r, in, 0x60, 5);
    b.mInAudioBurstType = RegisterBits(r, in, 0x1F, 0);
    b.mInAudioTypeValid = RegisterBits(r, in + 1, 0x80, 7);
    b.mInNonPcmPresent = RegisterBits(r, in + 1, 0x40, 6);
    b.mUnsupportedMuted = RegisterBits(r, in + 1, 0x20, 5);
    b.mNonPcmOn2 = RegisterBits(r, in + 1, 0x10, 4);
    b.mOutAudioBurstMode = RegisterBits(r, out, 0x60, 5);
    b.mOutAudioBurstType = RegisterBits(r, out, 0x1F, 0);
    b.mOutAudioTypeValid = RegisterBits(r, out + 1, 0x80, 7);
    b.mOutNonPcmPresent = RegisterBits(r, out + 1, 0x40, 6);
    b.mOutAudioStatusBit5 = RegisterBits(r, out + 1, 0x20, 5);
    b.mOutAudioStatusBit4 = RegisterBits(r, out + 1, 0x10, 4);
}
