/*
 * Maps the settings and status of the SDI output extenders to bits of their registers. Constant
 * tables tie each setting to a member, preset key, byte and mask, and the constructors hand the
 * model's table to the base block. Parsing fills the status members from a second set of tables
 * and then derives the frame rates. The audio select and EDID format functions translate between
 * items of a control and stored values, so both directions must be changed together.
 */
#include "models/rukplusfamily/rukplusblock.h"

#include <array>
#include <initializer_list>

#include "models/common/statusfield.h"

namespace
{
using B = CSdiOutExtenderBlock;
using H = CHdmiSdiExtenderBlock;
using J = CJxRSdi;

// The EDID formats the select offers, by item.
constexpr std::initializer_list<int32> kEdidFormatCodes = {0, 4, 6, 7, 9, 10, 12};

// A setting whose control offers every value its bits hold, or that has no
// control; factory value 0. A preset's other values load as the factory value.
template <class Block>
constexpr CBlockField Setting(int32 Block::*member, const char* key, uint8 byte, uint8 mask)
{
    const CFieldPlace place = Bits(byte, mask);
    // The top value follows from the mask's width: 0x60 covers two bits, so the range is 0 to (1
    // << 2) - 1 = 3. WithChoices narrows it where some bit patterns are not offered.
    return Field(member, key, place, 0, Range(0, (1 << place.Width()) - 1));
}

// In preset-key order: the audio switches of byte 3 around the model's own
// input mute, then the video settings of byte 4.
#define SDI_OUT_FIELDS(inputMute)                                                                  \
    Setting(&B::mSwEmbedG3G4, "_swEmbedG3G4", 3, 0x80).Named("Audio > Channel Select"),            \
        Setting(&B::mSwChPair10, "_swChPair10", 3, 0x60).Named("Audio > Analog Out Map"),          \
        Setting(&B::mSwSourceSelect, "_swSourceSelect", 3, 0x10).Named("Audio > Input Select"),    \
        Setting(&B::mSwSrcBypass, "_swSrcBypass", 3, 0x08).Named("Audio > Conversion"),            \
        Setting(&B::mSwSuppressEmb, "_swSwSuppressEmb", 3, 0x04).Named("Audio Embedding Off"),     \
        inputMute,                                                                                 \
        Setting(&B::mSwMuteAll, "_swMuteAll", 3, 0x01).Named("Audio > Input Select (Mute)"),       \
        Setting(&B::mEnablePtoPsF, "_enablePtoPsF", 4, 0x08).Named("Output > Enable PtoPsF"),      \
        Setting(&B::m3GMode, "_3GMode", 4, 0x04).Named("Output > 3G Mode"),                        \
        Setting(&B::mRgbRange, "_rgbRange", 4, 0x03)                                               \
            .WithChoices(Range(0, 2))                                                              \
            .Named("Input > RGB Range")

constexpr CBlockField kHdmiSdiFields[] = {
    SDI_OUT_FIELDS(
        Setting(&H::mSwMuteHdmi, "_swMuteHdmi", 3, 0x02).Named("Audio > Input Select (HDMI Mute)")),
    // Yes or No.
    Setting(&H::mEdidSampStr, "_edidSampStr", 29, 0xC0)
        .WithChoices(Range(0, 1))
        .Named("EDID > YCbCr Support"),
    Setting(&H::mEdidMaxAudioChannel, "_edidMaxAudioChannel", 29, 0x20)
        .Named("EDID > Max Audio Channels"),
    Setting(&H::mEdidFormat, "_edidFormat", 29, 0x1F)
        .WithChoices(Choices(kEdidFormatCodes))
        .Named("EDID > Preferred Video Format"),
    Setting(&H::mFrc, "_frc", 4, 0x30).WithChoices(Range(0, 2)).Named("Output > Frame Rate"),
};
// Checks the table at compile time against the block's size, so a bad row stops the build.
static_assert(IsSoundFieldTable(kHdmiSdiFields, CHdmiSdiExtenderBlock::kBlockSize));

// The HDBaseT mute takes the same bit, 0x02 of byte 3, that the HDMI models use for their HDMI
// mute.
constexpr CBlockField kJxRSdiFields[] = {
    SDI_OUT_FIELDS(Setting(&J::mSwMuteHdBaseT, "_swMuteHdBaseT", 3, 0x02)
                       .Named("Audio > Input Select (HDBaseT Mute)")),
};
static_assert(IsSoundFieldTable(kJxRSdiFields, CJxRSdi::kBlockSize));

#undef SDI_OUT_FIELDS

// The status every model reports, with the model's input flag beside it in
// register 5: HDMI (or HDBaseT), else DVI.
template <class Block>
constexpr std::array<CStatusField<Block>, 10> SdiOutStatusFields(bool Block::*inputKind)
{
    // Several fields share a register. With 0x1B in register 5, the lock state is 1 (green), the
    // colour space 2 (YCbCr 4:4:4), and the input kind and HDCP flags are both set.
    return {{
        StatusField(&B::mLockState, Bits(5, 0x30)),
        StatusField(&B::mInColorSpace, Bits(5, 0x0C)),
        StatusField(inputKind, Bits(5, 0x02)),
        StatusField(&B::mInHdcp, Bits(5, 0x01)),
        StatusField(&B::mInVideoPresent, Bits(9, 0x80)),
        StatusField(&B::mInVideoStandard, Bits(9, 0x70)),
        StatusField(&B::mInRateCode, Bits(9, 0x0F)),
        StatusField(&B::mOutVideoPresent, Bits(12, 0x80)),
        StatusField(&B::mOutVideoStandard, Bits(12, 0x70)),
        StatusField(&B::mOutRateCode, Bits(12, 0x0F)),
    }};
}

constexpr auto kHdmiSdiStatus = SdiOutStatusFields(&H::mInHdmi);
static_assert(IsSoundStatusTable(kHdmiSdiStatus));

constexpr auto kJxRSdiStatus = SdiOutStatusFields(&J::mInHdBaseT);
static_assert(IsSoundStatusTable(kJxRSdiStatus));

// A rate code outside 1..8 names no rate.
int32 RateCode(int32 code)
{
    // Code 9 gives 0 here, while the raw code member still holds 9.
    return code >= 1 && code <= 8 ? code : 0;
}

// The model's status rows, then the rates their codes name.
template <class Block, class Rows>
void ReadSdiOutStatus(Block& block, const Rows& rows, const uint8* registers)
{
    // Without registers the members keep what the last parse left.
    if (!registers)
        return;
    ReadStatusFields(block, rows, registers);
    // The rates are derived from the codes just read, so these lines must follow ReadStatusFields.
    block.mInFrameRate = RateCode(block.mInRateCode);
    block.mOutFrameRate = RateCode(block.mOutRateCode);
}
} // namespace

CSdiOutExtenderBlock::CSdiOutExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId,
                                           uint16 length, CFieldTable fields)
    : CFieldBlock(engine, fpgaId, blockId, length, fields)
{
}

CHdmiSdiExtenderBlock::CHdmiSdiExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiOutExtenderBlock(engine, fpgaId, blockId, kBlockSize, kHdmiSdiFields)
{
    // Done here and not in the base constructor: the table also covers members of this class,
    // whose initialisers run only after the base is built.
    ClearToFactoryDefaults();
}

void CHdmiSdiExtenderBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    ReadSdiOutStatus(*this, kHdmiSdiStatus, r);
}

int CHdmiSdiExtenderBlock::AudioSelectIndex() const
{
    // The full mute is tested first because the settings under it may still hold another choice.
    if (mSwMuteAll != 0)
        return 3;
    if (mSwSourceSelect == 0)
        return 0;
    // Reached only with analog selected: a muted HDMI input leaves "Analog", otherwise both are
    // heard. With source select 0 the HDMI mute is not looked at.
    return mSwMuteHdmi != 0 ? 1 : 2;
}

void CHdmiSdiExtenderBlock::StoreAudioSelect(int index)
{
    // "None" mutes everything and keeps the choice under it.
    if (index == 3)
    {
        // After item 1, source select and HDMI mute both stay 1, so clearing this flag alone would
        // make AudioSelectIndex return 1 again.
        mSwMuteAll = 1;
        return;
    }
    // Item 0 and unknown items count as not analog, which sets all three members to 0 and reads
    // back as "HDMI".
    const bool analog = index == 1 || index == 2;
    mSwSourceSelect = analog ? 1 : 0;
    mSwMuteHdmi = index == 1 ? 1 : 0;
    mSwMuteAll = 0;
}

CRukPlus::CRukPlus(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CHdmiSdiExtenderBlock(engine, fpgaId, blockId)
{
}

CRukFiber::CRukFiber(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CHdmiSdiExtenderBlock(engine, fpgaId, blockId)
{
}

CJxRSdi::CJxRSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiOutExtenderBlock(engine, fpgaId, blockId, kBlockSize, kJxRSdiFields)
{
    ClearToFactoryDefaults();
}

void CJxRSdi::ParseHardwareStatusRegisters(const uint8* r)
{
    ReadSdiOutStatus(*this, kJxRSdiStatus, r);
}

int CJxRSdi::AudioSelectIndex() const
{
    // Either mute silences the only input, so both show as "None".
    return mSwMuteAll != 0 || mSwMuteHdBaseT != 0 ? 1 : 0;
}

void CJxRSdi::StoreAudioSelect(int index)
{
    if (index == 1)
    {
        mSwMuteAll = 1;
        return;
    }
    // Both mutes are cleared, since one left set would make AudioSelectIndex report "None"
    // straight after "HDBaseT" was chosen.
    mSwMuteHdBaseT = 0;
    mSwMuteAll = 0;
}

int EdidFormatCode(int index)
{
    // Item 3 gives code 7. An index outside the list, such as the -1 of an empty combo box, gives
    // 0, the Auto code.
    return index >= 0 && index < int(kEdidFormatCodes.size()) ? kEdidFormatCodes.begin()[index] : 0;
}

int EdidFormatIndex(int code)
{
    // Starts at 1 because item 0 is also the fallback: code 9 gives item 4, while 0 and an
    // unlisted 5 both give item 0.
    for (int index = 1; index < int(kEdidFormatCodes.size()); ++index)
        if (kEdidFormatCodes.begin()[index] == code)
            return index;
    return 0;
}
