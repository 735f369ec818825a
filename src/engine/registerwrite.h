#pragma once

#include <functional>
#include <vector>

#include "base/vyrtypes.h"
#include "protocol/interfacedefinition.h"

// One write into a converter outside the settings blocks its panel shows:
// bytes into a device's registers from an address on (a developer's poke, a
// latch, a mailbox, a flash sector), or raw bytes over a whole
// configuration block (a storage check's pattern). A panel hands a list of
// them to its window, which writes them in order as one act and stops at
// the first that fails.
struct CRegisterWrite
{
    enum class Target
    {
        kDeviceRegisters, // mInterface, mDevice, mAddress
        kConfigBlock,     // mDevice is the FPGA id, mAddress the block id
    };

    static CRegisterWrite Registers(InterfaceDefinition iface, uint8 device, uint32 address,
                                    std::vector<uint8> bytes)
    {
        return {Target::kDeviceRegisters, iface, device, address, std::move(bytes)};
    }
    static CRegisterWrite Register(InterfaceDefinition iface, uint8 device, uint32 address,
                                   uint8 value)
    {
        return Registers(iface, device, address, {value});
    }
    static CRegisterWrite ConfigBlock(uint8 fpgaId, uint8 blockId, std::vector<uint8> bytes)
    {
        return {Target::kConfigBlock, kSPIControl, fpgaId, blockId, std::move(bytes)};
    }

    Target mTarget = Target::kDeviceRegisters;
    InterfaceDefinition mInterface = kSPIControl;
    uint8 mDevice = 0;
    uint32 mAddress = 0;
    std::vector<uint8> mBytes;
};

using CRegisterWrites = std::vector<CRegisterWrite>;

// Writes a list through whoever may write to the converter (a panel's
// window); the engine's result code of the first write that failed, 0 when
// all were taken.
using CRegisterWriter = std::function<int(const CRegisterWrites&)>;
