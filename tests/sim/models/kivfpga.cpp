// The KIV FPGA's behaviour shared by the KIV, KIV-DP, KIV-DVI, KIV-HDMI and
// KIV-SDI simulators.
#include "kivfpgasim.h"

#include <algorithm>
#include <iterator>

#include "simmodelkit.h"

using namespace SimModel;

namespace
{

constexpr uint32 kBlockAddress = 3;
constexpr uint32 kCommitAddress = 23;
constexpr uint8 kCommitBit = 0x10;
// One value serves two flags, the scripted-input marker and the factory marker; any other content
// of those registers counts as not set.
constexpr uint8 kFpgaMarker = 0x5A;
// Block byte 17 sits in register 20, whose other bits the FPGA drives.
constexpr uint32 kGenlockByte = 17;
constexpr uint8 kGenlockBits = 0x06;

uint8 Get(const CSimConverter& c, uint32 address)
{
    return c.Register(kSPIControl, 0, address);
}

// The region, output window, scaling control, output format (1080i) and
// matte the KIV family's converters are shipped with; the rest is 0.
constexpr uint8 kFactoryHead[] = {0xD0, 0x21, 0xE6, 0x58, 0x21, 0x65, 0x40, 0x64, 0x38,
                                  0xA0, 0x00, 0x00, 0x57, 0x04, 0x80, 0x10, 0x80};

// The marker, not the block's content, decides whether this ran, so a block cleared to zeros later
// stays cleared.
void StoreFactoryBlockOnce(CSimConverter& c, const KivFpgaMap& map)
{
    if (Get(c, map.mFactoryMarker) == kFpgaMarker)
        return;
    SetStatus(c, map.mFactoryMarker, kFpgaMarker);
    const std::vector<uint8> stored = c.ConfigBlock(0, 0);
    // all_of is true for an empty block too, so the size check below is what keeps one from being
    // filled.
    const bool blank = std::all_of(stored.begin(), stored.end(), [](uint8 b) { return b == 0; });
    if (blank && stored.size() == map.mBlockSize)
        c.SetConfigBlock(0, 0, KivFpgaSimFactoryBlock(map));
}

bool IsOverlaid(const KivFpgaMap& map, uint32 address)
{
    for (uint32 overlaid : map.mOverlaid)
        if (overlaid != 0 && overlaid == address)
            return true;
    return false;
}

// The FPGA takes the block as the mirror holds it.
void Apply(CSimConverter& c, const KivFpgaMap& map)
{
    // The copy includes register 23, so an image taken by a commit holds the commit bit as well.
    for (uint32 i = 0; i < map.mBlockSize; ++i)
        SetStatus(c, map.mAppliedImage + i, Get(c, kBlockAddress + i));
}

void OnRegisterWrite(CSimConverter& c, const KivFpgaMap& map, uint8 iface, uint8 device,
                     uint32 address, uint32 count)
{
    if (iface != kSPIControl || device != 0)
        return;
    // Any write whose range covers register 23 commits if the bit is then set, even if it was set
    // before. A 42-byte write from 3 ends at 44 and counts; one starting at 24 does not.
    if (address <= kCommitAddress && address + count > kCommitAddress &&
        (Get(c, kCommitAddress) & kCommitBit) != 0)
    {
        Apply(c, map);
        SetStatus(c, map.mCommitCount, Get(c, map.mCommitCount) + 1);
    }
    // Even without a commit, the write may have changed the stored timing or overwritten register
    // 20 or an overlaid register.
    KivFpgaSimDrive(c, map);
}

} // namespace

void KivFpgaSimDrive(CSimConverter& c, const KivFpgaMap& map)
{
    for (int i = 0; i < 2; ++i)
        if (map.mOverlaid[i] != 0)
            SetStatus(c, map.mOverlaid[i], Get(c, map.mShadows[i]));
    bool matches = (Get(c, map.mInputRegister) & 0x80) != 0;
    for (uint32 i = 0; i < 13; ++i)
    {
        // Byte 9 carries the model's flags and genlock state in its upper bits, so only its low
        // three bits take part in the match.
        const uint8 mask = i == 9 ? 0x07 : 0xFF;
        matches = matches && (Get(c, 26 + i) & mask) == (Get(c, map.mMeasured + i) & mask);
    }
    // The genlock code survives and the other bits are rebuilt: 0xFF becomes 0x46 on a match and
    // 0x06 otherwise.
    SetStatus(c, 20, (Get(c, 20) & 0x06) | (matches ? 0x40 : 0));
}

// Bytes 0 and 5 are left alone as well as byte 9, so the caller clears the buffer first. A width
// of 1920 (0x780) gives 0x07, 0x80.
void KivFpgaSimTiming(uint8* t, int width, int height, int verticalTotal, uint32 frameCount)
{
    t[1] = uint8((width >> 8) & 0x0F);
    t[2] = uint8(width);
    t[3] = 0x98; // horizontal total 2200
    t[4] = 0x80;
    t[6] = uint8(height);
    // The high nibbles of height and vertical total share this byte: 1200 (0x4B0) and 1250 (0x4E2)
    // give 0x44.
    t[7] = uint8(((height >> 8) & 0x0F) << 4 | ((verticalTotal >> 8) & 0x0F));
    t[8] = uint8(verticalTotal);
    t[10] = uint8(frameCount);
    t[11] = uint8(frameCount >> 8);
    t[12] = uint8(frameCount >> 16);
}

void KivFpgaSimMarkScripted(CSimConverter& c, const KivFpgaMap& map)
{
    SetStatus(c, map.mMarker, kFpgaMarker);
}

void AttachKivFpgaSim(CSimConverter& c, const KivFpgaMap& map,
                      void (*setDefaultInput)(CSimConverter&))
{
    // The hooks hold their own copy of the map, so they do not depend on the caller's reference.
    c.SetRegisterWriteHook(
        [map](CSimConverter& sim, uint8 iface, uint8 device, uint32 address, uint32 count)
        { OnRegisterWrite(sim, map, iface, device, address, count); });
    c.SetRegisterReadHook([map](CSimConverter& sim, uint8, uint8, uint32, uint32)
                          { KivFpgaSimDrive(sim, map); });
    // Attaching is repeated on each settings update; without this check it would replace a
    // scripted input with the default.
    if (Get(c, map.mMarker) != kFpgaMarker)
        setDefaultInput(c);
}

std::vector<uint8> KivFpgaSimFactoryBlock(const KivFpgaMap& map)
{
    std::vector<uint8> block(map.mBlockSize, 0);
    // Needs a block of at least 17 bytes, the length of the factory head.
    std::copy(std::begin(kFactoryHead), std::end(kFactoryHead), block.begin());
    for (const auto& [index, value] : map.mFactoryBytes)
        if (index != 0 && index < block.size())
            block[index] = value;
    return block;
}

void FollowKivFpgaSettings(CSimConverter& c, const KivFpgaMap& map,
                           void (*setDefaultInput)(CSimConverter&))
{
    // Must be read before StoreFactoryBlockOnce, which sets the marker.
    const bool starting = Get(c, map.mFactoryMarker) != kFpgaMarker;
    StoreFactoryBlockOnce(c, map);
    AttachKivFpgaSim(c, map, setDefaultInput);
    const std::vector<uint8> block = SettingsBlock(c, map.mBlockSize);
    for (uint32 i = 0; i < block.size() && i < map.mBlockSize; ++i)
        if (!IsOverlaid(map, kBlockAddress + i))
            SetStatus(c, kBlockAddress + i, block[i]);
    // The loop above may have overwritten register 20 and the stored timing, so the match bit is
    // worked out again before the image is taken.
    KivFpgaSimDrive(c, map);
    if (starting)
        Apply(c, map);
}

void KivFpgaSimStart(CSimConverter& c, const KivFpgaMap& map,
                     void (*setDefaultInput)(CSimConverter&))
{
    FollowKivFpgaSettings(c, map, setDefaultInput);
    // Needed when the factory marker is already set, since the call above then fills only the
    // mirror. The commit count does not change.
    Apply(c, map);
}

CSimRunningPlace KivFpgaSimRunningPlace(const KivFpgaMap& map, void (*start)(CSimConverter&))
{
    CSimRunningPlace place;
    place.mInterface = kSPIControl;
    place.mDevice = 0;
    place.mAddress = map.mAppliedImage;
    place.mRunBits.assign(map.mBlockSize, 0xFF);
    place.mRunBits[kGenlockByte] = kGenlockBits;
    // Block byte 20 is register 23, and its mask becomes 0xEF.
    place.mRunBits[kCommitAddress - kBlockAddress] = uint8(~kCommitBit);
    // With registers 42 and 43 overlaid, block bytes 39 and 40 are masked out entirely.
    for (uint32 overlaid : map.mOverlaid)
        if (overlaid != 0)
            place.mRunBits[overlaid - kBlockAddress] = 0;
    place.mStart = start;
    return place;
}

std::vector<uint8> KivFpgaSimApplied(const CSimConverter& c, const KivFpgaMap& map)
{
    std::vector<uint8> image(map.mBlockSize);
    for (uint32 i = 0; i < map.mBlockSize; ++i)
        image[i] = Get(c, map.mAppliedImage + i);
    return image;
}

int KivFpgaSimCommits(const CSimConverter& c, const KivFpgaMap& map)
{
    return Get(c, map.mCommitCount);
}
