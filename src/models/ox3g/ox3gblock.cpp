/*
 * Maps the 3G audio embedders' settings and status registers to members by means of tables. Each
 * settings entry ties a member to its preset key, its bits in the 13-byte block, its factory value
 * and the values it may take, and CFieldBlock works from the table the constructor passes. The SRC
 * modes are the exception: C3gOX adds them to the packed bytes after the base class and reads them
 * back the same way. Status is read only, through a separate table and
 * ParseHardwareStatusRegisters.
 */
#include "models/ox3g/ox3gblock.h"

#include "models/common/statusfield.h"

namespace
{
// A status rate nibble: 1 to 8 are rates, anything else reads 0.
int32 RateCode(int32 nibble)
{
    // The field is four bits wide, so 9 to 15 can arrive; they become 0, the same as no rate.
    return nibble >= 1 && nibble <= 8 ? nibble : 0;
}

// The status registers as ParseHardwareStatusRegisters reads them; the rate
// nibbles are narrowed to rate codes after.
constexpr CStatusField<C3gAudioStatus> k3gAudioStatus[] = {
    StatusField(&C3gAudioStatus::mFpgaVersionMajor, Bits(1, 0xFF)),
    StatusField(&C3gAudioStatus::mFpgaVersionMinor, Bits(2, 0xFF)),
    StatusField(&C3gAudioStatus::mSdiLevelB, Bits(5, 0x10)),
    StatusField(&C3gAudioStatus::mSdiRateClass, Bits(6, 0x03)),
    StatusField(&C3gAudioStatus::mEmbOutGroups, Bits(11, 0xF0)),
    StatusField(&C3gAudioStatus::mEmbInGroups, Bits(11, 0x0F)),
    StatusField(&C3gAudioStatus::mAesInPairs, Bits(12, 0x0F)),
    StatusField(&C3gAudioStatus::mVideoPresent, Bits(13, 0x80)),
    StatusField(&C3gAudioStatus::mVideoStandard, Bits(13, 0x70)),
    StatusField(&C3gAudioStatus::mVideoRate, Bits(13, 0x0F)),
    StatusField(&C3gAudioStatus::mControlDisabled, Bits(14, 0x80)),
    StatusField(&C3gAudioStatus::mHancPassUnsupported, Bits(14, 0x08)),
    StatusField(&C3gAudioStatus::mAltFormatValid, Bits(15, 0x80)),
    StatusField(&C3gAudioStatus::mAltVideoStandard, Bits(15, 0x70)),
    StatusField(&C3gAudioStatus::mAltVideoRate, Bits(15, 0x0F)),
    StatusField(&C3gAudioStatus::mAltPsF, Bits(16, 0x20)),
};
// Checked at compile time, so an entry that breaks the table's rules stops the build.
static_assert(IsSoundStatusTable(k3gAudioStatus));

// In preset-key order.
constexpr CBlockField k3gOXAFields[] = {
    Field(&C3gOXA::mDisEmbChannels, "_disEmbChannels", Bits(4, 0xC0), 0, Range(0, 3))
        .Named("Audio-1 > Disembed from"),
    Field(&C3gOXA::mEmbChannels, "_embChannels", Bits(4, 0x30), 0, Range(0, 3))
        .Named("Audio-1 > Embed to"),
    Field(&C3gOXA::mCh12Embed, "_ch12Embed", Bits(4, 0x01), 1, Range(0, 1))
        .Named("Audio-1 > Ch 1/2 Embed"),
    Field(&C3gOXA::mCh34Embed, "_ch34Embed", Bits(4, 0x02), 1, Range(0, 1))
        .Named("Audio-1 > Ch 3/4 Embed"),
    Field(&C3gOXA::mAudLevel, "_audLevel", Bits(5, 0x30), 0, Range(0, 3))
        .Named("Audio-2 > Analog Audio Level > Full Scale Digital"),
    Field(&C3gOXA::mLinkAB, "_linkAB", Bits(5, 0x02), 0, Range(0, 1))
        .Named("Audio-2 > Packet Processing Control > 3G-SDI Level B"),
    Field(&C3gOXA::mIncomingEmbedded, "_incomingEmbedded", Bits(5, 0x01), 1, Range(0, 1))
        .Named("Audio-2 > Packet Processing Control > HANC Data"),
};
// The block size is passed along so that the entries can be checked against the 13 bytes at
// compile time.
static_assert(IsSoundFieldTable(k3gOXAFields, C3gAudioBlock::kBlockSize));

// The SRC modes live in byte 6 as pairs of bits the table cannot say; the
// block packs them itself. The group lists offer groups 1/2 and 3/4 by their
// first group; a preset's other groups load as the factory value.
constexpr CBlockField k3gOXFields[] = {
    Field(&C3gOX::mDisEmbChannels, "_disEmbChannels", Bits(4, 0xC0), 0, Choices({0, 2}))
        .Named("Audio-1 > Disembed from"),
    Field(&C3gOX::mEmbChannels, "_embChannels", Bits(4, 0x30), 0, Choices({0, 2}))
        .Named("Audio-1 > Embed to"),
    Field(&C3gOX::mCh78Embed, "_ch78Embed", Bits(4, 0x08), 1, Range(0, 1))
        .Named("Audio-1 > Ch 7/8 Embed"),
    Field(&C3gOX::mCh56Embed, "_ch56Embed", Bits(4, 0x04), 1, Range(0, 1))
        .Named("Audio-1 > Ch 5/6 Embed"),
    Field(&C3gOX::mCh34Embed, "_ch34Embed", Bits(4, 0x02), 1, Range(0, 1))
        .Named("Audio-1 > Ch 3/4 Embed"),
    Field(&C3gOX::mCh12Embed, "_ch12Embed", Bits(4, 0x01), 1, Range(0, 1))
        .Named("Audio-1 > Ch 1/2 Embed"),
    Field(&C3gOX::mLinkAB, "_linkAB", Bits(5, 0x02), 0, Range(0, 1))
        .Named("Audio-2 > Packet Processing Control > 3G-SDI Level B"),
    Field(&C3gOX::mIncomingEmbedded, "_incomingEmbedded", Bits(5, 0x01), 1, Range(0, 1))
        .Named("Audio-2 > Packet Processing Control > HANC Data"),
    Field(&C3gOX::mSrcCh12, "_srcCh12", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch1/2"),
    Field(&C3gOX::mSrcCh34, "_srcCh34", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch3/4"),
    Field(&C3gOX::mSrcCh56, "_srcCh56", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch5/6"),
    Field(&C3gOX::mSrcCh78, "_srcCh78", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch7/8"),
};
// The SRC entries are kNotOnWire: they keep their preset keys, factory value and range here, while
// their bits are left to Pack and Unpack.
static_assert(IsSoundFieldTable(k3gOXFields, C3gAudioBlock::kBlockSize));

// No entry in k3gOXFields may claim bits of this byte that hold SRC modes, as Pack merges the
// modes into it with OR.
constexpr int kSrcByte = 6;
} // namespace

void C3gAudioStatus::ParseHardwareStatusRegisters(const uint8* registers)
{
    // With no register image the members keep the values of the last read.
    if (!registers)
        return;
    ReadStatusFields(*this, k3gAudioStatus, registers);
    // Done after the table read, which stores the raw nibble. Register 13 at 0xA9 gives video
    // present, standard 2 and nibble 9, which becomes rate 0.
    mVideoRate = RateCode(mVideoRate);
    mAltVideoRate = RateCode(mAltVideoRate);
}

C3gOXA::C3gOXA(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C3gAudioBlock(engine, fpgaId, blockId, k3gOXAFields)
{
    // The setting members have no initialisers, so this gives them their first values. It belongs
    // in this constructor and not in the base class, whose constructor runs before these members
    // exist.
    ClearToFactoryDefaults();
}

C3gOX::C3gOX(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C3gAudioBlock(engine, fpgaId, blockId, k3gOXFields)
{
    // Gives the settings their first values, for COG3gOX too, which inherits this constructor. By
    // the table, byte 4 is then 0x0F, all four pairs embedded with groups 1/2 both ways, and byte
    // 5 is 0x01, HANC passed.
    ClearToFactoryDefaults();
}

void C3gOX::Pack(uint8* bytes) const
{
    // The table's fields go in first, then the modes. The loop only sets bits, so the mode bits of
    // byte 6 must be zero when it starts.
    C3gAudioBlock::Pack(bytes);
    const int32 modes[4] = {mSrcCh12, mSrcCh34, mSrcCh56, mSrcCh78};
    for (int pair = 0; pair < 4; ++pair)
        bytes[kSrcByte] |= AesSrc::ModeBits(modes[pair], pair);
}

void C3gOX::Unpack(const uint8* bytes)
{
    C3gAudioBlock::Unpack(bytes);
    // The order must match the one in Pack, pair 0 being channels 1/2, or the modes would come
    // back on the wrong pairs.
    int32* modes[4] = {&mSrcCh12, &mSrcCh34, &mSrcCh56, &mSrcCh78};
    for (int pair = 0; pair < 4; ++pair)
        *modes[pair] = AesSrc::ModeOf(bytes[kSrcByte], pair);
}
