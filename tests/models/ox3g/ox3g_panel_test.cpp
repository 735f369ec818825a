// The 3G audio embedder panels in the real window against the simulated
// converter: controls from the block, every control writing its bytes, the
// status decoded over the picture, the dipswitch lock and the run modes.

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "models/ox3g/ox3gaespanel.h"
#include "models/ox3g/ox3gblock.h"
#include "models/ox3g/oxa3gpanel.h"
#include "panelrig.h"

namespace
{
using Registers = std::vector<std::pair<uint32, uint8>>;

// Builds the 13-byte block a panel test stores or expects. The 3G-OXA rows leave byte 6 at 0.
Bytes Wire(uint8 byte4, uint8 byte5, uint8 byte6 = 0)
{
    return WithBytes(Bytes(13, 0), {{4, byte4}, {5, byte5}, {6, byte6}});
}

// Register 16 lies past the rig's cleared range: every row sets it.
Registers WithRegister16(const Registers& registers)
{
    Registers all = registers;
    bool has16 = false;
    for (const auto& entry : registers)
        has16 = has16 || entry.first == 16;
    // A row that sets register 16 itself keeps its value. For the others the 0 stops the PsF bit
    // of an earlier row from carrying over into their format text.
    if (!has16)
        all.push_back({16, 0});
    return all;
}

class Oxa3gPanelTest : public ModelPanelRig<Oxa3gPanel, C3gOXA>
{
protected:
    Oxa3gPanelTest() : ModelPanelRig(k3GOxaModuleType, "m3gOXAWidget") {}
};

class Ox3gPanelTest : public ModelPanelRig<Ox3gOxPanel, C3gOX>
{
protected:
    Ox3gPanelTest() : ModelPanelRig(k3GOxModuleType, "m3gOXWidget") {}
};

class Og3gPanelTest : public ModelPanelRig<Og3gOxPanel, COG3gOX>
{
protected:
    Og3gPanelTest() : ModelPanelRig(kOg3GOxModuleType, "mOG3gOXWidget") {}
};

// The lock test walks this list twice, once to see each box disabled and once to see it enabled
// again.
const char* const kOxaCombos[] = {"mAudioEmbChComboBox",     "mAudioDisEmbChComboBox",
                                  "mAudioCh12EmbedComboBox", "mAudioCh34EmbedComboBox",
                                  "mAudioLevelsComboBox",    "mAudioLinkABComboBox",
                                  "mAudioInEmbeddedComboBox"};

TEST_F(Oxa3gPanelTest, ControlsShowTheBlockAndWriteTheirBits)
{
    // 0xB1 is 10 11 00 01: disembed 2, embed 3, pair 3/4 off, pair 1/2 on. 0x22 is level 2, stream
    // B and incoming audio removed. The values differ enough that swapped boxes would show.
    mConverter.SetConfigBlock(0, 0, Wire(0xB1, 0x22));
    Start();
    ASSERT_TRUE(Ready());
    const std::pair<const char*, int> shown[] = {
        {"mAudioDisEmbChComboBox", 2},  {"mAudioEmbChComboBox", 3},  {"mAudioCh12EmbedComboBox", 1},
        {"mAudioCh34EmbedComboBox", 0}, {"mAudioLevelsComboBox", 2}, {"mAudioLinkABComboBox", 1},
        {"mAudioInEmbeddedComboBox", 0}};
    for (const auto& [combo, index] : shown)
        EXPECT_EQ(Index(combo), index) << combo;

    // The rows start from an all-zero block, so the expected bytes hold nothing but the bits of
    // the control that was moved: index 1 of the level box gives 0x10 in byte 5.
    ExpectEachControlWrites({{"mAudioEmbChComboBox", 2, Wire(0x20, 0)},
                             {"mAudioDisEmbChComboBox", 3, Wire(0xC0, 0)},
                             {"mAudioCh12EmbedComboBox", 1, Wire(0x01, 0)},
                             {"mAudioCh34EmbedComboBox", 1, Wire(0x02, 0)},
                             {"mAudioLevelsComboBox", 1, Wire(0, 0x10)},
                             {"mAudioLinkABComboBox", 1, Wire(0, 0x02)},
                             {"mAudioInEmbeddedComboBox", 1, Wire(0, 0x01)}},
                            Wire(0, 0));
}

TEST_F(Oxa3gPanelTest, StatusShowsFormatGroupsLedAndHanc)
{
    struct Case
    {
        const char* name;
        Registers registers;
        // Changes the block's members for the row, for the labels that depend on the settings as
        // well as on the registers.
        std::function<void(C3gOXA&)> settings;
        std::vector<LabelExpect> expect;
        const char* led;
        bool hancShown;
    };
    // In the level B row 0x82 is video present, standard 0, rate 2, so 1080i59.94; register 6
    // gives 3G and the amber LED, and register 5 gives level B. Without video the group lines are
    // empty although register 11 still holds 0x35, but the output group stays, as it comes from
    // the block. A valid register 15 wins over register 13: 0xA6 is standard 2, rate 6, so 525i48,
    // or 525psf24 once register 16 sets PsF.
    const Case cases[] = {
        {"no video",
         {{11, 0x35}},
         [](C3gOXA&) {},
         {{"mImageSdiInFormatLabel", "No Video", DarkRed()},
          {"mImageSdiOutFormatLabel", "No Video", DarkRed()},
          {"mEmbInGrpPresentStatusLabel", "", DarkRed()},
          {"mEmbOutGrpPresentStatusLabel", "", DarkRed()},
          {"mAudioOutStatusLabel", "Grp1", Black()}},
         "ledoff",
         false},
        {"3G level B",
         {{5, 0x10}, {6, 0x02}, {11, 0x35}, {13, 0x82}},
         [](C3gOXA& b) { b.mDisEmbChannels = 3; },
         {{"mImageSdiInFormatLabel", "1080i59.94  3G-B", Blue()},
          {"mImageSdiOutFormatLabel", "1080i59.94  3G-B", Blue()},
          {"mEmbInGrpPresentStatusLabel", "Grp1 ------- Grp3 -------", Blue()},
          {"mEmbOutGrpPresentStatusLabel", "Grp1 Grp2 ------- -------", Blue()},
          {"mAudioOutStatusLabel", "Grp4", Black()}},
         "ledamber",
         false},
        {"24 on the first register is PsF",
         {{6, 0x01}, {13, 0x86}},
         [](C3gOXA&) {},
         {{"mImageSdiInFormatLabel", "1080psf24  ", Blue()}},
         "ledgreen",
         false},
        {"the second register without PsF",
         {{13, 0x86}, {15, 0xA6}},
         [](C3gOXA&) {},
         {{"mImageSdiInFormatLabel", "525i48  ", Blue()}},
         "ledred",
         false},
        {"the second register with PsF",
         {{13, 0x86}, {15, 0xA6}, {16, 0x20}},
         [](C3gOXA&) {},
         {{"mImageSdiInFormatLabel", "525psf24  ", Blue()}},
         "ledred",
         false},
        {"HANC pass the converter cannot do",
         {{13, 0x82}, {14, 0x08}},
         [](C3gOXA& b) { b.mIncomingEmbedded = 1; },
         {{"mAudioInEmbeddedStatusLabel", "HANC Pass: Not Supported", DarkRed()}},
         "ledred",
         true},
        {"HANC removed hides the line",
         {{13, 0x82}, {14, 0x08}},
         [](C3gOXA& b) { b.mIncomingEmbedded = 0; },
         {},
         "ledred",
         false},
    };
    Start();
    ASSERT_TRUE(Ready());
    // The label texts are compared from each row's list; the function passed here adds the LED and
    // HANC checks, and WithRegister16 completes the registers first.
    ExpectStatusRows<Case>(
        cases,
        [this](const Case& c)
        {
            EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), c.led));
            // isHidden reads the label's own flag, so the check does not depend on whether its
            // parents are on screen. The line needs both the HANC setting and bit 0x08 of register
            // 14.
            EXPECT_EQ(!Label("mAudioInEmbeddedStatusLabel")->isHidden(), c.hancShown);
        },
        WithRegister16);
}

TEST_F(Oxa3gPanelTest, DipswitchOneLocksTheControlsUntilReleased)
{
    Start();
    ASSERT_TRUE(Ready());
    // Bit 0x80 of register 14 is the switch. Video stays present in both polls, so the lock is the
    // only thing that changes between them.
    Poll({{13, 0x82}, {14, 0x80}});
    for (const char* combo : kOxaCombos)
        EXPECT_FALSE(Find(combo)->isEnabled()) << combo;
    EXPECT_FALSE(Probe().GlobalOfflineStatusLabel()->isHidden());
    EXPECT_FALSE(Label("mImageSdiInFormatLabel")->isHidden()) << "the status still shows";

    // A full refresh while locked keeps the controls locked.
    mWindow->UpdateUi();
    // A refresh fills the controls from the block again and must not enable them on the way.
    EXPECT_FALSE(Find("mAudioLevelsComboBox")->isEnabled());

    Poll({{13, 0x82}, {14, 0x00}});
    for (const char* combo : kOxaCombos)
        EXPECT_TRUE(Find(combo)->isEnabled()) << combo;
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());
}

TEST_F(Oxa3gPanelTest, AFailedStatusReadKeepsTheLastStatus)
{
    Start();
    ASSERT_TRUE(Ready());
    Poll({{13, 0x82}});
    // The failure is set for one read, so the next poll does not see the cleared register 13 and
    // the old text stays. The poll after it gets through and shows that the video is gone.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusInvalidConfigData,
                              1);
    Poll({{13, 0x00}});
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "1080i59.94  ");
    Poll();
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "No Video");
}

TEST_F(Oxa3gPanelTest, RunModesShapeTheInfoAndDebugPages)
{
    struct Case
    {
        UserRunMode mode;
        bool manufacturingShown;
        bool debugKept;
    };
    // The Info buttons open up from manufacturing mode on, while the debug tab needs developer
    // mode, so the two flags differ in the manufacturing row.
    const Case cases[] = {{kEndUserMode, false, false},
                          {kEndUserAllMode, false, false},
                          {kManufacturingMode, true, false},
                          {kDeveloperMode, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        Start(c.mode);
        ASSERT_TRUE(Ready());
        auto* tabs = Find<QTabWidget>("mGroupBox");
        // indexOf gives -1 for a page that is not among the tabs, so this tells a removed page
        // from one that is merely not in front.
        EXPECT_EQ(tabs->indexOf(Find("m3gOXADebugTab")) >= 0, c.debugKept);
        EXPECT_EQ(!Find("mInfoSetSnPushButton")->isHidden(), c.manufacturingShown);
        EXPECT_EQ(!Find("mInfoRecallNamePushButton")->isHidden(), c.manufacturingShown);
        EXPECT_FALSE(Find("mInfoSetNamePushButton")->isHidden());
        // The serial number can be edited in just those modes that show its Set button.
        EXPECT_EQ(Find<QLineEdit>("mInfoSnLineEdit")->isReadOnly(), !c.manufacturingShown);
        if (c.debugKept)
        {
            tabs->setCurrentWidget(Find("m3gOXADebugTab"));
            // Registers 1 and 2 are the major and minor version, and the text is hexadecimal: 0x0A
            // and 0x03 read a.3.
            Poll({{1, 0x0A}, {2, 0x03}});
            EXPECT_EQ(Label("mFpgaVersionData")->text(), "a.3");
        }
    }
}

TEST_F(Oxa3gPanelTest, FormHoldsItsItemsInCreationOrder)
{
    Start();
    ASSERT_TRUE(Ready());
    // The order of this table is part of the test, because the focus walk below expects the boxes
    // in the same sequence. A box added to the form in between needs its row in the same place.
    const std::pair<const char*, int> counts[] = {
        {"mAudioEmbChComboBox", 4},      {"mAudioCh12EmbedComboBox", 2},
        {"mAudioCh34EmbedComboBox", 2},  {"mAudioDisEmbChComboBox", 4},
        {"mAudioInEmbeddedComboBox", 2}, {"mAudioLinkABComboBox", 2},
        {"mAudioLevelsComboBox", 4}};
    QWidget* focus = Find("mAudioEmbChComboBox");
    for (const auto& [combo, count] : counts)
    {
        EXPECT_EQ(Find<QComboBox>(combo)->count(), count) << combo;
        // The keyboard walks the boxes in the order the form made them.
        while (focus && !qobject_cast<QComboBox*>(focus))
            focus = focus->nextInFocusChain();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QLatin1String(combo));
        // Steps past the box just matched; otherwise the next search would stop on it again.
        focus = focus->nextInFocusChain();
    }
    // The index of an item is the value written to the block, so +12dBu has to stay at 3.
    EXPECT_EQ(Find<QComboBox>("mAudioLevelsComboBox")->itemText(3), "+12dBu");
}

TEST_F(Ox3gPanelTest, GroupPairsMapToTheFirstGroupOfEach)
{
    // Embed group 1 and disembed group 2 are stored, and byte 6 has only the Auto bit of pair 1/2.
    // Pair 3/4 has neither bit and reads as On, index 1.
    mConverter.SetConfigBlock(0, 0, Wire(0x10 | 0x80, 0x01, 0x10));
    Start();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Index("mAudioEmbChComboBox"), 0) << "group 2 reads as groups 1/2";
    EXPECT_EQ(Index("mAudioDisEmbChComboBox"), 1) << "group 3 reads as groups 3/4";
    EXPECT_EQ(Index("mAudioSrcCh12ComboBox"), 0);
    EXPECT_EQ(Index("mAudioSrcCh34ComboBox"), 1);

    // Index 1 of a group box writes the value 2, the first group of 3/4, hence 0x20 and 0x80. With
    // byte 6 at 0 every SRC box starts at On, so the rows choose Auto or Off to cause a change:
    // Auto sets both bits, 0x11 for pair 1/2, and Off the low one, 0x02 for pair 3/4.
    ExpectEachControlWrites({{"mAudioEmbChComboBox", 1, Wire(0x20, 0, 0)},
                             {"mAudioDisEmbChComboBox", 1, Wire(0x80, 0, 0)},
                             {"mAudioCh12EmbedComboBox", 1, Wire(0x01, 0, 0)},
                             {"mAudioCh34EmbedComboBox", 1, Wire(0x02, 0, 0)},
                             {"mAudioCh56EmbedComboBox", 1, Wire(0x04, 0, 0)},
                             {"mAudioCh78EmbedComboBox", 1, Wire(0x08, 0, 0)},
                             {"mAudioLinkABComboBox", 1, Wire(0, 0x02, 0)},
                             {"mAudioInEmbeddedComboBox", 1, Wire(0, 0x01, 0)},
                             {"mAudioSrcCh12ComboBox", 0, Wire(0, 0, 0x11)},
                             {"mAudioSrcCh34ComboBox", 2, Wire(0, 0, 0x02)},
                             {"mAudioSrcCh56ComboBox", 0, Wire(0, 0, 0x44)},
                             {"mAudioSrcCh78ComboBox", 2, Wire(0, 0, 0x08)}},
                            Wire(0, 0, 0));
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place: the lists offer groups 1/2
// and 3/4 by their first group.
TEST_F(Ox3gPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    Start();
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    // Only byte 6 differs from the factory block: 0x22 leaves pair 3/4 at Auto and turns the other
    // three to On.
    other[6] = 0x22;
    // 1 and 3 fit the two bits of the field, but the boxes can write only 0 and 2.
    ExpectPresetValuesLoadAsSaved(
        {{"_disEmbChannels", 1}, {"_disEmbChannels", 3}, {"_embChannels", 1}, {"_embChannels", 3}},
        other);
}

TEST_F(Ox3gPanelTest, AesPairsAndOutputGroups)
{
    struct Case
    {
        const char* name;
        Registers registers;
        std::function<void(C3gOX&)> settings;
        std::vector<LabelExpect> expect;
    };
    // The AES pairs are shown with or without video: 0x05 lights pairs 1/2 and 5/6 while the
    // format says No Video. The output line names two groups at a time, so disembed 1 reads Grp1
    // Grp2 and 3 reads Grp3 Grp4.
    const Case cases[] = {
        {"pairs without video",
         {{12, 0x05}},
         [](C3gOX&) {},
         {{"mAESInStatusLabel", "Ch1/2 ------- Ch5/6 -------", Blue()},
          {"mAESInImageLabel", "IN", Blue()},
          {"mAudioOutStatusLabel", "Grp1 Grp2", Black()},
          {"mImageSdiInFormatLabel", "No Video", DarkRed()}}},
        {"no pairs",
         {{13, 0x82}},
         [](C3gOX& b) { b.mDisEmbChannels = 1; },
         {{"mAESInStatusLabel", "------- ------- ------- -------", DarkRed()},
          {"mAESInImageLabel", "IN", DarkRed()},
          {"mAudioOutStatusLabel", "Grp1 Grp2", Black()}}},
        {"groups 3/4 out",
         {{12, 0x0F}},
         [](C3gOX& b) { b.mDisEmbChannels = 3; },
         {{"mAESInStatusLabel", "Ch1/2 Ch3/4 Ch5/6 Ch7/8", Blue()},
          {"mAudioOutStatusLabel", "Grp3 Grp4", Black()}}},
    };
    Start();
    ASSERT_TRUE(Ready());
    ExpectStatusRows<Case>(cases, {}, WithRegister16);
}

TEST_F(Ox3gPanelTest, AnUpdateHidesTheHancLineWithTheFormats)
{
    Start();
    ASSERT_TRUE(Ready());
    // The state is set directly, without a poll, so what is hidden here follows from the call
    // alone.
    mPanel->SetEnableState(false, false);
    EXPECT_TRUE(Label("mAudioInEmbeddedStatusLabel")->isHidden());
    EXPECT_TRUE(Label("mImageSdiOutFormatLabel")->isHidden());
    EXPECT_FALSE(Find("mAudioSrcCh78ComboBox")->isEnabled());
}

TEST_F(Og3gPanelTest, DiagramShowsLedsPairsAndSrcModes)
{
    // 0x8F is disembed group 2 with the four pairs on, which gives Grp3 Grp4. In 0xBB both bits of
    // pair 5/6 are clear, so that pair is On and the others are Auto.
    mConverter.SetConfigBlock(0, 0, Wire(0x8F, 0x01, 0xBB));
    Start();
    ASSERT_TRUE(Ready());

    Poll({{6, 0x00}, {12, 0x09}, {13, 0x82}});
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedHD"), "ledgreendot"));
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedSD"), "ledoffdot"));
    // The colour stands for the AES input as a whole: Ch3/4 is missing from 0x09 but its dashes
    // are blue, because other pairs are present. They turn dark red in the next poll, which has no
    // pairs at all.
    ExpectLabels({{"mAESCh12InStatusLabel", "Ch1/2", Blue()},
                  {"mAESCh34InStatusLabel", "-------", Blue()},
                  {"mAESCh78InStatusLabel", "Ch7/8", Blue()},
                  {"mAESCh56OutStatusLabel", "Grp3 Grp4", {}},
                  {"mSrc12Label", "Auto", {}},
                  {"mSrc56Label", "On", {}}});

    // Rate class 2 lights both LEDs, where class 0 lit only the HD one.
    Poll({{6, 0x02}, {13, 0x82}});
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedHD"), "ledgreendot"));
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedSD"), "ledgreendot"));
    EXPECT_EQ(Label("mAESCh12InStatusLabel")->styleSheet(), DarkRed());

    // Register 13 is left out, so there is no video and the rate class must not light anything.
    Poll({{6, 0x01}});
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedHD"), "ledoffdot"));
    EXPECT_TRUE(ShowsImage(Label("mSdiInLedSD"), "ledoffdot")) << "no video lights neither";
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "No Video");

    // No poll follows the choice: the block and the diagram's label have to change with the
    // control itself.
    Choose("mAudioSrcCh56ComboBox", 2);
    EXPECT_EQ(ConnectedBlock()->mSrcCh56, 2);
    EXPECT_EQ(Label("mSrc56Label")->text(), "Off");
}

TEST_F(Og3gPanelTest, DiagramLabelsLieAboveThePicture)
{
    Start();
    ASSERT_TRUE(Ready());
    QWidget* form = Find("mImageMainLabel")->parentWidget();
    // Qt keeps sibling widgets in stacking order in this list, so a higher index is drawn on top.
    // A label that is not a direct child of the form gives -1 and fails the check too.
    const QObjectList children = form->children();
    const int picture = children.indexOf(Find("mImageMainLabel"));
    for (const char* name : {"mGroupBox", "mImageSerialNumberLabel", "mSdiInLedHD",
                             "mImageSdiInFormatLabel", "mSrc12Label", "mSdiIOutLabel"})
        EXPECT_GT(children.indexOf(Find(name)), picture) << name;
}

TEST_F(Og3gPanelTest, SwitchOneLocksTheCard)
{
    // The switch is set before the window starts, so the lock must be in force from the connection
    // on and not only after a change.
    CSimSwitches switches;
    switches.mLockedBySwitch = true;
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<Og3gOxPanel, COG3gOX>({kOg3GOxModuleType}, "mOG3gOXWidget"));
    StartSimulated(std::move(table), kOg3GOxModuleType, switches);
    // This test starts the window itself, with its own table, so it also has to set mPanel.
    mPanel = dynamic_cast<Og3gOxPanel*>(mWindow->PanelFor(kOg3GOxModuleType));
    ASSERT_NE(mPanel, nullptr);
    EXPECT_FALSE(Find("mAudioSrcCh12ComboBox")->isEnabled());
    EXPECT_FALSE(Probe().GlobalOfflineStatusLabel()->isHidden());
    // The lock stops the controls but not the status.
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "1080i59.94  ");
}
} // namespace
