// The blocks of RUK-PLUS, RUK-FIBR and JX-R-SDI against converters made from
// the program's resource files; their preset keys; the status registers they
// parse; the EDID format and audio-select maps.
#include "blockrig.h"

#include <QSettings>

#include "models/rukplusfamily/rukplusblock.h"

namespace
{
// Each of these three structs binds one model's block class to its module type, preset group and
// block length. The typed suites below run every body once for each struct, so one body sets
// members and compares the bytes that come out, or the keys that are saved, for all three
// converters. kLength is the number of config bytes: 32 on the two RUK models and 13 on the
// JX-R-SDI.
struct RukPlus10
{
    using Block = CRukPlus;
    static constexpr ModuleTypeID kType = kRukPlusModuleType;
    static constexpr const char* kGroup = "RUK-PLUS";
    static constexpr size_t kLength = 32;
};
struct RukFiber26
{
    using Block = CRukFiber;
    static constexpr ModuleTypeID kType = kRukFiberModuleType;
    static constexpr const char* kGroup = "RUK-FIBR";
    static constexpr size_t kLength = 32;
};
struct JxRSdi20
{
    using Block = CJxRSdi;
    static constexpr ModuleTypeID kType = kJxRSdiModuleType;
    static constexpr const char* kGroup = "JX-R-SDI";
    static constexpr size_t kLength = 13;
};

// False for CJxRSdi alone, whose class has no EDID or frame-rate members. Code that names those
// members must sit under if constexpr, so that it is not compiled for that model.
template <class M> constexpr bool kHasEdid = !std::is_same_v<typename M::Block, CJxRSdi>;

// Builds the expected block: zeros of the model's length with the listed bytes replaced. The index
// is not checked, so it must stay below kLength; byte 29 fits the RUK models only.
template <class M> Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes = {})
{
    Bytes wire(M::kLength, 0);
    for (const auto& [index, value] : bytes)
        wire[size_t(index)] = value;
    return wire;
}

// The input mute of either kind: HDMI on the RUK models, HDBaseT on the JX-R-SDI.
int32& InputMute(CSdiOutExtenderBlock& b)
{
    if (auto* hdmi = dynamic_cast<CHdmiSdiExtenderBlock*>(&b))
        return hdmi->mSwMuteHdmi;
    // The cast to a reference throws std::bad_cast when the block is of neither kind, so a wrong
    // block fails the test instead of yielding a null.
    return dynamic_cast<CJxRSdi&>(b).mSwMuteHdBaseT;
}

// The base class depends on the template parameter, which is why the test bodies reach its members
// through this->.
template <class M> class SdiOutBlockTest : public ModelBlockTest<typename M::Block>
{
protected:
    SdiOutBlockTest() : ModelBlockTest<typename M::Block>(M::kType) {}
};

using Models = ::testing::Types<RukPlus10, RukFiber26, JxRSdi20>;
TYPED_TEST_SUITE(SdiOutBlockTest, Models);

TYPED_TEST(SdiOutBlockTest, EverySettingTravelsInItsOwnBitsCutToItsWidth)
{
    // Before any member is set the whole block must be zero, which is the ground the single-field
    // rows below stand on.
    this->WriteAndReadBack(Wire<TypeParam>());

    using B = CSdiOutExtenderBlock;
    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a row that needs
        // a capture would not convert.
        void (*set)(B&);
        Bytes wire;
    } cases[] = {
        {"pair Ch 7-8", [](B& b) { b.mSwChPair10 = 3; }, Wire<TypeParam>({{3, 0x60}})},
        {"channels 9-16", [](B& b) { b.mSwEmbedG3G4 = 1; }, Wire<TypeParam>({{3, 0x80}})},
        {"embedding 2 is cut to its bit", [](B& b) { b.mSwEmbedG3G4 = 2; }, Wire<TypeParam>()},
        {"audio bits",
         [](B& b)
         {
             // The five switches fill the low bits of byte 3: 0x10 + 0x08 + 0x04 + 0x02 + 0x01 =
             // 0x1F. The rows above cover the rest, the pair in bits 5-6 (3 << 5 = 0x60) and the
             // embedding in bit 7.
             b.mSwSourceSelect = 1, b.mSwSrcBypass = 1, b.mSwSuppressEmb = 1, b.mSwMuteAll = 1;
             InputMute(b) = 1;
         },
         Wire<TypeParam>({{3, 0x1F}})},
        {"range Full, level B, PsF",
         [](B& b) { b.mRgbRange = 2, b.m3GMode = 1, b.mEnablePtoPsF = 1; },
         Wire<TypeParam>({{4, 0x0E}})},
        {"range 7 is cut to two bits", [](B& b) { b.mRgbRange = 7; }, Wire<TypeParam>({{4, 0x03}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row starts from the defaults; otherwise the 0x60 of the first row would still be in
        // byte 3 when the second expects 0x80 alone.
        this->Block().ClearToFactoryDefaults();
        c.set(this->Block());
        this->WriteAndReadBack(c.wire);
    }
}

TYPED_TEST(SdiOutBlockTest, ReservedBitsAreIgnoredAndAFailedReadKeepsTheMembers)
{
    Bytes wire(TypeParam::kLength, 0xFF);
    // 0xF3 clears bits 2 and 3 only, so level and PsF must read 0 between neighbours that are all
    // ones.
    wire[4] = 0xF3;
    ASSERT_TRUE(this->mRig.mSim.SetConfigBlock(0, 0, wire));
    ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    CSdiOutExtenderBlock& b = this->Block();
    EXPECT_EQ(b.mRgbRange, 3);
    EXPECT_EQ(b.m3GMode, 0);
    EXPECT_EQ(b.mEnablePtoPsF, 0);
    EXPECT_EQ(b.mSwChPair10, 3);
    // Bits that belong to no field are dropped on reading and come back as 0. On the JX-R-SDI 0xF3
    // leaves just the range, 0x03; the RUK models also keep the frame-rate code in bits 4-5, which
    // makes 0x33.
    Bytes expected = Wire<TypeParam>({{3, 0xFF}, {4, 0x03}});
    if constexpr (kHasEdid<TypeParam>)
    {
        EXPECT_EQ(this->Block().mFrc, 3);
        EXPECT_EQ(this->Block().mEdidFormat, 31);
        expected[4] = 0x33;
        expected[29] = 0xFF;
    }
    for (unsigned short i = 0; i < TypeParam::kLength; ++i)
        EXPECT_EQ(b.GetConfigByte(i), expected[i]) << "byte " << i;

    // The converter still holds range 3, so a failed read that parsed its data anyway would
    // replace this 1.
    b.mRgbRange = 1;
    this->mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData);
    EXPECT_NE(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(b.mRgbRange, 1);
}

// The RUK models' own fields: frame-rate conversion and the EDID.
class RukPlusBlockTest : public ModelBlockTest<CRukPlus>
{
protected:
    RukPlusBlockTest() : ModelBlockTest<CRukPlus>(kRukPlusModuleType) {}
};

// Checks the fields the JX-R-SDI lacks: the frame-rate code in bits 4-5 of byte 4, and byte 29
// with the format in bits 0-4, the audio channels in bit 5 and the sampling in bits 6-7. Format 12
// with the channel bit gives 0x0C + 0x20 = 0x2C; format 33 keeps its low five bits, 1.
TEST_F(RukPlusBlockTest, FrameRateConversionAndEdidBits)
{
    using H = CHdmiSdiExtenderBlock;
    const struct
    {
        const char* name;
        void (*set)(H&);
        Bytes wire;
    } cases[] = {
        {"integer rate, SMPTE", [](H& b) { b.mFrc = 2, b.mRgbRange = 1; },
         Wire<RukPlus10>({{4, 0x21}})},
        {"1080p60 with eight channels",
         [](H& b) { b.mEdidFormat = 12, b.mEdidMaxAudioChannel = 1; },
         Wire<RukPlus10>({{29, 0x2C}})},
        {"format 33 is cut to 1", [](H& b) { b.mEdidFormat = 33; }, Wire<RukPlus10>({{29, 0x01}})},
        {"highest codes",
         [](H& b)
         {
             // Every field at its maximum fills bytes 3 and 29, while byte 4 stops at 0x3F because
             // its top two bits carry no field.
             b.mSwEmbedG3G4 = 1, b.mSwChPair10 = 3, b.mSwSourceSelect = 1, b.mSwSrcBypass = 1;
             b.mSwSuppressEmb = 1, b.mSwMuteHdmi = 1, b.mSwMuteAll = 1;
             b.mRgbRange = 3, b.mEnablePtoPsF = 1, b.m3GMode = 1, b.mFrc = 3;
             b.mEdidSampStr = 3, b.mEdidMaxAudioChannel = 1, b.mEdidFormat = 31;
         },
         Wire<RukPlus10>({{3, 0xFF}, {4, 0x3F}, {29, 0xFF}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Block().ClearToFactoryDefaults();
        c.set(Block());
        WriteAndReadBack(c.wire);
    }
}

template <class M> class SdiOutPresetTest : public ModelPresetTest<typename M::Block>
{
protected:
    SdiOutPresetTest() : ModelPresetTest<typename M::Block>(M::kGroup) {}
};
TYPED_TEST_SUITE(SdiOutPresetTest, Models);

TYPED_TEST(SdiOutPresetTest, KeysInOrderRoundTripAndMissingOrOddValues)
{
    // The spelling is part of the preset format, "_swSwSuppressEmb" included. As a missing key
    // loads as 0, a renamed one would silently lose the saved value.
    std::vector<std::string> keys = {
        "_swEmbedG3G4", "_swChPair10",      "_swSourceSelect",
        "_swSrcBypass", "_swSwSuppressEmb", kHasEdid<TypeParam> ? "_swMuteHdmi" : "_swMuteHdBaseT",
        "_swMuteAll",   "_enablePtoPsF",    "_3GMode",
        "_rgbRange"};
    if (kHasEdid<TypeParam>)
        keys.insert(keys.end(), {"_edidSampStr", "_edidMaxAudioChannel", "_edidFormat", "_frc"});
    std::vector<std::string> order;
    for (const CBlockField& field : this->mBlock.Fields())
        order.push_back(field.mKey);
    EXPECT_EQ(order, keys);

    CSdiOutExtenderBlock& b = this->mBlock;
    b.mSwChPair10 = 2;
    b.m3GMode = 1;
    InputMute(b) = 1;
    b.Save(this->mSettings);
    // As many keys as fields: none is left out and nothing extra is saved.
    EXPECT_EQ(this->mSettings.childKeys().size(), int(keys.size()));
    // Clearing between Save and Load makes sure the values checked next come from the settings.
    b.ClearToFactoryDefaults();
    b.Load(this->mSettings);
    EXPECT_EQ(b.mSwChPair10, 2);
    EXPECT_EQ(b.m3GMode, 1);
    EXPECT_EQ(InputMute(b), 1);

    // A key that is missing loads as 0, and so does a value past its field.
    this->mSettings.remove(QStringLiteral("_3GMode"));
    // A preset value past its field is replaced by 0, not cut to its bits: 3 cut to one bit would
    // have given 1.
    this->mSettings.setValue(QStringLiteral("_swEmbedG3G4"), 3);
    // Set to 1 first, so that the 0 expected below can only come from Load and not from a member
    // left alone.
    b.m3GMode = 1;
    b.Load(this->mSettings);
    EXPECT_EQ(b.m3GMode, 0);
    EXPECT_EQ(b.mSwEmbedG3G4, 0);
    // What remains is pair 2 in bits 5-6 (2 << 5 = 0x40) and the input mute, 0x02.
    EXPECT_EQ(b.GetConfigByte(3), 0x40 | 0x02);
}

TYPED_TEST(SdiOutPresetTest, StatusRegistersFillTheStatusMembers)
{
    CSdiOutExtenderBlock& b = this->mBlock;
    // Indexed by register address. Registers 9 and 12 share one layout for input and output:
    // present in bit 7, standard in bits 4-6, rate in the low four bits.
    uint8 r[256] = {};
    r[9] = 0x9A;  // present, standard 1, rate 10: no rate
    r[12] = 0x28; // not present, standard 2, rate 8
    r[5] = 0x0A;  // HDMI or HDBaseT, colour 2
    b.ParseHardwareStatusRegisters(r);
    EXPECT_TRUE(b.mInVideoPresent);
    EXPECT_EQ(b.mInVideoStandard, 1);
    EXPECT_EQ(b.mInFrameRate, 0);
    EXPECT_FALSE(b.mOutVideoPresent);
    EXPECT_EQ(b.mOutVideoStandard, 2);
    EXPECT_EQ(b.mOutFrameRate, 8);
    EXPECT_EQ(b.mInColorSpace, 2);
    // The two flags live in different classes, so the branch must be chosen at compile time.
    if constexpr (kHasEdid<TypeParam>)
        EXPECT_TRUE(this->mBlock.mInHdmi);
    else
        EXPECT_TRUE(this->mBlock.mInHdBaseT);

    // A null register array is ignored and the last status stays.
    b.ParseHardwareStatusRegisters(nullptr);
    EXPECT_TRUE(b.mInVideoPresent);
    EXPECT_EQ(b.mOutFrameRate, 8);
}

TEST(EdidFormatMap, ItemsAndCodesBothWays)
{
    // The position is the item in the select and the value is the code in the block. The codes
    // have gaps, so an index must never be written as a code.
    const int codes[] = {0, 4, 6, 7, 9, 10, 12};
    for (int index = 0; index < 7; ++index)
    {
        EXPECT_EQ(EdidFormatCode(index), codes[index]) << index;
        EXPECT_EQ(EdidFormatIndex(codes[index]), index) << index;
    }
    // Indexes outside the list give code 0; -1 is what a QComboBox reports when nothing is
    // selected.
    EXPECT_EQ(EdidFormatCode(-1), 0);
    EXPECT_EQ(EdidFormatCode(7), 0);
    // Codes no item writes show as Auto.
    for (int code : {1, 2, 3, 5, 8, 11, 13, 31, -4})
        EXPECT_EQ(EdidFormatIndex(code), 0) << code;
}

// The select has no field of its own: its index is packed into source, HDMI mute and mute-all and
// worked out again from them. An index it does not know, 7 here, acts as item 0.
TEST(AudioSelect, HdmiItemsStoreAndShowTheThreeAudioBits)
{
    CFakeHost app;
    CNullReport report;
    CCmdEngine engine(nullptr, report, app);
    CRukPlus b(engine, 0, 0);
    const struct
    {
        int index;
        int source, muteHdmi, muteAll;
    } items[] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 0}, {7, 0, 0, 0}};
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.index);
        // The source starts at the opposite value and both mutes at 1, so an item that forgets to
        // write the source or clear a mute is caught.
        b.mSwSourceSelect = 1 - item.source, b.mSwMuteHdmi = 1, b.mSwMuteAll = 1;
        b.StoreAudioSelect(item.index);
        EXPECT_EQ(b.mSwSourceSelect, item.source);
        EXPECT_EQ(b.mSwMuteHdmi, item.muteHdmi);
        EXPECT_EQ(b.mSwMuteAll, item.muteAll);
        EXPECT_EQ(b.AudioSelectIndex(), item.index == 7 ? 0 : item.index);
    }
    // "None" mutes all and keeps the choice under it.
    b.StoreAudioSelect(1);
    // Stored on top of item 1, so source and HDMI mute are both 1 and must survive; only mute-all
    // changes.
    b.StoreAudioSelect(3);
    EXPECT_EQ(b.mSwSourceSelect, 1);
    EXPECT_EQ(b.mSwMuteHdmi, 1);
    EXPECT_EQ(b.mSwMuteAll, 1);
    EXPECT_EQ(b.AudioSelectIndex(), 3);
    // HDMI muted without the analog source still reads as HDMI.
    b.mSwMuteAll = 0, b.mSwSourceSelect = 0, b.mSwMuteHdmi = 1;
    EXPECT_EQ(b.AudioSelectIndex(), 0);
}

TEST(AudioSelect, HdBaseTItemsDriveTheTwoMutes)
{
    CFakeHost app;
    CNullReport report;
    CCmdEngine engine(nullptr, report, app);
    CJxRSdi b(engine, 0, 0);
    // Muted beforehand to show that item 1 sets mute-all and leaves this mute as it is.
    b.mSwMuteHdBaseT = 1;
    b.StoreAudioSelect(1);
    EXPECT_EQ(b.mSwMuteAll, 1);
    EXPECT_EQ(b.mSwMuteHdBaseT, 1);
    // Item 0 has to clear both mutes, since one left set would make the select read "None" again.
    b.StoreAudioSelect(0);
    EXPECT_EQ(b.mSwMuteAll, 0);
    EXPECT_EQ(b.mSwMuteHdBaseT, 0);
    EXPECT_EQ(b.AudioSelectIndex(), 0);
    // Either mute reads as "None".
    b.mSwMuteHdBaseT = 1;
    EXPECT_EQ(b.AudioSelectIndex(), 1);
}
} // namespace
