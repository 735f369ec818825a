#pragma once

// What the model files share: the classic models' settings block, their
// status registers on the control bus, and the HDMI receivers' infoframe.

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

// A 16-bit status value in registers reg and reg + 1, low byte first.
inline void SetStatusWord(CSimConverter& converter, uint32 reg, int value)
{
    SetStatus(converter, reg, value & 0xFF);
    SetStatus(converter, reg + 1, value >> 8);
}

// The FPGA version in status registers 1 and 2.
inline void SetFpgaVersion(CSimConverter& converter, int major, int minor)
{
    SetStatus(converter, 1, major);
    SetStatus(converter, 2, minor);
}

// The HDMI receivers' view of a PQ BT.2020 infoframe carrying DCI-P3
// mastering metadata: its flags at registers 80 and 81, the metadata as
// words from register 83.
inline void SetPqInfoFrame(CSimConverter& converter)
{
    SetStatus(converter, 80, 0x83); // infoframe present, BT.2020
    SetStatus(converter, 81, 0x02); // PQ
    const int metadata[] = {13250, 34500, 7500, 3000, 34000, 16000,
                            15635, 16450, 1000, 5,    1000,  400};
    for (uint32 i = 0; i < 12; ++i)
        SetStatusWord(converter, 83 + 2 * i, metadata[i]);
}
} // namespace SimModel
