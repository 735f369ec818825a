// PAV-12G: a 3840x2160p59.94 picture on the 12G-SDI input (none on the
// optical one) and an HDMI sink on the output; the input and output fields
// answer the settings, and what is on Auto reads as the converter's own
// choice. The FPGA reports version 1.0 and passes its DDR calibration.
#include "simmodelkit.h"
#include "twelvegsim.h"

#include <algorithm>

using namespace SimModel;

namespace
{
constexpr size_t kPav12GBlock = 42;

void ShowPav12gStatus(CSimConverter& converter)
{
    const std::vector<uint8> b = SimTwelveG::MirroredSettings(converter, kPav12GBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 0);
    SetStatus(converter, 3, 2);     // decider 2
    SetStatus(converter, 48, 0x52); // 3840x2160, 59.94
    SetStatus(converter, 49, 0x24); // valid, 12 Gb/s
    SetStatus(converter, 50, 0x01); // progressive
    SetStatus(converter, 56, 0x00); // nothing on the optical input

    // Input as forced; Auto is progressive 10-bit 4:2:2 SMPTE.
    const int colour = std::max(0, Bits(b[0], 0x1C, 2) - 1) & 3;
    const int depth = Bits(b[0], 0x60, 5) == 0 ? 1 : Bits(b[0], 0x60, 5) - 1;
    const int full = Bits(b[2], 0x0C, 2) == 2 ? 1 : 0;
    SetStatus(converter, 64, 1 | colour << 2 | depth << 4 | full << 7);
    const int source = OrAuto(Bits(b[1], 0x03, 0), 1);
    const int switchOver = Bits(b[1], 0x0C, 2);
    SetStatus(converter, 65, source | switchOver << 2 | 0x40);

    // Output: Auto is 4:2:2 at 24 bits, HDMI, SMPTE range, eight channels.
    const int outColour = std::max(0, Bits(b[3], 0x07, 0) - 1);
    const int outDepth = std::max(0, Bits(b[3], 0x30, 4) - 1);
    SetStatus(converter, 66, 2 | std::min(3, outColour) << 4 | outDepth << 6);
    const int hdmi = Bits(b[4], 0x03, 0) == 2 ? 0 : 1;
    const int crop = Bits(b[4], 0x0C, 2) == 2 ? 1 : 0;
    const int fullOut = Bits(b[3], 0xC0, 6) == 2 ? 1 : 0;
    SetStatus(converter, 67, 8 | crop << 4 | hdmi << 5 | 1 << 6 | fullOut << 7);
    SetStatus(converter, 69, 45);
    const int channels = Bits(b[6], 0xC0, 6) == 1 ? 1 : 2;
    SetStatus(converter, 70, channels << 6 | Bits(b[6], 0x01, 0) << 5);

    SetEdidSummary(converter);
    SetStatus(converter, 72, 0x0F);
    SetSignalledHdr(converter, b[12], b[13], 80);
    SetStatus(converter, 120, 0x00);
    SetStatus(converter, 121, 0x00); // PCM
    SetStatus(converter, 122, 0x00); // SDR, BT.709
    SetStatus(converter, 128, (Bits(b[4], 0x30, 4) == 1 ? 0 : 0x80) | 1);
    SetStatus(converter, 131, 0x00);
}
} // namespace

void FollowPav12gSettings(CSimConverter& converter, const CSimSwitches&)
{
    SimTwelveG::AttachFpga(converter, kPav12GBlock, ShowPav12gStatus);
    ShowPav12gStatus(converter);
}
