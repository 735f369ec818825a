// ZEB-4K: a 3840x2160p59.94 picture on the 12G-SDI input, 1920x1080p50 with
// a PQ BT.2020 infoframe on the HDMI input, a 1080i59.94 reference and a
// running fan. The outputs answer the settings; what is on Auto reads as the
// converter's own choice. The FPGA runs the block from addresses 4-75: a
// register write there runs at once, the configuration command stores the
// block and loads it there.
#include "simimages.h"
#include "simmodelkit.h"
#include "twelvegsim.h"

using namespace SimModel;

namespace
{
constexpr size_t kZeb4KBlock = 72;

// Block byte of a device address.
uint8 At(const std::vector<uint8>& b, uint32 address)
{
    return b[address - SimTwelveG::kBlockAddress];
}

int Word(const std::vector<uint8>& b, uint32 address)
{
    return At(b, address) | At(b, address + 1) << 8;
}

void SetWord(CSimConverter& converter, uint32 address, int value)
{
    SetStatus(converter, address, value & 0xFF);
    SetStatus(converter, address + 1, (value >> 8) & 0xFF);
}

// The status transfer of an EOTF setting (0 Auto, 1 SDR, 3 PQ, 4 HLG), Auto
// being automatic.
int StatusEotf(int setting, int automatic)
{
    switch (setting)
    {
    case 1:
        return 0;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return automatic;
    }
}

// The status rate code of a scaler frame-rate setting (0 Auto: the input's).
int ScalerRateCode(int setting)
{
    static const int kCodes[11] = {2, 7, 6, 5, 4, 3, 10, 9, 8, 2, 1};
    return setting >= 0 && setting < 11 ? kCodes[setting] : 2;
}

// The status raster of a scaler format setting (0 follow: the input's).
int ScalerRaster(int setting)
{
    static const int kRasters[9] = {5, 5, 5, 2, 3, 3, 4, 5, 6};
    return setting >= 0 && setting < 9 ? kRasters[setting] : 5;
}

void ShowZeb4kStatus(CSimConverter& converter)
{
    const std::vector<uint8> b = SimTwelveG::ImageSettings(converter, kZeb4KBlock);
    if (b.empty())
        return;
    SetFpgaVersion(converter, 9, 3);
    SetStatus(converter, 96, 52);    // die temperature
    SetStatus(converter, 97, 10);    // both PICXOs good
    SetStatus(converter, 111, 0x23); // reference 1920x1080i 59.94

    const int genlock = OrAuto(Bits(At(b, 5), 0x70, 4), 1);
    const int family = OrAuto(Bits(At(b, 5), 0x03, 0), 1);
    SetStatus(converter, 112, 0x80 | (genlock & 7) << 4 | family);

    // SDI input: 3840x2160p59.94 10-bit 4:2:2 at 12 Gb/s, PCM, SDR BT.709.
    SetStatus(converter, 113, 0x52);
    SetStatus(converter, 114, 0x11);
    SetStatus(converter, 115, 0x40 | 4 << 2 | 1);
    SetStatus(converter, 122, Bits(At(b, 9), 0x40, 6) ? 0x20 : 0x00);
    SetStatus(converter, 160, 0x03);

    // HDMI input: 1920x1080p50, 30 bpp 4:4:4 YCbCr, PCM, PQ BT.2020 with
    // DCI-P3 mastering metadata.
    SetStatus(converter, 123, 0x38);
    SetStatus(converter, 124, 0x48);
    SetStatus(converter, 125, 0x01);
    SetStatus(converter, 126, 1 << 3 | 2);
    SetStatus(converter, 131, Bits(At(b, 11), 0x10, 4) ? 0x20 : 0x00);
    SetStatus(converter, 162, 2 << 3 | 4);
    const int metadata[12] = {13250, 34500, 7500, 3000, 34000, 16000,
                              15635, 16450, 1000, 50,   1000,  400};
    for (uint32 i = 0; i < 12; ++i)
        SetWord(converter, 163 + 2 * i, metadata[i]);

    // Scaler.
    const int scalerSource = Bits(At(b, 17), 0x01, 0);
    const int scalerFormat = Bits(At(b, 16), 0x0F, 0);
    const int scalerRate = ScalerRateCode(Bits(At(b, 16), 0xF0, 4));
    const int scalerFormatCode = scalerFormat >= 3 && scalerFormat <= 8 ? scalerFormat : 7;
    SetStatus(converter, 132, scalerRate << 4 | scalerFormatCode);
    SetStatus(converter, 133, scalerSource);

    // The outputs' pictures by their sources.
    auto picture = [&](int source)
    {
        if (source == 1)
            return 0x38;
        if (source == 2)
            return ScalerRaster(scalerFormat) << 4 | scalerRate;
        return 0x52;
    };

    // SDI output.
    const int sdiSource = Bits(At(b, 51), 0x03, 0);
    SetStatus(converter, 135, picture(sdiSource));
    const int sdiColour = Bits(At(b, 52), 0x0F, 0);
    const int sdiSampling = sdiColour == 2 ? 2 : (sdiColour == 3 ? 1 : 0);
    const int sdiDepth = Bits(At(b, 52), 0xC0, 6) == 3 ? 2 : 1;
    const int sdiFull = Bits(At(b, 52), 0x30, 4) == 2 ? 1 : 0;
    SetStatus(converter, 136, sdiFull << 6 | sdiDepth << 2 | sdiSampling);
    const int padCrop = Bits(At(b, 51), 0x30, 4);
    SetStatus(converter, 137,
              (Bits(At(b, 54), 0x10, 4) + 1) << 6 | (sdiSource & 3) << 4 |
                  (padCrop >= 1 ? padCrop - 1 : 0) << 2);
    SetStatus(converter, 138, Bits(At(b, 51), 0x08, 3) << 7 | 4 << 4 | 1);
    SetStatus(converter, 189,
              StatusEotf(Bits(At(b, 20), 0x38, 3), 0) << 3 | OrAuto(Bits(At(b, 20), 0x07, 0), 3));

    // HDMI output: a sink that takes HDMI 2.0 and eight channels.
    const int hdmiSource = Bits(At(b, 57), 0x03, 0);
    SetStatus(converter, 139, picture(hdmiSource));
    const int hdmiColour = Bits(At(b, 58), 0x0F, 0);
    const int hdmiSampling =
        hdmiColour == 2 ? 2 : (hdmiColour == 3 ? 1 : (hdmiColour == 4 ? 3 : 0));
    const int hdmiDepth = Bits(At(b, 58), 0xC0, 6) >= 1 ? Bits(At(b, 58), 0xC0, 6) - 1 : 1;
    const int hdmiFull = Bits(At(b, 58), 0x30, 4) == 2 ? 1 : 0;
    SetStatus(converter, 140, hdmiFull << 6 | hdmiDepth << 2 | hdmiSampling);
    const int hdmiPad = Bits(At(b, 57), 0x30, 4);
    SetStatus(converter, 141,
              (Bits(At(b, 61), 0x40, 6) + 1) << 6 | (hdmiSource & 3) << 4 |
                  (hdmiPad >= 2 ? hdmiPad - 1 : 0) << 2);
    const int dvi = Bits(At(b, 60), 0x0C, 2) == 2;
    const int version14 = Bits(At(b, 60), 0x03, 0) == 1;
    const int twoChannels = Bits(At(b, 61), 0x30, 4) == 1;
    SetStatus(converter, 142,
              0x08 | (dvi ? 0 : 0x04) | (version14 ? 0 : 0x02) | (twoChannels ? 0 : 1));
    SetStatus(converter, 144, 0x80); // fan detected, no error

    const int hdmiEotf = StatusEotf(Bits(At(b, 22), 0x07, 0), 2);
    SetStatus(converter, 190, hdmiEotf << 3 | OrAuto(Bits(At(b, 21), 0x0F, 0), 4));
    for (uint32 i = 0; i < 4; ++i)
        SetWord(converter, 207 + 2 * i, Word(b, 40 + 2 * i));
    const int hdr = hdmiEotf == 2 || hdmiEotf == 3 ? 1 : 0;
    SetStatus(converter, 217, hdr << 4 | OrAuto(Bits(At(b, 22), 0xF0, 4), 5));
}
} // namespace

// Runs at attach and after every stored configuration write: the converter
// runs what it stores. A live write into the image runs at once and is not
// stored.
void FollowZeb4kSettings(CSimConverter& converter, const CSimSwitches&)
{
    SimTwelveG::AttachFpga(converter, kZeb4KBlock, ShowZeb4kStatus, nullptr,
                           SimTwelveG::EImageWrite::kRunOnly);
    SimTwelveG::SetProbe(converter, SimTwelveG::EProbe::kAnswers);
    ShowZeb4kStatus(converter);
}

CSimRunningPlace Zeb4kRunningPlace()
{
    CSimRunningPlace place;
    place.mInterface = kSPIControl;
    place.mDevice = 0;
    place.mAddress = SimTwelveG::kBlockAddress;
    place.mRunBits.assign(kZeb4KBlock, 0xFF);
    place.mStart = [](CSimConverter& c)
    {
        SimTwelveG::MirrorBlock(c, kZeb4KBlock);
        ShowZeb4kStatus(c);
    };
    return place;
}
