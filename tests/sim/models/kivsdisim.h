#pragma once

// The KIV-SDI converter in the simulator: the KIV FPGA (block mirror at 3
// to 45, commit at 23, stored timing 26-38) with its registers moved down:
// the reference at 46, the SDI input at 47 (bit 7 connected, format and
// rate), the measured image at 48-74 (timing 48-60 with the lock state at
// 57 and the frame period at 58-60, processing limit 61 bit 7, over-rate 63
// bit 7, the 2048x1556 progressive flag 69 bit 7, the HDMI/DVI output state
// at 74) and register 20 bit 6, set while the stored timing equals the
// measured one.

#include <vector>

#include "base/vyrtypes.h"

class CSimConverter;

struct KivSdiSimInput
{
    bool mPresent = true;
    int mWidth = 1920;
    int mHeight = 1080;
    uint8 mFormat = 0x04; // input register 47 bits 0-6: 1080i59.94
    uint32 mFrameCount = 450450;
    int mGenlockState = 3; // free run
    bool mProcessingLimit = false;
    bool mOverRate = false;
    bool mProgressive2k = false;
    uint8 mReference = 0x84; // present, 1080i59.94
    uint8 mHdmiOut = 0x25;   // HDMI, 4:4:4 RGB, 10-bit
};

void KivSdiSimSetInput(CSimConverter& converter, const KivSdiSimInput& input);
std::vector<uint8> KivSdiSimApplied(const CSimConverter& converter);
int KivSdiSimCommits(const CSimConverter& converter);
