#include "models/quadlink/pelkblock.h"

namespace
{
// In preset-key order; bit depths and sampling travel in the block but not
// in presets. Each keyed setting takes the values its control offers; a
// preset's other values load as the factory value: the lists have no
// dual-link source and no dual output link.
constexpr CBlockField kPelkFields[] = {
    Field(&CPelk::mInCtrl2SI, "_inCtrl2SI", Bits(1, 0x30), 0, Range(0, 2))
        .Named("Input > Input Mapping"),
    Field(&CPelk::mInCtrlVidSrc, "_inCtrlVidSrc", Bits(1, 0x07), 0, Choices({0, 1, 4, 5, 6, 7}))
        .Named("Input > Input SDI"),
    Field(&CPelk::mOutCtrl2SI, "_outCtrl2SI", Bits(5, 0x60), 0, Range(0, 2))
        .Named("Output > Output Mapping"),
    Field(&CPelk::mOutCtrlDA, "_outCtrlDA", Bits(5, 0x10), 0, Range(0, 1))
        .Named("Output > DA Function"),
    Field(&CPelk::mOutCtrlPhysLink, "_outCtrlPhysLink", Bits(5, 0x0C), 0, Choices({0, 1, 3}))
        .Named("Output > Output SDI"),
    Field(&CPelk::mOutCtrl3GLvl, "_outCtrl3GLvl", Bits(5, 0x03), 0, Range(0, 2))
        .Named("Output > 3G-SDI Mode"),
    Field(&CPelk::mInCtrlBitDepth, nullptr, Bits(1, 0xC0), 0, Range(0, 3)),
    Field(&CPelk::mInCtrlSampStr, nullptr, Bits(2, 0x07), 0, Range(0, 7)),
    Field(&CPelk::mOutCtrlBitDepth, nullptr, Bits(6, 0xC0), 0, Range(0, 3)),
    Field(&CPelk::mOutCtrlSampStr, nullptr, Bits(6, 0x07), 0, Range(0, 7)),
};
static_assert(IsSoundFieldTable(kPelkFields, CPelk::kBlockSize));
} // namespace

CPelk::CPelk(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CQuadLinkBlock(engine, fpgaId, blockId, kBlockSize, kPelkFields)
{
    ClearToFactoryDefaults();
}
