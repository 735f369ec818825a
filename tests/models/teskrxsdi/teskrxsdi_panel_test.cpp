// The VUZADE-Z panel in the real window against the simulated converter:
// the controls filled from the block, every control's writes, the status
// display, a converter that stops answering, and the Debug page.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include "discovery/updatethreads.h"
#include "models/common/standardpanel.h"
#include "models/teskrxsdi/teskrxsdiblock.h"
#include "models/teskrxsdi/teskrxsdipanel.h"
#include "panelrig.h"
#include "temporaryhome.h"

namespace
{
// The block the simulated converter starts with, or is expected to hold: zeros, with the given
// (offset, value) pairs put in.
Bytes BlockBytes(const std::vector<std::pair<int, uint8>>& changes = {})
{
    return WithBytes(Bytes(CTeskRxSdi::kBlockSize, 0), changes);
}

// Runs the panel in the window against the simulated converter. A test calls StartOn with the
// block the converter is to hold, then either moves controls and looks at the block stored and the
// number of block writes, or sets registers, polls once and looks at the labels.
class TeskRxSdiPanelTest : public ModelPanelRig<TeskRxSdiPanel, CTeskRxSdi>
{
protected:
    TeskRxSdiPanelTest() : ModelPanelRig(kVuzadeZModuleType, "mTeskRxSdiWidget") {}

    // Status registers 0 to 60, the ones the panel reads, as the poll finds
    // them (the rest 0), then one poll.
    void PollRegisters(const Registers& registers) { PollRegisterImage(0, 61, registers); }
    // Puts a zero for each register from 16 to 60 in front of a row's own registers, so that a
    // status row starts from a blank status and inherits nothing from the row before.
    static Registers WithStatusCleared(const Registers& registers)
    {
        Registers all;
        for (uint32 address = 16; address <= 60; ++address)
            all.emplace_back(address, 0);
        // The row's values go after the zeros so that they win where an address comes twice.
        all.insert(all.end(), registers.begin(), registers.end());
        return all;
    }
    QCheckBox* MuteBox() const { return Find<QCheckBox>("mMuteCh12CheckBox"); }
};

TEST_F(TeskRxSdiPanelTest, ControlsShowTheConvertersBlock)
{
    // The bytes are chosen so that most controls leave index 0. Byte 3, 0x62, is range 1, colour
    // 2, PsF on, mapping 0. Byte 4, 0xDD, is genlock, DA function, link format 1, down-conversion,
    // HFR 2 and level B. Byte 7, 0x11, is the mute of pair 1 and the audio suppress bit.
    StartOn(BlockBytes({{1, 0x02}, {3, 0x62}, {4, 0xDD}, {7, 0x11}}));
    const std::pair<const char*, int> shown[] = {
        {"mInputRGBRangeComboBox", 2},    {"mOutputRGBRangeComboBox", 1},
        {"mOutputColorSpaceComboBox", 2}, {"mOutputEnablePtoPsFComboBox", 1},
        {"mOutputMappingComboBox", 0},    {"mGenlockComboBox", 1},
        {"mOutputDaFunctionComboBox", 1}, {"mOutputLFRComboBox", 1},
        {"mOutputDcvComboBox", 1},        {"mOutputFdropComboBox", 2},
        {"mOutput3GSDIModeComboBox", 1},  {"mAudioSuppressComboBox", 1},
    };
    for (const auto& [combo, index] : shown)
        EXPECT_EQ(Index(combo), index) << combo;
    EXPECT_TRUE(MuteBox()->isChecked());
    // Showing the converter's mute wrote nothing back.
    EXPECT_EQ(BlockWrites(), 0u);

    // A link format the list does not have leaves it without an item.
    mConverter.SetConfigBlock(0, 0, BlockBytes({{4, 0x30}}));
    // The block was changed on the converter behind the panel's back, so the panel has to be
    // updated before its controls are looked at. 0x30 in byte 4 is link format 3, while the other
    // fields fall back to 0.
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mOutputLFRComboBox"), -1);
    EXPECT_FALSE(MuteBox()->isChecked());
    // Emptying the combo box and clearing the mute are changes of the controls too, but not the
    // user's, so neither may be sent to the converter.
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_TRUE(Find<QWidget>("mMuteCh12CheckBox")->isEnabled());
}

TEST_F(TeskRxSdiPanelTest, EveryControlWritesItsBits)
{
    // Pairs 2 to 4 muted and the source flag set: no control may drop them.
    const Bytes blank = BlockBytes({{7, 0xE2}});
    StartOn(blank);
    // Gives the blank block with one control's bits added. OR is enough because the fields under
    // test are 0 in the blank; in byte 7 it also keeps the mutes and the source flag, so suppress
    // expects 0xE2 | 0x01 = 0xE3.
    const auto with = [&](int index, uint8 value)
    {
        Bytes bytes = blank;
        bytes[size_t(index)] |= value;
        return bytes;
    };
    // A row is a control, the index to choose and the whole block that must then be stored; the
    // check box has -1 in place of an index. A row expects its own bits and the blank's, so
    // nothing chosen in one row may still be set in the next.
    ExpectEachControlWrites(
        {
            {"mInputRGBRangeComboBox", 1, with(1, 0x01)},
            {"mInputRGBRangeComboBox", 2, with(1, 0x02)},
            {"mOutputRGBRangeComboBox", 2, with(3, 0x80)},
            {"mOutputColorSpaceComboBox", 3, with(3, 0x30)},
            {"mOutputEnablePtoPsFComboBox", 1, with(3, 0x02)},
            {"mOutputMappingComboBox", 1, with(3, 0x01)},
            {"mGenlockComboBox", 1, with(4, 0x80)},
            {"mOutputDaFunctionComboBox", 1, with(4, 0x40)},
            {"mOutputLFRComboBox", 1, with(4, 0x10)},
            {"mOutputLFRComboBox", 2, with(4, 0x20)},
            {"mOutputDcvComboBox", 1, with(4, 0x08)},
            {"mOutputFdropComboBox", 1, with(4, 0x02)},
            {"mOutputFdropComboBox", 2, with(4, 0x04)},
            {"mOutput3GSDIModeComboBox", 1, with(4, 0x01)},
            {"mAudioSuppressComboBox", 1, with(7, 0x01)},
            {"mMuteCh12CheckBox", -1, with(7, 0x10)},
        },
        blank);
    // An earlier row chose 2 here. Index 0 shows that the control followed the converter back to
    // the blank block.
    EXPECT_EQ(Index("mOutputFdropComboBox"), 0);

    // Unchecking writes the mute off again, once.
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, with(7, 0x10)));
    mWindow->UpdateUi();
    ASSERT_TRUE(MuteBox()->isChecked());
    // The rows above have already written blocks, so the click is measured against the count at
    // this point, not against zero.
    const size_t writes = BlockWrites();
    MuteBox()->click();
    EXPECT_EQ(BlockWrites(), writes + 1);
    // Byte 7 goes from 0xF2 back to 0xE2: the mute of pair 1 is cleared and the bits with no
    // control in this test stay.
    EXPECT_EQ(Stored(), blank);
    EXPECT_FALSE(MuteBox()->isChecked());
}

TEST_F(TeskRxSdiPanelTest, NothingIsWrittenWithoutTheConverter)
{
    StartOn(BlockBytes());
    mWindow->Disconnect();
    // The choice is made after the connection has gone, and must not reach the converter's block.
    Choose("mOutputLFRComboBox", 2);
    EXPECT_EQ(BlockWrites(), 0u);
    mWindow->UpdateUi();
    EXPECT_FALSE(Find<QWidget>("mOutputLFRComboBox")->isEnabled());
    EXPECT_FALSE(MuteBox()->isEnabled());
    // The update disables the control but leaves the user's choice showing; it is not pulled back
    // to the 0 of the block read earlier.
    EXPECT_EQ(Index("mOutputLFRComboBox"), 2);
}

TEST_F(TeskRxSdiPanelTest, StatusDecodesRegistersIntoTextsAndColours)
{
    // One status picture: the registers the converter reports, the settings the block has at that
    // time, and the labels expected from the two together. Text and colour are both checked, since
    // the colour of some labels depends on the setting and not on the registers alone.
    struct StatusRow
    {
        const char* name;
        // Registers left out of a row read as 0, so a row without register 16 has no input
        // present, whatever its registers 17 and 18 say.
        std::vector<std::pair<uint32, uint8>> registers;
        // Changes the block's settings for the row. The same range text is blue when the range is
        // left at 0 and black when one is forced.
        std::function<void(CTeskRxSdi&)> settings;
        std::vector<LabelExpect> expect;
    };
    StartOn(BlockBytes());
    // For the rows that need the settings just as they were read from the blank block.
    const auto none = [](CTeskRxSdi&) {};
    // 1080p59.94 on the link, out as four 3G level B links, all active.
    const std::vector<std::pair<uint32, uint8>> quad = {
        {16, 0xB5}, {17, 0x43}, {19, 16}, {20, 0x0F}, {21, 0x02}, {23, 0x20}, {24, 0x00}};
    // To read the input rows: in register 16, 0x80 is input present, 0x20 HDMI rather than DVI,
    // 0x10 the fractional rate, and the low bits the rate code. So 0xA5 is 60 over HDMI and 0xB5
    // is 59.94, yet 0x91 still shows 25. Register 17 gives scan, width and raster: 0x43 is
    // 1920x1080p, 0x44 is 3840x2160p and 0x54 is 4096 wide. A reference at half the input's rate
    // is valid (29.97 for 59.94), but 30 for 59.94 is not.
    const StatusRow rows[] = {
        {"1080p60 HDMI in 4:2:2",
         {{16, 0xA5}, {17, 0x43}, {18, 0x08}},
         none,
         {{"mImageHbInProtocolLabel", "HDBaseT", Blue()},
          {"mImageHdmiOutProtocolLabel", "HDMI", Blue()},
          {"mImageHbInFormatLabel", "1920x1080p60", Blue()},
          {"mImageHdmiOutFormatLabel", "1920x1080p60", Blue()},
          {"mImageHbInColorSpaceLabel", "YCbCr 4:2:2", Blue()},
          {"mImageHbInBitDepthLabel", "", Blue()},
          {"mInputRGBRangeStatusLabel", "SMPTE", Blue()},
          {"mGenlockLabelStatus", "HDBaseT Input", Blue()}}},
        {"RGB in full range with a forced range",
         {{16, 0x80}, {17, 0x04}, {18, 0x49}},
         [](CTeskRxSdi& b) { b.mInputRGBRange = 1; },
         {{"mImageHbInColorSpaceLabel", "RGB 4:4:4", Blue()},
          {"mImageHdmiOutBitDepthLabel", "Bits Per Pixel: 30", Blue()},
          {"mImageHbInFormatLabel", "3840x2160i24", Blue()},
          {"mInputRGBRangeStatusLabel", "Full", Black()}}},
        {"2K and 4K wide, DVI, 4:2:0",
         {{16, 0x91}, {17, 0x54}, {18, 0x1C}},
         none,
         {{"mImageHdmiOutProtocolLabel", "DVI", Blue()},
          {"mImageHbInFormatLabel", "4096x2160p25", Blue()},
          {"mImageHbInColorSpaceLabel", "YC 4:2:0", Blue()},
          {"mImageHbInBitDepthLabel", "Bits Per Pixel: 48", Blue()}}},
        {"no input",
         {{17, 0x43}, {18, 0x49}},
         [](CTeskRxSdi& b) { b.mInputRGBRange = 2; },
         {{"mImageHbInProtocolLabel", "Disconnected", DarkRed()},
          {"mImageHdmiOutProtocolLabel", "No Input", DarkRed()},
          {"mImageHbInFormatLabel", "", DarkRed()},
          {"mImageHbInColorSpaceLabel", "", DarkRed()},
          {"mImageHbInBitDepthLabel", "", DarkRed()},
          {"mInputRGBRangeStatusLabel", "-------", DarkRed()},
          {"mOutputDcvStatusLabel", "------", DarkRed()},
          {"mOutputFdropStatusLabel", "Pass Through", DarkRed()}}},
        {"a rate code that names no rate",
         {{16, 0x83}, {17, 0x43}, {32, 0x43}},
         none,
         {{"mImageHbInFormatLabel", "Unknown Video Format", Blue()},
          {"mTeskRxSdiExtRefValidLabel", "Invalid Reference", DarkRed()},
          {"mTeskRxSdiExtRefLabel", "1920x1080p30", Blue()}}},
        {"59.94 in with a 29.97 reference",
         {{16, 0xB5}, {32, 0x44}},
         none,
         {{"mTeskRxSdiExtRefValidLabel", "", Blue()},
          {"mTeskRxSdiExtRefLabel", "1920x1080p29.97", Blue()}}},
        {"59.94 in with a 30 reference",
         {{16, 0xB5}, {32, 0x43}},
         none,
         {{"mTeskRxSdiExtRefValidLabel", "Invalid Reference", DarkRed()}}},
        {"23.98 in with an SD 23.98 reference",
         {{16, 0x90}, {32, 0x17}},
         none,
         {{"mTeskRxSdiExtRefValidLabel", "", Blue()},
          {"mTeskRxSdiExtRefLabel", "SD 23.98", Blue()}}},
        {"1920x1080i59.94 reference, genlocked",
         {{16, 0x80}, {32, 0x32}, {33, 0x03}},
         none,
         {{"mTeskRxSdiExtRefLabel", "1920x1080i59.94", Blue()},
          {"mGenlockLabelStatus", "Ext. Reference", Blue()}}},
        {"no reference",
         {{32, 0x00}},
         none,
         {{"mTeskRxSdiExtRefLabel", "No Reference Input", DarkRed()}}},
        {"reference codes past the tables",
         {{32, 0x7F}},
         none,
         {{"mTeskRxSdiExtRefLabel", "No Reference Input", Blue()}}},
        {"quad 3G level B",
         quad,
         none,
         {{"mImageSdiOut1FormatLabel", "1920x1080p59.94 3G-B", Blue()},
          {"mImageSdiOut4FormatLabel", "1920x1080p59.94 3G-B", Blue()},
          {"mImageSdiOut2ColorSpaceLabel", "YCbCr 4:2:2", Blue()},
          {"mOutputColorSpaceStatusLabel", "YCbCr 4:2:2", Blue()},
          {"mOutputRGBRangeStatusLabel", "SMPTE", Blue()},
          {"mOutput3GSDIModeStatusLabel", "Level B", Black()},
          {"mOutputLFRStatusLabel", "Quad 3.0 Gbps", Blue()},
          {"mOutputDaFunctionStatusLabel", "-------", Blue()},
          {"mOutputMappingStatusLabel", "Quadrant", Blue()},
          {"mOutputEnablePtoPsFStatusLabel", "-------", Blue()}}},
        {"quad 3G level B as set, forced colour and range",
         quad,
         [](CTeskRxSdi& b)
         {
             // Same registers as the row above, other settings. Level B now agrees with the
             // setting and turns from black to blue; the forced colour keeps its text but turns
             // black; the forced range changes from "SMPTE" in blue to "Full" in black.
             b.mOutput3GSDIMode = 1;
             b.mOutputColorSpace = 1;
             b.mOutputRGBRange = 2;
         },
         {{"mOutput3GSDIModeStatusLabel", "Level B", Blue()},
          {"mImageSdiOut3ColorSpaceLabel", "YCbCr 4:2:2", Black()},
          {"mOutputRGBRangeStatusLabel", "Full", Black()}}},
        {"6G single link, two outputs",
         {{16, 0xB5}, {17, 0x44}, {19, 20}, {20, 0x05}, {21, 0x02}, {24, 0x01}},
         [](CTeskRxSdi& b) { b.mOutputLFR = 2; },
         {{"mImageSdiOut1FormatLabel", "3840x2160p59.94 6G", Blue()},
          {"mImageSdiOut2FormatLabel", "Disabled", DarkRed()},
          {"mImageSdiOut2ColorSpaceLabel", "", DarkRed()},
          {"mImageSdiOut3ColorSpaceLabel", "RGB 4:4:4", Blue()},
          {"mOutputLFRStatusLabel", "Single 6.0 Gbps", Black()},
          {"mOutput3GSDIModeStatusLabel", "-------", Blue()},
          {"mOutputDaFunctionStatusLabel", "Off", Black()},
          {"mOutputMappingStatusLabel", "-------", Blue()},
          {"mOutputDcvStatusLabel", "Off", Blue()},
          {"mOutputFdropStatusLabel", "------", Blue()}}},
        {"6G single link against a quad setting",
         {{16, 0xB5}, {17, 0x44}, {19, 20}, {20, 0x01}, {21, 0x42}},
         none,
         {{"mOutputLFRStatusLabel", "Single 6.0 Gbps", Blue()},
          {"mOutputDcvStatusLabel", "On", Blue()}}},
        {"PsF quad 1.5G on a 1080 input",
         {{16, 0x81}, {17, 0x43}, {19, 14}, {20, 0x0F}, {21, 0x25}, {22, 0x10}, {24, 0x07}},
         none,
         {{"mOutputEnablePtoPsFStatusLabel", "On", Black()},
          {"mImageSdiOut1FormatLabel", "2048x1080PsF25 ", Blue()},
          {"mOutputLFRStatusLabel", "Quad 1.5 Gbps", Black()},
          {"mOutputColorSpaceStatusLabel", "Unknown", Blue()},
          {"mImageSdiOut1ColorSpaceLabel", "Color Space: Unknown", Blue()},
          {"mOutputFdropStatusLabel", "1080i 25/29", Blue()},
          {"mOutputDcvStatusLabel", "------", Blue()}}},
        {"1080p level B single link, DA on, 2SI",
         {{16, 0x80}, {17, 0x43}, {19, 9}, {20, 0x1F}, {21, 0x08}, {23, 0x40}},
         none,
         {{"mOutputEnablePtoPsFStatusLabel", "-------", Blue()},
          {"mOutputLFRStatusLabel", "-------", Blue()},
          {"mOutputDaFunctionStatusLabel", "On", Black()},
          {"mOutputMappingStatusLabel", "2SI", Blue()},
          {"mImageSdiOut2FormatLabel", "1920x1080p50 3G-B", Blue()}}},
        {"outputs on without an input",
         {{19, 2}, {20, 0x0F}, {21, 0x05}, {23, 0x60}},
         none,
         {{"mImageSdiOut1FormatLabel", "1920x1080i25 ", DarkRed()},
          {"mOutputRGBRangeStatusLabel", "-------", DarkRed()},
          {"mOutputMappingStatusLabel", "???", DarkRed()}}},
        {"no output active",
         {{16, 0xB5}, {17, 0x44}, {19, 16}},
         none,
         {{"mImageSdiOut1FormatLabel", "Disconnected", DarkRed()},
          {"mImageSdiOut4FormatLabel", "Disconnected", DarkRed()},
          {"mImageSdiOut1ColorSpaceLabel", "", DarkRed()},
          {"mOutputColorSpaceStatusLabel", "-------", DarkRed()},
          {"mOutputRGBRangeStatusLabel", "-------", DarkRed()},
          {"mOutput3GSDIModeStatusLabel", "", Black()}}},
        {"board",
         {{36, 0x05}, {37, 0x7F}},
         none,
         {{"mTempDebugLineEdit", "-1", {}}, {"mBoardVersionDebugLineEdit", "5", {}}}},
    };
    // WithStatusCleared is applied to each row's registers. Without it the outputs or reference of
    // one row could show up in the next.
    ExpectStatusRows<StatusRow>(rows, {}, WithStatusCleared);

    // The three LEDs: input class, link, and the lock to the reference.
    PollRegisters({{16, 0x80}, {17, 0x04}, {33, 0x03}});
    EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), "ledgreendot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLinkLed"), "ledgreendot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLockLed"), "ledgreendot"));
    // Raster 7 has no input class, so the class LED goes out while the link LED stays green. A
    // lock without the external reference bit, 0x01, does not light the lock LED.
    PollRegisters({{16, 0x80}, {17, 0x07}, {33, 0x01}});
    EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), "ledoffdot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLinkLed"), "ledgreendot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLockLed"), "ledoffdot"));
    // Register 16 is not given and reads 0: the link LED goes out although register 17 still names
    // a raster. The external reference bit alone, 0x02, is enough for the third link LED.
    PollRegisters({{17, 0x04}, {33, 0x02}});
    EXPECT_TRUE(ShowsImage(Label("mImageLinkLed"), "ledoffdot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLinkLed_3"), "ledgreendot"));

    // A converter whose registers really hold 0xFF.
    Registers allSet;
    // 0xFF has to be decoded like any other value and not taken for a missing answer. Codes past
    // the tables show the unknown texts, the temperature is 255 - 128 = 127, and the board version
    // is the low three bits, 7.
    for (uint32 address = 0; address <= 60; ++address)
        allSet.emplace_back(address, 0xFF);
    PollRegisters(allSet);
    ExpectLabels({{"mImageHbInFormatLabel", "Unknown Video Format", Blue()},
                  {"mImageHbInColorSpaceLabel", "Color Space: Unknown", Blue()},
                  {"mInputRGBRangeStatusLabel", "Full", Blue()},
                  {"mImageSdiOut1FormatLabel", "Unknown Video Format", Blue()},
                  {"mOutputMappingStatusLabel", "???", Blue()},
                  {"mOutputColorSpaceStatusLabel", "Unknown", Blue()},
                  {"mTeskRxSdiExtRefLabel", "No Reference Input", Blue()},
                  {"mTeskRxSdiExtRefValidLabel", "Invalid Reference", DarkRed()},
                  {"mGenlockLabelStatus", "Ext. Reference", Blue()},
                  {"mTempDebugLineEdit", "127", {}},
                  {"mBoardVersionDebugLineEdit", "7", {}}});
}

// A converter that stops answering costs one read time-out per tick, and
// what it did not send never shows as an input or a lock.
TEST_F(TeskRxSdiPanelTest, ASilentConverterCostsOneTimeOutPerTickAndShowsNothingNew)
{
    StartOn(BlockBytes());
    // This is the last good poll: a reference but no input. What it showed is what the silent
    // ticks below must leave in place.
    PollRegisters({{17, 0x44}, {32, 0x32}});
    ASSERT_EQ(Label("mImageHbInProtocolLabel")->text(), "Disconnected");
    mConverter.StopAnsweringAfter(0);
    for (int tick = 1; tick <= 2; ++tick)
    {
        // Taken anew on each tick, so that the second tick is held to one time-out as well. A poll
        // that went on to further reads after the first unanswered one would add more than one.
        const int timeOuts = mLink->ShortReadCount();
        Poll();
        EXPECT_EQ(mLink->ShortReadCount(), timeOuts + 1) << "tick " << tick;
    }
    // The reference text is the one from the last good poll: a failed read leaves the display as
    // it was and does not blank it.
    ExpectLabels({{"mImageHbInProtocolLabel", "Disconnected", DarkRed()},
                  {"mGenlockLabelStatus", "HDBaseT Input", DarkRed()},
                  {"mTeskRxSdiExtRefLabel", "1920x1080i59.94", Blue()}});
    EXPECT_TRUE(ShowsImage(Label("mImageLinkLed"), "ledoffdot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), "ledoffdot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLockLed"), "ledoffdot"));

    // The same for a converter that answers again but times out once.
    mConverter.ResumeAnswering();
    // One failure is armed, for the register read. The poll that follows has an input and a lock
    // waiting in the registers, yet its read fails, so neither may show.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut, 1);
    PollRegisters({{16, 0xB5}, {17, 0x44}, {33, 0x03}});
    EXPECT_EQ(Label("mImageHbInProtocolLabel")->text(), "Disconnected");
    EXPECT_TRUE(ShowsImage(Label("mImageLockLed"), "ledoffdot"));
}

TEST_F(TeskRxSdiPanelTest, FpgaUpUpdatesWithItsPacketSize)
{
    // Manufacturing mode: the update starts without asking.
    const CResourcesWithEmptyImages resources(QStringLiteral("teskrxsdi"));
    ASSERT_FALSE(resources.Path().isEmpty());
    // Set before StartOn, so that the window is opened with the folder of empty images already in
    // place.
    mResources = resources.Path();
    StartOn(BlockBytes(), kManufacturingMode);
    // The packet size has to be in the spin box before the click, because the update step is
    // checked for it as soon as the update has started.
    Find<QSpinBox>("mTunePacketSize")->setValue(96);
    Find<QPushButton>("mTeskRxSdiDebugFpgaUpdate")->click();
    ASSERT_TRUE(Probe().UpdateInProgress());
    EXPECT_EQ(Probe().UpdateFPGAStep()->mPacketSize, 96);
    // The settings controls are locked while the update runs.
    EXPECT_FALSE(Find<QWidget>("mOutputLFRComboBox")->isEnabled());
    // The empty image ends the chain at once.
    ASSERT_TRUE(SpinUntil(
        [this] { return !Probe().UpdateInProgress() && !mWindow->IsJobRunning(); }, 30000));
    // Discovery is waited out here so that it is not still running when the test ends and the
    // window goes.
    WaitForDiscovery(*mWindow);
}

using TeskRxSdiDebugPageTest = WithTemporaryHome<TeskRxSdiPanelTest>;

// The manufacturing window has five tabs and no Debug page, which the panel reports as index -1;
// the developer window in the next test has a sixth.
TEST_F(TeskRxSdiDebugPageTest, OnlyInDeveloperMode)
{
    StartOn(BlockBytes(), kManufacturingMode);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 5);
    EXPECT_EQ(mPanel->DebugPageIndex(), -1);
    // isHidden() asks whether the button itself was hidden. isVisible() would also be false just
    // because the button's tab is not the current one.
    EXPECT_FALSE(Find<QPushButton>("mInfoRecallSnPushButton")->isHidden());
}

TEST_F(TeskRxSdiDebugPageTest, ShowsTheFpgaVersionAndPlaceholderAndDumpsTheLog)
{
    StartOn(BlockBytes(), kDeveloperMode);
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 6);
    // Starts on another page on purpose: the version label is filled only while the Debug page is
    // the current one.
    tabs->setCurrentIndex(0);
    PollRegisters({{1, 2}, {2, 5}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "0.0"); // not the current page
    // The temperature register is 0 in this image, and 0 - 128 = -128.
    EXPECT_EQ(Label("mTempDebugLineEdit")->text(), "-128");
    tabs->setCurrentIndex(5);
    // The same registers as before, with the Debug page now current: register 1 is the part before
    // the dot and register 2 the part after it.
    PollRegisters({{1, 2}, {2, 5}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "2.5");

    auto* text = Find<QTextEdit>("mTeskRxSdiDebugTextEdit");
    // Pressing twice shows that the text is replaced and not added to; appended text would make
    // two lines.
    for (int press = 0; press < 2; ++press)
    {
        Find<QPushButton>("mTeskRxSdiDebugUpdatePushButton")->click();
        EXPECT_EQ(text->toPlainText(), "Debug SDI Payload 3");
    }
    EXPECT_EQ(text->document()->defaultFont().family(), DebugTextFont().family());
    EXPECT_EQ(text->document()->defaultFont().pointSize(), 8);

    ExpectCommandLogDumps("teskrx", QString(), "mTeskRxSdiDebugDumpHtml", "mTeskRxSdiDebugDumpTxt");

    // Without the work folder nothing is made, and the status line says so.
    ASSERT_TRUE(QDir(mHome.filePath("Vyr Trimdeck")).removeRecursively());
    Find<QPushButton>("mTeskRxSdiDebugDumpTxt")->click();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 WorkPath("teskrxdebug.txt")));
    // A failed dump must not bring the folder back as a side effect.
    EXPECT_FALSE(QFileInfo::exists(mHome.filePath("Vyr Trimdeck")));
}
} // namespace
