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
    SetFpgaVersion(converter, 1, 0);
    SetQuarterInputs4k(converter);
    for (uint32 input = 0; input < 4; ++input)
        SetStatus(converter, 114 + input, 0x00); // SDR BT.709
    SetStatus(converter, 7, Bits(b[4], 0x01, 0));
    SetStatus(converter, 35, Bits(b[4], 0x04, 2) ? 0x00 : 0x10);
    SetStatus(converter, 64, InputStatus4k(b));
    SetStatus(converter, 65, SourceStatus4k(b));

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

    SetEdidSummary(converter);
    SetSignalledHdr(converter, b[13], b[14], 84);
    SetStatus(converter, 113, 0x00);
}
