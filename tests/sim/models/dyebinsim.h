#pragma once

// The DYE-BIN's LUT flash in the simulator: four 32 KB slots at 0x60000 on the control bus,
// erased to 0xFF by 0x81 at a slot's erase address (0x80100 erases all), programmed by
// writes that can only clear bits, and committed through register 37's handshake.

#include "base/vyrtypes.h"

#include <vector>

class CSimConverter;

enum class DyeBinCommit
{
    kNormal,     // ready at once, done after the request
    kNeverReady, // bits 0 and 2 never set
    kNeverDone,  // the request is taken, bit 4 never set
};

void DyeBinSimSetCommit(CSimConverter& converter, DyeBinCommit mode);
// How many commit requests (0x80 then 0x00 on register 37) the converter took.
int DyeBinSimCommits(const CSimConverter& converter);
// The 32,768 bytes of flash slot 0..3.
std::vector<uint8> DyeBinSimSlot(const CSimConverter& converter, int slot);
