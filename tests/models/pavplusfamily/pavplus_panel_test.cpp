// The PAV-PLUS, PAV-FIBR and JX-T-SDI panels in the real window against
// simulated converters made from the program's resource files, every module
// type of each: what each control writes, the audio delay's debounce and the
// writes it may not make, presets, the status display and the Debug page.
#include "familypanelrig.h"
#include "pausedwrites.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include "models/pavplusfamily/jxtsdipanel.h"
#include "models/pavplusfamily/pavfiberpanel.h"
#include "models/pavplusfamily/pavplusblock.h"
#include "models/pavplusfamily/pavpluspanel.h"
#include "platform/appif.h"

namespace
{
// Three panel rows cover five module types. The pairs share a panel and block class, so the tests
// of those types differ in module type and preset group but find the same widgets.
ModelPanelTable PavPlusRows()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<PavPlusPanel, CPavPlus>(
        {kPavPlusModuleType, kPavPl1ModuleType}, "mPavPlusWidget"));
    table.push_back(MakeModelPanelRow<PavFiberPanel, CPavFiber>(
        {kPavFiberModuleType, kPavFb1ModuleType}, "mPavFiberWidget"));
    table.push_back(MakeModelPanelRow<JxTSdiPanel, CJxTSdi>({kJxTSdiModuleType}, "mJxTSdiWidget"));
    return table;
}

// One test parameter: a module type with the preset group and Debug page widgets expected for it.
// mHdBaseT selects the expectations for the form without the HDMI/DVI and analog selects.
struct CModel
{
    const char* mName;
    ModuleTypeID mType;
    const char* mGroup;
    const char* mDebugPage;
    const char* mDebugText;
    const char* mDebugButton;
    bool mHdBaseT;
};

// The two module types of a pair repeat the same widget names because they open the same panel.
// Only the last row has mHdBaseT set.
const CModel kModels[] = {
    {"PavPlus", kPavPlusModuleType, "PAV-PLUS", "mPavPlusDebugTab", "mPavPlusDebugTextEdit",
     "mPavPlusDebugUpdatePushButton", false},
    {"PavPl1", kPavPl1ModuleType, "PAV-PL-1", "mPavPlusDebugTab", "mPavPlusDebugTextEdit",
     "mPavPlusDebugUpdatePushButton", false},
    {"PavFiber", kPavFiberModuleType, "PAV-FIBR", "mPavFiberDebugTab", "mPavFiberDebugTextEdit",
     "mPavFiberDebugUpdatePushButton", false},
    {"PavFb1", kPavFb1ModuleType, "PAV-FB-1", "mPavFiberDebugTab", "mPavFiberDebugTextEdit",
     "mPavFiberDebugUpdatePushButton", false},
    {"JxTSdi", kJxTSdiModuleType, "JX-T-SDI", "mJxTSdiDebugTab", "mJxTSdiDebugTextEdit",
     "mJxTSdiDebugUpdatePushButton", true},
};

class PavPlusFamilyTest : public FamilyPanelRig<PavPlusFamilyPanel, CModel>
{
protected:
    // The panel of the model over a converter with the factory block.
    void StartModel(UserRunMode mode = kEndUserMode)
    {
        // The converter starts from the same bytes the expectations are built on, so a comparison
        // with Factory() also proves that opening the panel changed nothing.
        StartFamilyModel(PavPlusRows(), Factory(), mode);
    }
    bool HdBaseT() const { return GetParam().mHdBaseT; }
    Bytes Factory() const
    {
        Bytes wire(32, 0);
        // Byte 3 holds the output mode in its low bits: 1 on the twisted-pair model, 0 on the
        // others. Expectations that touch this byte have to carry it along.
        wire[3] = HdBaseT() ? 0x01 : 0x00;
        wire[7] = 0x80;
        wire[27] = 0xE4;
        wire[28] = 0xE4;
        return wire;
    }
    // Listed bytes replace the factory ones whole. A change to byte 7 must therefore include the
    // channel count, as in 0x88 for the analog select 2 << 2 with 0x80.
    Bytes Factory(std::initializer_list<std::pair<int, uint8>> changes) const
    {
        Bytes wire = Factory();
        for (const auto& [index, value] : changes)
            wire[size_t(index)] = value;
        return wire;
    }
    // The debounced write, as the config timer's timeout runs it.
    void FireConfigTimer()
    {
        // The slot is called by its name, so the write runs at once without waiting for the 2000
        // ms. Renaming a slot compiles but makes invokeMethod return false and the assertion fail.
        // A module type not listed here falls through to the PavPlus slot.
        const char* slot = GetParam().mType == kJxTSdiModuleType     ? "JxTSdiUpdateConfig"
                           : GetParam().mType == kPavFiberModuleType ? "PavFiberUpdateConfig"
                           : GetParam().mType == kPavFb1ModuleType   ? "PavFiberUpdateConfig"
                                                                     : "PavPlusUpdateConfig";
        ASSERT_TRUE(QMetaObject::invokeMethod(Panel(), slot));
    }
};

// The name becomes part of the test's name, which has to be unique and made of letters, digits or
// underscores. The preset groups with their hyphens could not serve.
INSTANTIATE_TEST_SUITE_P(Models, PavPlusFamilyTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_P(PavPlusFamilyTest, EveryControlWritesItsBitsAndTheRefreshShowsThePick)
{
    StartModel();
    // Byte 3 is not 0 on the twisted-pair model, so the output rows below merge their bits with
    // the mode.
    const uint8 mode = Factory()[3];
    // Each row is a control, the item to pick and the whole block expected afterwards. The item's
    // index is not always the value sent: the link modes at indexes 1, 2 and 3 go out as 1, 4 and
    // 5, giving 0x10, 0x40 and 0x50. Audio channels index 1 gives 0x40 because it replaces the
    // factory count 0x80.
    std::vector<ControlWrite> rows = {
        {"mInputColorSpaceComboBox", 3, Factory({{0, 0x0C}})},
        {"mInputBitDepthComboBox", 2, Factory({{0, 0x40}})},
        {"mInputRGBRangeComboBox", 1, Factory({{0, 0x80}})},
        {"mInputVideoFormatComboBox", 3, Factory({{0, 0x03}})},
        {"mInput3gbModeComboBox", 1, Factory({{1, 0x10}})},
        {"mInput3gbModeComboBox", 2, Factory({{1, 0x40}})},
        {"mInput3gbModeComboBox", 3, Factory({{1, 0x50}})},
        {"mOutputColorSpaceComboBox", 2, Factory({{3, uint8(mode | 0x08)}})},
        {"mOutputBitDepthComboBox", 3, Factory({{3, uint8(mode | 0x30)}})},
        {"mOutputRGBRangeComboBox", 2, Factory({{3, uint8(mode | 0x80)}})},
        {"mOutput2kCenterCutComboBox", 1, Factory({{4, 0x04}})},
        {"mOutputColorDitherComboBox", 1, Factory({{4, 0x10}})},
        {"mOutputAudioChannelsComboBox", 1, Factory({{7, 0x40}})},
    };
    // These two controls do not exist on the twisted-pair form, so their rows may only be added
    // for the others.
    if (!HdBaseT())
    {
        rows.push_back({"mOutputProtocolComboBox", 2, Factory({{3, 0x02}})});
        rows.push_back({"mAnalogAudioSelectComboBox", 2, Factory({{7, 0x88}})});
    }
    ExpectEachControlWrites(rows, Factory());

    // The twisted-pair form has neither the HDMI/DVI nor the analog select.
    EXPECT_EQ(PanelWidget("mOutputProtocolComboBox") == nullptr, HdBaseT());
    EXPECT_EQ(PanelWidget("mAnalogAudioSelectComboBox") == nullptr, HdBaseT());
}

TEST_P(PavPlusFamilyTest, RefreshShowsTheBlockLinkModesAndTheDelay)
{
    StartModel();
    // The link code is in bits 4 to 6. Codes 4, 5 and 1 are items of the list, while 2 and 3 are
    // not and are shown as the items at indexes 2 and 1.
    const struct
    {
        uint8 byte1;
        int index;
    } links[] = {{0x40, 2}, {0x50, 3}, {0x20, 2}, {0x30, 1}, {0x10, 1}};
    for (const auto& c : links)
    {
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory({{1, c.byte1}})));
        mWindow->UpdateUi();
        EXPECT_EQ(W<QComboBox>("mInput3gbModeComboBox")->currentIndex(), c.index) << int(c.byte1);
    }

    // A delay beyond the slider is shown at its end, and written back so
    // 2000 ms later.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory({{8, 0x90}})));
    // The timer has to be idle before the refresh, or its running afterwards would not prove that
    // the refresh started it.
    ASSERT_FALSE(Panel()->ConfigTimer()->isActive());
    mWindow->UpdateUi();
    // 0x90 is -112 as a signed byte, below the slider's minimum, so the slider stops at 0.
    EXPECT_EQ(W<QSlider>("mOutputAudioDelaySlider")->value(), 0);
    EXPECT_TRUE(Panel()->ConfigTimer()->isActive());
    const size_t writes = BlockWrites();
    FireConfigTimer();
    EXPECT_EQ(BlockWrites(), writes + 1);
    // The delay written back is the slider's 0, and with it the block equals the factory one
    // again.
    EXPECT_EQ(Stored(), Factory());
}

TEST_P(PavPlusFamilyTest, AudioSourceWritesTheInputThenTheChannelGroup)
{
    StartModel();
    std::vector<Bytes> written;
    // The hook copies the stored block at each write, which keeps the intermediate state that a
    // look at the end result would miss.
    mConverter.SetBlockWriteHook([&](CSimConverter& sim, uint8, uint8)
                                 { written.push_back(sim.ConfigBlock(0, 0)); });
    Choose(W<QComboBox>("mInputAudioSourceComboBox"), 1);
    // One pick makes two writes. The first carries the SDI input, still 0 and so identical to the
    // factory block; the second adds the channel group in bit 0 of byte 7.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], Factory());
    EXPECT_EQ(written[1], Factory({{7, 0x81}}));
    EXPECT_EQ(W<QComboBox>("mInputAudioSourceComboBox")->currentIndex(), 1);

    // A block naming SDI input 2 asks for an item the list does not have.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory({{7, 0x90}})));
    // 0x90 is the channel count 0x80 with SDI source 1 in bits 4 and 5. The combo box must show no
    // selection for it, since picking a near item would misstate the converter's setting.
    mWindow->UpdateUi();
    EXPECT_EQ(W<QComboBox>("mInputAudioSourceComboBox")->currentIndex(), -1);
    Poll();
    // With no item selected the status label has no source text to show and must be empty.
    EXPECT_EQ(Label("mInputAudioSourceStatusLabel")->text(), QString());
}

TEST_P(PavPlusFamilyTest, AudioDelayIsHeldAndWrittenOnceAfterThePause)
{
    StartModel();
    auto* slider = W<QSlider>("mOutputAudioDelaySlider");
    auto* spin = W<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    const size_t writes = BlockWrites();
    // Five moves in a row stand for a drag. None of them may write, and after the pause a single
    // write carries the last value.
    for (int value : {10, 20, 30, 40, 50})
        slider->setValue(value);
    // The slider counts sixteenths of a frame, so 50 steps are 50 / 16 = 3.125.
    EXPECT_DOUBLE_EQ(spin->value(), 50 * 0.0625);
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_TRUE(Panel()->ConfigTimer()->isActive());
    EXPECT_EQ(Panel()->ConfigTimer()->interval(), 2000);
    EXPECT_TRUE(Panel()->ConfigTimer()->isSingleShot());
    FireConfigTimer();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored(), Factory({{8, 50}}));

    // Typed values are rounded to the nearest sixteenth and limited to 0 to 7: 1.03 * 16 = 16.48
    // gives 16, 1.04 * 16 = 16.64 gives 17. The spin box then shows the rounded value, so 1.04
    // becomes 1.0625.
    const struct
    {
        double typed;
        int sixteenths;
        double shown;
    } typed[] = {{1.03, 16, 1.0}, {1.04, 17, 1.0625}, {7.5, 112, 7.0}, {-0.5, 0, 0.0}};
    for (const auto& c : typed)
    {
        SCOPED_TRACE(c.typed);
        spin->setValue(c.typed);
        EXPECT_EQ(slider->value(), c.sixteenths);
        EXPECT_DOUBLE_EQ(spin->value(), c.shown);
        // The block in memory follows the control at once, though the write to the converter
        // waits. The -1 stands in when there is no block and cannot match an expected value.
        EXPECT_EQ(Probe().ConfigBlock()
                      ? dynamic_cast<CSdiExtenderBlock*>(Probe().ConfigBlock())->_outputAudioDelay
                      : -1,
                  c.sixteenths);
    }
}

TEST_P(PavPlusFamilyTest, TheDebounceWritesNothingIntoAnUpdateOrAnotherConverter)
{
    StartModel();
    auto* slider = W<QSlider>("mOutputAudioDelaySlider");
    const size_t writes = BlockWrites();

    // A delay whose pause ends while an update holds the link is not
    // written, and the user is told.
    slider->setValue(33);
    // The flag makes the program believe an update is running, and the timer's slot has to check
    // it at the moment it fires, not when the slider was moved.
    Probe().UpdateInProgress() = true;
    FireConfigTimer();
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_EQ(mWindow->StatusText(),
              QStringLiteral("The change was not written: a firmware update or LUT transfer is "
                             "running"));
    Probe().UpdateInProgress() = false;

    // Another model took the link: the block is no longer this panel's.
    slider->setValue(34);
    // Keep the pointer now: after the type change the window's current panel may be a different
    // one, and it is the old panel's late timeout that is tested.
    ModelPanel* panel = mWindow->CurrentPanel();
    // The other type must belong to another panel row, otherwise the panel would still be the
    // right one for the block.
    const ModuleTypeID other = HdBaseT() ? kPavPlusModuleType : kJxTSdiModuleType;
    Probe().CmdEngine()->mModuleType.mModuleTypeID = other;
    emit Probe().AppIF()->ChangeModuleTypeSignal();
    // A block must exist here. If there were none, the missing write would say nothing about the
    // check that the block belongs to this panel.
    ASSERT_NE(Probe().ConfigBlock(), nullptr);
    // The slot is looked up again instead of calling FireConfigTimer, which aims at the panel in
    // use and not at the kept pointer.
    const char* slot = GetParam().mType == kJxTSdiModuleType     ? "JxTSdiUpdateConfig"
                       : GetParam().mType == kPavFiberModuleType ? "PavFiberUpdateConfig"
                       : GetParam().mType == kPavFb1ModuleType   ? "PavFiberUpdateConfig"
                                                                 : "PavPlusUpdateConfig";
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, slot));
    // The count was taken before the first move, so neither 33 nor 34 has been written.
    EXPECT_EQ(BlockWrites(), writes);

    // The window's removal and Revert stop the timer.
    slider->setValue(35);
    // A timer left running after this would fire into a panel that has given up its interface.
    panel->TerminateUi();
    EXPECT_FALSE(static_cast<PavPlusFamilyPanel*>(panel)->ConfigTimer()->isActive());
}

TEST_P(PavPlusFamilyTest, AWaitingDelayGoesToItsConverterBeforeItIsLetGo)
{
    StartModel();
    W<QSlider>("mOutputAudioDelaySlider")->setValue(20);
    size_t writes = BlockWrites();
    // Disconnecting must write a pending delay while the link is still there, and do so once.
    // Dropping it would lose a change the user already sees on the slider.
    mWindow->Disconnect();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored(), Factory({{8, 20}}));
    EXPECT_FALSE(Panel()->ConfigTimer()->isActive());
    // Nothing is left to write afterwards, nor does a move without a
    // converter start the pause.
    writes = BlockWrites();
    // The slot can still be called after the disconnect and has to do nothing then.
    FireConfigTimer();
    EXPECT_EQ(BlockWrites(), writes);
    W<QSlider>("mOutputAudioDelaySlider")->setValue(30);
    EXPECT_FALSE(Panel()->ConfigTimer()->isActive());
}

// A connection writes nothing the user did not change: the program started
// again over a converter whose delay is 2.0 frames, and a refresh that finds
// another delay than the slider showed (another converter's 0.0), move the
// slider and write nothing, however long after.
TEST_P(PavPlusFamilyTest, AConnectionWritesNothingNobodyChanged)
{
    StartModel();
    // 2.0 frames are 32 sixteenths, stored as 0x20. This first write is the user's own, so it is
    // let through before the quiet part begins.
    W<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->setValue(2);
    PassEveryPause(*Panel());
    ASSERT_EQ(Stored(), Factory({{8, 0x20}}));

    // Quit, and start again.
    mWindow.reset();
    // Forget the frames so far, so that the counts below cover the second start alone.
    mConverter.ClearFrames();
    OpenWindow(PavPlusRows(), kEndUserMode);
    ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().ConfigEnabled() && Panel(); }));
    // The slider moves from its initial position to 32 because of the read. That move must not be
    // taken for a user's change and start the pause.
    EXPECT_EQ(W<QSlider>("mOutputAudioDelaySlider")->value(), 32);
    PassEveryPause(*Panel());
    EXPECT_EQ(CSettingsWrites(mConverter), CSettingsWrites(0, 0, 0));

    // Another converter, at 0.0.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory()));
    // The same rule with a running panel: the refresh moves the slider from 32 to 0, and no write
    // may follow.
    mWindow->UpdateUi();
    EXPECT_EQ(W<QSlider>("mOutputAudioDelaySlider")->value(), 0);
    PassEveryPause(*Panel());
    EXPECT_EQ(CSettingsWrites(mConverter), CSettingsWrites(0, 0, 0));
    EXPECT_EQ(Stored(), Factory());
}

// A delay that waits for its pause when a preset is opened was replaced by
// the preset's: it is not written after the load, and the load's word on a
// converter that refused it stays said.
TEST_P(PavPlusFamilyTest, APresetOpenLeavesNothingToWriteAfterIt)
{
    StartModel();
    QTemporaryDir dir;
    AnswerPresetDialogs(dir.filePath(QStringLiteral("preset.ini")));
    // The preset is saved before the slider moves, so it holds the factory delay and not the 40
    // that is left waiting.
    ASSERT_TRUE(mWindow->Save());
    W<QSlider>("mOutputAudioDelaySlider")->setValue(40);
    // The refusal is set after the save and lasts, so a late write would also fail and could
    // replace the message of the load.
    mConverter.FailWithStatus(SimCode::kWriteConfigData, SimCode::kStatusInvalidConfigData,
                              kSimForever);
    mConverter.ClearFrames();
    mWindow->Open();
    // The message is kept before the pauses run out, to be compared with the one shown after them.
    const QString said = mWindow->StatusText();
    PassEveryPause(*Panel());
    Poll();
    // The one write counted is the load's own attempt. A second would be the waiting delay, which
    // the load must have cancelled.
    EXPECT_EQ(CSettingsWrites(mConverter), CSettingsWrites(1, 0, 0));
    EXPECT_EQ(said, QStringLiteral(
                        "Settings of preset.ini not written: the converter did not take them"));
    EXPECT_EQ(mWindow->StatusText(), said);
}

// The refresh that brings a delay beyond the slider moves it, and the block
// goes out once more as the panel's own: the converter refusing that write
// is not said as a change of the user's; refusing the user's own move is.
TEST_P(PavPlusFamilyTest, ARefusedDelayIsSaidOnlyWhenTheUserMovedIt)
{
    StartModel();
    // Writes are refused from here to the end of the test, so the refresh's own write and the
    // user's meet the same answer and differ only in who caused them.
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory({{8, 0x90}})));
    mWindow->UpdateUi();
    // Whatever the status line says after the refresh is taken as the reference, so the test does
    // not depend on that text.
    const QString shown = mWindow->StatusText();
    ASSERT_TRUE(Panel()->ConfigTimer()->isActive());
    FireConfigTimer();
    EXPECT_EQ(mWindow->StatusText(), shown);

    W<QSlider>("mOutputAudioDelaySlider")->setValue(40);
    // Moving the slider alone says nothing yet; the refusal can be known only once the pause ends
    // and the block is sent.
    EXPECT_EQ(mWindow->StatusText(), shown);
    FireConfigTimer();
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
}

TEST_P(PavPlusFamilyTest, PresetsUseTheModuleNameAndLoadADelayOutOfRangeAsTheFactoryOne)
{
    StartModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preset.ini"));
    AnswerPresetDialogs(path);
    // A second setting goes into the preset so that the loads below can show byte 0 restored as
    // 0x02 along with the delay.
    Choose(W<QComboBox>("mInputVideoFormatComboBox"), 2);
    ASSERT_TRUE(mWindow->Save());
    {
        // The file is opened in its own scope, so this reader is gone before later steps change
        // the file and load it.
        QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.childGroups(), QStringList{QLatin1String(GetParam().mGroup)});
        file.beginGroup(QLatin1String(GetParam().mGroup));
        EXPECT_EQ(file.value("_inputVideoFormat").toInt(), 2);
        EXPECT_EQ(file.contains("_analogAudioSelect"), !HdBaseT());
    }
    // The limits are tried on both sides: 112 passes as 0x70, while 113 and -1 are replaced by the
    // factory 0. A refused value brings up the question first; a valid one loads without it.
    const struct
    {
        int delay;  // in the file
        bool valid; // the load asks first when not
        uint8 wire; // byte 8 written
        int shown;  // the slider afterwards
    } cases[] = {
        {200, false, 0x00, 0}, // not 112, the 7-frame delay at the top of the range
        {113, false, 0x00, 0}, {-1, false, 0x00, 0}, {112, true, 0x70, 112}, {40, true, 0x28, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.delay);
        // The temporary object is destroyed at the end of the statement, which writes the change
        // to the file before the window opens it.
        QSettings(path, QSettings::IniFormat)
            .setValue(QLatin1String(GetParam().mGroup) + QStringLiteral("/_outputAudioDelay"),
                      c.delay);
        // Byte 8 starts at 0x33, which none of the rows expects, so the stored value must come
        // from the load.
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Factory({{8, 0x33}})));
        mPresetQuestions.clear();
        mWindow->Open();
        ASSERT_EQ(mPresetQuestions.size(), c.valid ? 0 : 1);
        if (!c.valid)
        {
            // The question counts one bad value: the other settings in the file are valid.
            EXPECT_TRUE(mPresetQuestions[0].startsWith(QStringLiteral("1 of ")))
                << mPresetQuestions[0].toStdString();
        }
        EXPECT_EQ(Stored(), Factory({{0, 0x02}, {8, c.wire}}));
        EXPECT_EQ(W<QSlider>("mOutputAudioDelaySlider")->value(), c.shown);
    }
}

// A preset value that no control offers (or, without a control, that the
// setting does not stand for) is counted in the question, and Apply writes
// the factory value in its place.
TEST_P(PavPlusFamilyTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartModel();
    // Some of these values fit their bits and are still refused. Link mode 3 could be sent, and a
    // refresh even shows it as an item, but the list does not hold it as a value of its own. The
    // pair maps have two bits each, so 4 is the first value past their range.
    std::vector<std::pair<const char*, int>> rows = {
        {"_inputVideoColor", 7},
        {"_inputVideoFormat", 5},
        {"_inputVideoBitDepth", 6},
        {"_inputVideoRGBRange", 3},
        {"_inputLinkMode", 3}, // the list holds 0, 1, 4 and 5
        {"_outputVideoFormat", 6},
        {"_outputVideoBitDepth", 7},
        {"_outputVideoRGBRange", 3},
        {"_outputVideoMode", 3},
        {"_videoSource", 9},
        {"_outputVideo2K", 3},
        {"_inputAudioSDISource", 1}, // the second SDI input
        {"_inputAudioChannelSource", 3},
        {"_outputAudioChannels", 3},
        {"_delayedAudIn1ChPair", 7},
        {"_audIn4ChPair", 4},
    };
    if (!HdBaseT())
        rows.push_back({"_analogAudioSelect", 5});
    // The delay byte is set apart from the factory value here too, so that an unwritten block
    // would be noticed.
    ExpectPresetValuesLoadAsSaved(rows, Factory({{8, 0x33}}));
}

TEST_P(PavPlusFamilyTest, StatusFollowsTheSimulatedConverter)
{
    StartSimulated(PavPlusRows(), GetParam().mType);
    ASSERT_TRUE(Probe().ConfigEnabled());
    // These texts come from the simulated converter's own registers, not from values the test
    // sets. They cover the picture and the input and output pages, and each must be blue, as
    // nothing is forced yet.
    const char* summary[][2] = {
        {"mImageSdiIn1FormatLabel", "1920x1080i59.94  3G-A"},
        {"mImageConnectLabel", "Connected"},
        {"mInputVideoFormatStatusLabel", "Interlaced"},
        {"mInputColorSpaceStatusLabel", "422 YCbCr"},
        {"mOutputBitDepthStatusLabel", "10 Bit"},
        {"mOutputAudioChannelsStatusLabel", "8 Channels"},
    };
    for (const auto& row : summary)
    {
        EXPECT_EQ(Label(row[0])->text(), QLatin1String(row[1])) << row[0];
        EXPECT_EQ(Label(row[0])->styleSheet(), Blue()) << row[0];
    }
    // The twisted-pair form uses its own set of LED images, named with "right" at the end.
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), HdBaseT() ? "ledgreenright" : "ledgreen"));

    // Forcing a setting turns its field black and the converter answers it.
    Choose(W<QComboBox>("mOutputBitDepthComboBox"), 3);
    EXPECT_EQ(Label("mOutputBitDepthStatusLabel")->text(), QLatin1String("12 Bit"));
    EXPECT_EQ(Label("mOutputBitDepthStatusLabel")->styleSheet(), Black());
}

TEST_P(PavPlusFamilyTest, OutputSummaryOverThePicture)
{
    StartModel();
    // The labels over the picture have different names on the two forms, so they are chosen once
    // here.
    const char* protocol = HdBaseT() ? "mImageHdBaseTProtocolLabel" : "mImageHdmiProtocolLabel";
    const char* audio = HdBaseT() ? "mImageHdBaseTOutAudioChLabel" : "mImageHdmiOutAudioChLabel";
    const char* crop = HdBaseT() ? "mImageHdBaseT2kCropLabel" : "mImageHdmi2kCropLabel";

    // Both input presence bits, output present with HDMI, eight channels and LED code 3, which is
    // amber.
    PollRegisters({{17, 0x0C}, {35, 0x60}, {37, 0x80}, {46, 0x03}});
    EXPECT_EQ(Label(protocol)->text(), QLatin1String(HdBaseT() ? "HDBaseT" : "HDMI"));
    EXPECT_EQ(Label(protocol)->styleSheet(), Blue());
    EXPECT_EQ(Label(audio)->text(), QLatin1String("Audio SDI1 Ch1-8"));
    EXPECT_EQ(Label(crop)->text(), QLatin1String("Crop:Off"));
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), HdBaseT() ? "ledamberright" : "ledamber"));

    PollRegisters({{17, 0x0C}, {35, 0x00}});
    EXPECT_EQ(Label("mImageConnectLabel")->text(), QLatin1String("Disconnected"));
    EXPECT_EQ(Label("mImageConnectLabel")->styleSheet(), DarkRed());
    // With bit 5 of register 35 clear the HDMI models read DVI. The twisted-pair model has no such
    // mode and shows an empty protocol while nothing is attached.
    EXPECT_EQ(Label(protocol)->text(), QLatin1String(HdBaseT() ? "" : "DVI"));
    EXPECT_EQ(Label(protocol)->styleSheet(), DarkRed());
    EXPECT_EQ(Label(audio)->text(), QLatin1String(HdBaseT() ? "Audio None" : "Audio None (DVI)"));
    EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), HdBaseT() ? "ledoffright" : "ledoff"));

    // Hidden while the converter's block cannot be read, shown again after.
    Panel()->SetEnableState(true, false);
    EXPECT_TRUE(Label("mImageSdiIn1FormatLabel")->isHidden());
    EXPECT_TRUE(Label(protocol)->isHidden());
    EXPECT_TRUE(W<QComboBox>("mInputColorSpaceComboBox")->isEnabled());
    Panel()->SetEnableState(false, true);
    EXPECT_FALSE(W<QComboBox>("mOutputColorDitherComboBox")->isEnabled());
    EXPECT_FALSE(W<QSlider>("mOutputAudioDelaySlider")->isEnabled());
    EXPECT_TRUE(Label("mOutputAudioChannelsStatusLabel")->isHidden());
    // A normal refresh has to undo both calls, or a panel would stay without status after the
    // converter became readable again.
    mWindow->UpdateUi();
    EXPECT_FALSE(Label(protocol)->isHidden());
}

TEST_P(PavPlusFamilyTest, DebugPageReportsVersionEdidAndPayloadIdentifiers)
{
    StartModel(kDeveloperMode);
    auto* tabs = W<QTabWidget>("mGroupBox");
    // The Debug page comes after the five normal pages, so its index is 5.
    EXPECT_EQ(Panel()->DebugTabIndex(), 5);
    tabs->setCurrentIndex(Panel()->DebugTabIndex());

    // With no register set there is no sink and no payload, which gives the shortest report the
    // button can produce.
    PollRegisters({});
    W<QPushButton>(GetParam().mDebugButton)->click();
    QString empty = QStringLiteral("- - - EDID Status - - -\n  No sink detected!\n");
    for (int n = 1; n <= 4; ++n)
        empty += QStringLiteral("\nSDI Input %1 Payload ID:\n   No Payload ID detected.\n").arg(n);
    EXPECT_EQ(W<QTextEdit>(GetParam().mDebugText)->toPlainText(), empty);
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QLatin1String("0.0"));

    // Register 35 at 0x40 reports a sink, so the EDID part appears. Bit 7 of registers 18 and 22
    // marks a payload for inputs 1 and 2, and the other two stay undetected. Registers 42 and 41
    // make up 0x0443, whose five-bit groups 1, 2 and 3 are the letters A, B and C. The product
    // code from zero registers gives three zero groups, printed as @.
    PollRegisters({{1, 2},
                   {2, 10},
                   {17, 0x0C},
                   {18, 0xC2},
                   {19, 0x55},
                   {22, 0x80},
                   {35, 0x40},
                   {39, 0xFF},
                   {41, 0x43},
                   {42, 0x04}});
    // The two version registers are joined as decimal numbers around a dot, so 10 stays 10 and is
    // not read as a fraction. No button press is needed for this label.
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QLatin1String("2.10"));
    W<QPushButton>(GetParam().mDebugButton)->click();
    // Only the name of the first flag of register 0x27 depends on the model; the rest of the
    // report is the same text for all five module types.
    const QString expected =
        QStringLiteral("- - - EDID Status - - -\n"
                       "\nRegister  0x27: 0xff\n"
                       "      %1: yes\n"
                       "     YC422: yes\n"
                       "     YC444: yes\n"
                       "   Deep Color:\n"
                       "        YC444: yes\n"
                       "       12-bit: yes\n"
                       "       10-bit: yes\n"
                       "   Audio 8-ch: yes\n"
                       "\nRegister  0x28: 0x00\n"
                       "     4K_VIC4: no \n"
                       "     4K_VIC3: no \n"
                       "     4K_VIC2: no \n"
                       "     4K_VIC1: no \n"
                       "\nRegisters 0x2a/0x29: 0x0443\n"
                       "   Mfgr Code: ABC\n"
                       "\nRegisters 0x2c/0x2b: 0x0000\n"
                       "   Prod Code: @@@\n"
                       "\nSDI Input 1 Payload ID:\n"
                       "   1080p59.94 RGB 4:4:4 10-bit\n"
                       "   Transport: Dual-Link, Progressive\n"
                       "\nSDI Input 2 Payload ID:\n"
                       "   1080i??? YCbCr 4:2:2  8-bit\n"
                       "   Transport: Single-Link, Interlaced\n"
                       "\nSDI Input 3 Payload ID:\n"
                       "   No Payload ID detected.\n"
                       "\nSDI Input 4 Payload ID:\n"
                       "   No Payload ID detected.\n")
            .arg(HdBaseT() ? QStringLiteral("HDBaseT") : QStringLiteral("HDMI"));
    EXPECT_EQ(W<QTextEdit>(GetParam().mDebugText)->toPlainText(), expected);

    // The version follows the poll only while its page is open.
    tabs->setCurrentIndex(0);
    // The registers now say 3.1, so the label could only keep 2.10 if the poll leaves a closed
    // page alone.
    PollRegisters({{1, 3}, {2, 1}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QLatin1String("2.10"));
}

TEST_P(PavPlusFamilyTest, BelowDeveloperModeThereIsNoDebugPage)
{
    StartModel(kManufacturingMode);
    // -1 means there is no such tab. Code that opens the page by this index has to allow for it.
    EXPECT_EQ(Panel()->DebugTabIndex(), -1);
    auto* tabs = W<QTabWidget>("mGroupBox");
    // Five pages remain, so the Debug page would have been the sixth, matching the index 5 in
    // developer mode.
    EXPECT_EQ(tabs->count(), 5);
    // indexOf gives -1 for a widget that is not among the tabs, so this holds whether the page was
    // taken out or does not exist.
    EXPECT_EQ(tabs->indexOf(PanelWidget(GetParam().mDebugPage)), -1);
}
} // namespace
