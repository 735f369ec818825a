/*
 * Maps the converter's settings to bytes, presets and factory values through one table, and reads
 * its status registers through a second. CFieldBlock does the work for the fields in the first
 * table; the methods here add what it leaves out: the preset version, the saved gamut, the HDR
 * switch's preset key and the 6G flag derived from byte 4. Save and LoadOwnKeys must stay in step,
 * since the stored version decides how the HDR switch is read back. A status reading goes through
 * the family's parser first and then through the second table.
 */
#include "models/pav4kplus/pav4kplusblock.h"

#include <QSettings>

#include "models/common/gamut.h"
#include "models/common/savedgamut.h"
#include "models/common/statusfield.h"

namespace
{
// In preset-key order; the version, the saved gamut texts and "_HdrEnabled"
// are kept by the block's own Save and Load.
constexpr CBlockField kPav4kPlusFields[] = {
    Field(&CPav4kPlus::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CPav4kPlus::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 3))
        .Named("Input > Bit Depth"),
    Field(&CPav4kPlus::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CPav4kPlus::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1))
        .Named("Input > RGB Range"),
    Field(&CPav4kPlus::mInputVideoRGBRange_0x04, "_inputVideoRGBRange_0x04", Bits(1, 0x80), 1,
          Range(0, 1))
        .Named("Input > RGB Range (second bit)"),
    // The list skips link mode 3; a preset's 3 loads as the factory value.
    Field(&CPav4kPlus::mInputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Choices({0, 1, 2, 4, 5}))
        .Named("Input > 3G-B Mode"),
    Field(&CPav4kPlus::mInputMapping, "_inputMapping", Bits(2, 0x03), 0, Range(0, 2))
        .Named("Input > Mapping"),
    // 4:2:0 (4) takes a third bit, in byte 4.
    Field(&CPav4kPlus::mOutputVideoFormat, "_outputVideoFormat", Bits(3, 0x0C), 0, Range(0, 4))
        .SplitTo(Bits(4, 0x02))
        .Named("Output > Color Space"),
    Field(&CPav4kPlus::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 3))
        .Named("Output > Bits Per Pixel"),
    Field(&CPav4kPlus::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("Output > RGB Range"),
    Field(&CPav4kPlus::mOutputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    // Read from the 4:2:0 bit by Unpack, never written from here.
    Field(&CPav4kPlus::mOutput6GDisabled, "_output6GDisabled", kNotOnWire, 0, Range(0, 1))
        .KeptOnReset()
        .Reported()
        .Named("Output > 6G (reported)"),
    Field(&CPav4kPlus::mVideoSource, "_videoSource", Bits(1, 0x07), 0, Range(0, 7))
        .Named("Input > Video Source"),
    Field(&CPav4kPlus::mOutputVideo2K, "_outputVideo2K", Bits(4, 0x0C), 0, Range(0, 2))
        .Named("Output > 4K/2K Crop"),
    Field(&CPav4kPlus::mOutputUHDFrameSpec, "_outputUHDFrameSpec", Bits(4, 0x60), 0, Range(0, 2))
        .Named("Output > HDMI 1.4/2.0"),
    Field(&CPav4kPlus::mOutputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0, Range(-13, 112))
        .Signed()
        .Named("Audio > Audio Offset In Frames"),
    Field(&CPav4kPlus::mInputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,
          Range(0, 1))
        .Named("Audio > Channel Source"),
    Flag(&CPav4kPlus::mInputAudioFollowVideo, "_inputAudioFollowVideo", Bits(7, 0x02), false)
        .Named("Audio > Input Source"),
    Field(&CPav4kPlus::mInputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 3))
        .Named("Audio > Channel Source (SDI)"),
    Field(&CPav4kPlus::mOutputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 0, Range(0, 2))
        .Named("Audio > Output Channel Count"),
    MetadataWord(&CPav4kPlus::mMaxDispLum, "_maxDispLum", 32, 1000)
        .Named("HDR Metadata > Custom HDMI Metadata > DM Lum. max"),
    MetadataWord(&CPav4kPlus::mMinDispLum, "_minDispLum", 34, 5)
        .Named("HDR Metadata > Custom HDMI Metadata > DM Lum. min"),
    MetadataWord(&CPav4kPlus::mMaxCll, "_maxCll", 36, 1000)
        .Named("HDR Metadata > Custom HDMI Metadata > CLL"),
    MetadataWord(&CPav4kPlus::mMaxFall, "_maxFall", 38, 400)
        .Named("HDR Metadata > Custom HDMI Metadata > FALL"),
    Flag(&CPav4kPlus::mHdrEnabled, nullptr, Bits(4, 0x80), false),
    Field(&CPav4kPlus::mHdrMode, "_hdrMode", Bits(13, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > Output Overrides > SDR/HDR"),
    Field(&CPav4kPlus::mColorimetry, "_colorimetry", Bits(13, 0x0E), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > Output Overrides > Colorimetry"),
    Field(&CPav4kPlus::mEotf, "_Eotf", Bits(14, 0x07), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > Output Overrides > SDR/HDR (EOTF)"),
    Field(&CPav4kPlus::mHdrMetaSource, "_hdrMetaSource", Bits(13, 0x10), 0, Range(0, 1))
        .Named("HDR Metadata > Output Overrides > HDMI Metadata"),
    Flag(&CPav4kPlus::mOpaqueFlag, nullptr, Bits(4, 0x10), false),
    // DCI-P3 primaries (green, blue, red) and the D65 white point.
    MetadataWord(&CPav4kPlus::mDigitalPrimariesX0, nullptr, 16, 13250),
    MetadataWord(&CPav4kPlus::mDigitalPrimariesY0, nullptr, 18, 34500),
    MetadataWord(&CPav4kPlus::mDigitalPrimariesX1, nullptr, 20, 7500),
    MetadataWord(&CPav4kPlus::mDigitalPrimariesY1, nullptr, 22, 3000),
    MetadataWord(&CPav4kPlus::mDigitalPrimariesX2, nullptr, 24, 34000),
    MetadataWord(&CPav4kPlus::mDigitalPrimariesY2, nullptr, 26, 16000),
    MetadataWord(&CPav4kPlus::mWhitePointX, nullptr, 28, 15635),
    MetadataWord(&CPav4kPlus::mWhitePointY, nullptr, 30, 16450),
};
// A table that fails the check against the block size stops the build. Each entry ties a member to
// a byte and a mask: bit depth 2 under mask 0x60 of byte 0 is 0x40, and an audio offset of -13
// fills byte 8 as 0xF3. Output format 4 is binary 100, so its low two bits leave byte 3's 0x0C
// clear and the third sets 0x02 in byte 4. Primaries count in steps of 0.00002: 13250 is 0.265.
// Entries with a null key have no preset key of their own in this table.
static_assert(IsSoundFieldTable(kPav4kPlusFields, CPav4kPlus::kBlockSize));

// The status registers but those the family shares (CHdmi4kStatus's), in
// register order.
constexpr CStatusField<CPav4kPlus> kPav4kPlusStatus[] = {
    StatusField(&CPav4kPlus::mInputRGBRangeStatus, Bits(64, 0x80)),
    StatusField(&CPav4kPlus::mHdmi20Status, Bits(70, 0x80)),
    StatusField(&CPav4kPlus::mHdmiLineRateStatus, Bits(70, 0x3F)),
    StatusField(&CPav4kPlus::mAudioSdiStatus, Bits(79, 0x30)),
    StatusField(&CPav4kPlus::mAudioUpperChannelsStatus, Bits(79, 0x01)),
    StatusField(&CPav4kPlus::mOutputColorimetryStatus, Bits(80, 0x0E)),
    StatusField(&CPav4kPlus::mOutputEotfStatus, Bits(81, 0x07)),
    StatusField(&CPav4kPlus::mAudioDataMode, Bits(121, 0x60)),
    StatusField(&CPav4kPlus::mAudioDataType, Bits(121, 0x1F)),
    StatusField(&CPav4kPlus::mAudioCompressed, Bits(122, 0x80)),
    StatusField(&CPav4kPlus::mSdiInEotf, 0, Bits(123, 0xC0)),
    StatusField(&CPav4kPlus::mSdiInColorimetry, 0, Bits(123, 0x07)),
    StatusField(&CPav4kPlus::mSdiInEotf, 1, Bits(124, 0xC0)),
    StatusField(&CPav4kPlus::mSdiInColorimetry, 1, Bits(124, 0x07)),
    StatusField(&CPav4kPlus::mSdiInEotf, 2, Bits(125, 0xC0)),
    StatusField(&CPav4kPlus::mSdiInColorimetry, 2, Bits(125, 0x07)),
    StatusField(&CPav4kPlus::mSdiInEotf, 3, Bits(126, 0xC0)),
    StatusField(&CPav4kPlus::mSdiInColorimetry, 3, Bits(126, 0x07)),
};
// The build stops if an entry reads a bit the family's parser already reads, so a register bit has
// one owner. The four SDI inputs use bytes 123 to 126, one each: 0x83 in byte 124 gives input 2
// (index 1) EOTF 2 from the top two bits and colorimetry 3 from the low three.
static_assert(IsSoundStatusTable(kPav4kPlusStatus) && ReadsNoFamilyBit(kPav4kPlusStatus));
// The preset's HDR switch, which no control of the panel sets on its own.
const char* const kHdrEnabledName = "HDR Enable";

} // namespace

CPav4kPlus::CPav4kPlus(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kPav4kPlusFields)
{
    // Run from this constructor because the base constructor cannot reach this class's version,
    // which also resets the saved gamut.
    ClearToFactoryDefaults();
}

// The saved gamut is not in the field table, so resetting the fields alone would leave the old
// custom gamut behind. The 6G flag is marked to be kept, as it reports a reading and is not a
// setting.
void CPav4kPlus::ClearToFactoryDefaults()
{
    CFieldBlock::ClearToFactoryDefaults();
    ResetSavedGamut(*this);
}

// The result is true in every case; QSettings reports write errors through its own status().
bool CPav4kPlus::Save(QSettings& settings) const
{
    // LoadOwnKeys reads the HDR switch as a number only for versions above 1, so kPresetVersion
    // must stay above 1. Under version 1 the stored 1 would be taken as text and match neither T
    // nor F.
    settings.setValue(QStringLiteral("VERSION"), kPresetVersion);
    CFieldBlock::Save(settings);
    SaveSavedGamut(*this, settings);
    // The table gives this member no preset key, so without this line the HDR switch would be
    // missing from the preset.
    settings.setValue(QStringLiteral("_HdrEnabled"), mHdrEnabled ? 1 : 0);
    return true;
}

void CPav4kPlus::LoadOwnKeys(QSettings& settings)
{
    // A preset without a version counts as 0 and so takes the older, textual reading of the HDR
    // switch.
    const int version = settings.value(QStringLiteral("VERSION"), 0).toInt();
    // Done before the HDR key is looked at, since the early return below would otherwise skip the
    // gamut.
    LoadSavedGamut(*this, settings, SavedGamutLoad::TextsAndMetadata);

    const QString hdrKey = QStringLiteral("_HdrEnabled");
    // On this return mHdrEnabled keeps the value it had before the load.
    if (!CountPresetKey(settings, hdrKey, kHdrEnabledName))
        return;
    if (version > 1)
    {
        // Any number but 0 is on; a text that is not a number is off.
        bool isNumber = false;
        mHdrEnabled = settings.value(hdrKey).toInt(&isNumber) != 0;
        // toInt gives 0 on failure, so the switch is already off here; this only reports the text
        // that was replaced by 0.
        if (!isNumber)
            CountReplacedPresetValue(settings, hdrKey, kHdrEnabledName,
                                     settings.value(hdrKey).toString(), 0);
    }
    else
    {
        // Older presets hold "true" or "false"; only those first letters count.
        const QString hdr = settings.value(hdrKey).toString().toUpper();
        // The text was upper-cased above, so "true", "True" and "T" all switch HDR on.
        if (hdr.startsWith(QLatin1Char('T')))
            mHdrEnabled = true;
        else if (hdr.startsWith(QLatin1Char('F')))
            mHdrEnabled = false;
        else
            CountReplacedPresetValue(settings, hdrKey, kHdrEnabledName,
                                     settings.value(hdrKey).toString(), 0);
    }
}

void CPav4kPlus::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    // The same bit is the third bit of the output format, so the flag is 1 exactly when that bit
    // is set. With byte 4 at 0x82, HDR on plus this bit, the shift gives 0x41 and the mask leaves
    // 1. The table marks the flag as not on the wire, so it has to be derived here.
    mOutput6GDisabled = (bytes[4] >> 1) & 1;
}

// Null leaves the last reading in place. Otherwise the array must reach at least byte 126, the
// highest one the status table reads.
void CPav4kPlus::ParseHardwareStatusRegisters(const unsigned char* registers)
{
    if (!registers)
        return;
    ParseHdmi4kStatus(registers);
    ReadStatusFields(*this, kPav4kPlusStatus, registers);
}

// Index 3 is the block's byte 0 and index 42 its byte 39, the second byte of the last metadata
// word at 38; anything outside reads as 0. The test must come before the subtraction, as index 2
// would wrap to 65535 in the cast. A longer block needs the upper limit raised with it.
unsigned char CPav4kPlus::GetConfigByte(unsigned short index) const
{
    if (index < 3 || index > 42)
        return 0;
    return CFieldBlock::GetConfigByte(uint16(index - 3));
}

// Ties the shared lookup to this block type; the key is passed on unchanged, so how an unknown key
// is answered is settled there.
QString GetSavedGamutStringPav4kPlus(const CPav4kPlus& block, const QString& key)
{
    return GetSavedGamutString(block, key);
}
