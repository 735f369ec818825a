// The ZEB and FS-WISP block against the simulated converter, its preset
// keys, the menu mappings, and the texts and meter figures made of the
// status registers.
#include "blockrig.h"

#include <QSettings>

#include "models/zebfamily/fswispblock.h"
#include "models/zebfamily/fswisppanel.h"
#include "models/zebfamily/zebblock.h"
#include "models/zebfamily/zebmeter.h"
#include "models/zebfamily/zebpanel.h"
#include "models/zebfamily/zebstatus.h"

namespace
{
// Maps each block class to its module type and preset group name. The primary template is declared
// but never defined, so a block type without a specialization fails to compile instead of running
// with the wrong module type.
template <class B> struct ModelOf;
template <> struct ModelOf<CZeb>
{
    static constexpr ModuleTypeID kType = kZebModuleType;
    static constexpr const char* kGroup = "ZEB";
};
template <> struct ModelOf<CFsWisp>
{
    static constexpr ModuleTypeID kType = kFsWispModuleType;
    static constexpr const char* kGroup = "FS-WISP";
};

// Passes the module type to the rig's fixture, so one test body serves both blocks. The base
// depends on B, so test bodies must reach inherited members through this->.
template <class B> class ZebFamilyBlockTest : public ModelBlockTest<B>
{
protected:
    ZebFamilyBlockTest() : ModelBlockTest<B>(ModelOf<B>::kType) {}
};

using Blocks = ::testing::Types<CZeb, CFsWisp>;
// Registers both block types, so each TYPED_TEST of this suite runs once for CZeb and once for
// CFsWisp.
TYPED_TEST_SUITE(ZebFamilyBlockTest, Blocks);

TYPED_TEST(ZebFamilyBlockTest, FactorySettingsAndEveryFieldTravelInTheirOwnBits)
{
    this->Block().ClearToFactoryDefaults();
    // The factory bytes unpack as output format 3 in byte 0, down-convert 1 and up-convert 2 in
    // byte 2 (1 | 2 << 3 = 0x11), and genlock 3 with aspect 5 in byte 3 (3 | 5 << 5 = 0xA3). The
    // remaining fields are zero.
    this->WriteAndReadBack({0x03, 0x00, 0x11, 0xA3, 0x00, 0x00});

    using F = CZebFamilyBlock;
    // Each row changes one field and expects the other bytes at their factory values, so a field
    // that spills into a neighbour shows up. Several fields start at bit 3 rather than at a
    // nibble: up-convert 4 is 4 << 3 = 0x20, which with down-convert 1 gives 0x21, and loss of
    // input 2 is 0x10, which turns 0xA3 into 0xB3. Values too large for a field are masked: format
    // 9 & 7 = 1, delay 20 & 15 = 4.
    this->ExpectEachCaseSends({
        {"output format 7", [](F& b) { b.mVidOutFormat = 7; }, {0x07, 0, 0x11, 0xA3, 0, 0}},
        {"3:2 pull-down", [](F& b) { b.mAdd32Pulldown = true; }, {0x0B, 0, 0x11, 0xA3, 0, 0}},
        {"HDMI protocol 2", [](F& b) { b.mHdmiProtocol = 2; }, {0x03, 0x02, 0x11, 0xA3, 0, 0}},
        {"colour space 3", [](F& b) { b.mHdmiColorSpace = 3; }, {0x03, 0x0C, 0x11, 0xA3, 0, 0}},
        {"colour range 2", [](F& b) { b.mHdmiColorRange = 2; }, {0x03, 0x20, 0x11, 0xA3, 0, 0}},
        {"down-convert 4", [](F& b) { b.mDownconvertMode = 4; }, {0x03, 0, 0x14, 0xA3, 0, 0}},
        {"up-convert 4", [](F& b) { b.mUpconvertMode = 4; }, {0x03, 0, 0x21, 0xA3, 0, 0}},
        {"genlock 1", [](F& b) { b.mGenlockMode = 1; }, {0x03, 0, 0x11, 0xA1, 0, 0}},
        {"loss of input 2", [](F& b) { b.mLossOfInputMode = 2; }, {0x03, 0, 0x11, 0xB3, 0, 0}},
        {"aspect 0", [](F& b) { b.mAspectConvertMode = 0; }, {0x03, 0, 0x11, 0x03, 0, 0}},
        {"analog audio 7", [](F& b) { b.mAnalogAudioOut = 7; }, {0x03, 0, 0x11, 0xA3, 0x07, 0}},
        {"HDMI audio 2", [](F& b) { b.mHdmiAudioOut = 2; }, {0x03, 0, 0x11, 0xA3, 0x10, 0}},
        {"A/V offset", [](F& b) { b.mAvSync = true; }, {0x03, 0, 0x11, 0xA3, 0x20, 0}},
        {"mute delay 15", [](F& b) { b.mOutputAudioDelay = 15; }, {0x03, 0, 0x11, 0xA3, 0, 0x0F}},
        // Only each field's own bits leave the block.
        {"output format 9", [](F& b) { b.mVidOutFormat = 9; }, {0x01, 0, 0x11, 0xA3, 0, 0}},
        {"mute delay 20", [](F& b) { b.mOutputAudioDelay = 20; }, {0x03, 0, 0x11, 0xA3, 0, 0x04}},
    });
    // The settings fill bytes 0 to 5; the index just past them must read as 0.
    EXPECT_EQ(this->Block().GetConfigByte(6), 0);
}

TYPED_TEST(ZebFamilyBlockTest, ReservedBitsOfTheConverterCopyAreIgnored)
{
    // These are the factory bytes with the unused bits set, plus a delay of 5. For instance 0xF3
    // is format 3 under four stray high bits, 0xA7 is 0xA3 with the unused bit 2 set, and 0xF5
    // must yield 5. A decoder that shifts without masking would fail here.
    ASSERT_TRUE(this->mRig.mSim.SetConfigBlock(0, 0, {0xF3, 0xC0, 0xD1, 0xA7, 0xC0, 0xF5}));
    ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    const CZebFamilyBlock& b = this->Block();
    EXPECT_EQ(b.mVidOutFormat, 3);
    EXPECT_FALSE(b.mAdd32Pulldown);
    EXPECT_EQ(b.mHdmiProtocol, 0);
    EXPECT_EQ(b.mDownconvertMode, 1);
    EXPECT_EQ(b.mUpconvertMode, 2);
    EXPECT_EQ(b.mGenlockMode, 3);
    EXPECT_EQ(b.mLossOfInputMode, 0);
    EXPECT_EQ(b.mAspectConvertMode, 5);
    EXPECT_EQ(b.mAnalogAudioOut, 0);
    EXPECT_FALSE(b.mAvSync);
    EXPECT_EQ(b.mOutputAudioDelay, 5);
}

template <class B> class ZebFamilyPresetTest : public ModelPresetTest<B>
{
protected:
    ZebFamilyPresetTest() : ModelPresetTest<B>(ModelOf<B>::kGroup) {}
};
TYPED_TEST_SUITE(ZebFamilyPresetTest, Blocks);

TYPED_TEST(ZebFamilyPresetTest, KeysRoundTripAndMissingOnesGiveTheFactoryValues)
{
    // Working through the base class reference keeps the body the same for both models. Each value
    // set below differs from its factory value, so a key that Save or Load skips cannot pass by
    // coincidence.
    CZebFamilyBlock& b = this->mBlock;
    b.mVidOutFormat = 6;
    b.mAdd32Pulldown = true;
    b.mGenlockMode = 0;
    b.mUpconvertMode = 4;
    b.mDownconvertMode = 0;
    b.mAspectConvertMode = 2;
    b.mHdmiProtocol = 2;
    b.mHdmiColorSpace = 1;
    b.mHdmiColorRange = 2;
    b.mAnalogAudioOut = 5;
    b.mHdmiAudioOut = 1;
    b.mLossOfInputMode = 1;
    b.mOutputAudioDelay = 12;
    b.mAvSync = true;
    b.Save(this->mSettings);
    const QStringList keys = {"_vidOutFormat",     "_add32Pulldown",   "_genlockMode",
                              "_upconvertMode",    "_downconvertMode", "_aspectConvertMode",
                              "_hdmiProtocol",     "_hdmiColorSpace",  "_hdmiColorRange",
                              "_analogAudioOut",   "_hdmiAudioOut",    "_lossOfInputMode",
                              "_outputAudioDelay", "_avSync"};
    // Comparing the count as well as the names catches an extra key, which the contains checks
    // alone would miss.
    EXPECT_EQ(this->mSettings.childKeys().size(), keys.size());
    for (const QString& key : keys)
        EXPECT_TRUE(this->mSettings.contains(key)) << key.toStdString();
    EXPECT_EQ(this->mSettings.value("_add32Pulldown").toInt(), 1);
    // Pending changes are written out before a second QSettings object opens the same file. That
    // object starts at the root, so it has to enter the model's group itself.
    this->mSettings.sync();
    QSettings file(this->mSettings.fileName(), QSettings::IniFormat);
    file.beginGroup(QLatin1String(ModelOf<TypeParam>::kGroup));
    EXPECT_EQ(file.value("_avSync").toString(), QStringLiteral("true"));

    const Bytes saved = {b.GetConfigByte(0), b.GetConfigByte(1), b.GetConfigByte(2),
                         b.GetConfigByte(3), b.GetConfigByte(4), b.GetConfigByte(5)};
    // Resetting the block first makes sure the values checked afterwards come from Load and are
    // not left over from before Save.
    b.ClearToFactoryDefaults();
    b.Load(file);
    EXPECT_EQ(b.mOutputAudioDelay, 12);
    EXPECT_TRUE(b.mAvSync);
    const Bytes loaded = {b.GetConfigByte(0), b.GetConfigByte(1), b.GetConfigByte(2),
                          b.GetConfigByte(3), b.GetConfigByte(4), b.GetConfigByte(5)};
    EXPECT_EQ(loaded, saved);

    // A hand-written group with two keys: the rest are the factory values,
    // whatever the block held.
    file.remove(QString());
    file.setValue("_avSync", "true");
    file.setValue("_add32Pulldown", 1);
    b.Load(file);
    EXPECT_TRUE(b.mAvSync);
    EXPECT_TRUE(b.mAdd32Pulldown);
    // The block held format 6 and delay 12 until this Load, so 3 and 0 show that absent keys are
    // reset rather than left alone. The 0xA3 below covers genlock 3, loss of input 0 and aspect 5
    // in a single byte.
    EXPECT_EQ(b.mVidOutFormat, 3);
    EXPECT_EQ(b.mOutputAudioDelay, 0);
    EXPECT_EQ(b.GetConfigByte(3), 0xA3);
}

// ---- menu mappings ----

TEST(ZebMenus, ModesAndMenuIndicesMapBothWaysWithTheirFallBacks)
{
    const struct
    {
        const char* name;
        const ZebMenuMap& map;
        // Position is the mode and the value is its menu index. Each list uses every index from 0
        // to its size less one exactly once, which is what lets the loop check the reverse mapping
        // from the same list.
        std::vector<int> indexOfMode; // modes 0 ...
        // The two fall-backs belong together: the fall-back index is the entry of the fall-back
        // mode, and that mode is the field's factory value. For output format, mode 3 sits at
        // index 4, so an unknown mode gives index 4 and an unknown index gives mode 3.
        int unknownModeIndex, unknownIndexMode;
    } cases[] = {
        {"output format", ZebMenus::kVidOutFormat, {2, 0, 3, 4, 5, 6, 7, 1}, 4, 3},
        {"genlock", ZebMenus::kGenlock, {2, 1, 3, 0}, 0, 3},
        {"up-convert", ZebMenus::kUpconvert, {2, 0, 1, 3, 4}, 1, 2},
        {"down-convert", ZebMenus::kDownconvert, {4, 0, 1, 2, 3}, 0, 1},
        {"aspect", ZebMenus::kAspectConvert, {1, 2, 3, 4, 5, 0}, 0, 5},
        {"loss of input", ZebMenus::kLossOfInput, {0, 1, 2}, 0, 0},
        {"HDMI protocol", ZebMenus::kHdmiProtocol, {0, 1, 2}, 0, 0},
        {"colour space", ZebMenus::kHdmiColorSpace, {0, 1, 2, 3}, 0, 0},
        {"colour range", ZebMenus::kHdmiColorRange, {0, 1, 2}, 0, 0},
        {"analog audio", ZebMenus::kAnalogAudioOut, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 0},
        {"HDMI audio", ZebMenus::kHdmiAudioOut, {0, 1, 2}, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int modes = int(c.indexOfMode.size());
        for (int mode = 0; mode < modes; ++mode)
        {
            EXPECT_EQ(c.map.MenuIndexOf(mode), c.indexOfMode[mode]) << "mode " << mode;
            EXPECT_EQ(c.map.ModeOf(c.indexOfMode[mode]), mode) << "mode " << mode;
        }
        // Modes and indices share one range, so the same three values test both directions: below
        // it, just past its end and far beyond it.
        for (int outside : {-1, modes, 99})
        {
            EXPECT_EQ(c.map.MenuIndexOf(outside), c.unknownModeIndex) << "mode " << outside;
            EXPECT_EQ(c.map.ModeOf(outside), c.unknownIndexMode) << "index " << outside;
        }
    }
    // The twins' translators are names over the same tables.
    EXPECT_EQ(ZebPanel::TranslateVidOutFormatMenuIndexToMode(CZeb::VidOutFormatMenuIndex(1)), 7);
    EXPECT_EQ(FsWispPanel::TranslateGenlockModeToMenuIndexFsWisp(CFsWisp::GenlockMode(9)), 0);
    EXPECT_EQ(FsWispPanel::TranslateAspectConvertMenuIndexToModeFsWisp(
                  CFsWisp::AspectConvertMenuIndex(0)),
              5);
}

// ---- status texts ----

ZebStatus StatusOf(std::initializer_list<std::pair<int, uint8>> registers)
{
    // Registers not named by the caller stay zero, so a test lists only those that matter. Indices
    // are not checked and must stay below 32.
    uint8 image[32] = {};
    for (const auto& [index, value] : registers)
        image[index] = value;
    return ZebStatus::Parse(image);
}

TEST(ZebTexts, SdiInputShowsFieldRatesAndThePsfRewriteOfRecognisedFormats)
{
    // In these rows, bit 0 of register 11 selects the 1/1.001 rate: 0xC8 reads 24 without it and
    // 23.98 with it, while the 50 Hz formats ignore it. Bit 7 of register 22 turns p or i into
    // PsF, and an interlaced field rate is then halved to a frame rate: 0xC0 with 0x01 is
    // 1080i59.94, and adding 0x80 gives 1080PsF29.97. Formats already PsF, the 525i row and
    // unrecognised codes keep their text. For 0xD0, bit 2 of register 11 picks 525i59.94 over
    // 625i50.
    const struct
    {
        uint8 reg10, reg11, reg22;
        const char* text;
    } cases[] = {
        {0xC4, 0x01, 0x00, "1080p29.97"},   {0xC4, 0x01, 0x80, "1080PsF29.97"},
        {0xC9, 0x00, 0x80, "720PsF25"},     {0xCA, 0x00, 0x00, "720p30"},
        {0xCC, 0x00, 0x00, "720p24"},       {0xCB, 0x00, 0x80, "720PsF25"},
        {0xC0, 0x00, 0x00, "1080i60"},      {0xC2, 0x01, 0x00, "1080i59.94"},
        {0xC0, 0x01, 0x80, "1080PsF29.97"}, {0xC1, 0x00, 0x80, "1080PsF25"},
        {0xCE, 0x01, 0x00, "1080i50"},      {0xC7, 0x00, 0x80, "720PsF30"},
        {0xC8, 0x00, 0x00, "1080PsF24"},    {0xC8, 0x01, 0x00, "1080PsF23.98"},
        {0xC8, 0x01, 0x80, "1080PsF23.98"}, {0xC6, 0x00, 0x80, "1080PsF24"},
        {0xCD, 0x01, 0x00, "1080p59.94"},   {0xCF, 0x00, 0x80, "No Video"},
        {0xD0, 0x04, 0x80, "525i59.94"},    {0xD0, 0x00, 0x00, "625i50"},
        {0xED, 0x00, 0x00, "1080p60"},      {0xEE, 0x01, 0x00, "1080p50"},
        {0xE0, 0x00, 0x00, "No Video"},     {0xF0, 0x00, 0x00, "No Video"},
        {0x84, 0x00, 0x00, "No Video"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZebTexts::SdiInFormat(StatusOf({{10, c.reg10}, {11, c.reg11}, {22, c.reg22}})),
                  QLatin1String(c.text))
            << std::hex << int(c.reg10) << " " << int(c.reg11) << " " << int(c.reg22);
}

TEST(ZebTexts, ReferenceAndOutputFormats)
{
    // Bit 7 of register 13 must be set, or the text is No Ref whatever register 12 holds. In
    // register 12 the low nibble is the rate code, bits 4 to 6 the picture size, and bit 7 asks
    // for progressive: 0x44 is 1080i59.94 and 0xC4 is 1080p29.97. Codes 1 and 8 read as p even
    // without bit 7. An unknown size or rate becomes a question mark, so 0x73 keeps its known rate
    // as ?i60.
    const struct
    {
        uint8 reg12, reg13;
        const char* text;
    } references[] = {
        {0x44, 0x00, "No Ref"},    {0x44, 0x80, "1080i59.94"}, {0xC4, 0x80, "1080p29.97"},
        {0x15, 0x80, "525i50"},    {0x26, 0x80, "625psf24"},   {0x37, 0x80, "720psf23.98"},
        {0xB7, 0x80, "720p23.98"}, {0x38, 0x80, "720p50"},     {0x31, 0x80, "720p60"},
        {0x09, 0x80, "??"},        {0x73, 0x80, "?i60"},
    };
    for (const auto& c : references)
        EXPECT_EQ(ZebTexts::RefInFormat(StatusOf({{12, c.reg12}, {13, c.reg13}})),
                  QLatin1String(c.text))
            << std::hex << int(c.reg12);

    // Output formats number the picture sizes differently from the reference register: 0 is 1080
    // here, while the reference uses 4. Rate code 4 reads as i59.94, or as psf29.97 with the psf
    // flag, and the wide flag changes format 4 from 1080 to 2Kx1080.
    const struct
    {
        uint8 format, rate;
        bool psf, wide;
        const char* text;
    } outputs[] = {
        {0, 4, false, false, "1080i59.94"}, {0, 4, true, false, "1080psf29.97"},
        {3, 5, false, false, "625i50"},     {2, 3, false, false, "525i60"},
        {4, 6, false, true, "2Kx1080p24"},  {4, 8, false, false, "1080p50"},
        {1, 7, false, false, "720p23.98"},  {5, 9, false, false, "??"},
    };
    for (const auto& c : outputs)
        EXPECT_EQ(ZebTexts::VidFormatString(c.format, c.rate, c.psf, c.wide),
                  QLatin1String(c.text));
}

// ---- the frame-store meter ----

TEST(ZebMeter, FiguresOfBothSides)
{
    // Worked through: the arguments are rate code, data cycles and the other request cycles, so
    // requests are 500000 + 100000 = 600000 and efficiency is 500000 / 600000 = 83.3%. The figures
    // fit 83.25 million cycles a second, 16 bytes a cycle and an MB of 1048576 bytes. At 59.94
    // frames that gives 1388889 cycles per frame, a peak of 1270.3 x 0.833 = 1058.6 and a use of
    // 457.3. Capacity is used over peak, 43.2%.
    const ZebMeterSide write = ZebMeterSide::Of(2, 500000, 100000);
    EXPECT_EQ(write.CyclesPerFrameText(), "1388889");
    EXPECT_EQ(write.RequestCyclesText(), "600000");
    EXPECT_EQ(write.DataCyclesText(), "500000");
    EXPECT_EQ(write.EfficiencyText(), "83.3%");
    EXPECT_EQ(write.PeakText(), "1058.6 MB/s");
    EXPECT_EQ(write.UsedText(), "457.3 MB/s");
    EXPECT_EQ(write.CapacityText(), "43.2%");

    const ZebMeterSide read = ZebMeterSide::Of(4, 250000, 50000);
    EXPECT_EQ(read.CyclesPerFrameText(), "2777778");
    EXPECT_EQ(read.UsedText(), "114.3 MB/s");
    EXPECT_EQ(read.CapacityText(), "10.8%");
    // The totals add the unrounded members and format the sum once, so rounding in the two side
    // texts does not build up.
    EXPECT_EQ(ZebMeter::MBpsText(write.mUsedMBps + read.mUsedMBps), "571.6 MB/s");
    EXPECT_EQ(ZebMeter::PercentText(write.mCapacityPercent + read.mCapacityPercent), "54.0%");

    // A code outside 1 to 8 counts as 29.97; 7 as 23.976.
    EXPECT_EQ(ZebMeterSide::Of(0, 0, 0).CyclesPerFrameText(), "2777778");
    EXPECT_EQ(ZebMeterSide::Of(7, 0, 0).CyclesPerFrameText(), "3472222");
    // Every request cycle moving data: the memory's peak.
    EXPECT_EQ(ZebMeterSide::Of(1, 1000, 0).PeakText(), "1270.3 MB/s");
    // No requests at all: nothing moved, nothing divided by zero.
    const ZebMeterSide idle = ZebMeterSide::Of(1, 0, 0);
    EXPECT_EQ(idle.EfficiencyText(), "0.0%");
    EXPECT_EQ(idle.PeakText(), "0.0 MB/s");
    EXPECT_EQ(idle.CapacityText(), "0.0%");
}
} // namespace
