// RUK-12G: a 3840x2160p59.94 HDMI input with a PQ BT.2020 infoframe
// carrying DCI-P3 metadata; the SDI outputs answer the settings. The
// diagnostics latch holds two bits after every settings change (the output
// relocks).
#include "simmodelkit.h"
#include "twelvegsim.h"

#include <algorithm>

using namespace SimModel;

namespace
{
constexpr size_t kRuk12GBlock = 12;

void ShowRuk12gStatus(CSimConverter& converter)
{
    const std::vector<uint8> b = SimTwelveG::MirroredSettings(converter, kRuk12GBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 0);
    SetStatus(converter, 9, 47);
    SetStatus(converter, 16, 0xA2); // present, HDMI, 59.94
    SetStatus(converter, 17, 0x45); // progressive 3840x2160
    SetStatus(converter, 18, 0x08); // 10 bit 4:2:2
    SetStatus(converter, 19, 0x01);
    SetStatus(converter, 21, 0x00); // PCM

    // SDI out: 12 Gb/s, the input's raster and rate; Auto is 10-bit 4:2:2.
    const int psf = Bits(b[2], 0x02, 1);
    // Bit 7: the decider's memory calibrated.
    SetStatus(converter, 24, 0x80 | Bits(b[0], 0x80, 7) << 6 | psf << 4 | 4);
    SetStatus(converter, 25, 0x45);
    SetStatus(converter, 26, 0x02);
    const int depth = Bits(b[3], 0x0C, 2) == 0 ? 1 : Bits(b[3], 0x0C, 2) - 1;
    const int colour = std::max(0, Bits(b[2], 0x30, 4) - 1);
    const int full = Bits(b[2], 0xC0, 6) == 2 ? 1 : 0;
    SetStatus(converter, 27, Bits(b[3], 0x10, 4) << 6 | full << 5 | depth << 3 | colour);
    SetStatus(converter, 28, Bits(b[2], 0x0C, 2));
    SetStatus(converter, 31, Bits(b[1], 0x20, 5) << 5 | Bits(b[1], 0x1F, 0));

    SetPqInfoFrame(converter);
    // The outputs signal the input's PQ and BT.2020 unless overridden:
    // status codes 0 SDR, 1 HLG, 2 PQ; 0 BT.709, 2 BT.2020.
    const int mode = Bits(b[11], 0xC0, 6);
    const int eotf = Bits(b[11], 0x38, 3);
    const int transfer = mode == 0 ? 2 : (mode == 1 || eotf == 0 ? 0 : (eotf == 3 ? 1 : 2));
    const int colorimetry = Bits(b[11], 0x07, 0) == 3 ? 0 : 2;
    SetStatus(converter, 109, transfer << 6 | colorimetry);
}
} // namespace

void FollowRuk12gSettings(CSimConverter& converter, const CSimSwitches&)
{
    SimTwelveG::AttachFpga(converter, kRuk12GBlock, ShowRuk12gStatus);
    SetStatus(converter, SimTwelveG::kLatchAddress, 0x11);
    ShowRuk12gStatus(converter);
}
