/*
 * Maps a converter's settings and status to register bits and adds twelve HDR metadata words that
 * the field table does not cover. CFieldBlock handles the table's settings for defaults, packing
 * and unpacking; each override here calls it first and then treats the words itself. MetadataWords
 * fixes the words' order for the defaults, Pack and Unpack alike. The gamut texts are kept beside
 * the numbers in an order of their own, which Chromaticities shares. Status registers take a
 * separate path, through the family's decoder and then this block's table.
 */
#include "models/tulva/tulvablock.h"

#include "models/common/gamut.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statusfield.h"

namespace
{
// In preset-key order. The HDR metadata words are packed by the block itself.
// Each setting takes the values its control offers; a preset's other values
// load as the factory value.
constexpr CBlockField kTulvaFields[] = {
    Field(&CTulva::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CTulva::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 2))
        .Named("Input > Bit Depth"),
    Field(&CTulva::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CTulva::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1))
        .Named("Input > RGB Range"),
    // The list skips link mode 3.
    Field(&CTulva::mInputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Choices({0, 1, 2, 4, 5}))
        .Named("Input > 3G-B Mode"),
    Field(&CTulva::mInputMapping, "_inputMapping", Bits(2, 0x03), 0, Range(0, 2))
        .Named("Input > Mapping"),
    Field(&CTulva::mOutput4kCvtMode, "_output4kCvtMode", Bits(4, 0x01), 0, Range(0, 1))
        .Named("Output > 4K Convert"),
    Field(&CTulva::mOutputVideo2K, "_outputVideo2K", Bits(4, 0x04), 0, Range(0, 1))
        .Named("Output > 2K Crop"),
    Field(&CTulva::mEdgeFiltering, "_edgeFiltering", Bits(4, 0x40), 1, Range(0, 1))
        .Named("Output > Edge Filtering"),
    Switch(&CTulva::mP2iEnable, "_p2iEnable", Bits(5, 0x10), false)
        .Named("Output > Progressive to Interlace"),
    Field(&CTulva::mOutputSdiPassthrough, "_outputSdiPassthrough", Bits(5, 0x0C), 0, Range(0, 2))
        .Named("Output > Passthrough"),
    Field(&CTulva::mOutputSdi3gMode, "_outputSdi3gMode", Bits(5, 0x03), 0, Range(0, 2))
        .Named("Output > 3Gb Mode"),
    Field(&CTulva::mOutputVideoFormat, "_outputVideoFormat", Bits(3, 0x0C), 0, Range(0, 3))
        .Named("HDMI > Color Space"),
    Field(&CTulva::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 2))
        .Named("HDMI > Bit Depth"),
    Field(&CTulva::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("HDMI > RGB Range"),
    Field(&CTulva::mOutputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2))
        .Named("HDMI > HDMI/DVI"),
    Field(&CTulva::mVideoSource, "_videoSource", Bits(1, 0x07), 0, Range(0, 7))
        .Named("Input > Video Source"),
    Switch(&CTulva::mOutputVideoDitherMode, "_outputVideoDitherMode", Bits(4, 0x10), false)
        .Named("HDMI > Color Dithering"),
    // The delay goes out as a signed byte: one the slider does not offer
    // would reach the converter before the slider wrote another.
    Field(&CTulva::mOutputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0, Range(-13, 112))
        .Signed()
        .Named("Audio > Audio Offset In Frames"),
    Field(&CTulva::mInputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,
          Range(0, 1))
        .Named("Audio > Input Source (Channels)"),
    Field(&CTulva::mInputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 3))
        .Named("Audio > Input Source"),
    Field(&CTulva::mOutputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 0, Range(0, 2))
        .Named("Audio > HDMI Channel Count"),
    Field(&CTulva::mHdrMode, "_hdrMode", Bits(13, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > Output Overrides > SDR/HDR"),
    Field(&CTulva::mColorimetry, "_colorimetry", Bits(13, 0x0E), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > Output Overrides > Colorimetry"),
    Field(&CTulva::mEotf, "_Eotf", Bits(14, 0x07), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > Output Overrides > SDR/HDR (EOTF)"),
    Field(&CTulva::mHdrMetaSource, "_hdrMetaSource", Bits(13, 0x10), 0, Range(0, 1))
        .Named("HDR Metadata > Output Overrides > HDMI Metadata"),
};
// Checks the table at compile time against the block's size, so an unsound entry stops the build.
// Settings can share a byte through separate masks: the link mode uses 0x70 of byte 1 and the
// video source 0x07. The table stops at byte 14, clear of the metadata that starts at 16.
static_assert(IsSoundFieldTable(kTulvaFields, CTulva::kBlockSize));

// The status registers but those the family shares (CHdmi4kStatus's), in
// register order.
constexpr CStatusField<CTulva> kTulvaStatus[] = {
    StatusField(&CTulva::mCenterCutStatus, Bits(7, 0x01)),
    StatusField(&CTulva::mOutput2kCropStatus, Bits(35, 0x10)),
    StatusField(&CTulva::mSdiOutRateStatus, Bits(68, 0xF0)),
    StatusField(&CTulva::mP2iStatus, Bits(68, 0x04)),
    StatusField(&CTulva::mSdiOutLevelBStatus, Bits(68, 0x02)),
    StatusField(&CTulva::mSdiPassthroughStatus, Bits(68, 0x01)),
    StatusField(&CTulva::mSdiOutFormatStatus, Bits(70, 0x0F)),
    StatusField(&CTulva::mHdmiOutColorimetryStatus, Bits(84, 0x0E)),
    StatusField(&CTulva::mHdmiOutEotfStatus, Bits(85, 0x07)),
    StatusField(&CTulva::mSdiOutTransferStatus, Bits(113, 0xC0)),
    StatusField(&CTulva::mSdiOutColorimetryStatus, Bits(113, 0x07)),
    StatusField(&CTulva::mSdiInTransferStatus, 0, Bits(114, 0xC0)),
    StatusField(&CTulva::mSdiInColorimetryStatus, 0, Bits(114, 0x07)),
    StatusField(&CTulva::mSdiInTransferStatus, 1, Bits(115, 0xC0)),
    StatusField(&CTulva::mSdiInColorimetryStatus, 1, Bits(115, 0x07)),
    StatusField(&CTulva::mSdiInTransferStatus, 2, Bits(116, 0xC0)),
    StatusField(&CTulva::mSdiInColorimetryStatus, 2, Bits(116, 0x07)),
    StatusField(&CTulva::mSdiInTransferStatus, 3, Bits(117, 0xC0)),
    StatusField(&CTulva::mSdiInColorimetryStatus, 3, Bits(117, 0x07)),
};
// The second condition keeps this table off the bits that the shared family decoder already reads,
// so no register bit has two owners. The input entries repeat one layout for registers 114 to 117,
// one for each array index from 0 to 3.
static_assert(IsSoundStatusTable(kTulvaStatus) && ReadsNoFamilyBit(kTulvaStatus));

// Where the SDI output's HDR line finds its raster: registers 70 and 72,
// read as an SDI input's record.
constexpr uint8 kSdiOutHdrRecord = 70;

// Twelve words of two bytes each run from here to byte 39, so the block must be at least 40 bytes
// long.
constexpr uint8 kFirstMetadataByte = 16;

// DCI-P3 primaries (green, blue, red), the D65 white point, 1000 and
// 0.0005 cd/m2 mastering, MaxCLL 1000, MaxFALL 400; in wire order.
constexpr int32 kFactoryMetadata[12] = {13250, 34500, 7500, 3000, 34000, 16000,
                                        15635, 16450, 1000, 5,    1000,  400};

// The white x text is not the D65 value; the panel replaces all eight from
// the numbers at its first refresh.
// The twelve metadata values in wire order (bytes 16, 18, ... 38); const
// pointers for a const block.
template <class Block> auto MetadataWords(Block& b)
{
    // This order is the wire order. Moving an entry changes what the converter receives and also
    // misaligns kFactoryMetadata, which is matched by index: entry 6 is white x, 15635. The
    // decltype yields int32 pointers for a mutable block and const ones inside Pack. The pointers
    // are valid only as long as the block.
    return std::array<decltype(&b.mWhitePointX), 12>{&b.mDisplayPrimariesX[0],
                                                     &b.mDisplayPrimariesY[0],
                                                     &b.mDisplayPrimariesX[1],
                                                     &b.mDisplayPrimariesY[1],
                                                     &b.mDisplayPrimariesX[2],
                                                     &b.mDisplayPrimariesY[2],
                                                     &b.mWhitePointX,
                                                     &b.mWhitePointY,
                                                     &b.mMaxDisplayMasteringLuminance,
                                                     &b.mMinDisplayMasteringLuminance,
                                                     &b.mMaxContentLightLevel,
                                                     &b.mMaxFrameAverageLightLevel};
}

// Ordered as Chromaticities is, three x values, three y values and then the white point, not in
// the wire order above. The numbers count steps of 0.00002, so 13250 is 0.26500, the first text
// here, while the second text, 0.15000, belongs to the third word, 7500.
const char* const kFactorySavedTexts[CTulva::kSavedTextCount] = {
    "0.26500", "0.15000", "0.68000", "0.69000", "0.06000", "0.32000", "0.32120", "0.32900"};
} // namespace

CTulva::CTulva(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kTulvaFields)
{
    // The base class knows only the table, so this call is what gives the metadata words and the
    // gamut texts their starting values.
    ClearToFactoryDefaults();
}

std::array<int32*, CTulva::kSavedTextCount> CTulva::Chromaticities()
{
    // The index of each pointer is also the index of its text in mSavedGamutText, so both orders
    // must change together. The pointers lead into this block: writing through one changes the
    // setting itself.
    return {&mDisplayPrimariesX[0], &mDisplayPrimariesX[1], &mDisplayPrimariesX[2],
            &mDisplayPrimariesY[0], &mDisplayPrimariesY[1], &mDisplayPrimariesY[2],
            &mWhitePointX,          &mWhitePointY};
}

void CTulva::ClearToFactoryDefaults()
{
    // The table's settings are reset first; the two loops below cover what the table does not
    // name.
    CFieldBlock::ClearToFactoryDefaults();
    const auto words = MetadataWords(*this);
    for (size_t i = 0; i < words.size(); ++i)
        *words[i] = kFactoryMetadata[i];
    for (int i = 0; i < kSavedTextCount; ++i)
        mSavedGamutText[size_t(i)] = QLatin1String(kFactorySavedTexts[i]);
}

void CTulva::ResetForPreset()
{
    // Resets the table's settings but carries the metadata and its texts across. The values are
    // copied out, because the pointers lead to the very members that the reset overwrites.
    const auto words = MetadataWords(*this);
    std::array<int32, 12> metadata{};
    for (size_t i = 0; i < words.size(); ++i)
        metadata[i] = *words[i];
    // A copy, not a reference, for the same reason: the reset replaces the texts in place.
    const auto texts = mSavedGamutText;
    ClearToFactoryDefaults();
    for (size_t i = 0; i < words.size(); ++i)
        *words[i] = metadata[i];
    mSavedGamutText = texts;
}

void CTulva::Pack(uint8* bytes) const
{
    // The base packs the table's bits first, and the metadata bytes are then written whole.
    CFieldBlock::Pack(bytes);
    const auto words = MetadataWords(*this);
    for (size_t i = 0; i < words.size(); ++i)
    {
        // Each word goes out low byte first. Example: 1000 is 0x03E8, so word 8 puts 0xE8 in byte
        // 32 and 0x03 in byte 33. Bits above the lowest sixteen are dropped, so values must lie
        // within 0 to 65535 to survive the trip.
        const uint32 value = uint32(*words[i]);
        bytes[kFirstMetadataByte + 2 * i] = uint8(value & 0xFF);
        bytes[kFirstMetadataByte + 2 * i + 1] = uint8((value >> 8) & 0xFF);
    }
}

void CTulva::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    const auto words = MetadataWords(*this);
    // Reverses Pack: 0xE8 and 0x03 give 232 + 768 = 1000. The shift binds before the OR, and the
    // result cannot be negative. Only the numbers are restored; the saved gamut texts stay as they
    // were.
    for (size_t i = 0; i < words.size(); ++i)
        *words[i] =
            int32(bytes[kFirstMetadataByte + 2 * i] | bytes[kFirstMetadataByte + 2 * i + 1] << 8);
}

void CTulva::ParseHardwareStatusRegisters(const uint8* registers)
{
    // Without registers the earlier status values stay in place.
    if (!registers)
        return;
    // The shared family registers are decoded first, then the ones particular to this block; the
    // two sets do not overlap.
    ParseHdmi4kStatus(registers);
    ReadStatusFields(*this, kTulvaStatus, registers);
    // The SDI output's HDR line tells standard definition as an input's line
    // does: registers 70 and 72 read as an SDI input's record.
    SdiInputFormatCodes sdiOut;
    // The record goes into a local object, so the status of the real SDI inputs is not
    // overwritten; only the standard definition flag is kept.
    ReadStatusRecord(sdiOut, kSdiInputFormatRows, registers, kSdiOutHdrRecord);
    mSdiOutStandardDefinition = sdiOut.Format().IsStandardDefinition();
}

QString GetSavedGamutStringTulva(const CTulva& block, const QString& key)
{
    // The position of the key in kGamutKeys selects the text, so the keys must keep the order of
    // mSavedGamutText. A key that is not in the list ends the search without a match and yields
    // the fixed text "0.0001", not an empty string.
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        if (key == QLatin1String(kGamutKeys[size_t(i)]))
            return block.mSavedGamutText[size_t(i)];
    return QStringLiteral("0.0001");
}
