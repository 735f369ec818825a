// Every classic model against its simulated converter, in the real window
// with the program's own panel table: the simulator's status answers the
// panel's settings, and the converter starts under USB control unless its
// switch 1 has taken over.

#include "panelrig.h"

#include <QComboBox>
#include <QLabel>

#include "models/modelpanels.h"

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
    {"Pav4k", kPav4KModuleType, "mOutputProtocolComboBox", 2, "mOutputProtocolStatusLabel", "DVI",
     "HDMI", false},
    {"Pav4kPlus", kPav4KPlusModuleType, "mOutputProtocolComboBox", 2, "mOutputProtocolStatusLabel",
     "DVI", "HDMI", false},
    {"Pav12g", kPav12GModuleType, "mOutputProtocolComboBox", 2, "mOutputProtocolStatusLabel", "DVI",
     "HDMI", false},
    {"Zeb", kZebModuleType, "mVideoHdmiProtocolComboBox", 2, "mVideoHdmiProtocolStatusLabel", "DVI",
     "HDMI", true},
    {"FsWisp", kFsWispModuleType, "mVideoHdmiProtocolComboBox", 2, "mVideoHdmiProtocolStatusLabel",
     "DVI", "HDMI", true},
    {"Fenwix4", kFenwix4ModuleType, "mOutputFormatModeComboBox", 1, "mOutputFormatModeStatusLabel",
     "Component", "", true},
    {"Oxa3g", k3GOxaModuleType, "mAudioDisEmbChComboBox", 3, "mAudioOutStatusLabel", "Grp4", "",
     true},
    {"Ox3g", k3GOxModuleType, "mAudioDisEmbChComboBox", 1, "mAudioOutStatusLabel", "Grp3 Grp4", "",
     true},
    {"TeskRxSdi", kVuzadeZModuleType, "mOutputColorSpaceComboBox", 3,
     "mOutputColorSpaceStatusLabel", "YCbCr 4:4:4", "RGB 4:4:4", false},
    {"Zeb4K", kZeb4KModuleType, "mHDMIOuthdmiDVICombo", 2, "mHDMIOutHDMIDVIStatusLabel", "DVI",
     "HDMI", false},
    {"Ruk12G", kRuk12GModuleType, "mOutputColorSpaceComboBox", 2, "mOutputColorSpaceStatusLabel",
     "RGB 4:4:4", "YCbCr 4:2:2", false},
    {"Zunt", kZuntModuleType, "mOutputPhysLinkComboBox", 1, "mOutputPhysLinkStatusLabel",
     "Single Link (SDI 1)", "Quad Link (SDI 1-4)", false},
    {"ZuntFull", kZuntFullModuleType, "mOutputPhysLinkComboBox", 1, "mOutputPhysLinkStatusLabel",
     "Single Link (SDI 1)", "Quad Link (SDI 1-4)", false},
    {"Pelk", kPelkModuleType, "mOutputPhysLinkComboBox", 1, "mOutputPhysLinkStatusLabel",
     "Single Link (SDI 1)", "Quad Link (SDI 1-4)", false},
};

// The window with the program's own panel table over a converter of the
// model with its simulated behaviour.
class SimulatedRig : public PanelRig
{
protected:
    void StartSimulated(ModuleTypeID type, const CSimSwitches& switches = CSimSwitches())
    {
        PanelRig::StartSimulated(ModelPanels(), type, switches);
    }

    // A widget of the panel shown (the twins' forms share their names).
    template <class T> T* Named(const char* name) const
    {
        T* widget = qobject_cast<T*>(PanelWidget(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    bool OfflineNoteShown() const
    {
        return !mWindow->findChild<QLabel*>(QStringLiteral("mGlobalOfflineStatusLabel"))
                    ->isHidden();
    }
};

class SimulatedModelTest : public SimulatedRig, public ::testing::WithParamInterface<SimulatedModel>
{
protected:
    void StartSimulated(const CSimSwitches& switches = CSimSwitches())
    {
        SimulatedRig::StartSimulated(GetParam().mType, switches);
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
// The simulated DYE-BIN carries one signal through: the SDI input it
// recognises is the format its HDMI and SDI outputs report.
TEST_F(SimulatedRig, DyeBinInputAndOutputsShowOneFormat)
{
    StartSimulated(kDyeBinModuleType);
    EXPECT_EQ(Named<QLabel>("mImageSdiIn1FormatLabel")->text().trimmed(), "1920x1080i59.94");
    EXPECT_EQ(Named<QLabel>("mImageHdmiOutFormatLabel")->text(), "1920x1080i59.94");
    EXPECT_EQ(Named<QLabel>("mImageSdiOutFormatLabel")->text(), "1080i59.94");
}
// The Q9ANALOG's picture shows the mode its DAC runs; the simulated DAC runs
// the one the output format and colour space ask for.
TEST_F(SimulatedRig, Q9AnalogPictureFollowsTheOutputChosen)
{
    const struct
    {
        int format, colorSpace; // combo-box items
        const char *input, *connector1, *connector2, *output;
    } picks[] = {
        {1, 0, "525i59.94", "Composite   525i59.94", "Y", "525i59.94"},
        {0, 0, "1080i59.94", "G", "B", "1080i59.94"},
        {0, 1, "1080i59.94", "Y", "Pb", "1080i59.94"},
    };
    StartSimulated(kQ9AnalogModuleType);
    for (const auto& p : picks)
    {
        SCOPED_TRACE(testing::Message() << p.format << p.colorSpace);
        Choose(Named<QComboBox>("mOutputFormatModeComboBox"), p.format);
        Choose(Named<QComboBox>("mOutputColorSpaceModeComboBox"), p.colorSpace);
        Poll();
        EXPECT_EQ(Named<QLabel>("mImageSdiInFormatLabel")->text(), p.input);
        EXPECT_EQ(Named<QLabel>("mImageYGOutputStatusLabel")->text(), p.connector1);
        EXPECT_EQ(Named<QLabel>("mImagePbBOutputStatusLabel")->text(), p.connector2);
        EXPECT_EQ(Named<QLabel>("mImageVidOutFormatLabel")->text(), p.output);
    }
}
// The Q9DIGITL's picture shows the input its ADC recognised; the simulated
// ADC recognises the one the input format and colour space describe.
TEST_F(SimulatedRig, Q9DigitalPictureFollowsTheInputChosen)
{
    const struct
    {
        int format, colorSpace; // combo-box items
        const char *connector1, *connector2, *input, *standard;
    } picks[] = {
        {1, 0, "", "", "525i59.94", "Composite"},
        {2, 0, "Y", "C", "525i59.94", "S-Video"},
        {0, 0, "G", "B", "1080i59.94", "RGB"},
        {0, 1, "Y", "Pb", "1080i59.94", "SMPTE/EBU N10"},
    };
    StartSimulated(kQ9DigitalModuleType);
    for (const auto& p : picks)
    {
        SCOPED_TRACE(testing::Message() << p.format << p.colorSpace);
        Choose(Named<QComboBox>("mInputFormatModeComboBox"), p.format);
        Choose(Named<QComboBox>("mInputColorSpaceModeComboBox"), p.colorSpace);
        Poll();
        EXPECT_EQ(Named<QLabel>("mImageYGInputStatusLabel")->text(), p.connector1);
        EXPECT_EQ(Named<QLabel>("mImagePbBInputStatusLabel")->text(), p.connector2);
        EXPECT_EQ(Named<QLabel>("mImageVidInFormatLabel")->text(), p.input);
        EXPECT_EQ(Named<QLabel>("mImageVidInColorSpaceLabel")->text(), p.standard);
        EXPECT_EQ(Named<QLabel>("mImageLockedStatusLabel")->text(), "");
    }
}
} // namespace
