// KIV-SDI: a 1080i59.94 SDI picture, a 1080i59.94 reference, free run and an
// HDMI output in 4:4:4 RGB at 10 bits, unless a test scripts another input.
#include "kivfpgasim.h"
#include "kivsdisim.h"

#include <array>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

constexpr uint32 kSdiMeasured = 48;
const KivFpgaMap kSdiMap = {43, kSdiMeasured, 47, {0, 0}, {0, 0}, 160, 210, 211, 212};

void DefaultSdiInput(CSimConverter& c)
{
    KivSdiSimSetInput(c, KivSdiSimInput());
}

} // namespace

void KivSdiSimSetInput(CSimConverter& c, const KivSdiSimInput& input)
{
    std::array<uint8, 27> t{};
    KivFpgaSimTiming(t.data(), input.mWidth, input.mHeight, 1125, input.mFrameCount);
    t[9] = uint8((input.mGenlockState & 0x03) << 4);
    t[13] = input.mProcessingLimit ? 0x80 : 0;
    t[15] = input.mOverRate ? 0x80 : 0;
    t[21] = uint8((input.mFormat & 0x7F) | (input.mProgressive2k ? 0x80 : 0));
    t[26] = input.mHdmiOut;
    for (uint32 i = 0; i < t.size(); ++i)
        SetStatus(c, kSdiMeasured + i, t[i]);
    SetStatus(c, 46, input.mReference);
    SetStatus(c, 47, uint8((input.mPresent ? 0x80 : 0x00) | (input.mFormat & 0x7F)));
    KivFpgaSimMarkScripted(c, kSdiMap);
    KivFpgaSimDrive(c, kSdiMap);
}

std::vector<uint8> KivSdiSimApplied(const CSimConverter& c)
{
    return KivFpgaSimApplied(c, kSdiMap);
}

int KivSdiSimCommits(const CSimConverter& c)
{
    return KivFpgaSimCommits(c, kSdiMap);
}

// Runs at attach and after every stored configuration write: the stored
// block goes into the FPGA's mirror, which the commit applies.
void FollowKivSdiSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivFpgaSettings(c, kSdiMap, &DefaultSdiInput);
}

CSimRunningPlace KivSdiRunningPlace()
{
    return KivFpgaSimRunningPlace(kSdiMap, [](CSimConverter& c)
                                  { KivFpgaSimStart(c, kSdiMap, &DefaultSdiInput); });
}
