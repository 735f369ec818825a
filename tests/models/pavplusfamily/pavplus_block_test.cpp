// The blocks of PAV-PLUS, PAV-FIBR and JX-T-SDI against converters made from
// the program's resource files, every module type of each; their preset keys;
// and the status texts and Debug report made of the status registers.
#include "blockrig.h"

#include <QSettings>

#include "models/pavplusfamily/pavplusblock.h"
#include "models/pavplusfamily/pavplusstatus.h"
#include "statusfieldcheck.h"

namespace
{
// Each struct of this kind is a compile-time bundle for the typed tests: the block class under
// test, the module type the simulated converter is given, and the group under which presets are
// expected. A further model needs such a struct and an entry in the Models list.
struct PavPlus11
{
    using Block = CPavPlus;
    static constexpr ModuleTypeID kType = kPavPlusModuleType;
    static constexpr const char* kGroup = "PAV-PLUS";
};
// Shares CPavPlus with the struct above and differs in module type and preset group, so the same
// block code runs under both names.
struct PavPl142
{
    using Block = CPavPlus;
    static constexpr ModuleTypeID kType = kPavPl1ModuleType;
    static constexpr const char* kGroup = "PAV-PL-1";
};
struct PavFiber25
{
    using Block = CPavFiber;
    static constexpr ModuleTypeID kType = kPavFiberModuleType;
    static constexpr const char* kGroup = "PAV-FIBR";
};
struct PavFb143
{
    using Block = CPavFiber;
    static constexpr ModuleTypeID kType = kPavFb1ModuleType;
    static constexpr const char* kGroup = "PAV-FB-1";
};
// This is the one struct whose Block is CJxTSdi, and that choice alone turns kHasAnalogOutput off.
struct JxTSdi21
{
    using Block = CJxTSdi;
    static constexpr ModuleTypeID kType = kJxTSdiModuleType;
    static constexpr const char* kGroup = "JX-T-SDI";
};

// Derived from the block class, not from the module type, so it is true for the four CPavPlus and
// CPavFiber models. It decides the factory value of byte 3, the analog select case and the
// presence of the _analogAudioSelect key.
template <class M> constexpr bool kHasAnalogOutput = !std::is_same_v<typename M::Block, CJxTSdi>;

// The factory block: channel count 8, the two pair maps 0-1-2-3, and on the
// JX-T-SDI the HDMI output mode.
template <class M> Bytes FactoryWire()
{
    Bytes wire(32, 0);
    // The channel count sits in bits 6 and 7, so the factory code 2 gives 2 << 6 = 0x80. The lower
    // bits hold the analog select and the audio sources, which start at 0.
    wire[7] = 0x80;
    // Two bits per pair with pair 1 lowest: 0xE4 is 11 10 01 00, which puts 0, 1, 2 and 3 on pairs
    // 1 to 4.
    wire[27] = 0xE4;
    wire[28] = 0xE4;
    if (!kHasAnalogOutput<M>)
        wire[3] = 0x01;
    return wire;
}

// The block comes in by value, so the caller's factory bytes stay as they were. A listed byte is
// replaced whole, not merged: an expectation must repeat the factory bits that share its byte, as
// 0x81 does for byte 7. Indexes have to lie below the block's 32 bytes.
Bytes With(Bytes wire, std::initializer_list<std::pair<int, uint8>> bytes)
{
    for (const auto& [index, value] : bytes)
        wire[size_t(index)] = value;
    return wire;
}

// The base depends on the template parameter, so the tests have to reach its members through
// this->. Otherwise the compiler would not look for them there.
template <class M> class PavPlusFamilyBlockTest : public ModelBlockTest<typename M::Block>
{
protected:
    PavPlusFamilyBlockTest() : ModelBlockTest<typename M::Block>(M::kType) {}
};

using Models = ::testing::Types<PavPlus11, PavPl142, PavFiber25, PavFb143, JxTSdi21>;
// Every TYPED_TEST of this suite is run once per struct in Models, which the test sees as
// TypeParam.
TYPED_TEST_SUITE(PavPlusFamilyBlockTest, Models);

TYPED_TEST(PavPlusFamilyBlockTest, FactorySettingsAndEveryFieldTravelInTheirOwnBits)
{
    // The defaults come from the block class and the expected bytes from FactoryWire, so the two
    // are written down independently and a changed default shows up here.
    this->Block().ClearToFactoryDefaults();
    const Bytes factory = FactoryWire<TypeParam>();
    this->WriteAndReadBack(factory);

    using B = CSdiExtenderBlock;
    // Each expectation is the factory block with one edit, so a case must start from the factory
    // values and must not disturb a neighbouring field. Values are shifted to their field: depth 3
    // << 5 = 0x60, output depth 2 << 4 = 0x20. Link mode has three bits from bit 4, so 5 gives
    // 0x50 and 8 leaves nothing. Delayed pair 1 = 3 and pair 4 = 0 turn 11 10 01 00 into 00 10 01
    // 11 = 0x27. DVI replaces the mode bits, which is why its byte 3 is not merged with the
    // factory one.
    this->ExpectEachCaseSends({
        {"scan PsF", [](B& b) { b._inputVideoFormat = 3; }, With(factory, {{0, 0x03}})},
        // The colour field is three bits wide: 3 sets bits 2 and 3.
        {"input colour 3", [](B& b) { b._inputVideoColor = 3; }, With(factory, {{0, 0x0C}})},
        {"input depth 3", [](B& b) { b._inputVideoBitDepth = 3; }, With(factory, {{0, 0x60}})},
        {"input full range", [](B& b) { b._inputVideoRGBRange = 1; }, With(factory, {{0, 0x80}})},
        {"video source 5", [](B& b) { b._videoSource = 5; }, With(factory, {{1, 0x05}})},
        {"link DS1", [](B& b) { b._inputLinkMode = 4; }, With(factory, {{1, 0x40}})},
        {"link DS2", [](B& b) { b._inputLinkMode = 5; }, With(factory, {{1, 0x50}})},
        {"link 8 is cut to its bits", [](B& b) { b._inputLinkMode = 8; }, factory},
        {"DVI", [](B& b) { b._outputVideoMode = 2; }, With(factory, {{3, 0x02}})},
        {"output 444 YCbCr", [](B& b) { b._outputVideoFormat = 3; },
         With(factory, {{3, uint8(factory[3] | 0x0C)}})},
        {"output depth 2", [](B& b) { b._outputVideoBitDepth = 2; },
         With(factory, {{3, uint8(factory[3] | 0x20)}})},
        {"output full range", [](B& b) { b._outputVideoRGBRange = 2; },
         With(factory, {{3, uint8(factory[3] | 0x80)}})},
        {"crop on", [](B& b) { b._outputVideo2K = 2; }, With(factory, {{4, 0x08}})},
        {"dither on", [](B& b) { b._outputVideoDitherMode = true; }, With(factory, {{4, 0x10}})},
        {"channels 9-16", [](B& b) { b._inputAudioChannelSource = 1; }, With(factory, {{7, 0x81}})},
        {"SDI source 3", [](B& b) { b._inputAudioSDISource = 3; }, With(factory, {{7, 0xB0}})},
        {"channel count Auto", [](B& b) { b._outputAudioChannels = 0; },
         With(factory, {{7, 0x00}})},
        {"delay 112", [](B& b) { b._outputAudioDelay = 112; }, With(factory, {{8, 0x70}})},
        {"delay -1 is the whole byte", [](B& b) { b._outputAudioDelay = -1; },
         With(factory, {{8, 0xFF}})},
        {"delayed pairs", [](B& b) { b._delayedAudIn1ChPair = 3, b._delayedAudIn4ChPair = 0; },
         With(factory, {{27, 0x27}})},
        {"pairs", [](B& b) { b._audIn2ChPair = 3, b._audIn3ChPair = 0; },
         With(factory, {{28, 0xCC}})},
    });

    // With if constexpr this branch is not instantiated for CJxTSdi, so that class need not have
    // an _analogAudioSelect member.
    if constexpr (kHasAnalogOutput<TypeParam>)
    {
        // The table above has been changing the block, so it is put back before one more field is
        // tried.
        this->Block().ClearToFactoryDefaults();
        this->Block()._analogAudioSelect = 3;
        ASSERT_TRUE(this->mRig.mEngine->Set(0, 0));
        // 0x8C is the factory channel count 0x80 with the select 3 << 2 = 0x0C beside it.
        EXPECT_EQ(this->mRig.mSim.ConfigBlock(0, 0), With(factory, {{7, 0x8C}}));
    }
}

TYPED_TEST(PavPlusFamilyBlockTest, ReservedBitsAreIgnoredAndAFailedReadKeepsTheMembers)
{
    // Start with every bit set, so that a reserved bit leaking into a field gives a wrong value.
    // The bytes set next clear just the bits of the fields checked below.
    Bytes wire(32, 0xFF);
    wire[0] = 0x00;
    wire[1] = 0x88; // bit 3 and bit 7 are not the link mode's
    wire[4] = 0xE3; // bits 0, 1, 5 to 7 belong to no field
    // 0x90 is 144 unsigned. Read as a signed byte it is 144 - 256 = -112, and the block keeps that
    // value without limiting it to the slider's range.
    wire[8] = 0x90;
    ASSERT_TRUE(this->mRig.mSim.SetConfigBlock(0, 0, wire));
    ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    const CSdiExtenderBlock& b = this->Block();
    EXPECT_EQ(b._inputVideoFormat, 0);
    EXPECT_EQ(b._videoSource, 0);
    EXPECT_EQ(b._inputLinkMode, 0);
    // 0xE3 leaves bits 2 to 4 clear, where the crop setting has bits 2 and 3 and dither has bit 4.
    // Both must read as off in spite of the set bits around them.
    EXPECT_EQ(b._outputVideo2K, 0);
    EXPECT_FALSE(b._outputVideoDitherMode);
    EXPECT_EQ(b._outputAudioDelay, -112); // a signed byte
    // Byte 28 was left at 0xFF, so its top two bits give pair 4 the value 3.
    EXPECT_EQ(b._audIn4ChPair, 3);

    // A read that fails leaves what the panel stored just before.
    this->Block()._inputVideoFormat = 2;
    // The converter still holds 0 in byte 0 and the factory format is 0 as well. The 2 set in the
    // block can therefore survive only if the failed read neither parses nor resets anything.
    this->mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData);
    EXPECT_NE(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(this->Block()._inputVideoFormat, 2);
}

// The base is given the model's preset group and supplies the block and the settings the tests
// below work on. The expected keys are then read relative to that group.
template <class M> class PavPlusFamilyPresetTest : public ModelPresetTest<typename M::Block>
{
protected:
    PavPlusFamilyPresetTest() : ModelPresetTest<typename M::Block>(M::kGroup) {}
};
TYPED_TEST_SUITE(PavPlusFamilyPresetTest, Models);

TYPED_TEST(PavPlusFamilyPresetTest, KeysRoundTripAndMissingOnesGiveTheFactoryValues)
{
    // The values set here differ from the factory ones, so that a Load which does nothing after
    // the reset further down cannot pass.
    CSdiExtenderBlock& b = this->mBlock;
    b._inputVideoFormat = 3;
    b._inputLinkMode = 5;
    b._outputVideoMode = 2;
    b._videoSource = 1;
    b._outputVideoDitherMode = true;
    b._outputAudioDelay = 40;
    b._inputAudioChannelSource = 1;
    b._audIn3ChPair = 0;
    b.Save(this->mSettings);

    // These 24 names are the stored preset format. Renaming one would make existing presets load
    // the factory value for that setting, since a key that is not found gives the default.
    QStringList keys = {"_inputVideoFormat",    "_inputVideoBitDepth",
                        "_inputVideoColor",     "_inputVideoRGBRange",
                        "_inputLinkMode",       "_outputVideoFormat",
                        "_outputVideoBitDepth", "_outputVideoRGBRange",
                        "_outputVideoMode",     "_videoSource",
                        "_outputVideo2K",       "_outputVideoDitherMode",
                        "_outputAudioDelay",    "_inputAudioChannelSource",
                        "_inputAudioSDISource", "_outputAudioChannels",
                        "_delayedAudIn1ChPair", "_delayedAudIn2ChPair",
                        "_delayedAudIn3ChPair", "_delayedAudIn4ChPair",
                        "_audIn1ChPair",        "_audIn2ChPair",
                        "_audIn3ChPair",        "_audIn4ChPair"};
    if (kHasAnalogOutput<TypeParam>)
        keys << "_analogAudioSelect";
    // The count and the contains checks work as a pair: the loop finds each expected key, and the
    // equal size rules out any extra one. That makes 25 keys with the analog select and 24
    // without.
    EXPECT_EQ(this->mSettings.childKeys().size(), keys.size());
    for (const QString& key : keys)
        EXPECT_TRUE(this->mSettings.contains(key)) << key.toStdString();
    // The flag has to be readable as the number 1. A stored text such as "true" would convert to 0
    // here.
    EXPECT_EQ(this->mSettings.value("_outputVideoDitherMode").toInt(), 1);
    // Save must leave the settings in the group it was given, neither closing it nor staying in a
    // nested one, because the calls that follow rely on it.
    EXPECT_EQ(this->mSettings.group(), QLatin1String(TypeParam::kGroup));

    // The comparison uses the 32 wire bytes instead of single members, so a setting lost on the
    // way shows in its byte. The copy has to be taken before the block is cleared.
    const Bytes saved = [&]
    {
        Bytes bytes;
        for (uint16 i = 0; i < 32; ++i)
            bytes.push_back(b.GetConfigByte(i));
        return bytes;
    }();
    b.ClearToFactoryDefaults();
    b.Load(this->mSettings);
    for (uint16 i = 0; i < 32; ++i)
        EXPECT_EQ(b.GetConfigByte(i), saved[i]) << "byte " << i;

    // An empty group is the factory block.
    this->mSettings.remove(QString());
    b.Load(this->mSettings);
    for (uint16 i = 0; i < 32; ++i)
        EXPECT_EQ(b.GetConfigByte(i), FactoryWire<TypeParam>()[i]) << "byte " << i;
}

TYPED_TEST(PavPlusFamilyPresetTest, PresetValuesOutOfRangeAreTheFactoryOnes)
{
    CSdiExtenderBlock& b = this->mBlock;
    // Each row gives a key, its stored value, the byte it ends up in and the expected byte. 112 is
    // the last accepted delay and 113 the first refused. Stored as a byte, 200 would be 0xC8,
    // which reads back as -56. A dither value of 5 counts as on and sets bit 4, while colour 3 is
    // valid and goes out as 3 << 2 = 0x0C.
    const struct
    {
        const char* key;
        QVariant stored;
        int byte;
        uint8 wire;
    } cases[] = {
        // A delay past the slider's range would go out as another delay;
        // other values past a setting's range would be cut to its bits.
        {"_outputAudioDelay", 200, 8, 0x00}, {"_outputAudioDelay", 113, 8, 0x00},
        {"_outputAudioDelay", -5, 8, 0x00},  {"_outputAudioDelay", 112, 8, 0x70},
        {"_outputAudioDelay", 17, 8, 0x11},  {"_outputVideoDitherMode", 5, 4, 0x10},
        {"_inputLinkMode", 8, 1, 0x00},      {"_inputVideoColor", 3, 0, 0x0C},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored.toString().toStdString());
        // The group is emptied first so that a key from the previous row cannot influence this
        // one.
        this->mSettings.remove(QString());
        this->mSettings.setValue(QLatin1String(c.key), c.stored);
        b.Load(this->mSettings);
        EXPECT_EQ(b.GetConfigByte(uint16(c.byte)), c.wire);
    }
}

// ---- status texts ----

class PavPlusStatusTest : public ::testing::Test
{
protected:
    // Builds a register cache from the listed pairs and decodes it with the settings of the given
    // block. The three texts stand for what a panel would pass in; "SMPTE" comes back in the range
    // fields checked below.
    PavPlusStatusView Decode(std::initializer_list<std::pair<int, uint8>> registers,
                             const CSdiExtenderBlock& block,
                             PavPlusOutputKind kind = PavPlusOutputKind::kHdmi)
    {
        // Registers that a test does not list read as 0, which is a meaningful state: no input, no
        // output, DVI and two audio channels.
        uint8 cache[256] = {};
        for (const auto& [index, value] : registers)
            cache[index] = value;
        return DecodePavPlusStatus(cache, block, kind, QStringLiteral("SMPTE"),
                                   QStringLiteral("Channels 1-8"), QStringLiteral("Ch 1-2 (9-10)"));
    }

    QTemporaryDir mDir;
    // Members are built in this order and destroyed in reverse. The engine refers to the report
    // and the host, and both blocks refer to the engine, so the declarations must stay in this
    // sequence.
    CFakeHost mApp{ProgramResources()};
    CNullReport mReport;
    CCmdEngine mEngine{nullptr, mReport, mApp};
    CPavPlus mPavPlus{mEngine, 0, 0};
    CJxTSdi mJxTSdi{mEngine, 0, 0};
};

// The text of one field and its colour: blue or dark red by ok while active,
// else black.
::testing::AssertionResult Shows(const PavPlusStatusText& field, const char* text, bool ok,
                                 bool active)
{
    // Activity is decided first: an inactive field is expected in black whatever ok says, so ok
    // carries no weight in calls that pass active as false.
    const StatusColour colour = active ? BlueOrDarkRed(ok) : kStatusBlack;
    if (field.text != QLatin1String(text) || field.colour != colour)
        return ::testing::AssertionFailure()
               << "\"" << field.text.toStdString() << "\" colour " << field.colour << " for ok "
               << ok << " active " << active;
    return ::testing::AssertionSuccess();
}

// Each field reads its own bits and no other; the input's format codes their
// record's.
TEST(PavPlusStatus, EachFieldReadsItsOwnBits)
{
    using S = PavPlusStatus;
    using Codes = SdiInputFormatCodes;
    // Each row ties a member to its register and the mask of its bits. The masks within one
    // register do not overlap: in register 35 they are 0x80, 0x40, 0x20, 0x10 and 0x0F, which fill
    // the byte. Register 16 is shared between mInLevelB at 0x80 and the format record's raster and
    // rate.
    std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mInLevelB), 16, 0x80},
        // Present while both presence bits are set.
        {StatusMember(&S::mInPresent), 17, 0x0C, 0x0C, 1},
        {StatusMember(&S::mInLinkRate), 17, 0x03},
        {StatusMember(&S::mInBitDepth), 32, 0x30},
        {StatusMember(&S::mInColorSpace), 32, 0x0C},
        {StatusMember(&S::mInScan), 32, 0x03},
        {StatusMember(&S::mInLinkMode), 33, 0x30},
        {StatusMember(&S::mOutBitDepth), 34, 0xC0},
        {StatusMember(&S::mOutColorSpace), 34, 0x30},
        {StatusMember(&S::mOutRate), 34, 0x0F},
        {StatusMember(&S::mOutFullRange), 35, 0x80},
        {StatusMember(&S::mOutPresent), 35, 0x40},
        {StatusMember(&S::mOutHdmi), 35, 0x20},
        {StatusMember(&S::mOutCrop), 35, 0x10},
        {StatusMember(&S::mOutFormat), 35, 0x0F},
        {StatusMember(&S::mEightChannels), 37, 0x80},
        {StatusMember(&S::mLed), 46, 0x03},
    };
    // The input's format codes at registers 16, 18 and 19.
    AddRecordCases(fields, &S::mInFormat, 16,
                   {
                       {StatusMember(&Codes::mRaster), 0, 0x70},
                       {StatusMember(&Codes::mRate), 0, 0x0F},
                       {StatusMember(&Codes::mPayloadPresent), 2, 0x80},
                       {StatusMember(&Codes::mPayloadRaster), 2, 0x70},
                       {StatusMember(&Codes::mPayloadRate), 2, 0x0F},
                       {StatusMember(&Codes::mPayloadPsf), 3, 0x20},
                   });
    ExpectEachStatusFieldReadsItsBits(&S::Parse, fields);
}

TEST_F(PavPlusStatusTest, InputFieldsFollowTheRegistersAndGoBlackOnceForced)
{
    // A valid 3G input at 1080i59.94, progressive 4:2:2 10-bit detected.
    PavPlusStatusView v = Decode({{16, 0x02}, {17, 0x0E}, {19, 0x02}, {32, 0x11}}, mPavPlus);
    // Register 32 holds 0x11: scan code 1 in bits 0 and 1, colour code 0 in bits 2 and 3, depth
    // code 1 in bits 4 and 5. Those give the three texts expected here.
    EXPECT_TRUE(Shows(v.videoFormat, "Progressive", true, true));
    EXPECT_TRUE(Shows(v.colorSpace, "422 YCbCr", true, true));
    EXPECT_TRUE(Shows(v.bitDepth, "10 Bit", true, true));
    EXPECT_TRUE(Shows(v.threeGbMode, "Dual Link", true, true));
    // The range repeats the text passed to the decoder and stays black, since no register confirms
    // it.
    EXPECT_TRUE(Shows(v.rgbRange, "SMPTE", true, false));
    EXPECT_TRUE(Shows(v.sdiFormat, "1920x1080i59.94  3G-A", true, true));

    // Forcing the depth blackens the depth field alone. Register 32 at 0x3F now carries code 3 in
    // each field, which has no text for depth and colour but means PsF for scan.
    mPavPlus._inputVideoBitDepth = 2;
    v = Decode({{17, 0x0C}, {32, 0x3F}, {33, 0x30}}, mPavPlus);
    EXPECT_TRUE(Shows(v.bitDepth, "---", true, false));
    EXPECT_TRUE(Shows(v.colorSpace, "---", true, true));
    EXPECT_TRUE(Shows(v.videoFormat, "PsF", true, true));
    EXPECT_TRUE(Shows(v.threeGbMode, "1xHD DS2", true, true));

    // No valid input: the picture's texts say so, even with the output present.
    v = Decode({{17, 0x08}, {35, 0x60}}, mPavPlus);
    EXPECT_TRUE(Shows(v.sdiFormat, "No Video", false, true));
    EXPECT_TRUE(Shows(v.outFormat, "No Video", true, true));
    EXPECT_TRUE(Shows(v.colorSpace, "422 YCbCr", false, true));
}

TEST_F(PavPlusStatusTest, OutputFieldsAudioAndLedOfTheHdmiModels)
{
    // Register 35 drives most columns: 0x40 is presence, 0x20 HDMI and 0x10 crop. The row with
    // 0x70, bit 7 of register 37 set and channel group 1 therefore reads HDMI, Connected, Crop:On
    // and Ch9-16. With bit 7 clear the same group reads Ch9-10.
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<int, uint8>> registers;
        int channelGroup;
        bool dither;
        const char* protocol;
        const char* connect;
        bool present;
        const char* audio;
        const char* crop;
        int led;
    } cases[] = {
        {"HDMI sink",
         {{35, 0x60}, {37, 0x80}, {46, 0x03}},
         0,
         false,
         "HDMI",
         "Connected",
         true,
         "Audio SDI1 Ch1-8",
         "Crop:Off",
         3},
        {"DVI, nothing attached",
         {{35, 0x00}},
         0,
         false,
         "DVI",
         "Disconnected",
         false,
         "Audio None (DVI)",
         "Crop:Off",
         0},
        {"upper channels, eight",
         {{35, 0x70}, {37, 0x80}, {46, 0x01}},
         1,
         true,
         "HDMI",
         "Connected",
         true,
         "Audio SDI1 Ch9-16",
         "Crop:On",
         1},
        {"upper channels, two",
         {{35, 0x60}, {37, 0x00}},
         1,
         false,
         "HDMI",
         "Connected",
         true,
         "Audio SDI1 Ch9-10",
         "Crop:Off",
         0},
        {"lower channels, two",
         {{35, 0x60}},
         0,
         false,
         "HDMI",
         "Connected",
         true,
         "Audio SDI1 Ch1-2",
         "Crop:Off",
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mPavPlus._inputAudioChannelSource = c.channelGroup;
        mPavPlus._outputVideoDitherMode = c.dither;
        const PavPlusStatusView v = Decode(c.registers, mPavPlus);
        EXPECT_TRUE(Shows(v.outProtocol, c.protocol, c.present, true));
        EXPECT_TRUE(Shows(v.protocol, c.protocol, c.present, true));
        EXPECT_TRUE(Shows(v.connect, c.connect, c.present, true));
        // The audio text is black in every row, even with nothing attached.
        EXPECT_TRUE(Shows(v.audio, c.audio, true, false));
        EXPECT_TRUE(Shows(v.outColorRange, "SMPTE", c.present, true));
        EXPECT_EQ(v.crop.text, QLatin1String(c.crop));
        // On the HDMI models crop and dither carry the keep-colour value instead of one of the
        // status colours. The HDBaseT test below expects real colours for them.
        EXPECT_EQ(v.crop.colour, kStatusKeepColour);
        // Dither repeats the setting, never a register.
        EXPECT_EQ(v.outDither.text, QLatin1String(c.dither ? "On" : "Off"));
        EXPECT_EQ(v.dither.text, QLatin1String(c.dither ? "Dither:On" : "Dither:Off"));
        EXPECT_EQ(v.outDither.colour, kStatusKeepColour);
        EXPECT_EQ(v.led, c.led);
    }

    // The same register value was blue in the table while the mode was left at 0. With the mode
    // forced it turns black and the text stays.
    mPavPlus._outputVideoMode = 1;
    EXPECT_TRUE(Shows(Decode({{35, 0x60}}, mPavPlus).protocol, "HDMI", true, false));
}

TEST_F(PavPlusStatusTest, TheHdBaseTModelSpeaksOfItsLinkAndColoursCropAndDither)
{
    // The first two rows separate the bits: 0x20 alone gives an audio text but no protocol, and
    // 0x40 alone gives a link with "---" and no audio. In the last row the text is still Crop:Off
    // though the setting is 2, because the text comes from bit 4 of register 35 and the setting
    // only takes the colour away.
    const struct
    {
        const char* name;
        uint8 reg35;
        int crop;
        const char* protocol;
        bool present;
        const char* audio;
        bool cropActive;
    } cases[] = {
        {"nothing attached", 0x20, 0, "", false, "Audio SDI1 Ch1-2", true},
        {"link without audio", 0x40, 0, "---", true, "Audio None", true},
        {"HDBaseT", 0x60, 0, "HDBaseT", true, "Audio SDI1 Ch1-2", true},
        {"crop forced", 0x60, 2, "HDBaseT", true, "Audio SDI1 Ch1-2", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mJxTSdi._outputVideo2K = c.crop;
        const PavPlusStatusView v = Decode({{35, c.reg35}}, mJxTSdi, PavPlusOutputKind::kHdBaseT);
        EXPECT_TRUE(Shows(v.protocol, c.protocol, c.present, true));
        EXPECT_TRUE(Shows(v.audio, c.audio, true, false));
        EXPECT_TRUE(Shows(v.crop, "Crop:Off", c.present, c.cropActive));
        // Dither is black here whether or not a sink is present, as it repeats a setting.
        EXPECT_TRUE(Shows(v.outDither, "Off", c.present, false));
    }
}
} // namespace
