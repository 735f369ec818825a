/*
 * Packs a pair's SRC mode into its two bits and reads it back, each function undoing the other for
 * modes 0 to 2.
 */
#include "models/audioembedder/aessrc.h"

namespace
{
constexpr int kSrcAuto = 0;
constexpr int kSrcOn = 1;
constexpr int kSrcOff = 2;
} // namespace

uint8 AesSrc::ModeBits(int32 mode, int pair)
{
    // Pair 1 gives 0x20 and 0x02, so Auto packs to 0x22.
    const uint8 autoBit = uint8(0x10 << pair);
    const uint8 lowBit = uint8(0x01 << pair);
    switch (mode)
    {
    case kSrcAuto:
        return uint8(autoBit | lowBit);
    case kSrcOff:
        return lowBit;
    default:
        return 0;
    }
}

int32 AesSrc::ModeOf(uint8 byte, int pair)
{
    if (byte & (0x10 << pair))
        return kSrcAuto;
    return (byte & (0x01 << pair)) ? kSrcOff : kSrcOn;
}
