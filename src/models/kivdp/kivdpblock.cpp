/*
 * Places the KIV-DP's own switches in block byte 38 and joins them to the rows shared by the
 * rotating scan converters; the static asserts check the tables while compiling. A read-back takes
 * two steps. The base class brings in the settings, then the measured image supplies the two
 * SDI-output flags, which have no row in the settings table.
 */
#include "models/kivdp/kivdpblock.h"

#include <array>

#include "protocol/commprotocol.h"

namespace
{

using namespace RotatingScanFields;
using Rows = Shared<4>; // factory genlock: Ref In

// The three audio masks form one choice: 0x08 alone is the panel's entry 1, 0x08 with 0x01 entry
// 2, 0x08 with 0x02 entry 3. With 0x08 clear the panel shows entry 0 whatever the other two hold.
constexpr CBlockField kDpFields[] = {
    Switch(&CKivDp::mEdidSwitch, "_edidSwitch", Bits(38, 0x10), true)
        .Named("Genlock > EDID Flow Through"),
    Switch(&CKivDp::mAudioDpSelectIndexControl, "_audioDpSelectIndexControl", Bits(38, 0x08), false)
        .Named("Audio > DP Audio Select"),
    Switch(&CKivDp::mAudioDpAnalogAndDP, "_audioDpAnalogAndDP", Bits(38, 0x02), false)
        .Named("Audio > Embed into DP (Analog and DP)"),
    Switch(&CKivDp::mAudioDpAnalogOnly, "_audioDpAnalogOnly", Bits(38, 0x01), false)
        .Named("Audio > Embed into DP (Analog Only)"),
};
constexpr auto kKivDpFields = Rows::With(kDpFields);
static_assert(IsSoundFieldTable(CFieldTable(kKivDpFields.data(), kKivDpFields.size()),
                                CKivDp::kBlockSize));

// The SDI outputs the converter turned off, in its measured image.
constexpr CStatusField<CKivDp> kKivDpMeasuredRows[] = {
    StatusField(&CKivDp::mLiveSdiOutDisabledA, Bits(15, 0x20)),
    StatusField(&CKivDp::mLiveSdiOutDisabledB, Bits(15, 0x80)),
};
static_assert(IsSoundStatusTable(kKivDpMeasuredRows));
static_assert(ShareNoBit(kKivDpMeasuredRows, kRotatingMeasuredRows));

} // namespace

CKivDp::CKivDp(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CRotatingScanBlock(engine, fpgaId, blockId, kBlockSize,
                         CFieldTable(kKivDpFields.data(), kKivDpFields.size()), 0xFF,
                         Choices(kGenlockSources))
{
    // Done here because this class's members get their initial values only after the base
    // constructor has finished.
    ClearToFactoryDefaults();
}

int CKivDp::StreamIn(const CCommProtocol& protocol)
{
    if (CScanBlock::StreamIn(protocol) == 0)
        return 0;
    std::array<uint8, kMeasuredSize> live{};
    // A failed measured read leaves both flags at their last values and does not fail the block,
    // whose settings have already arrived.
    if (ReadMeasuredImage(protocol, live.data(), kMeasuredSize))
        ReadStatusFields(*this, kKivDpMeasuredRows, live.data());
    return kBlockSize;
}
