// KIV-DP: a 1920x1200 DisplayPort picture at 59.94 Hz with audio, a
// 1080i59.94 reference and free run, unless a test scripts another input.
#include "kivdpsim.h"

#include <array>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

constexpr uint32 kBlockAddress = 3;
constexpr uint32 kCommitAddress = 23;
constexpr uint8 kCommitBit = 0x10;
constexpr uint32 kMeasured = 59;
constexpr uint32 kReceiver = 75;
constexpr uint32 kEdidName = 89;
constexpr uint32 kEdidNameSize = 13;
// The last applied image and the commit count, where the panel never reads.
constexpr uint32 kAppliedImage = 160;
constexpr uint32 kCommitCount = 210;
constexpr uint32 kShadowMarker = 211;
constexpr uint8 kMarker = 0x5A;

uint8 Get(const CSimConverter& c, uint32 address)
{
    return c.Register(kSPIControl, 0, address);
}

const KivFpgaMap kDpMap = {42, kMeasured, 58};

void DriveStatus(CSimConverter& c, const KivFpgaMap& map)
{
    bool matches = (Get(c, map.mInputRegister) & 0x80) != 0;
    for (uint32 i = 0; i < 13; ++i)
    {
        const uint8 mask = i == 9 ? 0x07 : 0xFF;
        matches = matches && (Get(c, 26 + i) & mask) == (Get(c, map.mMeasured + i) & mask);
    }
    SetStatus(c, 20, (Get(c, 20) & 0x06) | (matches ? 0x40 : 0));
}

void OnRegisterWrite(CSimConverter& c, const KivFpgaMap& map, uint8 iface, uint8 device,
                     uint32 address, uint32 count)
{
    if (iface != kSPIControl || device != 0)
        return;
    if (address <= kCommitAddress && address + count > kCommitAddress &&
        (Get(c, kCommitAddress) & kCommitBit) != 0)
    {
        for (uint32 i = 0; i < map.mBlockSize; ++i)
            SetStatus(c, kAppliedImage + i, Get(c, kBlockAddress + i));
        SetStatus(c, kCommitCount, Get(c, kCommitCount) + 1);
    }
    DriveStatus(c, map);
}

void DefaultDpInput(CSimConverter& c)
{
    KivDpSimSetInput(c, KivDpSimInput());
}

} // namespace

void AttachKivFpgaSim(CSimConverter& c, const KivFpgaMap& map,
                      void (*setDefaultInput)(CSimConverter&))
{
    c.SetRegisterWriteHook(
        [map](CSimConverter& sim, uint8 iface, uint8 device, uint32 address, uint32 count)
        { OnRegisterWrite(sim, map, iface, device, address, count); });
    c.SetRegisterReadHook([map](CSimConverter& sim, uint8, uint8, uint32, uint32)
                          { DriveStatus(sim, map); });
    if (Get(c, kShadowMarker) != kMarker)
    {
        setDefaultInput(c);
        SetStatus(c, kShadowMarker, kMarker);
    }
}

void FollowKivFpgaSettings(CSimConverter& c, const KivFpgaMap& map,
                           void (*setDefaultInput)(CSimConverter&))
{
    AttachKivFpgaSim(c, map, setDefaultInput);
    const std::vector<uint8> block = SettingsBlock(c, map.mBlockSize);
    for (uint32 i = 0; i < block.size() && i < map.mBlockSize; ++i)
        SetStatus(c, kBlockAddress + i, block[i]);
    DriveStatus(c, map);
}

std::vector<uint8> KivFpgaSimApplied(const CSimConverter& c, const KivFpgaMap& map)
{
    std::vector<uint8> image(map.mBlockSize);
    for (uint32 i = 0; i < map.mBlockSize; ++i)
        image[i] = Get(c, kAppliedImage + i);
    return image;
}

int KivFpgaSimCommits(const CSimConverter& c)
{
    return Get(c, kCommitCount);
}

void KivFpgaSimDrive(CSimConverter& c, const KivFpgaMap& map)
{
    DriveStatus(c, map);
}

void KivDpSimSetInput(CSimConverter& c, const KivDpSimInput& input)
{
    std::array<uint8, 16> t{};
    t[1] = uint8((input.mWidth >> 8) & 0x0F);
    t[2] = uint8(input.mWidth);
    t[3] = 0x98; // horizontal total 2200
    t[4] = 0x80;
    t[6] = uint8(input.mHeight);
    t[7] = uint8(((input.mHeight >> 8) & 0x0F) << 4 | 0x04);
    t[8] = 0xE2; // vertical total 1250
    t[9] = uint8((input.mDpOutDisconnected ? 0x08 : 0) | (input.mGenlockState & 0x03) << 4 |
                 (input.mWholeHertz ? 0x40 : 0) | (input.mTwoChannels ? 0x80 : 0));
    t[10] = uint8(input.mFrameCount);
    t[11] = uint8(input.mFrameCount >> 8);
    t[12] = uint8(input.mFrameCount >> 16);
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
    SetStatus(c, kShadowMarker, kMarker);
    DriveStatus(c, kDpMap);
}

std::vector<uint8> KivDpSimApplied(const CSimConverter& c)
{
    return KivFpgaSimApplied(c, kDpMap);
}

int KivDpSimCommits(const CSimConverter& c)
{
    return KivFpgaSimCommits(c);
}

void AttachKivDpSim(CSimConverter& c)
{
    AttachKivFpgaSim(c, kDpMap, &DefaultDpInput);
}

// Runs at attach and after every stored configuration write: the stored
// block is what the FPGA runs as well.
void FollowKivDpSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivFpgaSettings(c, kDpMap, &DefaultDpInput);
}
