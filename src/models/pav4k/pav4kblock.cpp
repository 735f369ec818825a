/*
 * Maps the PAV-4K's settings to their configuration block and to preset keys. A constant table
 * gives each wire field its bits, factory value and limits, and the base class works from it to
 * reset, save and unpack. The overrides run the base step first where there is one, then handle
 * what the table leaves out: the saved gamut texts, the HDR switch's preset key and the check for
 * bits the table does not cover. Rows with a null key are on the wire but get no preset entry from
 * the table.
 */
#include "models/pav4k/pav4kblock.h"

#include <QSettings>

#include <algorithm>
#include <vector>

#include "models/common/gamut.h"
#include "models/common/savedgamut.h"

namespace
{
// In preset-key order; the saved gamut texts and "_HdrEnabled" are kept by
// the block's own Save and Load.
constexpr CBlockField kPav4kFields[] = {
    Field(&CPav4k::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CPav4k::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 2))
        .Named("Input > Bit Depth"),
    Field(&CPav4k::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CPav4k::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1))
        .Named("Input > RGB Range"),
    // The list skips link mode 3; a preset's 3 loads as the factory value.
    Field(&CPav4k::mInputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Choices({0, 1, 2, 4, 5}))
        .Named("Input > 3G-B Mode"),
    Field(&CPav4k::mInputMapping, "_inputMapping", Bits(2, 0x03), 0, Range(0, 2))
        .Named("Input > Mapping"),
    Field(&CPav4k::mOutputVideoFormat, "_outputVideoFormat", Bits(3, 0x0C), 0, Range(0, 3))
        .Named("Output > Color Space"),
    Field(&CPav4k::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 2))
        .Named("Output > Bits Per Pixel"),
    Field(&CPav4k::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("Output > RGB Range"),
    Field(&CPav4k::mOutputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    Field(&CPav4k::mVideoSource, "_videoSource", Bits(1, 0x07), 0, Range(0, 7))
        .Named("Input > Video Source"),
    Field(&CPav4k::mOutputVideo2K, "_outputVideo2K", Bits(4, 0x0C), 0, Range(0, 2))
        .Named("Output > 4K/2K Crop"),
    Switch(&CPav4k::mOutputVideoDitherMode, "_outputVideoDitherMode", Bits(4, 0x10), false)
        .Named("Output > Color Dithering"),
    Field(&CPav4k::mOutputUHDFrameSpec, "_outputUHDFrameSpec", Bits(4, 0x40), 0, Range(0, 1))
        .Named("Output > 4K/UHD HFR Mode"),
    Field(&CPav4k::mOutputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0, Range(-13, 112))
        .Signed()
        .Named("Audio > Audio Offset In Frames"),
    Field(&CPav4k::mInputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,
          Range(0, 1))
        .Named("Audio > Input Source (Channels)"),
    Field(&CPav4k::mInputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 3))
        .Named("Audio > Input Source"),
    Field(&CPav4k::mOutputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 0, Range(0, 2))
        .Named("Audio > Output Channel Count"),
    MetadataWord(&CPav4k::mMaxDispLum, "_maxDispLum", 32, 1000)
        .Named("HDR > Display Mastering Lum. max"),
    MetadataWord(&CPav4k::mMinDispLum, "_minDispLum", 34, 5)
        .Named("HDR > Display Mastering Lum. min"),
    MetadataWord(&CPav4k::mMaxCll, "_maxCll", 36, 1000).Named("HDR > Maximum CLL"),
    MetadataWord(&CPav4k::mMaxFall, "_maxFall", 38, 400).Named("HDR > Maximum FALL"),
    Flag(&CPav4k::mHdrEnabled, nullptr, Bits(4, 0x80), false),
    Field(&CPav4k::mColorimetry, "_colorimetry", Bits(13, 0x0E), 0, Range(0, 5))
        .Named("HDR > Colorimetry"),
    Field(&CPav4k::mEotf, "_Eotf", Bits(14, 0x07), 0, Range(0, 7)).Named("HDR > EOTF"),
    Flag(&CPav4k::mOpaqueFlag, nullptr, Bits(4, 0x02), false),
    // DCI-P3 primaries (green, blue, red) and the D65 white point.
    MetadataWord(&CPav4k::mDigitalPrimariesX0, nullptr, 16, 13250),
    MetadataWord(&CPav4k::mDigitalPrimariesY0, nullptr, 18, 34500),
    MetadataWord(&CPav4k::mDigitalPrimariesX1, nullptr, 20, 7500),
    MetadataWord(&CPav4k::mDigitalPrimariesY1, nullptr, 22, 3000),
    MetadataWord(&CPav4k::mDigitalPrimariesX2, nullptr, 24, 34000),
    MetadataWord(&CPav4k::mDigitalPrimariesY2, nullptr, 26, 16000),
    MetadataWord(&CPav4k::mWhitePointX, nullptr, 28, 15635),
    MetadataWord(&CPav4k::mWhitePointY, nullptr, 30, 16450),
};
// Runs at compile time, so a row that fails the check against the block size stops the build.
static_assert(IsSoundFieldTable(kPav4kFields, CPav4k::kBlockSize));

// What the panel calls the preset's HDR switch.
const char* const kHdrEnabledName = "HDR > HDR Enable";

} // namespace

CPav4k::CPav4k(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kPav4kFields)
{
    // The wire members have no initializers in the class, so this gives them their factory values.
    // Called from a constructor, it resolves to this class's own override.
    ClearToFactoryDefaults();
    // Set here and not in ClearToFactoryDefaults: a later reset does not by itself make the panel
    // copy the converter's gamut again.
    mFirstRefresh = true;
}

void CPav4k::ClearToFactoryDefaults()
{
    CFieldBlock::ClearToFactoryDefaults();
    // The saved gamut texts have no rows in the table, so the base reset does not reach them.
    ResetSavedGamut(*this);
}

bool CPav4k::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    SaveSavedGamut(*this, settings);
    // The table row for mHdrEnabled has a null key, so without this line the switch would be
    // missing from presets. LoadOwnKeys reads the same key back.
    settings.setValue(QStringLiteral("_HdrEnabled"), mHdrEnabled);
    return true;
}

// Finds bits the table does not cover by packing the members again and comparing the result with
// the input. Byte 2, for example, keeps only mask 0x03: a read of 0x05 stores 1 and packs as 0x01,
// which differs, so the flag is set. The panel then writes the block back at its first refresh.
// The input must be at least as long as the packed block.
void CPav4k::Unpack(const uint8* bytes)
{
    // Has to come before Packed, which builds its bytes from the members filled here.
    CFieldBlock::Unpack(bytes);
    const std::vector<uint8> kept = Packed();
    mReadUnkeptBits = !std::equal(kept.begin(), kept.end(), bytes);
}

void CPav4k::LoadOwnKeys(QSettings& settings)
{
    LoadSavedGamut(*this, settings, SavedGamutLoad::TextsOnly);
    // Written as "true" or "false"; only those first letters count.
    const QString hdrKey = QStringLiteral("_HdrEnabled");
    // On false, mHdrEnabled keeps the value it had before this call.
    if (!CountPresetKey(settings, hdrKey, kHdrEnabledName))
        return;
    const QString hdr = settings.value(hdrKey).toString();
    // An empty text gives a null QChar, which matches neither letter and so ends in the last
    // branch; at(0) must not be called on an empty string.
    const QChar first = hdr.isEmpty() ? QChar() : hdr.at(0).toUpper();
    // Case does not matter: "true" and "T" switch HDR on, "False" switches it off. A text such as
    // "1" is counted as replaced and leaves mHdrEnabled alone.
    if (first == QLatin1Char('T'))
        mHdrEnabled = true;
    else if (first == QLatin1Char('F'))
        mHdrEnabled = false;
    else
        CountReplacedPresetValue(settings, hdrKey, kHdrEnabledName, hdr, 0);
}

unsigned char CPav4k::GetConfigByte(unsigned short address) const
{
    // The range check comes before the subtraction because address 0 less 3 would wrap to 65533 as
    // a uint16.
    if (address < 3 || address > 42)
        return 0;
    // Address 21 reads block byte 18, the low byte of mDigitalPrimariesY0: at the factory value
    // 34500 (0x86C4) that is 0xC4.
    return CFieldBlock::GetConfigByte(uint16(address - 3));
}

QString GetSavedGamutStringPav4k(const CPav4k& block, const QString& key)
{
    // The panel asks for one key at a time to fill its chromaticity edits when the gamut selector
    // is on Custom.
    return GetSavedGamutString(block, key);
}
