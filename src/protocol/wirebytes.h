#pragma once

#include "base/vyrtypes.h"

// Big-endian field access for the converter's frames.
namespace wire
{
inline void Put16(uint8* p, uint32 v)
{
    p[0] = uint8(v >> 8);
    p[1] = uint8(v);
}

inline void Put32(uint8* p, uint32 v)
{
    p[0] = uint8(v >> 24);
    p[1] = uint8(v >> 16);
    p[2] = uint8(v >> 8);
    p[3] = uint8(v);
}

inline uint16 Get16(const uint8* p)
{
    return uint16((p[0] << 8) | p[1]);
}
} // namespace wire
