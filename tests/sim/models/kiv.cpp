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
    KivFpgaSimTiming(t.data(), input.mWidth, input.mHeight, 1250, input.mFrameCount);
    t[9] = uint8((input.mDviOutDisconnected ? 0x08 : 0) |
                 (input.mDelayBlocked ? 0x10 : (input.mGenlockState & 0x03) << 4) |
                 (input.mDvi ? 0x40 : 0) | (input.mTwoChannels ? 0x80 : 0));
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
// block goes into the FPGA's mirror, which the commit applies.
void FollowKivSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivFpgaSettings(c, kKivMap, &DefaultKivInput);
}

CSimRunningPlace KivRunningPlace()
{
    return KivFpgaSimRunningPlace(kKivMap, [](CSimConverter& c)
                                  { KivFpgaSimStart(c, kKivMap, &DefaultKivInput); });
}
