// The 12G-OXA panel in the real window against the simulated converter:
// controls writing their bits, the status of both inputs, and the FPGA probe
// the panel drives.

#include <QComboBox>

#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/oxa12gpanel.h"
#include "panelrig.h"
#include "twelvegsim.h"

namespace
{
Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    Bytes wire(31, 0);
    for (const auto& [index, value] : bytes)
        wire[size_t(index)] = value;
    return wire;
}

class Oxa12gPanelTest : public ModelPanelRig<Oxa12gPanel, C12gOXA>
{
protected:
    Oxa12gPanelTest() : ModelPanelRig(k12GOxaModuleType, "m12gOXAWidget")
    {
        SimTwelveG::AttachFpga(mConverter, C12gAudioBlock::kBlockSize, [](CSimConverter&) {});
    }

    CFpgaProbe::State ProbeState() const { return ConnectedBlock()->mProbe.GetState(); }
};

TEST_F(Oxa12gPanelTest, ControlsWriteTheirBits)
{
    Start();
    ASSERT_TRUE(Ready());
    ExpectEachControlWrites({{"mInputSelectComboBox", 0, Wire({{1, 0x04}})},
                             {"mInputSelectComboBox", 2, Wire({{1, 0x01}})},
                             {"mAudioLinkABComboBox", 1, Wire({{1, 0x02}})},
                             {"mTSGEnableComboBox", 1, Wire({{26, 0x20}})},
                             {"mTSGPatternComboBox", 2, Wire({{27, 0x02}})},
                             {"mTSGFormatComboBox", 2, Wire({{25, 0x08}})},
                             {"mAudioEmbChComboBox", 3, Wire({{5, 0x30}})},
                             {"mAudioDisEmbChComboBox", 2, Wire({{5, 0x80}})},
                             {"mAudioCh12EmbedComboBox", 1, Wire({{5, 0x01}})},
                             {"mAudioCh34EmbedComboBox", 1, Wire({{5, 0x02}})},
                             {"mAudioLevelsComboBox", 3, Wire({{6, 0x30}})},
                             {"mAudioInEmbeddedComboBox", 1, Wire({{6, 0x01}})}},
                            Wire({}));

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
    EXPECT_FALSE(mWindow->mGlobalOfflineStatusLabel->isHidden());
    SetRegister(18, 0x00);
    Poll();
    EXPECT_TRUE(Find("mTSGPatternComboBox")->isEnabled());
}
} // namespace
