// The PAV-4K panel in the real window against the simulated converter: the
// controls filled from the block, every control's writes, the audio-offset
// debounce, the HDR page's off-then-on sequence, presets, the status display
// and the Debug page.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include "models/pav4k/pav4kblock.h"
#include "models/pav4k/pav4kpanel.h"
#include "panel4krig.h"
#include "widgets/gamutplotwidget.h"
#include "doorprobe.h"

namespace
{
const Bytes kFactory = Factory4kMetadataBlock();

Bytes Factory(const std::vector<std::pair<int, uint8>>& changes)
{
    return WithBytes(kFactory, changes);
}

// Status registers 0 to 78 are the ones the PAV-4K's status display reads.
class Pav4kPanelTest : public Panel4kRig<Pav4kPanel, CPav4k>
{
protected:
    Pav4kPanelTest() : Panel4kRig(kPav4KModuleType, "mPav4kWidget", 79) {}
};

TEST_F(Pav4kPanelTest, ControlsShowTheConvertersBlockAndTheFirstRefreshSavesItsGamut)
{
    Bytes block = Factory({{0, 0xC6},
                           {1, 0x45},
                           {3, 0xAE},
                           {4, 0xD8},
                           {7, 0x91},
                           {8, 0x10},
                           {13, 0x0A},
                           {14, 0x02},
                           {16, 0x20},
                           {17, 0x4E}});
    StartOn(block);
    ExpectComboIndices({{"mInputVideoFormatComboBox", 2},
                        {"mInputColorSpaceComboBox", 1},
                        {"mInputBitDepthComboBox", 2},
                        {"mInputRGBRangeComboBox", 1},
                        {"mInputVideoSourceComboBox", 5},
                        {"mInput3gbModeComboBox", 3},
                        {"mOutputProtocolComboBox", 2},
                        {"mOutputColorSpaceComboBox", 3},
                        {"mOutputBitDepthComboBox", 2},
                        {"mOutputRGBRangeComboBox", 2},
                        {"mOutput2kCenterCutComboBox", 2},
                        {"mOutputColorDitherComboBox", 1},
                        {"mOutputUHDFrameSpecComboBox", 1},
                        {"mHdrEnableComboBox", 1},
                        {"mInputAudioSourceComboBox", 3},
                        {"mOutputAudioChannelsComboBox", 2},
                        {"mWcgSelectComboBox", 5},
                        {"mGamutSelectComboBox", 2}});
    EXPECT_EQ(Find<QSlider>("mOutputAudioDelaySlider")->value(), 16);
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->value(), 1.0);
    // Green x 0x4E20 = 20000: the first refresh took the converter's gamut as the custom one.
    EXPECT_EQ(ConnectedBlock()->mSavedDigitalPrimariesX0, "0.400000");
    // "%0.6f" texts, cut to the edits' seven characters.
    EXPECT_EQ(Edit("mDigitalPrimariesX0LineEdit")->text(), "0.40000");
    EXPECT_EQ(Edit("mWhitePointXLineEdit")->text(), "0.31270");
    EXPECT_TRUE(Edit("mDigitalPrimariesX0LineEdit")->isEnabled());
    EXPECT_EQ(Edit("mMinDispMastLumLineEdit")->text(), "0.0005");
    EXPECT_EQ(Edit("mMaxFallLineEdit")->text(), "400");
    EXPECT_FALSE(ConnectedBlock()->mFirstRefresh);
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());

    // Link mode 3 has no item of its own: it shows as item 3.
    block[1] = 0x30;
    mConverter.SetConfigBlock(0, 0, block);
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mInput3gbModeComboBox"), 3);
}

TEST_F(Pav4kPanelTest, EveryControlWritesTheBlockAtOnce)
{
    StartOn(kFactory);
    ExpectEachShared4kControlWrites(
        {
            {"mOutput2kCenterCutComboBox", 2, Factory({{4, 0x08}})},
            {"mOutputColorDitherComboBox", 1, Factory({{4, 0x10}})},
            {"mOutputUHDFrameSpecComboBox", 1, Factory({{4, 0x40}})},
            // SDI 3 channels 9-16: the input and the channel group, one write
            // each; one of them, one write; the item shown, none.
            {"mInputAudioSourceComboBox", 5, Factory({{7, 0x21}}), 2},
            {"mInputAudioSourceComboBox", 1, Factory({{7, 0x01}}), 1},
            {"mInputAudioSourceComboBox", 4, Factory({{7, 0x20}}), 1},
            {"mInputAudioSourceComboBox", 0, kFactory, 0},
        },
        kFactory);
}

TEST_F(Pav4kPanelTest, AudioOffsetIsHeldAndWrittenOnceAfterThePause)
{
    StartOn(kFactory);
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    const size_t writes = BlockWrites();
    slider->setValue(-16);
    EXPECT_EQ(slider->value(), -13);
    EXPECT_DOUBLE_EQ(spin->value(), -0.8125);
    spin->setValue(7.03);
    EXPECT_EQ(slider->value(), 112);
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_TRUE(mPanel->ConfigWrite()->IsPending());
    EXPECT_EQ(mPanel->ConfigWrite()->Timer()->interval(), 2000);

    EXPECT_TRUE(mPanel->ConfigWrite()->Flush());
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored(), Factory({{8, 0x70}}));

    // A converter that reports another offset (another converter, a preset)
    // moves the slider and is written nothing. One that reports an offset
    // out of the range is written the offset held to it, after the pause.
    mConverter.SetConfigBlock(0, 0, Factory({{8, 0xF3}}));
    mWindow->UpdateUi();
    EXPECT_EQ(slider->value(), -13);
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    mConverter.SetConfigBlock(0, 0, Factory({{8, 0x7F}}));
    mWindow->UpdateUi();
    EXPECT_EQ(slider->value(), 112);
    EXPECT_TRUE(mPanel->ConfigWrite()->Flush());
    EXPECT_EQ(Stored(), Factory({{8, 0x70}}));
}

TEST_F(Pav4kPanelTest, ApplyTurnsHdrOffThenOnWithTheNewMetadata)
{
    StartOn(kFactory);
    Choose("mGamutSelectComboBox", 2);
    Edit("mDigitalPrimariesX2LineEdit")->setText("0.64");
    Edit("mMaxDispMastLumLineEdit")->setText("1000.9");
    Edit("mMinDispMastLumLineEdit")->setText("0.0003");
    const size_t writes = BlockWrites();
    Find<QPushButton>("mApplyGamutButton")->click();

    // Two writes at once, HDR off and the old metadata.
    EXPECT_EQ(BlockWrites(), writes + 2);
    EXPECT_EQ(Stored(), kFactory);
    EXPECT_TRUE(Edit("mMaxCllLineEdit")->isReadOnly());
    EXPECT_TRUE(mPanel->HdrOnWrite()->IsPending());
    EXPECT_EQ(mPanel->HdrOnWrite()->Timer()->interval(), 250);
    EXPECT_EQ(ConnectedBlock()->mSavedDigitalPrimariesX2, "0.640000");

    EXPECT_TRUE(mPanel->HdrOnWrite()->Flush());
    EXPECT_EQ(BlockWrites(), writes + 3);
    EXPECT_EQ(Stored(), Factory({{4, 0x80}, {24, 0x00}, {25, 0x7D}, {34, 0x03}}));

    EXPECT_TRUE(mPanel->ConfigWrite()->Flush());
    EXPECT_EQ(BlockWrites(), writes + 4);
    EXPECT_FALSE(Edit("mMaxCllLineEdit")->isReadOnly());
    EXPECT_EQ(Index("mHdrEnableComboBox"), 1);
    EXPECT_EQ(Edit("mDigitalPrimariesX2LineEdit")->text(), "0.64000");
}

TEST_F(Pav4kPanelTest, PresetsLockTheEditsAndKeepTheSavedGamut)
{
    StartOn(kFactory);
    CPav4k* block = ConnectedBlock();
    const QString saved = block->mSavedDigitalPrimariesX0;
    Choose("mGamutSelectComboBox", 1);
    EXPECT_EQ(Edit("mDigitalPrimariesY0LineEdit")->text(), "0.79700");
    EXPECT_FALSE(Edit("mDigitalPrimariesY0LineEdit")->isEnabled());
    EXPECT_FALSE(block->mCustomGamutSelected);
    const size_t writes = BlockWrites();
    Find<QPushButton>("mApplyGamutButton")->click();
    mPanel->HdrOnWrite()->Flush();
    EXPECT_EQ(BlockWrites(), writes + 3);
    EXPECT_EQ(block->mDigitalPrimariesY0, 39850);
    EXPECT_EQ(block->mSavedDigitalPrimariesX0, saved);

    // Typing in Custom moves only the diagram.
    Choose("mGamutSelectComboBox", 2);
    mPanel->ConfigWrite()->Cancel();
    Edit("mDigitalPrimariesX2LineEdit")->setText("0.1");
    emit Edit("mDigitalPrimariesX2LineEdit")->textEdited("0.1");
    EXPECT_EQ(mPanel->GamutPlot()->Primary(2).x(), 5 + int(0.1 * 131));
    EXPECT_EQ(block->mDigitalPrimariesX2, 35400); // BT.2020 red, as applied
}

TEST_F(Pav4kPanelTest, EotfAndSelectsWrite)
{
    StartOn(kFactory);
    const size_t writes = BlockWrites();
    Choose("mEotfSelectComboBox", 2);
    EXPECT_EQ(Stored(), Factory({{14, 0x02}}));
    EXPECT_TRUE(mPanel->HdrOnWrite()->IsPending());
    EXPECT_TRUE(Edit("mWhitePointXLineEdit")->isReadOnly());
    mPanel->HdrOnWrite()->Flush();
    EXPECT_EQ(Stored(), Factory({{4, 0x80}, {14, 0x02}}));
    Choose("mWcgSelectComboBox", 4);
    Choose("mHdrEnableComboBox", 0);
    EXPECT_EQ(Stored(), Factory({{13, 0x08}, {14, 0x02}}));
    EXPECT_EQ(BlockWrites(), writes + 4);
}

// HDR off, then on after its pause, then the store: one change. A step
// of it the converter refuses ends it there, with the converter keeping
// what it kept before and the controls showing that.
TEST_F(Pav4kPanelTest, AStepOfTheHdrSequenceRefusedPutsTheConverterBack)
{
    const auto refuseBlockWrite = [this](int skip)
    {
        mConverter.AddFault(
            CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, skip));
    };
    const Bytes hdrOn = Factory({{4, 0x80}});
    const QString notTaken = QStringLiteral("The converter did not take the change");

    // The EOTF's HDR-on write refused: its first write goes back, and
    // nothing is stored after the pause.
    StartOn(hdrOn);
    Choose("mEotfSelectComboBox", 2);
    EXPECT_EQ(Stored(), Factory({{14, 0x02}}));
    refuseBlockWrite(0);
    EXPECT_FALSE(mPanel->HdrOnWrite()->Flush());
    EXPECT_EQ(mWindow->StatusText(), notTaken);
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    EXPECT_EQ(Stored(), hdrOn);
    EXPECT_EQ(Index("mEotfSelectComboBox"), 0);
    EXPECT_EQ(Index("mHdrEnableComboBox"), 1);
    EXPECT_FALSE(Edit("mWhitePointXLineEdit")->isReadOnly());

    // Apply's second write refused: HDR goes back on, nothing waits.
    StartOn(hdrOn);
    refuseBlockWrite(1);
    Find<QPushButton>("mApplyGamutButton")->click();
    EXPECT_EQ(mWindow->StatusText(), notTaken);
    EXPECT_FALSE(mPanel->HdrOnWrite()->IsPending());
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    EXPECT_EQ(Stored(), hdrOn);
    EXPECT_EQ(Index("mHdrEnableComboBox"), 1);
    EXPECT_FALSE(Edit("mWhitePointXLineEdit")->isReadOnly());
}

TEST_F(Pav4kPanelTest, TimersWriteNothingWithoutTheConverter)
{
    StartOn(kFactory);
    Choose("mEotfSelectComboBox", 3);
    mWindow->Disconnect();
    const size_t writes = BlockWrites();
    mPanel->Pav4kTurnHDROnTimer();
    mPanel->Pav4kUpdateConfig();
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_FALSE(Edit("mWhitePointXLineEdit")->isReadOnly());
}

// What waits for its pause is written before the converter is let go
// (Refresh, another converter, sleep, quit): HDR ends on with what the HDR
// page changed, and the edits it locked are free again.
TEST_F(Pav4kPanelTest, ChangesWaitingForTheirPauseReachTheConverterBeforeItGoes)
{
    const struct
    {
        const char* name;
        std::function<void()> change;
        Bytes stored;
    } cases[] = {
        {"Apply",
         [this]
         {
             Choose("mGamutSelectComboBox", 2);
             Edit("mDigitalPrimariesX2LineEdit")->setText("0.64");
             Find<QPushButton>("mApplyGamutButton")->click();
         },
         Factory({{4, 0x80}, {24, 0x00}, {25, 0x7D}})},
        {"EOTF", [this] { Choose("mEotfSelectComboBox", 2); }, Factory({{4, 0x80}, {14, 0x02}})},
        {"audio offset", [this] { Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->setValue(2); },
         Factory({{8, 0x20}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartOn(kFactory);
        c.change();
        ASSERT_TRUE(mPanel->ConfigWrite()->IsPending());
        mWindow->Disconnect();
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_FALSE(mPanel->HdrOnWrite()->IsPending());
        EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
        EXPECT_FALSE(Edit("mWhitePointXLineEdit")->isReadOnly());
        mWindow.reset();
    }
}

// A refresh that holds the converter's audio offset to the range writes the
// block back after the pause as the panel's own: a converter that refuses it
// gets no word on the status line. The user's own move refused is said.
TEST_F(Pav4kPanelTest, TheRefreshsOffsetWriteBackIsThePanelsOwn)
{
    StartOn(kFactory);
    mConverter.SetConfigBlock(0, 0, Factory({{8, 0x7F}}));
    mWindow->UpdateUi();
    ASSERT_TRUE(mPanel->ConfigWrite()->IsPending());
    mConverter.FailWithStatus(SimCode::kWriteConfigData, SimCode::kStatusInvalidConfigData,
                              kSimForever);
    EXPECT_FALSE(mPanel->ConfigWrite()->Flush());
    EXPECT_NE(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));

    Find<QSlider>("mOutputAudioDelaySlider")->setValue(20);
    EXPECT_FALSE(mPanel->ConfigWrite()->Flush());
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
}

TEST_F(Pav4kPanelTest, PresetOpenAppliesTheSavedGamutAndKeepsItsHdrEnable)
{
    for (bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr);
        StartOn(kFactory);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("p.ini"), QSettings::IniFormat);
        settings.beginGroup("PAV-4K");
        settings.setValue("_savedDigitalPrimariesX2", "0.64");
        settings.setValue("_maxCll", 500);
        settings.setValue("_HdrEnabled", hdr);
        CPav4k* block = ConnectedBlock();
        block->Load(settings);
        const size_t writes = BlockWrites();
        mPanel->PresetLoaded(*block);
        EXPECT_EQ(Index("mGamutSelectComboBox"), 2);
        EXPECT_EQ(BlockWrites(), writes + 1);
        EXPECT_EQ(Stored()[4] & 0x80, hdr ? 0x80 : 0);
        EXPECT_EQ(Edit("mMaxCllLineEdit")->text(), "500");
        EXPECT_EQ(block->mDigitalPrimariesX2, 32000);
        EXPECT_EQ(Stored()[24], 0x00);
        EXPECT_EQ(Stored()[25], 0x7D);
        EXPECT_EQ(Stored()[36], 0xF4);
        EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());
        EXPECT_FALSE(Edit("mMaxCllLineEdit")->isReadOnly());
        mWindow.reset();
    }
}

// File > Save, then File > Open of that file: the load writes the block it
// ends with once, in its own act, nothing before it with what the file does
// not hold (the factory gamut) and nothing after its pauses, not even a
// change that waited for its pause when the file was opened. A converter
// that refuses the write is told so by the load, and that stays said.
TEST_F(Pav4kPanelTest, PresetOpenWritesWhatItEndsWithOnceAndNothingAfter)
{
    // Metadata all 0, as a blank converter holds it.
    const Bytes blank(CPav4k::kBlockSize, 0);
    const auto offsetMoved = [this]
    { Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->setValue(2); };
    const struct
    {
        const char* name;
        Bytes block;
        std::function<void()> change; // before the open
    } cases[] = {
        {"HDR off", blank, [] {}},
        {"HDR on", WithBytes(blank, {{4, 0x80}}), [] {}},
        {"an offset waiting", blank, offsetMoved},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartOn(c.block);
        const PresetOpen open = SaveChangeAndOpen(c.change, false);
        EXPECT_EQ(open.writes, CSettingsWrites(1, 1, 0));
        EXPECT_EQ(open.written, std::vector<Bytes>{c.block});
        EXPECT_EQ(Stored(), c.block);
        EXPECT_EQ(open.said, "Loaded preset.ini");
        EXPECT_EQ(open.saidAfter, open.said);
        mWindow.reset();
    }
    ExpectARefusedPresetOpenOutlivesNoChange(
        {{"nothing waiting", [] {}},
         {"an offset waiting", offsetMoved},
         {"HDR page applied", [this] { Find<QPushButton>("mApplyGamutButton")->click(); }}},
        blank);
}

// A connection, and File > Refresh after a change, write nothing the user
// did not change. The converter's block goes back only when it held bits the
// block does not keep (reserved ones): that write leaves them 0, once.
TEST_F(Pav4kPanelTest, AConnectionOrARefreshWritesNothingNobodyChanged)
{
    const struct
    {
        const char* name;
        Bytes block;
        std::function<void()> change; // the user's, before File > Refresh
        size_t atConnection;          // block writes
    } cases[] = {
        {"factory", kFactory, [] {}, 0},
        {"audio input source changed", kFactory, [this] { Choose("mInputAudioSourceComboBox", 5); },
         0},
        {"audio offset 2.0", Factory({{8, 0x20}}), [] {}, 0},
        {"a reserved bit set", Factory({{10, 0x01}}), [] {}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, c.block));
        mConverter.ClearFrames();
        Start();
        ASSERT_TRUE(Ready());
        PassEveryPause(*mPanel);
        EXPECT_EQ(CSettingsWrites(mConverter), CSettingsWrites(c.atConnection, c.atConnection, 0));
        EXPECT_EQ(Stored(), WithBytes(c.block, {{10, 0x00}}));

        c.change();
        const Bytes changed = Stored();
        mConverter.ClearFrames();
        mWindow->Refresh();
        WaitForDiscovery(*mWindow);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().ConfigEnabled(); }));
        PassEveryPause(*mPanel);
        Poll();
        EXPECT_EQ(CSettingsWrites(mConverter), CSettingsWrites(0, 0, 0));
        EXPECT_EQ(Stored(), changed);
        mWindow.reset();
    }
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(Pav4kPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartOn(kFactory);
    // The list skips link mode 3: its item 3 writes mode 4.
    ExpectPresetValuesLoadAsSaved({{"_inputLinkMode", 3}}, Factory({{8, 0x33}}));
}

// The question names the settings in the order of the panel's pages, not
// in the block's (the video source's key comes after the outputs', the HDR
// switch is read after the table).
TEST_F(Pav4kPanelTest, TheQuestionNamesTheSettingsPageByPage)
{
    StartOn(kFactory);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    AnswerPresetDialogs(path);
    ASSERT_TRUE(mWindow->Save());
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("PAV-4K"));
        settings.setValue(QStringLiteral("_HdrEnabled"), QStringLiteral("maybe"));
        settings.remove(QStringLiteral("_outputVideoFormat"));
        settings.remove(QStringLiteral("_videoSource"));
    }
    OpenPreset();
    ASSERT_EQ(mPresetQuestions.size(), 1);
    EXPECT_EQ(mPresetQuestions[0].section(QStringLiteral("\n\n"), 1),
              QStringLiteral("Input > Video Source (missing)\nOutput > Color Space (missing)\n"
                             "HDR > HDR Enable = maybe"));
}

TEST_F(Pav4kPanelTest, DiagramShowsOnTheHdrPageWhenAsked)
{
    StartOn(kFactory);
    auto* tabs = Find<QTabWidget>("mGroupBox");
    auto* check = Find<QCheckBox>("mShowGamutGraphCheckbox");
    QWidget* placeholder = Find("mGamutPlotWidget");
    tabs->setCurrentIndex(0);
    check->setChecked(true);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_TRUE(mPanel->GamutPlot()->isHidden());
    tabs->setCurrentIndex(2);
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_FALSE(mPanel->GamutPlot()->isHidden());
    EXPECT_EQ(mPanel->GamutPlot()->geometry(), placeholder->geometry());
    check->setChecked(false);
    EXPECT_TRUE(mPanel->GamutPlot()->isHidden());
}

TEST_F(Pav4kPanelTest, StatusDecodesRegistersIntoTextsAndColours)
{
    // Inputs on 1080p30 level B (dual stream), four links, a sink on HDMI.
    const Registers fourLinks = {{48, 0xC3}, {49, 0x1E}, {52, 0xC3}, {53, 0x1E}, {56, 0xC3},
                                 {57, 0x1E}, {60, 0xC3}, {61, 0x1E}, {64, 0x55}, {65, 0x11},
                                 {66, 0x53}, {67, 0xE8}, {69, 0x80}, {78, 0xE4}};
    ExpectEachStatusCase(
        {
            {"four linked inputs",
             fourLinks,
             [](CPav4k&) {},
             {{"mImageSdiIn1FormatLabel", "1920x1080p30  3G-B DS", Blue()},
              {"mImageSdiIn4FormatLabel", "1920x1080p30  3G-B DS", Blue()},
              {"mImageSdiIn1EnabledLabel", "Select-4x4K ", Blue()},
              {"mImageSdiIn3EnabledLabel", "Select-4x4K ", Blue()},
              {"mInputVideoSourceStatusLabel", "SDI 1-4", Blue()},
              {"mInput3gbModeStatusLabel", "Level B-DS", Blue()},
              {"mInputMappingStatusLabel", "2SI", Blue()},
              {"mInputVideoFormatStatusLabel", "Progressive", Blue()},
              {"mInputColorSpaceStatusLabel", "444 RGB", Blue()},
              {"mInputBitDepthStatusLabel", "10 Bit", Blue()},
              {"mOutputColorSpaceStatusLabel", "444 RGB", Blue()},
              {"mOutputBitDepthStatusLabel", "30 bpp", Blue()},
              {"mImageHdmiBitDepthLabel", "Bits Per Pixel: 30", Blue()},
              {"mImageHdmiOutFormatLabel", "3840x2160p30", Blue()},
              {"mImageConnectLabel", "Connected", Blue()},
              {"mOutputColorRangeStatusLabel", "Full", Blue()},
              {"mImageHdmiOutAudioChLabel", "Audio SDI1 Ch1-8", Black()},
              {"mOutputAudioChannelsStatusLabel", "8 Channels", Blue()},
              {"mOutputUHDFrameSpecStatusLabel", "Frame Drop", Black()},
              {"mImageHdmi2kCropLabel", "Crop:Off", {}},
              {"mImageDitherLabel", "Dither:Off", {}},
              {"mInputRGBRangeStatusLabel", "SMPTE", Black()},
              {"mInputAudioSourceStatusLabel", "SDI1 Ch 1-8", Black()}}},
            {"input 3 at another rate, settings forced",
             {{48, 0xC3},
              {49, 0x1E},
              {52, 0xC3},
              {53, 0x1E},
              {56, 0xC2},
              {57, 0x1E},
              {60, 0xC3},
              {61, 0x1E},
              {65, 0x11},
              {66, 0x30},
              {67, 0x28}},
             [](CPav4k& b)
             {
                 b.mVideoSource = 1;
                 b.mOutputVideoFormat = 1;
                 b.mInputAudioSDISource = 1;
                 b.mInputAudioChannelSource = 1;
             },
             {{"mImageSdiIn3EnabledLabel", "Select-4x4K (Mismatch)", Black()},
              {"mInputVideoSourceStatusLabel", "SDI 1-4", Black()},
              {"mOutputColorSpaceStatusLabel", "420 YCbCr", Black()},
              {"mOutputUHDFrameSpecStatusLabel", "4:2:0", Black()},
              {"mOutputBitDepthStatusLabel", "24 bpp", DarkRed()},
              {"mImageConnectLabel", "Disconnected", DarkRed()},
              {"mImageHdmiOutAudioChLabel", "Audio SDI2 Ch9-10", Black()}}},
            {"no video on SDI 1",
             {{53, 0x0C}, {52, 0x46}, {65, 0x03}, {64, 0x40}, {66, 0x80}, {67, 0x00}},
             [](CPav4k&) {},
             {{"mImageSdiIn1EnabledLabel", "Invalid Signal", DarkRed()},
              {"mImageSdiIn2EnabledLabel", "(SDI1 Required)", DarkRed()},
              {"mImageSdiIn1FormatLabel", "No Video", DarkRed()},
              {"mImageSdiIn2FormatLabel", "1920x1080p24  ", Blue()},
              {"mImageHdmiOutFormatLabel", "No Video", DarkRed()},
              {"mInputVideoSourceStatusLabel", "SDI 1-2 (1.5G)", DarkRed()},
              {"mInputMappingStatusLabel", "---", DarkRed()},
              {"mInput3gbModeStatusLabel", "---", DarkRed()},
              {"mOutputBitDepthStatusLabel", "24 bpp", DarkRed()},
              {"mImageHdmiOutAudioChLabel", "Audio None (DVI)", Black()},
              {"mOutputProtocolStatusLabel", "DVI", DarkRed()}}},
            {"RGB output with no deep-colour text",
             {{49, 0x0C}, {48, 0x41}, {66, 0xD1}, {67, 0x60}},
             [](CPav4k&) {},
             {{"mOutputBitDepthStatusLabel", "", Blue()},
              {"mImageHdmiBitDepthLabel", "", Blue()},
              {"mImageHdmiOutColorRangeLabel", "SMPTE", Blue()},
              {"mImageSdiIn1EnabledLabel", "Disabled", Blue()}}},
        },
        kFactory);

    StartOn(kFactory);
    PollRegisters(fourLinks);
    ExpectLeds();
    EXPECT_FALSE(Label("mImageSdiIn2MappingLabel")->isHidden());
    EXPECT_TRUE(Label("mImageHdmiOutColorRangeLabel")->isVisibleTo(mPanel->Container()));

    // A poll whose reads fail shows nothing new.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut,
                              kSimForever);
    PollRegisters({});
    EXPECT_EQ(Label("mImageSdiIn1FormatLabel")->text(), "1920x1080p30  3G-B DS");
}

// The picture's output line: the format ends 4 pixels before the first
// pixel of the protocol's text, whichever protocol, however long the format.
TEST_F(Pav4kPanelTest, OutputFormatEndsFourPixelsBeforeTheProtocolText)
{
    // Input 1 carries video; register 66 the rate, 67 the format with a sink
    // on HDMI (0x68) or DVI (0x48).
    const auto output = [](uint8 rate, uint8 format) -> Registers {
        return {{48, 0xC3}, {49, 0x1E}, {64, 0x55}, {65, 0x11}, {66, rate}, {67, format}};
    };
    ExpectFormatFourPixelsBeforeProtocolText({{output(0x02, 0x68), "3840x2160p59.94", "HDMI"},
                                              {output(0x02, 0x48), "3840x2160p59.94", "DVI"},
                                              {output(0x03, 0x68), "3840x2160p30", "HDMI"}},
                                             kFactory);
}

TEST_F(Pav4kPanelTest, DebugPageInDeveloperModeOnly)
{
    StartOn(kFactory);
    auto* tabs = Find<QTabWidget>("mGroupBox");
    EXPECT_EQ(tabs->count(), 6);
    mWindow.reset();

    StartOn(kFactory, kDeveloperMode);
    tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 7);
    tabs->setCurrentIndex(6);
    PollRegisters(
        {{1, 3}, {2, 10}, {67, 0x40}, {71, 0x80}, {73, 0x43}, {74, 0x04}, {50, 0xC2}, {51, 0x14}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "3.10");
    auto* text = Find<QTextEdit>("mPav4kDebugTextEdit");
    EXPECT_TRUE(text->toPlainText().isEmpty());
    Find<QPushButton>("mPav4kDebugUpdatePushButton")->click();
    const QString report = text->toPlainText();
    EXPECT_TRUE(
        report.startsWith("- - - EDID Status - - -\n\nRegister  0x47: 0x80\n      HDMI: yes"));
    EXPECT_TRUE(report.contains("   Mfgr Code: ABC\n"));
    EXPECT_TRUE(report.contains("SDI Input 1 Payload ID:\n   1080p59.94 YCbCr 4:2:2 10-bit\n"));
    EXPECT_TRUE(report.contains("SDI Input 4 Payload ID:\n   No Payload ID detected."));
    Find<QPushButton>("mPav4kDebugUpdatePushButton")->click();
    EXPECT_EQ(text->toPlainText(), report);

    tabs->setCurrentIndex(0);
    PollRegisters({{1, 1}, {2, 0}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "3.10");
}
} // namespace
