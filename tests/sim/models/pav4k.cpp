// PAV-4K and PAV-4K-P: four SDI inputs carrying the quarters of a
// 3840x2160p59.94 picture (1080p59.94 3G level A, two-sample interleave) and
// a sink on the HDMI output with four green LEDs; the input and output
// fields answer the settings, and what is on Auto reads as the converter's
// own choice. The EDID summary names a sink, the FPGA reports version 1.0.
#include "simmodelkit.h"

#include <algorithm>

using namespace SimModel;

namespace
{
// What both models report alike, from the block bytes they share.
void FollowPav4kFamily(CSimConverter& converter, const std::vector<uint8>& b, bool plus)
{
    SetStatus(converter, 1, 1); // FPGA version 1.0
    SetStatus(converter, 2, 0);
    for (int input = 0; input < 4; ++input)
    {
        const int base = 48 + 4 * input;
        SetStatus(converter, base, 0x42);     // 1920x1080p59.94
        SetStatus(converter, base + 1, 0x1E); // video, 3G, 2SI
        SetStatus(converter, base + 2, 0xC2); // payload identifier: 1080p59.94
        SetStatus(converter, base + 3, 0x14); // progressive 10-bit 4:2:2
    }

    // Input: scan, colour, depth and mapping as forced; Auto is progressive
    // 10-bit 4:2:2 in two-sample interleave.
    const int scan = OrAuto(Bits(b[0], 0x03, 0), 1);
    const int colour = Bits(b[0], 0x1C, 2) == 0 ? 0 : (Bits(b[0], 0x1C, 2) - 1) & 3;
    const int depth = Bits(b[0], 0x60, 5) == 1 ? 0 : 1;
    const int quadrant = Bits(b[2], 0x03, 0) == 2 ? 1 : 0;
    const int fullIn = Bits(b[0], 0x80, 7);
    SetStatus(converter, 64,
              scan | colour << 2 | depth << 4 | (quadrant ? 0 : 1) << 6 | fullIn << 7);
    const int source = OrAuto(Bits(b[1], 0x07, 0), 1);
    const int linkMode = std::min(3, std::max(0, Bits(b[1], 0x70, 4) - 1));
    SetStatus(converter, 65, source | linkMode << 4);

    // Output: Auto is 4:2:2 at 24 bits, HDMI, SMPTE range, eight channels.
    int outFormat = plus ? Bits(b[3], 0x0C, 2) | Bits(b[4], 0x02, 1) << 2 : Bits(b[3], 0x0C, 2);
    int space = outFormat == 0 ? 0 : std::min(3, outFormat - 1);
    if (!plus && Bits(b[4], 0x40, 6) == 1)
        space = 3; // 4:2:0 for the high frame rates
    const int deep = std::max(0, Bits(b[3], 0x30, 4) - 1);
    SetStatus(converter, 66, 2 | space << 4 | deep << 6);
    const int crop = Bits(b[4], 0x0C, 2) == 2 ? 1 : 0;
    const int hdmi = Bits(b[3], 0x03, 0) == 2 ? 0 : 1;
    const int fullOut = Bits(b[3], 0xC0, 6) == 2 ? 1 : 0;
    SetStatus(converter, 67, 8 | crop << 4 | hdmi << 5 | 1 << 6 | fullOut << 7);
    SetStatus(converter, 69, Bits(b[7], 0xC0, 6) == 1 ? 0x00 : 0x80);
    SetStatus(converter, 78, 0x55);

    // EDID summary: an HDMI sink with deep colour and 8-channel audio, "VYR".
    SetStatus(converter, 71, 0xBF);
    SetStatus(converter, 72, 0x0F);
    SetStatus(converter, 73, 0x32);
    SetStatus(converter, 74, 0x5B);
    SetStatus(converter, 75, 0x01);
    SetStatus(converter, 76, 0x00);
}
} // namespace

void FollowPav4kSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 42);
    if (!b.empty())
        FollowPav4kFamily(converter, b, false);
}

void FollowPav4kPlusSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 42);
    if (b.empty())
        return;
    FollowPav4kFamily(converter, b, true);
    // HDMI 2.0 unless 1.4 is forced, at the 594 MHz line rate.
    SetStatus(converter, 70, (Bits(b[4], 0x60, 5) == 1 ? 0 : 0x80) | 1);
    // Audio from the chosen input and group (input 1 while following video).
    const int sdi = Bits(b[7], 0x02, 1) ? 0 : Bits(b[7], 0x30, 4);
    SetStatus(converter, 79, sdi << 4 | Bits(b[7], 0x01, 0));
    // The output signals what the overrides ask for; Auto passes on SDR BT.709.
    const int hdrMode = Bits(b[13], 0xC0, 6);
    const int eotf = hdrMode == 2 ? Bits(b[14], 0x07, 0) : 0;
    const int colorimetry = OrAuto(Bits(b[13], 0x0E, 1), 3);
    SetStatus(converter, 80, colorimetry << 1);
    SetStatus(converter, 81, eotf);
    SetStatus(converter, 121, 0x00);
    SetStatus(converter, 122, 0x00);
    for (int input = 0; input < 4; ++input)
        SetStatus(converter, 123 + input, 0x00); // SDR BT.709
}
