#pragma once

// The FPGA of the 12G models, as the simulator gives it: its register space
// on the control bus (device 0) holds a probe byte at 0, the image of the
// settings block from 4, a diagnostics latch at 208 and the widget mailbox
// at 248-255 with a register file behind it. A block written through the
// configuration command shows in the image; a write into the image changes
// the block (the 12G models' FPGA holds the block itself) or only what the
// converter runs (the ZEB-4K's), and the model's status follows either way.

#include <functional>
#include <vector>

#include "base/vyrtypes.h"
#include "simconverter.h"

namespace SimTwelveG
{
constexpr uint32 kProbeAddress = 0;
constexpr uint32 kBlockAddress = 4;
constexpr uint32 kLatchAddress = 208;
constexpr uint32 kMailboxControl = 248;
constexpr uint32 kMailboxRegister = 249;
constexpr uint32 kMailboxWidget = 250;
constexpr uint32 kMailboxData = 252;

// How the FPGA answers the one-byte probe read at address 0. A failing
// read and the unknown-command answer are fault rules for that read alone
// (ClearFaults takes them away); the status reads are not touched.
enum class EProbe
{
    kAnswers,        // a value other than 0xFF
    kNoFpga,         // 0xFF: nothing answers
    kReadFails,      // the read is answered with an error status
    kUnknownCommand, // the controller does not know the read at all
};
void SetProbe(CSimConverter& converter, EProbe probe);

// Gives the converter the shared FPGA behaviour for a settings block of
// blockLength bytes (FPGA 0, block 0); follow sets the model's status
// registers from the block and runs after every write into the image.
void AttachFpga(CSimConverter& converter, size_t blockLength,
                std::function<void(CSimConverter&)> follow);

// What a register write into the block's image changes.
enum class EImageWrite
{
    kKept,    // the block: the converter keeps what it runs
    kRunOnly, // what the converter runs; it keeps the block it was last sent
};

// The same, with the model's own answer to register writes (run after the
// shared FPGA's: the block image and the mailbox).
void AttachFpga(CSimConverter& converter, size_t blockLength,
                std::function<void(CSimConverter&)> follow,
                CSimConverter::RegisterWriteHook registerWrite,
                EImageWrite imageWrite = EImageWrite::kKept);

// The mirror of the block's bytes into the image; the model's behaviour
// calls it after every configuration write.
void MirrorBlock(CSimConverter& converter, size_t blockLength);

// The settings block of blockLength bytes, mirrored into the image as above;
// empty, and nothing mirrored, when the converter has no such block.
std::vector<uint8> MirroredSettings(CSimConverter& converter, size_t blockLength);

// The settings the converter runs: blockLength bytes of the image; empty when
// the converter has no settings block that long.
std::vector<uint8> ImageSettings(const CSimConverter& converter, size_t blockLength);

// The register file behind the mailbox: a widget write (control bit 0 set)
// stores the mailbox's data there, a read request puts the stored value
// into the mailbox's data registers at once.
uint32 WidgetRegister(const CSimConverter& converter, uint16 widget, uint8 widgetRegister);
void SetWidgetRegister(CSimConverter& converter, uint16 widget, uint8 widgetRegister, uint32 value);
} // namespace SimTwelveG
