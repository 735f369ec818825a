// 12G-OXA and 12G-OX: a 1080i59.94 HD picture with groups 1 and 2 on the
// SDI input, none on the SFP input; the input in use is the one chosen (SDI
// when the converter picks), the output carries the input's groups and the
// ones embedded, and every AES pair has a signal. Switch 1 takes control.
#include "simmodelkit.h"
#include "twelvegsim.h"

using namespace SimModel;

namespace
{
constexpr size_t k12gAudioBlock = 31;
constexpr int kInputGroups = 0x03;

void Show12gAudioStatus(CSimConverter& converter, bool locked, bool aes)
{
    const std::vector<uint8> b = SimTwelveG::MirroredSettings(converter, k12gAudioBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 1, 0);
    SetStatus(converter, 5, 0x82); // SDI: video, 1080i, 59.94
    SetStatus(converter, 6, 0x00);
    const bool anyEmbedded = (b[5] & (aes ? 0x0F : 0x03)) != 0;
    int embedded = 0;
    if (anyEmbedded)
        embedded = aes ? 0x3 << (2 * Bits(b[5], 0x20, 5)) : 1 << Bits(b[5], 0x30, 4);
    SetStatus(converter, 11, (kInputGroups | embedded) << 4 | kInputGroups);
    SetStatus(converter, 12, aes ? 0x0F : 0x00);
    SetStatus(converter, 13, 0x00);
    SetStatus(converter, 15, 0x00); // SFP: no video
    SetStatus(converter, 18, locked ? 0x80 : 0x00);
    const bool sdiChosen = Bits(b[1], 0x04, 2) == 1 || Bits(b[1], 0x01, 0) == 1;
    SetStatus(converter, 57, sdiChosen ? 0x80 : 0x00);
    SetStatus(converter, 58, 0x00);
}

void Follow12gAudio(CSimConverter& converter, const CSimSwitches& switches, bool aes)
{
    const bool locked = switches.mLockedBySwitch;
    SimTwelveG::AttachFpga(converter, k12gAudioBlock,
                           [locked, aes](CSimConverter& c) { Show12gAudioStatus(c, locked, aes); });
    Show12gAudioStatus(converter, locked, aes);
}
} // namespace

void Follow12gOXASettings(CSimConverter& converter, const CSimSwitches& switches)
{
    Follow12gAudio(converter, switches, false);
}

void Follow12gOXSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    Follow12gAudio(converter, switches, true);
}
