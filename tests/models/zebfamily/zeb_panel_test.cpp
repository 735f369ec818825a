// The ZEB and FS-WISP panels in the real window, against simulated
// converters made from the program's resource files: the twins run the same
// tables, each with its own form.
#include "panelrig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>

#include <functional>

#include "models/zebfamily/fswisppanel.h"
#include "models/zebfamily/zebpanel.h"
#include "simmodels.h"
#include "ui_fswispui.h"
#include "ui_zebui.h"

namespace
{
// Both twins sit in one table, so a run for either module type also shows that the other's row is
// not picked for it.
ModelPanelTable ZebRows()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<ZebPanel, CZeb>({kZebModuleType}, "mZebWidget"));
    table.push_back(MakeModelPanelRow<FsWispPanel, CFsWisp>({kFsWispModuleType}, "mFsWispWidget"));
    return table;
}

// The config block as it stands before any pick. Bytes 0 to 3 hold the video and HDMI fields, byte
// 4 the audio selects with the A/V offset in 0x20, and byte 5 the delay. Several fields share a
// byte, so expected blocks are built from this one rather than from zeros.
const Bytes kFactory = {0x03, 0x00, 0x11, 0xA3, 0x00, 0x00};
// Bit 7 of register 18. A test that puts other flags into that register has to OR this one in as
// well, or the panel takes most of its controls away.
constexpr uint8 kUsbControl = 0x80;

// One run of the suite for each twin. mOtherTwinsPage names a page that must not be found in this
// twin's form.
struct CTwin
{
    const char* mName;
    ModuleTypeID mType;
    const char* mDebugPage;
    const char* mOtherTwinsPage;
};

const CTwin kTwins[] = {
    {"ZEB", kZebModuleType, "mZebDebugTab", "mFsWispDebugTab"},
    {"FS-WISP", kFsWispModuleType, "mFsWispDebugTab", "mZebDebugTab"},
};

// Both twins go through the same tests by looking widgets up by object name, so no test depends on
// the form class. Where the forms differ, the test asks GetParam().
class ZebTwinTest : public PanelRig, public ::testing::WithParamInterface<CTwin>
{
protected:
    // Register 18 is set and polled before the test goes on, because the enabled state of the
    // controls comes from the last status read. Without that poll a test could meet controls that
    // are still disabled.
    void StartTwin(UserRunMode mode = kEndUserMode)
    {
        Start(ZebRows(), GetParam().mType, mode);
        SetRegister(18, kUsbControl);
        Poll();
    }
    // A name that is missing, or a widget of another class, is reported with its name and gives
    // null. The failure does not stop the test, so the message comes before any trouble in a
    // caller that uses the pointer.
    template <class T = QWidget> T* W(const char* name) const
    {
        T* widget = qobject_cast<T*>(PanelWidget(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLabel* Label(const char* name) const { return W<QLabel>(name); }
    // Null when no block is connected or when it belongs to another family, so callers check it
    // before use.
    CZebFamilyBlock* ConnectedBlock() const
    {
        return dynamic_cast<CZebFamilyBlock*>(Probe().ConfigBlock());
    }
    // Registers 10 to 22 as a status row gives them, USB control on unless
    // the row says otherwise, then one poll.
    void PollStatus(const std::vector<std::pair<uint32, uint8>>& registers)
    {
        // Registers 16 to 22 start from zero so that one row's flags do not leak into the next.
        // The row's own values go in afterwards and win: a row that lists register 18 must carry
        // kUsbControl itself, as the USB control test uses to switch it off.
        for (uint32 address = 16; address <= 22; ++address)
            SetRegister(address, address == 18 ? kUsbControl : 0);
        Poll(registers);
    }
};

INSTANTIATE_TEST_SUITE_P(Twins, ZebTwinTest, ::testing::ValuesIn(kTwins),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphen in "FS-WISP" rules out mName here.
                             return std::string(info.param.mType == kZebModuleType ? "Zeb"
                                                                                   : "FsWisp");
                         });

// Checks both directions between controls and block: a pick must change its own bits only, and a
// block changed in the converter must move the controls without being written again.
TEST_P(ZebTwinTest, EveryControlWritesItsBitsAndTheRefreshShowsThePick)
{
    StartTwin();
    ASSERT_TRUE(Connected());
    // Gives the factory block with one byte replaced, so a comparison with it also proves that the
    // other five bytes were left alone.
    auto with = [](int byte, uint8 value)
    {
        Bytes bytes = kFactory;
        bytes[byte] = value;
        return bytes;
    };
    // Each row expects the factory block with one byte changed, so every pick has to start from
    // kFactory and not from the row before. Item indexes are not the stored codes. Byte 2 shows
    // how fields share a byte: 0x11 is 0x10 for up conversion plus 0x01 for down conversion. Full
    // Screen clears the first part and leaves 0x01, while Letterbox clears the second and leaves
    // 0x10. The checkbox has no index, hence -1; it adds 0x08 to 0x03, giving 0x0B.
    ExpectEachControlWrites(
        {
            {"mVideoOutputFormatComboBox", 1, with(0, 0x07)}, // Follow REF
            {"mVideoOutputFormatComboBox", 0, with(0, 0x01)}, // Follow INPUT
            {"mVideoOutputFormatComboBox", 2, with(0, 0x00)}, // SD
            {"mVideoOutput32AddCheckbox", -1, with(0, 0x0B)},
            {"mVideoGenlockModeComboBox", 2, with(3, 0xA0)}, // Lock to Reference
            {"mVideoGenlockModeComboBox", 1, with(3, 0xA1)},
            {"mVideoUpConvertComboBox", 2, with(2, 0x01)},     // Full Screen
            {"mVideoUpConvertComboBox", 0, with(2, 0x09)},     // 4x3 Pillar
            {"mVideoDownConvertComboBox", 4, with(2, 0x10)},   // Letterbox
            {"mVideoDownConvertComboBox", 3, with(2, 0x14)},   // Auto AFD
            {"mVideoAspectConvertComboBox", 1, with(3, 0x03)}, // Letterbox
            {"mVideoAspectConvertComboBox", 5, with(3, 0x83)}, // 14x9
            {"mVideoLossOfInputComboBox", 2, with(3, 0xB3)},
            {"mVideoHdmiProtocolComboBox", 2, with(1, 0x02)},
            {"mVideoHdmiColorSpaceComboBox", 3, with(1, 0x0C)},
            {"mVideoHdmiColorRangeComboBox", 1, with(1, 0x10)},
            {"mAudioAnalogSelectComboBox", 7, with(4, 0x07)},
            {"mAudioHdmiSelectComboBox", 2, with(4, 0x10)},
            {"mAudioAVOffsetSelectComboBox", 1, with(4, 0x20)},
        },
        kFactory);

    // A refresh that moves the controls writes nothing back.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, {0x06, 0x01, 0x1C, 0x40, 0x03, 0x07}));
    // Counted after the block was changed directly in the converter, so that only writes made by
    // the panel can raise the number.
    const size_t writes = BlockWrites();
    // Moving a combo box or slider from code emits the same change signals as a user's pick, so
    // this is where an unguarded handler would write the block back.
    mWindow->UpdateUi();
    EXPECT_EQ(BlockWrites(), writes);
    // The indexes follow from the block through the item order: byte 0 holds 6 but selects item 7.
    // Byte 2 is 0x1C, that is 0x18 for up conversion, item 3, and 0x04 for down conversion, the
    // Auto AFD code from the table above.
    EXPECT_EQ(W<QComboBox>("mVideoOutputFormatComboBox")->currentIndex(), 7);
    EXPECT_EQ(W<QComboBox>("mVideoGenlockModeComboBox")->currentIndex(), 2);
    EXPECT_EQ(W<QComboBox>("mVideoUpConvertComboBox")->currentIndex(), 3);
    EXPECT_EQ(W<QComboBox>("mVideoDownConvertComboBox")->currentIndex(), 3); // Auto AFD
    EXPECT_EQ(W<QComboBox>("mVideoAspectConvertComboBox")->currentIndex(), 3);
    EXPECT_EQ(W<QComboBox>("mAudioAnalogSelectComboBox")->currentIndex(), 3);
    EXPECT_EQ(W<QSlider>("mOutputAudioDelaySlider")->value(), 7);
    EXPECT_EQ(W<QSpinBox>("mOutputAudioDelaySpinBox")->value(), 7);
}

// The two widgets mirror each other, so setting one changes the other and fires its signal too. A
// single user action must still end in one write, whichever widget it began with.
TEST_P(ZebTwinTest, SliderAndSpinBoxShowOneDelayAndWriteItOnce)
{
    StartTwin();
    auto* slider = W<QSlider>("mOutputAudioDelaySlider");
    auto* spin = W<QSpinBox>("mOutputAudioDelaySpinBox");
    size_t writes = BlockWrites();
    slider->setValue(9);
    EXPECT_EQ(spin->value(), 9);
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[5], 0x09);

    // Counted again so that the spin box is measured alone. 12 must reach the slider and byte 5 as
    // 0x0C with one more write.
    writes = BlockWrites();
    spin->setValue(12);
    EXPECT_EQ(slider->value(), 12);
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[5], 0x0C);
    EXPECT_EQ(spin->maximum(), 15);
    EXPECT_EQ(slider->maximum(), 15);

    // They stay enabled while the link is another's, and then write nothing
    // and say so.
    QThread job;
    // Two separate reasons for the link to be busy. The queued thread is never started; its
    // presence in the queue is enough.
    const struct
    {
        const char* name;
        std::function<void(MainWindow&)> arrange;
        // Differs from the value before it, 12, then 3, then 4, because setValue on an unchanged
        // value emits nothing and the refusal would not be tested.
        int delay;
    } busy[] = {
        {"job queued", [&job](MainWindow& w) { CWindowProbe(w).ThreadQueue().append(&job); }, 3},
        {"update", [](MainWindow& w) { CWindowProbe(w).UpdateInProgress() = true; }, 4},
    };
    for (const auto& b : busy)
    {
        SCOPED_TRACE(b.name);
        b.arrange(*mWindow);
        writes = BlockWrites();
        // The status text is emptied before each of the two changes, so the message found
        // afterwards must come from that change and not from an earlier one.
        mWindow->PostAppStatusMessage(QString());
        slider->setValue(b.delay);
        EXPECT_EQ(mWindow->StatusText(),
                  QStringLiteral("The change was not written: a firmware update or LUT transfer "
                                 "is running"));
        mWindow->PostAppStatusMessage(QString());
        Choose(W<QComboBox>("mAudioAVOffsetSelectComboBox"), 1);
        EXPECT_EQ(BlockWrites(), writes);
        EXPECT_EQ(mWindow->StatusText(),
                  QStringLiteral("The change was not written: a firmware update or LUT transfer "
                                 "is running"));
        // Both states are undone whichever case ran, so the second case is refused for its own
        // reason and the queue no longer points at job when it goes out of scope.
        Probe().ThreadQueue().clear();
        Probe().UpdateInProgress() = false;
    }
    // Choosing item 1 of the A/V offset would have set 0x20, as the table of control writes shows.
    // The bit is still clear after both refusals.
    EXPECT_EQ(Stored()[4] & 0x20, 0);
}

// Feeds status registers and block settings to the panel and compares the labels. Many colours
// depend on both: the same status value may be drawn differently when the setting was made by
// hand.
TEST_P(ZebTwinTest, StatusRegistersShowTheirTextsAndColours)
{
    StartTwin();
    struct CRow
    {
        const char* name;
        std::vector<std::pair<uint32, uint8>> registers;
        // Changes the connected block before the poll, for labels that compare a setting with the
        // reported status. Rows that need no change pass none.
        void (*settings)(CZebFamilyBlock&);
        // Label name, text and style sheet. An empty style means that the colour is not checked.
        std::vector<std::tuple<const char*, const char*, QString>> expect;
    };
    auto none = [](CZebFamilyBlock&) {};
    // Neighbouring rows often differ in one flag. Register 12 is 0x44 in both reference rows, and
    // only 0x80 in register 13 turns "No Ref" into 1080i59.94. Output code 0x48 reads 1080p50, and
    // 0xC8, the same with 0x80 added, reads 2Kx1080p50. Register 15 with 0x0C has black and freeze
    // together and BLACK wins, while 0x08 alone gives FREEZE. Codes outside the text tables must
    // give question marks.
    const CRow rows[] = {
        {"PsF input",
         {{10, 0xC4}, {11, 0x01}, {22, 0x80}},
         none,
         {{"mImageSdiIn1FormatLabel", "1080PsF29.97", Blue()}}},
        {"HD code 15",
         {{10, 0xCF}, {22, 0x80}},
         none,
         {{"mImageSdiIn1FormatLabel", "No Video", DarkRed()}}},
        {"no signal", {{10, 0x84}}, none, {{"mImageSdiIn1FormatLabel", "No Video", DarkRed()}}},
        {"no reference", {{12, 0x44}}, none, {{"mImageRefInFormatLabel", "No Ref", Blue()}}},
        {"reference",
         {{12, 0x44}, {13, 0x80}},
         none,
         {{"mImageRefInFormatLabel", "1080i59.94", Blue()}}},
        {"1080p50 out",
         {{17, 0x48}, {18, kUsbControl | 0x40}},
         none,
         {{"mVideoOutputFormatStatusLabel", "1080p (high)", Black()},
          {"mImageSdiOutFormatLabel", "1080p50", Blue()},
          {"mImageHdmiOutFormatLabel", "1080p50", Blue()}}},
        {"2K out, HDMI flag clear",
         {{17, 0xC8}},
         none,
         {{"mImageSdiOutFormatLabel", "2Kx1080p50", Blue()},
          {"mImageHdmiOutFormatLabel", "2Kx1080p50", DarkRed()}}},
        {"1080psf out",
         {{15, 0x10}, {17, 0x04}},
         none,
         {{"mVideoOutputFormatStatusLabel", "1080psf", Black()},
          {"mImageSdiOutFormatLabel", "1080psf29.97", Blue()}}},
        {"black and frozen",
         {{15, 0x0C}},
         none,
         {{"mImageVidOutStatusLabel", "BLACK", QString()},
          {"mVideoLossOfInputStatusLabel", "Black", DarkRed()}}},
        {"frozen, freeze set",
         {{15, 0x08}},
         [](CZebFamilyBlock& b) { b.mLossOfInputMode = 1; },
         {{"mImageVidOutStatusLabel", "FREEZE", QString()},
          {"mVideoLossOfInputStatusLabel", "Freeze", DarkRed()}}},
        {"conversions in effect",
         {{14, 0x1C}, {15, 0x61}},
         none,
         {{"mVideoUpConvertStatusLabel", "LB To Full", Black()},
          {"mVideoDownConvertStatusLabel", "Auto AFD", Black()},
          {"mVideoAspectConvertStatusLabel", "V Crop", Black()},
          {"mVideoGenlockModeStatusLabel", "Input", Blue()}}},
        {"codes past the tables",
         {{14, 0x3F}, {15, 0xE3}, {17, 0x70}},
         [](CZebFamilyBlock& b) { b.mGenlockMode = 1; },
         {{"mVideoUpConvertStatusLabel", "???", Black()},
          {"mVideoDownConvertStatusLabel", "???", Black()},
          {"mVideoAspectConvertStatusLabel", "???", Black()},
          {"mVideoGenlockModeStatusLabel", "?Auto?", Black()},
          {"mVideoOutputFormatStatusLabel", "??", Black()}}},
        {"HDMI on Auto, flag set",
         {{18, kUsbControl | 0x40 | 0x20 | 0x08 | 0x02}, {19, 0x20}},
         none,
         {{"mVideoHdmiProtocolStatusLabel", "DVI", Blue()},
          {"mImageHdmiOutProtocolLabel", "DVI", Blue()},
          {"mVideoHdmiColorSpaceStatusLabel", "RGB 10Bit", Blue()},
          {"mVideoHdmiColorRangeStatusLabel", "FULL", Blue()},
          {"mImageHdmiOutColorRangeLabel", "FULL", Blue()},
          {"mAudioSelectStatusLabel", "8 Channel", Blue()},
          {"mImageHdmiOutAudioChannelsLabel", "8 Ch Audio", Blue()}}},
        {"HDMI set by hand, flag clear",
         {{18, kUsbControl | 0x0C}},
         [](CZebFamilyBlock& b) { b.mHdmiProtocol = 1; },
         {{"mVideoHdmiProtocolStatusLabel", "HDMI", Black()},
          {"mVideoHdmiColorSpaceStatusLabel", "YCbCr 10Bit", DarkRed()},
          {"mVideoHdmiColorRangeStatusLabel", "SMPTE", DarkRed()},
          {"mAudioSelectStatusLabel", "2 Channel", DarkRed()}}},
        {"LED red, pair 5+6",
         {{19, 0x82}},
         none,
         {{"mAudioAnalogStatusLabel", "Channel 5+6", Blue()},
          {"mImageAudioLeftStatusLabel", "Channel 5", QString()},
          {"mImageAudioRightStatusLabel", "Channel 6", QString()},
          {"mAudioAVOffsetStatusLabel", "Off", Black()}}},
        {"the pair set",
         {{19, 0x02}},
         [](CZebFamilyBlock& b)
         {
             // Register 19 reports pair code 2 as in the row before, but now the setting asks for
             // that pair as well, so the label turns from Blue to Black. The offset text goes to
             // On with mAvSync.
             b.mAnalogAudioOut = 2;
             b.mAvSync = true;
         },
         {{"mAudioAnalogStatusLabel", "Channel 5+6", Black()},
          {"mAudioAVOffsetStatusLabel", "On", Black()}}},
    };
    for (const CRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CZebFamilyBlock* block = ConnectedBlock();
        ASSERT_NE(block, nullptr);
        // Settings from an earlier row would otherwise stay in the block, such as mLossOfInputMode
        // = 1 from the freeze row. The order matters: defaults, then the row's settings, then the
        // poll that draws the labels from both.
        block->ClearToFactoryDefaults();
        row.settings(*block);
        PollStatus(row.registers);
        for (const auto& [name, text, style] : row.expect)
        {
            EXPECT_EQ(Label(name)->text(), QLatin1String(text)) << name;
            if (!style.isEmpty())
            {
                EXPECT_EQ(Label(name)->styleSheet(), style) << name;
            }
        }
    }

    // The notice shows only while there is one; the range only beside RGB.
    PollStatus({{18, kUsbControl | 0x0C}});
    // These checks use isHidden, which tells whether the label itself was hidden. isVisible would
    // also be false for a label on a tab page that is not in front.
    EXPECT_TRUE(Label("mImageVidOutStatusLabel")->isHidden());
    EXPECT_TRUE(Label("mImageHdmiOutColorRangeLabel")->isHidden());
    EXPECT_FALSE(Label("mVideoHdmiColorRangeStatusLabel")->isHidden());
    PollStatus({{18, kUsbControl | 0x08}});
    // 0x0C read as YCbCr 10Bit in the rows above. Without 0x04 the colour space is RGB, so the
    // range label on the image comes back, to the right of the colour space.
    EXPECT_FALSE(Label("mImageHdmiOutColorRangeLabel")->isHidden());
    EXPECT_GT(Label("mImageHdmiOutColorRangeLabel")->x(),
              Label("mImageHdmiOutColorSpaceLabel")->x());

    // The two top bits of register 19 choose the picture: 0x40 green, 0x80 red, both together
    // amber, neither off.
    const struct
    {
        uint8 reg19;
        const char* led;
    } leds[] = {{0x00, "ledoff"}, {0x40, "ledgreen"}, {0x80, "ledred"}, {0xC0, "ledamber"}};
    for (const auto& c : leds)
    {
        PollStatus({{19, c.reg19}});
        EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), c.led)) << c.led;
    }

    // A 24 frame input on another output rate gets the 3:2 cadence.
    const struct
    {
        // Values for registers 16 and 17. Input codes 6 and 7 are the 24 frame ones: 7 to 4 needs
        // the cadence, 7 to 7 does not, and 2 to 7 does not either, since there the input is not
        // 24 frame.
        uint8 in, out;
        bool shown;
    } cadences[] = {{7, 4, true}, {7, 7, false}, {6, 2, true}, {6, 6, false}, {2, 7, false}};
    for (const auto& c : cadences)
    {
        PollStatus({{16, c.in}, {17, c.out}});
        EXPECT_EQ(Label("mVideoOutput32AddStatusLabel")->isHidden(), !c.shown)
            << int(c.in) << " " << int(c.out);
    }
}

// With the USB control bit clear, the panel disables the controls listed here and shows the
// offline label. The A/V offset and both delay widgets stay usable, and the input status stays on
// show.
TEST_P(ZebTwinTest, UsbControlSwitchTakesTheControlsButNotTheDelayAway)
{
    StartTwin();
    const char* controls[] = {"mVideoOutputFormatComboBox",   "mVideoOutput32AddCheckbox",
                              "mVideoGenlockModeComboBox",    "mVideoUpConvertComboBox",
                              "mVideoDownConvertComboBox",    "mVideoAspectConvertComboBox",
                              "mVideoLossOfInputComboBox",    "mVideoHdmiProtocolComboBox",
                              "mVideoHdmiColorSpaceComboBox", "mVideoHdmiColorRangeComboBox",
                              "mAudioHdmiSelectComboBox",     "mAudioAnalogSelectComboBox"};
    // StartTwin leaves USB control on, so the first false is already a change. The sequence then
    // covers switching back on and off again.
    for (const bool usb : {false, true, false})
    {
        SCOPED_TRACE(usb ? "USB control" : "switch 1");
        PollStatus({{18, usb ? kUsbControl : 0}});
        for (const char* name : controls)
            EXPECT_EQ(W(name)->isEnabled(), usb) << name;
        EXPECT_TRUE(W("mAudioAVOffsetSelectComboBox")->isEnabled());
        EXPECT_TRUE(W("mOutputAudioDelaySlider")->isEnabled());
        EXPECT_TRUE(W("mOutputAudioDelaySpinBox")->isEnabled());
        EXPECT_FALSE(Label("mImageSdiIn1FormatLabel")->isHidden());
        EXPECT_EQ(Probe().GlobalOfflineStatusLabel()->isHidden(), usb);
    }
}

// First shows that a manufacturing run lacks the debug page, then follows the meter in a developer
// run: nothing is read while the page is behind another, all figures appear once it is in front,
// and they survive failed reads.
TEST_P(ZebTwinTest, DebugPageOnlyInDeveloperRunsWithTheMeterFromTheCounters)
{
    StartTwin(kManufacturingMode);
    auto* tabs = W<QTabWidget>("mGroupBox");
    EXPECT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->indexOf(PanelWidget(GetParam().mDebugPage)), -1);
    // The first window goes before the second start, so that the lookups by name below can only
    // find the developer run's form.
    mWindow.reset();

    StartTwin(kDeveloperMode);
    ASSERT_TRUE(AttachSimModel(mConverter, GetParam().mType));
    tabs = W<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->widget(5)->objectName(), QLatin1String(GetParam().mDebugPage));
    EXPECT_EQ(PanelWidget(GetParam().mOtherTwinsPage), nullptr);

    // Not shown: the poll reads no counter.
    PollStatus({{1, 3}, {2, 12}, {16, 2}, {17, 4}});
    // 1234 is the text the label holds until a counter has been read.
    EXPECT_EQ(Label("mDebugWriteDataCyclesData")->text(), "1234");

    // The same registers are polled again with the page in front, so the change of figures comes
    // from the page being shown and not from new status values.
    tabs->setCurrentIndex(5);
    PollStatus({{1, 3}, {2, 12}, {16, 2}, {17, 4}});
    // The figures hang together. Efficiency is data over requests: 500000 / 600000 = 83.3%.
    // Capacity is requests over total cycles: 600000 / 1388889 = 43.2% for writing and 300000 /
    // 2777778 = 10.8% for reading. Those shares of the 1058.6 MB/s peak give 457.3 and 114.3, and
    // the totals are their sums, 571.6 MB/s and 54.0%. The version 3.12 comes from registers 1 and
    // 2.
    const struct
    {
        const char* label;
        const char* text;
    } figures[] = {
        {"mDebugWriteTotalCyclesData", "1388889"},
        {"mDebugWriteREQCyclesData", "600000"},
        {"mDebugWriteDataCyclesData", "500000"},
        {"mDebugWriteEfficiencyData", "83.3%"},
        {"mDebugWritePeakBandwidthData", "1058.6 MB/s"},
        {"mDebugWriteBandwidthData", "457.3 MB/s"},
        {"mDebugWriteCapacityData", "43.2%"},
        {"mDebugReadTotalCyclesData", "2777778"},
        {"mDebugReadREQCyclesData", "300000"},
        {"mDebugReadDataCyclesData", "250000"},
        {"mDebugReadBandwidthData", "114.3 MB/s"},
        {"mDebugReadCapacityData", "10.8%"},
        {"mDebugTotalBandwidthData", "571.6 MB/s"},
        {"mDebugTotalCapacityData", "54.0%"},
        {"mFpgaVersionData", "3.12"},
    };
    for (const auto& f : figures)
        EXPECT_EQ(Label(f.label)->text(), QLatin1String(f.text)) << f.label;
    // Four selects, each followed by its three count bytes.
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 9), 3);

    // A status read that failed: no counter is touched. A counter read that
    // fails ends the tick: the page keeps its figures.
    const struct
    {
        const char* name;
        int skip; // reads of the tick before the failing one
        // Number of counter selects written before the tick ended. With skip 0 the status read
        // itself fails and none is sent. With skip 1 the status read passes, the first select goes
        // out, and the read of its first count fails.
        size_t selects;
    } failures[] = {{"status read fails", 0, 0}, {"first count fails", 1, 1}};
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.name);
        // Frames from earlier ticks are dropped so that the count below covers this poll only.
        // Selects are counted as device data writes.
        mConverter.ClearFrames();
        mConverter.AddFault(
            CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kErrorStatus, 1, f.skip));
        Poll();
        EXPECT_EQ(mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size(), f.selects);
        EXPECT_EQ(Label("mDebugWritePeakBandwidthData")->text(), "1058.6 MB/s");
        EXPECT_EQ(Label("mDebugTotalCapacityData")->text(), "54.0%");
        // A read the converter refused leaves it not answering: the next
        // poll reads it whole before the next case.
        mConverter.ClearFaults();
        Poll();
    }
}
} // namespace

namespace
{
// Guards what the other tests take for granted about the forms, and the few places where the
// twins' forms differ.
TEST_P(ZebTwinTest, FormHoldsItsItemsAndTheTwinsOwnNames)
{
    StartTwin();
    const bool fsWisp = GetParam().mType == kFsWispModuleType;
    // Other tests pick items by index, so an item added to or dropped from a form would silently
    // change what an index means. The counts catch that.
    const struct
    {
        const char* combo;
        int items;
    } combos[] = {
        {"mVideoOutputFormatComboBox", 8},   {"mVideoGenlockModeComboBox", 4},
        {"mVideoUpConvertComboBox", 5},      {"mVideoDownConvertComboBox", 5},
        {"mVideoAspectConvertComboBox", 6},  {"mVideoLossOfInputComboBox", 3},
        {"mVideoHdmiProtocolComboBox", 3},   {"mVideoHdmiColorSpaceComboBox", 4},
        {"mVideoHdmiColorRangeComboBox", 3}, {"mAudioHdmiSelectComboBox", 3},
        {"mAudioAnalogSelectComboBox", 8},   {"mAudioAVOffsetSelectComboBox", 2},
    };
    for (const auto& c : combos)
        EXPECT_EQ(W<QComboBox>(c.combo)->count(), c.items) << c.combo;
    EXPECT_EQ(W<QComboBox>("mVideoOutputFormatComboBox")->itemText(1), "Follow REF");
    EXPECT_EQ(W<QCheckBox>("mVideoOutput32AddCheckbox")->text(), "");

    // The USB label keeps its ZEB name on both forms; the pages are the twin's.
    EXPECT_EQ(Label("mZebImageUSBStatusLabel")->text(), "Connected");
    // Finding the twin's own page and not the other's shows that the panel was built from the
    // right form.
    EXPECT_NE(PanelWidget(fsWisp ? "mFsWispVideoTab" : "mZebVideoTab"), nullptr);
    EXPECT_EQ(PanelWidget(fsWisp ? "mZebVideoTab" : "mFsWispVideoTab"), nullptr);
    EXPECT_EQ(Label("mOutputAudioDelayLabel")->text(),
              fsWisp ? "Mute Delay (Seconds)" : "Mute Delay (Seconds):");
    EXPECT_EQ(Label("mImageAudioLeftStatusLabel")->height(), fsWisp ? 15 : 11);
    EXPECT_TRUE(ShowsImage(Label("mImageMainLabel"), fsWisp ? "FS-Wisp" : "ZEB"));
}
} // namespace
