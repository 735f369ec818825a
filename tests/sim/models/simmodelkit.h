#pragma once

// What the model files share: the classic models' settings block, their
// status registers on the control bus, and the HDMI receivers' infoframe.

#include "base/vyrtypes.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"
#include "simmodels.h"

#include <algorithm>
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
// The 4K models' four SDI inputs carrying the quarters of a 3840x2160p59.94
// picture: 1080p59.94 3G level A in two-sample interleave, each with its
// payload identifier (progressive 10-bit 4:2:2), in registers 48 to 63.
inline void SetQuarterInputs4k(CSimConverter& converter)
{
    for (uint32 input = 0; input < 4; ++input)
    {
        const uint32 base = 48 + 4 * input;
        SetStatus(converter, base, 0x42);     // 1920x1080p59.94
        SetStatus(converter, base + 1, 0x1E); // valid, 3G, 2SI
        SetStatus(converter, base + 2, 0xC2); // payload identifier: 1080p59.94
        SetStatus(converter, base + 3, 0x14); // progressive 10-bit 4:2:2
    }
}

// A 4K model's input status (register 64, bits 0 to 6) from block bytes 0
// and 2: scan, colour, depth and mapping as forced; Auto is progressive
// 10-bit 4:2:2 in two-sample interleave.
inline int InputStatus4k(const std::vector<uint8>& b)
{
    const int scan = OrAuto(Bits(b[0], 0x03, 0), 1);
    const int colour = Bits(b[0], 0x1C, 2) == 0 ? 0 : (Bits(b[0], 0x1C, 2) - 1) & 3;
    const int depth = Bits(b[0], 0x60, 5) == 1 ? 0 : 1;
    const int quadrant = Bits(b[2], 0x03, 0) == 2 ? 1 : 0;
    return scan | colour << 2 | depth << 4 | (quadrant ? 0 : 1) << 6;
}

// A 4K model's source and link mode (register 65) from block byte 1; Auto
// is SDI 1-4.
inline int SourceStatus4k(const std::vector<uint8>& b)
{
    const int source = OrAuto(Bits(b[1], 0x07, 0), 1);
    const int linkMode = std::min(3, std::max(0, Bits(b[1], 0x70, 4) - 1));
    return source | linkMode << 4;
}

// The EDID summary of an HDMI sink with deep colour and 8-channel audio,
// maker "VYR" (register 72 is the model's own).
inline void SetEdidSummary(CSimConverter& converter)
{
    SetStatus(converter, 71, 0xBF);
    SetStatus(converter, 73, 0x32);
    SetStatus(converter, 74, 0x5B);
    SetStatus(converter, 75, 0x01);
    SetStatus(converter, 76, 0x00);
}

// What an HDMI output signals from the HDR overrides (Auto passes on SDR
// BT.709): the mode (bits 7-6) and colorimetry (bits 3-1) of the overrides
// byte, the EOTF (bits 2-0) of the next; the colorimetry goes to
// colorimetryRegister, the EOTF to the register after it.
inline void SetSignalledHdr(CSimConverter& converter, uint8 overrides, uint8 eotfByte,
                            uint32 colorimetryRegister)
{
    const int eotf = Bits(overrides, 0xC0, 6) == 2 ? Bits(eotfByte, 0x07, 0) : 0;
    SetStatus(converter, colorimetryRegister, OrAuto(Bits(overrides, 0x0E, 1), 3) << 1);
    SetStatus(converter, colorimetryRegister + 1, eotf);
}
} // namespace SimModel
