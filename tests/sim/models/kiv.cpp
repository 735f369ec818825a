// KIV: a 1920x1200 HDMI picture at 59.94 Hz, a 1080i29.97 reference and
// genlock to the HDMI input, unless a test scripts another input.
#include "kivfpgasim.h"
#include "kivsim.h"

#include <array>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

// The block's reserved bytes cover the reference (42) and input (43)
// registers: the converter drives them from shadows the panel never reads.
constexpr uint32 kShadowReference = 242;
constexpr uint32 kShadowInput = 243;
const KivFpgaMap kKivMap = {41,  44,  43,  {42, 43}, {kShadowReference, kShadowInput},
                            100, 141, 244, 245};

void DefaultKivInput(CSimConverter& c)
{
    KivSimSetInput(c, KivSimInput());
}

} // namespace

void KivSimSetInput(CSimConverter& c, const KivSimInput& input)
{
    std::array<uint8, 13> t{};
    t[1] = uint8((input.mWidth >> 8) & 0x0F);
    t[2] = uint8(input.mWidth);
    t[3] = 0x98; // horizontal total 2200
    t[4] = 0x80;
    t[6] = uint8(input.mHeight);
    t[7] = uint8(((input.mHeight >> 8) & 0x0F) << 4 | 0x04);
    t[8] = 0xE2; // vertical total 1250
    t[9] = uint8((input.mDviOutDisconnected ? 0x08 : 0) |
                 (input.mDelayBlocked ? 0x10 : (input.mGenlockState & 0x03) << 4) |
                 (input.mDvi ? 0x40 : 0) | (input.mTwoChannels ? 0x80 : 0));
    t[10] = uint8(input.mFrameCount);
    t[11] = uint8(input.mFrameCount >> 8);
    t[12] = uint8(input.mFrameCount >> 16);
    for (uint32 i = 0; i < 13; ++i)
        SetStatus(c, 44 + i, t[i]);
    SetStatus(c, kShadowReference, input.mReference);
    SetStatus(c, kShadowInput, input.mPresent ? 0x80 : 0x00);
    KivFpgaSimMarkScripted(c, kKivMap);
    KivFpgaSimDrive(c, kKivMap);
}

std::vector<uint8> KivSimApplied(const CSimConverter& c)
{
    return KivFpgaSimApplied(c, kKivMap);
}

int KivSimCommits(const CSimConverter& c)
{
    return KivFpgaSimCommits(c, kKivMap);
}

void AttachKivSim(CSimConverter& c)
{
    AttachKivFpgaSim(c, kKivMap, &DefaultKivInput);
}

// Runs at attach and after every stored configuration write: the stored
// block is what the FPGA runs as well.
void FollowKivSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivFpgaSettings(c, kKivMap, &DefaultKivInput);
}
