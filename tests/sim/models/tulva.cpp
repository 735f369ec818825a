// TULVA: four SDI inputs carrying the quarters of a 3840x2160p59.94 picture
// (1080p59.94 3G level A, two-sample interleave), down-converted to
// 1080p59.94 on an HDMI sink and the SDI output, four green LEDs. The input
// and output fields answer the settings, what is on Auto reads as the
// converter's own choice, and the HDMI output signals what the HDR overrides
// ask for. The EDID summary names a sink, the FPGA reports version 1.0.
#include "simmodelkit.h"

#include <algorithm>

using namespace SimModel;

void FollowTulvaSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 42);
    if (b.empty())
        return;
    SetStatus(converter, 1, 1); // FPGA version 1.0
    SetStatus(converter, 2, 0);
    for (int input = 0; input < 4; ++input)
    {
        const int base = 48 + 4 * input;
        SetStatus(converter, base, 0x42);        // 1920x1080p59.94
        SetStatus(converter, base + 1, 0x1E);    // valid, 3G, 2SI
        SetStatus(converter, base + 2, 0xC2);    // payload identifier: 1080p59.94
        SetStatus(converter, base + 3, 0x14);    // progressive 10-bit 4:2:2
        SetStatus(converter, 114 + input, 0x00); // SDR BT.709
    }
    SetStatus(converter, 7, Bits(b[4], 0x01, 0));
    SetStatus(converter, 35, Bits(b[4], 0x04, 2) ? 0x00 : 0x10);

    // Input: scan, colour, depth and mapping as forced; Auto is progressive
    // 10-bit 4:2:2 in two-sample interleave.
    const int scan = OrAuto(Bits(b[0], 0x03, 0), 1);
    const int colour = Bits(b[0], 0x1C, 2) == 0 ? 0 : (Bits(b[0], 0x1C, 2) - 1) & 3;
    const int depth = Bits(b[0], 0x60, 5) == 1 ? 0 : 1;
    const int quadrant = Bits(b[2], 0x03, 0) == 2 ? 1 : 0;
    SetStatus(converter, 64, scan | colour << 2 | depth << 4 | (quadrant ? 0 : 1) << 6);
    const int source = OrAuto(Bits(b[1], 0x07, 0), 1);
    const int linkMode = std::min(3, std::max(0, Bits(b[1], 0x70, 4) - 1));
    SetStatus(converter, 65, source | linkMode << 4);

    // HDMI: Auto is 4:2:2 at 8 bits, HDMI, SMPTE range, eight channels, in
    // 1080p59.94 (format 4, rate 2).
    const int space = std::max(0, Bits(b[3], 0x0C, 2) - 1);
    const int deep = Bits(b[3], 0x30, 4) == 2 ? 1 : 0;
    SetStatus(converter, 66, 2 | space << 4 | deep << 6);
    const int hdmi = Bits(b[3], 0x03, 0) == 2 ? 0 : 1;
    const int fullOut = Bits(b[3], 0xC0, 6) == 2 ? 1 : 0;
    SetStatus(converter, 67, 4 | hdmi << 5 | 1 << 6 | fullOut << 7);
    // SDI out: passthrough, level B and interlacing as forced; 1080p59.94.
    const int passthrough = Bits(b[5], 0x0C, 2) == 2 ? 1 : 0;
    const int levelB = Bits(b[5], 0x03, 0) == 2 ? 1 : 0;
    SetStatus(converter, 68, passthrough | levelB << 1 | Bits(b[5], 0x10, 4) << 2 | 2 << 4);
    SetStatus(converter, 69, Bits(b[7], 0xC0, 6) == 1 ? 0x00 : 0x80);
    SetStatus(converter, 70, 4);
    SetStatus(converter, 78, 0x55);

    // EDID summary: an HDMI sink with deep colour and 8-channel audio, "VYR".
    SetStatus(converter, 71, 0xBF);
    SetStatus(converter, 73, 0x32);
    SetStatus(converter, 74, 0x5B);
    SetStatus(converter, 75, 0x01);
    SetStatus(converter, 76, 0x00);

    // The HDMI output signals the overrides; Auto passes on SDR BT.709.
    const int hdrMode = Bits(b[13], 0xC0, 6);
    const int eotf = hdrMode == 2 ? Bits(b[14], 0x07, 0) : 0;
    const int colorimetry = OrAuto(Bits(b[13], 0x0E, 1), 3);
    SetStatus(converter, 84, colorimetry << 1);
    SetStatus(converter, 85, eotf);
    SetStatus(converter, 113, 0x00);
}
