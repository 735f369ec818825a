// RUK-4K: a 3840x2160p59.94 10-bit 4:2:2 HDMI input with a PQ BT.2020
// infoframe carrying DCI-P3 metadata, given out as four 1080p59.94 3G links;
// the level, mapping, DA function and the output's HDR signalling answer
// the settings.
#include "simmodelkit.h"

#include <algorithm>

using namespace SimModel;

namespace
{
constexpr size_t kRuk4kBlock = 15;

// The transfer code the outputs signal (0 SDR, 1 HLG, 2 PQ) for an
// override and its EOTF; following the input passes its PQ on.
int OutputTransfer(int hdrMode, int eotf)
{
    if (hdrMode == 1)
        return 0;
    if (hdrMode != 2)
        return 2;
    return eotf == 3 ? 1 : (eotf == 2 ? 2 : 0);
}
} // namespace

void FollowRuk4kSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, kRuk4kBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 0);

    SetStatus(converter, 16, 0xB5); // present, HDMI, 59.94
    SetStatus(converter, 17, 0x44); // progressive 3840x2160
    SetStatus(converter, 18, 0x08); // 30 bpp 4:2:2, SMPTE range
    SetStatus(converter, 19, (Bits(b[4], 0x20, 5) + 1) << 2);

    // Four active 3G links, level as set; 1080p59.94 each.
    SetStatus(converter, 20, 0xF0 | Bits(b[4], 0x01, 0) << 2 | 2);
    SetStatus(converter, 21, 0x43);
    SetStatus(converter, 22, Bits(b[4], 0x08, 3) << 6 | 0x15);
    SetStatus(converter, 23, std::min(2, std::max(0, Bits(b[3], 0x30, 4) - 1)));
    SetStatus(converter, 26, 0x00);
    SetStatus(converter, 27, 0x00); // PCM

    SetPqInfoFrame(converter);

    const int colorimetry = Bits(b[11], 0x0E, 1) == 3 ? 0 : 2;
    SetStatus(converter, 112,
              OutputTransfer(Bits(b[11], 0xC0, 6), Bits(b[12], 0x07, 0)) << 6 | colorimetry);
}
