/*
 * Simulates an FPGA's register space on top of the converter's own register store. AttachFpga
 * copies the settings block into the image and installs one write hook, which compares the written
 * range with the image and the mailbox control register. A write into the image leads to the
 * model's follow function; a mailbox request moves four bytes between the data registers and the
 * widget file. Block, image and widget file all live in the converter, so no state is kept here.
 */
#include "twelvegsim.h"

#include "protocol/interfacedefinition.h"
#include "simmodelkit.h"

namespace SimTwelveG
{
namespace
{
// The widget register file lives in a register space of its own, on a bus
// number no command can name (the converter knows buses 0-3), four bytes per
// register, least significant first.
constexpr uint8 kWidgetFileSpace = 0xF0;

// Widget 2, register 3 gives 0x203 * 4 = 0x80C; the factor keeps the four bytes of neighbouring
// registers apart.
uint32 FileAddress(uint16 widget, uint8 widgetRegister)
{
    return (uint32(widget) << 8 | widgetRegister) * 4;
}

uint8 Register(const CSimConverter& converter, uint32 address)
{
    return converter.Register(kSPIControl, 0, address);
}

// Runs when the control register is written, so the widget, the register and, for a write request,
// the data must be in place by then.
void AnswerMailbox(CSimConverter& converter)
{
    const uint16 widget =
        uint16(Register(converter, kMailboxWidget + 1) << 8 | Register(converter, kMailboxWidget));
    const uint8 widgetRegister = Register(converter, kMailboxRegister);
    if (Register(converter, kMailboxControl) & 0x01)
    {
        uint32 value = 0;
        // Goes from the highest byte down, so data bytes 78 56 34 12 become 0x12345678.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | Register(converter, kMailboxData + i);
        SetWidgetRegister(converter, widget, widgetRegister, value);
        return;
    }
    const uint32 value = WidgetRegister(converter, widget, widgetRegister);
    for (uint32 i = 0; i < 4; ++i)
        converter.SetRegister(kSPIControl, 0, kMailboxData + i, uint8(value >> (8 * i)));
}

std::vector<uint8> Image(const CSimConverter& converter, size_t length)
{
    std::vector<uint8> image(length);
    for (size_t i = 0; i < length; ++i)
        image[i] = Register(converter, kBlockAddress + uint32(i));
    return image;
}

// With kKept the block is updated before follow runs, so a follow that reads the block sees the
// new bytes. With kRunOnly the block and the image may differ from here on.
void FollowImage(CSimConverter& converter, size_t blockLength,
                 const std::function<void(CSimConverter&)>& follow, EImageWrite imageWrite)
{
    if (imageWrite == EImageWrite::kKept)
        converter.SetConfigBlock(0, 0, Image(converter, blockLength));
    if (follow)
        follow(converter);
}
} // namespace

void SetProbe(CSimConverter& converter, EProbe probe)
{
    converter.SetRegister(kSPIControl, 0, kProbeAddress, probe == EProbe::kNoFpga ? 0xFF : 0x01);
    // The failing kinds need a fault rule besides the register value. Choosing another kind later
    // adds no rule, but does not remove an earlier one.
    if (probe != EProbe::kReadFails && probe != EProbe::kUnknownCommand)
        return;
    CSimFault fault;
    fault.mKind = probe == EProbe::kReadFails ? CSimFault::kErrorStatus : CSimFault::kResponseCode;
    fault.mValue = probe == EProbe::kReadFails ? SimCode::kStatusTimedOut : 0xFF;
    fault.mCode = SimCode::kReadDeviceDataImmediate;
    fault.mAddress = kProbeAddress;
    fault.mCount = 1;
    fault.mTimes = kSimForever;
    converter.AddFault(fault);
}

void MirrorBlock(CSimConverter& converter, size_t blockLength)
{
    const std::vector<uint8> block = converter.ConfigBlock(0, 0);
    for (size_t i = 0; i < block.size() && i < blockLength; ++i)
        converter.SetRegister(kSPIControl, 0, kBlockAddress + uint32(i), block[i]);
}

std::vector<uint8> ImageSettings(const CSimConverter& converter, size_t blockLength)
{
    // The block serves only as a length check; the bytes come from the image, which may differ
    // after a run-only write.
    if (SimModel::SettingsBlock(converter, blockLength).empty())
        return {};
    return Image(converter, blockLength);
}

std::vector<uint8> MirroredSettings(CSimConverter& converter, size_t blockLength)
{
    std::vector<uint8> block = SimModel::SettingsBlock(converter, blockLength);
    if (!block.empty())
        MirrorBlock(converter, blockLength);
    return block;
}

void AttachFpga(CSimConverter& converter, size_t blockLength,
                std::function<void(CSimConverter&)> follow)
{
    AttachFpga(converter, blockLength, std::move(follow), nullptr);
}

void AttachFpga(CSimConverter& converter, size_t blockLength,
                std::function<void(CSimConverter&)> follow,
                CSimConverter::RegisterWriteHook registerWrite, EImageWrite imageWrite)
{
    // The image must match the block first: with kKept, even a one-byte write copies the whole
    // image back, and stale bytes would overwrite settings.
    MirrorBlock(converter, blockLength);
    converter.SetModelRegisterWrite(
        [blockLength, follow, registerWrite, imageWrite](CSimConverter& sim, uint8 interfaceId,
                                                         uint8 device, uint32 address, uint32 count)
        {
            if (interfaceId != kSPIControl || device != 0)
                return;
            const uint32 end = address + count;
            // Overlap of two half-open ranges: a 72-byte block covers 4 to 75, so two bytes
            // written at 75 count and a write at 76 does not.
            if (address < kBlockAddress + blockLength && end > kBlockAddress)
                FollowImage(sim, blockLength, follow, imageWrite);
            // Eight bytes written from 248 carry the request and its data in one go.
            if (address <= kMailboxControl && end > kMailboxControl)
                AnswerMailbox(sim);
            if (registerWrite)
                registerWrite(sim, interfaceId, device, address, count);
        });
}

uint32 WidgetRegister(const CSimConverter& converter, uint16 widget, uint8 widgetRegister)
{
    const uint32 at = FileAddress(widget, widgetRegister);
    uint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | converter.Register(kWidgetFileSpace, 0, at + uint32(i));
    return value;
}

void SetWidgetRegister(CSimConverter& converter, uint16 widget, uint8 widgetRegister, uint32 value)
{
    const uint32 at = FileAddress(widget, widgetRegister);
    for (uint32 i = 0; i < 4; ++i)
        converter.SetRegister(kWidgetFileSpace, 0, at + i, uint8(value >> (8 * i)));
}
} // namespace SimTwelveG
