#include "models/fenwix4/fenwix4block.h"

namespace
{
// In preset-key order; byte 4 is always sent as 0.
constexpr CBlockField kFenwix4Fields[] = {
    Field(&CFenwix4::mFocus, "_focus", Bits(0, 0x20), 0, Range(0, 1)),
    Field(&CFenwix4::mGraticule, "_graticule", Bits(0, 0x10), 0, Range(0, 1)),
    Field(&CFenwix4::mPullDown3to2, "_pullDown3to2", Bits(0, 0x08), 1, Range(0, 1)),
    Field(&CFenwix4::mVidOutStd, "_vidOutStd", Bits(0, 0x07), 0, Range(0, 7)),
    Field(&CFenwix4::mAnalogOutPALM, "_analogOutPALM", Bits(1, 0x40), 0, Range(0, 1)),
    Field(&CFenwix4::mAnalogOutColorDiff, "_analogOutColorDiff", Bits(1, 0x20), 0, Range(0, 1)),
    Field(&CFenwix4::mAnalogOutPedestal, "_analogOutPedestal", Bits(1, 0x08), 0, Range(0, 1)),
    Field(&CFenwix4::mAnalogOutColorSpace, "_analogOutColorSpace", Bits(1, 0x04), 0, Range(0, 1)),
    Field(&CFenwix4::mAnalogOutFormat, "_analogOutFormat", Bits(1, 0x02), 0, Range(0, 1)),
    Field(&CFenwix4::mDownconvertMode, "_downconvertMode", Bits(2, 0x07), 1, Range(0, 4)),
    Field(&CFenwix4::mAspectConvertMode, "_aspectConvertMode", Bits(3, 0xE0), 5, Range(0, 5)),
};
static_assert(IsSoundFieldTable(kFenwix4Fields, CFenwix4::kBlockLength));
} // namespace

CFenwix4::CFenwix4(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockLength, kFenwix4Fields)
{
    ClearToFactoryDefaults();
}

CFenwix4::~CFenwix4() = default;
