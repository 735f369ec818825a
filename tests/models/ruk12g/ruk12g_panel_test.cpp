// The RUK-12G panel in the real window against the simulated converter:
// each control's bytes with the audio routing rules and the EDID code
// table, refreshes that never write, the status of the input, outputs,
// audio and HDR infoframe from register tables, the diagnostics latch, the
// pages by run mode and the FPGA probe around the Update button.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "discovery/updatethreads.h"
#include "models/common/widgetmailboxcontrols.h"
#include "models/ruk12g/ruk12gblock.h"
#include "models/ruk12g/ruk12gpanel.h"
#include "panelrig.h"
#include "twelvegsim.h"

namespace
{
// Builds a full block of zeros with the given {position, value} bytes set. Expectations compare
// whole blocks, so a control that also disturbs a byte it does not own fails the test.
Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    return WithBytes(Bytes(CRuk12G::kBlockSize, 0), bytes);
}

// Drives the panel through its widgets and compares two ends: the block the simulated converter
// stores, and the labels the panel shows after a poll. Settings travel by Show and Choose, status
// by Poll with a register list.
class Ruk12GPanelTest : public ModelPanelRig<Ruk12GPanel, CRuk12G>
{
protected:
    // The FPGA of the converter without the model's own status, so that
    // each test sets the registers it shows.
    Ruk12GPanelTest() : ModelPanelRig(kRuk12GModuleType, "mRuk12GWidget")
    {
        SimTwelveG::AttachFpga(mConverter, CRuk12G::kBlockSize, [](CSimConverter&) {});
    }

    // The block as the converter holds it, read back into the panel.
    void Show(const Bytes& wire)
    {
        // The block goes straight into the converter, not through the panel, so it does not count
        // in BlockWrites. A failed assertion here ends only this helper; the calling test runs on.
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, wire));
        mWindow->UpdateUi();
    }

    // The status registers a test shows; the others read 0.
    static Registers StatusImage(const Registers& registers)
    {
        // The zeros clear what an earlier row left in the same converter. The row's own registers
        // are appended last, so that they override the zero listed for the same address.
        Registers all;
        for (uint32 address = 16; address < 32; ++address)
            all.push_back({address, 0});
        for (uint32 address = 80; address < 110; ++address)
            all.push_back({address, 0});
        all.push_back({CRuk12G::kLatchAddress, 0});
        all.insert(all.end(), registers.begin(), registers.end());
        return all;
    }

    // One status case: the registers the converter reports, the settings the block holds at that
    // moment, and the labels and lock light expected from the two together.
    struct StatusRow
    {
        const char* name;
        Registers registers;
        // Applied on top of factory defaults. Settings matter to a status row because some labels
        // change colour when the user chose the value himself, such as black for a chosen RGB
        // output.
        std::function<void(CRuk12G&)> settings;
        std::vector<LabelExpect> expect;
        // Image of the lock light. In these rows it follows the low three bits of register 24: 1
        // is green, 2 amber, 4 blue and 5 off. For example 0x8A ends in 010, so amber. Without an
        // input it is off even at 2.
        const char* led;
    };
    // For rows that need no settings beyond the factory defaults already loaded.
    static void Factory(CRuk12G&) {}

    CFpgaProbe::State ProbeState() const { return ConnectedBlock()->mProbe.GetState(); }
    template <class T = QWidget> T* W(const char* name) const { return Find<T>(name); }
};

// Rows give a control, the item to choose and the whole block that must result from an all-zero
// one. Some items set two fields at once: transfer function item 2 writes 0x90, which is HDR mode
// 2 (0x80) with EOTF 2 (0x10), while item 1 writes mode 1 alone, 0x40.
TEST_F(Ruk12GPanelTest, ControlsWriteTheirBytes)
{
    StartReady();
    ExpectEachControlWrites({{"mInputRGBRangeComboBox", 2, Wire({{0, 0x02}})},
                             {"mInputPreprocComboBox", 1, Wire({{0, 0x40}})},
                             {"mSetEDIDAudioComboBox", 1, Wire({{1, 0x20}})},
                             {"mEDIDColorSpaceComboBox", 1, Wire({{1, 0x40}})},
                             {"mOutputColorSpaceComboBox", 3, Wire({{2, 0x30}})},
                             {"mOutputRGBRangeComboBox", 2, Wire({{2, 0x80}})},
                             {"mOutput2kCenterCutComboBox", 2, Wire({{2, 0x08}})},
                             {"mOutputPtoPsFComboBox", 1, Wire({{2, 0x02}})},
                             {"mOutput3GSDIModeComboBox", 1, Wire({{3, 0x01}})},
                             {"mOutputBitDepthComboBox", 3, Wire({{3, 0x0C}})},
                             {"mGenlockComboBox", 1, Wire({{3, 0x10}})},
                             {"mOutputFRCComboBox", 2, Wire({{10, 0x02}})},
                             {"mWcgSelectComboBox", 1, Wire({{11, 0x03}})},
                             {"mWcgSelectComboBox", 2, Wire({{11, 0x04}})},
                             {"mEotfSelectComboBox", 1, Wire({{11, 0x40}})},
                             {"mEotfSelectComboBox", 2, Wire({{11, 0x90}})},
                             {"mEotfSelectComboBox", 3, Wire({{11, 0x98}})},
                             {"mAudioEmbedToSDIComboBox", 1, Wire({{6, 0x04}})},
                             {"mAudioPCMAudioComboBox", 1, Wire({{8, 0x80}})},
                             {"mAudioPCMAudioComboBox_2", 1, Wire({{8, 0x40}})},
                             {"mAnalogAudioChannelsComboBox", 3, Wire({{8, 0x03}})},
                             // Analog alone: only the mapped pair (1+2) carries it.
                             {"mAudioInputSelectComboBox", 1, Wire({{6, 0xE0}, {8, 0x08}})},
                             {"mAudioInputSelectComboBox", 2, Wire({{8, 0x08}})},
                             {"mAudioInputSelectComboBox", 3, Wire({{6, 0xF0}})},
                             {"mInputHdmiFreezeComboBox", 1, Wire({{0, 0x80}})},
                             {"mAudioMute12ComboBox", 1, Wire({{6, 0x10}})},
                             {"mAudioMute34ComboBox", 1, Wire({{6, 0x20}})},
                             {"mAudioMute56ComboBox", 1, Wire({{6, 0x40}})},
                             {"mAudioMute78ComboBox", 1, Wire({{6, 0x80}})}},
                            Wire({}));

    // Auto hands the transfer function back to the converter but keeps it.
    Show(Wire({{11, 0x98}}));
    // Only the two mode bits are cleared: 0x98 is mode 2 with EOTF 3, and 0x18 leaves EOTF 3 in
    // place, so the earlier choice is not lost.
    Choose("mEotfSelectComboBox", 0);
    EXPECT_EQ(Stored(), Wire({{11, 0x18}}));

    // The rate conversion radio pair writes once per choice.
    const size_t writes = BlockWrites();
    // Clicking one radio button also unchecks the other, so two buttons change state. Counting the
    // writes makes sure the pair does not send the block twice.
    W<QRadioButton>("mAudioHDMIConvRadio2")->click();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[6], 0x02);
    W<QRadioButton>("mAudioHDMIConvRadio1")->click();
    EXPECT_EQ(BlockWrites(), writes + 2);
    EXPECT_EQ(Stored()[6], 0x00);
}

// The list order of the EDID formats differs from the order of their codes, so the table is
// checked in both directions: item to code by writing, code to item by showing a block.
TEST_F(Ruk12GPanelTest, EdidFormatCodesBothWays)
{
    StartReady();
    // Position is the item in the list, value is the code in the low five bits of byte 1. Item 14
    // has code 13, for example. A new item needs its code at the same position here.
    const int codes[Ruk12GPanel::kEdidFormatCount] = {0,  4,  6,  7,  9,  19, 20, 21, 10, 12, 22,
                                                      23, 24, 25, 13, 15, 26, 27, 28, 16, 18};
    std::vector<ControlWrite> rows;
    for (int index = 0; index < Ruk12GPanel::kEdidFormatCount; ++index)
        rows.emplace_back("mSetEDIDComboBox", index, Wire({{1, uint8(codes[index])}}));
    // Starting from 0x1F, with the five code bits set, shows that the old code is replaced and not
    // merged: choosing code 4 must leave 0x04.
    ExpectEachControlWrites(rows, Wire({{1, 0x1F}}));

    // Codes no item has show Auto; a refresh never writes.
    const size_t writes = BlockWrites();
    for (const int code : {1, 3, 5, 8, 11, 14, 17, 29, 31})
    {
        Show(Wire({{1, uint8(code)}}));
        EXPECT_EQ(Index("mSetEDIDComboBox"), 0) << code;
    }
    // A code that does have an item moves the list away from Auto again, so the checks above did
    // not pass merely because refreshes had stopped.
    Show(Wire({{1, 13}}));
    EXPECT_EQ(Find<QComboBox>("mSetEDIDComboBox")->currentText(), "2048x1080p50");
    EXPECT_EQ(BlockWrites(), writes);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(Ruk12GPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartReady();
    ASSERT_TRUE(RevertToFactorySettings());
    // A second block to load over. It differs from the factory one in the analog map, byte 8,
    // which none of the listed keys sets.
    Bytes other = Stored();
    other[8] = 0x03;
    // Being readable on the wire does not make a value acceptable in a preset. Colorimetry 1 shows
    // as BT.709 on a refresh, yet the panel itself writes 3 for that item, so a stored 1 counts as
    // not offered. The same goes for EOTF 1.
    ExpectPresetValuesLoadAsSaved({{"_inCtrlColorRange", 3},
                                   {"_outCtrlEDIDOverride", 5}, // no item has it
                                   {"_outCtrlEDIDOverride", 29},
                                   {"_outCtrlColorRange", 3},
                                   {"_outCtrl4k2kCrop", 3},
                                   {"_frc", 3},
                                   {"_colorimetry", 1},
                                   {"_hdrMode", 3},
                                   {"_Eotf", 1}},
                                  other);
}

// The audio input list has no field of its own. It is worked out from the mute bits in byte 6 and
// the analog enable (0x08) in byte 8, while the low bits of byte 8 hold the channel map. Choosing
// an input or a map therefore has to keep the two bytes in step.
TEST_F(Ruk12GPanelTest, AnalogMapFollowsTheAudioInput)
{
    StartReady();
    // "Analog" with the map at Ch 5+6: pair 3 alone carries it.
    Show(Wire({{8, 0x02}}));
    Choose("mAudioInputSelectComboBox", 1);
    // Map 2 is the third pair, whose mute bit is 0x40. The other three mutes give 0x10 + 0x20 +
    // 0x80 = 0xB0, and byte 8 becomes the enable 0x08 plus map 2.
    EXPECT_EQ(Stored(), Wire({{6, 0xB0}, {8, 0x0A}}));
    EXPECT_EQ(Index("mAudioInputSelectComboBox"), 1);

    // Each case starts from a block, chooses a map and expects a number of writes, a final block
    // and an input choice that has not changed. In the last case map 3 opens the fourth pair
    // (0x80) and mutes the first again, so 0xE0 turns into 0x70.
    struct
    {
        const char* name;
        Bytes before;
        int map;
        size_t writes;
        Bytes after;
        int shown;
    } cases[] = {
        // Analog off: the map is written once and nothing else changes.
        {"none", Wire({{6, 0xF0}}), 1, 1, Wire({{6, 0xF0}, {8, 0x01}}), 3},
        // Analog with HDMI: the map, then the same unmuted pairs again.
        {"analog and HDMI", Wire({{8, 0x08}}), 2, 2, Wire({{8, 0x0A}}), 2},
        // Analog alone: the muted pairs follow the new map.
        {"analog", Wire({{6, 0xE0}, {8, 0x08}}), 3, 2, Wire({{6, 0x70}, {8, 0x0B}}), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Show(c.before);
        // Counted after Show and before the choice, so that the difference is what this one choice
        // sent.
        const size_t writes = BlockWrites();
        Choose("mAnalogAudioChannelsComboBox", c.map);
        EXPECT_EQ(BlockWrites(), writes + c.writes);
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(Index("mAudioInputSelectComboBox"), c.shown);
    }

    // Pairs muted by hand with analog off still read as HDMI audio.
    Show(Wire({{6, 0x50}}));
    // 0x50 mutes pairs 1 and 3. That matches no item's own pattern, and the list falls back to
    // HDMI because analog is off and not everything is muted.
    EXPECT_EQ(Index("mAudioInputSelectComboBox"), 0);
    EXPECT_TRUE(ConnectedBlock()->mAudioInputHdmiOnly);
    // Same mutes with analog enabled: the flag must drop. The audio status uses it to decide what
    // the SDI output is said to carry.
    Show(Wire({{6, 0x50}, {8, 0x08}}));
    EXPECT_FALSE(ConnectedBlock()->mAudioInputHdmiOnly);
}

// Filling the controls from a block must not set off their own change handling. A refresh that
// wrote would send normalised bytes back, such as colorimetry 3 where the converter held 1.
TEST_F(Ruk12GPanelTest, RefreshShowsTheBlockWithoutWriting)
{
    StartReady();
    const size_t writes = BlockWrites();
    // Covers the blocks that several wire values or several controls can lead to. 0x48 is mode 1
    // with EOTF 1, and 0xB0 mutes pairs 1, 2 and 4, so the 5+6 switch stays off while 7+8 is on.
    struct
    {
        Bytes wire;
        const char* combo;
        int index;
    } cases[] = {
        {Wire({{11, 0x01}}), "mWcgSelectComboBox", 1}, // colorimetry 1 reads as BT.709
        {Wire({{11, 0x04}}), "mWcgSelectComboBox", 2},
        {Wire({{11, 0x48}}), "mEotfSelectComboBox", 2}, // SDR mode with EOTF 1 shows PQ
        {Wire({{11, 0x18}}), "mEotfSelectComboBox", 0}, // Auto whatever the EOTF
        {Wire({{11, 0x98}}), "mEotfSelectComboBox", 3},
        {Wire({{0, 0x41}}), "mInputPreprocComboBox", 1},
        // The Debug 2 switches follow the block: the audio input choice
        // mutes pairs too.
        {Wire({{0, 0x80}}), "mInputHdmiFreezeComboBox", 1},
        {Wire({{6, 0xB0}, {8, 0x0A}}), "mAudioMute56ComboBox", 0},
        {Wire({{6, 0xB0}, {8, 0x0A}}), "mAudioMute78ComboBox", 1},
    };
    for (const auto& c : cases)
    {
        Show(c.wire);
        EXPECT_EQ(Index(c.combo), c.index) << c.combo;
    }
    // The second radio button is checked first, so that the following all-zero block has to move
    // the choice back to the first.
    Show(Wire({{6, 0x02}}));
    EXPECT_TRUE(W<QRadioButton>("mAudioHDMIConvRadio2")->isChecked());
    Show(Wire({}));
    EXPECT_TRUE(W<QRadioButton>("mAudioHDMIConvRadio1")->isChecked());
    // One total for the whole test: not one of the refreshes above may have written.
    EXPECT_EQ(BlockWrites(), writes);
}

// Feeds register tables to the panel and checks text, colour and lock light. Rows run in one
// window and one after the other, so each also checks that labels of the previous row are
// replaced, above all by the row without an input.
TEST_F(Ruk12GPanelTest, StatusFromTheRegisters)
{
    StartReady();
    // Raw values behind the HDR rows: 13250 in steps of 0.00002 shows as 0.26500, 0x4042 = 16450
    // as 0.32900, and a minimum luminance of 5 in steps of 0.0001 as 0.0005. The top bit of
    // register 80 says whether an infoframe is there.
    const StatusRow rows[] = {
        {"1080p59.94 RGB in, 1080p60 level B out",
         {{16, 0xA2}, {17, 0x43}, {18, 0x49}, {24, 0x8A}, {25, 0x43}, {26, 0x01}, {27, 0x08}},
         Factory,
         {{"mImageHdmiInProtocolLabel", "HDMI", Blue()},
          {"mImageHdmiInFormatLabel", "1920x1080p59.94", Blue()},
          {"mImageHdmiInColorSpaceLabel", "RGB 4:4:4", Blue()},
          {"mImageHdmiInBitDepthLabel", "Bits Per Pixel: 30", Blue()},
          {"mImageHdmiInColorRangeLabel", "Full", Blue()},
          {"mInputRGBRangeStatusLabel", "SMPTE", Blue()},
          {"mOutSDI1FormatStatusLabel", "1920x1080p60 3G-B", Blue()},
          {"mOutSDI2FormatStatusLabel", "1920x1080p60 3G-B", Blue()},
          {"mOutSFP2FormatStatusLabel", "SFP: 1920x1080p60 3G-B", Blue()},
          {"mOutSDI1RateLevelStatusLabel", "YCbCr 4:2:2 10 Bit", Blue()},
          {"mOutputColorSpaceStatusLabel", "YCbCr 4:2:2", Blue()},
          {"mOutputBitDepthStatusLabel", "10 Bit", Blue()},
          // The converter runs level B where the setting asks for A.
          {"mOutput3GSDIModeStatusLabel", "Level B", Blue()},
          {"mOutputPtoPsFStatusLabel", "Off", Black()},
          {"mDeciderDdrLabel_2", "Pass", Blue()}},
         "ledamberdot"},
        {"no input",
         {{24, 0x02}},
         Factory,
         {{"mImageHdmiInProtocolLabel", "No Input", DarkRed()},
          {"mImageHdmiInFormatLabel", "", DarkRed()},
          {"mImageHdmiInColorSpaceLabel", "", DarkRed()},
          {"mImageHdmiInColorRangeLabel", "-------", DarkRed()},
          {"mInputRGBRangeStatusLabel", "-------", DarkRed()},
          {"mOutSDI1FormatStatusLabel", "Disconnected", DarkRed()},
          {"mOutSFP2FormatStatusLabel", "SFP: Disconnected", DarkRed()},
          {"mOutSDI1RateLevelStatusLabel", "", DarkRed()},
          {"mOutputColorSpaceStatusLabel", "-------", DarkRed()},
          {"mOutput3GSDIModeStatusLabel", "-------", Black()},
          {"mImagePcmAudioStatusLabel", "", Blue()},
          {"mHdrStatusStatTag", "NO", DarkRed()},
          {"mDigitalPrimariesX0StatTag", "-----", DarkRed()},
          {"mMaxCllStatTag", "-----", DarkRed()},
          {"mImageHdrInStatusLabel", "", DarkRed()},
          {"mImageSdiOut1HdrLabel", "", DarkRed()},
          {"mDeciderDdrLabel_2", "Fail", DarkRed()}},
         "ledoffdot"},
        {"YCbCr 4:2:2 in is 24 bits whatever the depth code; output rate 4",
         {{16, 0x82},
          {17, 0x45},
          {18, 0x38},
          {24, 0x04},
          {25, 0x45},
          {26, 0x02},
          {27, 0x21},
          {28, 0x02}},
         [](CRuk12G& b) { b.mOutCtrlSampStr = 2; },
         {{"mImageHdmiInProtocolLabel", "DVI", Blue()},
          {"mImageHdmiInFormatLabel", "3840x2160p59.94", Blue()},
          {"mImageHdmiInBitDepthLabel", "Bits Per Pixel: 24", Blue()},
          {"mImageHdmiInColorRangeLabel", "-------", Blue()},
          {"mOutSDI1FormatStatusLabel", "3840x2160p59.94", Blue()},
          // A colour space the user chose is not highlighted.
          {"mOutputColorSpaceStatusLabel", "RGB 4:4:4", Black()},
          {"mOutSDI2RateLevelStatusLabel", "RGB 4:4:4 8 Bit", Black()},
          {"mOutputRGBRangeStatusLabel", "Full", Blue()},
          {"mOutput2kCenterCutStatusLabel", "Crop", Black()},
          {"mOutput3GSDIModeStatusLabel", "-------", Blue()}},
         "ledbluedot"},
        {"unknown raster and colour space",
         {{16, 0x82}, {17, 0x47}, {18, 0x07}, {24, 0x05}, {25, 0x0F}, {26, 0x0B}, {27, 0x1B}},
         Factory,
         {{"mImageHdmiInFormatLabel", "Unknown Video Format", Blue()},
          {"mImageHdmiInColorSpaceLabel", "Color Space: Unknown", Blue()},
          {"mImageHdmiInBitDepthLabel", "", Blue()},
          {"mOutSDI1FormatStatusLabel", "Unknown Video Format", Blue()},
          {"mOutSDI1RateLevelStatusLabel", "Color Space: Unknown ?? Bit", Blue()},
          {"mOutputBitDepthStatusLabel", "-----", Blue()}},
         "ledoffdot"},
        {"interlaced and PsF rates",
         {{16, 0x84}, {17, 0x03}, {24, 0x11}, {25, 0x03}, {26, 0x05}, {28, 0x03}},
         [](CRuk12G& b) { b.mOutCtrlPsF = 1; },
         {{"mImageHdmiInFormatLabel", "1920x1080i59.94", Blue()},
          {"mOutSDI1FormatStatusLabel", "1920x1080psf50", Blue()},
          {"mOutputPtoPsFStatusLabel", "On", Black()},
          {"mOutput2kCenterCutStatusLabel", "-------", Black()}},
         "ledgreendot"},
        {"PQ BT.2020 infoframe; HLG BT.601 on the SD link",
         {{16, 0x82},
          {17, 0x43},
          {24, 0x01},
          {80, 0x83},
          {81, 0x02},
          {83, 0xC2},
          {84, 0x33},
          {97, 0x42},
          {98, 0x40},
          {99, 0xE8},
          {100, 0x03},
          {101, 0x05},
          {105, 0x90},
          {106, 0x01},
          {109, 0x40}},
         [](CRuk12G& b) { b.mColorimetry = 4; },
         {{"mHdrStatusStatTag", "YES", Blue()},
          {"mDigitalPrimariesX0StatTag", "0.26500", Blue()},
          {"mDigitalPrimariesY0StatTag", "0.00000", Blue()},
          {"mWhitePointYStatTag", "0.32900", Blue()},
          {"mMaxDispMastLumStatTag", "1000", Blue()},
          {"mMinDispMastLumStatTag", "0.0005", Blue()},
          {"mMaxFallStatTag", "400", Blue()},
          {"mImageHdrInStatusLabel", "PQ / BT.2020", Blue()},
          {"mImageSdiOut1HdrLabel", "HLG / BT.601", Blue()},
          {"mImageSdiOut3HdrLabel", "HLG / BT.601", Blue()},
          {"mEotfStatTag", "HLG", Blue()},
          {"mExtColorStatTag", "BT.601", Black()}},
         "ledgreendot"},
        {"no infoframe: HLG ICtCp, colorimetry 4 unsupported",
         {{16, 0x82}, {17, 0x43}, {24, 0x02}, {80, 0x05}, {81, 0x03}, {109, 0xC3}},
         [](CRuk12G& b) { b.mHdrMode = 2; },
         {{"mHdrStatusStatTag", "NO", Blue()},
          {"mDigitalPrimariesX2StatTag", "-----", Blue()},
          {"mImageHdrInStatusLabel", "HLG / ICtCp", Blue()},
          {"mImageSdiOut2HdrLabel", "Unspecified / Unknown", Blue()},
          {"mEotfStatTag", "Unspecified", Black()}},
         "ledamberdot"},
    };
    for (const StatusRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The order matters: defaults first to drop the previous row's settings, then this row's
        // settings, and only then the poll, which colours the labels by comparing status with
        // settings.
        ConnectedBlock()->ClearToFactoryDefaults();
        row.settings(*ConnectedBlock());
        Poll(StatusImage(row.registers));
        ExpectLabels(row.expect);
        EXPECT_TRUE(ShowsImage(Label("mImageLockLight"), row.led));
    }

    // Without an infoframe the luminances keep what the last one said.
    Poll(StatusImage({{16, 0x82}, {80, 0x04}}));
    EXPECT_EQ(Label("mImageHdrInStatusLabel")->text(), "SDR / Unsupported");
    EXPECT_EQ(Label("mMinDispMastLumStatTag")->text(), "0.0005");
    EXPECT_EQ(Label("mMaxFallStatTag")->text(), "400");
}

TEST_F(Ruk12GPanelTest, AudioStatus)
{
    StartReady();
    // Status of the audio path in five labels: input, output, its second line, non-PCM processing
    // and unsupported audio. The flag is the block's own, normally worked out from the mutes and
    // the analog enable.
    struct Row
    {
        const char* name;
        Registers registers;
        bool hdmiOnly;
        const char *in, *out, *out2, *proc, *unsup;
    } rows[] = {
        {"PCM", {{16, 0x80}}, true, "Audio: PCM", "Audio: PCM", "", "------", "------"},
        {"unsupported non-PCM, muted",
         {{16, 0x80}, {20, 0x80}, {21, 0x60}, {23, 0x40}},
         true,
         "Audio: Unsupported Non-PCM",
         "Audio: Unsupported Non-PCM:",
         "Muted",
         "On",
         "Muted"},
        {"unsupported non-PCM, processing off",
         {{16, 0x80}, {21, 0x60}, {23, 0x40}},
         true,
         "Audio: Unsupported Non-PCM",
         "Audio: Unsupported Non-PCM:",
         "Pass",
         "Off",
         "------"},
        // Analog audio on the output: the SDI carries PCM whatever comes in.
        {"AC-3 in, analog out",
         {{16, 0x80}, {20, 0x81}, {21, 0xD0}, {22, 0x15}, {23, 0xC0}},
         false,
         "Audio: AC-3",
         "Audio: PCM",
         "",
         "On",
         "------"},
        {"E-AC-3 passed through",
         {{16, 0x80}, {20, 0x95}, {21, 0xC0}, {22, 0x15}, {23, 0xC0}},
         true,
         "Audio: E-AC-3",
         "Audio: E-AC-3",
         "",
         "",
         ""},
        {"E-AC-3 Pro, the two processing bits disagree",
         {{16, 0x80}, {20, 0x90}, {21, 0xC0}, {22, 0x30}, {23, 0xC0}},
         true,
         "Audio: E-AC-3 Pro",
         "Audio: Unsupported Non-PCM",
         "",
         "",
         ""},
        {"no input", {{20, 0x80}, {21, 0xD0}}, true, "", "", "", "", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set by hand and before the poll, because the labels are worked out during the poll. With
        // the flag off, AC-3 at the input still gives PCM at the output.
        ConnectedBlock()->mAudioInputHdmiOnly = row.hdmiOnly;
        // In the last row register 16 reads 0, so no input is present, and the labels go blank
        // although the audio registers still hold a format.
        Poll(StatusImage(row.registers));
        ExpectLabels({{"mImagePcmAudioStatusLabel", row.in, Blue()},
                      {"mImagePcmAudioOutStatusLabel", row.out, Blue()},
                      {"mImagePcmAudioOutStatusLabel_2", row.out2, Blue()},
                      {"mAudioNonPCMProcessingStatusLabel", row.proc, Blue()},
                      {"mAudioPCMUnsupportedStatusLabel", row.unsup, Blue()}});
    }
}

// Checks that the latch is shown, that the button clears it in the converter, and that the button
// does nothing during an update.
TEST_F(Ruk12GPanelTest, DiagnosticsAndTheirReset)
{
    StartReady();
    // 0x25 is 0x20 + 0x04 + 0x01, three of the six bits, so the labels have to show a mix of ones
    // and zeros.
    Poll(StatusImage({{CRuk12G::kLatchAddress, 0x25}}));
    ExpectLabels({{"m5DetLabel_2", "1", {}},
                  {"mEdidReadLabel_2", "0", {}},
                  {"mLossOfLockLabel_2", "0", {}},
                  {"mDriverHpd2Label_2", "1", {}},
                  {"mDriverHpd1Label_2", "0", {}},
                  {"mDeciderHpdLabel_2", "1", {}}});
    EXPECT_TRUE(Label("m5DetLabel_2")->styleSheet().isEmpty());

    W<QPushButton>("mResetDiagnosticsButton")->click();
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, CRuk12G::kLatchAddress), 0);
    // There is no poll between the click and these checks: the button has to bring the labels up
    // to date itself.
    EXPECT_EQ(Label("m5DetLabel_2")->text(), "0");
    EXPECT_EQ(Label("mDeciderHpdLabel_2")->text(), "0");

    // Nothing goes out while an update holds the link.
    SetRegister(CRuk12G::kLatchAddress, 0x01);
    // The flag is raised by hand, with no update behind it. The click must then leave the register
    // at 0x01.
    Probe().UpdateInProgress() = true;
    W<QPushButton>("mResetDiagnosticsButton")->click();
    Probe().UpdateInProgress() = false;
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, CRuk12G::kLatchAddress), 0x01);
}

// Each latch bit lights its own label and no other.
TEST_F(Ruk12GPanelTest, EachLatchBitShowsOnItsOwnLabel)
{
    // Complements the mixed value above: with one bit at a time, two labels swapped with each
    // other cannot cancel out.
    StartReady();
    const std::pair<uint8, const char*> bits[] = {
        {0x20, "m5DetLabel_2"},       {0x10, "mEdidReadLabel_2"},   {0x08, "mLossOfLockLabel_2"},
        {0x04, "mDriverHpd2Label_2"}, {0x02, "mDriverHpd1Label_2"}, {0x01, "mDeciderHpdLabel_2"}};
    for (const auto& [bit, lit] : bits)
    {
        SCOPED_TRACE(lit);
        Poll(StatusImage({{CRuk12G::kLatchAddress, bit}}));
        for (const auto& [other, label] : bits)
            EXPECT_EQ(Label(label)->text(), other == bit ? "1" : "0") << label;
    }
}

// The two extra pages bring the count from 7 to 9, and the last tab tells whether they are there.
// The line rate label follows the same rule, while the input scan list stays hidden in all three
// modes.
TEST_F(Ruk12GPanelTest, DeveloperPagesOnlyInDeveloperMode)
{
    const struct
    {
        UserRunMode mode;
        int tabs;
        const char* last;
    } cases[] = {
        {kEndUserMode, 7, "Info"}, {kManufacturingMode, 7, "Info"}, {kDeveloperMode, 9, "Debug 2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        StartReady(c.mode);
        const auto* tabs = Find<QTabWidget>("mGroupBox");
        EXPECT_EQ(tabs->count(), c.tabs);
        EXPECT_EQ(tabs->tabText(tabs->count() - 1), c.last);
        // isVisibleTo asks whether the label would show if the container did. A plain isVisible
        // would be false on a tab page that is not the current one, whatever the run mode.
        EXPECT_EQ(Label("mRuk12GImageHDMILineRateLabel")->isVisibleTo(mPanel->Container()),
                  c.mode == kDeveloperMode);
        EXPECT_FALSE(Find("mInputScanComboBox")->isVisibleTo(mPanel->Container()));
    }
}

TEST_F(Ruk12GPanelTest, DeveloperStatusAndDebugPage)
{
    StartReady(kDeveloperMode);
    Find<QTabWidget>("mGroupBox")->setCurrentWidget(Find("mRuk12GDebugTab"));
    // Registers 1 and 2 are the two halves of the version, 3 and 12 giving 3.12. The temperature
    // byte is read as unsigned, so 0xFF shows 255 and not -1. Bit 0x40 of register 24 reports the
    // freeze.
    Poll(StatusImage({{1, 3}, {2, 12}, {3, 7}, {9, 0xFF}, {16, 0x80}, {19, 0x04}, {24, 0x40}}));
    ExpectLabels({{"mFpgaVersionData", "3.12", {}},
                  {"mDeciderVersionData", "7", {}},
                  {"mDieTempVal", "255 C", {}},
                  {"mInputHdmiFreezeStatusLabel", "On", {}},
                  {"mImageHdmiFreezeLabel", "HDMI FROZEN!", DarkRed()},
                  {"mRuk12GImageHDMILineRateLabel", "0G742500", Blue()}});
    EXPECT_TRUE(Label("mImageHdmiFreezeLabel")->isVisibleTo(mPanel->Container()));
    // With the freeze bit gone the warning has to be hidden as well, not just left with its old
    // text.
    Poll(StatusImage({{16, 0x80}}));
    EXPECT_FALSE(Label("mImageHdmiFreezeLabel")->isVisibleTo(mPanel->Container()));
    EXPECT_EQ(Label("mInputHdmiFreezeStatusLabel")->text(), "Off");

    auto* text = Find<QTextEdit>("mRuk12GDebugTextEdit");
    // Some text of another kind, so that the check below proves the button replaced the contents.
    text->setPlainText(QStringLiteral("notes"));
    W<QPushButton>("mRuk12GDebugUpdatePushButton")->click();
    EXPECT_EQ(text->toPlainText(), "DebugEdid");
    EXPECT_TRUE(text->currentFont().fixedPitch());
    EXPECT_EQ(text->currentFont().pointSize(), 8);

    // The command-log dumps under this model's names in the work folder.
    const QString work = QDir::homePath() + QStringLiteral("/Vyr Trimdeck/");
    ASSERT_TRUE(QDir().mkpath(work));
    // A dump from an earlier run would satisfy the check below, so the old one goes first.
    QFile::remove(work + QStringLiteral("ruk12gdebug.html"));
    W<QPushButton>("mRuk12GDebugDumpHtml")->click();
    W<QPushButton>("mRuk12GDebugDumpTxt")->click();
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("ruk12gdebug.html")));
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("ruk12gdebug.txt")));

    // The mailbox reads the FPGA's widget register a moment after the request.
    SimTwelveG::SetWidgetRegister(mConverter, 0x1A, 0x05, 0xFF01);
    // The widget and register numbers are typed in hexadecimal: 1A and 5 reach widget 0x1A,
    // register 0x05. The answer shows as eight hexadecimal digits and again in decimal, 0xFF01
    // being 65281.
    Find<QLineEdit>("mWidNumLineEdit")->setText(QStringLiteral("1A"));
    Find<QLineEdit>("mWidRegLineEdit")->setText(QStringLiteral("5"));
    W<QPushButton>("mReadWidDataButton")->click();
    ASSERT_TRUE(mPanel->MailboxControls().ReadTimer()->isActive());
    // The timer is stopped and its action called directly, so the test does not wait for the delay
    // and the read cannot run a second time.
    mPanel->MailboxControls().ReadTimer()->stop();
    mPanel->MailboxControls().ReadAct();
    EXPECT_EQ(Label("mReadWidDataLabel")->text(), "0000ff01");
    EXPECT_EQ(Label("mReadWidDataLabel_2")->text(), "65281");
}

// Walks the probe through its states: probing while the FPGA is silent or the read fails,
// reachable once it answers, and trusting when an update is asked for. Only settings writes and
// status reads that the state permits may get through.
TEST_F(Ruk12GPanelTest, ProbeHoldsWritesAndStatusUntilTheFpgaAnswers)
{
    // The fault is set before the window starts, since a converter that answered at the first
    // probe would already be reachable.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    StartReady();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);

    // The converter does hold a valid input status. The panel must still say "No Input", because
    // status is not read before the FPGA has answered.
    SetRegister(16, 0xA2);
    SetRegister(17, 0x43);
    const size_t writes = BlockWrites();
    Choose("mOutputFRCComboBox", 1);
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_EQ(Index("mOutputFRCComboBox"), 0) << "the control shows the converter's value";
    Poll();
    EXPECT_EQ(Label("mImageHdmiInProtocolLabel")->text(), "No Input");

    // A failed probe read keeps probing; an FPGA that answers is written and read.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kReadFails);
    Poll();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);
    // The failed read has to be cleared as well; changing the probe's answer alone is not relied
    // on. One poll then both finishes the probe and fills the status.
    mConverter.ClearFaults();
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kReachable);
    EXPECT_EQ(Label("mImageHdmiInFormatLabel")->text(), "1920x1080p59.94");
    Choose("mOutputFRCComboBox", 1);
    EXPECT_EQ(Stored()[10], 0x01);

    // Update trusts the FPGA again for the update's own writes; the update
    // itself is refused here, as one already runs.
    W<QLineEdit>("mWidNumLineEdit")->setText(QStringLiteral("1"));
    W<QLineEdit>("mWidRegLineEdit")->setText(QStringLiteral("1"));
    // Leaves a mailbox read waiting on its timer, so that pressing Update can be seen to cancel
    // it. Otherwise that read would go out in the middle of the update.
    W<QPushButton>("mReadWidDataButton")->click();
    ASSERT_TRUE(mPanel->MailboxControls().ReadTimer()->isActive());
    // Raised before the click, so the update is refused and no real one starts, while the
    // preparation in front of it still runs.
    Probe().UpdateInProgress() = true;
    W<QPushButton>("mUpdatePushButton")->click();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kTrusting);
    EXPECT_FALSE(mPanel->MailboxControls().ReadTimer()->isActive());

    // No control sends anything while the update holds the link, and the
    // controls stay enabled.
    const size_t during = BlockWrites();
    Choose("mOutputFRCComboBox", 2);
    // A radio button as well as a list, since both kinds of control must respect the update.
    W<QRadioButton>("mAudioHDMIConvRadio2")->click();
    EXPECT_EQ(BlockWrites(), during);
    EXPECT_TRUE(Find("mOutputFRCComboBox")->isEnabled());
    // No real update is running that would lower the flag, so the test has to.
    Probe().UpdateInProgress() = false;
}

// This button differs from Update on the Update page: it takes its packet size from the spin box,
// and the probe stays reachable where the other button puts it into the trusting state.
TEST_F(Ruk12GPanelTest, FpgaUpUpdatesWithItsPacketSizeAndKeepsTheProbe)
{
    // Manufacturing mode: the update starts without asking.
    const CResourcesWithEmptyImages resources(QStringLiteral("ruk12g"));
    ASSERT_FALSE(resources.Path().isEmpty());
    mResources = resources.Path();
    StartReady(kManufacturingMode);
    Poll();
    ASSERT_EQ(ProbeState(), CFpgaProbe::State::kReachable);
    W<QSpinBox>("mTunePacketSize")->setValue(224);
    QTabWidget* pages = W<QTabWidget>("mGroupBox");
    // Starts on the first page, so that finding the Update page current afterwards is the work of
    // the click.
    pages->setCurrentIndex(0);
    W<QPushButton>("mRuk12GDebugFpgaUpdate")->click();
    ASSERT_TRUE(Probe().UpdateInProgress());
    // Read while the update is running: 224 must have reached the step itself, not just the spin
    // box.
    EXPECT_EQ(Probe().UpdateFPGAStep()->mPacketSize, 224);
    // Its progress and outcome show on the Update page.
    EXPECT_EQ(pages->currentWidget(), W<QWidget>("mRuk12GUpdateTab"));
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kReachable);
    // The empty image ends the chain at once.
    ASSERT_TRUE(SpinUntil(
        [this] { return !Probe().UpdateInProgress() && !mWindow->IsJobRunning(); }, 30000));
    // Discovery can still be going on when the update ends, so it is waited for before the window
    // goes away.
    WaitForDiscovery(*mWindow);
}
} // namespace
