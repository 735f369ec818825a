#include "models/ox12g/ox12gblock.h"

#include "models/audioembedder/aessrc.h"

namespace
{
// The settings both models keep in the same places, in preset-key order
// around the model's own rows.
#define OX12G_INPUT_FIELDS(B)                                                                      \
    Flag(&B::mCtrlInSelectAuto, "_ctrlInSelectAuto", Bits(1, 0x04), false).KeptOnReset(),          \
        Flag(&B::mCtrlSetInLinkB, "_ctrlSetInLinkB", Bits(1, 0x02), false),                        \
        Flag(&B::mCtrlInSelectSfpIn, "_ctrlInSelectSfpIn", Bits(1, 0x01), true)

#define OX12G_GENERATOR_FIELDS(B)                                                                  \
    Field(&B::mTsgStandard, "_tsgStandard", Bits(25, 0x70), 1, Range(0, 7)),                       \
        Field(&B::mTsgFps, "_tsgFps", Bits(25, 0x0F), 2, Range(0, 15)),                            \
        Flag(&B::mTsgEnable, "_tsgEnable", Bits(26, 0x20), false),                                 \
        Field(&B::mTsgPattern, "_tsgPattern", Bits(27, 0x0F), 0, Range(0, 15))

constexpr CBlockField k12gOXAFields[] = {
    OX12G_INPUT_FIELDS(C12gOXA),
    Field(&C12gOXA::mCtrlAudioEmbedGroup, "_ctrlAudioEmbedGroup", Bits(5, 0x30), 0, Range(0, 3)),
    Field(&C12gOXA::mCtrlAudioDisembedGroup, "_ctrlAudioDisembedGroup", Bits(5, 0xC0), 0,
          Range(0, 3)),
    Flag(&C12gOXA::mCtrlAudioEmbedCh12, "_ctrlAudioEmbedCh12", Bits(5, 0x01), true),
    Flag(&C12gOXA::mCtrlAudioEmbedCh34, "_ctrlAudioEmbedCh34", Bits(5, 0x02), true),
    Field(&C12gOXA::mCtrlAudioLevel, "_ctrlAudioLevel", Bits(6, 0x30), 0, Range(0, 3)),
    Flag(&C12gOXA::mCtrlAudioPassAnc, "_ctrlAudioPassAnc", Bits(6, 0x01), true),
    OX12G_GENERATOR_FIELDS(C12gOXA),
};
static_assert(IsSoundFieldTable(k12gOXAFields, C12gAudioBlock::kBlockSize));

// The SRC modes share byte 7 as bit pairs the block packs itself.
constexpr CBlockField k12gOXFields[] = {
    OX12G_INPUT_FIELDS(C12gOX),
    Field(&C12gOX::mCtrlAudioEmbedGroup, "_ctrlAudioEmbedGroup", Bits(5, 0x20), 0, Range(0, 1)),
    Field(&C12gOX::mCtrlAudioDisembedGroup, "_ctrlAudioDisembedGroup", Bits(5, 0x80), 0,
          Range(0, 1)),
    Flag(&C12gOX::mCtrlAudioEmbedCh12, "_ctrlAudioEmbedCh12", Bits(5, 0x01), true),
    Flag(&C12gOX::mCtrlAudioEmbedCh34, "_ctrlAudioEmbedCh34", Bits(5, 0x02), true),
    Flag(&C12gOX::mCtrlAudioEmbedCh56, "_ctrlAudioEmbedCh56", Bits(5, 0x04), true),
    Flag(&C12gOX::mCtrlAudioEmbedCh78, "_ctrlAudioEmbedCh78", Bits(5, 0x08), true),
    Field(&C12gOX::mCtrlAudioLevel, "_ctrlAudioLevel", Bits(6, 0x30), 0, Range(0, 3)),
    Flag(&C12gOX::mCtrlAudioPassAnc, "_ctrlAudioPassAnc", Bits(6, 0x01), true),
    Field(&C12gOX::mSrcCh12, "_srcCh12", kNotOnWire, 0, Range(0, 2)),
    Field(&C12gOX::mSrcCh34, "_srcCh34", kNotOnWire, 0, Range(0, 2)),
    Field(&C12gOX::mSrcCh56, "_srcCh56", kNotOnWire, 0, Range(0, 2)),
    Field(&C12gOX::mSrcCh78, "_srcCh78", kNotOnWire, 0, Range(0, 2)),
    OX12G_GENERATOR_FIELDS(C12gOX),
    // What the converter keeps here goes back as it came; no preset holds it.
    Field(&C12gOX::mBlockByte14, nullptr, Bits(14, 0xFF), 0, Range(0, 255)).KeptOnReset(),
};
static_assert(IsSoundFieldTable(k12gOXFields, C12gAudioBlock::kBlockSize));

#undef OX12G_INPUT_FIELDS
#undef OX12G_GENERATOR_FIELDS

constexpr int kSrcByte = 7;

bool Bit(uint8 byte, int bit)
{
    return (byte >> bit) & 1;
}
} // namespace

void C12gAudioStatus::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    mSdiInPresent = Bit(r[5], 7);
    mSdiInStandard = (r[5] >> 4) & 0x07;
    mSdiInRate = r[5] & 0x0F;
    mSdiInStatusBit7 = Bit(r[6], 7);
    mSdiInStatusBit6 = Bit(r[6], 6);
    mSdiInFrameRateFlag = Bit(r[6], 5);
    mSdiInLevelB = Bit(r[6], 4);
    mSdiInLinkMode = r[6] & 0x07;
    mOutGroups = uint8(r[11] >> 4);
    mSdiInGroups = uint8(r[11] & 0x0F);
    mStatusByte12High = uint8(r[12] >> 4);
    mAesInPairs = uint8(r[12] & 0x0F);
    mSfpInGroups = uint8(r[13] & 0x0F);
    mSfpInPresent = Bit(r[15], 7);
    mSfpInStandard = (r[15] >> 4) & 0x07;
    mSfpInRate = r[15] & 0x0F;
    mSfpInStatusBit7 = Bit(r[16], 7);
    mSfpInStatusBit6 = Bit(r[16], 6);
    mSfpInFrameRateFlag = Bit(r[16], 5);
    mSfpInLevelB = Bit(r[16], 4);
    mSfpInLinkMode = r[16] & 0x07;
    mControlLocked = Bit(r[18], 7);
    mHancPassUnsupported = Bit(r[18], 3);
    mStatusByte19 = r[19];
    mSdiInAltValid = Bit(r[24], 7);
    mSdiInAltStandard = (r[24] >> 4) & 0x07;
    mSdiInAltRate = r[24] & 0x0F;
    mSdiInAltBit5 = Bit(r[25], 5);
    mSdiInAltBit4 = Bit(r[25], 4);
    mSdiInBitDepth = (r[25] >> 2) & 0x03;
    mSdiInSampling = r[25] & 0x03;
    mSfpInAltValid = Bit(r[26], 7);
    mSfpInAltStandard = (r[26] >> 4) & 0x07;
    mSfpInAltRate = r[26] & 0x0F;
    mSfpInAltBit5 = Bit(r[27], 5);
    mSfpInAltBit4 = Bit(r[27], 4);
    mSfpInBitDepth = (r[27] >> 2) & 0x03;
    mSfpInSampling = r[27] & 0x03;
    mSelectedInputSdi = Bit(r[57], 7);
    mSdiInColorimetry = (r[58] >> 6) & 0x03;
    mSdiInTransfer = (r[58] >> 4) & 0x03;
    mSfpInColorimetry = (r[58] >> 2) & 0x03;
    mSfpInTransfer = r[58] & 0x03;
}

void C12gAudioBlock::StreamOutFPGA(CCommProtocol&) const
{
    // These converters take their block by the configuration command only.
}

C12gOXA::C12gOXA(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C12gAudioBlock(engine, fpgaId, blockId, k12gOXAFields)
{
    ClearToFactoryDefaults();
}

C12gOX::C12gOX(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : C12gAudioBlock(engine, fpgaId, blockId, k12gOXFields)
{
    ClearToFactoryDefaults();
}

void C12gOX::Pack(uint8* bytes) const
{
    C12gAudioBlock::Pack(bytes);
    const int32 modes[4] = {mSrcCh12, mSrcCh34, mSrcCh56, mSrcCh78};
    for (int pair = 0; pair < 4; ++pair)
        bytes[kSrcByte] |= AesSrc::ModeBits(modes[pair], pair);
}

void C12gOX::Unpack(const uint8* bytes)
{
    C12gAudioBlock::Unpack(bytes);
    int32* modes[4] = {&mSrcCh12, &mSrcCh34, &mSrcCh56, &mSrcCh78};
    for (int pair = 0; pair < 4; ++pair)
        *modes[pair] = AesSrc::ModeOf(bytes[kSrcByte], pair);
}
