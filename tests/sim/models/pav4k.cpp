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
    SetFpgaVersion(converter, 1, 0);
    SetQuarterInputs4k(converter);
    SetStatus(converter, 64, InputStatus4k(b) | Bits(b[0], 0x80, 7) << 7); // and the range
    SetStatus(converter, 65, SourceStatus4k(b));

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

    SetEdidSummary(converter);
    SetStatus(converter, 72, 0x0F);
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
    SetSignalledHdr(converter, b[13], b[14], 80);
    SetStatus(converter, 121, 0x00);
    SetStatus(converter, 122, 0x00);
    for (int input = 0; input < 4; ++input)
        SetStatus(converter, 123 + input, 0x00); // SDR BT.709
}
