// DYE-BIN: the settings block mirrored in registers 3 to 34 (the converter runs bytes 0 to
// 11 from registers 3 to 14 and loads them there from what it stores), and the LUT flash
// with its erase requests and commit handshake. The flash keeps its own copy in a region of
// its own, since the register write has already stored the new bytes when the hook sees
// them; so do the status registers the block's register write reaches over (16 to 34),
// which report and take no writes.
#include "dyebinsim.h"
#include "simimages.h"
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr uint8 kShadowInterface = kSPIConfig;
constexpr uint8 kShadowDevice = 0xDB;
constexpr uint32 kMarker = 0xFFFF0000;
constexpr uint8 kMarkerValue = 0x5A;
constexpr uint32 kCommitMode = 0xFFFF0001;
constexpr uint32 kCommitRequested = 0xFFFF0002;
constexpr uint32 kCommitCount = 0xFFFF0003;

constexpr uint32 kFlashStart = 0x60000;
constexpr uint32 kFlashEnd = 0x80000;
constexpr uint32 kSlotSize = 0x8000;
constexpr uint32 kEraseAll = 0x80100;
constexpr uint32 kEraseSlot0 = 0xA0100;
constexpr uint8 kEraseCommand = 0x81;
constexpr uint32 kCommitRegister = 37;
constexpr uint32 kBlockRegisters = 3;
constexpr uint32 kBlockSize = 32;
constexpr uint32 kRunBytes = 12; // registers 3 to 14 run block bytes 0 to 11
constexpr uint32 kFirstReported = 16;
constexpr uint32 kReported = 0xFFFF0100; // + the register: what it reports

uint8 Shadow(const CSimConverter& c, uint32 address)
{
    return c.Register(kShadowInterface, kShadowDevice, address);
}

void SetShadow(CSimConverter& c, uint32 address, uint8 value)
{
    c.SetRegister(kShadowInterface, kShadowDevice, address, value);
}

void SetFlash(CSimConverter& c, uint32 address, uint8 value)
{
    SetShadow(c, address, value);
    SetStatus(c, address, value);
}

// A status register within the block's registers, as the converter reports it.
void Report(CSimConverter& c, uint32 reg, int value)
{
    SetShadow(c, kReported + reg, uint8(value));
    SetStatus(c, reg, value);
}

void Erase(CSimConverter& c, uint32 start, uint32 end)
{
    for (uint32 a = start; a < end; ++a)
        SetFlash(c, a, 0xFF);
}

DyeBinCommit Mode(const CSimConverter& c)
{
    return static_cast<DyeBinCommit>(Shadow(c, kCommitMode));
}

void ShowCommitState(CSimConverter& c)
{
    const DyeBinCommit mode = Mode(c);
    uint8 value = mode == DyeBinCommit::kNeverReady ? 0x00 : 0x05;
    // Bit 4 says the last request was committed; a new request clears it.
    if (Shadow(c, kCommitCount) > 0 && !Shadow(c, kCommitRequested) &&
        mode == DyeBinCommit::kNormal)
        value |= 0x10;
    SetStatus(c, kCommitRegister, value);
}

void OnCommitWrite(CSimConverter& c, uint8 value)
{
    if (value == 0x80)
        SetShadow(c, kCommitRequested, 1);
    else if (value == 0x00 && Shadow(c, kCommitRequested) && Mode(c) == DyeBinCommit::kNormal)
    {
        SetShadow(c, kCommitRequested, 0);
        SetShadow(c, kCommitCount, uint8(Shadow(c, kCommitCount) + 1));
    }
    ShowCommitState(c);
}

void OnRegisterWrite(CSimConverter& c, uint8 interfaceId, uint8 device, uint32 address,
                     uint32 count)
{
    if (interfaceId != kSPIControl || device != 0)
        return;
    for (uint32 a = address; a < address + count; ++a)
    {
        const uint8 value = c.Register(kSPIControl, 0, a);
        if (a >= kFirstReported && a < kBlockRegisters + kBlockSize)
            SetStatus(c, a, Shadow(c, kReported + a));
        else if (a >= kFlashStart && a < kFlashEnd)
            SetFlash(c, a, Shadow(c, a) & value); // programming clears bits only
        else if (a == kEraseAll && value == kEraseCommand)
            Erase(c, kFlashStart, kFlashEnd);
        else if (a >= kEraseSlot0 && (a - kEraseSlot0) % kSlotSize == 0 &&
                 (a - kEraseSlot0) / kSlotSize < 4 && value == kEraseCommand)
        {
            const uint32 start = kFlashStart + (a - kEraseSlot0);
            Erase(c, start, start + kSlotSize);
        }
        else if (a == kCommitRegister)
            OnCommitWrite(c, value);
    }
}

// The block's bytes into the registers the converter runs them from (and the
// reserved one after them); a register write there runs at once.
void RunStoredBlock(CSimConverter& c, const std::vector<uint8>& block)
{
    for (uint32 i = 0; i < block.size() && kBlockRegisters + i < kFirstReported; ++i)
        SetStatus(c, kBlockRegisters + i, block[i]);
}

void AttachFlash(CSimConverter& c)
{
    c.SetModelRegisterWrite(&OnRegisterWrite);
    if (Shadow(c, kMarker) == kMarkerValue)
        return;
    SetShadow(c, kMarker, kMarkerValue);
    SetShadow(c, kCommitMode, uint8(DyeBinCommit::kNormal));
    SetShadow(c, kCommitRequested, 0);
    SetShadow(c, kCommitCount, 0);
    Erase(c, kFlashStart, kFlashEnd);
    ShowCommitState(c);
}
} // namespace

void DyeBinSimSetCommit(CSimConverter& converter, DyeBinCommit mode)
{
    AttachFlash(converter);
    SetShadow(converter, kCommitMode, uint8(mode));
    ShowCommitState(converter);
}

int DyeBinSimCommits(const CSimConverter& converter)
{
    return Shadow(converter, kCommitCount);
}

std::vector<uint8> DyeBinSimSlot(const CSimConverter& converter, int slot)
{
    std::vector<uint8> bytes(kSlotSize);
    const uint32 start = kFlashStart + uint32(slot) * kSlotSize;
    for (uint32 i = 0; i < kSlotSize; ++i)
        bytes[i] = Shadow(converter, start + i);
    return bytes;
}

CSimRunningPlace DyeBinRunningPlace()
{
    CSimRunningPlace place;
    place.mInterface = kSPIControl;
    place.mDevice = 0;
    place.mAddress = kBlockRegisters;
    place.mRunBits.assign(kRunBytes, 0xFF);
    place.mStart = [](CSimConverter& c) { RunStoredBlock(c, SettingsBlock(c, kBlockSize)); };
    return place;
}

// Runs at attach and after every stored configuration write: the converter runs what it
// stores, then reports the status the settings give (a 1080i59.94 signal on SDI input 1, a
// sink on HDMI) in the registers the block's register write covers.
void FollowDyeBinSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    AttachFlash(converter);
    const std::vector<uint8> b = SettingsBlock(converter, kBlockSize);
    RunStoredBlock(converter, b);
    for (uint32 i = kFirstReported - kBlockRegisters; i < b.size(); ++i)
        Report(converter, kBlockRegisters + i, b[i]);
    if (b.empty())
        return;
    Report(converter, 16, 0x02); // 1920x1080i59.94, as the HDMI and SDI outputs
    Report(converter, 17, 0x0C); // valid signal, link mode 0
    Report(converter, 18, 0x00);
    Report(converter, 19, 0x00);
    Report(converter, 20, 0x00);
    Report(converter, 21, 0x00); // nothing on input 2
    Report(converter, 24, switches.mLockedBySwitch ? 0 : 1);
    const int depth = OrAuto(Bits(b[0], 0x60, 5), 2) - 1;
    const int color = OrAuto(Bits(b[0], 0x1C, 2), 1) - 1;
    const int scan = OrAuto(Bits(b[0], 0x03, 0), 2);
    Report(converter, 25, (depth << 4) | ((color & 3) << 2) | scan);
    const int outDepth = OrAuto(Bits(b[3], 0x30, 4), 2) - 1;
    Report(converter, 26, (outDepth << 6) | 0x02); // 59.94
    const bool dvi = Bits(b[3], 0x03, 0) == 2;
    Report(converter, 27, 0x40 | (dvi ? 0 : 0x20) | (Bits(b[3], 0x04, 2) << 4));
    Report(converter, 28, Bits(b[4], 0x03, 0) == 2 ? 0x10 : 0x00);
    Report(converter, 29, Bits(b[7], 0xC0, 6) == 1 ? 0x00 : 0x80);
    SetStatus(converter, 36, 1);
}
