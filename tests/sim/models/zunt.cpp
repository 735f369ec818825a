// ZUNT, ZUNTF and PELK: a 3840x2160p59.94 picture arriving as a quad link
// of four 1920x1080p59.94 3G-SDI level A links (2SI), and the outputs as the
// settings ask for them (Auto sends the same quad link). The links drift
// against SDI input 1 by a sample or so between reads of their timing. The
// checksum window answers the block asked for, and the settings block holds
// 32 bytes, so that the storage test has room for its pattern.
#include "simmodelkit.h"
#include "twelvegsim.h"

#include <algorithm>

using namespace SimModel;

namespace
{
constexpr size_t kStorageBytes = 32;
constexpr uint32 kChecksumRegister = 15;
constexpr uint32 kChecksumData = 16;
constexpr uint32 kTimingRegister = 84;
constexpr uint32 kTimingBytes = 12;

// Where a model keeps its input and output settings in its block, and
// whether it reports audio and HDR.
struct CQuadLinkLayout
{
    size_t mBlockLength;
    // The block's image in the register space from 4: the ZUNT's last byte
    // would fall on the checksum register, and nothing uses it.
    size_t mImageLength;
    size_t mInput;  // input byte: bit depth, 2SI, video source
    size_t mOutput; // output byte: 2SI, DA, physical link, 3G level
    bool mZuntExtras;
};

constexpr CQuadLinkLayout kZunt{12, 11, 0, 4, true};
constexpr CQuadLinkLayout kZuntFull{10, 10, 1, 5, false};

void SetChecksumBlock(CSimConverter& converter, uint8 block)
{
    block = block > 2 ? 0 : block;
    SetStatus(converter, kChecksumRegister, 0x10 | block);
    for (uint32 i = 0; i < 6; ++i)
    {
        // The overall input and output checksums agree: the picture passes untouched.
        const uint32 entry = block * 6 + i;
        const uint32 value = entry == 8 || entry == 9 ? 0x5EED1234u : 0xC0DE0000u | entry << 4;
        for (uint32 b = 0; b < 4; ++b)
            SetStatus(converter, kChecksumData + 4 * i + b, int(value >> (8 * b)) & 0xFF);
    }
}

void AnswerChecksumRequest(CSimConverter& converter, uint8 interfaceId, uint8, uint32 address,
                           uint32 count)
{
    if (interfaceId == kSPIControl && address <= kChecksumRegister &&
        address + count > kChecksumRegister)
        SetChecksumBlock(converter, converter.Register(kSPIControl, 0, kChecksumRegister));
}

// Link 2 moves between one and two samples late on every read.
void DriftTiming(CSimConverter& converter, uint8 interfaceId, uint8, uint32 address, uint32 count)
{
    if (interfaceId != kSPIControl || address >= kTimingRegister + kTimingBytes ||
        address + count <= kTimingRegister)
        return;
    const uint8 link2 = converter.Register(kSPIControl, 0, kTimingRegister + 3);
    SetStatus(converter, kTimingRegister + 3, link2 == 0x10 ? 0x11 : 0x10);
}

void ShowQuadLinkStatus(CSimConverter& converter, const CQuadLinkLayout& layout)
{
    const std::vector<uint8> b = SettingsBlock(converter, layout.mBlockLength);
    if (b.empty())
        return;
    SimTwelveG::MirrorBlock(converter, layout.mImageLength);
    SetFpgaVersion(converter, 1, 0);
    SetStatus(converter, 3, 2); // decider 2
    SetStatus(converter, 7, 47); // die temperature

    const uint8 in = b[layout.mInput];
    const uint8 out = b[layout.mOutput];
    const uint8 outFormat = b[layout.mOutput + 1];

    // Input: what arrives, read as the settings ask.
    const int inMapping = OrAuto(Bits(in, 0x30, 4), 1) & 3;
    const int source = Bits(in, layout.mZuntExtras ? 0x0F : 0x07, 0);
    const int linkMode = source >= 1 && source <= 7 ? source : 1;
    SetStatus(converter, 48, inMapping << 6 | 1 << 4);
    SetStatus(converter, 49, 1 << 6 | 1 << 4 | linkMode);
    SetStatus(converter, 50, 0x25); // 59.94, 3840x2160
    SetStatus(converter, 51, 0);
    for (uint32 n = 0; n < 4; ++n)
    {
        const uint32 base = 64 + 5 * n;
        SetStatus(converter, base, 0x23);     // 59.94, 1920x1080
        SetStatus(converter, base + 1, 0xCA); // 2SI, present, level A, 3G
        SetStatus(converter, base + 2, 0x03); // progressive, 3 Gb/s
        SetStatus(converter, base + 3, 0);
        SetStatus(converter, base + 4, 0x10); // 10 bit 4:2:2, SMPTE range
    }
    // Timing: link 3 a little early, link 4 on time; link 2 drifts.
    const uint8 timing[kTimingBytes] = {0, 0, 0, 0x10, 0, 0, 0xF0, 0xFF, 0xFF, 0, 0, 0};
    for (uint32 i = 0; i < kTimingBytes; ++i)
        if (i < 3 || i > 5)
            SetStatus(converter, kTimingRegister + i, timing[i]);

    // Output: quad link unless a single or dual link is asked for.
    const int physLink = Bits(out, 0x0C, 2);
    const int outLinkMode = physLink == 0 ? 3 : physLink;
    const int enabled = outLinkMode == 1 ? 0x1 : outLinkMode == 2 ? 0x3 : 0xF;
    const int outRate = outLinkMode == 1 ? 4 : outLinkMode == 2 ? 3 : 2; // 12G, 6G, 3G
    const int outMapping = OrAuto(Bits(out, 0x60, 5), 1) & 3;
    SetStatus(converter, 52, enabled << 4 | outMapping);
    SetStatus(converter, 53,
              Bits(out, 0x10, 4) << 7 | outRate << 4 | outLinkMode << 2 |
                  (OrAuto(Bits(out, 0x03, 0), 1) & 3));
    SetStatus(converter, 54, 0x05);
    const int depth = std::max(1, Bits(outFormat, 0xC0, 6) - 1);
    const int sampling = Bits(outFormat, 0x07, 0) == 2 ? 2 : Bits(outFormat, 0x07, 0) == 3 ? 1 : 0;
    const int scan = Bits(outFormat, 0x08, 3) ? 2 : 0;
    SetStatus(converter, 55, scan << 4 | depth << 2 | sampling);
    SetStatus(converter, 56, 0x20);
    const int linkRate = outLinkMode == 1 ? 8 : outLinkMode == 2 ? 6 : 4;
    for (uint32 n = 0; n < 4; ++n)
    {
        const uint32 base = 96 + 4 * n;
        const bool on = (enabled >> n) & 1;
        SetStatus(converter, base, on ? (outLinkMode == 1 ? 0x25 : 0x23) : 0);
        SetStatus(converter, base + 1, on ? 2 : 0);
        SetStatus(converter, base + 2, on ? (scan << 6 | linkRate) : 0);
        SetStatus(converter, base + 3, on ? (depth << 4 | sampling) : 0);
    }

    if (!layout.mZuntExtras)
        return;
    SetStatus(converter, 57, 0x00);
    SetStatus(converter, 58, 0x00); // PCM audio
    for (uint32 n = 0; n < 4; ++n)
        SetStatus(converter, 240 + n, 0x00); // SDR, BT.709
    const uint8 hdr = b[7];
    int eotf = 0;
    if (Bits(hdr, 0xC0, 6) == 2)
        eotf = Bits(hdr, 0x38, 3) == 3 ? 1 : Bits(hdr, 0x38, 3) == 2 ? 2 : 0;
    const int colorimetry = Bits(hdr, 0x07, 0) == 4 ? 2 : 0;
    SetStatus(converter, 244, eotf << 6 | colorimetry);
}

void FollowQuadLink(CSimConverter& converter, const CQuadLinkLayout& layout)
{
    // The storage test moves 32 bytes through the settings block.
    if (converter.ConfigBlock(0, 0).size() < kStorageBytes)
        converter.AddConfigBlock(0, 0, kStorageBytes);
    SimTwelveG::AttachFpga(
        converter, layout.mImageLength,
        [layout](CSimConverter& c) { ShowQuadLinkStatus(c, layout); }, AnswerChecksumRequest);
    converter.SetModelRegisterRead(DriftTiming);
    SetChecksumBlock(converter, converter.Register(kSPIControl, 0, kChecksumRegister) & 0x0F);
    ShowQuadLinkStatus(converter, layout);
}
} // namespace

void FollowZuntSettings(CSimConverter& converter, const CSimSwitches&)
{
    FollowQuadLink(converter, kZunt);
}

void FollowZuntFullSettings(CSimConverter& converter, const CSimSwitches&)
{
    FollowQuadLink(converter, kZuntFull);
}

void FollowPelkSettings(CSimConverter& converter, const CSimSwitches&)
{
    FollowQuadLink(converter, kZuntFull); // the PELK keeps its settings where the ZUNTF does
}
