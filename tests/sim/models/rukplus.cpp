// RUK-PLUS, RUK-FIBR and JX-R-SDI: a 1920x1080p25 source on the HDMI (or
// HDBaseT) input, sent on the SDI output as 1080p25, or as PsF (1080i at 25
// frames) while PsF is on, with a green lock LED. The source sends YCbCr 4:2:2 while the EDID
// offers YCbCr, else RGB. The FPGA reports version 1.10, the input VIC 33 (1080p25).
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
void SetInputAndOutput(CSimConverter& converter, bool ycbcr, bool psf)
{
    SetStatus(converter, 1, 0x01);
    SetStatus(converter, 2, 0x10);
    // HDMI (or HDBaseT), no HDCP, lock LED green.
    SetStatus(converter, 5, 0x12 | (ycbcr ? 1 : 0) << 2);
    SetStatus(converter, 8, 33);
    SetStatus(converter, 9, 0xC5);               // present, 1080p, 25
    SetStatus(converter, 12, psf ? 0x85 : 0xC5); // present, 1080i or 1080p, 25 frames
}
} // namespace

void FollowRukPlusSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 32);
    if (b.empty())
        return;
    SetInputAndOutput(converter, Bits(b[29], 0xC0, 6) == 0, Bits(b[4], 0x08, 3) != 0);
}

void FollowJxRSdiSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, 13);
    if (b.empty())
        return;
    SetInputAndOutput(converter, true, Bits(b[4], 0x08, 3) != 0);
}
