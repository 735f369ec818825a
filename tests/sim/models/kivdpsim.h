#pragma once

// The KIV-DP converter in the simulator. Its 42-byte block is mirrored at
// registers 3 to 44 and applied by the commit bit (register 23 bit 4). The
// converter drives the reference (57), the input-connected bit (58 bit 7),
// the measured image at 59-100 (timing 59-71 with the flags at 68 and the
// frame period at 69-71, the processing limit at 72 bit 7, sync mode, audio
// and over-rate at 74 bits 5-7), the DisplayPort receiver registers 75-87,
// the EDID name at 89-101 and register 20 bit 6, set while the stored
// timing (26-38) equals the measured one.
//
// The KIV-DVI and KIV-HDMI FPGAs answer on the same registers (their
// converters read the first 16 or 18 bytes of the measured image), so their
// behaviour is this one: tests script their input with KivDpSimSetInput.

#include <string>
#include <vector>

#include "base/vyrtypes.h"

class CSimConverter;
struct CSimSwitches;

struct KivDpSimInput
{
    bool mPresent = true;
    int mWidth = 1920;
    int mHeight = 1200;
    uint32 mFrameCount = 450450; // 59.94 Hz
    bool mWholeHertz = false;
    bool mTwoChannels = false;
    bool mDpOutDisconnected = false;
    int mGenlockState = 3; // free run
    bool mProcessingLimit = false;
    bool mSyncMode = false;
    bool mAudio = true;
    bool mOverRate = false;
    uint8 mReference = 0x84; // present, 1080i59.94
    // Thirteen bytes as the converter sends them: a line feed, then spaces.
    std::string mEdidName = "Vyr KIV-DP\n  ";
};

void AttachKivDpSim(CSimConverter& converter);
void FollowKivDpSettings(CSimConverter& converter, const CSimSwitches& switches);
// The KIV-DVI's and KIV-HDMI's: the same FPGA with their own factory block.
void FollowKivDviFpgaSettings(CSimConverter& converter);
void KivDpSimSetInput(CSimConverter& converter, const KivDpSimInput& input);
std::vector<uint8> KivDpSimApplied(const CSimConverter& converter);
int KivDpSimCommits(const CSimConverter& converter);
