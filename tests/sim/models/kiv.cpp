// KIV: a 1920x1200 HDMI picture at 59.94 Hz, a 1080i29.97 reference and
// genlock to the HDMI input, unless a test scripts another input.
#include "kivsim.h"

#include <array>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

constexpr uint32 kBlockAddress = 3;
constexpr uint32 kBlockSize = 41;
constexpr uint32 kCommitAddress = 23;
constexpr uint8 kCommitBit = 0x10;
// The converter's own registers the block's reserved bytes overlay, kept
// in a shadow the panel never reads; also the last applied image.
constexpr uint32 kShadowReference = 242;
constexpr uint32 kShadowInput = 243;
constexpr uint32 kShadowMarker = 244;
constexpr uint8 kMarker = 0xA5;
constexpr uint32 kAppliedImage = 100;
constexpr uint32 kCommitCount = 141;

uint8 Get(const CSimConverter& c, uint32 address)
{
    return c.Register(kSPIControl, 0, address);
}

// Registers 42, 43 and 20 as the converter drives them.
void DriveStatus(CSimConverter& c)
{
    SetStatus(c, 42, Get(c, kShadowReference));
    SetStatus(c, 43, Get(c, kShadowInput));
    bool matches = (Get(c, kShadowInput) & 0x80) != 0;
    for (uint32 i = 0; i < 13; ++i)
    {
        const uint8 mask = i == 9 ? 0x07 : 0xFF;
        matches = matches && (Get(c, 26 + i) & mask) == (Get(c, 44 + i) & mask);
    }
    SetStatus(c, 20, (Get(c, 20) & 0x06) | (matches ? 0x40 : 0));
}

void OnRegisterWrite(CSimConverter& c, uint8 iface, uint8 device, uint32 address, uint32 count)
{
    if (iface != kSPIControl || device != 0)
        return;
    if (address <= kCommitAddress && address + count > kCommitAddress &&
        (Get(c, kCommitAddress) & kCommitBit) != 0)
    {
        // The commit: the FPGA takes the block as it stands.
        for (uint32 i = 0; i < kBlockSize; ++i)
            SetStatus(c, kAppliedImage + i, Get(c, kBlockAddress + i));
        SetStatus(c, kCommitCount, Get(c, kCommitCount) + 1);
    }
    DriveStatus(c);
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
    SetStatus(c, kShadowMarker, kMarker);
    DriveStatus(c);
}

std::vector<uint8> KivSimApplied(const CSimConverter& c)
{
    std::vector<uint8> image(kBlockSize);
    for (uint32 i = 0; i < kBlockSize; ++i)
        image[i] = Get(c, kAppliedImage + i);
    return image;
}

int KivSimCommits(const CSimConverter& c)
{
    return Get(c, kCommitCount);
}

void AttachKivSim(CSimConverter& c)
{
    c.SetRegisterWriteHook(&OnRegisterWrite);
    c.SetRegisterReadHook([](CSimConverter& sim, uint8, uint8, uint32, uint32)
                          { DriveStatus(sim); });
    if (Get(c, kShadowMarker) != kMarker)
        KivSimSetInput(c, KivSimInput());
}

// Runs at attach and after every stored configuration write: the stored
// block is what the FPGA runs as well.
void FollowKivSettings(CSimConverter& c, const CSimSwitches&)
{
    AttachKivSim(c);
    const std::vector<uint8> block = SettingsBlock(c, kBlockSize);
    for (uint32 i = 0; i < block.size() && i < kBlockSize; ++i)
        if (kBlockAddress + i != 42 && kBlockAddress + i != 43)
            SetStatus(c, kBlockAddress + i, block[i]);
    DriveStatus(c);
}
