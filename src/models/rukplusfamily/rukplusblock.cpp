#include "models/rukplusfamily/rukplusblock.h"

#include <climits>
#include <iterator>

namespace
{
using B = CSdiOutExtenderBlock;
using H = CHdmiSdiExtenderBlock;
using J = CJxRSdi;

// Presets are taken as the converter takes them: any number, cut to its
// bits on the way out.
constexpr CFieldChoices kAnyNumber = Range(INT_MIN, INT_MAX);

template <class Block>
constexpr CBlockField Setting(int32 Block::*member, const char* key, uint8 byte, uint8 mask)
{
    return Field(member, key, Bits(byte, mask), 0, kAnyNumber);
}

// In preset-key order: the audio switches of byte 3 around the model's own
// input mute, then the video settings of byte 4.
#define SDI_OUT_FIELDS(inputMute)                                                                  \
    Setting(&B::mSwEmbedG3G4, "_swEmbedG3G4", 3, 0x80),                                            \
        Setting(&B::mSwChPair10, "_swChPair10", 3, 0x60),                                          \
        Setting(&B::mSwSourceSelect, "_swSourceSelect", 3, 0x10),                                  \
        Setting(&B::mSwSrcBypass, "_swSrcBypass", 3, 0x08),                                        \
        Setting(&B::mSwSuppressEmb, "_swSwSuppressEmb", 3, 0x04), inputMute,                       \
        Setting(&B::mSwMuteAll, "_swMuteAll", 3, 0x01),                                            \
        Setting(&B::mEnablePtoPsF, "_enablePtoPsF", 4, 0x08),                                      \
        Setting(&B::m3GMode, "_3GMode", 4, 0x04), Setting(&B::mRgbRange, "_rgbRange", 4, 0x03)

constexpr CBlockField kHdmiSdiFields[] = {
    SDI_OUT_FIELDS(Setting(&H::mSwMuteHdmi, "_swMuteHdmi", 3, 0x02)),
    Setting(&H::mEdidSampStr, "_edidSampStr", 29, 0xC0),
    Setting(&H::mEdidMaxAudioChannel, "_edidMaxAudioChannel", 29, 0x20),
    Setting(&H::mEdidFormat, "_edidFormat", 29, 0x1F),
    Setting(&H::mFrc, "_frc", 4, 0x30),
};
static_assert(IsSoundFieldTable(kHdmiSdiFields, CHdmiSdiExtenderBlock::kBlockSize));

constexpr CBlockField kJxRSdiFields[] = {
    SDI_OUT_FIELDS(Setting(&J::mSwMuteHdBaseT, "_swMuteHdBaseT", 3, 0x02)),
};
static_assert(IsSoundFieldTable(kJxRSdiFields, CJxRSdi::kBlockSize));

#undef SDI_OUT_FIELDS

// A rate nibble outside 1..8 names no rate.
int RateCode(uint8 reg)
{
    const int code = reg & 0x0F;
    return code >= 1 && code <= 8 ? code : 0;
}

// The EDID formats the select offers, by item.
constexpr int kEdidFormatCodes[] = {0, 4, 6, 7, 9, 10, 12};
} // namespace

CSdiOutExtenderBlock::CSdiOutExtenderBlock(CCmdEngine& engine, uint8 fpgaId, uint8 blockId,
                                           uint16 length, CFieldTable fields)
    : CFieldBlock(engine, fpgaId, blockId, length, fields)
{
}

void CSdiOutExtenderBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    mOutVideoPresent = (r[12] & 0x80) != 0;
    mOutVideoStandard = (r[12] & 0x70) >> 4;
    mOutFrameRate = RateCode(r[12]);
    mInVideoPresent = (r[9] & 0x80) != 0;
    mInVideoStandard = (r[9] & 0x70) >> 4;
    mInFrameRate = RateCode(r[9]);
    mInColorSpace = uint8((r[5] & 0x0C) >> 2);
}

CHdmiSdiExtenderBlock::CHdmiSdiExtenderBlock(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiOutExtenderBlock(engine, fpgaId, blockId, kBlockSize, kHdmiSdiFields)
{
    ClearToFactoryDefaults();
}

void CHdmiSdiExtenderBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    CSdiOutExtenderBlock::ParseHardwareStatusRegisters(r);
    mInHdmi = (r[5] & 0x02) != 0;
}

int CHdmiSdiExtenderBlock::AudioSelectIndex() const
{
    if (mSwMuteAll != 0)
        return 3;
    if (mSwSourceSelect == 0)
        return 0;
    return mSwMuteHdmi != 0 ? 1 : 2;
}

void CHdmiSdiExtenderBlock::StoreAudioSelect(int index)
{
    // "None" mutes everything and keeps the choice under it.
    if (index == 3)
    {
        mSwMuteAll = 1;
        return;
    }
    const bool analog = index == 1 || index == 2;
    mSwSourceSelect = analog ? 1 : 0;
    mSwMuteHdmi = index == 1 ? 1 : 0;
    mSwMuteAll = 0;
}

CRukPlus::CRukPlus(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CHdmiSdiExtenderBlock(engine, fpgaId, blockId)
{
}

CRukFiber::CRukFiber(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CHdmiSdiExtenderBlock(engine, fpgaId, blockId)
{
}

CJxRSdi::CJxRSdi(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiOutExtenderBlock(engine, fpgaId, blockId, kBlockSize, kJxRSdiFields)
{
    ClearToFactoryDefaults();
}

void CJxRSdi::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    CSdiOutExtenderBlock::ParseHardwareStatusRegisters(r);
    mInHdBaseT = (r[5] & 0x02) != 0;
}

int CJxRSdi::AudioSelectIndex() const
{
    return mSwMuteAll != 0 || mSwMuteHdBaseT != 0 ? 1 : 0;
}

void CJxRSdi::StoreAudioSelect(int index)
{
    if (index == 1)
    {
        mSwMuteAll = 1;
        return;
    }
    mSwMuteHdBaseT = 0;
    mSwMuteAll = 0;
}

int EdidFormatCode(int index)
{
    return index >= 0 && index < int(std::size(kEdidFormatCodes)) ? kEdidFormatCodes[index] : 0;
}

int EdidFormatIndex(int code)
{
    for (int index = 1; index < int(std::size(kEdidFormatCodes)); ++index)
        if (kEdidFormatCodes[index] == code)
            return index;
    return 0;
}
