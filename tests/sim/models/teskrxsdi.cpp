// VUZADE-Z: a 3840x2160p59.94 HDMI link carrying 10-bit RGB, given out as
// the link format, level and PsF setting ask (or down-converted to one
// 1080p59.94 link), with a 1080i59.94 reference that genlock to the
// reference locks to.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr size_t kTeskRxSdiBlock = 15;

struct OutputFormat
{
    int code;
    int links; // 0 single, 1 dual, 2 quad
};

// The output format code and link count the settings in byte 4 (and PsF in
// byte 3) give for a UHD input.
OutputFormat OutputFormatFor(uint8 byte3, uint8 byte4)
{
    const bool levelB = Bits(byte4, 0x01, 0) != 0;
    if (Bits(byte4, 0x08, 3))
        return {levelB ? 9 : 10, 0};
    switch (Bits(byte4, 0x30, 4))
    {
    case 1:
        return {Bits(byte3, 0x02, 1) ? 18 : 19, 1};
    case 2:
    case 3:
        return {20, 0};
    default:
        return {levelB ? 16 : 17, 2};
    }
}
} // namespace

void FollowTeskRxSdiSettings(CSimConverter& converter, const CSimSwitches&)
{
    const std::vector<uint8> b = SettingsBlock(converter, kTeskRxSdiBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 4);

    SetStatus(converter, 16, 0xB5); // present, HDMI, 59.94
    SetStatus(converter, 17, 0x44); // progressive 3840x2160
    SetStatus(converter, 18, 0x09); // 30 bpp RGB, SMPTE range

    const OutputFormat out = OutputFormatFor(b[3], b[4]);
    const bool daFunction = Bits(b[4], 0x40, 6) != 0;
    const int active = out.links == 2 || daFunction ? 0x0F : out.links == 1 ? 0x03 : 0x01;
    SetStatus(converter, 19, out.code);
    SetStatus(converter, 20, (daFunction ? 0x10 : 0) | active);
    SetStatus(converter, 21, Bits(b[4], 0x08, 3) << 6 | Bits(b[4], 0x06, 1) << 4 | 2);
    SetStatus(converter, 22, 0x00);
    SetStatus(converter, 23, out.links > 0 ? (Bits(b[3], 0x01, 0) + 1) << 5 : 0);
    // Auto keeps the input's RGB.
    SetStatus(converter, 24, OrAuto(Bits(b[3], 0x30, 4), 2) - 1);

    SetStatus(converter, 32, 0x32); // 1920x1080i59.94 reference
    SetStatus(converter, 33, Bits(b[4], 0x80, 7) ? 0x03 : 0x00);
    SetStatus(converter, 36, 2);
    SetStatus(converter, 37, 128 + 41);
}
