/*
 * Describes the PAV-3G's settings as one constexpr table that the CFieldBlock base works from.
 * Each row ties a CPav member to its preset key, its byte and bit mask, its default, the values it
 * may take and a display name. The allowed values can be narrower than the mask: the input bit
 * depth has two bits (0x30 in byte 0) but accepts just 0, 2 and 3.
 */
#include "models/pav3g/pav3gblock.h"

namespace
{
// In preset-key order. The field order inside a byte is not the member order.
constexpr CBlockField kPavFields[] = {
    Field(&CPav::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CPav::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x30), 0, Choices({0, 2, 3}))
        .Named("Input > Bit Depth"),
    Field(&CPav::mInputVideoColor, "_inputVideoColor", Bits(0, 0x0C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CPav::mInputVideoColorRange, "_inputVideoColorRange", Bits(0, 0x40), 0, Range(0, 1))
        .Named("Input > RGB Range"),
    Field(&CPav::mInput3G_BMode, "_input3G_BMode", Bits(1, 0x03), 0, Range(0, 2))
        .Named("Input > 3G-B Mode"),
    Field(&CPav::mInputForceSingleLink, "_inputForceSingleLink", Bits(1, 0x04), 0, Range(0, 1))
        .Named("Input > Force Single Link"),
    Field(&CPav::mOutputVideoFormat, "_outputVideoFormat", Bits(2, 0x0C), 0, Range(0, 3))
        .Named("Output > Color Space"),
    Field(&CPav::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(2, 0x30), 0, Range(0, 3))
        .Named("Output > Bit Depth"),
    Field(&CPav::mOutputVideoColorRange, "_outputVideoColorRange", Bits(2, 0xC0), 0, Range(0, 2))
        .Named("Output > RGB Range"),
    Field(&CPav::mOutputVideoMode, "_outputVideoMode", Bits(2, 0x03), 0, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    Field(&CPav::mOutput2xHDChannel, "_output2xHDChannel", Bits(3, 0x10), 0, Range(0, 1))
        .Named("Output > 2xHD Channel"),
    // The converter takes the centre cut as "cut off": bit 5 set means no cut.
    Switch(&CPav::mOutput2KCenterCutIsOn, "_output2KCenterCutIsOn", Bits(3, 0x20), true)
        .Inverted()
        .Named("Output > 2K Center Cut"),
    Field(&CPav::mOutputHDMIAudioChannels, "_outputHDMIAudioChannels", Bits(3, 0x03), 0,
          Range(0, 2))
        .Named("Output > HDMI Audio"),
    Field(&CPav::mOutputAnalogAudio, "_outputAnalogAudio", Bits(3, 0x0C), 0, Range(0, 3))
        .Named("Output > Analog Audio"),
};
// Checks the table against the 4-byte block at compile time, so a row that breaks the check stops
// the build.
static_assert(IsSoundFieldTable(kPavFields, CPav::kBlockSize));
} // namespace

// The base gets the table that describes this class's own members, so rows and members must change
// together.
CPav::CPav(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kPavFields)
{
    // Needed here because the members have no initialisers and don't exist yet while the base
    // constructor runs.
    ClearToFactoryDefaults();
}
