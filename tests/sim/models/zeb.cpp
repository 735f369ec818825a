// ZEB and FS-WISP: the converter applies the settings block (an Auto setting
// as its own choice), reports a 720p59.94 SDI input and a 1080i59.94
// reference, and answers the frame-store meter's counter select.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr uint32 kCounterSelect = 9;
constexpr uint32 kCounter = 28;

// The counts the meter reads for selects 0 to 3: write data and further
// write requests, read data and further read requests.
constexpr uint32 kCounts[4] = {500000, 100000, 250000, 50000};

// Output format (register 17 bits 6-4, PsF) and rate code of each output
// setting: SD, follow input (720p59.94), 720p, 1080i, 1080psf, 1080p low
// and high, follow reference (1080i).
struct COutput
{
    int mFormat;
    bool mPsf;
    int mRate;
};
constexpr COutput kOutputs[8] = {{2, false, 4}, {1, false, 2}, {1, false, 2}, {0, false, 4},
                                 {0, true, 4},  {4, false, 4}, {4, false, 2}, {0, false, 4}};

void AnswerCounterSelect(CSimConverter& converter, uint8 interfaceId, uint8 device, uint32 address,
                         uint32 count)
{
    if (interfaceId != kSPIControl || device != 0 || address > kCounterSelect ||
        address + count <= kCounterSelect)
        return;
    const uint32 value = kCounts[converter.Register(kSPIControl, 0, kCounterSelect) & 3];
    SetStatus(converter, kCounter, (value >> 16) & 0xFF);
    SetStatus(converter, kCounter + 1, (value >> 8) & 0xFF);
    SetStatus(converter, kCounter + 2, value & 0xFF);
}
} // namespace

void FollowZebSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    converter.SetModelRegisterWrite(AnswerCounterSelect);
    const std::vector<uint8> b = SettingsBlock(converter, 6);
    if (b.empty())
        return;
    SetStatus(converter, 10, 0xC7); // HD family, 720p
    SetStatus(converter, 11, 0x01); // at 59.94
    SetStatus(converter, 12, 0x44); // 1080 lines, interlaced 59.94
    SetStatus(converter, 13, 0x80); // reference present
    SetStatus(converter, 14, b[2] & 0x3F);
    const COutput output = kOutputs[b[0] & 7];
    const int genlock = Bits(b[3], 0x03, 0) == 3 ? 1 : Bits(b[3], 0x03, 0); // Auto locks to input
    SetStatus(converter, 15, (b[3] & 0xE0) | (output.mPsf ? 0x10 : 0) | genlock);
    SetStatus(converter, 16, 2);
    SetStatus(converter, 17, (output.mFormat << 4) | output.mRate);
    const int range = OrAuto(Bits(b[1], 0x30, 4), 1);
    const int space = OrAuto(Bits(b[1], 0x0C, 2), 2);
    const int protocol = OrAuto(Bits(b[1], 0x03, 0), 1);
    const int usb = switches.mLockedBySwitch ? 0 : 0x80;
    SetStatus(converter, 18, usb | 0x40 | (protocol << 4) | (space << 2) | range);
    const int hdmiAudio = OrAuto(Bits(b[4], 0x18, 3), 2);
    SetStatus(converter, 19, 0x40 | (hdmiAudio << 4) | (b[4] & 0x07)); // LED green
}
