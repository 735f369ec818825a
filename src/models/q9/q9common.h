#pragma once

#include <QString>

#include <array>
#include <cstddef>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"

// What the Q9DIGITL and Q9ANALOG share: the colour-space codes of their
// analog side, the texts of the SDI standard and frame-rate codes that both
// report in register 3, and the status rows of registers 3 and 5.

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
inline int ColorSpaceOfSwitches(bool switchBit2, bool switchBit3)
{
    if (switchBit2)
        return kInputColorSpace_RGB;
    return switchBit3 ? kInputColorSpace_Beta : kInputColorSpace_SMPTE;
}

// A frame-rate code 1 to 8 as the register's four bits give it; 0 for the
// codes the converter uses for no rate.
inline int32 FrameRateCode(int32 code)
{
    return code >= 1 && code <= 8 ? code : 0;
}

// The status rows of both converters' blocks, followed by the model's own:
// register 3's standard and frame-rate code, register 5's USB-control bit
// and switches 1 to 3.
template <class Block, std::size_t N>
constexpr std::array<CStatusField<Block>, N + 6> StatusFields(const CStatusField<Block> (&own)[N])
{
    std::array<CStatusField<Block>, N + 6> rows{{
        StatusField(&Block::mStatusStandard, Bits(3, 0x70)),
        StatusField(&Block::mStatusRateCode, Bits(3, 0x0F)),
        StatusField(&Block::mUsbControl, Bits(5, 0x01)),
        StatusField(&Block::mSwitchBit1, Bits(5, 0x02)),
        StatusField(&Block::mSwitchBit2, Bits(5, 0x04)),
        StatusField(&Block::mSwitchBit3, Bits(5, 0x08)),
    }};
    for (std::size_t i = 0; i < N; ++i)
        rows[6 + i] = own[i];
    return rows;
}
} // namespace Q9
