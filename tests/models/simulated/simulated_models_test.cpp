// Every classic model against its simulated converter, in the real window
// with the program's own panel table: the simulator's status answers the
// panel's settings, and the converter starts under USB control unless its
// switch 1 has taken over.

#include "panelrig.h"

#include <QComboBox>
#include <QLabel>

#include "models/modelpanels.h"
#include "simmodels.h"

namespace
{
struct SimulatedModel
{
    const char* mName;
    ModuleTypeID mType;
    const char* mCombo;       // a setting the converter reports back
    int mForced;              // the item that forces it
    const char* mStatusLabel; // where its state shows
    const char* mForcedText;  // what it shows when forced
    const char* mAutoText;    // what the converter chooses on Auto (item 0)
    bool mHasSwitch1;         // whether the converter can lock the panel
};

const SimulatedModel kModels[] = {
    {"Pav3g", kPav3GModuleType, "mOutputProtocolComboBox", 2, "mOutputProtocolStatusLabel", "DVI",
     "HDMI", false},
    {"Pav3d", kPav3DModuleType, "mVideoHdmiProtocolComboBox", 2, "mVideoHdmiProtocolStatusLabel",
     "DVI", "HDMI", true},
    {"Mub2", kMub2ModuleType, "mVideoProtocolComboBox", 2, "mVideoProtocolStatusLabel", "DVI",
     "HDMI", false},
    {"Mub3", kMub3ModuleType, "mVideoProtocolComboBox", 2, "mVideoProtocolStatusLabel", "DVI",
     "HDMI", false},
    {"Q9Digital", kQ9DigitalModuleType, "mInputColorSpaceModeComboBox", 2,
     "mInputColorSpaceModeStatusLabel", "", "", true},
    {"Q9Analog", kQ9AnalogModuleType, "mOutputColorSpaceModeComboBox", 2,
     "mOutputColorSpaceModeStatusLabel", "", "", true},
};

class SimulatedModelTest : public PanelRig, public ::testing::WithParamInterface<SimulatedModel>
{
protected:
    // The window over the model's converter with its simulated behaviour.
    void StartSimulated(const CSimSwitches& switches = CSimSwitches())
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, GetParam().mType));
        ASSERT_TRUE(AttachSimModel(mConverter, GetParam().mType, switches));
        OpenWindow(ModelPanels(), kEndUserMode);
        ASSERT_TRUE(SpinUntil([&] { return Connected(); }));
        ASSERT_EQ(mWindow->mCurrentDeviceUi, GetParam().mType);
        Poll();
    }

    // A widget of the model's panel (the twins' forms share their names).
    template <class T> T* Named(const char* name) const
    {
        T* widget = mWindow->PanelFor(GetParam().mType)
                        ->Container()
                        ->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    bool OfflineNoteShown() const
    {
        return !mWindow->findChild<QLabel*>(QStringLiteral("mGlobalOfflineStatusLabel"))
                    ->isHidden();
    }
};

TEST_P(SimulatedModelTest, StatusAnswersTheSettings)
{
    const SimulatedModel& m = GetParam();
    StartSimulated();
    QComboBox* combo = Named<QComboBox>(m.mCombo);
    QLabel* status = Named<QLabel>(m.mStatusLabel);
    EXPECT_TRUE(combo->isEnabled()) << "under USB control";
    EXPECT_FALSE(OfflineNoteShown());

    Choose(combo, m.mForced);
    Poll();
    const QString forced = status->text();
    if (*m.mForcedText != '\0')
    {
        EXPECT_EQ(forced, QLatin1String(m.mForcedText));
    }
    EXPECT_EQ(status->styleSheet(), Black()) << "a forced setting is the user's";

    Choose(combo, 0);
    Poll();
    if (*m.mAutoText != '\0')
    {
        EXPECT_EQ(status->text(), QLatin1String(m.mAutoText));
        EXPECT_EQ(status->styleSheet(), Blue()) << "the converter's own choice";
    }
    EXPECT_NE(status->text(), forced);
}

TEST_P(SimulatedModelTest, SwitchOneLocksThePanelWhereTheModelHasIt)
{
    const SimulatedModel& m = GetParam();
    CSimSwitches switches;
    switches.mLockedBySwitch = true;
    StartSimulated(switches);
    EXPECT_EQ(OfflineNoteShown(), m.mHasSwitch1);
    EXPECT_EQ(Named<QComboBox>(m.mCombo)->isEnabled(), !m.mHasSwitch1);
}

INSTANTIATE_TEST_SUITE_P(ClassicModels, SimulatedModelTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<SimulatedModel>& info)
                         { return std::string(info.param.mName); });
} // namespace
