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
