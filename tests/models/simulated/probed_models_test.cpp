// The models whose settings live in an FPGA that must answer a probe first,
// in the real window over their simulated converters: a setting changed
// while the FPGA does not answer yet waits in the block, the control keeps
// showing it, and the first status tick that finds the FPGA writes it.

#include "panelrig.h"

#include <QComboBox>

#include "models/common/probedfpgablock.h"
#include "models/modelpanels.h"
#include "twelvegsim.h"

namespace
{
struct ProbedModel
{
    const char* mName;
    ModuleTypeID mType;
    const char* mCombo; // a setting of the model
    int mItem;          // a choice other than the one the converter starts with
};

const ProbedModel kProbedModels[] = {
    {"Oxa12g", k12GOxaModuleType, "mAudioLinkABComboBox", 1},  // Stream B
    {"Ox12g", k12GOxModuleType, "mAudioLinkABComboBox", 1},    // Stream B
    {"Zeb4K", kZeb4KModuleType, "mSystemScreenSaverCombo", 2}, // Off
    {"Zunt", kZuntModuleType, "mOutputDaFunctionComboBox", 1}, // DA On
    {"ZuntFull", kZuntFullModuleType, "mOutputDaFunctionComboBox", 1},
    {"Pelk", kPelkModuleType, "mOutputDaFunctionComboBox", 1},
};

class ProbedModelTest : public PanelRig, public ::testing::WithParamInterface<ProbedModel>
{
protected:
    // The window over the model's simulated converter whose FPGA does not
    // answer its probe; the first refresh and status tick leave the block
    // probing.
    void StartWithASilentFpga()
    {
        const ModuleTypeID type = GetParam().mType;
        ASSERT_TRUE(SetUpModelConverter(mConverter, type));
        ASSERT_TRUE(AttachSimModel(mConverter, type, CSimSwitches()));
        SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
        OpenWindow(ModelPanels(), kEndUserMode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == type; }));
        mWindow->UpdateUi();
        Poll();
        ASSERT_NE(Block(), nullptr);
        ASSERT_EQ(Block()->mProbe.GetState(), CFpgaProbe::State::kProbing);
    }

    CProbedFpgaBlock* Block() const
    {
        return dynamic_cast<CProbedFpgaBlock*>(Probe().ConfigBlock());
    }

    QComboBox* Combo() const { return qobject_cast<QComboBox*>(PanelWidget(GetParam().mCombo)); }
};

TEST_P(ProbedModelTest, AChangeMadeWhileTheFpgaIsSilentReachesItOnceItAnswers)
{
    const ProbedModel& m = GetParam();
    StartWithASilentFpga();
    QComboBox* combo = Combo();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->currentIndex(), m.mItem);
    const Bytes before = Stored();
    const size_t writes = BlockWrites();

    Choose(combo, m.mItem);
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(BlockWrites(), writes) << "nothing reaches a silent FPGA";
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(Block()->HasWaitingChange());
    EXPECT_EQ(combo->currentIndex(), m.mItem) << "the control shows the change that waits";

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    EXPECT_EQ(Block()->mProbe.GetState(), CFpgaProbe::State::kReachable);
    EXPECT_EQ(BlockWrites(), writes + 1) << "the tick that finds the FPGA writes the change";
    EXPECT_NE(Stored(), before);
    EXPECT_FALSE(Block()->HasWaitingChange());

    // Read back from the converter, the control agrees with it.
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(combo->currentIndex(), m.mItem);
    EXPECT_EQ(BlockWrites(), writes + 1);
}

INSTANTIATE_TEST_SUITE_P(ProbedFpgaModels, ProbedModelTest, ::testing::ValuesIn(kProbedModels),
                         [](const ::testing::TestParamInfo<ProbedModel>& info)
                         { return std::string(info.param.mName); });
} // namespace
