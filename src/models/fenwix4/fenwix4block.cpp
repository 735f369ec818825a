/*
 * Describes the settings block as a table that gives each member its preset key, bits, default,
 * range and display name, and hands that table to CFieldBlock, which works on the members through
 * it.
 */
#include "models/fenwix4/fenwix4block.h"

namespace
{
// In preset-key order; byte 4 is always sent as 0.
constexpr CBlockField kFenwix4Fields[] = {
    Field(&CFenwix4::mFocus, "_focus", Bits(0, 0x20), 0, Range(0, 1)).Named("Video > Focus"),
    Field(&CFenwix4::mGraticule, "_graticule", Bits(0, 0x10), 0, Range(0, 1))
        .Named("Video > Graticule"),
    Field(&CFenwix4::mPullDown3to2, "_pullDown3to2", Bits(0, 0x08), 1, Range(0, 1))
        .Named("3:2 Pull-Down"),
    Field(&CFenwix4::mVidOutStd, "_vidOutStd", Bits(0, 0x07), 0, Range(0, 7))
        .Named("Video Output Standard"),
    Field(&CFenwix4::mAnalogOutPALM, "_analogOutPALM", Bits(1, 0x40), 0, Range(0, 1))
        .Named("Analog Output PAL-M"),
    Field(&CFenwix4::mAnalogOutColorDiff, "_analogOutColorDiff", Bits(1, 0x20), 0, Range(0, 1))
        .Named("Analog Output > Color Space (Color Difference)"),
    Field(&CFenwix4::mAnalogOutPedestal, "_analogOutPedestal", Bits(1, 0x08), 0, Range(0, 1))
        .Named("Analog Output > Pedestal"),
    Field(&CFenwix4::mAnalogOutColorSpace, "_analogOutColorSpace", Bits(1, 0x04), 0, Range(0, 1))
        .Named("Analog Output > Color Space"),
    Field(&CFenwix4::mAnalogOutFormat, "_analogOutFormat", Bits(1, 0x02), 0, Range(0, 1))
        .Named("Analog Output > Format"),
    Field(&CFenwix4::mDownconvertMode, "_downconvertMode", Bits(2, 0x07), 1, Range(0, 4))
        .Named("Video > HD Down Convert"),
    Field(&CFenwix4::mAspectConvertMode, "_aspectConvertMode", Bits(3, 0xE0), 5, Range(0, 5))
        .Named("Video > SD Aspect Convert"),
};
// A mask can hold more than its range allows: three bits reach 7, but the down-conversion stops at
// 4 and the aspect conversion at 5.
static_assert(IsSoundFieldTable(kFenwix4Fields, CFenwix4::kBlockLength));
} // namespace

CFenwix4::CFenwix4(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockLength, kFenwix4Fields)
{
    // The table's defaults repeat the header's initialisers, so change both together. They put
    // 0x08 in byte 0, 0x01 in byte 2 and 5 << 5 = 0xA0 in byte 3.
    ClearToFactoryDefaults();
}

CFenwix4::~CFenwix4() = default;
