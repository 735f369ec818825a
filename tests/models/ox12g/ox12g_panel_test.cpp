// The 12G panels in the real window against the simulated converter:
// controls writing their bits, the status of both inputs and the audio, and
// the FPGA probe the panels drive.

#include <QComboBox>
#include <QPushButton>

#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/ox12goxpanel.h"
#include "models/ox12g/oxa12gpanel.h"
#include "panelrig.h"
#include "twelvegsim.h"

namespace
{
Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    return WithBytes(Bytes(31, 0), bytes);
}

// A 12G embedder's panel over the shared 12G FPGA simulator.
template <class Panel, class Block> class TwelveGEmbedderRig : public ModelPanelRig<Panel, Block>
{
protected:
    TwelveGEmbedderRig(ModuleTypeID type, const char* container)
        : ModelPanelRig<Panel, Block>(type, container)
    {
        SimTwelveG::AttachFpga(this->mConverter, C12gAudioBlock::kBlockSize, [](CSimConverter&) {});
    }

    CFpgaProbe::State ProbeState() const { return this->ConnectedBlock()->mProbe.GetState(); }

    // From the blank block, the rows every 12G embedder shares, then the model's own.
    void ExpectEachEmbedderControlWrites(const std::vector<PanelRig::ControlWrite>& own)
    {
        this->ExpectEachControlWrites(
            {
                {"mInputSelectComboBox", 0, Wire({{1, 0x04}})},
                {"mInputSelectComboBox", 2, Wire({{1, 0x01}})},
                {"mAudioLinkABComboBox", 1, Wire({{1, 0x02}})},
                {"mTSGEnableComboBox", 1, Wire({{26, 0x20}})},
                {"mAudioCh12EmbedComboBox", 1, Wire({{5, 0x01}})},
                {"mAudioCh34EmbedComboBox", 1, Wire({{5, 0x02}})},
                {"mAudioInEmbeddedComboBox", 1, Wire({{6, 0x01}})},
            },
            own, Wire({}));
    }
};

class Oxa12gPanelTest : public TwelveGEmbedderRig<Oxa12gPanel, C12gOXA>
{
protected:
    Oxa12gPanelTest() : TwelveGEmbedderRig(k12GOxaModuleType, "m12gOXAWidget") {}
};

TEST_F(Oxa12gPanelTest, ControlsWriteTheirBits)
{
    Start();
    ASSERT_TRUE(Ready());
    ExpectEachEmbedderControlWrites({{"mTSGPatternComboBox", 2, Wire({{27, 0x02}})},
                                     {"mTSGFormatComboBox", 2, Wire({{25, 0x08}})},
                                     {"mAudioEmbChComboBox", 3, Wire({{5, 0x30}})},
                                     {"mAudioDisEmbChComboBox", 2, Wire({{5, 0x80}})},
                                     {"mAudioLevelsComboBox", 3, Wire({{6, 0x30}})}});

    // Auto keeps the manual choice; a block with both bits shows Auto.
    mConverter.SetConfigBlock(0, 0, Wire({{1, 0x05}, {25, 0x22}}));
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mInputSelectComboBox"), 0);
    EXPECT_EQ(Index("mTSGFormatComboBox"), 3) << "standard 2, rate 2 reads as 1080i59.94";
}

TEST_F(Oxa12gPanelTest, ProbeStartsOnTheFirstIdleRefreshAndGatesTheStatus)
{
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    Start();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);

    // No answer: nothing written, no status read.
    SetRegister(5, 0xC2);
    SetRegister(6, 0x12);
    const size_t writes = BlockWrites();
    Choose("mAudioLevelsComboBox", 2);
    EXPECT_EQ(BlockWrites(), writes);
    Poll();
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "No Video");

    // A controller without the probe counts as reachable: the status loads
    // in the same tick, and the waiting change goes out with the next write.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kUnknownCommand);
    Poll();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kReachable);
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->text(), "1920x1080p59.94  3G-B");
    EXPECT_EQ(Label("mImageSdiInFormatLabel")->styleSheet(), Blue());
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), "ledamberdot"));
}

TEST_F(Oxa12gPanelTest, SelectedInputGroupsAndLock)
{
    Start();
    ASSERT_TRUE(Ready());
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    SetRegister(57, 0x80);
    SetRegister(58, 0x90);
    SetRegister(18, 0x00);
    SetRegister(24, 0x00);
    SetRegister(25, 0x05);
    Poll({{5, 0x86}, {6, 0x01}, {11, 0x35}});
    ExpectLabels({{"mImageSdiInFormatLabel", "1920x1080PsF24", Blue()},
                  {"mSampStructInSDIStatusLabel", "4:4:4 RGB 10Bit", Blue()},
                  {"mHdrInSDIStatusLabel", "HLG / BT.2020", Blue()},
                  {"mEmbInGrpPresentStatusLabel", "Grp1 ------- Grp3 -------", Blue()},
                  {"mEmbOutGrpPresentStatusLabel", "Grp1 Grp2 ------- -------", Blue()},
                  {"mImageSfpInFormatLabel", "No Video", DarkRed()},
                  {"mImageSelectedInputLabel", "Selected Input: SDI", {}},
                  {"mAudioLinkABStatusLabel", "------", Blue()},
                  {"mAudioOutStatusLabel", "Grp1", Black()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLed1SfpIconLabel"), "ledoffdot"));

    SetRegister(18, 0x80);
    Poll();
    EXPECT_FALSE(Find("mTSGPatternComboBox")->isEnabled());
    EXPECT_FALSE(Probe().GlobalOfflineStatusLabel()->isHidden());
    SetRegister(18, 0x00);
    Poll();
    EXPECT_TRUE(Find("mTSGPatternComboBox")->isEnabled());
}

// The input in use: blue (dark red without a signal) while the converter
// picks it at Auto, black once the user picked it while it has a signal.
// A 3G level B input names the stream the control asks for, in black.
TEST_F(Oxa12gPanelTest, SelectedInputColoursFollowTheInputChoice)
{
    struct Case
    {
        const char* name;
        Registers registers;
        std::function<void(C12gOXA&)> settings;
        std::vector<LabelExpect> expect;
    };
    const auto atAuto = [](C12gOXA& b) { b.mCtrlInSelectAuto = true; };
    const auto byHand = [](C12gOXA& b) { b.mCtrlInSelectAuto = false; };
    const Case cases[] = {
        {"SDI at Auto",
         {{5, 0x86}, {6, 0x01}, {57, 0x80}},
         atAuto,
         {{"mImageSelectedInputLabel", "Selected Input: SDI", Blue()},
          {"mInputSelectStatusLabel", "SDI", Blue()},
          {"mAudioLinkABStatusLabel", "------", Blue()}}},
        {"SDI by hand",
         {{5, 0x86}, {6, 0x01}, {57, 0x80}},
         byHand,
         {{"mImageSelectedInputLabel", "Selected Input: SDI", Black()},
          {"mInputSelectStatusLabel", "SDI", Black()}}},
        {"the SFP without a signal by hand",
         {{5, 0x86}, {6, 0x01}, {57, 0x00}},
         byHand,
         {{"mImageSelectedInputLabel", "Selected Input: SFP", DarkRed()},
          {"mInputSelectStatusLabel", "SFP", DarkRed()},
          {"mImageSdiOutFormatLabel", "No Video", DarkRed()},
          {"mAudioLinkABStatusLabel", "------", DarkRed()}}},
        {"no signal at Auto",
         {{57, 0x80}},
         atAuto,
         {{"mImageSelectedInputLabel", "Selected Input: ------", DarkRed()},
          {"mInputSelectStatusLabel", "------", DarkRed()}}},
        {"3G level B",
         {{5, 0xC2}, {6, 0x12}, {57, 0x80}},
         atAuto,
         {{"mAudioLinkABStatusLabel", "Stream A", Black()},
          {"mImageSelectedInputLabel", "Selected Input: SDI", Blue()}}},
    };
    Start();
    ASSERT_TRUE(Ready());
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    ExpectStatusRows<Case>(cases);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place: the generator's four formats
// are two standards at two rates.
TEST_F(Oxa12gPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    Start();
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    other[27] = 0x01;
    ExpectPresetValuesLoadAsSaved(
        {{"_tsgStandard", 2}, {"_tsgFps", 5}, {"_tsgFps", 9}, {"_tsgPattern", 3}}, other);
}

class Ox12gOxPanelTest : public TwelveGEmbedderRig<Ox12gOxPanel, C12gOX>
{
protected:
    Ox12gOxPanelTest() : TwelveGEmbedderRig(k12GOxModuleType, "m12gOXWidget") {}
};

TEST_F(Ox12gOxPanelTest, ControlsWriteTheirBits)
{
    Start();
    ASSERT_TRUE(Ready());
    // From the blank block every SRC pair reads "On"; "Off" is the pair's
    // low bit alone, "Auto" adds its high bit.
    ExpectEachEmbedderControlWrites({{"mTSGPatternComboBox", 1, Wire({{27, 0x01}})},
                                     {"mTSGFormatComboBox", 3, Wire({{25, 0x02}})},
                                     {"mAudioEmbChComboBox", 1, Wire({{5, 0x20}})},
                                     {"mAudioDisEmbChComboBox", 1, Wire({{5, 0x80}})},
                                     {"mAudioCh56EmbedComboBox", 1, Wire({{5, 0x04}})},
                                     {"mAudioCh78EmbedComboBox", 1, Wire({{5, 0x08}})},
                                     {"mAudioSrcCh12ComboBox", 0, Wire({{7, 0x11}})},
                                     {"mAudioSrcCh34ComboBox", 2, Wire({{7, 0x02}})},
                                     {"mAudioSrcCh56ComboBox", 0, Wire({{7, 0x44}})},
                                     {"mAudioSrcCh78ComboBox", 2, Wire({{7, 0x08}})}});

    // The level no control shows and the converter's own byte go back as read.
    mConverter.SetConfigBlock(0, 0, Wire({{6, 0x20}, {7, 0x22}, {14, 0x5A}}));
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mAudioSrcCh34ComboBox"), 0) << "the Auto bit wins over the low bit";
    Choose("mAudioCh56EmbedComboBox", 1);
    EXPECT_EQ(Stored(), Wire({{5, 0x04}, {6, 0x20}, {7, 0x22}, {14, 0x5A}}));
}

TEST_F(Ox12gOxPanelTest, AesInputsAndOutputGroups)
{
    struct Case
    {
        const char* name;
        Registers registers;
        std::function<void(C12gOX&)> settings;
        std::vector<LabelExpect> expect;
    };
    const Case cases[] = {
        {"pairs without video",
         {{12, 0x05}},
         [](C12gOX&) {},
         {{"mAESInStatusLabel", "Ch1/2 ------- Ch5/6 -------", Blue()},
          {"mAESInImageLabel", "AES Input:", Blue()},
          {"mAudioOutStatusLabel", "Grp1 Grp2", Black()},
          {"mImageSdiInFormatLabel", "No Video", DarkRed()}}},
        {"no pairs, groups 3/4 out",
         {{5, 0xC2}, {12, 0xF0}},
         [](C12gOX& b) { b.mCtrlAudioDisembedGroup = 1; },
         {{"mAESInStatusLabel", "------- ------- ------- -------", DarkRed()},
          {"mAESInImageLabel", "AES Input:", DarkRed()},
          {"mAudioOutStatusLabel", "Grp3 Grp4", Black()}}},
    };
    Start();
    ASSERT_TRUE(Ready());
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    ExpectStatusRows<Case>(cases);
}

TEST_F(Ox12gOxPanelTest, LockDisablesEverySettingControl)
{
    Start();
    ASSERT_TRUE(Ready());
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    const char* const controls[] = {
        "mInputSelectComboBox",    "mAudioLinkABComboBox",    "mTSGEnableComboBox",
        "mTSGPatternComboBox",     "mTSGFormatComboBox",      "mAudioEmbChComboBox",
        "mAudioDisEmbChComboBox",  "mAudioCh12EmbedComboBox", "mAudioCh34EmbedComboBox",
        "mAudioCh56EmbedComboBox", "mAudioCh78EmbedComboBox", "mAudioInEmbeddedComboBox",
        "mAudioSrcCh12ComboBox",   "mAudioSrcCh34ComboBox",   "mAudioSrcCh56ComboBox",
        "mAudioSrcCh78ComboBox"};
    for (const uint8 lock : {0x80, 0x00})
    {
        SetRegister(18, lock);
        Poll();
        for (const char* name : controls)
            EXPECT_EQ(Find(name)->isEnabled(), lock == 0) << name;
        EXPECT_EQ(Probe().GlobalOfflineStatusLabel()->isHidden(), lock == 0);
    }
}

TEST_F(Ox12gOxPanelTest, UpdateButtonTrustsTheFpgaUntilTheNextIdleRefresh)
{
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    Start();
    ASSERT_TRUE(Ready());
    ASSERT_EQ(ProbeState(), CFpgaProbe::State::kProbing);

    // Refused for want of a release, the press still returns the block to fresh.
    Probe().ReleaseAssembly() = nullptr;
    Find<QPushButton>("mUpdatePushButton")->click();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kTrusting);

    // The next idle refresh probes again, and a silent FPGA keeps it probing.
    mWindow->UpdateUi();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kReadFails);
    Poll();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);
}
} // namespace
