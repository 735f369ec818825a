// The FENWIX4 panel in the real window, against a simulated converter made
// from the program's resource files.
#include "panelrig.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>

#include <functional>

#include "models/fenwix4/fenwix4panel.h"
#include "ui_fenwix4ui.h"

namespace
{
// The five-byte block that the write cases start from. The expected images below are this block
// with one byte replaced, so a control that also disturbs a neighbouring setting gives a different
// image.
const Bytes kFactory = {0x08, 0x00, 0x01, 0xA0, 0x00};
// Bit 0 of register 12. With it set the panel is expected to show the block's settings and enable
// its controls. With it clear the converter's own report counts: register 12 at 0x80 shows focus
// as Off although the row sets mFocus to 1 in the block.
constexpr uint8 kUsbControl = 0x01;

// Tests drive the panel from two sides, the simulated registers and the connected block, then poll
// and read the form's widgets. A change on either side has to come before the poll that is meant
// to show it.
class Fenwix4PanelTest : public ModelPanelRig<Fenwix4Panel, CFenwix4>
{
protected:
    Fenwix4PanelTest() : ModelPanelRig(kFenwix4ModuleType, "mFenwix4Widget") {}

    // The assertion needs a void function and leaves only this helper when it fails, so the
    // calling test still runs on. The poll at the end lets the panel see USB control before a test
    // uses a control.
    void StartPanel(UserRunMode mode = kEndUserMode)
    {
        Start(mode);
        ASSERT_TRUE(Ready());
        SetRegister(12, kUsbControl);
        Poll();
    }
    // The reference belongs to the current panel. A test that starts a second window has to call
    // this again instead of keeping the old reference.
    Ui_Fenwix4Ui& Ui() { return mPanel->Ui(); }
    // Registers 16 to 22 cleared, then registers 0 to 15 as given, one poll.
    void PollStatus(const Registers& registers)
    {
        // The register list passed to Poll covers 0 to 15, so values that a test left in 17, 19 or
        // 22 would otherwise carry over into the next case.
        for (uint32 address = 16; address <= 22; ++address)
            SetRegister(address, 0);
        Poll(registers);
    }
};

TEST_F(Fenwix4PanelTest, EveryControlWritesItsBitsAndTheRefreshShowsThePick)
{
    StartPanel();
    // Replaces the whole byte, so the value must repeat the factory bits that stay. For example
    // with(0, 0x28) keeps the factory 0x08 and adds 0x20 for focus, while with(2, 0x04) drops the
    // factory 0x01.
    auto with = [](int byte, uint8 value)
    {
        Bytes bytes = kFactory;
        bytes[byte] = value;
        return bytes;
    };
    // A row gives the combo box, the index of the item to pick and the block expected afterwards.
    // Four settings meet in byte 1: 0x02 for the component format, 0x04 for RGB, 0x20 for Betacam
    // levels and 0x08 for the pedestal. SMPTE has no bit of its own, so picking it from the
    // factory state leaves the block as it was.
    ExpectEachControlWrites(
        {
            {"mVideoDownconvertComboBox", 4, with(2, 0x04)},
            {"mVideoAspectConvertComboBox", 0, with(3, 0x00)},
            {"mVideoFocusComboBox", 1, with(0, 0x28)},
            {"mVideoGraticuleComboBox", 1, with(0, 0x18)},
            {"mOutputFormatModeComboBox", 1, with(1, 0x02)},
            {"mOutputColorSpaceModeComboBox", 0, with(1, 0x04)}, // RGB
            {"mOutputColorSpaceModeComboBox", 1, kFactory},      // the item shown writes too
            {"mOutputColorSpaceModeComboBox", 2, with(1, 0x20)}, // Betacam levels
            {"mOutputPedestalModeComboBox", 1, with(1, 0x08)},
        },
        kFactory);

    // RGB keeps the Betacam levels; SMPTE clears them.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, kFactory));
    // The factory block went straight into the converter and not through a control, so the window
    // is refreshed before the next picks.
    mWindow->UpdateUi();
    Choose("mOutputColorSpaceModeComboBox", 2);
    Choose("mOutputColorSpaceModeComboBox", 0);
    // 0x20 from the Betacam pick plus 0x04 from the RGB pick. The combo box must still show RGB,
    // index 0, so the RGB bit outranks the levels when the block is read back.
    EXPECT_EQ(Stored()[1], 0x24);
    EXPECT_EQ(Index("mOutputColorSpaceModeComboBox"), 0);
    Choose("mOutputColorSpaceModeComboBox", 1);
    EXPECT_EQ(Stored()[1], 0x00);

    // A colour-difference value from a preset beyond 1 reads as Betacam.
    CFenwix4& block = *ConnectedBlock();
    // With the colour space at 0 the colour difference decides the index: 5 is out of range and
    // still gives 2, the Betacam item.
    block.mAnalogOutColorSpace = 0;
    block.mAnalogOutColorDiff = 5;
    EXPECT_EQ(Fenwix4Panel::ColorSpaceIndexOf(block), 2);
    // A colour space of 3 is not taken for RGB, which would be index 0. The colour difference of 5
    // still decides, so the index stays 2.
    block.mAnalogOutColorSpace = 3;
    EXPECT_EQ(Fenwix4Panel::ColorSpaceIndexOf(block), 2);
}

// Rows run one after another in the same window. Each sets the block and the registers anew, polls
// once and then compares the labels it lists, so a row does not depend on the one before it.
TEST_F(Fenwix4PanelTest, StatusRegistersAndTheBlockShowTheirTextsAndColours)
{
    struct CStatusRow
    {
        const char* name;
        // Values for registers 0 to 15. Those left out must read as zero: the row without video
        // omits register 10, although the row before it set 0xC0 there.
        Registers registers;
        // Runs on a block just put back to factory, so a row states only the settings in which it
        // differs.
        std::function<void(CFenwix4&)> settings;
        std::vector<LabelExpect> expect;
    };
    StartPanel();
    auto none = [](CFenwix4&) {};
    // Builds a settings function for component output, format 1. The inner lambda captures by
    // value because it is called long after this one has returned and its parameters are gone.
    auto component = [](int colorSpace, int diff)
    {
        return [=](CFenwix4& b)
        {
            b.mAnalogOutFormat = 1;
            b.mAnalogOutColorSpace = colorSpace;
            b.mAnalogOutColorDiff = diff;
        };
    };
    const CStatusRow rows[] = {
        {"HD input",
         {{10, 0xC5}, {12, kUsbControl}, {14, 1}},
         none,
         {{"mImageSdiIn1FormatLabel", "1080p25", Blue()},
          {"mImageHdSdiOutFormatLabel", "1080p25", Blue()},
          {"mVideoDownconvertStatusLabel", "Crop", Black()},
          {"mVideoAspectConvertStatusLabel", "-------", Black()}}},
        {"SD input",
         {{10, 0xD0}, {11, 0x04}, {12, kUsbControl}, {15, 0x40}},
         none,
         {{"mImageSdiIn1FormatLabel", "525i29.97", Blue()},
          {"mVideoDownconvertStatusLabel", "-------", QString()},
          {"mVideoAspectConvertStatusLabel", "Pillarbox", Black()}}},
        {"no video",
         {{10, 0x80}, {12, kUsbControl}, {14, 2}, {15, 0x20}},
         none,
         {{"mImageSdiIn1FormatLabel", "No Video", DarkRed()},
          {"mImageSdiOutFormatLabel", "No Video", DarkRed()},
          {"mVideoDownconvertStatusLabel", "Anamorphic", Black()},
          {"mVideoAspectConvertStatusLabel", "H Crop", Black()},
          {"mOutputPedestalModeStatusLabel", "-------", Black()}}},
        {"auto AFD with video",
         {{10, 0xC0}, {12, kUsbControl}, {14, 4}},
         [](CFenwix4& b) { b.mDownconvertMode = 4; },
         {{"mVideoDownconvertStatusLabel", "???", Blue()}}},
        {"auto AFD without video",
         {{12, kUsbControl}, {14, 3}},
         [](CFenwix4& b) { b.mDownconvertMode = 4; },
         {{"mVideoDownconvertStatusLabel", "14x9", DarkRed()}}},
        {"converter's own settings",
         {{10, 0xC0}, {12, 0x80}},
         [](CFenwix4& b) { b.mFocus = 1; },
         {{"mVideoFocusStatusLabel", "Off", Black()},
          {"mOutputFormatModeStatusLabel", "Component", Black()}}},
        {"component SMPTE at 525",
         {{10, 0xC0}, {12, kUsbControl}},
         component(0, 0),
         {{"mOutputColorSpaceModeStatusLabel", "YPbPr (SMPTE)", Black()},
          {"mOutputPedestalModeStatusLabel", "-------", Black()},
          {"mImageAnalogOutColorSpaceLabel", "SMPTE", Blue()},
          {"mImageYGOutputStatusLabel", "Y", Blue()},
          {"mImagePbBOutputStatusLabel", "Pb", Blue()},
          {"mImagePrROutputStatusLabel", "Pr", Blue()}}},
        {"component Betacam at 525",
         {{10, 0xC0}, {12, kUsbControl}},
         component(0, 1),
         {{"mOutputColorSpaceModeStatusLabel", "YPbPr (Betacam)", Black()},
          {"mOutputPedestalModeStatusLabel", "Off", Black()},
          {"mImageAnalogOutColorSpaceLabel", "Betacam", Blue()}}},
        {"component RGB",
         {{10, 0xC0}, {12, kUsbControl}},
         component(1, 0),
         {{"mOutputColorSpaceModeStatusLabel", "RGB", Black()},
          {"mImageYGOutputStatusLabel", "G", Blue()},
          {"mImageAnalogOutColorSpaceLabel", "RGB", Blue()}}},
        {"converter picks RGB for a component block",
         {{10, 0xC0}, {12, 0xE0}},
         component(0, 1),
         {{"mOutputColorSpaceModeStatusLabel", "RGB", Black()},
          {"mOutputPedestalModeStatusLabel", "-------", Black()}}},
        {"converter picks YPbPr, its pedestal on",
         {{10, 0xC0}, {12, 0xA0}},
         component(0, 1),
         {{"mOutputColorSpaceModeStatusLabel", "YPbPr", Black()},
          {"mOutputPedestalModeStatusLabel", "On", Black()}}},
        {"composite",
         {{10, 0xC0}, {12, kUsbControl}},
         [](CFenwix4& b) { b.mAnalogOutPedestal = 1; },
         {{"mOutputColorSpaceModeStatusLabel", "-------", Black()},
          {"mOutputPedestalModeStatusLabel", "On", Black()},
          {"mImageYGOutputStatusLabel", "Composite", Blue()},
          {"mImagePbBOutputStatusLabel", "Y", Blue()},
          {"mImagePrROutputStatusLabel", "C", Blue()},
          {"mImageAnalogOutColorSpaceLabel", "S-Video", Blue()},
          {"mImageAnalogOutCmpstFormatLabel", "525i29.97", Blue()}}},
        {"focus on",
         {{10, 0xC0}, {12, kUsbControl}},
         [](CFenwix4& b) { b.mFocus = 1; },
         {{"mVideoGraticuleStatusLabel", "-------", Black()}}},
        {"graticule on a letterbox",
         {{10, 0xC0}, {12, kUsbControl}, {14, 0}},
         none,
         {{"mVideoGraticuleStatusLabel", "On", Black()}}},
        {"graticule on a crop",
         {{10, 0xC0}, {12, kUsbControl}, {14, 1}},
         none,
         {{"mVideoGraticuleStatusLabel", "-------", Black()}}},
        {"graticule of an SD input by the output format",
         {{10, 0xD0}, {12, 0x02}},
         none,
         {{"mVideoGraticuleStatusLabel", "On", Black()}}},
    };
    for (const CStatusRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The pointer is fetched for each row and checked before use, since the lines after it
        // write through it.
        CFenwix4* block = ConnectedBlock();
        ASSERT_NE(block, nullptr);
        // The order matters: reset first, then the row's settings, then the poll. Without the
        // reset a row such as auto AFD would leave its mode to the rows that follow.
        block->ClearToFactoryDefaults();
        row.settings(*block);
        // Cleared here and not through PollStatus, because registers 17 and 22 need their values
        // before the single poll that the labels are read from.
        for (uint32 address = 16; address <= 22; ++address)
            SetRegister(address, 0);
        // A 525i29.97 output; the graticule on under USB control.
        SetRegister(17, 0x24);
        SetRegister(22, 0x80);
        Poll(row.registers);
        ExpectLabels(row.expect);
    }

    PollStatus({{10, 0xC0}, {12, kUsbControl}});
    // 625 lines: Betacam levels show as SMPTE and no pedestal.
    ConnectedBlock()->mAnalogOutFormat = 1;
    // The same settings show Betacam in the 525-line row above. Only the output standard in
    // register 17 differs now, 0x35 instead of 0x24, so the changed texts come from the line
    // count.
    ConnectedBlock()->mAnalogOutColorDiff = 1;
    SetRegister(17, 0x35);
    Poll();
    EXPECT_EQ(Ui().mImageAnalogOutColorSpaceLabel->text(), "SMPTE");
    EXPECT_EQ(Ui().mOutputPedestalModeStatusLabel->text(), "-------");
    EXPECT_EQ(Ui().mImageSdiOutFormatLabel->text(), "625i25");

    // The top two bits of register 19 choose the picture: 0x40 is green, 0x80 is red, and both
    // together, 0xC0, are amber.
    const struct
    {
        uint8 reg19;
        const char* led;
    } leds[] = {{0x00, "ledoff"}, {0x40, "ledgreen"}, {0x80, "ledred"}, {0xC0, "ledamber"}};
    for (const auto& c : leds)
    {
        SetRegister(19, c.reg19);
        Poll();
        EXPECT_TRUE(ShowsImage(Ui().mImageLedIconLabel, c.led)) << c.led;
    }
}

// The cases run in this order on purpose of the last two: after no video has hidden the group, the
// component layout has to come back complete, with its lines shown and its labels moved.
TEST_F(Fenwix4PanelTest, BracketsGroupTheConnectorsTheOutputUses)
{
    StartPanel();
    Ui_Fenwix4Ui& ui = Ui();
    const struct
    {
        const char* name;
        int format;
        uint8 reg10;
        // Expected visibility of the bracket parts, true meaning shown. The three lines of a group
        // go together, while Line4 has its own flag because it shows for both composite and
        // component.
        bool group1, line4, group2, labels, composite;
        // Component output puts both labels 23 pixels higher, from 163 to 140 and from 179 to 156.
        // Without video they go back to the lower place although they are hidden there.
        QPoint formatAt, colorSpaceAt;
    } cases[] = {
        {"composite", 0, 0xC0, false, true, true, true, true, {617, 163}, {617, 179}},
        {"component", 1, 0xC0, true, true, false, true, false, {617, 140}, {617, 156}},
        {"no video", 1, 0x00, false, false, false, false, false, {617, 163}, {617, 179}},
        {"component again", 1, 0xC0, true, true, false, true, false, {617, 140}, {617, 156}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConnectedBlock()->mAnalogOutFormat = c.format;
        PollStatus({{10, c.reg10}, {12, kUsbControl}});
        // The casts give the braced list a single element type, whatever class the form uses for a
        // line. The test asks isHidden and not isVisible, because a widget can be invisible merely
        // through a parent that is not shown.
        for (QWidget* line : {static_cast<QWidget*>(ui.mImageAnalogOutGroup_Line1),
                              static_cast<QWidget*>(ui.mImageAnalogOutGroup_Line2),
                              static_cast<QWidget*>(ui.mImageAnalogOutGroup_Line3)})
            EXPECT_EQ(line->isHidden(), !c.group1) << line->objectName().toStdString();
        EXPECT_EQ(ui.mImageAnalogOutGroup_Line4->isHidden(), !c.line4);
        for (QWidget* line : {static_cast<QWidget*>(ui.mImageAnalogOutGroup2_Line1),
                              static_cast<QWidget*>(ui.mImageAnalogOutGroup2_Line2),
                              static_cast<QWidget*>(ui.mImageAnalogOutGroup2_Line3)})
            EXPECT_EQ(line->isHidden(), !c.group2) << line->objectName().toStdString();
        EXPECT_EQ(ui.mImageAnalogOutFormatLabel->isHidden(), !c.labels);
        EXPECT_EQ(ui.mImageAnalogOutColorSpaceLabel->isHidden(), !c.labels);
        EXPECT_EQ(ui.mImageAnalogOutCmpstFormatLabel->isHidden(), !c.composite);
        EXPECT_EQ(ui.mImageAnalogOutFormatLabel->pos(), c.formatAt);
        EXPECT_EQ(ui.mImageAnalogOutColorSpaceLabel->pos(), c.colorSpaceAt);
    }
}

// Covers both positions of the switch. The combo boxes go dead without USB control, but the status
// label stays so that the user can still see what the converter does.
TEST_F(Fenwix4PanelTest, UsbControlSwitchTakesTheControlsAway)
{
    StartPanel();
    Ui_Fenwix4Ui& ui = Ui();
    const QWidget* controls[] = {ui.mVideoDownconvertComboBox,  ui.mVideoAspectConvertComboBox,
                                 ui.mVideoFocusComboBox,        ui.mVideoGraticuleComboBox,
                                 ui.mOutputFormatModeComboBox,  ui.mOutputColorSpaceModeComboBox,
                                 ui.mOutputPedestalModeComboBox};
    // Switch control comes first because StartPanel leaves USB control on: the first pass must
    // disable the controls and the second must enable them again.
    for (const bool usb : {false, true})
    {
        SCOPED_TRACE(usb ? "USB control" : "switch 1");
        PollStatus({{10, 0xC0}, {12, usb ? kUsbControl : 0}});
        for (const QWidget* control : controls)
            EXPECT_EQ(control->isEnabled(), usb) << control->objectName().toStdString();
        // The offline label is the counterpart of the controls: shown while the switches rule,
        // hidden under USB control.
        EXPECT_EQ(Probe().GlobalOfflineStatusLabel()->isHidden(), usb);
        EXPECT_FALSE(ui.mVideoFocusStatusLabel->isHidden());
    }
}

TEST_F(Fenwix4PanelTest, DebugPageShowsTheFpgaVersionInDeveloperRuns)
{
    StartPanel(kManufacturingMode);
    EXPECT_EQ(mPanel->DebugTabIndex(), -1);
    EXPECT_EQ(Ui().mGroupBox->count(), 4);
    // The first window goes before the second is started. References taken from its form must not
    // be used after this point, which is why the test calls Ui() afresh each time.
    mWindow.reset();

    StartPanel(kDeveloperMode);
    // The debug page comes after the four ordinary tabs, so its zero-based index is 4. The
    // assertion stops the test here if the page is absent, as the next line selects it.
    ASSERT_EQ(mPanel->DebugTabIndex(), 4);
    Ui().mGroupBox->setCurrentIndex(4);
    // Registers 1 and 2 are the major and minor version, shown as plain decimal numbers: 3 and 12
    // give 3.12.
    PollStatus({{1, 3}, {2, 12}, {12, kUsbControl}});
    EXPECT_EQ(Ui().mFpgaVersionData->text(), "3.12");
    // No code fills the memory figures: they show nothing, not the form's
    // placeholder.
    int figures = 0;
    // The search goes through nested children too. The name filter leaves out captions and the
    // FPGA version label, which does hold a text.
    for (const QLabel* figure : Ui().mFenwix4DebugTab->findChildren<QLabel*>())
        if (figure->objectName().startsWith(QLatin1String("mDebug")) &&
            figure->objectName().endsWith(QLatin1String("Data")))
        {
            ++figures;
            EXPECT_EQ(figure->text(), QString()) << figure->objectName().toStdString();
        }
    // Without this count the loop would pass even if a renamed label no longer matched the filter
    // and nothing had been compared.
    EXPECT_EQ(figures, 16);
}
} // namespace
