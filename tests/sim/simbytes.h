#pragma once

// What the simulator's source files share: big-endian fields of the
// converter's frames, its fixed text fields and its register-space keys.

#include "base/vyrtypes.h"

#include <string>
#include <vector>

namespace SimBytes
{
inline uint16 Get16(const uint8* p)
{
    return static_cast<uint16>(p[0] << 8 | p[1]);
}

inline uint32 Get32(const uint8* p)
{
    return static_cast<uint32>(p[0]) << 24 | static_cast<uint32>(p[1]) << 16 |
           static_cast<uint32>(p[2]) << 8 | p[3];
}

inline void Put16(std::vector<uint8>& out, uint32 value)
{
    out.push_back(static_cast<uint8>(value >> 8));
    out.push_back(static_cast<uint8>(value));
}

// The first width bytes of the text, padded with fill.
inline std::string Field(const std::string& bytes, size_t width, char fill)
{
    std::string field = bytes.substr(0, width);
    field.resize(width, fill);
    return field;
}
// The key of a register space in the converter's table.
inline uint32 RegisterSpace(uint8 interfaceId, uint8 device)
{
    return static_cast<uint32>(interfaceId) << 8 | device;
}
} // namespace SimBytes
