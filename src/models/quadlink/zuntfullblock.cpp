#include "models/quadlink/zuntfullblock.h"

namespace
{
// In preset-key order; bit depths, sampling and scan travel in the block
// but not in presets. The ZUNT's input and output bytes sit one byte later
// here, and the video source has three bits. Each keyed setting takes the
// values its control offers; a preset's other values load as the factory
// value.
constexpr CBlockField kZuntFullFields[] = {
    Field(&CZuntFull::mInCtrl2SI, "_inCtrl2SI", Bits(1, 0x30), 0, Range(0, 2))
        .Named("Input > Input Mapping"),
    Field(&CZuntFull::mInCtrlVidSrc, "_inCtrlVidSrc", Bits(1, 0x07), 0, Range(0, 7))
        .Named("Input > Input SDI"),
    Field(&CZuntFull::mOutCtrl2SI, "_outCtrl2SI", Bits(5, 0x60), 0, Range(0, 2))
        .Named("Output > Output Mapping"),
    Field(&CZuntFull::mOutCtrlDA, "_outCtrlDA", Bits(5, 0x10), 0, Range(0, 1))
        .Named("Output > DA Function"),
    Field(&CZuntFull::mOutCtrlPhysLink, "_outCtrlPhysLink", Bits(5, 0x0C), 0, Range(0, 3))
        .Named("Output > Output SDI"),
    Field(&CZuntFull::mOutCtrl3GLvl, "_outCtrl3GLvl", Bits(5, 0x03), 0, Range(0, 2))
        .Named("Output > 3G-SDI Mode"),
    Field(&CZuntFull::mFrc, "_frc", Bits(6, 0x30), 0, Range(0, 2)).Named("Output > Frame Rate"),
    Field(&CZuntFull::mInCtrlBitDepth, nullptr, Bits(1, 0xC0), 0, Range(0, 3)),
    Field(&CZuntFull::mInCtrlVidScan, nullptr, Bits(2, 0x30), 0, Range(0, 3)),
    Field(&CZuntFull::mInCtrlSampStr, nullptr, Bits(2, 0x07), 0, Range(0, 7)),
    Field(&CZuntFull::mOutCtrlBitDepth, nullptr, Bits(6, 0xC0), 0, Range(0, 3)),
    Field(&CZuntFull::mOutCtrlScan, nullptr, Bits(6, 0x08), 0, Range(0, 1)),
    Field(&CZuntFull::mOutCtrlSampStr, nullptr, Bits(6, 0x07), 0, Range(0, 7)),
};
static_assert(IsSoundFieldTable(kZuntFullFields, CZuntFull::kBlockSize));
} // namespace

CZuntFull::CZuntFull(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CQuadLinkBlock(engine, fpgaId, blockId, kBlockSize, kZuntFullFields)
{
    ClearToFactoryDefaults();
}
