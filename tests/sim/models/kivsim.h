#pragma once

// The KIV converter in the simulator. Its 41-byte block is mirrored at
// registers 3 to 43 and applied by the commit bit (register 23 bit 4); the
// converter drives the reference (42), the input-connected bit (43 bit 7),
// the live input timing (44-56) and register 20 bit 6, set while the stored
// timing (26-38) equals the live one; bits 1-2 of register 20 are the
// genlock code of the block. The converter's own registers are scripted
// with KivSimSetInput and kept past the block writes that cover them.

#include <vector>

#include "base/vyrtypes.h"

class CSimConverter;

struct KivSimInput
{
    bool mPresent = true;
    bool mDvi = false;
    int mWidth = 1920;
    int mHeight = 1200;
    uint32 mFrameCount = 450450; // 59.94 Hz
    bool mTwoChannels = false;
    bool mDviOutDisconnected = false;
    int mGenlockState = 1; // locked to the HDMI input
    bool mDelayBlocked = false;
    uint8 mReference = 0x84; // present, 1080i29.97
};

// The KIV behaviour on the converter, with input unless one was scripted.
void AttachKivSim(CSimConverter& converter);
void KivSimSetInput(CSimConverter& converter, const KivSimInput& input);
// The block image the last commit applied, and how many commits came (mod 256).
std::vector<uint8> KivSimApplied(const CSimConverter& converter);
int KivSimCommits(const CSimConverter& converter);
