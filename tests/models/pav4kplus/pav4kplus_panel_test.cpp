// The PAV-4K-P panel in the real window against the simulated converter:
// the controls filled from the block, every control's writes, the HDR
// Metadata page's presets and overrides, the reload after an update, the
// status display and the Debug page's register dump.

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "models/pav4kplus/pav4kplusblock.h"
#include "models/pav4kplus/pav4kpluspanel.h"
#include "panel4krig.h"

namespace
{
Bytes Factory(const std::vector<std::pair<int, uint8>>& changes = {})
{
    // Input range automatic (byte 1), PQ (byte 14).
    return WithBytes(WithBytes(Factory4kMetadataBlock(), {{1, 0x80}, {14, 0x02}}), changes);
}

QStringList gWarnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        gWarnings << text;
}

class Pav4kPlusPanelTest : public Panel4kRig<Pav4kPlusPanel, CPav4kPlus>
{
protected:
    Pav4kPlusPanelTest() : Panel4kRig(kPav4KPlusModuleType, "mPav4kPlusWidget", 256) {}
};

TEST_F(Pav4kPlusPanelTest, ControlsShowTheConvertersBlock)
{
    StartOn(Factory({{0, 0xE0},
                     {1, 0x07},
                     {3, 0x10},
                     {4, 0x42},
                     {7, 0x63},
                     {13, 0x88},
                     {14, 0x03},
                     {24, 0x00},
                     {25, 0x7D}}));
    ExpectComboIndices({{"mInputBitDepthComboBox", 3},
                        {"mInputRGBRangeComboBox", 2},
                        {"mInputVideoSourceComboBox", 7},
                        {"mOutputColorSpaceComboBox", 4},
                        {"mOutputBitDepthComboBox", 1},
                        {"mOutputUHDFrameSpecComboBox", 2},
                        {"mInputAudioSourceComboBox", 0},
                        {"mInputAudioChannelComboBox", 1},
                        {"mOutputAudioChannelsComboBox", 1},
                        {"mWcgSelectComboBox", 2},
                        {"mEotfSelectComboBox", 3},
                        {"mMetadataComboBox", 0}});
    // The saved gamut follows the converter; the edits show it, cut to seven characters.
    EXPECT_EQ(ConnectedBlock()->mSavedDigitalPrimariesX2, "0.640000");
    EXPECT_EQ(Edit("mDigitalPrimariesX2LineEdit")->text(), "0.64000");
    EXPECT_EQ(Edit("mMinDispMastLumLineEdit")->text(), "0.0005");
    EXPECT_EQ(Edit("mMaxFallLineEdit")->text(), "400");

    // Without an HDR override the EOTF select shows Auto whatever the EOTF.
    mConverter.SetConfigBlock(0, 0, Factory({{14, 0x03}}));
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mEotfSelectComboBox"), 0);
    EXPECT_EQ(Index("mInputRGBRangeComboBox"), 0);
}

TEST_F(Pav4kPlusPanelTest, EveryControlWritesTheBlockAtOnce)
{
    StartOn(Factory());
    ExpectEachControlWrites(
        {
            {"mInputVideoSourceComboBox", 4, Factory({{1, 0x84}})},
            {"mInputColorSpaceComboBox", 2, Factory({{0, 0x08}})},
            {"mInputBitDepthComboBox", 3, Factory({{0, 0x60}})},
            // The range bit, then the automatic bit: a write for each that
            // changes, none for the one shown.
            {"mInputRGBRangeComboBox", 2, Factory({{0, 0x80}, {1, 0x00}}), 2},
            {"mInputRGBRangeComboBox", 1, Factory({{1, 0x00}}), 1},
            {"mInputRGBRangeComboBox", 0, Factory(), 0},
            {"mInputVideoFormatComboBox", 2, Factory({{0, 0x02}})},
            {"mInput3gbModeComboBox", 4, Factory({{1, 0xD0}})},
            {"mInputMappingComboBox", 1, Factory({{2, 0x01}})},
            {"mOutputColorSpaceComboBox", 4, Factory({{4, 0x02}})},
            {"mOutputColorSpaceComboBox", 3, Factory({{3, 0x0C}})},
            {"mOutputBitDepthComboBox", 3, Factory({{3, 0x30}})},
            {"mOutputRGBRangeComboBox", 1, Factory({{3, 0x40}})},
            {"mOutputProtocolComboBox", 2, Factory({{3, 0x02}})},
            {"mOutput2kCenterCutComboBox", 1, Factory({{4, 0x04}})},
            {"mOutputUHDFrameSpecComboBox", 1, Factory({{4, 0x20}})},
            // Follow video, then the input: a write for each that changes.
            {"mInputAudioSourceComboBox", 0, Factory({{7, 0x02}}), 1},
            {"mInputAudioSourceComboBox", 4, Factory({{7, 0x30}}), 1},
            {"mInputAudioChannelComboBox", 1, Factory({{7, 0x01}})},
            {"mOutputAudioChannelsComboBox", 2, Factory({{7, 0x80}})},
            {"mMetadataComboBox", 1, Factory({{13, 0x10}}), 2},
        },
        Factory());
    // Following video: an input changes both fields, following again neither.
    ExpectEachControlWrites(
        {
            {"mInputAudioSourceComboBox", 4, Factory({{7, 0x30}}), 2},
            {"mInputAudioSourceComboBox", 0, Factory({{7, 0x02}}), 0},
        },
        Factory({{7, 0x02}}));
}

// Each override writes at once and starts the debounce, whose refresh writes again.
TEST_F(Pav4kPlusPanelTest, OverridesWriteAndTheDebounceRefreshes)
{
    StartOn(Factory());
    ExpectEachControlWrites(
        {
            {"mEotfSelectComboBox", 1, Factory({{13, 0x40}, {14, 0x00}})}, // SDR forced, EOTF 0
            {"mEotfSelectComboBox", 3, Factory({{13, 0x80}, {14, 0x03}})}, // HDR with HLG
            {"mEotfSelectComboBox", 0, Factory({{14, 0x02}})},             // Auto keeps the EOTF
            {"mWcgSelectComboBox", 1, Factory({{13, 0x06}})},              // BT.709 is 3
            {"mWcgSelectComboBox", 2, Factory({{13, 0x08}})},              // BT.2020 is 4
        },
        Factory(),
        [this](const ControlWrite&)
        {
            EXPECT_TRUE(mPanel->ConfigWrite()->IsPending());
            const size_t writes = BlockWrites();
            EXPECT_TRUE(mPanel->ConfigWrite()->Flush());
            EXPECT_EQ(BlockWrites(), writes + 1);
        });
}

TEST_F(Pav4kPlusPanelTest, PresetButtonsAndTypingConvertTheEdits)
{
    StartOn(Factory());
    CPav4kPlus* block = ConnectedBlock();
    const size_t writes = BlockWrites();
    Find<QPushButton>("mGamutB709Button")->click();
    EXPECT_EQ(Edit("mDigitalPrimariesX0LineEdit")->text(), "0.30000");
    EXPECT_EQ(block->mDigitalPrimariesX0, 15000);
    EXPECT_EQ(block->mDigitalPrimariesY0, 30000);
    EXPECT_EQ(block->mDigitalPrimariesX2, 32000);
    EXPECT_EQ(block->mDigitalPrimariesY2, 16500);
    EXPECT_EQ(block->mSavedDigitalPrimariesX0, "0.300000");
    EXPECT_EQ(BlockWrites(), writes);
    mPanel->ConfigWrite()->Flush();
    EXPECT_EQ(Stored()[16], 0x98); // 15000
    EXPECT_EQ(Stored()[17], 0x3A);

    Edit("mMaxCllLineEdit")->setText("77");
    Find<QPushButton>("mGamutReset")->click();
    EXPECT_EQ(Edit("mMaxCllLineEdit")->text(), "1000");
    EXPECT_EQ(Edit("mDigitalPrimariesX0LineEdit")->text(), "0.30000");

    Edit("mMaxFallLineEdit")->setText("300");
    emit Edit("mMaxFallLineEdit")->textEdited("300");
    EXPECT_TRUE(mPanel->GamutWrite()->IsPending());
    EXPECT_EQ(mPanel->GamutWrite()->Timer()->interval(), 2000);
    EXPECT_EQ(block->mMaxFall, 400);
    mPanel->GamutWrite()->Flush();
    EXPECT_EQ(block->mMaxFall, 300);
    // The block goes to the converter after the config write's pause.
    EXPECT_TRUE(mPanel->ConfigWrite()->IsPending());
}

// A change that waits for its pause when a preset is opened was for the
// settings the preset replaces: nothing of it is written after the load, and
// the load's word on a converter that refused it stays said.
TEST_F(Pav4kPlusPanelTest, APresetOpenLeavesNothingToWriteAfterIt)
{
    ExpectARefusedPresetOpenOutlivesNoChange(
        {{"the audio offset", [this] { Find<QSlider>("mOutputAudioDelaySlider")->setValue(20); }},
         {"typed metadata", [this] { Type("mMaxCllLineEdit", "300"); }}},
        Factory());
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(Pav4kPlusPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartOn(Factory());
    // The list skips link mode 3: its item 3 writes mode 4.
    ExpectPresetValuesLoadAsSaved({{"_inputLinkMode", 3}}, Factory({{8, 0x33}}));
}

// The HDR page's operations that no control reaches: the HDR-on write, the
// chromaticity lock, and a preset's luminances converted like typed ones.
TEST_F(Pav4kPlusPanelTest, HdrOnLockAndPresetLuminances)
{
    StartOn(Factory());
    CPav4kPlus* block = ConnectedBlock();
    size_t writes = BlockWrites();
    mPanel->Pav4kPlusTurnHDROnTimer();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[4] & 0x80, 0x80);

    const char* const lockable[] = {"mDigitalPrimariesX0LineEdit", "mDigitalPrimariesX1LineEdit",
                                    "mDigitalPrimariesX2LineEdit", "mDigitalPrimariesY0LineEdit",
                                    "mDigitalPrimariesY1LineEdit", "mDigitalPrimariesY2LineEdit",
                                    "mWhitePointXLineEdit",        "mWhitePointYLineEdit"};
    for (bool readOnly : {true, false})
    {
        mPanel->Pav4kPlusGamutSetDisabled(readOnly);
        for (const char* name : lockable)
            EXPECT_EQ(Edit(name)->isReadOnly(), readOnly) << name;
        EXPECT_FALSE(Edit("mMaxCllLineEdit")->isReadOnly());
    }

    block->mMaxCll = 777;
    block->mMinDispLum = 50;
    writes = BlockWrites();
    mPanel->Pav4kPlusSetGamutLoadPresets();
    EXPECT_EQ(Edit("mMaxCllLineEdit")->text(), "777");
    EXPECT_EQ(Edit("mMinDispMastLumLineEdit")->text(), "0.005");
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_TRUE(mPanel->ConfigWrite()->IsPending());
    mPanel->ConfigWrite()->Flush();
    EXPECT_EQ(Stored()[36] | Stored()[37] << 8, 777);
    EXPECT_EQ(Stored()[34] | Stored()[35] << 8, 50);
}

TEST_F(Pav4kPlusPanelTest, NothingHappensWithoutTheConverter)
{
    StartOn(Factory());
    mWindow->Disconnect();
    const size_t writes = BlockWrites();
    Find<QPushButton>("mGamutBT2020Button")->click();
    Choose("mEotfSelectComboBox", 2);
    Choose("mMetadataComboBox", 1);
    emit Edit("mMaxFallLineEdit")->textEdited("300");
    mPanel->Pav4kPlusUpdateConfig();
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_FALSE(mPanel->GamutWrite()->IsPending());
}

// Typed metadata waits for two pauses: the edits' into the block, then the
// block's to the converter. Both are over when the converter is let go.
TEST_F(Pav4kPlusPanelTest, TypedMetadataReachesTheConverterBeforeItGoes)
{
    StartOn(Factory());
    Type("mMaxCllLineEdit", "300");
    ASSERT_TRUE(mPanel->GamutWrite()->IsPending());
    mWindow->Disconnect();
    EXPECT_EQ(Stored(), Factory({{36, 0x2C}, {37, 0x01}}));
    EXPECT_FALSE(mPanel->GamutWrite()->IsPending());
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
}

// The Update button writes what waits for its pause before it marks the
// reload after the update: the refresh after that write finds the FPGA
// answering, and would end the reload before the update began.
TEST_F(Pav4kPlusPanelTest, UpdateButtonWritesWhatWaitsAndKeepsTheReload)
{
    StartOn(Factory());
    Find<QSlider>("mOutputAudioDelaySlider")->setValue(32);
    ASSERT_TRUE(mPanel->ConfigWrite()->IsPending());
    // Refused for want of a release: the update itself is not started here.
    Probe().ReleaseAssembly() = nullptr;
    Find<QPushButton>("mUpdatePushButton")->click();
    EXPECT_EQ(Stored(), Factory({{8, 0x20}}));
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    EXPECT_TRUE(ConnectedBlock()->mReloadAfterUpdate);
}

TEST_F(Pav4kPlusPanelTest, AfterAnUpdateReloadsUntilTheFpgaAnswers)
{
    StartOn(Factory());
    CPav4kPlus* block = ConnectedBlock();
    block->mReloadAfterUpdate = true;
    const struct
    {
        uint8 major, minor;
        bool stillWaiting;
    } versions[] = {{0, 0, true}, {255, 255, true}, {0, 255, true}, {1, 2, false}};
    for (const auto& v : versions)
    {
        SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
        mConverter.SetFPGAVersion(0, v.major, v.minor);
        const size_t writes = BlockWrites();
        mWindow->UpdateUi();
        // The reload waits until this refresh has returned.
        EXPECT_TRUE(mPanel->ReloadTimer()->isActive());
        EXPECT_EQ(ConnectedBlock()->mReloadAfterUpdate, v.stillWaiting);
        EXPECT_EQ(BlockWrites(), writes + (v.stillWaiting ? 0 : 1));
        mPanel->ReloadTimer()->stop();
        mPanel->ReloadAfterUpdate();
        EXPECT_EQ(mPanel->ReloadTimer()->isActive(), v.stillWaiting);
    }
}

// A refresh while a job owns the link reads nothing of the converter (the
// panel has no engine then): the reload after an update goes on waiting.
TEST_F(Pav4kPlusPanelTest, AReloadAfterAnUpdateWaitsWhileAJobOwnsTheLink)
{
    StartOn(Factory());
    ConnectedBlock()->mReloadAfterUpdate = true;
    mConverter.SetFPGAVersion(0, 1, 2);
    QThread job;
    Probe().ThreadQueue().append(&job);
    mPanel->UpdateUi();
    Probe().ThreadQueue().clear();
    EXPECT_TRUE(ConnectedBlock()->mReloadAfterUpdate);
}

TEST_F(Pav4kPlusPanelTest, StatusDecodesRegistersIntoTextsAndColours)
{
    // Four links of 1080p50 3G level A, HDMI 2.0 PQ BT.2020 to a sink.
    const Registers fourLinks = {{48, 0x48}, {49, 0x1E}, {52, 0x48}, {53, 0x1E},  {56, 0x48},
                                 {57, 0x1E}, {60, 0x48}, {61, 0x1E}, {64, 0x51},  {65, 0x01},
                                 {66, 0x55}, {67, 0xE8}, {69, 0x80}, {70, 0x81},  {78, 0x55},
                                 {79, 0x21}, {80, 0x08}, {81, 0x02}, {123, 0x82}, {124, 0x40}};
    ExpectEachStatusCase(
        {
            {"four links, the output drops frames",
             fourLinks,
             [](CPav4kPlus& b)
             {
                 b.mHdrMode = 2;
                 b.mEotf = 2;
                 b.mColorimetry = 4;
             },
             {{"mImageSdiIn1FormatLabel", "1920x1080p50  3G-A", Blue()},
              {"mImageSdiIn1EnabledLabel", "Select-4x4K ", Blue()},
              {"mImageSdiIn1HdrLabel", "PQ / BT.2020", Blue()},
              {"mImageSdiIn2HdrLabel", "HLG / BT.709", Blue()},
              {"mImageHdmiOutFormatLabel", "3840x2160p25", Blue()},
              {"mOutputWhatDroppedLabel", "Frame Rate", DarkRed()},
              {"mOutputUHDFrameSpecStatusLabel", "HDMI 2.0\n18 Gbps Max", Blue()},
              {"mImageHdmiHdrStatusLabel", "PQ / BT.2020", Blue()}, // as the overrides ask
              {"mSdrHdrStatusLabel", "PQ", Black()},
              {"mColorimetryStatusLabel", "BT.2020", Black()},
              {"mMetadataStatusLabel", "Auto", Blue()},
              {"mImagePcmAudioStatusLabel", "Audio: PCM", Black()},
              {"mInputAudioSourceStatusLabel", "SDI 3", Black()},
              {"mInputAudioChannelStatusLabel", "9-16", Black()},
              {"mImageHdmiOutAudioChLabel", "Audio SDI3 Ch9-16", Black()},
              {"mOutputColorRangeStatusLabel", "Full", Blue()},
              {"mInputRGBRangeStatusLabel", "SMPTE", Blue()}}},
            {"no valid input",
             {{66, 0x00}, {67, 0x40}},
             [](CPav4kPlus&) {},
             {{"mImageSdiIn1EnabledLabel", "(Input Required)", DarkRed()},
              {"mImageSdiIn3FormatLabel", "No Video", DarkRed()},
              {"mImageSdiIn1HdrLabel", "", Blue()},
              {"mImageHdmiOutFormatLabel", "No Video", Blue()},
              {"mSdrHdrStatusLabel", "-----", Blue()},
              {"mImageHdmiHdrStatusLabel", "", Blue()},
              {"mImagePcmAudioStatusLabel", "", Black()},
              {"mInputVideoSourceStatusLabel", "---", DarkRed()},
              {"mOutputColorRangeStatusLabel", "---", Blue()},
              {"mImageHdmiOutAudioChLabel", "Audio None (DVI)", Black()}}},
            {"compressed audio, a forced range that is not there, a depth not carried",
             {{48, 0x42},
              {49, 0x0C},
              {64, 0x80},
              {66, 0x42},
              {67, 0x60},
              {121, 0x15},
              {122, 0x80},
              {81, 0x00}},
             [](CPav4kPlus& b) { b.mColorimetry = 4; },
             {{"mImagePcmAudioStatusLabel", "Audio: E-AC-3", Black()},
              // BT.2020 asked for, none signalled: the picture's HDR line is black.
              {"mImageHdmiHdrStatusLabel", "SDR / No Data", Black()},
              {"mColorimetryStatusLabel", "No Data", Black()},
              {"mSdrHdrStatusLabel", "SDR", Blue()},
              {"mMetadataStatusLabel", "-----", Blue()},
              {"mOutputWhatDroppedLabel", "", Blue()}}},
        },
        Factory());

    // A forced range unlike the detected one is dark red; a depth the output
    // does not carry is dropped.
    StartOn(Factory({{1, 0x00}, {3, 0x30}}));
    PollRegisters({{48, 0x42}, {49, 0x0C}, {64, 0x80}, {66, 0x52}, {67, 0x60}});
    ExpectLabels({{"mInputRGBRangeStatusLabel", "Full", DarkRed()},
                  {"mOutputWhatDroppedLabel", "Bit Depth", DarkRed()}});
    EXPECT_TRUE(
        mPanel->Container()->findChild<QLabel*>("mPav4kPlusImageHDMILineRateLabel")->isHidden());
}

// The picture's output line: the format ends 4 pixels before the first
// pixel of the protocol's text, whichever protocol, however long the format.
TEST_F(Pav4kPlusPanelTest, OutputFormatEndsFourPixelsBeforeTheProtocolText)
{
    // Input 1 carries video; register 66 the rate, 67 the format with a sink
    // on HDMI (0x68) or DVI (0x48).
    const auto output = [](uint8 rate, uint8 format) -> Registers {
        return {{48, 0x48}, {49, 0x1E}, {64, 0x51}, {65, 0x01}, {66, rate}, {67, format}};
    };
    ExpectFormatFourPixelsBeforeProtocolText({{output(0x02, 0x68), "3840x2160p59.94", "HDMI"},
                                              {output(0x02, 0x48), "3840x2160p59.94", "DVI"},
                                              {output(0x05, 0x68), "3840x2160p25", "HDMI"}},
                                             Factory());
}

TEST_F(Pav4kPlusPanelTest, DeveloperLineRateAndRegisterDump)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    StartOn(Factory(), kDeveloperMode);
    PollRegisters({{1, 0xAB}, {70, 0x10}, {255, 0x07}});
    EXPECT_EQ(Label("mPav4kPlusImageHDMILineRateLabel")->text(), "0G250000");
    EXPECT_FALSE(Label("mPav4kPlusImageHDMILineRateLabel")->isHidden());

    Find<QPushButton>("mPav4kPlusDebugRegisterDump")->click();
    QFile dump(home.filePath("Vyr Trimdeck/Pav-4K-Plus_Register_Dump.csv"));
    // The status line names the file written.
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The register dump %1 was written.")
                                         .arg(QDir::toNativeSeparators(dump.fileName())));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(dump.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 259); // 258 lines and the empty text after the last line end
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], "Register:,0,0");
    EXPECT_EQ(lines[3], "Register:,1,ab");
    EXPECT_EQ(lines[257], "Register:,ff,7");

    // A file in the way of the work folder: the status line says so, and
    // stderr names the file once.
    dump.close();
    QDir(home.filePath("Vyr Trimdeck")).removeRecursively();
    QFile blocker(home.filePath("Vyr Trimdeck"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    Find<QPushButton>("mPav4kPlusDebugRegisterDump")->click();
    qInstallMessageHandler(previous);
    const QString unwritten =
        QStringLiteral("Could not write %1: ").arg(QDir::toNativeSeparators(dump.fileName()));
    EXPECT_TRUE(mWindow->StatusText().startsWith(unwritten)) << mWindow->StatusText().toStdString();
    const QStringList named = gWarnings.filter(QStringLiteral("Pav-4K-Plus_Register_Dump.csv"));
    qputenv("HOME", oldHome);
    ASSERT_EQ(named.size(), 1) << gWarnings.join('\n').toStdString();
    EXPECT_TRUE(named[0].startsWith(unwritten)) << named[0].toStdString();
}
} // namespace
