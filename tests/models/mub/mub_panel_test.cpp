// The MUB2 and MUB3 panels in the real window, against a simulated converter
// made from the program's resource files.
#include "panelrig.h"

#include <QFontMetrics>

#include "catalogue/assemblies.h"
#include "models/mub/mub2block.h"
#include "models/mub/mub2panel.h"
#include "models/mub/mub3block.h"
#include "models/mub/mub3panel.h"
#include "models/mub/mubstatus.h"
#include "widgets/vyrcombobox.h"

namespace
{
// The parameter that lets the panel tests run on both twins. A test puts bytes into the simulated
// converter's block or registers, triggers a refresh or a poll, and reads the widgets; in the
// other direction it chooses an item and inspects what the converter stored. The twins share one
// widget set and differ in block length, output registers and some texts, which the fields here
// select. The last two tests call the decoding functions directly, without a window.
struct CMubUnderTest
{
    const char* mType;
    ModuleTypeID mId;
    bool mMub3;
    uint16 mLength;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const CMubUnderTest& model, std::ostream* out)
{
    *out << model.mType;
}

const CMubUnderTest kMubs[] = {
    {"MUB2", kMub2ModuleType, false, CMub2::kBlockLength},
    {"MUB3", kMub3ModuleType, true, CMub3::kBlockLength},
};

// Both rows are present whichever twin runs; the module type passed to Start tells them apart.
ModelPanelTable MubRows()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<Mub2Panel, CMub2>({kMub2ModuleType}, "mMub2Widget"));
    table.push_back(MakeModelPanelRow<Mub3Panel, CMub3>({kMub3ModuleType}, "mMub3Widget"));
    return table;
}

// Starts the window for the twin under test before each test body, so Panel() and W() can be used
// from its first line.
class MubPanelTest : public PanelRig, public ::testing::WithParamInterface<CMubUnderTest>
{
protected:
    void SetUp() override { Start(MubRows(), GetParam().mId); }

    // Looks the panel up again on each call and requires the window's current panel to be a MUB
    // panel.
    MubPanel& Panel() { return *dynamic_cast<MubPanel*>(mWindow->CurrentPanel()); }
    const MubPanel::Widgets& W() { return Panel().FormWidgets(); }

    // The converter's block (the first four bytes; a MUB3's fifth is 0), then
    // the refresh that reads it back.
    void Store(Bytes first4)
    {
        first4.resize(GetParam().mLength, 0);
        // ASSERT_TRUE returns from the enclosing function on failure, so Store has to return void.
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, first4));
        mWindow->UpdateUi();
        // Drops the frames of the refresh, so that later frame counts cover only what the test
        // does itself.
        mConverter.ClearFrames();
    }
    // Pads expected bytes the same way as Store, so a test can list four bytes for either twin.
    Bytes Sent(Bytes first4) const
    {
        first4.resize(GetParam().mLength, 0);
        return first4;
    }
    // Output registers of the model: colour space, and rate and standard.
    uint8 ColorSpaceRegister() const { return GetParam().mMub3 ? 20 : 45; }
    // The high four bits hold the standard and the low four the rate: 0x96 is standard 9, WUXGA,
    // at rate 6, 60/59.94.
    uint8 OutputRegister() const { return GetParam().mMub3 ? 22 : 47; }
};

INSTANTIATE_TEST_SUITE_P(Twins, MubPanelTest, ::testing::ValuesIn(kMubs));

TEST_P(MubPanelTest, ConnectingShowsTheConvertersSettings)
{
    // The release bundle names what the simulated converter reports.
    ASSERT_NE(Probe().ReleaseAssembly(), nullptr);
    // The release assembly was asserted non-null just before, since this check makes sense only
    // with a release bundle loaded.
    EXPECT_TRUE(IsValidVersion(
        Probe().Assemblies()->ValidateReleaseVersion(Probe().CmdEngine()->mModuleType)));
    // 0xA9 holds protocol 1, colour space 2, deep colour 2 and range 2; 0x1E holds HDMI audio 2,
    // analog audio 3 and scaling 1; 0x4F holds standard 4 and rate 15. The texts below are the
    // items for these codes.
    Store({0x04, 0xA9, 0x1E, 0x4F});
    const auto& w = W();
    EXPECT_EQ(w.mVideoColorSpaceComboBox->currentText(), "444 RGB");
    EXPECT_EQ(w.mVideoDeepColorComboBox->currentText(), "On");
    EXPECT_EQ(w.mVideoColorRangeComboBox->currentText(), "Full");
    EXPECT_EQ(w.mVideoStandardComboBox->currentText(), "1080i");
    EXPECT_EQ(w.mVideoProtocolComboBox->currentText(), "HDMI");
    EXPECT_EQ(w.mVideoFrameRateComboBox->currentText(), "VESA");
    EXPECT_EQ(w.mVideoScalingComboBox->currentText(), "1:1");
    EXPECT_EQ(w.mVideoSDFormatComboBox->currentText(), "Anamorphic");
    EXPECT_EQ(w.mAudioHdmiChannelComboBox->currentText(), "8 Channel");
    EXPECT_EQ(w.mAudioAnalogChannelComboBox->currentText(), "Channel 7+8");

    // The MUB3 list has four more standards than the MUB2 list, which shifts the items that follow
    // them.
    EXPECT_EQ(w.mVideoStandardComboBox->count(), GetParam().mMub3 ? 12 : 8);
    EXPECT_EQ(w.mVideoFrameRateComboBox->count(), 8);
    EXPECT_TRUE(w.mVideoAnalogChannelStatusLabel->isEnabled());
    EXPECT_TRUE(w.mAudioAnalogChannelComboBox->isEnabled());
    EXPECT_FALSE(w.mImageSdiInFormatLabel->isHidden());
    EXPECT_FALSE(w.mVideoScalingStatusLabel->isHidden());
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());
}

TEST_P(MubPanelTest, EachControlWritesTheWholeBlockAtOnce)
{
    struct CCase
    {
        const char* what;
        VyrComboBox* combo;
        int index;
        Bytes bytes;
        // Marks a row whose item the MUB2 list does not have; the loop below drops it there.
        bool mub3Only;
    };
    const auto& w = W();
    // An item's index is not its stored code. 480p is item 7 on a MUB2 and item 11 on a MUB3, but
    // both store 6, which gives 0x60 in byte 3. VESA is item 1 and stores 15.
    const CCase cases[] = {
        {"colour space 444 RGB", w.mVideoColorSpaceComboBox, 2, {0, 0x08, 0, 0}, false},
        {"deep colour On", w.mVideoDeepColorComboBox, 2, {0, 0x20, 0, 0}, false},
        {"RGB range Full", w.mVideoColorRangeComboBox, 2, {0, 0x80, 0, 0}, false},
        {"scaling 1:1", w.mVideoScalingComboBox, 1, {0, 0, 0x10, 0}, false},
        {"SD format Anamorphic", w.mVideoSDFormatComboBox, 1, {0x04, 0, 0, 0}, false},
        {"standard WUXGA stores 9", w.mVideoStandardComboBox, 2, {0, 0, 0, 0x90}, false},
        {"standard 480p stores 6",
         w.mVideoStandardComboBox,
         7 + (GetParam().mMub3 ? 4 : 0),
         {0, 0, 0, 0x60},
         false},
        {"standard XGA stores 13", w.mVideoStandardComboBox, 6, {0, 0, 0, 0xD0}, true},
        {"frame rate VESA stores 15", w.mVideoFrameRateComboBox, 1, {0, 0, 0, 0x0F}, false},
        {"frame rate 24/23.98 stores 1", w.mVideoFrameRateComboBox, 2, {0, 0, 0, 0x01}, false},
        {"DVI", w.mVideoProtocolComboBox, 2, {0, 0x02, 0, 0}, false},
        {"HDMI 8 channels", w.mAudioHdmiChannelComboBox, 2, {0, 0, 0x02, 0}, false},
        {"analog 7+8", w.mAudioAnalogChannelComboBox, 3, {0, 0, 0x0C, 0}, false},
    };
    std::vector<ControlWrite> rows;
    for (const CCase& c : cases)
        if (!c.mub3Only || GetParam().mMub3)
            rows.push_back({c.what, c.combo, c.index, Sent(c.bytes)});
    // The expected bytes of a row carry one field and zeros elsewhere, so the rows rely on the
    // all-zero block given here.
    ExpectEachControlWrites(rows, Sent({0, 0, 0, 0}));
}

// The panel must react to the act of choosing and not to a change of index, or the second choice
// would send nothing. Scaling 2 lands in byte 2 as 2<<4 = 0x20.
TEST_P(MubPanelTest, ChoosingTheSelectedItemAgainWritesAgain)
{
    Choose(W().mVideoScalingComboBox, 2);
    Choose(W().mVideoScalingComboBox, 2);
    EXPECT_EQ(BlockWrites(), 2u);
    EXPECT_EQ(Stored(), Sent({0, 0, 0x20, 0}));
}

TEST_P(MubPanelTest, ThePanelShowsWhatTheConverterKept)
{
    // This converter keeps no output standard of its own choosing.
    mConverter.SetBlockWriteHook(
        [](CSimConverter& sim, uint8 fpga, uint8 block)
        {
            Bytes bytes = sim.ConfigBlock(fpga, block);
            // Clears the standard and keeps the frame rate. WUXGA arrives as 0x90 and is stored as
            // 0x00, so the combo box can show Auto only if the panel reads the block back after
            // writing.
            bytes[3] &= 0x0F;
            sim.SetConfigBlock(fpga, block, bytes);
        });
    Choose(W().mVideoStandardComboBox, 2);
    EXPECT_EQ(W().mVideoStandardComboBox->currentText(), "Auto");
}

TEST_P(MubPanelTest, CodesWithoutAnItemSelectNothing)
{
    Store({0, 0x03, 0, 0x50}); // HDMI/DVI 3, standard 5
    // Qt uses index -1 for no selection, so an unlisted code shows as blank and not as some wrong
    // item.
    EXPECT_EQ(W().mVideoProtocolComboBox->currentIndex(), -1);
    EXPECT_EQ(W().mVideoStandardComboBox->currentIndex(), -1);

    Store({0, 0, 0, 0xA7}); // standard 10, frame rate 7
    EXPECT_EQ(W().mVideoFrameRateComboBox->currentIndex(), -1);
    // Standard 10 is an item on the MUB3 alone, so the same byte selects UXGA there and nothing on
    // the MUB2.
    if (GetParam().mMub3)
        EXPECT_EQ(W().mVideoStandardComboBox->currentText(), "UXGA");
    else
        EXPECT_EQ(W().mVideoStandardComboBox->currentIndex(), -1);
}

// A choice must be ignored when the block is of the other twin's type, and also when no converter
// is connected.
TEST_P(MubPanelTest, ControlsDoNothingWithoutTheirConverterOrBlock)
{
    // The twin's block is not this panel's.
    CConfigBlockIF* own = Probe().ConfigBlock();
    std::unique_ptr<CConfigBlockIF> twin;
    if (GetParam().mMub3)
        twin = std::make_unique<CMub2>(*Probe().CmdEngine(), 0, 0);
    else
        twin = std::make_unique<CMub3>(*Probe().CmdEngine(), 0, 0);
    // ConfigBlock() gives a reference to the probe's pointer, so this swaps the block under the
    // panel. The panel's own block must go back before the test ends, because the twin is
    // destroyed with this scope.
    Probe().ConfigBlock() = twin.get();
    Choose(W().mVideoScalingComboBox, 1);
    Probe().ConfigBlock() = own;
    EXPECT_EQ(mConverter.FrameCount(), 0u);

    mWindow->Disconnect();
    // Clears whatever disconnecting sent, so the count below belongs to the two choices alone.
    mConverter.ClearFrames();
    Choose(W().mVideoDeepColorComboBox, 1);
    Choose(W().mVideoStandardComboBox, 3);
    EXPECT_EQ(mConverter.FrameCount(), 0u);
    // The choice must not reach the block in memory either. This reads the block after Disconnect
    // and so relies on it still existing.
    EXPECT_EQ(static_cast<CMubBlock*>(own)->mOutputVideoDeepColor, 0);
}

TEST_P(MubPanelTest, FrameRateChangeTracesOnTheMub3Only)
{
    Choose(W().mVideoFrameRateComboBox, 1);
    // The trace carries the stored code 15, not the item index 1. The second count, on the bare
    // prefix, shows that no further line of this kind was written.
    EXPECT_EQ(DebugLines("OFR: 15"), GetParam().mMub3 ? 1 : 0);
    EXPECT_EQ(DebugLines("OFR:"), GetParam().mMub3 ? 1 : 0);
}

TEST_P(MubPanelTest, FirmwareUpdateDisablesAndHidesUntilTheNextRefresh)
{
    const auto& w = W();
    // Called twice to check that disabling a disabled panel changes nothing and that one refresh
    // still undoes it.
    Panel().SetEnableState(false, false);
    Panel().SetEnableState(false, false);
    EXPECT_FALSE(w.mVideoColorSpaceComboBox->isEnabled());
    EXPECT_FALSE(w.mAudioAnalogChannelComboBox->isEnabled());
    for (QLabel* label : {w.mImageSdiInFormatLabel, w.mImageHdmiGeometryLabel,
                          w.mVideoHdmiChannelStatusLabel, w.mVideoScalingStatusLabel})
        EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
    // The picture, the LED and the fixed labels stay.
    EXPECT_FALSE(w.mImageLedIconLabel->isHidden());
    // Found by object name in the window, as a sample of the fixed labels that must stay visible.
    EXPECT_FALSE(mWindow->findChild<QLabel*>("mPav3dImageUSBStatusLabel")->isHidden());

    // The refresh alone must enable the controls and show the labels again; the test makes no
    // SetEnableState(true) call.
    mWindow->UpdateUi();
    EXPECT_TRUE(w.mVideoColorSpaceComboBox->isEnabled());
    EXPECT_FALSE(w.mImageSdiInFormatLabel->isHidden());
    EXPECT_FALSE(w.mVideoScalingStatusLabel->isHidden());
}

TEST_P(MubPanelTest, InputFormatTextAndLed)
{
    const bool mub3 = GetParam().mMub3;
    const struct
    {
        // Bit 7 of register 15 decides whether there is video: 0x41 in register 13 gives No Video
        // without it and 1080p60 with it.
        uint8 reg13, reg15;
        const char* text;
        const char* inColour;
        // Off without video, green for the SD input, amber for a 3G input on the MUB3, red for the
        // rest. 1080p60 from 0x41 is 3G, but from 0x40 it is not and stays red on both twins.
        const char* led;
        // The Anamorphic setting is on in all the cases, yet the label shows only for the SD input
        // 525i.
        bool anamorphicShown;
    } cases[] = {
        {0x41, 0x00, "No Video", "color: rgb(153,0,0)", "ledoff", false},
        {0x06, 0x80, "1080psf24", "color: rgb(0,0,220)", "ledred", false},
        {0x27, 0x80, "525i23.98", "color: rgb(0,0,220)", "ledgreen", true},
        {0x41, 0x80, "1080p60", "color: rgb(0,0,220)", mub3 ? "ledamber" : "ledred", false},
        {0x40, 0x80, "1080p60", "color: rgb(0,0,220)", "ledred", false},
        {0x55, 0xC0, "2K2K1556psf25", "color: rgb(0,0,220)", "ledred", false},
    };
    Store({0x04, 0, 0, 0}); // SD format Anamorphic
    const auto& w = W();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        SetRegister(13, c.reg13);
        SetRegister(15, c.reg15);
        // The labels follow the registers only once a poll has read them.
        Poll();
        EXPECT_EQ(w.mImageSdiInFormatLabel->text(), c.text);
        EXPECT_EQ(w.mImageSdiOutFormatLabel->text(), c.text);
        EXPECT_EQ(w.mImageSdiInFormatLabel->styleSheet(), c.inColour);
        // The output label keeps its colour even without video, when the input label turns red.
        EXPECT_EQ(w.mImageSdiOutFormatLabel->styleSheet(), Blue());
        EXPECT_TRUE(ShowsImage(w.mImageLedIconLabel, c.led));
        EXPECT_EQ(!w.mImageHdmiSdFormatLabel->isHidden(), c.anamorphicShown);
    }
}

TEST_P(MubPanelTest, OutputStatusInAutoFollowsTheConvertersFlag)
{
    const auto& w = W();
    // Converter's choice: RGB, full range, deep colour, HDMI, WUXGA at 60, scaled.
    SetRegister(45, 0xA9);
    // On a MUB2 this is register 45 again with the same value. On a MUB3 it is register 20, which
    // holds the colour space along with the output flag.
    SetRegister(ColorSpaceRegister(), GetParam().mMub3 ? 0x88 : 0xA9);
    SetRegister(20, GetParam().mMub3 ? 0x88 : 0x80);
    SetRegister(46, 0x20);
    SetRegister(OutputRegister(), 0x96);
    SetRegister(24, 0);
    Poll();
    EXPECT_EQ(w.mVideoColorSpaceStatusLabel->text(), "444 RGB");
    EXPECT_EQ(w.mVideoColorRangeStatusLabel->text(), "Full");
    EXPECT_EQ(w.mVideoDeepColorStatusLabel->text(), "On");
    EXPECT_EQ(w.mVideoProtocolStatusLabel->text(), "HDMI");
    EXPECT_EQ(w.mVideoScalingStatusLabel->text(), "Scale");
    EXPECT_EQ(w.mVideoStandardStatusLabel->text(), "WUXGA");
    EXPECT_EQ(w.mVideoFrameRateStatusLabel->text(), "60/59.94");
    // Bit 5 of register 20 is clear in both 0x88 and 0x80, and that means two channels while the
    // HDMI audio setting is Auto.
    EXPECT_EQ(w.mVideoHdmiChannelStatusLabel->text(), "2 Channels");
    EXPECT_EQ(w.mVideoSDFormatStatusLabel->text(), "Normal");
    EXPECT_EQ(w.mVideoAnalogChannelStatusLabel->text(), "Channel 1+2");
    EXPECT_EQ(w.mImageAudioLeftStatusLabel->text(), "Channel 1");
    EXPECT_EQ(w.mImageAudioRightStatusLabel->text(), "Channel 2");
    // The MUB3 text belongs to standard 9; the MUB2 text comes from a table of its own, where this
    // entry has no p.
    EXPECT_EQ(w.mImageHdmiGeometryLabel->text(), GetParam().mMub3 ? "(1920x1200p)" : "(1920x1200)");
    EXPECT_EQ(w.mImageHdmiOutAudioChLabel->text(), "2 Channels");
    EXPECT_FALSE(w.mImageDviOutColorRangeLabel->isHidden());
    EXPECT_FALSE(w.mImageDviOutDeepColorLabel->isHidden());
    for (QLabel* label : {w.mVideoColorSpaceStatusLabel, w.mVideoStandardStatusLabel,
                          w.mImageDviOutRateLabel, w.mImageHdmiScaleLabel})
        EXPECT_EQ(label->styleSheet(), Blue()) << label->objectName().toStdString();
    // These two come straight from the block's settings and not from a choice of the converter, so
    // they stay black.
    EXPECT_EQ(w.mVideoSDFormatStatusLabel->styleSheet(), Black());
    EXPECT_EQ(w.mVideoAnalogChannelStatusLabel->styleSheet(), Black());

    // The output flag off: the converter's own choices turn dark red.
    SetRegister(20, GetParam().mMub3 ? 0x08 : 0x00);
    Poll();
    EXPECT_EQ(w.mVideoColorSpaceStatusLabel->styleSheet(), DarkRed());
    EXPECT_EQ(w.mImageDviOutStandardLabel->styleSheet(), DarkRed());

    // Each row's second label starts 4 pixels after the first one's text.
    const int wuxgaRateX = w.mImageDviOutRateLabel->x();
    const QFontMetrics metrics(w.mImageDviOutStandardLabel->font());
    // The distance is measured with the bounding rectangle of the text, not its advance width, so
    // the panel's layout has to use the same measure in the same font.
    EXPECT_EQ(wuxgaRateX, w.mImageDviOutStandardLabel->x() +
                              metrics.boundingRect(QStringLiteral("WUXGA")).width() + 4);
    // 0x26 keeps rate 6 and changes the standard to 2. 720p is narrower than WUXGA, so the rate
    // label must move left on the next poll.
    SetRegister(OutputRegister(), 0x26);
    Poll();
    EXPECT_EQ(w.mVideoStandardStatusLabel->text(), "720p");
    EXPECT_LT(w.mImageDviOutRateLabel->x(), wuxgaRateX);
}

TEST_P(MubPanelTest, ForcedSettingsShowInBlack)
{
    // Forced: 444 YCbCr, deep colour Off, HDMI 2 channels, 7+8, DVI.
    Store({0, 0x1E, 0x0D, 0});
    const auto& w = W();
    // The same byte as in the block: 0x1E is 00 01 11 10 from the top, so range 0, deep colour 1
    // (Off), colour space 3 (444 YCbCr) and protocol 2 (DVI).
    SetRegister(45, 0x1E);
    // For the MUB3, 0xAC is the flag 0x80 + eight channels 0x20 + colour space 3<<2 = 0x0C.
    SetRegister(ColorSpaceRegister(), GetParam().mMub3 ? 0xAC : 0x1E);
    SetRegister(20, GetParam().mMub3 ? 0xAC : 0xA0); // flag and eight channels
    Poll();
    EXPECT_EQ(w.mVideoColorSpaceStatusLabel->text(), "444 YCbCr");
    EXPECT_EQ(w.mVideoColorSpaceStatusLabel->styleSheet(), Black());
    EXPECT_TRUE(w.mImageDviOutColorRangeLabel->isHidden()); // not RGB
    // The status row still names a range when the colour space is not RGB; only the label in the
    // picture is hidden.
    EXPECT_EQ(w.mVideoColorRangeStatusLabel->text(), "SMPTE");
    EXPECT_EQ(w.mVideoDeepColorStatusLabel->text(), "Off");
    EXPECT_TRUE(w.mImageDviOutDeepColorLabel->isHidden());
    // Forced two channels whatever the register says; DVI carries no audio.
    EXPECT_EQ(w.mVideoHdmiChannelStatusLabel->text(), "2 Channels");
    EXPECT_EQ(w.mVideoHdmiChannelStatusLabel->styleSheet(), Black());
    EXPECT_EQ(w.mVideoProtocolStatusLabel->text(), "DVI");
    // The picture and the status row differ here: the row reports the forced setting, the picture
    // what a DVI output carries.
    EXPECT_EQ(w.mImageHdmiOutAudioChLabel->text(), "No Audio");
    EXPECT_EQ(w.mImageHdmiOutAudioChLabel->styleSheet(), Blue());
    EXPECT_EQ(w.mVideoAnalogChannelStatusLabel->text(), "Channel 7+8");
    // Analog setting n stands for channels 2n+1 and 2n+2, so 3 gives 7 on the left and 8 on the
    // right.
    EXPECT_EQ(w.mImageAudioLeftStatusLabel->text(), "Channel 7");
    EXPECT_EQ(w.mImageAudioRightStatusLabel->text(), "Channel 8");

    // HDMI audio Auto follows register 20 bit 5.
    Store({0, 0x1E, 0x0C, 0});
    // The registers are unchanged since the last poll, so the new text and colour come only from
    // the setting going from 0x0D to 0x0C.
    Poll();
    EXPECT_EQ(w.mVideoHdmiChannelStatusLabel->text(), "8 Channels");
    EXPECT_EQ(w.mVideoHdmiChannelStatusLabel->styleSheet(), Blue());
}

TEST_P(MubPanelTest, NoDecodeWhileTheConfigurationIsUnavailable)
{
    const auto& w = W();
    // These two registers would decode to 1080p60, so that text appearing below would show that
    // the panel decoded them anyway.
    SetRegister(15, 0x80);
    SetRegister(13, 0x41);
    mConverter.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
    // The refresh fails to read the block, and that has to switch the configuration off, disable
    // the controls and hide the status labels.
    mWindow->UpdateUi();
    EXPECT_FALSE(Probe().ConfigEnabled());
    EXPECT_NE(w.mImageSdiInFormatLabel->text(), "1080p60");
    EXPECT_FALSE(w.mVideoColorSpaceComboBox->isEnabled());
    EXPECT_TRUE(w.mImageSdiInFormatLabel->isHidden());
}

// ---- the decoding tables ----

// The SDI input as the panel decodes it from registers 13 and 15.
CMubStatus InputOf(uint8 reg13, uint8 reg15)
{
    // Covers registers 0 to 47. They start at zero, so only the two values set below carry an
    // input signal.
    uint8 registers[48] = {};
    registers[13] = reg13;
    registers[15] = reg15;
    return CMubStatus::ParseMub2(registers);
}

// The low four bits of register 13 pick the rate: 0x06 gives 24 and 0x07 gives 23.98. The text
// alone does not settle the 3G flag, since 0x41 and 0x40 both read 1080p60 and only the first sets
// it. Rate 15 in 0x6F falls back to 60.
TEST(MubTexts, SdiInputFormat)
{
    const struct
    {
        uint8 reg13, reg15;
        const char* text;
        bool sd, threeG;
    } cases[] = {
        {0x06, 0x80, "1080psf24", false, false},     {0x07, 0x80, "1080psf23.98", false, false},
        {0x02, 0x80, "1080i59.94", false, false},    {0x00, 0x80, "1080i60", false, false},
        {0x27, 0x80, "525i23.98", true, false},      {0x35, 0x80, "625i25", true, false},
        {0x41, 0x80, "1080p60", false, true},        {0x42, 0x80, "1080p59.94", false, true},
        {0x48, 0x80, "1080p50", false, true},        {0x40, 0x80, "1080p60", false, false},
        {0x1D, 0x80, "720p15", false, false},        {0x1E, 0x80, "720p14.98", false, false},
        {0x55, 0xC0, "2K2K1556psf25", false, false}, {0x76, 0xC0, "2K1080psf24", false, false},
        {0x6F, 0x80, "1080i60", false, false},
    };
    for (const auto& c : cases)
    {
        // Starts at the opposite of the expected value, so the check passes only if the function
        // writes the flag in both directions.
        bool sd = !c.sd;
        // Must start false for each row, because the function leaves it alone when the input is
        // not 3G. A caller has to reset it in the same way.
        bool threeG = false;
        EXPECT_EQ(MubPanel::GetVideoFormatMub(InputOf(c.reg13, c.reg15), sd, threeG), c.text);
        EXPECT_EQ(sd, c.sd) << c.text;
        EXPECT_EQ(threeG, c.threeG) << c.text;
    }
    // The 3G flag is only ever set, never cleared.
    bool sd = false;
    bool threeG = true;
    MubPanel::GetVideoFormatMub(InputOf(0x27, 0x80), sd, threeG);
    EXPECT_TRUE(threeG);
}

TEST(MubTexts, OutputStandardRateAndGeometry)
{
    // The twins differ only in codes 10 to 13, which a MUB2 reads as Native and a MUB3 as four
    // further standards.
    const char* const kMub2[16] = {"Native", "Native", "720p",   "1080p", "1080i",  "480i",
                                   "480p",   "576i",   "576p",   "WUXGA", "Native", "Native",
                                   "Native", "Native", "Native", "Native"};
    const char* const kMub3[16] = {"Native", "Native", "720p",   "1080p", "1080i", "480i",
                                   "480p",   "576i",   "576p",   "WUXGA", "UXGA",  "WSXGA+",
                                   "SXGA",   "XGA",    "Native", "Native"};
    // For codes 1 and 5 the number after ERROR is the code times 16, its value when placed in the
    // high four bits: 1 gives 16 and 5 gives 80.
    const char* const kGeometry3[16] = {
        "(?x?)",        "ERROR 16",     "(1280x720p)",  "(1920x1080p)",
        "(1920x1080i)", "ERROR 80",     "(720x480p)",   "(720x576i)",
        "(720x576p)",   "(1920x1200p)", "(1600x1200p)", "(1680x1050p)",
        "(1280x1024p)", "(1024x768p)",  "(?x?)",        "(?x?)"};
    // Codes 7 to 14 fall back to the text of code 0 here, while the frame rate combo box selects
    // nothing for code 7.
    const char* const kRates[16] = {"24/23.98", "24/23.98", "25",       "30/29.97",
                                    "48/47.95", "50",       "60/59.94", "24/23.98",
                                    "24/23.98", "24/23.98", "24/23.98", "24/23.98",
                                    "24/23.98", "24/23.98", "24/23.98", "VESA"};
    // Runs through all the values four bits can hold, so the fallback entries are checked along
    // with the named ones.
    for (int code = 0; code < 16; ++code)
    {
        EXPECT_EQ(MubPanel::OutputStandardText(code, false), kMub2[code]) << code;
        EXPECT_EQ(MubPanel::OutputStandardText(code, true), kMub3[code]) << code;
        EXPECT_EQ(MubPanel::GeometryTextMub3(code), kGeometry3[code]) << code;
        EXPECT_EQ(MubPanel::OutputFrameRateText(code), kRates[code]) << code;
    }
    const struct
    {
        int code;
        // The rows sit at the edges where the text changes: 3 still gives (1920x1200) and 4
        // already (1920x1080p), which lasts to 11. From 56 up to 63, the largest six-bit code, the
        // ends give no known size.
        const char* text;
    } geometry2[] = {
        {0, "(1920x1200)"},  {3, "(1920x1200)"},   {4, "(1920x1080p)"}, {11, "(1920x1080p)"},
        {12, "(1680x1050)"}, {19, "(1600x1200)"},  {20, "(1280x1024)"}, {31, "(1280x720p)"},
        {32, "(1024x768)"},  {39, "(720x576p)"},   {40, "(720x480p)"},  {47, "(720x576i)"},
        {48, "(720x480i)"},  {55, "(1920x1080i)"}, {56, "(?x?)"},       {63, "(?x?)"}};
    for (const auto& g : geometry2)
        EXPECT_EQ(MubPanel::GeometryTextMub2(g.code), g.text) << g.code;
}
} // namespace
