// The PAV-3G panel in the real window against the simulated converter:
// controls filled from the block, every control writing the block at once,
// the read-back shown, the guards, and the status decoding.

#include <QComboBox>

#include "models/pav3g/pav3gblock.h"
#include "models/pav3g/pav3gpanel.h"
#include "panelrig.h"

namespace
{
// Drives the PAV-3G panel in the main window and checks it in three directions: block bytes shown
// in the combo boxes, picks in the boxes written to the converter, and status registers turned
// into label texts, colours and icons. A test first prepares the converter if it needs special
// bytes or behaviour, then calls Start to build the window and Ready to confirm the connection.
// After that it acts through Choose, Poll or UpdateUi and looks at the converter, the block or the
// widgets. Controls are found by object name, so renaming a widget breaks these tests at run time,
// not when compiling.
class PavPanelTest : public ModelPanelRig<Pav3gPanel, CPav>
{
protected:
    PavPanelTest() : ModelPanelRig(kPav3GModuleType, "mPavWidget") {}
};

// A block of another class on the PAV-3G's row.
class COtherBlock : public CConfigBlockIF
{
public:
    using CConfigBlockIF::CConfigBlockIF;
    void ClearToFactoryDefaults() override {}
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    // Returns the byte count on success and 0 on failure, turning round the protocol's result,
    // where 0 means success.
    int StreamIn(const CCommProtocol& protocol) override
    {
        return protocol.ReadConfigData(mFPGAID, mBlockID, mData, 4) == 0 ? 4 : 0;
    }
    // Passes the protocol's own result on unchanged, unlike StreamIn.
    int StreamOut(CCommProtocol& protocol) const override
    {
        return protocol.WriteConfigData(mFPGAID, mBlockID, mData, 4);
    }
    // Four bytes, the same size as the PAV-3G's block, so the converter's block can be read into
    // it although its class is different.
    uint8 mData[4] = {};
};

// All fourteen setting controls, used where the whole panel has to be enabled or disabled
// together.
const char* const kCombos[] = {
    "mInputColorSpaceComboBox",   "mInputBitDepthComboBox",  "mInputColorRangeComboBox",
    "mInputVideoFormatComboBox",  "mInput3gbModeComboBox",   "mInputForceSingleComboBox",
    "mOutputColorSpaceComboBox",  "mOutputBitDepthComboBox", "mOutputColorRangeComboBox",
    "mOutputProtocolComboBox",    "mOutput2xHDComboBox",     "mOutput2kCenterCutComboBox",
    "mOutputAnalogAudioComboBox", "mOutputHdmiAudioComboBox"};

TEST_F(PavPanelTest, ControlsShowTheConvertersBlock)
{
    // Set before Start so that the first read after connecting finds it. 0x66 is scan 2, colour 1,
    // depth 2 and range 1; 0x05 is 3G-B mode 1 with single link forced; 0xB9 is protocol 1, format
    // 2, depth 3 and range 2; 0x3E is HDMI audio 2, analog pair 3, channel 1 and centre cut off.
    // Input depth 2 is item 1, since that box has no item for wire value 1.
    mConverter.SetConfigBlock(0, 0, {0x66, 0x05, 0xB9, 0x3E});
    Start();
    ASSERT_TRUE(Ready());
    const std::pair<const char*, int> expected[] = {
        {"mInputVideoFormatComboBox", 2},  {"mInputBitDepthComboBox", 1},
        {"mInputColorSpaceComboBox", 1},   {"mInputColorRangeComboBox", 1},
        {"mInput3gbModeComboBox", 1},      {"mInputForceSingleComboBox", 1},
        {"mOutputColorSpaceComboBox", 2},  {"mOutputBitDepthComboBox", 3},
        {"mOutputColorRangeComboBox", 2},  {"mOutputProtocolComboBox", 1},
        {"mOutput2xHDComboBox", 1},        {"mOutput2kCenterCutComboBox", 0},
        {"mOutputAnalogAudioComboBox", 3}, {"mOutputHdmiAudioComboBox", 2}};
    for (const auto& [combo, index] : expected)
        EXPECT_EQ(Index(combo), index) << combo;
    for (const char* combo : kCombos)
        EXPECT_TRUE(Find(combo)->isEnabled()) << combo;
    // isHidden() tells whether the label itself was hidden; isVisible() would also depend on its
    // parents being on screen.
    EXPECT_FALSE(Label("mImageHdmiProtocolLabel")->isHidden());
    EXPECT_FALSE(Label("mOutputProtocolStatusLabel")->isHidden());
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());

    // Values no item stands for leave their box without a current item.
    mConverter.SetConfigBlock(0, 0, {0x10, 0x00, 0xC0, 0x03});
    mWindow->UpdateUi();
    // Input depth 1, output range 3 and HDMI audio 3 have no item. The last byte, 0x03, leaves bit
    // 5 clear, so the centre cut box moves to item 1, on.
    EXPECT_EQ(Index("mInputBitDepthComboBox"), -1);
    EXPECT_EQ(Index("mOutputColorRangeComboBox"), -1);
    EXPECT_EQ(Index("mOutputHdmiAudioComboBox"), -1);
    EXPECT_EQ(Index("mOutput2kCenterCutComboBox"), 1);
}

TEST_F(PavPanelTest, EveryControlWritesTheBlockAtOnce)
{
    // Each row is a box, the item picked and the block expected on the converter. The bytes hold
    // one field's bits alone, so a row must begin from the zero block: after scan 3, the depth row
    // expects 0x20 and not 0x23. Input depth skips wire value 1, while output depth uses the item
    // index as it is, so item 2 is 0x20 there.
    const std::vector<ControlWrite> cases = {
        {"mInputVideoFormatComboBox", 0, {0, 0, 0, 0}}, // the item already shown
        {"mInputVideoFormatComboBox", 3, {0x03, 0, 0, 0}},
        {"mInputBitDepthComboBox", 1, {0x20, 0, 0, 0}}, // "10 Bit" is 2 on the wire
        {"mInputBitDepthComboBox", 2, {0x30, 0, 0, 0}},
        {"mInputColorSpaceComboBox", 2, {0x08, 0, 0, 0}},
        {"mInputColorRangeComboBox", 1, {0x40, 0, 0, 0}},
        {"mInput3gbModeComboBox", 2, {0, 0x02, 0, 0}},
        {"mInputForceSingleComboBox", 1, {0, 0x04, 0, 0}},
        {"mOutputColorSpaceComboBox", 3, {0, 0, 0x0C, 0}},
        {"mOutputBitDepthComboBox", 2, {0, 0, 0x20, 0}},
        {"mOutputColorRangeComboBox", 2, {0, 0, 0x80, 0}},
        {"mOutputProtocolComboBox", 2, {0, 0, 0x02, 0}},
        {"mOutput2xHDComboBox", 1, {0, 0, 0, 0x10}},
        {"mOutput2kCenterCutComboBox", 0, {0, 0, 0, 0x20}}, // "Off" sets the inverted bit
        {"mOutputAnalogAudioComboBox", 1, {0, 0, 0, 0x04}},
        {"mOutputHdmiAudioComboBox", 2, {0, 0, 0, 0x02}},
    };
    Start();
    ASSERT_TRUE(Ready());
    ExpectEachControlWrites(cases, {0, 0, 0, 0});
}

TEST_F(PavPanelTest, PanelShowsWhatTheConverterKept)
{
    // This converter refuses DVI and keeps HDMI.
    mConverter.SetBlockWriteHook(
        [](CSimConverter& sim, uint8, uint8)
        {
            // Protocol value 2 in the low two bits of byte 2 becomes 1, and the other six bits
            // stay as written.
            Bytes block = sim.ConfigBlock(0, 0);
            if ((block[2] & 3) == 2)
                block[2] = uint8((block[2] & ~3) | 1);
            sim.SetConfigBlock(0, 0, block);
        });
    Start();
    ASSERT_TRUE(Ready());
    Choose("mOutputProtocolComboBox", 2);
    // The pick sends 2 and the converter keeps 1. The box and the block member must both end at 1,
    // which needs a read after the write; a panel that trusted its own pick would still show 2.
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes({0, 0, 0x01, 0}));
    EXPECT_EQ(Index("mOutputProtocolComboBox"), 1);
    EXPECT_EQ(ConnectedBlock()->mOutputVideoMode, 1);
}

TEST_F(PavPanelTest, ControlsDoNothingWithoutTheirConverter)
{
    Start();
    ASSERT_TRUE(Ready());
    mWindow->Disconnect();
    ASSERT_FALSE(Probe().CmdEngine()->isConnected());
    // Counted after connecting and disconnecting, so that just the pick below can change it.
    const size_t writes = BlockWrites();
    Choose("mOutputAnalogAudioComboBox", 2);
    EXPECT_EQ(BlockWrites(), writes);
    // The window may or may not keep its block after disconnecting. If one is still there, the
    // pick must not have changed it.
    if (CPav* block = ConnectedBlock())
    {
        EXPECT_EQ(block->mOutputAnalogAudio, 0);
    }
}

TEST_F(PavPanelTest, ControlsDoNothingWithABlockOfAnotherClass)
{
    Start<COtherBlock>();
    // Confirms that the window really holds the other class; otherwise the unchanged write count
    // below would prove nothing.
    ASSERT_NE(dynamic_cast<COtherBlock*>(Probe().ConfigBlock()), nullptr);
    const size_t writes = BlockWrites();
    Choose("mOutputAnalogAudioComboBox", 2);
    Choose("mInputBitDepthComboBox", 1);
    EXPECT_EQ(BlockWrites(), writes);
    mWindow->UpdateUi(); // no decode of a block that is not a PAV-3G's
}

TEST_F(PavPanelTest, FailedReadBackDisablesThePanel)
{
    Start();
    ASSERT_TRUE(Ready());
    RefreshWithTheBlockReadRefused();
    // After a refused read the panel no longer knows the converter's settings, so every control is
    // disabled to keep a pick from writing a block built on old values.
    for (const char* combo : kCombos)
        EXPECT_FALSE(Find(combo)->isEnabled()) << combo;
    EXPECT_TRUE(Label("mImageSdiIn1FormatLabel")->isHidden());
    EXPECT_TRUE(Label("mInputColorSpaceStatusLabel")->isHidden());
    EXPECT_FALSE(Label("mImageSdiIn1aLabel")->isHidden()); // captions stay

    // Recovery needs no new connection: the next refresh that can read the block enables the
    // controls and shows the status labels again.
    mConverter.ClearFaults();
    mWindow->UpdateUi();
    EXPECT_TRUE(Find("mOutputHdmiAudioComboBox")->isEnabled());
    EXPECT_FALSE(Label("mImageSdiIn1FormatLabel")->isHidden());
}

TEST_F(PavPanelTest, StatusDecodesRegistersIntoTextsColoursAndIcons)
{
    // One row of the status table: the registers the poll finds, settings changed in the block
    // beforehand, and what the labels and the LED must then show. Registers a row does not list
    // count as zero, which is why the empty row reads as no video.
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint32, uint8>> registers;
        // Needed because some labels depend on the block as well as on the registers.
        std::function<void(CPav&)> settings;
        std::vector<LabelExpect> expect;
        const char* led;
        // 1 expects the crop label shown, 0 expects it hidden.
        int cropShown;  // -1: not checked
        int rangeShown; // -1: not checked
    };
    // The crop label joins two parts. The channel appears in 2xHD mode, bit 0x40 of register 12,
    // and the crop state appears with a 2K or 1556-line raster. So 0x50 with a 2K raster gives
    // "Ch2 Crop-On", 0x40 without one gives "Ch1", 1556 lines alone give "Crop-Off", and plain
    // 1080p60 hides the label. In register 10 the low digit picks the rate: 0xD6 and 0xE6 both
    // read 24, and 0x82 reads 59.94.
    const Case cases[] = {
        {"no video",
         {},
         [](CPav&) {},
         {{"mImageSdiIn1FormatLabel", "No Video", DarkRed()},
          {"mImageSdiIn2FormatLabel", "No Video", DarkRed()},
          {"mImageHdmiOutFormatLabel", "No Video", DarkRed()},
          {"mImageSdiIn1EnabledLabel", "3Gb Enabled", {}},
          {"mImageSdiIn2EnabledLabel", "Link Disabled", {}},
          {"mInput3gbModeStatusLabel", "DualLink", Blue()},
          {"mInputColorSpaceStatusLabel", "YCbCr", Blue()},
          {"mInputColorRangeStatusLabel", "SMPTE", Black()},
          {"mOutputColorSpaceStatusLabel", "422 YCbCr", DarkRed()},
          {"mOutputProtocolStatusLabel", "DVI", DarkRed()},
          {"mOutput2xHDStatusLabel", "---", Black()},
          {"mOutput2kCenterCutStatusLabel", "---", Black()}},
         "ledoff",
         0,
         0},
        {"force single link with settings forced",
         {},
         [](CPav& b)
         {
             b.mInputForceSingleLink = 1;
             // A setting that is no longer automatic turns its status label black. The text still
             // comes from the registers: "422 YCbCr" is the same as in the row before, where it
             // was dark red.
             b.mOutputVideoFormat = 2;
             b.mInput3G_BMode = 1;
         },
         {{"mImageSdiIn2FormatLabel", "---", DarkRed()},
          {"mImageSdiIn2EnabledLabel", "Force Disabled", {}},
          {"mInputForceSingleStatusLabel", "On", Black()},
          {"mInput3gbModeStatusLabel", "DualLink", Black()},
          {"mOutputColorSpaceStatusLabel", "422 YCbCr", Black()},
          {"mImageHdmiOutColorSpaceLabel", "422 YCbCr", Black()}},
         "ledoff",
         -1,
         -1},
        {"video on both links without the dual-link bit",
         {{8, 0xCC}, {9, 0x20}, {10, 0x82}},
         [](CPav&) {},
         {{"mImageSdiIn1FormatLabel", "1080i59.94", Blue()},
          {"mImageSdiIn2FormatLabel", "Video Mismatch", Blue()},
          {"mImageHdmiOutFormatLabel", "1080i59.94", Blue()},
          {"mInputVideoFormatStatusLabel", "Interlaced", Blue()}},
         "ledgreen",
         -1,
         -1},
        {"dual link",
         {{8, 0xCC}, {9, 0x40}, {10, 0x80}, {12, 0x80}},
         [](CPav&) {},
         {{"mImageSdiIn1FormatLabel", "1080p60", Blue()},
          {"mImageSdiIn2FormatLabel", "1080p60", Blue()},
          {"mImageSdiIn1EnabledLabel", "Dual Link", {}},
          {"mImageSdiIn2EnabledLabel", "Dual Link", {}},
          {"mInput3gbModeStatusLabel", "---", Blue()}},
         "ledgreen",
         0,
         -1},
        {"2K PsF in 2xHD mode on channel 2 with centre cut",
         {{8, 0xC0}, {9, 0x30}, {10, 0xE6}, {12, 0x50}},
         [](CPav& b) { b.mOutput2xHDChannel = 1; },
         {{"mImageSdiIn1FormatLabel", "2K1080psf24", Blue()},
          {"mImageHdmiOutFormatLabel", "2K1080p24", Blue()},
          {"mImageHdmi2kCropLabel", "Ch2 Crop-On", {}},
          {"mOutput2xHDStatusLabel", "Channel 2", Black()},
          {"mOutput2kCenterCutStatusLabel", "On", Black()},
          {"mInput3gbModeStatusLabel", "2xHD", Blue()},
          {"mImageSdiIn1EnabledLabel", "3Gb Enabled", {}},
          {"mInputVideoFormatStatusLabel", "PsF", Blue()}},
         "ledgreen",
         1,
         -1},
        {"1556 lines: no scan letter on the output",
         {{8, 0xC0}, {10, 0xD6}, {12, 0x80}},
         [](CPav&) {},
         {{"mImageHdmiOutFormatLabel", "155624", Blue()},
          {"mImageSdiIn1FormatLabel", "1556p24", Blue()},
          {"mImageHdmi2kCropLabel", "Crop-Off", {}},
          {"mImageSdiIn1EnabledLabel", "Link Enabled", {}}},
         "ledgreen",
         1,
         -1},
        {"2xHD without a 2K raster",
         {{8, 0xC0}, {10, 0x80}, {12, 0x40}},
         [](CPav&) {},
         {{"mImageHdmi2kCropLabel", "Ch1", {}}, {"mOutput2xHDStatusLabel", "Channel 1", Black()}},
         "ledgreen",
         1,
         -1},
        {"rate codes without a rate of their own read 60",
         {{8, 0xC0}, {10, 0x99}},
         [](CPav&) {},
         {{"mImageHdmiOutFormatLabel", "720p60", Blue()},
          {"mImageSdiIn1FormatLabel", "720p60", Blue()}},
         "ledgreen",
         -1,
         -1},
        {"444 RGB output with its range",
         {{8, 0xC0}, {10, 0x80}, {11, 0x5E}},
         [](CPav&) {},
         {{"mOutputColorSpaceStatusLabel", "444 RGB", Blue()},
          {"mImageHdmiOutColorRangeLabel", "Full", Blue()},
          {"mOutputBitDepthStatusLabel", "20/30 Bit", Blue()},
          {"mImageHdmiBitDepthLabel", "20/30 Bit", Blue()},
          {"mOutputProtocolStatusLabel", "HDMI", Blue()},
          {"mImageHdmiProtocolLabel", "HDMI", Blue()},
          {"mOutputHdmiAudioStatusLabel", "8 Channel", Blue()},
          {"mImageHdmiOutAudioChLabel", "8 Channel", Blue()}},
         "ledgreen",
         -1,
         1},
        {"amber LED and analog pair 5+6",
         {{8, 0xF0}, {12, 0x02}},
         [](CPav&) {},
         {{"mOutputAnalogAudioStatusLabel", "Ch 5+6", Black()},
          {"mImageAudioRightStatusLabel", "Channel 6", Black()},
          {"mImageAudioLeftStatusLabel", "Channel 5", Black()}},
         "ledamber",
         -1,
         -1},
        {"red LED", {{8, 0xD0}}, [](CPav&) {}, {}, "ledred", -1, -1},
        {"LED state without video on link A", {{8, 0x30}}, [](CPav&) {}, {}, "ledoff", -1, -1},
    };
    Start();
    ASSERT_TRUE(Ready());
    ExpectStatusRows<Case>(
        cases,
        [this](const Case& c)
        {
            // Register 8 carries the LED state beside the link A video bits: 0xC0 is green, 0xD0
            // red and 0xF0 amber. 0x30 has the amber bits but no video on link A, so the LED stays
            // off.
            EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), c.led));
            if (c.cropShown >= 0)
            {
                EXPECT_EQ(!Label("mImageHdmi2kCropLabel")->isHidden(), c.cropShown == 1);
            }
            if (c.rangeShown >= 0)
            {
                EXPECT_EQ(!Label("mImageHdmiOutColorRangeLabel")->isHidden(), c.rangeShown == 1);
            }
        });
}

TEST_F(PavPanelTest, CropLabelFollowsTheProtocolText)
{
    Start();
    ASSERT_TRUE(Ready());
    // Register 10 gives a 2K raster and register 12 the centre cut, so the crop label is shown in
    // both polls with the same text. Just bit 0x08 of register 11 changes, which switches the
    // protocol text from "HDMI" to "DVI".
    Poll({{8, 0xC0}, {10, 0xE0}, {11, 0x08}, {12, 0x10}});
    QLabel* protocol = Label("mImageHdmiProtocolLabel");
    QLabel* crop = Label("mImageHdmi2kCropLabel");
    // Kept before the second poll moves the label. Positions are compared with each other and not
    // with fixed pixels, since text widths depend on the font.
    const int hdmiX = crop->x();
    EXPECT_GT(hdmiX, protocol->x());
    Poll({{8, 0xC0}, {10, 0xE0}, {11, 0x00}, {12, 0x10}}); // "DVI" is narrower
    EXPECT_LT(crop->x(), hdmiX);
    // The crop label moves left with the shorter text but must still start to the right of the
    // protocol label's left edge.
    EXPECT_GT(crop->x(), protocol->x());
}
} // namespace
