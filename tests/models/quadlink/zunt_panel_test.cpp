// The ZUNT, ZUNTF and PELK panels in the real window against simulated
// converters: what each control writes, what the refresh shows of the
// block, the status pages' texts and colours, the timing view, the
// developer pages and the probe.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QTimerEvent>

#include <functional>

#include "models/quadlink/pelkblock.h"
#include "models/quadlink/pelkpanel.h"
#include "models/quadlink/zuntblock.h"
#include "models/quadlink/zuntfullblock.h"
#include "models/quadlink/zuntfullpanel.h"
#include "models/quadlink/zuntpanel.h"
#include "panelrig.h"
#include "twelvegsim.h"
#include "doorprobe.h"

namespace
{
Bytes Wire(size_t length, std::initializer_list<std::pair<int, uint8>> bytes)
{
    Bytes wire(length, 0);
    for (const auto& [index, value] : bytes)
        wire[size_t(index)] = value;
    return wire;
}

// Registers of a status row on top of an all-quiet converter (nothing
// present, no outputs), so that rows do not inherit each other's status.
std::vector<std::pair<uint32, uint8>> Quiet(const std::vector<std::pair<uint32, uint8>>& row)
{
    std::vector<std::pair<uint32, uint8>> all;
    for (uint32 address = 16; address < 256; ++address)
        all.emplace_back(address, 0);
    all.insert(all.end(), row.begin(), row.end());
    return all;
}

// Links 1 and 2 present at 3G 1080p60; link 2 is 10000 samples late.
const std::vector<std::pair<uint32, uint8>> kLinkTwoLate = {
    {48, 0x40}, {49, 0x51}, {50, 0x25}, {64, 0x13}, {65, 0xCA}, {66, 0x03},
    {69, 0x13}, {70, 0xCA}, {71, 0x03}, {87, 0x10}, {88, 0x27}};

// Four 1080p59.94 3G level A links with 2SI mapping make a 2160p input.
const std::vector<std::pair<uint32, uint8>> kQuadLink = {
    {48, 0x50}, {49, 0x51}, {50, 0x25}, {64, 0x23}, {65, 0xCA}, {66, 0x03}, {69, 0x23}, {70, 0xCA},
    {71, 0x03}, {74, 0x23}, {75, 0xCA}, {76, 0x03}, {79, 0x23}, {80, 0xCA}, {81, 0x03}};

// Status reads of 32 registers in one poll.
size_t StatusRuns(const CSimConverter& converter)
{
    size_t runs = 0;
    for (const Bytes& frame : converter.FramesWithCode(SimCode::kReadDeviceDataImmediate))
        runs += frame.size() > 9 && frame[9] == 32;
    return runs;
}

template <class Panel, class Block> class QuadLinkPanelTest : public ModelPanelRig<Panel, Block>
{
protected:
    using ModelPanelRig<Panel, Block>::ModelPanelRig;

    struct StatusRow
    {
        const char* name;
        std::vector<std::pair<uint32, uint8>> registers;
        std::function<void(Block&)> settings;
        std::vector<typename ModelPanelRig<Panel, Block>::LabelExpect> expect;
    };

    // One tick of the status poll, as its timer runs it.
    void Tick()
    {
        ASSERT_TRUE(
            QMetaObject::invokeMethod(this->mWindow.get(), "StatusTimer", Qt::DirectConnection));
    }

    // One tick of the panel's timing timer, delivered as its timer event is.
    void TimingTick()
    {
        QTimer* timer = this->mPanel->TimingTimer();
        ASSERT_TRUE(timer->isActive());
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
    }

    // Once the status has settled (a tick or two after a change), ticks over
    // an idle converter draw nothing: a text set by hand stays.
    bool IdleTicksDrawNothing()
    {
        Tick();
        Tick();
        QLabel* source = this->Label("mInputImgSourceStatusLabel");
        source->setText(QStringLiteral("as it was"));
        Tick();
        Tick();
        return source->text() == QLatin1String("as it was");
    }

    // The Timing page in front.
    void ShowTimingPage()
    {
        QTabWidget* tabs = this->template Find<QTabWidget>("mGroupBox");
        const QWidget* total = this->Label("mSdiIn1IRTAlignStatusLabel");
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->widget(page)->isAncestorOf(total))
                tabs->setCurrentIndex(page);
        ASSERT_TRUE(total->isVisible());
    }

    // Every combo box on the pages the panel offers (developer mode: all
    // of them) writes the block for each item a user can pick: no control
    // takes a choice that reaches nothing. The form's hidden rows are not
    // offered.
    void ExpectEveryOfferedControlWrites()
    {
        this->StartReady(kDeveloperMode);
        QTabWidget* tabs = this->template Find<QTabWidget>("mGroupBox");
        int controls = 0;
        for (int page = 0; page < tabs->count(); ++page)
            for (QComboBox* combo : tabs->widget(page)->findChildren<QComboBox*>())
            {
                if (combo->isHidden())
                    continue;
                ++controls;
                for (int item = 0; item < combo->count(); ++item)
                {
                    if (item == combo->currentIndex())
                        continue;
                    SCOPED_TRACE(combo->objectName().toStdString() + " " + std::to_string(item));
                    const size_t writes = this->BlockWrites();
                    this->Choose(combo, item);
                    EXPECT_GT(this->BlockWrites(), writes);
                }
            }
        EXPECT_GT(controls, 0);
    }

    // Below developer mode too, each item a user can pick in a combo box
    // the pages offer is what the converter is left with: after the pick's
    // refresh and a status tick, a refresh from the converter shows it.
    void ExpectEveryOfferedChoiceStays()
    {
        for (const UserRunMode mode : {kEndUserMode, kManufacturingMode})
        {
            this->mWindow.reset();
            this->StartReady(mode);
            QTabWidget* tabs = this->template Find<QTabWidget>("mGroupBox");
            for (int page = 0; page < tabs->count(); ++page)
                for (QComboBox* combo : tabs->widget(page)->findChildren<QComboBox*>())
                {
                    if (combo->isHidden() || !combo->isEnabled())
                        continue;
                    for (int item = 0; item < combo->count(); ++item)
                    {
                        SCOPED_TRACE(combo->objectName().toStdString() + " " +
                                     std::to_string(item) + " in run mode " +
                                     std::to_string(int(mode)));
                        this->Choose(combo, item);
                        Tick();
                        EXPECT_EQ(combo->currentIndex(), item);
                        this->mWindow->UpdateUi();
                        EXPECT_EQ(combo->currentIndex(), item) << "not what the converter holds";
                    }
                }
        }
    }
};

class ZuntPanelTest : public QuadLinkPanelTest<ZuntPanel, CZunt>
{
protected:
    ZuntPanelTest() : QuadLinkPanelTest(kZuntModuleType, "mZuntWidget") {}
};

class ZuntFullPanelTest : public QuadLinkPanelTest<ZuntFullPanel, CZuntFull>
{
protected:
    ZuntFullPanelTest() : QuadLinkPanelTest(kZuntFullModuleType, "mZuntFullWidget") {}
};

class PelkPanelTest : public QuadLinkPanelTest<PelkPanel, CPelk>
{
protected:
    PelkPanelTest() : QuadLinkPanelTest(kPelkModuleType, "mPelkWidget") {}
};

TEST_F(ZuntPanelTest, ControlsWriteTheirBytes)
{
    StartReady();
    const auto wire = [](std::initializer_list<std::pair<int, uint8>> bytes)
    {
        Bytes w = Wire(12, bytes);
        w[7] |= 0x10; // the factory transfer function, PQ
        return w;
    };
    ExpectEachControlWrites({{"mInputVideoSourceComboBox", 1, wire({{0, 0x04}})},
                             {"mInputVideoSourceComboBox", 5, wire({{0, 0x03}})},
                             {"mInputVideoSourceComboBox", 7, wire({{0, 0x01}})},
                             {"mInputVideoSourceComboBox", 11, wire({{0, 0x0B}})},
                             {"mInput2SIComboBox", 2, wire({{0, 0x20}})},
                             {"mInputBitDepthComboBox", 1, wire({{0, 0x80}})},
                             {"mInputScanComboBox", 3, wire({{1, 0x30}})},
                             {"mInputColorSpaceComboBox", 2, wire({{1, 0x02}})},
                             {"mOutputMappingComboBox", 2, wire({{4, 0x40}})},
                             {"mOutputDaFunctionComboBox", 1, wire({{4, 0x10}})},
                             {"mOutputPhysLinkComboBox", 3, wire({{4, 0x0C}})},
                             {"mOutput3GSDIModeComboBox", 2, wire({{4, 0x02}})},
                             {"mOutputBitDepthComboBox", 2, wire({{5, 0xC0}})},
                             {"mOutputPtoPsFComboBox", 1, wire({{5, 0x08}})},
                             {"mOutputFRCComboBox", 2, wire({{5, 0x20}})},
                             {"mOutputColorSpaceComboBox", 3, wire({{5, 0x03}})},
                             {"mWcgSelectComboBox", 2, wire({{7, 0x04}})},
                             {"mEotfSelectComboBox", 1, Wire(12, {{7, 0x40}})},
                             {"mEotfSelectComboBox", 3, Wire(12, {{7, 0x98}})},
                             {"mAudioPCMAudioComboBox", 1, wire({{9, 0x02}})},
                             {"mAudioPCMAudioComboBox_2", 1, wire({{9, 0x01}})}},
                            wire({}));

    // Auto keeps the transfer function chosen before.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Wire(12, {{7, 0x98}})));
    mWindow->UpdateUi();
    Choose("mEotfSelectComboBox", 0);
    EXPECT_EQ(Stored()[7], 0x18);

    // The HDR overrides are written without a refresh reading the block back.
    mConverter.ClearFrames();
    Choose("mWcgSelectComboBox", 1);
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kReadConfigData).empty());
}

TEST_F(ZuntPanelTest, UnwiredSlotsActLikeTheirWiredTwins)
{
    StartReady();
    mPanel->CZuntSelectOut2SI(2);
    EXPECT_EQ(Stored()[4] & 0x60, 0x40);

    // The scan's own slot stores nothing.
    const size_t writes = BlockWrites();
    mPanel->CZuntSelectOutputEnablePtoPsF(1);
    EXPECT_EQ(BlockWrites(), writes);
}

TEST_F(ZuntPanelTest, RefreshShowsTheBlock)
{
    StartReady();
    struct Case
    {
        Bytes wire;
        const char* combo;
        int index;
    };
    const Case cases[] = {
        {Wire(12, {{0, 0x01}}), "mInputVideoSourceComboBox", 7},
        {Wire(12, {{0, 0x0C}}), "mInputVideoSourceComboBox", -1},
        {Wire(12, {{0, 0x40}}), "mInputBitDepthComboBox", 0},
        {Wire(12, {{0, 0xC0}}), "mInputBitDepthComboBox", 2},
        {Wire(12, {{7, 0x01}}), "mWcgSelectComboBox", 1},
        {Wire(12, {{7, 0x03}}), "mWcgSelectComboBox", 1},
        {Wire(12, {{7, 0x04}}), "mWcgSelectComboBox", 2},
        {Wire(12, {{7, 0x18}}), "mEotfSelectComboBox", 0},
        {Wire(12, {{7, 0x48}}), "mEotfSelectComboBox", 2},
        {Wire(12, {{7, 0x98}}), "mEotfSelectComboBox", 3},
        {Wire(12, {{5, 0x20}}), "mOutputFRCComboBox", 2},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, c.wire));
        mWindow->UpdateUi();
        EXPECT_EQ(Index(c.combo), c.index) << c.combo << " " << int(c.wire[0]) << int(c.wire[7]);
    }
}

TEST_F(ZuntFullPanelTest, ControlsWriteTheirBytes)
{
    // Developer mode: nothing is held at Auto behind the user's back.
    StartReady(kDeveloperMode);
    ExpectEachControlWrites({{"mInputVideoSourceComboBox", 4, Wire(10, {{1, 0x07}})},
                             {"mInputVideoSourceComboBox", 5, Wire(10, {{1, 0x03}})},
                             {"mInputVideoSourceComboBox", 6, Wire(10, {{1, 0x02}})},
                             {"mInput2SIComboBox", 1, Wire(10, {{1, 0x10}})},
                             {"mInputBitDepthComboBox", 2, Wire(10, {{1, 0xC0}})},
                             {"mInputColorSpaceComboBox", 3, Wire(10, {{2, 0x03}})},
                             {"mInputScanComboBox", 2, Wire(10, {{2, 0x20}})},
                             {"mOutputMappingComboBox", 1, Wire(10, {{5, 0x20}})},
                             {"mOutputDaFunctionComboBox", 1, Wire(10, {{5, 0x10}})},
                             {"mOutputPhysLinkComboBox", 2, Wire(10, {{5, 0x08}})},
                             {"mOutput3GSDIModeComboBox", 1, Wire(10, {{5, 0x01}})},
                             {"mOutputColorSpaceComboBox", 1, Wire(10, {{6, 0x01}})},
                             {"mOutputBitDepthComboBox", 1, Wire(10, {{6, 0x80}})},
                             {"mOutputPtoPsFComboBox", 1, Wire(10, {{6, 0x08}})},
                             {"mOutputFRCComboBox", 1, Wire(10, {{6, 0x10}})}},
                            Wire(10, {}));

    // The HDR page of the form does nothing on this model.
    const size_t writes = BlockWrites();
    Choose("mEotfSelectComboBox", 2);
    EXPECT_EQ(BlockWrites(), writes);
}

TEST_F(PelkPanelTest, ControlsWriteTheirBytes)
{
    StartReady(kDeveloperMode);
    mConverter.ClearFrames();
    Poll();
    EXPECT_EQ(StatusRuns(mConverter), 8u) << "a developer sees the whole register space";
    ExpectEachControlWrites({{"mInputVideoSourceComboBox", 1, Wire(10, {{1, 0x04}})},
                             {"mInputVideoSourceComboBox", 5, Wire(10, {{1, 0x01}})},
                             {"mInput2SIComboBox", 2, Wire(10, {{1, 0x20}})},
                             {"mInputBitDepthComboBox", 1, Wire(10, {{1, 0x80}})},
                             {"mInputColorSpaceComboBox", 2, Wire(10, {{2, 0x02}})},
                             {"mOutputMappingComboBox", 2, Wire(10, {{5, 0x40}})},
                             {"mOutputDaFunctionComboBox", 1, Wire(10, {{5, 0x10}})},
                             {"mOutputPhysLinkComboBox", 2, Wire(10, {{5, 0x0C}})},
                             {"mOutput3GSDIModeComboBox", 2, Wire(10, {{5, 0x02}})},
                             {"mOutputColorSpaceComboBox", 3, Wire(10, {{6, 0x03}})},
                             {"mOutputBitDepthComboBox", 2, Wire(10, {{6, 0xC0}})}},
                            Wire(10, {}));

    // Dual-link sources have no item: they show Auto; a dual output link shows its item.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Wire(10, {{1, 0x02}, {5, 0x08}})));
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mInputVideoSourceComboBox"), 0);
    EXPECT_EQ(Index("mOutputPhysLinkComboBox"), 2);

    // Without a converter the 3G level stays usable, and sends nothing.
    Probe().CmdEngine()->Disconnect();
    mWindow->UpdateUi();
    EXPECT_FALSE(Find<QComboBox>("mInputVideoSourceComboBox")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>("mOutput3GSDIModeComboBox")->isEnabled());
    const size_t writes = BlockWrites();
    Choose("mOutput3GSDIModeComboBox", 1);
    EXPECT_EQ(BlockWrites(), writes);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(ZuntPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartReady();
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    other[4] = 0x10;
    ExpectPresetValuesLoadAsSaved({{"_inCtrl2SI", 3},
                                   {"_inCtrlVidSrc", 12},
                                   {"_inCtrlBitDepth", 1}, // the list holds 0, 2 and 3
                                   {"_outCtrl2SI", 3},
                                   {"_outCtrl3GLvl", 3},
                                   {"_frc", 3},
                                   {"_colorimetry", 1},
                                   {"_hdrMode", 3},
                                   {"_Eotf", 1}},
                                  other);
}

TEST_F(ZuntFullPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartReady();
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    other[5] = 0x10;
    ExpectPresetValuesLoadAsSaved(
        {{"_inCtrl2SI", 3}, {"_outCtrl2SI", 3}, {"_outCtrl3GLvl", 3}, {"_frc", 3}}, other);
}

TEST_F(PelkPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartReady();
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    other[5] = 0x10;
    ExpectPresetValuesLoadAsSaved({{"_inCtrl2SI", 3},
                                   {"_inCtrlVidSrc", 2}, // dual-link sources have no item
                                   {"_outCtrl2SI", 3},
                                   {"_outCtrlPhysLink", 2}, // nor has a dual output link
                                   {"_outCtrl3GLvl", 3}},
                                  other);
}

TEST_F(ZuntPanelTest, StatusPage)
{
    StartReady();
    const QString blue = Blue(), red = DarkRed(), black = Black();
    const std::function<void(CZunt&)> none = [](CZunt&) {};
    auto with = [](std::vector<std::pair<uint32, uint8>> more)
    {
        std::vector<std::pair<uint32, uint8>> all = kQuadLink;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const StatusRow rows[] = {
        {"no input, link 2 present",
         {{70, 0x40}},
         none,
         {{"mInputConditionStatusLabel", "\nInput Error!", red},
          {"mInput2SIStatusLabel", "------", ""},
          {"mOutputConditionStatusLabel", "No Output", red},
          {"mSdiOut1SelectedLabel", "Disabled", black},
          {"mSdiIn2SelectedLabel", "Disabled", black},
          {"mSdiIn1SelectedLabel", "No Video", red}}},
        {"quad link",
         with({{52, 0xF1}, {53, 0x2D}, {54, 0x05}, {55, 0x04}, {56, 0x20}}),
         none,
         {{"mInputImgSourceStatusLabel", "Quad Link (SDI 1-4)", blue},
          {"mInFormatImgStatusLabel", "3840x2160p59.94", blue},
          {"mInRateLevelImgStatusLabel", "4x 3Gb/s", blue},
          {"mInLevelImgStatusLabel", "Level A", blue},
          {"mInSampStructImgStatusLabel", "YCbCr 4:2:2 10Bit\n(SMPTE)", blue},
          {"mInMappingImgStatusLabel", "2SI", blue},
          {"mSdiIn3SelectedLabel", "Selected", blue},
          {"mSdiIn1FormatStatusLabel", "1920x1080p59.94", blue},
          {"mSdiIn2LevelStatusLabel", "Level A", blue},
          {"mOutputImgOutputStatusLabel", "Quad Link (SDI 1-4)", blue},
          {"mOutRateImgStatusLabel", "4x 3Gb/s", blue},
          {"mOutLevelImgStatusLabel", "Level A", blue},
          {"mOutFormatImgStatusLabel", "3840x2160p59.94", blue},
          {"mOutputPhysLinkStatusLabel", "Quad Link (SDI 1-4)", blue},
          {"mSdiOut4SelectedLabel", "Enabled", blue},
          {"mOutHDRImgStatusLabel", "SDR / BT.709", blue},
          {"mImagePcmAudioStatusLabel", "Audio: PCM", blue}}},
        {"link 2 at level B-DL against level A",
         with({{70, 0xD2}}),
         none,
         {{"mSdiIn2LevelStatusLabel", "Level B-DL", red},
          {"mInputConditionStatusLabel", "Review Input Details", red}}},
        {"the same link on a single-link source is not compared",
         with({{70, 0xD2}}),
         [](CZunt& b) { b.mInCtrlVidSrc = 4; },
         {{"mSdiIn2LevelStatusLabel", "Level B-DL", blue}}},
        {"data stream A on SDI 3",
         {{49, 0x36}, {51, 0x00}, {50, 0x23}, {65, 0x40}, {66, 0x02}, {75, 0x40}},
         none,
         {{"mInputImgSourceStatusLabel", "Data Stream A (SDI 3)", ""},
          {"mInputVideoSourceStatusLabel", "Data Stream A (SDI 3)", ""},
          {"mSdiIn1SelectedLabel", "Selected", blue},
          {"mSdiIn3SelectedLabel", "Selected", blue}}},
        {"streams A and B on SDI 2",
         {{49, 0x35}, {51, 0x02}, {65, 0x40}, {70, 0x40}},
         none,
         {{"mInputImgSourceStatusLabel", "Stream A+B (SDI 2)", ""},
          {"mSdiIn1SelectedLabel", "Disabled", black},
          {"mSdiIn2SelectedLabel", "Selected", blue}}},
        {"interlaced field rates and 525 lines",
         {{48, 0x11}, {49, 0x04}, {50, 0x41}, {64, 0x41}, {65, 0x41}, {66, 0x41}},
         none,
         {{"mInFormatImgStatusLabel", "525i59.94", blue},
          {"mSdiIn1FormatStatusLabel", "525 i59.94", blue},
          {"mSdiIn1DatRateStatusLabel", "270Mb/s", blue}}},
        {"link 3 silent at 6G: disabled, in red",
         {{49, 0x04}, {65, 0x40}, {66, 0x04}},
         none,
         {{"mSdiIn3SelectedLabel", "Disabled", red}, {"mSdiIn1SelectedLabel", "Selected", blue}}},
        {"unsupported non-PCM audio, muted",
         with({{57, 0x80}, {58, 0x60}}),
         none,
         {{"mImagePcmAudioStatusLabel", "Audio: Unsupported Non-PCM", blue},
          {"mImagePcmAudioOutStatusLabel", "Audio: Unsupported Non-PCM:", blue},
          {"mImagePcmAudioOutStatusLabel_2", "Muted", blue},
          {"mAudioNonPCMProcessingStatusLabel", "On", blue},
          {"mAudioPCMUnsupportedStatusLabel", "Muted", blue}}},
        {"E-AC-3, 270 Mb/s output colorimetry",
         with({{57, 0x95}, {58, 0xD0}, {52, 0x11}, {53, 0x14}, {244, 0x80}}),
         [](CZunt& b) { b.mHdrMode = 2; },
         {{"mImagePcmAudioStatusLabel", "Audio: E-AC-3", blue},
          {"mAudioNonPCMProcessingStatusLabel", "On", blue},
          {"mEotfStatTag", "PQ", black},
          {"mExtColorStatTag", "BT.601", blue},
          {"mOutHDRImgStatusLabel", "PQ / BT.601", black}}},
    };
    ExpectStatusRows(rows, {}, Quiet);
}

TEST_F(ZuntFullPanelTest, StatusPage)
{
    StartReady(kDeveloperMode);
    const QString blue = Blue(), red = DarkRed(), black = Black();
    const std::function<void(CZuntFull&)> none = [](CZuntFull&) {};
    const StatusRow rows[] = {
        {"two 4K links",
         {{48, 0x50},
          {49, 0x52},
          {50, 0x25},
          {64, 0x25},
          {65, 0xCC},
          {66, 0x05},
          {69, 0x25},
          {70, 0xCC},
          {71, 0x05},
          {52, 0x10},
          {53, 0x44},
          {56, 0x90}},
         none,
         {{"mInputImgSourceStatusLabel", "2x4K (SDI 1-2)", blue},
          {"mInputVideoSourceStatusLabel", "2x4K (SDI 1-2)", blue},
          {"mInRateLevelImgStatusLabel", "2x 12Gb/s d0", blue},
          {"mSdiIn1ScanStatusLabel", "Progressive", blue},
          {"mSdiIn1FpsStatusLabel", "59.94", blue},
          {"mSdiIn1DepthStatusLabel", "8Bit (SMPTE)", blue},
          // R1 at 12G: the selected link 2 is black.
          {"mSdiIn2SelectedLabel", "Selected", black},
          {"mSdiOut1SelectedLabel", "Enabled", blue},
          {"mOutFormatImgStatusLabel", "??p??", red},
          {"mOutputPhysLinkStatusLabel", "Single Link (SDI 1)", blue}}},
        {"level B-DS on SDI 3 is a single link here",
         {{49, 0x36}, {50, 0x93}, {75, 0x40}},
         none,
         {{"mInputImgSourceStatusLabel", "Single Link (SDI 3)", blue},
          {"mSdiIn3SelectedLabel", "Selected", blue},
          {"mInFormatImgStatusLabel", "1920x1080p??", red}}},
        {"no input but an output: the output counts",
         {{52, 0x10}, {53, 0x00}},
         none,
         {{"mOutputConditionStatusLabel", "", blue},
          {"mOutputImgOutputStatusLabel", "??", blue},
          {"mSdiOut1SelectedLabel", "Enabled", blue},
          {"mSdiOut1EnabledStatusLabel", "Enabled", blue}}},
    };
    ExpectStatusRows(rows, {}, Quiet);
}

TEST_F(PelkPanelTest, StatusPage)
{
    StartReady(kDeveloperMode);
    const QString blue = Blue(), red = DarkRed();
    const std::function<void(CPelk&)> none = [](CPelk&) {};
    const StatusRow rows[] = {
        {"dual link, outputs take the input's rate",
         {{49, 0x53},
          {50, 0x43},
          {65, 0x40},
          {70, 0x40},
          {52, 0x30},
          {53, 0x2B},
          {54, 0x03},
          {56, 0x10}},
         none,
         {{"mInputImgSourceStatusLabel", "Dual Link (SDI 1-2)", blue},
          {"mOutFormatImgStatusLabel", "1920x1080p29.97", blue},
          {"mOutputImgOutputStatusLabel", "Dual Link (SDI 1-2)", blue},
          {"mOutLevelImgStatusLabel", "Level B-DS", red},
          {"mOutput3GSDIModeStatusLabel", "Level B-DS", blue},
          {"mOutSampStructImgStatusLabel", "YCbCr 4:2:2 8Bit", blue}}},
        {"a forced dual output link is not watched",
         {{52, 0x30}, {53, 0x04}},
         [](CPelk& b) { b.mOutCtrlPhysLink = 2; },
         {{"mOutputPhysLinkStatusLabel", "Single Link (SDI 1)", Black()}}},
    };
    ExpectStatusRows(rows, {}, Quiet);
}

// Read back from a converter that holds another input sampling, the setting
// is held at Auto and its control, off, shows what the converter is left with.
TEST_F(ZuntFullPanelTest, DepthAndSamplingAreHeldAtAutoWithOneWrite)
{
    StartReady();
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Wire(10, {{2, 0x02}, {1, 0x04}})));
    mConverter.ClearFrames();
    mWindow->UpdateUi();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored(), Wire(10, {{1, 0x04}}));
    EXPECT_EQ(Index("mInputColorSpaceComboBox"), 0);
    EXPECT_FALSE(Find<QComboBox>("mInputColorSpaceComboBox")->isEnabled());
    Poll();
    EXPECT_EQ(BlockWrites(), 1u) << "nothing to hold: nothing written";
}

// The status poll's ticks over an idle converter draw nothing once the
// status has settled; a tick whose read changed draws at once. Link 1's level colour still settles
// on the tick after its text changed (it is compared with what the label showed), and the first
// tick after a silent FPGA answers draws, even over the very image the panel had before.
TEST_F(ZuntPanelTest, ATickDrawsOnlyWhenItMayShowSomethingNew)
{
    StartReady();
    // The probe byte (register 0) as the FPGA answers it after its silence.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    PollRegisterImage(16, 256, kQuadLink);
    QLabel* source = Label("mInputImgSourceStatusLabel");
    QLabel* levelOne = Label("mSdiIn1LevelStatusLabel");
    EXPECT_TRUE(IdleTicksDrawNothing());
    EXPECT_EQ(levelOne->styleSheet(), Blue());

    // Link 1 goes to level B-DL.
    SetRegister(65, 0xD2);
    Tick();
    EXPECT_EQ(source->text(), "Quad Link (SDI 1-4)") << "a changed read draws at once";
    EXPECT_EQ(levelOne->text(), "Level B-DL");
    EXPECT_EQ(levelOne->styleSheet(), DarkRed()) << "the label showed another level";
    Tick();
    EXPECT_EQ(levelOne->styleSheet(), Blue()) << "the colour settles on the next tick";
    EXPECT_TRUE(IdleTicksDrawNothing());

    // An update trusts the FPGA again; it is silent after it, then answers
    // with the status it had.
    const CStatusImage::Content beforeSilence = ShownImage().Contents();
    ConnectedBlock()->mProbe.Rearm();
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    mWindow->UpdateUi();
    Tick();
    EXPECT_EQ(source->text(), "");
    EXPECT_EQ(Label("mInputConditionStatusLabel")->text(), "No Input");
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Tick();
    ASSERT_TRUE(ShownImage().Contents() == beforeSilence);
    EXPECT_EQ(source->text(), "Quad Link (SDI 1-4)") << "the FPGA's status shows at once";
    EXPECT_TRUE(IdleTicksDrawNothing());
}

// The ZUNTF and PELK, which hold bit depth and sampling at Auto and read
// the upper registers in developer mode only, draw nothing idle either.
TEST_F(ZuntFullPanelTest, AnIdleTickDrawsNothing)
{
    StartReady();
    PollRegisterImage(16, 128, kQuadLink);
    EXPECT_TRUE(IdleTicksDrawNothing());
}

TEST_F(PelkPanelTest, AnIdleTickDrawsNothing)
{
    StartReady();
    PollRegisterImage(16, 128, kQuadLink);
    EXPECT_TRUE(IdleTicksDrawNothing());
}

// The timing timer's reads land in the status image: its ticks alone leave
// the status as drawn, unless they find the links fallen out of step or
// back in it, which the status shows.
TEST_F(ZuntPanelTest, TimingTicksLeaveTheStatusAsDrawnUnlessTheLinksStepChanges)
{
    StartReady();
    mWindow->show();
    Poll(Quiet(kLinkTwoLate));
    Tick();
    Tick();
    QLabel* condition = Label("mInputConditionStatusLabel");
    ASSERT_NE(condition->text(), "Review Timing");

    TimingTick();
    ASSERT_FALSE(ConnectedBlock()->mTimingAligned);
    Tick();
    EXPECT_EQ(condition->text(), "Review Timing") << "link 2 found late shows on the next tick";

    Tick();
    QLabel* source = Label("mInputImgSourceStatusLabel");
    source->setText(QStringLiteral("as it was"));
    TimingTick();
    TimingTick();
    Tick();
    EXPECT_EQ(source->text(), "as it was") << "timing ticks that found nothing new draw nothing";

    // Link 2 drifts by a sample, as a converter's links do between reads,
    // and stays late: the status shows nothing new.
    SetRegister(87, 0x11);
    TimingTick();
    ASSERT_FALSE(ConnectedBlock()->mTimingAligned);
    Tick();
    EXPECT_EQ(source->text(), "as it was") << "a drift within the same step draws nothing";

    // Link 2 back in step: read by the timing timer alone.
    SetRegister(87, 59);
    SetRegister(88, 0);
    TimingTick();
    ASSERT_TRUE(ConnectedBlock()->mTimingAligned);
    Tick();
    EXPECT_NE(condition->text(), "Review Timing");
}

TEST_F(ZuntPanelTest, TimingViewFollowsTheTimerWhileShown)
{
    StartReady();
    mWindow->show();
    QTimer* timer = mPanel->TimingTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    ShowTimingPage();
    Poll(Quiet(kLinkTwoLate));
    mPanel->UpdateTimingView();
    const QString micro = QString(QChar(0x00B5)) + QLatin1Char('s');
    // Link 2 is out of step with every other link, unmeasured ones reading 0.
    ExpectLabels({{"mSdiIn2StatusAlignStatusLabel", "Delayed", DarkRed()},
                  {"mSdiIn2LinesAlignStatusLabel", "+4", DarkRed()},
                  {"mSdiIn1StatusAlignStatusLabel", "", DarkRed()},
                  {"mSdiIn3IRTAlignStatusLabel", "------", DarkRed()}});
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "+67.340" + micro);
    EXPECT_EQ(Label("mSdiIn1IRTAlignStatusLabel")->text(), "0.000" + micro);
    EXPECT_FALSE(ConnectedBlock()->mTimingAligned);
    Poll();
    EXPECT_EQ(Label("mInputConditionStatusLabel")->text(), "Review Timing");

    // A read the converter does not answer waits for the next status load.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut);
    mConverter.ClearFrames();
    mPanel->UpdateTimingView();
    mPanel->UpdateTimingView();
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadDeviceDataImmediate).size(), 1u);

    // Hidden, the panel stops its timer at the next tick.
    mPanel->Container()->hide();
    mPanel->UpdateTimingView();
    EXPECT_FALSE(timer->isActive());
}

// The timing view reads the links' timing on every tick but works a link's
// row out, and writes it, only when that link's timing bytes changed and the
// page is in sight; the links are compared from their counts on every tick.
TEST_F(ZuntPanelTest, TimingViewDrawsOnlyTheLinksWhoseTimingChanged)
{
    StartReady();
    mWindow->show();
    ShowTimingPage();
    Poll(Quiet(kLinkTwoLate));
    mPanel->UpdateTimingView();
    const QString micro = QString(QChar(0x00B5)) + QLatin1Char('s');
    ASSERT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "+67.340" + micro);

    // The same bytes again: the tick reads them and writes nothing, so
    // texts set by hand stay as they are.
    for (const char* name : {"mSdiIn2IRTAlignStatusLabel", "mSdiIn3IRTAlignStatusLabel",
                             "mSdiIn2StatusAlignStatusLabel"})
        Label(name)->setText(QStringLiteral("by hand"));
    mConverter.ClearFrames();
    mPanel->UpdateTimingView();
    const std::vector<Bytes> reads = mConverter.FramesWithCode(SimCode::kReadDeviceDataImmediate);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0][8], 84);
    EXPECT_EQ(reads[0][9], 12);
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "by hand");
    EXPECT_EQ(Label("mSdiIn3IRTAlignStatusLabel")->text(), "by hand");

    // Link 2 one sample later: its row is worked out anew, the others stay.
    mConverter.SetRegister(kSPIControl, 0, 87, 0x11);
    mPanel->UpdateTimingView();
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "+67.347" + micro);
    EXPECT_EQ(Label("mSdiIn2StatusAlignStatusLabel")->text(), "Delayed");
    EXPECT_EQ(Label("mSdiIn3IRTAlignStatusLabel")->text(), "by hand");
    ExpectLabels({{"mSdiIn2LinesAlignStatusLabel", "+4", DarkRed()},
                  {"mSdiIn1StatusAlignStatusLabel", "", DarkRed()}});
    EXPECT_FALSE(ConnectedBlock()->mTimingAligned);

    // Link 2 back in step (397 ns late): no link is marked any more.
    mConverter.SetRegister(kSPIControl, 0, 87, 59);
    mConverter.SetRegister(kSPIControl, 0, 88, 0);
    mPanel->UpdateTimingView();
    EXPECT_TRUE(ConnectedBlock()->mTimingAligned);
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "+0.397" + micro);
    ExpectLabels({{"mSdiIn2LinesAlignStatusLabel", "0", Blue()},
                  {"mSdiIn1StatusAlignStatusLabel", "", Blue()}});

    // Another page in front: the links are still compared, the page is left
    // as it is until it shows again.
    Find<QTabWidget>("mGroupBox")->setCurrentIndex(0);
    Label("mSdiIn2IRTAlignStatusLabel")->setText(QStringLiteral("by hand"));
    mConverter.SetRegister(kSPIControl, 0, 87, 0x10);
    mConverter.SetRegister(kSPIControl, 0, 88, 0x27);
    mPanel->UpdateTimingView();
    EXPECT_FALSE(ConnectedBlock()->mTimingAligned);
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "by hand");
    EXPECT_EQ(Label("mSdiIn2LinesAlignStatusLabel")->styleSheet(), Blue());
    ShowTimingPage();
    mPanel->UpdateTimingView();
    EXPECT_EQ(Label("mSdiIn2IRTAlignStatusLabel")->text(), "+67.340" + micro);
    ExpectLabels({{"mSdiIn2LinesAlignStatusLabel", "+4", DarkRed()},
                  {"mSdiIn1StatusAlignStatusLabel", "", DarkRed()}});

    // A refresh has the page drawn whole on the next tick.
    mWindow->UpdateUi();
    mPanel->UpdateTimingView();
    EXPECT_EQ(Label("mSdiIn3IRTAlignStatusLabel")->text(), "------");
}

TEST_F(ZuntPanelTest, ChecksumsCycleInDeveloperMode)
{
    StartReady(kDeveloperMode);
    std::vector<std::pair<uint32, uint8>> registers = {{15, 0x11}};
    for (uint32 i = 0; i < 24; ++i)
        registers.emplace_back(16 + i, uint8(i));
    Poll(Quiet(registers));
    // Block 1: entries 6-11; the register asks for block 2 next.
    EXPECT_EQ(Label("mCksmSdi3OutVal")->text(), "0x 03020100");
    EXPECT_EQ(Label("mCksmSdi1InSub2Val")->text(), "0x 17161514");
    EXPECT_EQ(Label("mCksmSdi1InVal")->text(), "0xBC7EF8E9");
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 15), 0x02);
    // The overall values differ now.
    EXPECT_EQ(Label("mCksmAllInLabel")->styleSheet(), DarkRed());

    // A block number beyond 2 reads nothing and starts again at 0.
    Poll(Quiet({{15, 0x05}}));
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 15), 0x00);
    EXPECT_EQ(Label("mDieTempVal")->text(), "0 C");
}

TEST_F(ZuntPanelTest, DeveloperPages)
{
    AttachSimModel(mConverter, kZuntModuleType);
    StartReady(kDeveloperMode);
    Poll();
    Find<QTabWidget>("mGroupBox")->setCurrentWidget(Find<QWidget>("mZuntDebugTab"));
    Poll();
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "1.0");
    EXPECT_EQ(Label("mDeciderVersionData")->text(), "2");
    EXPECT_EQ(Label("mDieTempVal")->text(), "47 C");
    // The checksum blocks come one a poll; the overall values agree.
    Poll();
    Poll();
    EXPECT_EQ(Label("mCksmAllInVal")->text(), "0x 5EED1234");
    EXPECT_EQ(Label("mCksmAllOutVal")->text(), "0x 5EED1234");
    EXPECT_EQ(Label("mCksmAllInLabel")->styleSheet(), Blue());

    // Mailbox: the write, then a read fetched a moment later.
    Find<QLineEdit>("mWidNumLineEdit")->setText(QStringLiteral("1A"));
    Find<QLineEdit>("mWidRegLineEdit")->setText(QStringLiteral("5"));
    Find<QLineEdit>("mWriteWidDataLineEdit")->setText(QStringLiteral("ff"));
    Find<QPushButton>("mWriteWidDataButton")->click();
    EXPECT_EQ(SimTwelveG::WidgetRegister(mConverter, 0x1A, 0x05), 0xFFu);
    Find<QPushButton>("mReadWidDataButton")->click();
    ASSERT_TRUE(mPanel->WidgetReadTimer()->isActive());
    mPanel->WidgetReadTimer()->stop();
    mPanel->MailboxControls()->ReadAct();
    EXPECT_EQ(Label("mReadWidDataLabel")->text(), "000000ff");

    // "FPGA Up" leaves the probe as it is (the update is refused here: one runs).
    Probe().UpdateInProgress() = true;
    Find<QPushButton>("mZuntDebugFpgaUpdate")->click();
    Probe().UpdateInProgress() = false;
    EXPECT_EQ(ConnectedBlock()->mProbe.GetState(), CFpgaProbe::State::kReachable);

    // The storage test puts the settings back.
    const Bytes before = Stored();
    Find<QPushButton>("mReadCheckSeepromButton")->click();
    EXPECT_EQ(Label("mCheckSeepromLabel")->text(), "Pass");
    EXPECT_EQ(Stored(), before);
    // A first read that fails writes nothing: the check did not run.
    mConverter.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut);
    const size_t writes = BlockWrites();
    mPanel->RunSeepromValidate();
    EXPECT_EQ(Label("mCheckSeepromLabel")->text(), "Not run: settings not read");
    EXPECT_EQ(BlockWrites(), writes);
}

// The storage check with the converter failing at each of its exchanges:
// the page says what the check found, or that it did not run and why; the
// converter's stored settings are back, or owed to it when it fell silent;
// and a converter that stops answering costs the check one time-out.
struct StorageCheckFault
{
    const char* name;
    std::function<void(CSimConverter&)> fault;
    const char* page;
    const char* said;  // what the status line says of the check, before the converter's state
    bool owed = false; // the settings go back once the converter answers
};

const char kPassed[] = "Storage check passed";
const char kFailed[] = "Storage check failed: the storage did not give the pattern back";
const char kNotRead[] = "Storage check not run: the stored settings were not read";
const char kCutShort[] = "Check cut short, settings not back";

// A storage that loses a byte of the pattern.
void LoseAPatternByte(CSimConverter& c)
{
    c.SetBlockWriteHook(
        [](CSimConverter& sim, uint8 fpga, uint8 block)
        {
            Bytes kept = sim.ConfigBlock(fpga, block);
            if (kept.size() > 3 && kept[0] == 0xFF && kept[3] == 0xFF)
            {
                kept[3] = 0x00;
                sim.SetConfigBlock(fpga, block, kept);
            }
        });
}

// The first read is of the settings, the second the pattern's read-back;
// the first write is the pattern, the second the settings written back.
// Page and line name one outcome with one word.
const StorageCheckFault kStorageCheckFaults[] = {
    {"None", [](CSimConverter&) {}, "Pass", kPassed},
    {"SettingsReadRefused",
     [](CSimConverter& c) { c.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut); },
     "Not run: settings not read", kNotRead},
    {"SettingsReadSilent",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kReadConfigData, CSimFault::kStopAnswering)); },
     "Not run: settings not read", "Storage check not run. The converter is not answering"},
    {"PatternRefused",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB)); },
     "Not run: pattern refused", "Storage check not run: the converter refused its pattern"},
    {"PatternSilent",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kStopAnswering)); },
     "Cut short: no answer", kCutShort, true},
    {"ReadBackRefused",
     [](CSimConverter& c)
     {
         c.AddFault(CSimFault::On(SimCode::kReadConfigData, CSimFault::kErrorStatus,
                                  SimCode::kStatusTimedOut, 1));
     },
     "Fail!!", kFailed},
    {"ReadBackSilent",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kReadConfigData, CSimFault::kStopAnswering, 0, 1)); },
     "Cut short: no answer", kCutShort, true},
    {"WriteBackSilent",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kStopAnswering, 0, 1)); },
     "Pass", "Check passed, settings not back", true},
    // Busy a while, then taken: written back in the check itself.
    {"WriteBackBusy",
     [](CSimConverter& c)
     { c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kBusy, 20, 1)); },
     "Pass", kPassed},
    {"PatternNotKept", LoseAPatternByte, "Fail!!", kFailed},
    // The settings written back unanswered; asked who it is once it
    // answers again, its replies are never understood.
    {"WriteBackUnansweredIdentityGarbled",
     [](CSimConverter& c)
     {
         c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer, 0, 1));
         c.GarbleAnswers(SimCode::kReadSerialID);
         c.GarbleAnswers(SimCode::kReadModuleTypeID);
     },
     "Pass", "Check passed, settings not back", true},
    {"PatternNotKeptWriteBackSilent",
     [](CSimConverter& c)
     {
         LoseAPatternByte(c);
         c.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kStopAnswering, 0, 1));
     },
     "Fail!!", "Check failed, settings not back", true},
};

TEST_F(ZuntPanelTest, StorageCheckSaysWhatItFoundOrWhyItDidNotRun)
{
    AttachSimModel(mConverter, kZuntModuleType);
    const Bytes settings = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                            0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                            0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20};
    for (const StorageCheckFault& row : kStorageCheckFaults)
    {
        SCOPED_TRACE(row.name);
        mConverter.ClearFaults();
        mConverter.SetBlockWriteHook({});
        mConverter.ResumeAnswering();
        mWindow.reset();
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, settings));
        StartReady(kDeveloperMode);
        mWindow->show();
        mConverter.ClearFrames();
        row.fault(mConverter);
        const int timeOuts = mLink->ShortReadCount();
        Find<QPushButton>("mReadCheckSeepromButton")->click();
        EXPECT_EQ(Label("mCheckSeepromLabel")->text(), QLatin1String(row.page));
        // The timing view's timer, due while the check waited, asks nothing more.
        TimingTick();
        EXPECT_LE(mLink->ShortReadCount() - timeOuts, 1) << "time-outs";
        // The line speaks of the check, also after the poll's next ticks
        // (the second tries a converter not answering).
        for (int tick = 1; tick <= 2; ++tick)
        {
            SCOPED_TRACE(tick);
            Poll();
            const QString whole = mWindow->StatusText();
            EXPECT_TRUE(whole.startsWith(QLatin1String(row.said))) << whole.toStdString();
            // Read whole on the line, the converter's state after it: where
            // the line has no room for both, the state says less, but stays.
            QLabel* line = Probe().GlobalStatusLabel();
            if (QFontMetrics(line->font()).horizontalAdvance(whole) <= line->contentsRect().width())
            {
                EXPECT_EQ(line->text(), whole);
            }
            EXPECT_TRUE(line->text().startsWith(QLatin1String(row.said)))
                << line->text().toStdString();
            const QString state = QStringLiteral("The converter is not answering");
            EXPECT_EQ(line->text().contains(state), whole.contains(state))
                << line->text().toStdString();
        }
        if (row.owed)
            EXPECT_EQ(DoorOf(*mPanel).OwedWrites(),
                      QStringList{QStringLiteral(
                          "the settings the storage check replaced are not back yet")});
        else
        {
            EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
            EXPECT_EQ(mConverter.ConfigBlock(0, 0), settings);
        }
    }
}

TEST_F(ZuntPanelTest, EveryOfferedControlWrites)
{
    ExpectEveryOfferedControlWrites();
}

// The ZUNTF's block has no HDR settings: its form's HDR Metadata page is
// not offered.
TEST_F(ZuntFullPanelTest, EveryOfferedControlWrites)
{
    ExpectEveryOfferedControlWrites();
    QTabWidget* tabs = Find<QTabWidget>("mGroupBox");
    EXPECT_EQ(tabs->indexOf(Find<QWidget>("tab_4")), -1);
    EXPECT_NE(tabs->indexOf(Find<QWidget>("mZuntFullUpdateTab")), -1);
}

TEST_F(PelkPanelTest, EveryOfferedControlWrites)
{
    ExpectEveryOfferedControlWrites();
}

TEST_F(ZuntPanelTest, EveryOfferedChoiceStays)
{
    ExpectEveryOfferedChoiceStays();
}

// Below developer mode the converter chooses bit depth and sampling itself:
// those controls take no choice it would not be left with.
TEST_F(ZuntFullPanelTest, EveryOfferedChoiceStays)
{
    ExpectEveryOfferedChoiceStays();
}

TEST_F(PelkPanelTest, EveryOfferedChoiceStays)
{
    ExpectEveryOfferedChoiceStays();
}

TEST_F(PelkPanelTest, PagesByRunMode)
{
    StartReady();
    // Below developer mode only the lower half of the registers is read.
    mConverter.ClearFrames();
    Poll();
    EXPECT_EQ(StatusRuns(mConverter), 4u);
    QTabWidget* tabs = Find<QTabWidget>("mGroupBox");
    EXPECT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->indexOf(Find<QWidget>("mPelkDebugTab")), -1);
    EXPECT_TRUE(Find<QLabel>("mInputBitDepthStatusLabel")->isHidden());
    EXPECT_TRUE(Find<QPushButton>("mInfoRecallNamePushButton")->isHidden());
}

TEST_F(ZuntPanelTest, ProbeHoldsStatusAndWritesUntilTheFpgaAnswers)
{
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    StartReady();
    EXPECT_EQ(ConnectedBlock()->mProbe.GetState(), CFpgaProbe::State::kProbing);
    // Until it answers, the status is that of a converter with nothing
    // present, never the form's sample texts.
    Poll();
    ExpectLabels({{"mInputConditionStatusLabel", "No Input", DarkRed()},
                  {"mInFormatImgStatusLabel", "", ""},
                  {"mInputImgSourceStatusLabel", "", ""},
                  {"mOutputConditionStatusLabel", "No Output", DarkRed()},
                  {"mSdiIn1SelectedLabel", "No Video", DarkRed()}});
    mConverter.ClearFrames();
    Choose("mOutputDaFunctionComboBox", 1);
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kReadConfigData).empty())
        << "a probing ZUNT reads only the probe";

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Choose("mOutputDaFunctionComboBox", 1);
    EXPECT_EQ(Stored()[4], 0x10);
    EXPECT_EQ(ConnectedBlock()->mProbe.GetState(), CFpgaProbe::State::kReachable);

    // The Update button trusts the FPGA again before the update's own writes.
    Probe().UpdateInProgress() = true;
    Find<QPushButton>("mUpdatePushButton")->click();
    EXPECT_EQ(ConnectedBlock()->mProbe.GetState(), CFpgaProbe::State::kTrusting);
    EXPECT_FALSE(mPanel->TimingTimer()->isActive());
    Probe().UpdateInProgress() = false;
}
} // namespace

namespace
{
TEST_F(ZuntFullPanelTest, ASilentConverterCostsOneTimeOutPerTick)
{
    StartReady(kDeveloperMode);
    mWindow->show();
    Poll();
    const QString shown = Label("mInputImgSourceStatusLabel")->text();
    mConverter.ClearFrames();
    mConverter.StopAnsweringAfter(0);
    Poll();
    EXPECT_EQ(mConverter.FrameCount(), 1u);
    EXPECT_EQ(Label("mInputImgSourceStatusLabel")->text(), shown) << "nothing is decoded";
    // The panel is offline now: the timing view waits for a status load
    // that reads instead of waiting out a time-out of its own.
    mPanel->UpdateTimingView();
    mPanel->UpdateTimingView();
    EXPECT_EQ(mConverter.FrameCount(), 1u);
    EXPECT_TRUE(Connected());
}
} // namespace
