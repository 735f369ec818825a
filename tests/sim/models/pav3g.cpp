// PAV-3G: a 1080i59.94 picture on SDI link A, a valid HDMI output and a
// green LED; the input and output fields answer the settings, and what is on
// Auto reads as the converter's own choice.
#include "simmodelkit.h"

using namespace SimModel;

void FollowPav3gSettings(CSimConverter& converter, const CSimSwitches&)
{
    SetStatus(converter, 8, 0x40); // video on link A only, LED green
    const std::vector<uint8> b = SettingsBlock(converter, 4);
    if (b.empty())
        return;

    // Input: scan, colour space, bit depth and range as forced; Auto is
    // interlaced 10-bit YCbCr.
    static const int kScanOfSetting[4] = {2, 0, 2, 3};   // Auto, P, I, PsF
    static const int kColourOfSetting[4] = {0, 0, 1, 3}; // Auto, YCbCr, RGB, XYZ
    const int scan = kScanOfSetting[Bits(b[0], 0x03, 0)];
    const int colour = kColourOfSetting[Bits(b[0], 0x0C, 2)];
    const int twelveBit = Bits(b[0], 0x30, 4) == 3 ? 1 : 0;
    const int fullRange = Bits(b[0], 0x40, 6);
    SetStatus(converter, 9, fullRange | colour << 1 | twelveBit << 3 | scan << 4);

    // 1080 at 59.94, progressive when the input is; the output is valid.
    const int raster = scan == 0 ? 4 : 0;
    SetStatus(converter, 10, 0x80 | raster << 4 | 2);

    // Output: Auto is HDMI, 422 YCbCr, 24 bit, SMPTE, two audio channels.
    static const int kDepthOfSetting[4] = {0, 0, 1, 2};  // Auto, 24, 20/30, 36
    static const int kFormatOfSetting[4] = {0, 0, 1, 2}; // Auto, 422, 444 RGB, 444 YCbCr
    const int hdmi = Bits(b[2], 0x03, 0) == 2 ? 0 : 1;
    const int format = kFormatOfSetting[Bits(b[2], 0x0C, 2)];
    const int depth = kDepthOfSetting[Bits(b[2], 0x30, 4)];
    const int outFull = Bits(b[2], 0xC0, 6) == 2 ? 1 : 0;
    const int eightChannels = Bits(b[3], 0x03, 0) == 2 ? 1 : 0;
    SetStatus(converter, 11,
              eightChannels << 1 | outFull << 2 | hdmi << 3 | depth << 4 | format << 6);

    // Analog pair as chosen, centre cut as set, 3G level-B mode as forced
    // (neither while Auto: the input is not level B).
    static const int kLevelBOfSetting[4] = {2, 0, 1, 2}; // Auto, Dual Link, 2xHD
    const int pair = Bits(b[3], 0x0C, 2);
    const int centreCut = Bits(b[3], 0x20, 5) == 0 ? 1 : 0;
    const int levelB = kLevelBOfSetting[Bits(b[1], 0x03, 0)];
    SetStatus(converter, 12, pair | centreCut << 4 | levelB << 6);
}
