// 3G-OXA, 3G-OX and OG3GOX: a 1080i59.94 HD picture with groups 1 and 2 at
// the SDI input; the output carries them and the groups the settings embed
// into, and every AES input pair has a signal. Switch 1 takes control away.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr int kVideo1080i5994 = 0x82; // video, standard 0, rate 2
constexpr int k3gInputGroups = 0x03;

// The groups the embedder fills: the embed group (and the next one on the
// AES models) while any pair is embedded.
int EmbeddedGroups(const std::vector<uint8>& b, bool twoGroups)
{
    if (b.empty() || (b[4] & (twoGroups ? 0x0F : 0x03)) == 0)
        return 0;
    const int first = Bits(b[4], 0x30, 4);
    int groups = 1 << first;
    if (twoGroups && first < 3)
        groups |= 1 << (first + 1);
    return groups;
}

void Follow3gAudioSettings(CSimConverter& converter, const CSimSwitches& switches, bool twoGroups)
{
    const std::vector<uint8> b = SettingsBlock(converter, 13);
    SetStatus(converter, 1, 0x0A); // FPGA version a.3
    SetStatus(converter, 2, 0x03);
    SetStatus(converter, 6, 0x00); // HD
    const int outGroups = k3gInputGroups | EmbeddedGroups(b, twoGroups);
    SetStatus(converter, 11, outGroups << 4 | k3gInputGroups);
    SetStatus(converter, 12, twoGroups ? 0x0F : 0x00);
    SetStatus(converter, 13, kVideo1080i5994);
    SetStatus(converter, 14, switches.mLockedBySwitch ? 0x80 : 0x00);
}
} // namespace

void Follow3gOXASettings(CSimConverter& converter, const CSimSwitches& switches)
{
    Follow3gAudioSettings(converter, switches, false);
}

void Follow3gOXSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    Follow3gAudioSettings(converter, switches, true);
}
