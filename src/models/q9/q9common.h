#pragma once

#include <QString>

#include "base/vyrtypes.h"

// What the Q9DIGITL and Q9ANALOG share: the colour-space codes of their
// analog side and the texts of the SDI standard and frame-rate codes that
// both report in register 3.

enum InputColorSpace : int
{
    kInputColorSpace_RGB = 0,
    kInputColorSpace_SMPTE = 1,
    kInputColorSpace_Beta = 2,
};

namespace Q9
{
// The text of a video standard code (0 to 7) and whether it is progressive.
QString StandardText(int standard);
bool IsProgressive(int standard);
// The rate text of a frame-rate code 1 to 8 after a progressive or an
// interlaced standard; "" for 0 and anything else.
QString RateText(int frameRate, bool progressive);
// Standard text directly followed by the rate text: "1080i59.94", "720p50".
QString VideoFormatText(int standard, int frameRate);

// Status texts of the settings in effect.
QString ColorSpaceText(int colorSpace); // "RGB", "YPbPr (SMPTE)", "YPbPr (Betacam)", "???"
QString PedestalText(int pedestal);     // "On" for non-zero, else "Off"

// The colour space the converter's switches select while USB control is off:
// switch 2 gives RGB, else switch 3 Betacam, else SMPTE.
inline int ColorSpaceOfSwitches(uint8 switchBit2, uint8 switchBit3)
{
    if (switchBit2)
        return kInputColorSpace_RGB;
    return switchBit3 ? kInputColorSpace_Beta : kInputColorSpace_SMPTE;
}

// A frame-rate code 1 to 8 from its four register bits; 0 for the codes the
// converter uses for no rate.
inline int FrameRateCode(uint8 bits)
{
    const int code = bits & 0x0F;
    return code >= 1 && code <= 8 ? code : 0;
}
} // namespace Q9
