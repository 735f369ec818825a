/*
 * Describes the settings block of both converters: where each setting sits in the six bytes, its
 * default and range, and how its values map to menu items. CFieldBlock works from the kZebFields
 * table, which the constructor hands to it. The A/V flag has no preset key in that table, so Save
 * and LoadOwnKeys handle it by hand. The menu maps are separate data for the panels' combo boxes.
 */
#include "models/zebfamily/zebfamilyblock.h"

#include <QLatin1String>
#include <QSettings>

namespace ZebMenus
{
namespace
{
// Each array is indexed by the converter's value and holds the menu index. Value 0 of the output
// format is item 2 and value 7 is item 1; the other way, ZebMenuMap::ModeOf finds item 0 at value
// 1.
constexpr int kVidOutFormatIndex[] = {2, 0, 3, 4, 5, 6, 7, 1};
constexpr int kGenlockIndex[] = {2, 1, 3, 0};
constexpr int kUpconvertIndex[] = {2, 0, 1, 3, 4};
constexpr int kDownconvertIndex[] = {4, 0, 1, 2, 3};
constexpr int kAspectConvertIndex[] = {1, 2, 3, 4, 5, 0};
constexpr int kSameIndex[] = {0, 1, 2, 3, 4, 5, 6, 7};
} // namespace

// After the array come its count, the item for an unknown value and the value for an unknown item.
// The last two name one choice, the factory value: here value 9 shows item 4, and item -1 gives
// value 3.
const ZebMenuMap kVidOutFormat{kVidOutFormatIndex, 8, 4, 3};
const ZebMenuMap kGenlock{kGenlockIndex, 4, 0, 3};
const ZebMenuMap kUpconvert{kUpconvertIndex, 5, 1, 2};
const ZebMenuMap kDownconvert{kDownconvertIndex, 5, 0, 1};
const ZebMenuMap kAspectConvert{kAspectConvertIndex, 6, 0, 5};
// The count, not the array's length, sets the limit: value 3 is out of range here and shows item
// 0.
const ZebMenuMap kLossOfInput{kSameIndex, 3, 0, 0};
const ZebMenuMap kHdmiProtocol{kSameIndex, 3, 0, 0};
const ZebMenuMap kHdmiColorSpace{kSameIndex, 4, 0, 0};
const ZebMenuMap kHdmiColorRange{kSameIndex, 3, 0, 0};
const ZebMenuMap kAnalogAudioOut{kSameIndex, 8, 0, 0};
const ZebMenuMap kHdmiAudioOut{kSameIndex, 3, 0, 0};
} // namespace ZebMenus

namespace
{
constexpr char kAvSyncKey[] = "_avSync";
constexpr char kAvSyncName[] = "Audio > A/V Offset";

// In preset-key order; _avSync, saved as a boolean, is written last by Save.
constexpr CBlockField kZebFields[] = {
    Field(&CZebFamilyBlock::mVidOutFormat, "_vidOutFormat", Bits(0, 0x07), 3, Range(0, 7))
        .Named("Video > Output Format"),
    Flag(&CZebFamilyBlock::mAdd32Pulldown, "_add32Pulldown", Bits(0, 0x08), false)
        .Named("Video > Add 3:2 Pulldown"),
    Field(&CZebFamilyBlock::mGenlockMode, "_genlockMode", Bits(3, 0x03), 3, Range(0, 3))
        .Named("Video > Genlock"),
    Field(&CZebFamilyBlock::mUpconvertMode, "_upconvertMode", Bits(2, 0x38), 2, Range(0, 4))
        .Named("Video > Up Convert"),
    Field(&CZebFamilyBlock::mDownconvertMode, "_downconvertMode", Bits(2, 0x07), 1, Range(0, 4))
        .Named("Video > Down Convert"),
    Field(&CZebFamilyBlock::mAspectConvertMode, "_aspectConvertMode", Bits(3, 0xE0), 5, Range(0, 5))
        .Named("Video > Aspect Convert"),
    Field(&CZebFamilyBlock::mHdmiProtocol, "_hdmiProtocol", Bits(1, 0x03), 0, Range(0, 2))
        .Named("HDMI > Protocol"),
    Field(&CZebFamilyBlock::mHdmiColorSpace, "_hdmiColorSpace", Bits(1, 0x0C), 0, Range(0, 3))
        .Named("HDMI > Color Space"),
    Field(&CZebFamilyBlock::mHdmiColorRange, "_hdmiColorRange", Bits(1, 0x30), 0, Range(0, 2))
        .Named("HDMI > RGB Range"),
    Field(&CZebFamilyBlock::mAnalogAudioOut, "_analogAudioOut", Bits(4, 0x07), 0, Range(0, 7))
        .Named("Audio > Analog Audio"),
    Field(&CZebFamilyBlock::mHdmiAudioOut, "_hdmiAudioOut", Bits(4, 0x18), 0, Range(0, 2))
        .Named("Audio > HDMI Audio"),
    Field(&CZebFamilyBlock::mLossOfInputMode, "_lossOfInputMode", Bits(3, 0x18), 0, Range(0, 2))
        .Named("Video > Loss Of Input"),
    Field(&CZebFamilyBlock::mOutputAudioDelay, "_outputAudioDelay", Bits(5, 0x0F), 0, Range(0, 15))
        .Named("Video > Mute Delay (Seconds)"),
    Flag(&CZebFamilyBlock::mAvSync, nullptr, Bits(4, 0x20), false),
};
static_assert(IsSoundFieldTable(kZebFields, CZebFamilyBlock::kBlockLength));
} // namespace

CZebFamilyBlock::CZebFamilyBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockLength, kZebFields)
{
    // Runs after the member initialisers; values set from CFieldBlock's constructor would be
    // overwritten by them.
    ClearToFactoryDefaults();
}

CZebFamilyBlock::~CZebFamilyBlock() = default;

bool CZebFamilyBlock::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    settings.setValue(QLatin1String(kAvSyncKey), mAvSync);
    return true;
}

void CZebFamilyBlock::LoadOwnKeys(QSettings& settings)
{
    // "true", "false" or a number, any but 0 on; a missing key or another
    // text keeps the factory value.
    if (!CountPresetKey(settings, QLatin1String(kAvSyncKey), kAvSyncName))
        return;
    // The texts "2" and "-1" both mean on and "0" means off; "1.5" is no integer, so it is counted
    // as replaced.
    const QString text = settings.value(QLatin1String(kAvSyncKey)).toString();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        mAvSync = number != 0;
    else if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        mAvSync = true;
    else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        mAvSync = false;
    else
        CountReplacedPresetValue(kAvSyncName, text);
}
