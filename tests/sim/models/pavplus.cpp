// PAV-PLUS, PAV-FIBR and JX-T-SDI: a 1920x1080i59.94 3G level-A picture on
// the SDI input, a sink on the output and a green lock LED; the input and
// output fields answer the settings, and what is on Auto reads as the
// converter's own choice. The FPGA reports version 1.0, the EDID summary an
// HDMI sink "VYR", input 1 a 1080i59.94 payload identifier.
#include "simmodelkit.h"

using namespace SimModel;

void FollowPavPlusSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 32);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 0);
    SetStatus(converter, 16, 0x02); // 1920x1080i
    SetStatus(converter, 17, 0x0E); // valid signal, 3G
    SetStatus(converter, 18, 0x82); // payload identifier: 1080i59.94
    SetStatus(converter, 19, 0x04); // interlaced 10-bit 4:2:2

    // Input: scan, colour and depth as forced; Auto is interlaced 10-bit 4:2:2.
    const int scan = OrAuto(Bits(b[0], 0x03, 0), 2);
    const int colour = OrAuto(Bits(b[0], 0x1C, 2), 1) - 1;
    const int depth = OrAuto(Bits(b[0], 0x60, 5), 2) - 1;
    SetStatus(converter, 32, scan | (colour & 3) << 2 | (depth & 3) << 4);
    const int link = Bits(b[1], 0x70, 4);
    SetStatus(converter, 33, (link >= 4 ? link - 2 : 0) << 4);

    // Output: Auto is 4:2:2 10-bit, HDMI, SMPTE, eight channels, no crop.
    const int space = OrAuto(Bits(b[3], 0x0C, 2), 1) - 1;
    const int outDepth = OrAuto(Bits(b[3], 0x30, 4), 2) - 1;
    // 1920x1080i59.94
    SetStatus(converter, 34, 0x02 | (space & 3) << 4 | (outDepth & 3) << 6);
    const int hdmi = Bits(b[3], 0x03, 0) == 2 ? 0 : 1;
    const int crop = Bits(b[4], 0x0C, 2) == 2 ? 1 : 0;
    const int full = Bits(b[3], 0xC0, 6) == 2 ? 1 : 0;
    SetStatus(converter, 35, 0x00 | crop << 4 | hdmi << 5 | 1 << 6 | full << 7);
    SetStatus(converter, 37, Bits(b[7], 0xC0, 6) == 1 ? 0x00 : 0x80);
    SetStatus(converter, 46, 1);

    SetStatus(converter, 39, 0xBF);
    SetStatus(converter, 40, 0x0F);
    SetStatus(converter, 41, 0x32); // "VYR"
    SetStatus(converter, 42, 0x5B);
    SetStatus(converter, 43, 0x01);
    SetStatus(converter, 44, 0x00);
}
