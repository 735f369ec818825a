#pragma once

#include "base/vyrtypes.h"

// The SRC mode of AES pair n (0 for 1/2 ... 3 for 7/8) in a byte of the
// AES embedders' blocks: 0 Auto sets the pair's auto bit 4+n and its low
// bit n, 2 Off the low bit alone; 1 On and any value without a mode set
// neither. Read back, the auto bit means Auto whatever the low bit.
namespace AesSrc
{
uint8 ModeBits(int32 mode, int pair);
int32 ModeOf(uint8 byte, int pair);
} // namespace AesSrc
