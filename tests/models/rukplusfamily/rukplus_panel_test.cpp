// The RUK-PLUS, RUK-FIBR and JX-R-SDI panels in the real window against
// converters made from the program's resource files: what each control
// writes, what the refresh shows of the block read back, no write and no
// foreign block touched without the panel's own converter, the status
// display over the picture, the Debug page and the simulated converter.
#include "familypanelrig.h"

#include <QRadioButton>
#include <QTabWidget>

#include <map>
#include <string>

#include "models/rukplusfamily/jxrsdipanel.h"
#include "models/rukplusfamily/rukfiberpanel.h"
#include "models/rukplusfamily/rukplusblock.h"
#include "models/rukplusfamily/rukpluspanel.h"
#include "platform/appif.h"

namespace
{
// Each row ties a panel class to its block class, module type and widget name. All three rows go
// into every window, whichever model is under test, so that a test can change the module type and
// get another model's block. The tests then work one loop: pick in a control and compare the
// stored block, or change the converter's block or registers and compare what the window shows.
ModelPanelTable SdiOutRows()
{
    ModelPanelTable table;
    table.push_back(
        MakeModelPanelRow<RukPlusPanel, CRukPlus>({kRukPlusModuleType}, "mRukPlusWidget"));
    table.push_back(
        MakeModelPanelRow<RukFiberPanel, CRukFiber>({kRukFiberModuleType}, "mRukFiberWidget"));
    table.push_back(MakeModelPanelRow<JxRSdiPanel, CJxRSdi>({kJxRSdiModuleType}, "mJxRSdiWidget"));
    return table;
}

// One row per model. The bodies are shared and branch on mHdmi for widget names, block length and
// the controls that exist on one kind only.
struct CModel
{
    const char* mName;
    ModuleTypeID mType;
    ModuleTypeID mOther; // a converter of another model of the family
    bool mHdmi;          // else HDBaseT, without EDID, frame rate and analog map
    const char* mDebugPage;
    const char* mVicData;
};

// mOther is an HDMI model in every row, also for the JX-R-SDI, because
// AnotherModelsBlockIsNeverTouched casts the other block to CHdmiSdiExtenderBlock.
const CModel kModels[] = {
    {"RukPlus", kRukPlusModuleType, kRukFiberModuleType, true, "mRukPlusDebugTab", "mHdmiVicData"},
    {"RukFiber", kRukFiberModuleType, kRukPlusModuleType, true, "mRukFiberDebugTab",
     "mHdmiVicData"},
    {"JxRSdi", kJxRSdiModuleType, kRukPlusModuleType, false, "mJxRSdiDebugTab", "mHdBaseTVicData"},
};

class SdiOutFamilyTest : public FamilyPanelRig<RukPlusFamilyPanel, CModel>
{
protected:
    // Starts on an all-zero block, so a control's expected block shows only the bits it wrote.
    void StartModel(UserRunMode mode = kEndUserMode)
    {
        StartFamilyModel(SdiOutRows(), Blank(), mode);
    }
    bool Hdmi() const { return GetParam().mHdmi; }
    Bytes Blank(std::initializer_list<std::pair<int, uint8>> changes = {}) const
    {
        // The index is not checked against the length: byte 29 may be named only when Hdmi() is
        // true.
        Bytes wire(Hdmi() ? 32 : 13, 0);
        for (const auto& [index, value] : changes)
            wire[size_t(index)] = value;
        return wire;
    }
    int Index(const char* combo) const { return W<QComboBox>(combo)->currentIndex(); }
    QRadioButton* PassThrough() const
    {
        // Radio 2 is the pass-through choice, bit 3 of byte 3; radio 1 clears that bit.
        return W<QRadioButton>(Hdmi() ? "mAudioHDMIConvRadio2" : "mAudioHDBaseTConvRadio2");
    }
    QRadioButton* ConvertRate() const
    {
        return W<QRadioButton>(Hdmi() ? "mAudioHDMIConvRadio1" : "mAudioHDBaseTConvRadio1");
    }
    const char* InputLabel(const char* what) const
    {
        static const std::map<std::string, std::pair<const char*, const char*>> names = {
            {"protocol", {"mImageHdmiInProtocolLabel", "mImageHdBaseTInProtocolLabel"}},
            {"format", {"mImageHdmiInFormatLabel", "mImageHdBaseTInFormatLabel"}},
            {"colour", {"mImageHdmiInColorSpaceLabel", "mImageHdBaseTInColorSpaceLabel"}},
        };
        // at() throws on a misspelled key instead of handing back a null label name.
        const auto& pair = names.at(what);
        return Hdmi() ? pair.first : pair.second;
    }
    const char* Led(const char* colour) const
    {
        // The returned pointer lives in this one static string and holds only until the next call,
        // so use it at once and never keep two. Led("green") gives "ledgreen" on the HDMI models
        // and "ledgreenright" on the JX-R-SDI.
        static std::string name;
        name = std::string("led") + colour + (Hdmi() ? "" : "right");
        return name.c_str();
    }
    struct LabelExpect
    {
        const char* label;
        const char* text;
        QString style;
    };
    void ExpectLabelsOf(const std::vector<LabelExpect>& expect) const
    {
        for (const LabelExpect& e : expect)
        {
            EXPECT_EQ(Label(e.label)->text(), QLatin1String(e.text)) << e.label;
            // The style sheet is compared as text, so it has to match the helper's string exactly
            // and not merely give the same colour.
            EXPECT_EQ(Label(e.label)->styleSheet(), e.style) << e.label;
        }
    }
};

// The model name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Models, SdiOutFamilyTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_P(SdiOutFamilyTest, EveryControlWritesItsBitsAndTheRefreshShowsThePick)
{
    StartModel();
    // Each row is a control, the index to pick and the whole block expected afterwards, so a
    // control that disturbs a neighbour's bits fails too.
    std::vector<ControlWrite> rows = {
        {"mSmpteRangeComboBox", 2, Blank({{4, 0x02}})},
        {"m3GModeComboBox", 1, Blank({{4, 0x04}})},
        {"mPtoPsFComboBox", 1, Blank({{4, 0x08}})},
        {"mAudioChannelSelectionComboBox", 1, Blank({{3, 0x80}})},
    };
    if (Hdmi())
    {
        // Format items go through the code map: item 1 writes 4, item 4 writes 9 and item 6 writes
        // 12. Audio input item 1 sets two bits, source 0x10 and HDMI mute 0x02, while item 3 sets
        // mute-all alone. Map item 3 lands in bits 5-6 as 0x60.
        const std::vector<ControlWrite> hdmi = {
            {"mOutputFRCComboBox", 2, Blank({{4, 0x20}})},
            {"mEDIDFormatComboBox", 1, Blank({{29, 0x04}})},
            {"mEDIDFormatComboBox", 4, Blank({{29, 0x09}})},
            {"mEDIDFormatComboBox", 6, Blank({{29, 0x0C}})},
            {"mEDIDColorSpaceComboBox", 1, Blank({{29, 0x40}})},
            {"mEDIDAudioChComboBox", 1, Blank({{29, 0x20}})},
            {"mAudioAnalogOutMapComboBox", 3, Blank({{3, 0x60}})},
            {"mAudioInputSelectComboBox", 1, Blank({{3, 0x12}})},
            {"mAudioInputSelectComboBox", 2, Blank({{3, 0x10}})},
            {"mAudioInputSelectComboBox", 3, Blank({{3, 0x01}})},
        };
        rows.insert(rows.end(), hdmi.begin(), hdmi.end());
    }
    else
        rows.push_back({"mAudioInputSelectComboBox", 1, Blank({{3, 0x01}})});
    ExpectEachControlWrites(rows, Blank());

    // One click on a radio button writes once: the unchecked partner's toggle says nothing.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Blank()));
    // Brings the window back to the blank block, so the click on pass-through below is a real
    // change.
    mWindow->UpdateUi();
    // Counted afresh before each click, because the check is on the number of writes and not just
    // on the stored result: a second write of the same block would leave no other trace.
    size_t writes = BlockWrites();
    PassThrough()->click();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored(), Blank({{3, 0x08}}));
    EXPECT_TRUE(PassThrough()->isChecked());
    writes = BlockWrites();
    ConvertRate()->click();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored(), Blank());

    // The twisted-pair form has none of the HDMI model's own selects.
    for (const char* name :
         {"mOutputFRCComboBox", "mEDIDFormatComboBox", "mAudioAnalogOutMapComboBox"})
        EXPECT_EQ(PanelWidget(name) == nullptr, !Hdmi()) << name;
}

// A preset value that no control offers (or, without a control, that its
// bits do not hold) is counted in the question, and Apply writes the factory
// value in its place.
TEST_P(SdiOutFamilyTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartModel();
    // Two kinds of odd value are mixed here. Range 3 fits its two bits but has no item to show it;
    // pair 5 and the 3s given to one-bit switches do not fit their bits at all.
    std::vector<std::pair<const char*, int>> rows = {
        {"_rgbRange", 3},    {"_swEmbedG3G4", 3},
        {"_swChPair10", 5},  {"_swSourceSelect", 3},
        {"_swSrcBypass", 3}, {"_swSwSuppressEmb", 3},
        {"_swMuteAll", 3},   {"_enablePtoPsF", 3},
        {"_3GMode", 3},      {Hdmi() ? "_swMuteHdmi" : "_swMuteHdBaseT", 3},
    };
    if (Hdmi())
    {
        // Frame rate 3 and sampling 2 would fit their two bits as well, so the limit here is the
        // list of items and not the width.
        rows.insert(rows.end(), {{"_frc", 3},
                                 {"_edidSampStr", 2},
                                 {"_edidMaxAudioChannel", 3},
                                 {"_edidFormat", 5}}); // between the select's 4 and 6
    }
    ExpectPresetValuesLoadAsSaved(rows, Blank({{4, 0x04}}));
}

TEST_P(SdiOutFamilyTest, RefreshShowsTheBlockReadBackAndWritesNothing)
{
    StartModel();
    // Taken after the start, so the comparison below covers the refreshes alone.
    const size_t writes = BlockWrites();
    const struct
    {
        // The same byte reads differently on the two kinds. 0x12 is source plus input mute: item 1
        // on HDMI, "None" on HDBaseT. 0x90 is embedding plus source: item 2 on HDMI, but item 0 on
        // HDBaseT, where the source bit plays no part in the select. In 0x99 mute-all wins over
        // the source.
        uint8 byte3;
        int hdmiAudio, hdBaseTAudio, channels;
        bool passThrough;
    } audio[] = {
        {0x02, 0, 1, 0, false}, // the input muted alone: HDMI, or "None" on HDBaseT
        {0x12, 1, 1, 0, false}, {0x99, 3, 1, 1, true}, // everything muted
        {0x90, 2, 0, 1, false}, {0x08, 0, 0, 0, true},
    };
    for (const auto& c : audio)
    {
        SCOPED_TRACE(int(c.byte3));
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Blank({{3, c.byte3}})));
        mWindow->UpdateUi();
        EXPECT_EQ(Index("mAudioInputSelectComboBox"), Hdmi() ? c.hdmiAudio : c.hdBaseTAudio);
        EXPECT_EQ(Index("mAudioChannelSelectionComboBox"), c.channels);
        EXPECT_EQ(PassThrough()->isChecked(), c.passThrough);
        // The partner must show the opposite, so exactly one of the two buttons is checked.
        EXPECT_NE(ConvertRate()->isChecked(), c.passThrough);
    }
    // Showing the converter's audio conversion is no reason to write it back.
    EXPECT_EQ(BlockWrites(), writes);

    // 0x2E is range 2, level 0x04, PsF 0x08 and frame rate 2 << 4 = 0x20, one value for each
    // select read below.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Blank({{4, 0x2E}})));
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mSmpteRangeComboBox"), 2);
    EXPECT_EQ(Index("m3GModeComboBox"), 1);
    EXPECT_EQ(Index("mPtoPsFComboBox"), 1);
    // The rest needs the frame-rate and EDID selects and byte 29, none of which the JX-R-SDI has.
    if (!Hdmi())
        return;
    EXPECT_EQ(Index("mOutputFRCComboBox"), 2);
    const struct
    {
        // 0x2A is format 10, shown as item 5, with the channel bit 0x20. 0x45 is colour 1 with
        // format 5, a code without an item, so the format shows item 0 while the colour is still
        // right. The last five rows are further codes without an item.
        uint8 byte29;
        int format, colour, channels;
    } edid[] = {{0x0C, 6, 0, 0}, {0x2A, 5, 0, 1}, {0x45, 0, 1, 0}, {0x08, 0, 0, 0},
                {0x0B, 0, 0, 0}, {0x0D, 0, 0, 0}, {0x1F, 0, 0, 0}, {0x03, 0, 0, 0}};
    for (const auto& c : edid)
    {
        SCOPED_TRACE(int(c.byte29));
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Blank({{29, c.byte29}})));
        mWindow->UpdateUi();
        EXPECT_EQ(Index("mEDIDFormatComboBox"), c.format);
        EXPECT_EQ(Index("mEDIDColorSpaceComboBox"), c.colour);
        EXPECT_EQ(Index("mEDIDAudioChComboBox"), c.channels);
    }
}

TEST_P(SdiOutFamilyTest, WithoutAConverterNothingIsWrittenAndTheEdidStaysInView)
{
    StartModel();
    mWindow->Disconnect();
    mWindow->UpdateUi();
    // Counted after the disconnect, so only the picks made without a converter can raise it.
    const size_t writes = BlockWrites();
    Choose(W<QComboBox>("mSmpteRangeComboBox"), 1);
    Choose(W<QComboBox>("mAudioInputSelectComboBox"), 1);
    PassThrough()->click();
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_FALSE(W<QComboBox>("m3GModeComboBox")->isEnabled());
    EXPECT_TRUE(Label("mImageSdiOutFormatLabel")->isHidden());

    // The block object outlives the connection, so its members can be set by hand and the refresh
    // has to show them: format 10 is item 5. The select stays disabled all the same.
    if (auto* block = dynamic_cast<CHdmiSdiExtenderBlock*>(Probe().ConfigBlock()))
    {
        block->mEdidFormat = 10;
        block->mEdidSampStr = 1;
        mWindow->UpdateUi();
        EXPECT_EQ(Index("mEDIDFormatComboBox"), 5);
        EXPECT_EQ(Index("mEDIDColorSpaceComboBox"), 1);
        EXPECT_FALSE(W<QComboBox>("mEDIDFormatComboBox")->isEnabled());
    }
    else
        EXPECT_FALSE(Hdmi());
}

TEST_P(SdiOutFamilyTest, AnotherModelsBlockIsNeverTouched)
{
    StartModel();
    // The panel and its selects are fetched while this model is current, and are then used
    // directly after the module type has changed.
    ModelPanel* panel = mWindow->CurrentPanel();
    auto* range = W<QComboBox>("mSmpteRangeComboBox");
    auto* edid = Hdmi() ? W<QComboBox>("mEDIDFormatComboBox") : nullptr;
    // Changing the type and sending the signal puts the other model's block in place; the ASSERT
    // below confirms it before anything is checked.
    Probe().CmdEngine()->mModuleType.mModuleTypeID = GetParam().mOther;
    emit Probe().AppIF()->ChangeModuleTypeSignal();
    auto* other = dynamic_cast<CHdmiSdiExtenderBlock*>(Probe().ConfigBlock());
    ASSERT_NE(other, nullptr);
    // Both values are bait. Format 12 would show as item 6 if this panel read the foreign block,
    // and the present flag would turn true if it parsed register 9, where 0xC1 has bit 7 set.
    other->mEdidFormat = 12;
    other->mInVideoPresent = false;
    const size_t writes = BlockWrites();

    // This panel's refresh, register load and status with the other
    // model's block in place.
    panel->UpdateUi();
    for (const auto& [address, value] : {std::pair<uint32, uint8>{5, 0x12}, {9, 0xC1}, {12, 0xC1}})
        SetRegister(address, value);
    panel->LoadRegisters(*Probe().CmdEngine());
    panel->UpdateStatusUi();
    EXPECT_FALSE(other->mInVideoPresent) << "the other model's status was parsed";
    if (edid)
    {
        EXPECT_EQ(edid->currentIndex(), 0);
    }
    // Its slots find no block of theirs to write.
    Choose(range, 2);
    // Item 2 would have stored range 2, so the 0 shows that the slot left the member alone, and
    // the count shows that nothing was sent.
    EXPECT_EQ(other->mRgbRange, 0);
    EXPECT_EQ(BlockWrites(), writes);
}

TEST_P(SdiOutFamilyTest, StatusOverThePicture)
{
    StartModel();
    // Register 5 is 0x16: bit 1 for the HDMI or HDBaseT input, colour 1 in bits 2-3 and lock code
    // 1 in bits 4-5, which lights green. In 0xC2 bit 7 is present, bits 4-6 give standard 4 and
    // the low bits rate 2, shown as 1080p59.94.
    PollRegisters({{5, 0x16}, {9, 0xC2}, {12, 0xC2}});
    ExpectLabelsOf({{InputLabel("protocol"), Hdmi() ? "HDMI" : "HDBaseT", Blue()},
                    {InputLabel("format"), "1080p59.94", Blue()},
                    {InputLabel("colour"), "YCbCr 4:2:2", Blue()},
                    {"mImageSdiOutFormatLabel", "1080p59.94", Blue()},
                    {"mImageSdiOutColorSpaceLabel", "YCbCr", Blue()},
                    {"m3GModeStatusLabel", "3G-Level A", Black()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), Led("green")));

    // Level B on a 720p input is marked; the lock LED follows its code.
    Choose(W<QComboBox>("m3GModeComboBox"), 1);
    // 0x22 carries lock code 2, amber. 0x91 is present with standard 1, the 720p input on which
    // level B is marked in dark red.
    PollRegisters({{5, 0x22}, {9, 0x91}, {12, 0x91}});
    ExpectLabelsOf({{"m3GModeStatusLabel", "3G-Level B", DarkRed()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), Led("amber")));

    PollRegisters({});
    ExpectLabelsOf({{InputLabel("protocol"), "No Input", DarkRed()},
                    {"mImageSdiOutFormatLabel",
                     GetParam().mType == kRukPlusModuleType ? "" : "No Input", DarkRed()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), Led("off")));

    // Hidden while the configuration cannot be read; the LED stays, unlit.
    Panel()->SetEnableState(true, false);
    EXPECT_TRUE(Label(InputLabel("format"))->isHidden());
    EXPECT_TRUE(Label("mImageSdiOutColorSpaceLabel")->isHidden());
    EXPECT_FALSE(Label("mImageLed1IconLabel")->isHidden());
    EXPECT_TRUE(W<QComboBox>("mSmpteRangeComboBox")->isEnabled());
    // The next poll brings the labels back without another call to SetEnableState.
    PollRegisters({});
    EXPECT_FALSE(Label(InputLabel("format"))->isHidden());
}

TEST_P(SdiOutFamilyTest, DebugPageShowsVersionAndVicWhileOpen)
{
    StartModel(kDeveloperMode);
    auto* tabs = W<QTabWidget>("mGroupBox");
    // The Debug page comes after the ordinary pages, six on the HDMI models and five on the
    // JX-R-SDI, so its index equals their count.
    EXPECT_EQ(Panel()->DebugTabIndex(), Hdmi() ? 6 : 5);
    tabs->setCurrentIndex(Panel()->DebugTabIndex());
    // The version joins registers 1 and 2, the first in hex: 0x1A and 3 give "1a.3". Register 8 is
    // shown in decimal.
    PollRegisters({{1, 0x1A}, {2, 3}, {8, 97}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QLatin1String("1a.3"));
    EXPECT_EQ(Label(GetParam().mVicData)->text(), QLatin1String("97"));

    tabs->setCurrentIndex(0);
    // With another page in front the new registers must not reach the label, so the old version is
    // still there.
    PollRegisters({{1, 2}, {2, 0}, {8, 4}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QLatin1String("1a.3"));
}

TEST_P(SdiOutFamilyTest, BelowDeveloperModeThereIsNoDebugPage)
{
    StartModel(kManufacturingMode);
    EXPECT_EQ(Panel()->DebugTabIndex(), -1);
    auto* tabs = W<QTabWidget>("mGroupBox");
    // One page fewer than in developer mode: the Debug page is missing from the tabs, not merely
    // disabled.
    EXPECT_EQ(tabs->count(), Hdmi() ? 6 : 5);
    EXPECT_EQ(tabs->indexOf(PanelWidget(GetParam().mDebugPage)), -1);
}

TEST_P(SdiOutFamilyTest, StatusFollowsTheSimulatedConverter)
{
    // No register is set by hand in this test. The simulated converter derives its status from the
    // block it holds, so each pick below has to travel through the write and come back in the
    // labels.
    StartSimulated(SdiOutRows(), GetParam().mType);
    ASSERT_TRUE(Probe().ConfigEnabled());
    ExpectLabelsOf({{InputLabel("protocol"), Hdmi() ? "HDMI" : "HDBaseT", Blue()},
                    {InputLabel("format"), "1080p25", Blue()},
                    {InputLabel("colour"), "YCbCr 4:2:2", Blue()},
                    {"mImageSdiOutFormatLabel", "1080p25", Blue()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), Led("green")));

    // PsF changes the output format only, from 1080p25 to 1080psf25.
    Choose(W<QComboBox>("mPtoPsFComboBox"), 1);
    ExpectLabelsOf({{"mImageSdiOutFormatLabel", "1080psf25", Blue()}});
    if (Hdmi())
    {
        // The source leaves YCbCr once the EDID no longer offers it.
        Choose(W<QComboBox>("mEDIDColorSpaceComboBox"), 1);
        ExpectLabelsOf({{InputLabel("colour"), "RGB", Blue()}});
    }
}
} // namespace
