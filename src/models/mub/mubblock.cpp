/*
 * Describes the ten MUB settings as constexpr field tables: a row ties a member to its preset key,
 * its byte and mask in the block, and the values it accepts. The MUB3's table is a copy of the
 * MUB2's with one row changed, and both are checked while compiling. The constructor passes the
 * table chosen by the derived class on to CFieldBlock.
 */
#include "models/mub/mubblock.h"

#include <array>

namespace
{
// Standard codes 5 and 7 are not offered by either twin.
constexpr CFieldChoices kMub2Standards = Choices({0, 1, 2, 3, 4, 6, 8, 9});
// The codes share byte 3 with the frame rate, four bits each: standard 13 with rate 6 makes 0xD6.
constexpr CFieldChoices kMub3Standards = Choices({0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13});

// In preset-key order.
constexpr std::array<CBlockField, 10> kMub2FieldArray = {
    Field(&CMubBlock::mOutputVideoFormat, "_outputVideoFormat", Bits(1, 0x0C), 0, Range(0, 3))
        .Named("Video > Color Space"),
    Field(&CMubBlock::mOutputVideoDeepColor, "_outputVideoDeepColor", Bits(1, 0x30), 0, Range(0, 2))
        .Named("Video > Deep Color"),
    Field(&CMubBlock::mOutputVideoColorRange, "_outputVideoColorRange", Bits(1, 0xC0), 0,
          Range(0, 2))
        .Named("Video > RGB Range"),
    Field(&CMubBlock::mOutputFormat, "_outputFormat", Bits(3, 0xF0), 0, kMub2Standards)
        .Named("Video > Standard"),
    Field(&CMubBlock::mOutputVideoMode, "_outputVideoMode", Bits(1, 0x03), 0, Range(0, 2))
        .Named("Video > HDMI/DVI"),
    Field(&CMubBlock::mOutputFrameRate, "_outputFrameRate", Bits(3, 0x0F), 0,
          Choices({0, 1, 2, 3, 4, 5, 6, 15}))
        .Named("Video > Frame Rate"),
    Field(&CMubBlock::mOutputScaling, "_outputScaling", Bits(2, 0x30), 0, Range(0, 2))
        .Named("Video > Scaling"),
    Field(&CMubBlock::mOutputSDFormat, "_outputSDFormat", Bits(0, 0x04), 0, Range(0, 1))
        .Named("Video > SD Format"),
    Field(&CMubBlock::mOutputHDMIAudioChannels, "_outputHDMIAudioChannels", Bits(2, 0x03), 0,
          Range(0, 2))
        .Named("Audio > HDMI Channel"),
    Field(&CMubBlock::mOutputAnalogAudio, "_outputAnalogAudio", Bits(2, 0x0C), 0, Range(0, 3))
        .Named("Audio > Analog Channel"),
};

constexpr std::array<CBlockField, 10> Mub3Fields()
{
    std::array<CBlockField, 10> fields = kMub2FieldArray;
    // Index 3 is the "_outputFormat" row. Moving that row, or adding one before it, means changing
    // this index too.
    fields[3] = fields[3].WithChoices(kMub3Standards);
    return fields;
}
constexpr std::array<CBlockField, 10> kMub3FieldArray = Mub3Fields();

// The first table is checked against the MUB2's 4 bytes, the second against the MUB3's 5.
static_assert(IsSoundFieldTable({kMub2FieldArray.data(), kMub2FieldArray.size()}, 4));
static_assert(IsSoundFieldTable({kMub3FieldArray.data(), kMub3FieldArray.size()},
                                CMubBlock::kMaxBlockLength));
} // namespace

// Built from a pointer into the constexpr array, which lives as long as the program.
const CFieldTable CMubBlock::kMub2Fields{kMub2FieldArray.data(), kMub2FieldArray.size()};
const CFieldTable CMubBlock::kMub3Fields{kMub3FieldArray.data(), kMub3FieldArray.size()};

CMubBlock::CMubBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length,
                     CFieldTable fields)
    : CFieldBlock(engine, fpgaId, blockId, length, fields)
{
    // Must run here, not in the base constructor: the members' own initialisers run after the base
    // and would overwrite its values.
    ClearToFactoryDefaults();
}

CMubBlock::~CMubBlock() = default;
