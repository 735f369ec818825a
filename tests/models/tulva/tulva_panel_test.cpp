// The TULVA panel in the real window against the simulated converter: the
// controls filled from the block, every control's writes, the two pending
// writes and what they must never write into, the HDR Metadata page, the
// status display and the Debug page.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "models/tulva/tulvablock.h"
#include "models/tulva/tulvapanel.h"
#include "panel4krig.h"

namespace
{
// Edge filtering on, PQ, then DCI-P3, D65, 1000, 0.0005, 1000, 400.
const Bytes kFactory = WithBytes(Factory4kMetadataBlock(), {{4, 0x40}, {14, 0x02}});

// Expected and starting blocks are written as differences from the factory block. A byte given
// here replaces the whole factory byte, so a change to byte 4 must repeat 0x40 if edge filtering
// is to stay on.
Bytes Factory(const std::vector<std::pair<int, uint8>>& changes)
{
    return WithBytes(kFactory, changes);
}

// Status registers 0 to 127 are the ones the TULVA's status display reads.
class TulvaPanelTest : public Panel4kRig<TulvaPanel, CTulva>
{
protected:
    // The poll needs all 128 registers: the status fields reach up to register 117, and the SDI
    // transfer and colorimetry codes sit near that end.
    TulvaPanelTest() : Panel4kRig(kTulvaModuleType, "mTulvaWidget", 128) {}
};

TEST_F(TulvaPanelTest, ControlsAndHdrPageShowTheConvertersBlock)
{
    // Several controls share a byte. Byte 4, 0x55, is edge filtering 0x40, dither 0x10, 2K crop
    // off 0x04 and centre cut 0x01. Byte 5, 0x1A, is progressive to interlace 0x10, passthrough 2
    // as 0x08 and 3G mode 2. Byte 13, 0x58, is HDR mode 1, custom metadata 0x10 and colorimetry 4
    // as 0x08.
    Bytes block = Factory({{0, 0xC6},
                           {1, 0x45},
                           {2, 0x02},
                           {3, 0xAE},
                           {4, 0x55},
                           {5, 0x1A},
                           {7, 0x91},
                           {8, 0x10},
                           {13, 0x58},
                           {14, 0x02},
                           {24, 0xB8},
                           {25, 0x88},
                           {34, 0xF4},
                           {35, 0x01}});
    StartOn(block);
    // An index is not always the stored value. Byte 1 holds 0x45, source 5 and link mode 4, and
    // the link mode list skips 3, so mode 4 is item 3. Colorimetry 4 is item 2 in the same way.
    ExpectComboIndices({{"mInputVideoFormatComboBox", 2},
                        {"mInputColorSpaceComboBox", 1},
                        {"mInputBitDepthComboBox", 2},
                        {"mInputRGBRangeComboBox", 1},
                        {"mInputVideoSourceComboBox", 5},
                        {"mInput3gbModeComboBox", 3},
                        {"mInputMappingComboBox", 2},
                        {"mOutputProtocolComboBox", 2},
                        {"mOutputColorSpaceComboBox", 3},
                        {"mOutputBitDepthComboBox", 2},
                        {"mOutputRGBRangeComboBox", 2},
                        {"mOutput4kConvertComboBox", 1},
                        {"mOutput2kCenterCutComboBox", 1},
                        {"mOutputColorDitherComboBox", 1},
                        {"mOutputEdgeFilteringComboBox", 1},
                        {"mOutputSdi3GModeComboBox", 2},
                        {"mOutputSdiPassthroughComboBox", 2},
                        {"mOutputP2IComboBox", 1},
                        {"mInputAudioSourceComboBox", 3},
                        {"mOutputAudioChannelsComboBox", 2},
                        {"mWcgSelectComboBox", 2},
                        {"mMetadataComboBox", 1},
                        // HDR mode 1 with EOTF 2 shows as PQ.
                        {"mEotfSelectComboBox", 2}});
    // One slider step is a sixteenth of the spin box's unit, so 16 steps read 1.0.
    EXPECT_EQ(Find<QSlider>("mOutputAudioDelaySlider")->value(), 16);
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->value(), 1.0);
    // Red x 0x88B8 = 35000; "%0.6f" texts, cut to the edits' seven characters.
    EXPECT_EQ(ConnectedBlock()->mSavedGamutText[2], "0.700000");
    EXPECT_EQ(Edit("mDigitalPrimariesX2LineEdit")->text(), "0.70000");
    EXPECT_EQ(Edit("mWhitePointXLineEdit")->text(), "0.31270");
    // The minimum luminance counts in steps of 0.0001: bytes 34 and 35 hold 0x01F4 = 500, which is
    // 0.0500.
    EXPECT_EQ(Edit("mMinDispMastLumLineEdit")->text(), "0.0500");
    EXPECT_EQ(Edit("mMaxFallLineEdit")->text(), "400");
    EXPECT_TRUE(Probe().GlobalOfflineStatusLabel()->isHidden());

    // Link mode 3 has no item of its own; 5 is the last item.
    for (const auto& [wire, item] : {std::pair<uint8, int>{0x30, 3}, {0x50, 4}, {0x20, 2}})
    {
        block[1] = wire;
        mConverter.SetConfigBlock(0, 0, block);
        // The stored block was changed behind the panel's back. UpdateUi reads it again and
        // refills the controls, so the index below comes from the new byte.
        mWindow->UpdateUi();
        EXPECT_EQ(Index("mInput3gbModeComboBox"), item);
    }
}

TEST_F(TulvaPanelTest, EveryControlWritesItsBits)
{
    StartOn(kFactory);
    // A row gives the control, the item to choose, the block expected afterwards and, where it
    // matters, the number of writes. The rows are independent: each is compared with the factory
    // block plus its own change, so a bit left over from an earlier row would fail.
    ExpectEachShared4kControlWrites(
        {
            {"mOutput4kConvertComboBox", 1, Factory({{4, 0x41}})},
            {"mOutput2kCenterCutComboBox", 1, Factory({{4, 0x44}})},
            {"mOutputEdgeFilteringComboBox", 0, Factory({{4, 0x00}})},
            {"mOutputSdiPassthroughComboBox", 2, Factory({{5, 0x08}})},
            {"mOutputSdi3GModeComboBox", 1, Factory({{5, 0x01}})},
            {"mOutputP2IComboBox", 1, Factory({{5, 0x10}})},
            {"mOutputColorDitherComboBox", 1, Factory({{4, 0x50}})},
            {"mWcgSelectComboBox", 1, Factory({{13, 0x06}})},
            {"mWcgSelectComboBox", 2, Factory({{13, 0x08}})},
            {"mMetadataComboBox", 1, Factory({{13, 0x10}})},
            {"mEotfSelectComboBox", 1, Factory({{13, 0x40}, {14, 0x00}})},
            {"mEotfSelectComboBox", 2, Factory({{13, 0x80}, {14, 0x02}})},
            {"mEotfSelectComboBox", 3, Factory({{13, 0x80}, {14, 0x03}})},
            // SDI 2 channels 9-16: the input, then the channel group, one
            // write each; one of them, one write; the item shown, none.
            {"mInputAudioSourceComboBox", 3, Factory({{7, 0x11}}), 2},
            {"mInputAudioSourceComboBox", 1, Factory({{7, 0x01}}), 1},
            {"mInputAudioSourceComboBox", 2, Factory({{7, 0x10}}), 1},
            {"mInputAudioSourceComboBox", 0, kFactory, 0},
        },
        kFactory);
    // A single log line shows that choosing the item ran the slot once. A second connection of the
    // same signal would log it twice.
    EXPECT_EQ(DebugLines("S_TulvaSelectOutputEdgeFiltering 0"), 1);

    // "Auto" leaves the last EOTF.
    mConverter.SetConfigBlock(0, 0, Factory({{13, 0x80}, {14, 0x03}}));
    // The panel must show HLG before "Auto" is chosen, otherwise there is no change of item to act
    // on. HDR mode then goes to 0 in byte 13, while byte 14 keeps 3.
    mWindow->UpdateUi();
    Choose("mEotfSelectComboBox", 0);
    EXPECT_EQ(Stored(), Factory({{14, 0x03}}));
}

TEST_F(TulvaPanelTest, AudioOffsetIsHeldAndWrittenOnceAfterThePause)
{
    StartOn(kFactory);
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    // Counted before the controls move, so that the whole run of changes below can be shown to
    // write nothing until the pause is over.
    const size_t writes = BlockWrites();
    // The slider can be pushed to -16, but the panel holds the value at -13, and the spin box
    // follows with -13 / 16 = -0.8125. At the other end 8.0 is held at 112 steps, which is 7.0.
    slider->setValue(-16);
    EXPECT_EQ(slider->value(), -13);
    EXPECT_DOUBLE_EQ(spin->value(), -0.8125);
    spin->setValue(8.0);
    EXPECT_EQ(slider->value(), 112);
    EXPECT_DOUBLE_EQ(spin->value(), 7.0);
    // The typed value is rounded to the nearest step: 0.03 * 16 = 0.48 gives 0, and 0.04 * 16 =
    // 0.64 gives 1.
    spin->setValue(0.03);
    EXPECT_EQ(slider->value(), 0);
    spin->setValue(0.04);
    EXPECT_EQ(slider->value(), 1);
    spin->setValue(-0.8125);
    EXPECT_EQ(BlockWrites(), writes);
    // The changes are gathered into one pending write with a pause of 2000 ms. Flush runs it at
    // once, so the test need not wait, and the last value alone is sent.
    EXPECT_TRUE(mPanel->ConfigWrite()->IsPending());
    EXPECT_EQ(mPanel->ConfigWrite()->Timer()->interval(), 2000);

    EXPECT_TRUE(mPanel->ConfigWrite()->Flush());
    EXPECT_EQ(BlockWrites(), writes + 1);
    // The offset is stored as a signed byte, so -13 becomes 256 - 13 = 243, or 0xF3.
    EXPECT_EQ(Stored(), Factory({{8, 0xF3}}));
}

// The timers' writes go only to this panel's converter with the link free.
TEST_F(TulvaPanelTest, TimersWriteNothingIntoAnUpdateAJobOrAnotherConverter)
{
    StartOn(kFactory);
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    QThread job;
    const struct
    {
        // Two different states make the link busy: an update in progress, and a job in the
        // window's queue. Each is tried alone, so a guard that checked just one of them would
        // fail.
        const char* name;
        std::function<void(MainWindow&)> arrange;
    } busy[] = {
        {"update", [](MainWindow& w) { CWindowProbe(w).UpdateInProgress() = true; }},
        {"job queued", [&job](MainWindow& w) { CWindowProbe(w).ThreadQueue().append(&job); }},
    };
    for (const auto& b : busy)
    {
        SCOPED_TRACE(b.name);
        slider->setValue(5);
        // The change is made while the link is still free, so a write is already waiting when the
        // window becomes busy. That is the situation a timer meets when its pause ends during an
        // update.
        Type("mMaxCllLineEdit", "500");
        EXPECT_TRUE(mPanel->GamutWrite()->IsPending());
        b.arrange(*mWindow);
        const size_t writes = BlockWrites();
        // The slots are called directly, in place of the timers that would run them after two
        // seconds.
        mPanel->S_TulvaUpdateConfig();
        mPanel->S_TulvaSetGamut();
        EXPECT_EQ(BlockWrites(), writes);
        // Both states are undone before the next case, so that each starts with a free link. The
        // queue holds a pointer to the local job, which must not stay there after the test ends.
        Probe().ThreadQueue().clear();
        Probe().UpdateInProgress() = false;
    }

    // The window's tear-down stops both.
    slider->setValue(6);
    Type("mMaxCllLineEdit", "600");
    // Stopping the timers here matters because a pause may outlast the panel's use. Unlike
    // Disconnect in the next test, this drops the waiting changes and does not send them.
    mPanel->TerminateUi();
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    EXPECT_FALSE(mPanel->GamutWrite()->IsPending());
    // Another model took the link: the block is no longer this panel's.
    Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav4KModuleType;
    // Changing the module type is not enough by itself; the signal tells the window that another
    // model is on the link. The slots then have to notice that the block belongs to that model,
    // since their bytes mean something else there.
    emit Probe().AppIF()->ChangeModuleTypeSignal();
    const size_t writes = BlockWrites();
    mPanel->S_TulvaUpdateConfig();
    mPanel->S_TulvaSetGamut();
    EXPECT_EQ(BlockWrites(), writes);

    // The last state has no converter at all. The slots must return quietly instead of reaching
    // for a block.
    mWindow->Disconnect();
    mPanel->S_TulvaUpdateConfig();
    mPanel->S_TulvaSetGamut();
    EXPECT_EQ(BlockWrites(), writes);
}

// Typed metadata and the audio offset waiting for their pause are written
// before the converter is let go.
TEST_F(TulvaPanelTest, ChangesWaitingForTheirPauseReachTheConverterBeforeItGoes)
{
    StartOn(kFactory);
    Type("mMaxCllLineEdit", "300");
    Find<QSlider>("mOutputAudioDelaySlider")->setValue(32);
    // Both writes must still be waiting here. Otherwise the stored block below could come from an
    // earlier write, and the test would say nothing about Disconnect.
    ASSERT_TRUE(mPanel->GamutWrite()->IsPending());
    ASSERT_TRUE(mPanel->ConfigWrite()->IsPending());
    mWindow->Disconnect();
    // Both changes arrive: 32 steps are 0x20 in byte 8, and 300 is 0x012C, low byte first in bytes
    // 36 and 37. The waiting writes have to run while the link is still open.
    EXPECT_EQ(Stored(), Factory({{8, 0x20}, {36, 0x2C}, {37, 0x01}}));
    EXPECT_FALSE(mPanel->GamutWrite()->IsPending());
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
}

TEST_F(TulvaPanelTest, PresetsAndResetStoreTheirValuesAtOnce)
{
    StartOn(kFactory);
    struct Case
    {
        const char* button;
        std::array<int32, 8> chromaticities; // x0 x1 x2 y0 y1 y2 wx wy
    };
    // The chromaticities are in steps of 0.00002, so 34000 is 0.68 and 15635 is 0.3127. The white
    // point is the same in all three presets; the primaries are what differ.
    const Case cases[] = {
        {"mGamutDCIP3Button", {13250, 7500, 34000, 34500, 3000, 16000, 15635, 16450}},
        {"mGamutBT2020Button", {8500, 6550, 35400, 39850, 2300, 14600, 15635, 16450}},
        {"mGamutB709Button", {15000, 7500, 32000, 30000, 3000, 16500, 15635, 16450}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // This text sits in the edit without having been written. The preset's one write has to
        // carry it along, so a preset does not lose metadata the user has already entered.
        Edit("mMaxCllLineEdit")->setText("123");
        const size_t writes = BlockWrites();
        Find<QPushButton>(c.button)->click();
        EXPECT_EQ(BlockWrites(), writes + 1);
        CTulva* block = ConnectedBlock();
        // The pointers come in the order of the Case table: the three x, the three y, then the
        // white point. Another order would compare a value with the wrong primary.
        const auto values = block->Chromaticities();
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(*values[i], c.chromaticities[i]) << i;
        // The edits go to the converter as they stand.
        EXPECT_EQ(block->mMaxContentLightLevel, 123);
        EXPECT_EQ(Stored()[36], 123);
    }

    Type("mDigitalPrimariesX2LineEdit", "0.7");
    Edit("mMinDispMastLumLineEdit")->setText("6");
    Edit("mMaxFallLineEdit")->setText("");
    // Typing started the pause. Cancelling it keeps the one write counted below the reset button's
    // own.
    mPanel->GamutWrite()->Cancel();
    const size_t writes = BlockWrites();
    // The reset restores the four luminance and light-level values, whatever the edits hold: the
    // minimum goes from the typed 6 to 5 steps of 0.0001, and the empty MaxFALL to 400. The typed
    // red x stays, read from its edit as 0.7 / 0.00002 = 35000.
    Find<QPushButton>("mGamutReset")->click();
    EXPECT_EQ(BlockWrites(), writes + 1);
    CTulva* block = ConnectedBlock();
    EXPECT_EQ(block->mMinDisplayMasteringLuminance, 5);
    EXPECT_EQ(block->mMaxDisplayMasteringLuminance, 1000);
    EXPECT_EQ(block->mMaxContentLightLevel, 1000);
    EXPECT_EQ(block->mMaxFrameAverageLightLevel, 400);
    // The primaries keep what the edits hold.
    EXPECT_EQ(block->mDisplayPrimariesX[2], 35000);
    EXPECT_EQ(Edit("mDigitalPrimariesX2LineEdit")->text(), "0.70000");
}

// A change that waits for its pause when a preset is opened was for the
// settings the preset replaces: nothing of it is written after the load, and
// the load's word on a converter that refused it stays said.
TEST_F(TulvaPanelTest, APresetOpenLeavesNothingToWriteAfterIt)
{
    // The two changes wait on different timers, the offset on ConfigWrite and the metadata on
    // GamutWrite. Opening a preset has to drop both, so each is tried.
    ExpectARefusedPresetOpenOutlivesNoChange(
        {{"the audio offset", [this] { Find<QSlider>("mOutputAudioDelaySlider")->setValue(20); }},
         {"typed metadata", [this] { Type("mMaxCllLineEdit", "300"); }}},
        kFactory);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(TulvaPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartOn(kFactory);
    // The values lie next to what the controls offer. The offset is held between -13 and 112, so
    // -14 and 113 are the first ones outside. Link mode is tried in the gap at 3 and past the last
    // item at 6. A check of the upper limit alone would miss the gaps in link mode, colorimetry
    // and EOTF.
    ExpectPresetValuesLoadAsSaved({{"_inputVideoBitDepth", 3},
                                   {"_inputVideoColor", 4},
                                   {"_inputLinkMode", 3}, // the list skips mode 3
                                   {"_inputLinkMode", 6},
                                   {"_inputMapping", 3},
                                   {"_outputSdiPassthrough", 3},
                                   {"_outputSdi3gMode", 3},
                                   {"_outputVideoBitDepth", 3},
                                   {"_outputVideoRGBRange", 3},
                                   {"_outputVideoMode", 3},
                                   {"_outputAudioDelay", -14},
                                   {"_outputAudioDelay", 113},
                                   {"_outputAudioChannels", 3},
                                   {"_hdrMode", 3},
                                   {"_colorimetry", 1}, // between Auto and BT.709
                                   {"_Eotf", 1}},       // between SDR and PQ
                                  Factory({{8, 0x33}}));
}

TEST_F(TulvaPanelTest, TypingIsWrittenAfterThePauseOrOnReturn)
{
    StartOn(kFactory);
    size_t writes = BlockWrites();
    // Both texts are typed before the pause ends and share one write. The half-typed "0." must
    // never reach the converter as a value of its own.
    Type("mDigitalPrimariesX2LineEdit", "0.");
    Type("mDigitalPrimariesX2LineEdit", "0.7");
    EXPECT_EQ(BlockWrites(), writes);
    EXPECT_TRUE(mPanel->GamutWrite()->IsPending());
    EXPECT_EQ(mPanel->GamutWrite()->Timer()->interval(), 2000);
    EXPECT_TRUE(mPanel->GamutWrite()->Flush());
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[24], 0xB8); // 35000
    EXPECT_EQ(Stored()[25], 0x88);

    writes = BlockWrites();
    Type("mMaxCllLineEdit", "70000");
    // Return does not wait for the pause, and it must not leave a second write behind: one write
    // is counted. The number is capped at 65535, the largest the two bytes hold, and the edit then
    // shows the capped value, so the text and the converter agree.
    emit Edit("mMaxCllLineEdit")->returnPressed();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(ConnectedBlock()->mMaxContentLightLevel, 65535);
    EXPECT_EQ(Edit("mMaxCllLineEdit")->text(), "65535");

    // The text rules, each through Return.
    struct Case
    {
        const char* edit;
        const char* text;
        std::function<int32(const CTulva&)> value;
        int32 expected;
    };
    // These readers let one table check different fields, each paired with the edit that feeds it.
    const auto x2 = [](const CTulva& b) { return b.mDisplayPrimariesX[2]; };
    const auto minimum = [](const CTulva& b) { return b.mMinDisplayMasteringLuminance; };
    const auto maximum = [](const CTulva& b) { return b.mMaxDisplayMasteringLuminance; };
    const auto fall = [](const CTulva& b) { return b.mMaxFrameAverageLightLevel; };
    // Chromaticities are divided by 0.00002, rounded and capped at 1.0: 1.5 gives 50000, and
    // 0.00001 is half a step and rounds up to 1. The minimum luminance is divided by 0.0001, so 7
    // would be 70000 and is capped at 65535. Text that is no finite number, or is empty, counts as
    // 0, while a huge finite one such as 1e300 goes to the cap.
    const Case cases[] = {
        {"mDigitalPrimariesX2LineEdit", "0.7", x2, 35000},
        {"mDigitalPrimariesX2LineEdit", "1.5", x2, 50000},
        {"mDigitalPrimariesX2LineEdit", "0.00001", x2, 1},
        {"mDigitalPrimariesX2LineEdit", "0.000005", x2, 0},
        {"mDigitalPrimariesX2LineEdit", "abc", x2, 0},
        {"mDigitalPrimariesX2LineEdit", "inf", x2, 0},
        {"mMinDispMastLumLineEdit", "0.0005", minimum, 5},
        {"mMinDispMastLumLineEdit", "0.05", minimum, 500},
        {"mMinDispMastLumLineEdit", "6.5535", minimum, 65535},
        {"mMinDispMastLumLineEdit", "7", minimum, 65535},
        {"mMaxDispMastLumLineEdit", "70000", maximum, 65535},
        {"mMaxDispMastLumLineEdit", "1e300", maximum, 65535},
        {"mMaxFallLineEdit", "", fall, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        // The text is set first and Return follows, so the value checked is the one Return parsed.
        Edit(c.edit)->setText(QLatin1String(c.text));
        emit Edit(c.edit)->returnPressed();
        EXPECT_EQ(c.value(*ConnectedBlock()), c.expected);
    }
    // A write still waiting would be sent when the converter is let go, so the test ends with
    // none.
    mPanel->GamutWrite()->Cancel();
}

TEST_F(TulvaPanelTest, StatusDecodesRegistersIntoTextsAndColours)
{
    // Four links at 1080p59.94 3G level A in 2SI, a sink on HDMI in 1080p59.94
    // RGB, PQ BT.2020 on the output.
    const Registers fourLinks = {
        {48, 0x42}, {49, 0x1E}, {52, 0x42}, {53, 0x1E}, {56, 0x42},  {57, 0x1E},  {60, 0x42},
        {61, 0x1E}, {64, 0x55}, {65, 0x01}, {66, 0x52}, {67, 0xE4},  {68, 0x20},  {69, 0x80},
        {70, 0x04}, {78, 0xE4}, {84, 0x08}, {85, 0x02}, {113, 0x82}, {114, 0x82}, {115, 0x00}};
    // A case holds the registers to poll, a change to the block's settings, and the text and
    // colour of each label. The settings matter because a label can depend on both: the metadata
    // label is blue for "Auto" here and black for "Custom" in the next case.
    ExpectEachStatusCase(
        {
            {"four linked inputs",
             fourLinks,
             [](CTulva&) {},
             {{"mImageSdiIn1FormatLabel", "1920x1080p59.94  3G-A", Blue()},
              {"mImageSdiIn1EnabledLabel", "Select-4x4K ", Blue()},
              {"mImageSdiIn1HdrLabel", "PQ / BT.2020", Blue()},
              {"mImageSdiIn2HdrLabel", "SDR / BT.709", Blue()},
              {"mInputVideoSourceStatusLabel", "SDI 1-4", Blue()},
              {"mInput3gbModeStatusLabel", "---", Blue()},
              {"mInputMappingStatusLabel", "2SI", Blue()},
              {"mInputVideoFormatStatusLabel", "Progressive", Blue()},
              {"mInputColorSpaceStatusLabel", "444 RGB", Blue()},
              {"mInputBitDepthStatusLabel", "10 Bit", Blue()},
              {"mInputRGBRangeStatusLabel", "SMPTE", Black()},
              {"mOutputColorSpaceStatusLabel", "444 RGB", Blue()},
              {"mOutputBitDepthStatusLabel", "10 Bit", Blue()},
              {"mOutputColorRangeStatusLabel", "Full", Blue()},
              {"mOutputProtocolStatusLabel", "HDMI", Blue()},
              {"mOutputAudioChannelsStatusLabel", "8 Channels", Blue()},
              {"mOutput4kConvertStatusLabel", "Downconvert", {}},
              {"mOutput2kCenterCutStatusLabel", "------", Black()},
              {"mOutputEdgeFilteringStatusLabel", "On", Black()},
              {"mOutputSdiPassthroughStatusLabel", "Off", Blue()},
              {"mOutputSdi3GModeStatusLabel", "3G-A", Blue()},
              {"mOutputP2IStatusLabel", "Off", Black()},
              {"mOutputColorDitherStatusLabel", "Off", {}},
              {"mInputAudioSourceStatusLabel", "SDI1 Ch 1-8", Black()},
              {"mImageHdmiOutFormatLabel", "1920x1080p59.94", Blue()},
              {"mImageHdmiProtocolLabel", "HDMI", Blue()},
              {"mImageHdmiOutColorSpaceLabel", "444 RGB", Blue()},
              {"mImageHdmiOutColorRangeLabel", "Full", Blue()},
              {"mImageHdmiOutAudioChLabel", "Audio: SDI1 Ch1-8", Black()},
              {"mImageSdiOutAudioChLabel", "Audio: SDI1 Ch1-8", Black()},
              {"mImageSdiOutFormatLabel", "1920x1080p59.94", Blue()},
              {"mImageSdiOutColorSpaceLabel", "444 RGB", Blue()},
              {"mSdrHdrStatusLabel", "PQ", Blue()},
              {"mColorimetryStatusLabel", "BT.2020", Blue()},
              {"mMetadataStatusLabel", "Auto", Blue()},
              {"mImageHdmiHdrStatusLabel", "PQ / BT.2020", Blue()},
              {"mImageSdiHdrStatusLabel", "PQ / BT.2020", Blue()}}},
            {"overrides that the output follows, passthrough of a level-B input",
             {{48, 0xC2},
              {49, 0x1E},
              {65, 0x14},
              {67, 0x62},
              {68, 0x03},
              {69, 0x00},
              {84, 0x08},
              {85, 0x03}},
             [](CTulva& b)
             {
                 // HLG and BT.2020 are asked for here, and registers 84 and 85 report the same, so
                 // the request and the output agree. The HDR label turns black for the chosen
                 // setting, while the label at the HDMI image stays blue.
                 b.mHdrMode = 2;
                 b.mEotf = 3;
                 b.mColorimetry = 4;
                 b.mHdrMetaSource = 1;
                 b.mOutputSdiPassthrough = 2;
                 // Sources and channel groups count from 0: source 2 is SDI3 and group 1 begins at
                 // channel 9. HDMI and SDI name different ranges for the same choice, Ch9-10 and
                 // Ch9-16.
                 b.mInputAudioSDISource = 2;
                 b.mInputAudioChannelSource = 1;
             },
             {{"mImageSdiOutFormatLabel", "1920x1080p59.94", Blue()},
              {"mInput3gbModeStatusLabel", "Level B-DS", Blue()},
              {"mInputMappingStatusLabel", "---", Blue()},
              {"mOutputP2IStatusLabel", "------", Black()},
              {"mOutputSdi3GModeStatusLabel", "------", Blue()},
              {"mOutputSdiPassthroughStatusLabel", "On", Black()},
              {"mSdrHdrStatusLabel", "HLG", Black()},
              {"mMetadataStatusLabel", "Custom", Black()},
              {"mImageHdmiHdrStatusLabel", "HLG / BT.2020", Blue()},
              {"mImageHdmiOutAudioChLabel", "Audio: SDI3 Ch9-10", Black()},
              {"mImageSdiOutAudioChLabel", "Audio: SDI3 Ch9-16", Black()}}},
            {"an SDR output with custom metadata asked for",
             {{48, 0x42}, {49, 0x0C}, {65, 0x01}, {67, 0x44}, {84, 0x06}, {85, 0x00}},
             [](CTulva& b)
             {
                 // HDR is asked for, but register 85 reports 0. The labels follow the output, so
                 // they show SDR, and the metadata label shows dashes in place of "Custom".
                 b.mHdrMetaSource = 1;
                 b.mHdrMode = 2;
             },
             {{"mSdrHdrStatusLabel", "SDR", Black()},
              {"mMetadataStatusLabel", "-----", Black()},
              {"mColorimetryStatusLabel", "BT.709", Blue()},
              {"mImageHdmiHdrStatusLabel", "SDR / BT.709", Black()}}},
            {"no video on any input",
             {{49, 0x00}, {53, 0x08}, {65, 0x03}, {67, 0x02}},
             [](CTulva&) {},
             {{"mImageSdiIn1EnabledLabel", "Invalid Signal", DarkRed()},
              {"mImageSdiIn2EnabledLabel", "(SDI1 Required)", DarkRed()},
              {"mImageSdiIn4EnabledLabel", "(SDI1 Required)", DarkRed()},
              {"mImageSdiIn1FormatLabel", "No Video", DarkRed()},
              {"mImageHdmiOutFormatLabel", "No Video", DarkRed()},
              {"mImageSdiOutFormatLabel", "No Video", Blue()},
              {"mImageSdiIn1HdrLabel", "", Blue()},
              {"mSdrHdrStatusLabel", "-----", Blue()},
              {"mColorimetryStatusLabel", "-----", Blue()},
              {"mMetadataStatusLabel", "-----", Blue()},
              {"mImageHdmiHdrStatusLabel", "", DarkRed()},
              {"mImageSdiHdrStatusLabel", "", DarkRed()},
              {"mOutputSdi3GModeStatusLabel", "------", Blue()},
              {"mImageHdmiOutAudioChLabel", "Audio: None (DVI)", Black()}}},
        },
        kFactory);

    StartOn(kFactory);
    PollRegisters(fourLinks);
    ExpectLedsAndFormatBesideProtocol();
    // The mapping label belongs to linked inputs, so it is visible while the four links are
    // polled. With one input alone, below, it has to disappear again.
    EXPECT_FALSE(Label("mImageSdiIn2MappingLabel")->isHidden());
    EXPECT_EQ(Label("mImageSdiIn2MappingLabel")->text(), "2SI");

    // 4:2:2 on HDMI hides the range; one input alone hides the mapping.
    PollRegisters({{48, 0x42}, {49, 0x0C}, {65, 0x04}, {66, 0x02}, {67, 0x44}});
    EXPECT_TRUE(Label("mImageHdmiOutColorRangeLabel")->isHidden());
    EXPECT_TRUE(Label("mImageSdiIn1MappingLabel")->isHidden());
    EXPECT_EQ(Label("mInputMappingStatusLabel")->text(), "---");
}

// A converter that stops answering costs one read time-out per tick and
// changes no label.
TEST_F(TulvaPanelTest, ASilentConverterCostsOneTimeOutAndChangesNothing)
{
    StartOn(kFactory);
    PollRegisters({{48, 0x42}, {49, 0x1E}, {65, 0x01}, {67, 0x44}});
    // The text is taken from a good poll, so that unchanged labels can be told from labels that
    // were never filled.
    const QString shown = Label("mImageSdiIn1FormatLabel")->text();
    ASSERT_EQ(shown, "1920x1080p59.94  3G-A");
    // The time-out applies to the register reads and lasts for good, so a retry in the same tick
    // would cost another one.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut,
                              kSimForever);
    // The frames of the good poll are dropped, so the count below covers just the tick that fails.
    mConverter.ClearFrames();
    PollRegisters({});
    // The first failed read has to end the tick. Going on to further reads would hold up the
    // window for a time-out each.
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadDeviceDataImmediate).size(), 1u);
    EXPECT_EQ(Label("mImageSdiIn1FormatLabel")->text(), shown);
    EXPECT_EQ(Label("mImageSdiIn1EnabledLabel")->text(), "Select-4x4K ");
}

// Before any converter is read, the Info page shows the form's own sample name.
TEST_F(TulvaPanelTest, TheFormsSampleNameIsTheTulvas)
{
    ModelPanelTable table;
    // The table has the TULVA row alone, so the page shown without a converter can only come from
    // this form.
    table.push_back(MakeModelPanelRow<TulvaPanel, CTulva>({kTulvaModuleType}, "mTulvaWidget"));
    // The converter must vanish before the window opens, or the window would find it and replace
    // the sample name with the one it reads.
    mConverter.SetVanished(true); // no converter to read
    OpenWindow(std::move(table), kEndUserMode);
    ASSERT_FALSE(Connected());
    // StartOn is not used here, so the panel is looked up by its module type.
    mPanel = dynamic_cast<TulvaPanel*>(mWindow->PanelFor(kTulvaModuleType));
    ASSERT_NE(mPanel, nullptr);
    EXPECT_EQ(Edit("mInfoNameLineEdit")->text(), "My TULVA");
}

TEST_F(TulvaPanelTest, DebugPageInDeveloperModeOnly)
{
    for (UserRunMode mode : {kEndUserMode, kManufacturingMode})
    {
        StartOn(kFactory, mode);
        EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 7);
        // The button is hidden for run modes below 2, so the loop checks it against the mode's
        // number, while the tab count is the same for both modes.
        EXPECT_EQ(Find<QPushButton>("mInfoSetTypePushButton")->isHidden(), mode < 2);
        // The window is destroyed before the next mode, because the page count depends on the mode
        // the window was opened with.
        mWindow.reset();
    }

    StartOn(kFactory, kDeveloperMode);
    auto* tabs = Find<QTabWidget>("mGroupBox");
    // This must hold before page 7 is selected, since that index does not exist with seven pages.
    ASSERT_EQ(tabs->count(), 8);
    tabs->setCurrentIndex(7);
    auto* text = Find<QTextEdit>("mTulvaDebugTextEdit");
    auto* update = Find<QPushButton>("mTulvaDebugUpdatePushButton");

    // The version label is filled by the poll itself, from register 1 and register 2 as "3.12".
    // The text box stays empty until the update button is pressed.
    PollRegisters({{1, 3}, {2, 12}});
    EXPECT_EQ(Label("mFpgaVersionData")->text(), "3.12");
    EXPECT_TRUE(text->toPlainText().isEmpty());
    update->click();
    EXPECT_EQ(text->toPlainText(), "- - - EDID Status - - -\n"
                                   "  No sink detected!\n"
                                   "\nSDI Input 1 Payload ID:\n   No Payload ID detected.\n"
                                   "\nSDI Input 2 Payload ID:\n   No Payload ID detected.\n"
                                   "\nSDI Input 3 Payload ID:\n   No Payload ID detected.\n"
                                   "\nSDI Input 4 Payload ID:\n   No Payload ID detected.\n");

    PollRegisters({{67, 0x40}, {71, 0xB5}, {73, 0x21}, {74, 0x04}, {50, 0x82}, {51, 0x14}});
    // The second press replaces the earlier text instead of adding to it, as the whole content is
    // compared.
    update->click();
    // The heading shows the register number in hexadecimal: 71 is 0x47. The manufacturer code is
    // built from register 74 as the high byte and 73 as the low one, 0x0421. That is three groups
    // of five bits, each 1, and 1 stands for A, so it reads AAA. An all-zero code gives @@@, as @
    // comes just before A.
    EXPECT_EQ(text->toPlainText(), "- - - EDID Status - - -\n"
                                   "\nRegister  0x47: 0xb5\n"
                                   "      HDMI: yes\n"
                                   "     YC422: yes\n"
                                   "     YC444: yes\n"
                                   "   Deep Color:\n"
                                   "        YC444: no \n"
                                   "       12-bit: yes\n"
                                   "       10-bit: no \n"
                                   "   Audio 8-ch: yes\n"
                                   "\nRegisters 0x4a/0x49: 0x0421\n"
                                   "   Mfgr Code: AAA\n"
                                   "\nRegisters 0x4c/0x4b: 0x0000\n"
                                   "   Prod Code: @@@\n"
                                   "\nSDI Input 1 Payload ID:\n"
                                   "   1080i59.94 YCbCr 4:2:2 10-bit\n"
                                   "   Transport: Single-Link, Progressive\n"
                                   "\nSDI Input 2 Payload ID:\n   No Payload ID detected.\n"
                                   "\nSDI Input 3 Payload ID:\n   No Payload ID detected.\n"
                                   "\nSDI Input 4 Payload ID:\n   No Payload ID detected.\n");
}
} // namespace
