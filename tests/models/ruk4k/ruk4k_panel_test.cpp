// The RUK-4K panel in the real window against the simulated converter:
// every control's bytes and the read-back, the status of the input, the
// outputs and the HDR infoframe from register images, a converter that
// stops answering, and the developer Debug page.

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include "models/ruk4k/ruk4kblock.h"
#include "models/ruk4k/ruk4kpanel.h"
#include "panelrig.h"
#include "temporaryhome.h"

namespace
{
// The base is all zeros, unlike the factory block, whose byte 12 is 0x02. A row therefore lists
// every nonzero byte it expects on the wire.
Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    return WithBytes(Bytes(CRuk4k::kBlockSize, 0), bytes);
}

class Ruk4kPanelTest : public ModelPanelRig<Ruk4kPanel, CRuk4k>
{
protected:
    Ruk4kPanelTest() : ModelPanelRig(kRuk4KModuleType, "mRuk4kWidget") {}

    // The status registers the panel reads, cleared, then the row's.
    static Registers OnlyThese(const Registers& registers)
    {
        // The zeros go in first and the row's values after them, because the later entry for an
        // address wins. Clearing keeps one row's registers from reaching the next. Registers below
        // 16 are left alone, so a test that needs the version sets 1 and 2 itself.
        Registers all;
        for (uint32 address = 16; address < Ruk4kPanel::kStatusRegisterCount; ++address)
            all.push_back({address, 0});
        all.insert(all.end(), registers.begin(), registers.end());
        return all;
    }
};

TEST_F(Ruk4kPanelTest, ControlsWriteTheirBytes)
{
    Start();
    ASSERT_TRUE(Ready());
    // Each row names a control, the item to choose and the whole block expected, starting from the
    // zero block at the end. An item's index is often not its code: EDID item 10 sends 18, and
    // gamut item 1 sends colorimetry 3, shifted to 0x06. One 3G mode control drives two separate
    // bits, 0x01 for item 1 and 0x04 for item 2, and the EOTF control sets both the override mode
    // in byte 11 and the code in byte 12.
    ExpectEachControlWrites({{"mInputRGBRangeComboBox", 2, Wire({{1, 0x02}})},
                             {"mInputPreprocComboBox", 1, Wire({{1, 0x80}})},
                             {"mOutputColorSpaceComboBox", 3, Wire({{3, 0x30}})},
                             {"mOutputRGBRangeComboBox", 2, Wire({{3, 0x80}})},
                             {"mOutput2kCenterCutComboBox", 2, Wire({{3, 0x08}})},
                             {"mOutputEnablePtoPsFComboBox", 1, Wire({{3, 0x02}})},
                             {"mOutputFRCComboBox", 2, Wire({{4, 0x80}})},
                             {"mOutputMappingComboBox", 1, Wire({{4, 0x20}})},
                             {"mGenlockComboBox", 1, Wire({{4, 0x10}})},
                             {"mOutputDaFunctionComboBox", 1, Wire({{4, 0x08}})},
                             {"mOutput3GSDIModeComboBox", 2, Wire({{4, 0x04}})},
                             {"mOutputLFRComboBox", 1, Wire({{4, 0x02}})},
                             {"mOutput3GSDIModeComboBox", 1, Wire({{4, 0x01}})},
                             {"mAudioEmbedToSDIComboBox", 1, Wire({{7, 0x04}})},
                             {"mAudioSRCComboBox", 1, Wire({{7, 0x02}})},
                             {"mEDIDColorSpaceComboBox", 1, Wire({{10, 0x40}})},
                             {"mEDIDAudioChComboBox", 1, Wire({{10, 0x20}})},
                             {"mEDIDFormatComboBox", 10, Wire({{10, 18}})},
                             {"mEDIDFormatComboBox", 1, Wire({{10, 4}})},
                             {"mWcgSelectComboBox", 1, Wire({{11, 0x06}})},
                             {"mWcgSelectComboBox", 2, Wire({{11, 0x08}})},
                             {"mEotfSelectComboBox", 1, Wire({{11, 0x40}})},
                             {"mEotfSelectComboBox", 2, Wire({{11, 0x80}, {12, 0x02}})},
                             {"mEotfSelectComboBox", 3, Wire({{11, 0x80}, {12, 0x03}})}},
                            Wire({}));

    // "Auto" follows the input again and keeps the EOTF for the next override.
    mConverter.SetConfigBlock(0, 0, Wire({{11, 0x80}, {12, 0x03}}));
    // The block was changed behind the panel's back, so it has to be read in before the choice;
    // otherwise the panel would write from its old copy.
    mWindow->UpdateUi();
    Choose("mEotfSelectComboBox", 0);
    EXPECT_EQ(Stored(), Wire({{12, 0x03}}));
}

TEST_F(Ruk4kPanelTest, RefreshShowsWhatTheBlockHolds)
{
    struct Case
    {
        const char* name;
        Bytes block;
        const char* combo;
        int index; // -1: no item shown
    };
    // Codes that no item stands for are handled in different ways. Both link bits together (0x05)
    // and EDID code 19 show no item, while EDID code 5 falls back to the first. Colorimetry 1 is
    // shown as BT.709, and EOTF 1 under an HDR override as PQ. Without an override the stored EOTF
    // does not matter, and the control stays at item 0.
    const Case cases[] = {
        {"HD dual link", Wire({{4, 0x04}}), "mOutput3GSDIModeComboBox", 2},
        {"dual link and level B together", Wire({{4, 0x05}}), "mOutput3GSDIModeComboBox", -1},
        {"an EDID code without an item", Wire({{10, 19}}), "mEDIDFormatComboBox", -1},
        {"an EDID code the table lacks", Wire({{10, 5}}), "mEDIDFormatComboBox", 0},
        {"colorimetry BT.709", Wire({{11, 0x06}}), "mWcgSelectComboBox", 1},
        {"colorimetry code 1", Wire({{11, 0x02}}), "mWcgSelectComboBox", 1},
        {"HDR with EOTF 1", Wire({{11, 0x80}, {12, 0x01}}), "mEotfSelectComboBox", 2},
        {"no override, any EOTF", Wire({{12, 0x03}}), "mEotfSelectComboBox", 0},
    };
    Start();
    ASSERT_TRUE(Ready());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Storing the block straight in the converter avoids the controls, so only the refresh can
        // have moved the index.
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, c.block));
        mWindow->UpdateUi();
        EXPECT_EQ(Index(c.combo), c.index);
    }
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(Ruk4kPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    Start();
    ASSERT_TRUE(Ready());
    // The stored block has to be the factory one before it is copied below, since the expected
    // bytes build on it.
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    // Both audio bits are set in byte 7, which none of the listed keys touches, so this block
    // differs from the factory one whatever the row. Colorimetry 1 and EOTF 1 are in the list
    // although a refresh shows an item for them: in a preset they still count as values not
    // offered.
    other[7] = 0x06;
    ExpectPresetValuesLoadAsSaved({{"_inputRGBRange", 3},
                                   {"_outputRGBRange", 3},
                                   {"_output2kCenterCut", 3},
                                   {"_edidSampStr", 2},
                                   {"_edidFormat", 5},  // the table lacks it
                                   {"_edidFormat", 19}, // the table's, without an item
                                   {"_frc", 3},
                                   {"_colorimetry", 1},
                                   {"_hdrMode", 3},
                                   {"_Eotf", 1}},
                                  other);
}

TEST_F(Ruk4kPanelTest, StatusFromRegisterImages)
{
    // A row gives the register image, any settings the block must hold, and the text and colour of
    // the labels. The settings are needed because some labels depend on them too: the LFR label
    // names the link format that is set, and only at a rate such as 24 where it applies.
    struct Case
    {
        const char* name;
        Registers registers;
        std::function<void(CRuk4k&)> settings;
        std::vector<LabelExpect> expect;
        const char* led;
    };
    // 3840x2160p59.94 HDMI, 4:2:2, four 1080p59.94 3G-A links, PQ BT.2020
    // infoframe: x[0] 35400, max 1000, min 50.
    const Registers uhd = {{16, 0xB5},  {17, 0x44}, {20, 0xF2}, {21, 0x43}, {22, 0x15},
                           {80, 0x83},  {81, 0x02}, {83, 0x48}, {84, 0x8A}, {99, 0xE8},
                           {100, 0x03}, {101, 50},  {112, 0x82}};
    Registers noInfoFrame = uhd;
    // Appending works because the later entry for register 80 wins. 0x03 clears only the infoframe
    // flag in bit 7 and keeps the colorimetry code, so the metadata labels go blank while the HDR
    // text on the picture stays.
    noInfoFrame.push_back({80, 0x03});
    // The metadata is scaled for display: registers 83 and 84 give 0x8A48 = 35400, and 35400 /
    // 50000 is shown as 0.70800; the minimum luminance counts in steps of 0.0001, so 50 becomes
    // 0.0050. In the first row bit 7 of register 16 is clear, which overrules the raster, the
    // active outputs and the infoframe flag that are still set. The LED follows the input raster:
    // green for 576 lines, red for 1080, amber for UHD and off without an input.
    const Case cases[] = {
        {"no input",
         {{16, 0x00}, {17, 0x44}, {20, 0xF2}, {80, 0x83}},
         [](CRuk4k&) {},
         {{"mImageHdmiInProtocolLabel", "No Input", DarkRed()},
          {"mImageHdmiInFormatLabel", "", DarkRed()},
          {"mInputRGBRangeStatusLabel", "-------", DarkRed()},
          {"mImageSdiOut1FormatLabel", "", DarkRed()},
          {"mOutputColorSpaceStatusLabel", "-------", {}},
          {"mHdrStatusStatTag", "NO", DarkRed()},
          {"mMaxCllStatTag", "-----", DarkRed()},
          {"mImageHdrInStatusLabel", "", {}},
          {"mImageSdiOut2HdrLabel", "", {}},
          {"mEotfStatTag", "", {}}},
         "ledoff"},
        {"UHD with an infoframe",
         uhd,
         [](CRuk4k&) {},
         {{"mImageHdmiInProtocolLabel", "HDMI", Blue()},
          {"mImageHdmiInFormatLabel", "3840x2160p59.94", Blue()},
          {"mImageHdmiInColorSpaceLabel", "YCbCr 4:2:2", Blue()},
          {"mImageHdmiInBitDepthLabel", "Bits Per Pixel: 24", Blue()},
          {"mImagePcmAudioStatusLabel", "Audio: PCM", Blue()},
          {"mImageSdiOut3FormatLabel", "1920x1080p59.94 3G-A", Blue()},
          {"mOutput3GSDIModeStatusLabel", "Level A", Black()},
          {"mOutputLFRStatusLabel", "-------", Blue()},
          {"mHdrStatusStatTag", "YES", Blue()},
          {"mDigitalPrimariesX0StatTag", "0.70800", Blue()},
          {"mMaxDispMastLumStatTag", "1000", Blue()},
          {"mMinDispMastLumStatTag", "0.0050", Blue()},
          {"mImageHdrInStatusLabel", "PQ / BT.2020", Blue()},
          {"mImageSdiOut4HdrLabel", "PQ / BT.2020", Blue()},
          {"mExtColorStatTag", "BT.2020", Blue()}},
         "ledamber"},
        {"the infoframe gone, the input still there",
         noInfoFrame,
         [](CRuk4k&) {},
         {{"mHdrStatusStatTag", "NO", Blue()},
          {"mWhitePointYStatTag", "-----", Blue()},
          {"mImageHdrInStatusLabel", "PQ / BT.2020", Blue()}},
         "ledamber"},
        {"UHD at 24 shows the link format set",
         {{16, 0xA0}, {17, 0x44}, {20, 0x12}, {21, 0x43}},
         [](CRuk4k& b) { b.mOutputLFR = 1; },
         {{"mOutputLFRStatusLabel", "Dual 3.0 Gbps", Black()},
          {"mImageHdmiInFormatLabel", "3840x2160p24", Blue()}},
         "ledamber"},
        {"4:2:2 has one depth, a non-3G link no link text",
         {{16, 0xA4}, {17, 0x43}, {18, 0x10}, {20, 0x10}, {21, 0x43}, {22, 0x04}},
         [](CRuk4k&) {},
         {{"mImageHdmiInBitDepthLabel", "Bits Per Pixel: 24", Blue()},
          {"mImageSdiOut1FormatLabel", "1920x1080p50 ", Blue()},
          {"mImageSdiOut2FormatLabel", "Disabled", DarkRed()},
          {"mOutput3GSDIModeStatusLabel", "-------", Blue()}},
         "ledred"},
        {"PsF out at a rate PsF lacks, against the setting",
         {{16, 0xA5}, {17, 0x43}, {20, 0x1A}, {21, 0x43}, {22, 0x05}},
         [](CRuk4k&) {},
         {{"mImageSdiOut1FormatLabel", "1920x1080psfUnknown 3G-A", Blue()},
          {"mOutputEnablePtoPsFStatusLabel", "-------", Blue()}},
         "ledred"},
        {"SD input, outputs BT.601",
         {{16, 0x81}, {17, 0x01}, {20, 0x10}, {21, 0x01}, {22, 0x01}, {112, 0x00}},
         [](CRuk4k&) {},
         {{"mImageHdmiInFormatLabel", "576i50", Blue()},
          {"mImageSdiOut1HdrLabel", "SDR / BT.601", Blue()}},
         "ledgreen"},
        {"overrides and mapping against the settings",
         {{16, 0xB5}, {17, 0x44}, {19, 0x04}, {20, 0xF2}, {21, 0x43}, {22, 0x15}, {112, 0x82}},
         [](CRuk4k& b)
         {
             // Colorimetry 3 is BT.709, while register 112 reports BT.2020; the label must show
             // what the converter reports and not what was asked for.
             b.mColorimetry = 3;
             b.mOutputMapping = 0;
         },
         {{"mExtColorStatTag", "BT.2020", Black()},
          {"mEotfStatTag", "PQ", Blue()},
          {"mOutputMappingStatusLabel", "Quadrant", Blue()},
          {"mImageSdiOut2MappingStatusLabel", "Quad", Blue()}},
         "ledamber"},
        {"HD dual link reported as set",
         {{16, 0xB5}, {17, 0x43}, {20, 0x12}, {21, 0x43}, {22, 0x35}},
         [](CRuk4k& b) { b.mOutput3GHDDLEnable = 1; },
         {{"mOutput3GSDIModeStatusLabel", "2x1.5G-SDI", Black()},
          {"mImageSdiOut1FormatLabel", "1920x1080p59.94 HD-DL", Blue()}},
         "ledred"},
    };
    Start();
    ASSERT_TRUE(Ready());
    // The LED is an image and not a text, so it is compared in the callback. Passing OnlyThese
    // sends each row through the clearing step, without which the infoframe of one row would still
    // be there in the next.
    ExpectStatusRows<Case>(
        cases,
        [this](const Case& c)
        { EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), c.led)) << c.led; },
        OnlyThese);
}

TEST_F(Ruk4kPanelTest, ASilentConverterLeavesTheLastStatusAtOneTimeOutPerPoll)
{
    Start();
    ASSERT_TRUE(Ready());
    // A known status has to be on screen before the converter falls silent, or there would be
    // nothing to tell kept labels from labels never filled.
    Poll(OnlyThese({{16, 0x00}}));
    ASSERT_EQ(Label("mImageHdmiInProtocolLabel")->text(), "No Input");

    // Zero means that not even the next request gets an answer.
    mConverter.StopAnsweringAfter(0);
    for (int poll = 1; poll <= 2; ++poll)
    {
        const int timeOuts = mLink->ShortReadCount();
        Poll();
        // One more short read means that the poll gives up at its first failed read. Waiting out a
        // time-out for each further read would hold up the window on every poll. The second pass
        // shows that this holds for later polls too, and that the labels still do not change.
        EXPECT_EQ(mLink->ShortReadCount(), timeOuts + 1);
        EXPECT_EQ(Label("mImageHdmiInProtocolLabel")->text(), "No Input");
        EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), "ledoff"));
    }
}

using Ruk4kDebugPageTest = WithTemporaryHome<Ruk4kPanelTest>;

// The dumps are written to files, so this test runs with a temporary home and leaves the user's
// own alone.
TEST_F(Ruk4kDebugPageTest, VersionPlaceholderTextAndDumps)
{
    Start(kDeveloperMode);
    ASSERT_TRUE(Ready());
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 8);

    Poll(OnlyThese({{1, 2}, {2, 17}}));
    // The version is read only while the Debug page is in front, so the first poll leaves the
    // label at 0.0 although the registers already hold the values.
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "0.0") << "not the current page";
    tabs->setCurrentIndex(7);
    // Changing the page does not fill the label by itself here; the next poll does, joining
    // register 1 and register 2 as "2.17".
    Poll(OnlyThese({{1, 2}, {2, 17}}));
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "2.17");

    // The second press proves that the text is replaced and not added to.
    for (int press = 0; press < 2; ++press)
    {
        Find<QPushButton>("mRuk4kDebugUpdatePushButton")->click();
        EXPECT_EQ(Find<QTextEdit>("mRuk4kDebugTextEdit")->toPlainText(), "Debug SDI Payload 3");
    }

    ExpectCommandLogDumps("ruk4k", QStringLiteral("<span class=\"cmd\">0x80</span>"),
                          "mRuk4kDebugDumpHtml", "mRuk4kDebugDumpTxt");
}

TEST_F(Ruk4kPanelTest, BelowDeveloperModeTheDebugPageIsGone)
{
    Start(kManufacturingMode);
    ASSERT_TRUE(Ready());
    // One page fewer than in developer mode. The Debug page is the last, at index 7, so taking it
    // out does not shift the index of the others.
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 7);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->currentIndex(), 0);
}
} // namespace
