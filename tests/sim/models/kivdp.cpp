// KIV-DP: a 1920x1200 DisplayPort picture at 59.94 Hz with audio, a
// 1080i59.94 reference and free run, unless a test scripts another input.
#include "kivdpsim.h"
#include "kivfpgasim.h"

#include <array>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

constexpr uint32 kMeasured = 59;
constexpr uint32 kReceiver = 75;
constexpr uint32 kEdidName = 89;
constexpr uint32 kEdidNameSize = 13;
const KivFpgaMap kDpMap = {42,  kMeasured, 58,  {0, 0}, {0, 0},
                           160, 210,       211, 212,    {{17, 0x04}, {38, 0x10}}};
// The KIV-DVI and KIV-HDMI answer on the same registers; their factory block
// keeps the genlock reference and the EDID switch at 0.
const KivFpgaMap kDviMap = {42, kMeasured, 58, {0, 0}, {0, 0}, 160, 210, 211, 212};

void DefaultDpInput(CSimConverter& c)
{
    KivDpSimSetInput(c, KivDpSimInput());
}

} // namespace

void KivDpSimSetInput(CSimConverter& c, const KivDpSimInput& input)
{
    std::array<uint8, 16> t{};
    KivFpgaSimTiming(t.data(), input.mWidth, input.mHeight, 1250, input.mFrameCount);
    t[9] = uint8((input.mDpOutDisconnected ? 0x08 : 0) | (input.mGenlockState & 0x03) << 4 |
                 (input.mWholeHertz ? 0x40 : 0) | (input.mTwoChannels ? 0x80 : 0));
    t[13] = input.mProcessingLimit ? 0x80 : 0;
    t[15] = uint8((input.mSyncMode ? 0x20 : 0) | (input.mAudio ? 0x40 : 0) |
                  (input.mOverRate ? 0x80 : 0));
    for (uint32 i = 0; i < t.size(); ++i)
        SetStatus(c, kMeasured + i, t[i]);
    SetStatus(c, 57, input.mReference);
    SetStatus(c, 58, input.mPresent ? 0x80 : 0x00);
    // The DisplayPort receiver: link rate, lane count, lock flags and the
    // main-stream attributes, as a locked four-lane link shows them.
    const uint8 receiver[13] = {0x14, 0x04, 0x07, 0x01, 0x0F, 0x00, 0x80,
                                0x07, 0x98, 0x08, 0xE2, 0x04, 0x00};
    for (uint32 i = 0; i < 13; ++i)
        SetStatus(c, kReceiver + i, receiver[i]);
    for (uint32 i = 0; i < kEdidNameSize; ++i)
        SetStatus(c, kEdidName + i, i < input.mEdidName.size() ? uint8(input.mEdidName[i]) : 0);
    KivFpgaSimMarkScripted(c, kDpMap);
    KivFpgaSimDrive(c, kDpMap);
}

std::vector<uint8> KivDpSimApplied(const CSimConverter& c)
{
    return KivFpgaSimApplied(c, kDpMap);
}

int KivDpSimCommits(const CSimConverter& c)
{
    return KivFpgaSimCommits(c, kDpMap);
}

void AttachKivDpSim(CSimConverter& c)
{
    AttachKivFpgaSim(c, kDpMap, &DefaultDpInput);
}

// Runs at attach and after every stored configuration write: the stored
// block goes into the FPGA's mirror, which the commit applies.
void FollowKivDpSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivFpgaSettings(c, kDpMap, &DefaultDpInput);
}

CSimRunningPlace KivDpRunningPlace()
{
    return KivFpgaSimRunningPlace(kDpMap, [](CSimConverter& c)
                                  { KivFpgaSimStart(c, kDpMap, &DefaultDpInput); });
}

CSimRunningPlace KivDviRunningPlace()
{
    return KivFpgaSimRunningPlace(kDviMap, [](CSimConverter& c)
                                  { KivFpgaSimStart(c, kDviMap, &DefaultDpInput); });
}

void FollowKivDviFpgaSettings(CSimConverter& c)
{
    FollowKivFpgaSettings(c, kDviMap, &DefaultDpInput);
}
