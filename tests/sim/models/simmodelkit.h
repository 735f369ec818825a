#pragma once

// What the model files share: the classic models' settings block and their
// status registers on the control bus.

#include "base/vyrtypes.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"
#include "simmodels.h"

#include <vector>

namespace SimModel
{
// Block 0 of FPGA 0, where the classic models keep their settings; empty when
// the converter has no such block or it is shorter than length.
inline std::vector<uint8> SettingsBlock(const CSimConverter& converter, size_t length)
{
    std::vector<uint8> block = converter.ConfigBlock(0, 0);
    if (block.size() < length)
        block.clear();
    return block;
}

// The bits of a byte under mask, shifted down to bit 0.
inline int Bits(uint8 byte, uint8 mask, int shift)
{
    return (byte & mask) >> shift;
}

// What the converter does for a setting: the setting itself, or its own
// choice while the setting is Auto (0).
inline int OrAuto(int setting, int automatic)
{
    return setting == 0 ? automatic : setting;
}

// A status register on the control bus, device 0.
inline void SetStatus(CSimConverter& converter, uint32 address, int value)
{
    converter.SetRegister(kSPIControl, 0, address, static_cast<uint8>(value));
}
} // namespace SimModel
