// The PAV-3D panel in the real window against the simulated converter:
// controls filled from the block and writing it at once, the guards, the
// USB-control rule, the status decoding with its icon layouts, and the Debug
// page with its dumps.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include "models/pav3d/pav3dblock.h"
#include "models/pav3d/pav3dpanel.h"
#include "panelrig.h"
#include "temporaryhome.h"

namespace
{
class Pav3dPanelTest : public ModelPanelRig<Pav3dPanel, CPav3d>
{
protected:
    Pav3dPanelTest() : ModelPanelRig(kPav3DModuleType, "mPav3dWidget") {}

    bool Ticked(const char* box) const { return Find<QCheckBox>(box)->isChecked(); }
};

// The controls that the guard tests expect to be enabled or disabled together. A control added to
// the form has to be listed here too, or those tests pass without looking at it.
const char* const kControls[] = {
    "mVideoSdiInSelectComboBox",    "mVideoLeftFlipComboBox",     "mVideoRightFlipComboBox",
    "mVideo3dModeComboBox",         "mVideoHdmiProtocolComboBox", "mVideoHdmiColorSpaceComboBox",
    "mVideoHdmiColorRangeComboBox", "mVideoSwapInputsCheckBox",   "mVideoLRSyncCheckBox",
    "mAudioHdmiSelectComboBox",     "mAudioAnalogSelectComboBox"};

// Software control allowed: register 11 bit 1.
const std::pair<uint32, uint8> kUsbControl{11, 0x02};

// The registers with the software-control bit added to register 11.
std::vector<std::pair<uint32, uint8>>
WithUsbControl(const std::vector<std::pair<uint32, uint8>>& registers)
{
    // Starts with the software-control bit and ORs in whatever a row gives for register 11, so a
    // row with 0x03 keeps its bit 0 and a row without the register still gets 0x02. Register 11 is
    // held back from the copy and appended once at the end, which avoids two competing entries for
    // one address.
    uint8 reg11 = 0x02;
    std::vector<std::pair<uint32, uint8>> out;
    for (const auto& [address, value] : registers)
    {
        if (address == 11)
            reg11 |= value;
        else
            out.push_back({address, value});
    }
    out.push_back({11, reg11});
    return out;
}

TEST_F(Pav3dPanelTest, ControlsShowTheConvertersBlock)
{
    // The bytes decode to the indexes below: 0x74 is mode 4, left flip 1 and right flip 3; 0xD9 is
    // protocol 1, colour space 2, colour range 1, swap on and synchroniser off; 0x76 is video
    // select 2, analog pair 3 and HDMI audio 1. Nearly all are non-zero on purpose, since a box
    // nobody filled could show 0 by chance.
    mConverter.SetConfigBlock(0, 0, {0x74, 0xD9, 0x76});
    mConverter.SetRegister(kSPIControl, 0, 11, 0x02);
    Start();
    ASSERT_TRUE(Ready());
    const std::pair<const char*, int> expected[] = {
        {"mVideo3dModeComboBox", 4},         {"mVideoLeftFlipComboBox", 1},
        {"mVideoRightFlipComboBox", 3},      {"mVideoHdmiProtocolComboBox", 1},
        {"mVideoHdmiColorSpaceComboBox", 2}, {"mVideoHdmiColorRangeComboBox", 1},
        {"mVideoSdiInSelectComboBox", 2},    {"mAudioAnalogSelectComboBox", 3},
        {"mAudioHdmiSelectComboBox", 1}};
    for (const auto& [combo, index] : expected)
        EXPECT_EQ(Index(combo), index) << combo;
    EXPECT_TRUE(Ticked("mVideoSwapInputsCheckBox"));
    EXPECT_FALSE(Ticked("mVideoLRSyncCheckBox")); // 1 is "synchroniser off"
    for (const char* control : kControls)
        EXPECT_TRUE(Find(control)->isEnabled()) << control;
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());

    // Values no item stands for leave their box without a current item.
    mConverter.SetConfigBlock(0, 0, {0x41, 0x33, 0xC0});
    // The new bytes reach the boxes through this refresh. 0x41 decodes to 3D mode 5, 0x33 to
    // protocol 3 and colour range 3, and 0xC0 to HDMI audio 3. Both single-bit fields are 0, which
    // ticks the synchroniser box and clears the swap box, because the synchroniser bit means off.
    mWindow->UpdateUi();
    for (const char* combo : {"mVideo3dModeComboBox", "mVideoHdmiProtocolComboBox",
                              "mVideoHdmiColorRangeComboBox", "mAudioHdmiSelectComboBox"})
        EXPECT_EQ(Index(combo), -1) << combo;
    EXPECT_TRUE(Ticked("mVideoLRSyncCheckBox"));
    EXPECT_FALSE(Ticked("mVideoSwapInputsCheckBox"));
}

TEST_F(Pav3dPanelTest, EveryControlWritesTheBlockAtOnce)
{
    // Index -1 clicks the check box.
    const std::vector<ControlWrite> cases = {
        {"mVideoSdiInSelectComboBox", 0, {0, 0, 0}}, // the item already shown
        {"mVideoSdiInSelectComboBox", 3, {0, 0, 0x03}},
        {"mVideoLeftFlipComboBox", 2, {0x08, 0, 0}},
        {"mVideoRightFlipComboBox", 1, {0x10, 0, 0}},
        {"mVideo3dModeComboBox", 4, {0x40, 0, 0}},
        {"mVideo3dModeComboBox", 3, {0x03, 0, 0}},
        {"mVideoHdmiProtocolComboBox", 2, {0, 0x02, 0}},
        {"mVideoHdmiColorSpaceComboBox", 3, {0, 0x0C, 0}},
        {"mVideoHdmiColorRangeComboBox", 2, {0, 0x20, 0}},
        {"mAudioAnalogSelectComboBox", 2, {0, 0, 0x20}},
        {"mAudioHdmiSelectComboBox", 1, {0, 0, 0x40}},
        {"mVideoLRSyncCheckBox", -1, {0, 0x80, 0}}, // cleared: synchroniser off
        {"mVideoSwapInputsCheckBox", -1, {0, 0x40, 0}},
    };
    // Set before the start, because without bit 1 of register 11 the controls are disabled and a
    // click on them would do nothing.
    mConverter.SetRegister(kSPIControl, 0, 11, 0x02);
    Start();
    ASSERT_TRUE(Ready());
    // The rows do not add up: left flip leaves 0x08 in byte 0, yet the right flip row expects 0x10
    // and not 0x18. Each row therefore has to begin from a zero block.
    ExpectEachControlWrites(cases, {0, 0, 0});

    // No control on the form reaches the DIP-switch-8 toggle; its slot sets bit 2 of byte 2.
    for (const bool ticked : {true, false})
    {
        // The block starts in the opposite state, 0 before ticking and 0x04 before clearing, so
        // the slot has to change the bit for the check to pass. The refresh comes before the slot
        // call so that the panel works from these bytes.
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, {0, 0, uint8(ticked ? 0 : 0x04)}));
        mWindow->UpdateUi();
        mPanel->Pav3dVideoToggleDipsw8CheckboxChanged(ticked);
        EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes({0, 0, uint8(ticked ? 0x04 : 0)}));
    }
}

TEST_F(Pav3dPanelTest, ControlsDoNothingWithoutTheConverter)
{
    Start();
    ASSERT_TRUE(Ready());
    mWindow->Disconnect();
    // Counted after the disconnect, so that only writes caused by the two actions below could
    // raise it. The count would also catch a write that happened to send the same zero bytes,
    // which the comparison of the block alone would miss.
    const size_t writes = BlockWrites();
    Choose("mVideo3dModeComboBox", 2);
    Find<QCheckBox>("mVideoSwapInputsCheckBox")->click();
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes({0, 0, 0}));
}

TEST_F(Pav3dPanelTest, DipSwitchOneTakesControlAway)
{
    Start();
    ASSERT_TRUE(Ready());
    Poll({}); // register 11 bit 1 clear
    for (const char* control : kControls)
        EXPECT_FALSE(Find(control)->isEnabled()) << control;
    // Losing control disables the inputs but keeps the status on show, together with the offline
    // label. isHidden looks at the label's own state, so a label on a tab page that is not in
    // front still counts as shown.
    EXPECT_FALSE(Label("mImageHdmiOutFormatLabel")->isHidden());
    EXPECT_FALSE(Label("mVideoHdmiProtocolStatusLabel")->isHidden());
    EXPECT_FALSE(Probe().GlobalOfflineStatusLabel()->isHidden());

    // The next poll with the bit set gives control back on the same panel, with no restart or
    // reconnect.
    Poll({kUsbControl});
    for (const char* control : kControls)
        EXPECT_TRUE(Find(control)->isEnabled()) << control;
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());
}

TEST_F(Pav3dPanelTest, FailedReadBackDisablesThePanel)
{
    // With software control allowed, the disabled controls below can only be the result of the
    // refused read and not of the DIP-switch rule.
    mConverter.SetRegister(kSPIControl, 0, 11, 0x02);
    Start();
    ASSERT_TRUE(Ready());
    RefreshWithTheBlockReadRefused();
    for (const char* control : kControls)
        EXPECT_FALSE(Find(control)->isEnabled()) << control;
    // Unlike the DIP-switch case, a failed read-back hides the status labels as well, and the
    // offline label stays hidden: the two states must not look alike.
    EXPECT_TRUE(Label("mImageSdiOutSelectLabel")->isHidden());
    EXPECT_TRUE(Label("mAudioAnalogStatusLabel")->isHidden());
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());
}

TEST_F(Pav3dPanelTest, StatusDecodesRegistersIntoTextsAndColours)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint32, uint8>> registers;
        // Changes the block's own fields for rows where the registers alone do not decide the
        // result: "Channel 5+6" follows from mAnalogAudioOut = 2, and the black texts appear in
        // rows that also set a field here.
        std::function<void(CPav3d&)> settings;
        std::vector<LabelExpect> expect;
        const char* led;
    };
    // Registers 6 and 7 describe input 1, 8 and 9 input 2. The low two bits of register 12 are the
    // routing: 1 is SDI 1, 2 is SDI 2, 3 is both. With both routed, its top two bits choose the
    // layout, so 0x83 is Top Bottom and 0xC3 Frame Packed. A format counts only when the top two
    // bits of register 6 or 8 are both set: 0xC0 gives 1080i29.97, while 0x80 with the same
    // register 7 gives "No Video".
    const Case cases[] = {
        {"input 1 at 1080i29.97 routed alone",
         {{6, 0xC0}, {7, 0x01}, {12, 0x01}},
         [](CPav3d&) {},
         {{"mImageSdiIn1FormatLabel", "1080i29.97", Blue()},
          {"mImageSdiIn2FormatLabel", "No Video", DarkRed()},
          {"mVideoSdiInSelectStatusLabel", "SDI 1", Blue()},
          {"mVideo3dModeStatusLabel", "2D", Blue()},
          {"mImageHdmiOutSelectLabel", "Left", DarkRed()},
          {"mImageSdiOutSelectLabel", "SDI Left", Blue()},
          {"mImageHdmiOutFormatLabel", "1080i29.97", DarkRed()},
          {"mImageSdiOutFormatLabel", "1080i29.97", Blue()}},
         "ledoff"},
        {"lock bits other than 3 are no video",
         {{6, 0x80}, {7, 0x01}, {12, 0x01}},
         [](CPav3d&) {},
         {{"mImageSdiIn1FormatLabel", "No Video", DarkRed()}},
         "ledoff"},
        {"PsF input shown progressive on the outputs",
         {{6, 0xC8}, {11, 0x03}, {12, 0x01}},
         [](CPav3d&) {},
         {{"mImageSdiIn1FormatLabel", "1080sf24", Blue()},
          {"mImageHdmiOutFormatLabel", "1080p24", DarkRed()}},
         "ledoff"},
        {"SD inputs and input 2 routed",
         {{6, 0xD0}, {7, 0x04}, {8, 0xD0}, {12, 0x02}},
         [](CPav3d&) {},
         {{"mImageSdiIn1FormatLabel", "525i29.97", Blue()},
          {"mImageSdiIn2FormatLabel", "625i25", Blue()},
          {"mImageSdiOutFormatLabel", "625i25", Blue()},
          {"mVideoSdiInSelectStatusLabel", "SDI 2", Blue()},
          {"mImageHdmiOutSelectLabel", "Right", DarkRed()},
          {"mImageSdiOutSelectLabel", "SDI Right", Blue()}},
         "ledoff"},
        {"class 2 knows only the 1080p a-level codes",
         {{6, 0xED}, {7, 0x01}, {8, 0xE5}, {12, 0x01}},
         [](CPav3d&) {},
         {{"mImageSdiIn1FormatLabel", "1080p59.94a", Blue()},
          {"mImageSdiIn2FormatLabel", "No Video", DarkRed()}},
         "ledoff"},
        {"routing 0 says SDI 1 and 2D on the page, 3D on the picture",
         {{10, 0x80}},
         [](CPav3d&) {},
         {{"mVideoSdiInSelectStatusLabel", "SDI 1", Blue()},
          {"mVideo3dModeStatusLabel", "2D", Blue()},
          {"mImageHdmiOutSelectLabel", "3D", Blue()},
          {"mImageHdmiOut3dModeLabel", "-SS", Blue()},
          {"mImageSdiOutSelectLabel", "SDI 3D", Blue()}},
         "ledoff"},
        {"frame packed",
         {{10, 0x80}, {12, 0xC3}},
         [](CPav3d& b) { b.mHdmi3dMode = 3; },
         {{"mVideo3dModeStatusLabel", "Frame Packed", Black()},
          {"mImageHdmiOut3dModeLabel", "-FP", Black()},
          {"mImageSdiOut3dModeLabel", "-SS", Black()}},
         "ledoff"},
        {"top and bottom, anaglyph",
         {{10, 0x80}, {12, 0x83}, {13, 0x40}},
         [](CPav3d&) {},
         {{"mVideo3dModeStatusLabel", "Top Bottom", Blue()},
          {"mImageHdmiOut3dModeLabel", "-TB", Blue()},
          {"mImageSdiOut3dModeLabel", "-TB", Blue()}},
         "ledgreen"},
        {"anaglyph",
         {{12, 0x03}, {13, 0x81}},
         [](CPav3d&) {},
         {{"mVideo3dModeStatusLabel", "Anaglyph", DarkRed()},
          {"mImageHdmiOut3dModeLabel", "-Ana", DarkRed()},
          {"mImageSdiOut3dModeLabel", "-Ana", Blue()}},
         "ledred"},
        {"HDMI settings in use, forced ones black",
         {{12, 0x29}, {13, 0xE8}},
         [](CPav3d& b) { b.mColorSpace = 2; },
         {{"mVideoHdmiProtocolStatusLabel", "DVI", DarkRed()},
          {"mImageHdmiOutProtocolLabel", "DVI", DarkRed()},
          {"mVideoHdmiColorSpaceStatusLabel", "RGB 10Bit", Black()},
          {"mImageHdmiOutColorSpaceLabel", "RGB 10Bit", Black()},
          {"mVideoHdmiColorRangeStatusLabel", "FULL", DarkRed()},
          {"mImageHdmiOutColorRangeLabel", "FULL", DarkRed()},
          {"mAudioSelectStatusLabel", "8 Channel", DarkRed()},
          {"mImageHdmiOutAudioChannelsLabel", "8 Ch Audio", DarkRed()}},
         "ledamber"},
        {"flips and the analog pair from the setting",
         {{7, 0x10}, {9, 0x30}, {10, 0x80}, {12, 0x01}},
         [](CPav3d& b) { b.mAnalogAudioOut = 2; },
         {{"mVideoLeftFlipStatusLabel", "Horizontal", {}},
          {"mImageSdiIn1TransLabel", "Flip Horiz", {}},
          {"mVideoRightFlipStatusLabel", "Horiz/Vert", {}},
          {"mImageSdiIn2TransLabel", "Flip H/V", {}},
          {"mAudioAnalogStatusLabel", "Channel 5+6", {}},
          {"mImageAudioLeftStatusLabel", "Channel 5", {}},
          {"mImageAudioRightStatusLabel", "Channel 6", {}},
          {"mAudioSelectStatusLabel", "2 Channel", Blue()}},
         "ledoff"},
    };
    Start();
    ASSERT_TRUE(Ready());
    // WithUsbControl is handed over so that rows can leave register 11 out and still be judged
    // with software control allowed. The lambda adds the one check that is not a label text or
    // colour, the LED picture.
    ExpectStatusRows<Case>(
        cases,
        [this](const Case& c) { EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), c.led)); },
        WithUsbControl);
}

TEST_F(Pav3dPanelTest, OutputIconsFollowRoutingAndMode)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint32, uint8>> registers;
        QRect hdmi1, hdmi2, sdi1, sdi2; // a null rectangle: the icon is hidden
        const char* hdmiImage;
        // Null where the second icon is hidden; the loop then skips the picture check for it.
        const char* hdmi2Image;
        bool rangeShown;
    };
    // A default QRect has no width or height, so isNull() is true for it and it can stand for a
    // hidden icon.
    const QRect hidden;
    // In the split layouts the two icons share the space of one and overlap by a pixel: side by
    // side, the first ends at 489 + 29 = 518 and the second starts at 517. Frame packed keeps both
    // HDMI icons at 56 x 30 and offsets the second by 7 and 11 pixels. The rows run in order in
    // one window, so the last one has to follow a row that moved the first icon, or its return to
    // 489, 94 would prove nothing.
    const Case cases[] = {
        {"left input alone",
         {{6, 0xC0}, {12, 0x01}},
         {489, 94, 56, 30},
         hidden,
         {500, 34, 46, 26},
         hidden,
         "Left",
         nullptr,
         true},
        {"right input alone, flipped, anaglyph images",
         {{8, 0xC0}, {9, 0x20}, {12, 0x02}, {13, 0x01}},
         {489, 94, 56, 30},
         hidden,
         {500, 34, 46, 26},
         hidden,
         "ARightFlipVertical",
         nullptr,
         true},
        {"side by side",
         {{6, 0xC0}, {12, 0x43}},
         {489, 94, 29, 30},
         {517, 94, 29, 30},
         {500, 34, 24, 26},
         {523, 34, 24, 26},
         "Left",
         "RightNone",
         true},
        {"top and bottom",
         {{12, 0x83}},
         {489, 94, 56, 16},
         {489, 109, 56, 16},
         {500, 34, 46, 14},
         {500, 47, 46, 14},
         "LeftNone",
         "RightNone",
         true},
        {"frame packed: the SDI pair side by side",
         {{12, 0xCF}},
         {486, 90, 56, 30},
         {493, 101, 56, 30},
         {500, 34, 24, 26},
         {523, 34, 24, 26},
         "LeftNone",
         "RightNone",
         false},
        {"back to one input puts the icon home",
         {{12, 0x01}},
         {489, 94, 56, 30},
         hidden,
         {500, 34, 46, 26},
         hidden,
         "LeftNone",
         nullptr,
         true},
    };
    Start();
    ASSERT_TRUE(Ready());
    auto check = [](QLabel* label, const QRect& rect)
    {
        if (rect.isNull())
        {
            EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
            // A hidden icon's geometry is left unchecked, since it may still hold the place of an
            // earlier layout.
            return;
        }
        EXPECT_FALSE(label->isHidden()) << label->objectName().toStdString();
        EXPECT_EQ(label->geometry(), rect) << label->objectName().toStdString();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poll(WithUsbControl(c.registers));
        check(Label("mImageHdmiOutIconLabel"), c.hdmi1);
        check(Label("mImageHdmiOutIcon2Label"), c.hdmi2);
        check(Label("mImageSdiOutIconLabel"), c.sdi1);
        check(Label("mImageSdiOutIcon2Label"), c.sdi2);
        EXPECT_TRUE(ShowsImage(Label("mImageHdmiOutIconLabel"), c.hdmiImage));
        if (c.hdmi2Image)
        {
            EXPECT_TRUE(ShowsImage(Label("mImageHdmiOutIcon2Label"), c.hdmi2Image));
        }
        EXPECT_EQ(!Label("mImageHdmiOutColorRangeLabel")->isHidden(), c.rangeShown);
        // The 3D mode text goes with the second icon: both are shown when two pictures share the
        // output and both are hidden for a single one.
        EXPECT_EQ(!Label("mImageHdmiOut3dModeLabel")->isHidden(), !c.hdmi2.isNull());
    }
}

TEST_F(Pav3dPanelTest, DebugPageOnlyInDeveloperMode)
{
    Start(kManufacturingMode);
    ASSERT_TRUE(Ready());
    auto* tabs = Find<QTabWidget>("mGroupBox");
    // Outside developer mode the Debug page is left out of the tabs altogether, not just disabled,
    // so its index is -1.
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_EQ(mPanel->DebugTabIndex(), -1);
}

using Pav3dDebugPageTest = WithTemporaryHome<Pav3dPanelTest>;

TEST_F(Pav3dDebugPageTest, ShowsTheFpgaVersionAndDumpsTheLog)
{
    Start(kDeveloperMode);
    ASSERT_TRUE(Ready());
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 5);
    ASSERT_EQ(mPanel->DebugTabIndex(), 4);

    // Registers 1 and 2 hold the two halves of the version. This poll arrives while another tab is
    // in front, so the label keeps its initial text.
    Poll({kUsbControl, {1, 3}, {2, 14}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QStringLiteral("0.0")); // not the current page
    tabs->setCurrentIndex(4);
    // The same registers again: only the current tab has changed, so that is what lets the version
    // through. The halves are printed in decimal, 14 as "14" and not as a hex digit.
    Poll({kUsbControl, {1, 3}, {2, 14}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), QStringLiteral("3.14"));

    ExpectCommandLogDumps("pav3d", QStringLiteral("<span class=\"cmd\">0x80</span><br/>"),
                          "mPav3dDebugDumpHtml", "mPav3dDebugDumpTxt");
}

TEST_F(Pav3dDebugPageTest, ADumpThatCannotBeWrittenIsNamedOnTheStatusLine)
{
    Start(kDeveloperMode);
    ASSERT_TRUE(Ready());
    // The folder goes after the window has started, so the failure belongs to the dump alone.
    // rmdir needs it to be empty, which means that starting up must leave no file in it.
    ASSERT_TRUE(QDir(mHome.path()).rmdir("Vyr Trimdeck"));
    Find<QPushButton>("mPav3dDebugDumpTxt")->click();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 WorkPath("pav3ddebug.txt")));
    // The second click has to replace the message of the first, since the expected path now ends
    // in .html. Only the start of the line is compared, which leaves room for a reason after the
    // path.
    Find<QPushButton>("mPav3dDebugDumpHtml")->click();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 WorkPath("pav3ddebug.html")));
    // A failed dump must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(mHome.filePath("Vyr Trimdeck")));
}
} // namespace
