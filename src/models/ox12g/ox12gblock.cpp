/*
 * Describes the settings block and the status registers of two 12G audio converters as constexpr
 * tables of byte places, masks, factory values and accepted values. C12gOXA and C12gOX each hand
 * their table to C12gAudioBlock and then take on the factory values. C12gOX adds a step of its
 * own: its four SRC modes have no byte place in the table, so they are merged into byte 7 after
 * the base class packs and taken out again after it unpacks. Status runs separately, from a
 * register image through its own table into C12gAudioStatus, and changes no setting.
 */
#include "models/ox12g/ox12gblock.h"

#include "models/audioembedder/aessrc.h"
#include "models/common/statusfield.h"

namespace
{
// The settings both models keep in the same places, in preset-key order
// around the model's own rows.
#define OX12G_INPUT_FIELDS(B)                                                                      \
    Flag(&B::mCtrlInSelectAuto, "_ctrlInSelectAuto", Bits(1, 0x04), false)                         \
        .KeptOnReset()                                                                             \
        .Named("Input > Input Select"),                                                            \
        Flag(&B::mCtrlSetInLinkB, "_ctrlSetInLinkB", Bits(1, 0x02), false)                         \
            .Named("Input > 3G-SDI Level B"),                                                      \
        Flag(&B::mCtrlInSelectSfpIn, "_ctrlInSelectSfpIn", Bits(1, 0x01), true)                    \
            .Named("Input > Input Select (SFP)")

// The generator's format list offers 720p and 1080i (standards 1 and 0) at
// 50 and 59.94 (rates 8 and 2), its pattern list three patterns; a preset's
// other values load as the factory value. A blank converter's rate 0 shows
// as 59.94 too, and a preset saved from it brings it back as it was.
#define OX12G_GENERATOR_FIELDS(B)                                                                  \
    Field(&B::mTsgStandard, "_tsgStandard", Bits(25, 0x70), 1, Range(0, 1))                        \
        .Named("Input > Internal Signal Generator > Video Format"),                                \
        Field(&B::mTsgFps, "_tsgFps", Bits(25, 0x0F), 2, Choices({0, 2, 8}))                       \
            .Named("Input > Internal Signal Generator > Video Format (Rate)"),                     \
        Flag(&B::mTsgEnable, "_tsgEnable", Bits(26, 0x20), false)                                  \
            .Named("Input > Internal Signal Generator > Enable"),                                  \
        Field(&B::mTsgPattern, "_tsgPattern", Bits(27, 0x0F), 0, Range(0, 2))                      \
            .Named("Input > Internal Signal Generator > Test Pattern")

// Each row gives the member, its preset key, its byte and mask, the factory value and, for
// numbers, the values accepted. Field values are counted from the mask's lowest bit: byte 5 at
// 0x93 means disembed group 2, embed group 1 and both channel pairs embedded. A mask can hold more
// than the row accepts. The generator's standard has three bits but takes only 0 and 1, so byte 25
// is 0x12 for 720p at 59.94 and 0x18 for 720p at 50.
constexpr CBlockField k12gOXAFields[] = {
    OX12G_INPUT_FIELDS(C12gOXA),
    Field(&C12gOXA::mCtrlAudioEmbedGroup, "_ctrlAudioEmbedGroup", Bits(5, 0x30), 0, Range(0, 3))
        .Named("Audio-1 > Embed to"),
    Field(&C12gOXA::mCtrlAudioDisembedGroup, "_ctrlAudioDisembedGroup", Bits(5, 0xC0), 0,
          Range(0, 3))
        .Named("Audio-1 > Disembed from"),
    Flag(&C12gOXA::mCtrlAudioEmbedCh12, "_ctrlAudioEmbedCh12", Bits(5, 0x01), true)
        .Named("Audio-1 > Ch 1/2 Embed"),
    Flag(&C12gOXA::mCtrlAudioEmbedCh34, "_ctrlAudioEmbedCh34", Bits(5, 0x02), true)
        .Named("Audio-1 > Ch 3/4 Embed"),
    Field(&C12gOXA::mCtrlAudioLevel, "_ctrlAudioLevel", Bits(6, 0x30), 0, Range(0, 3))
        .Named("Audio-2 > Analog Audio Level > Full Scale Digital"),
    Flag(&C12gOXA::mCtrlAudioPassAnc, "_ctrlAudioPassAnc", Bits(6, 0x01), true)
        .Named("Audio-2 > Packet Processing Control > HANC Data"),
    OX12G_GENERATOR_FIELDS(C12gOXA),
};
// Checked while compiling and against the block size, so a row that the check rejects stops the
// build before it can reach a converter.
static_assert(IsSoundFieldTable(k12gOXAFields, C12gAudioBlock::kBlockSize));

// The SRC modes share byte 7 as bit pairs the block packs itself.
constexpr CBlockField k12gOXFields[] = {
    OX12G_INPUT_FIELDS(C12gOX),
    Field(&C12gOX::mCtrlAudioEmbedGroup, "_ctrlAudioEmbedGroup", Bits(5, 0x20), 0, Range(0, 1))
        .Named("Audio-1 > Embed to"),
    Field(&C12gOX::mCtrlAudioDisembedGroup, "_ctrlAudioDisembedGroup", Bits(5, 0x80), 0,
          Range(0, 1))
        .Named("Audio-1 > Disembed from"),
    Flag(&C12gOX::mCtrlAudioEmbedCh12, "_ctrlAudioEmbedCh12", Bits(5, 0x01), true)
        .Named("Audio-1 > Ch 1/2 Embed"),
    Flag(&C12gOX::mCtrlAudioEmbedCh34, "_ctrlAudioEmbedCh34", Bits(5, 0x02), true)
        .Named("Audio-1 > Ch 3/4 Embed"),
    Flag(&C12gOX::mCtrlAudioEmbedCh56, "_ctrlAudioEmbedCh56", Bits(5, 0x04), true)
        .Named("Audio-1 > Ch 5/6 Embed"),
    Flag(&C12gOX::mCtrlAudioEmbedCh78, "_ctrlAudioEmbedCh78", Bits(5, 0x08), true)
        .Named("Audio-1 > Ch 7/8 Embed"),
    Field(&C12gOX::mCtrlAudioLevel, "_ctrlAudioLevel", Bits(6, 0x30), 0, Range(0, 3))
        .Named("Audio-2 > Analog Audio Level > Full Scale Digital"),
    Flag(&C12gOX::mCtrlAudioPassAnc, "_ctrlAudioPassAnc", Bits(6, 0x01), true)
        .Named("Audio-2 > Packet Processing Control > HANC Data"),
    Field(&C12gOX::mSrcCh12, "_srcCh12", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch1/2"),
    Field(&C12gOX::mSrcCh34, "_srcCh34", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch3/4"),
    Field(&C12gOX::mSrcCh56, "_srcCh56", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch5/6"),
    Field(&C12gOX::mSrcCh78, "_srcCh78", kNotOnWire, 0, Range(0, 2))
        .Named("Audio-2 > SRC > SRC Ch7/8"),
    OX12G_GENERATOR_FIELDS(C12gOX),
    // What the converter keeps here goes back as it came; no preset holds it.
    Field(&C12gOX::mBlockByte14, nullptr, Bits(14, 0xFF), 0, Range(0, 255)).KeptOnReset(),
};
// The group masks here are one bit wide where the other model has two, hence Range(0, 1): byte 5
// at 0xA0 selects group 1 for both embedding and disembedding. The kNotOnWire rows give the SRC
// modes a preset key, a factory value and a range, while Pack and Unpack below carry their bits. A
// new row of that kind needs the same handling there, or its value never reaches the block.
static_assert(IsSoundFieldTable(k12gOXFields, C12gAudioBlock::kBlockSize));

#undef OX12G_INPUT_FIELDS
#undef OX12G_GENERATOR_FIELDS

// No row of k12gOXFields lies in byte 7, so the SRC bits do not collide with a table field. A row
// added there would have to stay clear of them.
constexpr int kSrcByte = 7;

// The status registers as ParseHardwareStatusRegisters reads them: each
// input's format and link at 5-6 (SDI) and 15-16 (SFP), its second format
// and sampling at 24-25 and 26-27, its HDR in a half of register 58.
constexpr CStatusField<C12gAudioStatus> k12gAudioStatus[] = {
    StatusField(&C12gAudioStatus::mFpgaVersionMajor, Bits(1, 0xFF)),
    StatusField(&C12gAudioStatus::mFpgaVersionMinor, Bits(2, 0xFF)),
    StatusField(&C12gAudioStatus::mSdiInPresent, Bits(5, 0x80)),
    StatusField(&C12gAudioStatus::mSdiInStandard, Bits(5, 0x70)),
    StatusField(&C12gAudioStatus::mSdiInRate, Bits(5, 0x0F)),
    StatusField(&C12gAudioStatus::mSdiInStatusBit7, Bits(6, 0x80)),
    StatusField(&C12gAudioStatus::mSdiInStatusBit6, Bits(6, 0x40)),
    StatusField(&C12gAudioStatus::mSdiInFrameRateFlag, Bits(6, 0x20)),
    StatusField(&C12gAudioStatus::mSdiInLevelB, Bits(6, 0x10)),
    StatusField(&C12gAudioStatus::mSdiInLinkMode, Bits(6, 0x07)),
    StatusField(&C12gAudioStatus::mOutGroups, Bits(11, 0xF0)),
    StatusField(&C12gAudioStatus::mSdiInGroups, Bits(11, 0x0F)),
    StatusField(&C12gAudioStatus::mStatusByte12High, Bits(12, 0xF0)),
    StatusField(&C12gAudioStatus::mAesInPairs, Bits(12, 0x0F)),
    StatusField(&C12gAudioStatus::mSfpInGroups, Bits(13, 0x0F)),
    StatusField(&C12gAudioStatus::mSfpInPresent, Bits(15, 0x80)),
    StatusField(&C12gAudioStatus::mSfpInStandard, Bits(15, 0x70)),
    StatusField(&C12gAudioStatus::mSfpInRate, Bits(15, 0x0F)),
    StatusField(&C12gAudioStatus::mSfpInStatusBit7, Bits(16, 0x80)),
    StatusField(&C12gAudioStatus::mSfpInStatusBit6, Bits(16, 0x40)),
    StatusField(&C12gAudioStatus::mSfpInFrameRateFlag, Bits(16, 0x20)),
    StatusField(&C12gAudioStatus::mSfpInLevelB, Bits(16, 0x10)),
    StatusField(&C12gAudioStatus::mSfpInLinkMode, Bits(16, 0x07)),
    StatusField(&C12gAudioStatus::mControlLocked, Bits(18, 0x80)),
    StatusField(&C12gAudioStatus::mHancPassUnsupported, Bits(18, 0x08)),
    StatusField(&C12gAudioStatus::mStatusByte19, Bits(19, 0xFF)),
    StatusField(&C12gAudioStatus::mSdiInAltValid, Bits(24, 0x80)),
    StatusField(&C12gAudioStatus::mSdiInAltStandard, Bits(24, 0x70)),
    StatusField(&C12gAudioStatus::mSdiInAltRate, Bits(24, 0x0F)),
    StatusField(&C12gAudioStatus::mSdiInAltBit5, Bits(25, 0x20)),
    StatusField(&C12gAudioStatus::mSdiInAltBit4, Bits(25, 0x10)),
    StatusField(&C12gAudioStatus::mSdiInBitDepth, Bits(25, 0x0C)),
    StatusField(&C12gAudioStatus::mSdiInSampling, Bits(25, 0x03)),
    StatusField(&C12gAudioStatus::mSfpInAltValid, Bits(26, 0x80)),
    StatusField(&C12gAudioStatus::mSfpInAltStandard, Bits(26, 0x70)),
    StatusField(&C12gAudioStatus::mSfpInAltRate, Bits(26, 0x0F)),
    StatusField(&C12gAudioStatus::mSfpInAltBit5, Bits(27, 0x20)),
    StatusField(&C12gAudioStatus::mSfpInAltBit4, Bits(27, 0x10)),
    StatusField(&C12gAudioStatus::mSfpInBitDepth, Bits(27, 0x0C)),
    StatusField(&C12gAudioStatus::mSfpInSampling, Bits(27, 0x03)),
    StatusField(&C12gAudioStatus::mSelectedInputSdi, Bits(57, 0x80)),
    StatusField(&C12gAudioStatus::mSdiInColorimetry, Bits(58, 0xC0)),
    StatusField(&C12gAudioStatus::mSdiInTransfer, Bits(58, 0x30)),
    StatusField(&C12gAudioStatus::mSfpInColorimetry, Bits(58, 0x0C)),
    StatusField(&C12gAudioStatus::mSfpInTransfer, Bits(58, 0x03)),
};
// One register often feeds several fields. Register 5 at 0x92, for example, reads as SDI input
// present, standard 1 and rate 2, and register 15 splits the same way for the SFP input.
static_assert(IsSoundStatusTable(k12gAudioStatus));
} // namespace

// The image is indexed by register number and the table reaches register 58, so it must hold at
// least 59 bytes. The pointer carries no length, which leaves that to the caller.
void C12gAudioStatus::ParseHardwareStatusRegisters(const uint8* r)
{
    // Without an image the status keeps whatever it held before; it is not reset to defaults.
    if (!r)
        return;
    ReadStatusFields(*this, k12gAudioStatus, r);
}

void C12gAudioBlock::StreamOutFPGA(CCommProtocol&) const
{
    // These converters take their block by the configuration command only.
}

// The base class receives the table that fits this class. The rows hold pointers to C12gOXA
// members, so the tables of the two models cannot be swapped.
C12gOXA::C12gOXA(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C12gAudioBlock(engine, fpgaId, blockId, k12gOXAFields)
{
    // Called from the body because the members exist only by then; during the base constructor
    // this class's own members are not yet initialised.
    ClearToFactoryDefaults();
}

C12gOX::C12gOX(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C12gAudioBlock(engine, fpgaId, blockId, k12gOXFields)
{
    // Brings the SRC modes to 0 along with the rest, since they have rows in the table even though
    // they have no byte place there.
    ClearToFactoryDefaults();
}

// Extends the base class's packing with the SRC modes, which the table alone would leave out of
// the block.
void C12gOX::Pack(uint8* bytes) const
{
    // Has to come first, because the loop below only ORs bits into byte 7. ORing can set a bit but
    // never clear one, so the mode bits come out right only if they are zero at that point.
    C12gAudioBlock::Pack(bytes);
    // The position in this array is the pair number given to AesSrc: 0 for channels 1/2 up to 3
    // for channels 7/8. Unpack lists the members in the same order, and the two must stay alike or
    // modes would move between pairs on a round trip.
    const int32 modes[4] = {mSrcCh12, mSrcCh34, mSrcCh56, mSrcCh78};
    for (int pair = 0; pair < 4; ++pair)
        bytes[kSrcByte] |= AesSrc::ModeBits(modes[pair], pair);
}

// The reverse of Pack: table fields first, then the four SRC modes out of byte 7. Table rows reach
// byte 27, so a shorter buffer will not do.
void C12gOX::Unpack(const uint8* bytes)
{
    C12gAudioBlock::Unpack(bytes);
    // Pointers rather than values, so that the loop writes into the members themselves.
    int32* modes[4] = {&mSrcCh12, &mSrcCh34, &mSrcCh56, &mSrcCh78};
    // The mode is stored as AesSrc decodes it; the Range(0, 2) of the table rows is not applied in
    // this loop.
    for (int pair = 0; pair < 4; ++pair)
        *modes[pair] = AesSrc::ModeOf(bytes[kSrcByte], pair);
}
