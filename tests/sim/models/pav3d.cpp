// PAV-3D: HD pictures locked on both SDI inputs, a good HDMI output and a
// green LED; flips, routing, 3D packing, protocol, colour space, range and
// audio answer the settings, and switch 1 decides software control.
#include "simmodelkit.h"

using namespace SimModel;

void FollowPav3dSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    SetStatus(converter, 6, 0xC0); // input 1 locked, HD
    SetStatus(converter, 8, 0xC0); // input 2 locked, HD
    SetStatus(converter, 10, 0x80);
    SetStatus(converter, 11, switches.mLockedBySwitch ? 0x00 : 0x02);
    const std::vector<uint8> b = SettingsBlock(converter, 3);
    if (b.empty())
    {
        SetStatus(converter, 13, 0x40);
        return;
    }

    // Inputs: 1000/1001 rates, flipped as set.
    SetStatus(converter, 7, 0x01 | Bits(b[0], 0x0C, 2) << 4);
    SetStatus(converter, 9, 0x01 | Bits(b[0], 0x30, 4) << 4);

    // Auto routes SDI 1 side by side, in HDMI, RGB 8 bit, SMPTE, two channels.
    const int route = OrAuto(Bits(b[2], 0x03, 0), 1);
    const int mode = OrAuto(Bits(b[0], 0x03, 0) + 4 * Bits(b[0], 0xC0, 6), 1);
    const int colour = OrAuto(Bits(b[1], 0x0C, 2), 1);
    const int protocol = Bits(b[1], 0x03, 0) == 2 ? 2 : 1;
    SetStatus(converter, 12, route | colour << 2 | protocol << 4 | (mode & 3) << 6);

    const int range = Bits(b[1], 0x30, 4) == 2 ? 2 : 1;
    const int channels = Bits(b[2], 0xC0, 6) == 2 ? 2 : 1;
    SetStatus(converter, 13, (mode >> 2 & 3) | range << 2 | channels << 4 | 1 << 6);
}
