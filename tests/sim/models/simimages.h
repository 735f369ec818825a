#pragma once

// The two images of a converter's settings: the block it keeps (its stored
// configuration, FPGA 0 block 0, which it loads at its next start) and the
// settings it runs now. Most models run what they keep. A few run their
// settings from registers that mirror the block, which a live register
// write changes without storing anything: each of those has one line in
// simimagelist.h naming where it runs them (its file in this folder gives
// the place). Tests ask these functions, not a panel, what a converter runs
// and keeps.

#include <vector>

#include "base/vyrtypes.h"

class CSimConverter;

// Where a model runs its settings apart from the block it keeps.
struct CSimRunningPlace
{
    uint8 mInterface = 0;
    uint8 mDevice = 0;
    uint32 mAddress = 0; // block byte n runs at mAddress + n
    // Per block byte from 0, the bits the converter runs from that place.
    // Bits it does not (its own status sharing a register, a commit bit, a
    // byte past the end) run as it keeps them.
    std::vector<uint8> mRunBits;
    // The converter starts again: it loads the block it keeps and runs it.
    void (*mStart)(CSimConverter&) = nullptr;
};

// The settings block the converter keeps; empty when it has none.
std::vector<uint8> SimKeptImage(const CSimConverter& converter);
// The settings the converter runs, laid out as the block it keeps: the kept
// bytes with the bits it runs apart read from where it runs them.
std::vector<uint8> SimRunningImage(const CSimConverter& converter, int moduleTypeId);
// Whether the model runs its settings apart from the block it keeps.
bool SimRunsApart(int moduleTypeId);
// The converter starts again (a power cycle, its state kept): it runs what
// it keeps. Nothing for a model that always does.
void SimRestart(CSimConverter& converter, int moduleTypeId);
