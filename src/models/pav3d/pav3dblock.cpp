/*
 * Describes the settings of a 3D converter as one table: each row ties a member to its preset key,
 * its bits in the three-byte block, a default, a range and a display name. The constructor hands
 * the table to CFieldBlock, so there is no packing code here. A new setting needs a member in the
 * class and a row in the table.
 */
#include "models/pav3d/pav3dblock.h"

namespace
{
// In preset-key order.
constexpr CBlockField kPav3dFields[] = {
    // The 3D mode grew past two bits after the layout was fixed: its upper
    // bits sit at the top of byte 0.
    Field(&CPav3d::mHdmi3dMode, "_hdmi3dMode", Bits(0, 0x03), CPav3d::kHdmi3dAuto, Range(0, 4))
        .SplitTo(Bits(0, 0xC0))
        .Named("Video > 3D Mode"),
    Field(&CPav3d::mInputFlipLeft, "_inputFlipLeft", Bits(0, 0x0C), CPav3d::kFlipNone, Range(0, 3))
        .Named("Video > Left Flip"),
    Field(&CPav3d::mInputFlipRight, "_inputFlipRight", Bits(0, 0x30), CPav3d::kFlipNone,
          Range(0, 3))
        .Named("Video > Right Flip"),
    Field(&CPav3d::mProtocol, "_protocol", Bits(1, 0x03), 0, Range(0, 2)).Named("Video > Protocol"),
    Field(&CPav3d::mColorSpace, "_colorSpace", Bits(1, 0x0C), 0, Range(0, 3))
        .Named("Video > Color Space"),
    Field(&CPav3d::mColorRange, "_colorRange", Bits(1, 0x30), 0, Range(0, 2))
        .Named("Video > RGB Range"),
    Field(&CPav3d::mSwapInputs, "_swapInputs", Bits(1, 0x40), 0, Range(0, 1))
        .Named("Video > Swap Inputs"),
    Field(&CPav3d::mToggleSwitch8, "_toggleSwitch8", Bits(2, 0x04), 0, Range(0, 1))
        .Named("Switch 8 Toggle"),
    Field(&CPav3d::mHdmiVideoSelect, "_hdmiVideoSelect", Bits(2, 0x03), 0, Range(0, 3))
        .Named("Video > SDI Select"),
    Field(&CPav3d::mAnalogAudioOut, "_analogAudioOut", Bits(2, 0x30), 0, Range(0, 3))
        .Named("Audio > Analog Audio"),
    Field(&CPav3d::mHdmiAudioOut, "_hdmiAudioOut", Bits(2, 0xC0), 0, Range(0, 2))
        .Named("Audio > HDMI Audio"),
    // 1 turns the synchroniser off; the panel writes 0 for on.
    Field(&CPav3d::mLrSynchronizer, "_lrSynchronizer", Bits(1, 0x80), 0, Range(0, 1))
        .SetByOne()
        .Named("Video > Synchronize L/R"),
};
// Evaluated at compile time, so a table that fails the check stops the build.
static_assert(IsSoundFieldTable(kPav3dFields, CPav3d::kBlockSize));
} // namespace

CPav3d::CPav3d(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kPav3dFields)
{
    // The class gives its members no initialisers, and the base constructor runs before their
    // lifetime begins, so they get their values here in the body.
    ClearToFactoryDefaults();
}
