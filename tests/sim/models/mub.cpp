// MUB2 and MUB3: a 1080i59.94 picture on the SDI input and a valid monitor
// output whose protocol, colour, standard, rate, scaling and audio answer
// the settings. The twins keep three fields at different registers.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
struct CMubRegisters
{
    uint32 mOutputStandard; // standard and frame rate
    bool mColourInStatus;   // colour space in the output status register, else the mode register
    int mGeometry;          // the geometry register, -1 for none
};

void FollowMubSettings(CSimConverter& converter, const CMubRegisters& at)
{
    SetStatus(converter, 13, 0x02); // 1080i at 59.94
    SetStatus(converter, 15, 0x80); // input present
    const std::vector<uint8> b = SettingsBlock(converter, 4);
    if (b.empty())
        return;

    // Auto is HDMI, 422 YCbCr, deep colour off, SMPTE, scaled to 1080p60,
    // two audio channels.
    const int protocol = OrAuto(Bits(b[1], 0x03, 0), 1);
    const int colour = OrAuto(Bits(b[1], 0x0C, 2), 1);
    const int deepColour = OrAuto(Bits(b[1], 0x30, 4), 1);
    const int range = OrAuto(Bits(b[1], 0xC0, 6), 1);
    const int eightChannels = Bits(b[2], 0x03, 0) == 2 ? 1 : 0;
    const int scaling = OrAuto(Bits(b[2], 0x30, 4), 2);
    const int rate = OrAuto(Bits(b[3], 0x0F, 0), 6);
    const int standard = OrAuto(Bits(b[3], 0xF0, 4), 3);

    SetStatus(converter, 20, 0x80 | eightChannels << 5 | (at.mColourInStatus ? colour << 2 : 0));
    SetStatus(converter, 45,
              protocol | (at.mColourInStatus ? 0 : colour << 2) | deepColour << 4 | range << 6);
    SetStatus(converter, 46, scaling << 4);
    SetStatus(converter, at.mOutputStandard, standard << 4 | rate);
    if (at.mGeometry >= 0)
        SetStatus(converter, static_cast<uint32>(at.mGeometry), standard);
}
} // namespace

void FollowMub2Settings(CSimConverter& converter, const CSimSwitches&)
{
    FollowMubSettings(converter, {47, false, 24});
}

void FollowMub3Settings(CSimConverter& converter, const CSimSwitches&)
{
    FollowMubSettings(converter, {22, true, -1});
}
