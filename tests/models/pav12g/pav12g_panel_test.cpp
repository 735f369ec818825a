// The PAV-12G panel in the real window against a simulated converter with
// the 12G FPGA: every control's bytes and the read-back, the live audio
// offset and HDR metadata with their pauses (pending writes flushed by
// hand), the status display with its match colouring, the probe the panel
// drives, and the developer's pages: EDID report, debug prints, widget
// mailbox, dumps.

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include "models/common/widgetmailboxcontrols.h"
#include "models/pav12g/pav12gblock.h"
#include "models/pav12g/pav12gpanel.h"
#include "panelrig.h"
#include "temporaryhome.h"
#include "twelvegsim.h"
#include "doorprobe.h"

namespace
{
// Drives the PAV-12G panel in its window against a simulated converter and compares the bytes that
// arrive with the controls and labels shown. A change goes into the stored block (BlockWrites,
// Stored) or live into the FPGA (DeviceWrites, FpgaByte), and a live change is stored later, when
// the ConfigWrite pause ends. Typed metadata waits for the GamutWrite pause before it goes live;
// Flush ends either pause at once. After a test alters the converter itself, UpdateUi brings the
// block to the panel and Poll brings the status registers.
Bytes Wire(std::initializer_list<std::pair<int, uint8>> bytes)
{
    return WithBytes(Bytes(CPav12G::kBlockSize, 0), bytes);
}

// The panel, with the updates it starts written down instead of run.
class Pav12GTestPanel : public Pav12GPanel
{
public:
    using Pav12GPanel::Pav12GPanel;
    // The packet size of each update asked for, in order, so a test can see both that an update
    // was started and with which size.
    std::vector<uint16> mUpdates;

protected:
    // Takes the place of the real start, so that a click on an update button ends here and the
    // test can go on using the panel and the link.
    void StartUpdate(uint16 packetSize) override { mUpdates.push_back(packetSize); }
};

// FpgaByte and DeviceWrites look at the converter's side and show what arrived there, while
// ProbeState looks at the program's own block.
class Pav12GPanelTest : public ModelPanelRig<Pav12GTestPanel, CPav12G>
{
protected:
    Pav12GPanelTest() : ModelPanelRig(kPav12GModuleType, "mPav12GWidget")
    {
        // The simulated FPGA is given the block's own length; the callback has nothing to add
        // here.
        SimTwelveG::AttachFpga(mConverter, CPav12G::kBlockSize, [](CSimConverter&) {});
    }

    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    // Reads one byte of the block where the FPGA keeps it: block byte 7 is the register at
    // kBlockAddress + 7. It shows a live write without a read of the block.
    uint8 FpgaByte(int blockByte) const
    {
        return mConverter.Register(kSPIControl, 0, SimTwelveG::kBlockAddress + uint32(blockByte));
    }
    // Counts the frames recorded since the last ClearFrames. It is a running total, so a test
    // either clears the frames first or reckons with the earlier writes.
    size_t DeviceWrites() const
    {
        return mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size();
    }
    CFpgaProbe::State ProbeState() const { return ConnectedBlock()->mProbe.GetState(); }
    // Status registers 48 to 131 as the poll finds them (the rest 0), then one poll.
    void PollStatus(const Registers& registers) { PollRegisterImage(48, 132, registers); }
};

TEST_F(Pav12GPanelTest, EachControlWritesItsBitsAndShowsTheReadBack)
{
    StartOn(Wire({}));
    // Each expected block is zero but for the control's own bits, so a control that touches a
    // neighbour's bits fails its row. The list index is not always the code: 3G-B mode indexes 2
    // and 3 stand for link modes 4 and 5 (0x40, 0x50), and gamut indexes 1 and 2 for codes 3 and
    // 4, which lie one bit up as 0x06 and 0x08.
    ExpectEachControlWrites({{"mInputVideoSourceComboBox", 2, Wire({{1, 0x02}})},
                             {"mInputSwitchOverComboBox", 1, Wire({{1, 0x04}})},
                             {"mInputColorSpaceComboBox", 3, Wire({{0, 0x0C}})},
                             {"mInputBitDepthComboBox", 2, Wire({{0, 0x40}})},
                             {"mInputRGBRangeComboBox", 2, Wire({{2, 0x08}})},
                             {"mInputVideoFormatComboBox", 3, Wire({{0, 0x03}})},
                             {"mInput3gbModeComboBox", 1, Wire({{1, 0x10}})},
                             {"mInput3gbModeComboBox", 2, Wire({{1, 0x40}})}, // B-DS link 1: 4
                             {"mInput3gbModeComboBox", 3, Wire({{1, 0x50}})},
                             {"mOutputColorSpaceComboBox", 4, Wire({{3, 0x04}})},
                             {"mOutputBitDepthComboBox", 3, Wire({{3, 0x30}})},
                             {"mOutputRGBRangeComboBox", 2, Wire({{3, 0x80}})},
                             {"mOutputProtocolComboBox", 2, Wire({{4, 0x02}})},
                             {"mOutput2kCenterCutComboBox", 2, Wire({{4, 0x08}})},
                             {"mOutputUHDFrameSpecComboBox", 1, Wire({{4, 0x10}})},
                             {"mInputAudioSourceComboBox", 1, Wire({{6, 0x01}})},
                             {"mOutputAudioChannelsComboBox", 2, Wire({{6, 0x80}})},
                             {"mAnalogAudioChannelsComboBox", 7, Wire({{6, 0x0E}})},
                             {"mAudioPCMAudioComboBox", 1, Wire({{9, 0x02}})},
                             {"mAudioPCMAudioComboBox_2", 1, Wire({{9, 0x01}})},
                             // The HDR overrides write at once and refresh after the pause.
                             {"mEotfSelectComboBox", 1, Wire({{12, 0x40}})},
                             {"mEotfSelectComboBox", 3, Wire({{12, 0x80}, {13, 0x03}})},
                             {"mWcgSelectComboBox", 1, Wire({{12, 0x06}})},
                             {"mWcgSelectComboBox", 2, Wire({{12, 0x08}})}},
                            Wire({}));
    // The last rows were HDR overrides, so the refresh they put off is still waiting here.
    EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    EXPECT_EQ(mPanel->ConfigTimer()->interval(), 1000);

    // The metadata source goes out twice, then the refresh.
    mConverter.SetConfigBlock(0, 0, Wire({}));
    // Shows the zero block first, so that the choice below starts from index 0 and the stored
    // result holds the metadata bit alone.
    mWindow->UpdateUi();
    // Taken at this point because the rows above have already added to the count.
    const size_t writes = BlockWrites();
    Choose("mMetadataComboBox", 1);
    EXPECT_EQ(BlockWrites(), writes + 2);
    EXPECT_EQ(Stored(), Wire({{12, 0x10}}));

    // The refresh maps the codes without items of their own.
    mConverter.SetConfigBlock(0, 0, Wire({{1, 0x36}, {12, 0x88}, {13, 0x00}}));
    // 0x36 is source 2, switch-over 1 and link mode 3, a mode the list has no item for; 0x88 is
    // HDR mode 2 with colorimetry 4.
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mInput3gbModeComboBox"), 1) << "link mode 3 shows as Level B-DL";
    EXPECT_EQ(Index("mInputSwitchOverComboBox"), 1);
    EXPECT_EQ(Index("mInputVideoSourceComboBox"), 2);
    EXPECT_EQ(Index("mWcgSelectComboBox"), 2);
    EXPECT_EQ(Index("mEotfSelectComboBox"), 1) << "HDR forced with EOTF 0 reads as SDR";
}

TEST_F(Pav12GPanelTest, AudioOffsetGoesLiveAndTheBlockFollowsAfterThePause)
{
    StartOn(Wire({}));
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");

    // The slider counts sixteenths of a frame: 320 is 20 frames and 0x0140 on the wire, with the
    // low byte in byte 7.
    slider->setValue(320);
    EXPECT_EQ(DeviceWrites(), 1u) << "the whole block into the FPGA";
    EXPECT_EQ(FpgaByte(7), 0x40);
    EXPECT_EQ(FpgaByte(8), 0x01);
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_DOUBLE_EQ(spin->value(), 20.0);
    EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    EXPECT_EQ(mPanel->ConfigTimer()->interval(), 1000);
    // Ends the pause now; until this point the offset has gone to the FPGA alone.
    mPanel->ConfigWrite()->Flush();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored()[7], 0x40);

    // Frames as typed, the sixteenths they become and what the box shows then. 200.5 is held to
    // the maximum of 1600, which is 100 frames; 0.03 * 16 = 0.48 rounds to 0; 0.04 * 16 = 0.64
    // rounds to 1, shown as 0.0625.
    const struct
    {
        double typed;
        int stored;
        double shown;
    } typed[] = {{200.5, 1600, 100.0}, {0.03, 0, 0.0}, {0.04, 1, 0.0625}};
    for (const auto& t : typed)
    {
        SCOPED_TRACE(t.typed);
        spin->setValue(t.typed);
        EXPECT_EQ(ConnectedBlock()->mOutputAudioDelay, t.stored);
        EXPECT_EQ(slider->value(), t.stored);
        EXPECT_DOUBLE_EQ(spin->value(), t.shown);
    }

    // An offset below the slider's range is shown, never written back as 0.
    mConverter.SetConfigBlock(0, 0, Wire({{7, 0xF3}, {8, 0xFF}}));
    // The first refresh takes in -13 (0xFFF3). With the frames cleared after it, the second one
    // shows that a slider unable to hold the value does not answer with a write of its own.
    mWindow->UpdateUi();
    mConverter.ClearFrames();
    mWindow->UpdateUi();
    EXPECT_EQ(ConnectedBlock()->mOutputAudioDelay, -13);
    EXPECT_EQ(DeviceWrites(), 0u);
    EXPECT_EQ(Stored(), Wire({{7, 0xF3}, {8, 0xFF}}));

    // Without the converter nothing moves into the block.
    mWindow->Disconnect();
    // Frames are still counted from the ClearFrames above, so even one live write caused by this
    // move would show.
    slider->setValue(800);
    EXPECT_EQ(DeviceWrites(), 0u);
}

// The live write and the stored one after its pause are one change: an
// offset the converter does not take live is not stored afterwards, and the
// controls show the offset it runs.
TEST_F(Pav12GPanelTest, AnOffsetNotTakenLiveIsNotStoredAfterwards)
{
    StartOn(Wire({{7, 0x10}})); // 1 frame
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    // Refuses live writes until ClearFaults. Writes of the stored block would still be taken, so
    // when BlockWrites stays 0 below, that is the panel's doing and not the fault's.
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 0, kSimForever));
    // 2 frames would be 32 sixteenths; after the refusal both controls go back to the converter's
    // 16.
    spin->setValue(2.0);
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_DOUBLE_EQ(spin->value(), 1.0);
    EXPECT_EQ(slider->value(), 16);
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    // Sends whatever is still held back. With nothing pending it succeeds and leaves the block as
    // it was.
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_EQ(Stored(), Wire({{7, 0x10}}));

    // Taken live, the same move is stored after the pause.
    mConverter.ClearFaults();
    // 32 sixteenths is 0x20, the same offset that was refused above.
    slider->setValue(32);
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Stored(), Wire({{7, 0x20}}));
}

// A connection and a refresh show the converter's offset and write nothing:
// only a change of the user's is written.
TEST_F(Pav12GPanelTest, AConnectionOrRefreshWritesNothingTheUserDidNotChange)
{
    StartOn(Wire({{7, 0x20}})); // 2 frames, the controls start at 0
    // The controls have moved from 0 to 2 frames because the converter says so. If that movement
    // counted as the user's, a write would be pending by now.
    Poll();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox")->value(), 2.0);
    EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());

    // The next converter, or the same one changed behind the panel's back.
    mConverter.SetConfigBlock(0, 0, Wire({}));
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(Find<QSlider>("mOutputAudioDelaySlider")->value(), 0);
    // The flush would send anything held back, so the two zero counts after it cover delayed
    // writes as well as immediate ones.
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_EQ(DeviceWrites(), 0u);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(Pav12GPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartOn(Wire({}));
    // Puts the factory block into the converter, since its values are the ones a preset value
    // without a control has to load as.
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    // An offset of 51 sixteenths makes this block differ from the factory one, so that applying
    // the preset has something to change.
    other[7] = 0x33;
    // Each pair is a preset key and a value its control does not offer. Link mode 2 lies in the
    // gap between 1 and 4, and 6 lies past the end at 5. The second delay key counts in steps of
    // 256 sixteenths, so 7 lands above the slider's maximum of 1600 and -1 below its minimum of 0.
    ExpectPresetValuesLoadAsSaved({{"_inputVideoColor", 4},
                                   {"_inputVideoRGBRange", 3},
                                   {"_inputLinkMode", 2}, // the list holds 0, 1, 4 and 5
                                   {"_inputLinkMode", 6},
                                   {"_switchOverMode", 3},
                                   {"_outputVideoColor", 5},
                                   {"_outputVideoRGBRange", 3},
                                   {"_outputVideoMode", 3},
                                   {"_videoSource", 3},
                                   {"_outputVideo2K", 3},
                                   {"_outputUHDFrameSpec", 3},
                                   {"_outputAudioChannels", 3},
                                   {"_outputAudioDelay2", 7},  // 1792 sixteenths
                                   {"_outputAudioDelay2", -1}, // -256
                                   {"_hdrMode", 3},
                                   {"_colorimetry", 1},
                                   {"_Eotf", 1}},
                                  other);
}

TEST_F(Pav12GPanelTest, HdrMetadataGoesLiveAndTypingWaitsForItsPause)
{
    StartOn(Wire({}));
    CPav12G* block = ConnectedBlock();
    // One click sets all eight coordinates and sends them live without waiting for a pause.
    Find<QPushButton>("mGamutBT2020Button")->click();
    // Coordinates count in steps of 0.00002, so 0.170 is 0.170 * 50000 = 8500. The order is that
    // of the members below, X0 to X2, Y0 to Y2 and the white point, with the BT.2020 primaries as
    // green, blue, red.
    const int expected[8] = {8500, 6550, 35400, 39850, 2300, 14600, 15635, 16450};
    const int32* values[8] = {&block->mDigitalPrimariesX0, &block->mDigitalPrimariesX1,
                              &block->mDigitalPrimariesX2, &block->mDigitalPrimariesY0,
                              &block->mDigitalPrimariesY1, &block->mDigitalPrimariesY2,
                              &block->mWhitePointX,        &block->mWhitePointY};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(*values[i], expected[i]) << i;
    EXPECT_EQ(FpgaByte(15), 0x34) << "8500 live in the FPGA";
    EXPECT_EQ(FpgaByte(16), 0x21);
    EXPECT_EQ(BlockWrites(), 0u);
    // The text kept for presets has six decimals and the edit shows five; both stand for 8500.
    EXPECT_EQ(block->mSavedDigitalPrimariesX0, "0.170000");
    mPanel->ConfigWrite()->Flush();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Edit("mDigitalPrimariesX0LineEdit")->text(), "0.17000");

    // Typing restarts the 1.5 s pause; its end converts every edit.
    const struct
    {
        const char* edit;
        const char* text;
        int32 CPav12G::*member;
        int32 stored;
    } typed[] = {{"mMaxCllLineEdit", "70000", &CPav12G::mMaxCll, 65535},
                 {"mMinDispMastLumLineEdit", "7", &CPav12G::mMinDispLum, 65535},
                 {"mMinDispMastLumLineEdit", "0.0001", &CPav12G::mMinDispLum, 1},
                 {"mDigitalPrimariesX2LineEdit", "1.5", &CPav12G::mDigitalPrimariesX2, 50000},
                 {"mDigitalPrimariesX2LineEdit", "", &CPav12G::mDigitalPrimariesX2, 0}};
    // The rows cover the limits: 70000 is held to 65535; a minimum luminance of 7, in steps of
    // 0.0001, would be 70000 and is held too, while 0.0001 is 1; 1.5 is held to 1.0, which is
    // 50000; an empty edit gives 0.
    for (const auto& t : typed)
    {
        SCOPED_TRACE(std::string(t.edit) + " " + t.text);
        // Kept to show that typing alone leaves the member as it was until the pause ends.
        const int32 before = block->*t.member;
        Edit(t.edit)->setText(QLatin1String(t.text));
        // QLineEdit emits textEdited for the user's typing and not for setText, so the signal that
        // starts the pause has to be sent by hand.
        emit Edit(t.edit)->textEdited(QLatin1String(t.text));
        EXPECT_TRUE(mPanel->GamutTimer()->isActive());
        EXPECT_EQ(mPanel->GamutTimer()->interval(), 1500);
        EXPECT_EQ(block->*t.member, before);
        mPanel->GamutWrite()->Flush();
        EXPECT_EQ(block->*t.member, t.stored);
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive()) << "the block is stored after its pause";
    }
    // The pause's end sends the edits once.
    emit Edit("mMaxCllLineEdit")->textEdited("70000");
    // Cleared before the timer can run, so the count below holds just what the end of the pause
    // sends.
    mConverter.ClearFrames();
    // A zero interval lets the real timer fire by way of the event loop, a path that the rows
    // above pass by when they call Flush.
    mPanel->GamutWrite()->Start(0);
    ASSERT_TRUE(SpinUntil([this] { return !mPanel->GamutTimer()->isActive(); }));
    EXPECT_EQ(DeviceWrites(), 1u);

    // Reset touches the luminances only.
    Edit("mDigitalPrimariesX0LineEdit")->setText("0.3");
    // Both texts are set without textEdited, so they start no pause and the click itself has to
    // pick them up.
    Edit("mMaxFallLineEdit")->setText("7");
    Find<QPushButton>("mGamutReset")->click();
    EXPECT_EQ(Edit("mMaxFallLineEdit")->text(), "400");
    EXPECT_EQ(Edit("mDigitalPrimariesX0LineEdit")->text(), "0.3");
    // The typed coordinate keeps its text, yet it is converted along with the luminances: 0.3 *
    // 50000 = 15000. The minimum luminance is 5 steps of 0.0001.
    EXPECT_EQ(block->mDigitalPrimariesX0, 15000);
    EXPECT_EQ(block->mMinDispLum, 5);
}

// Every road a user's change takes to the converter (at once, live, twice,
// after a pause) says a refusal on the status line.
TEST_F(Pav12GPanelTest, AUsersChangeTheConverterRefusesIsSaidOnEveryRoad)
{
    StartOn(Wire({}));
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    const QString refused = QStringLiteral("The converter did not take the change");
    // Makes the converter answer one command with an error until ClearFaults. Other commands go on
    // working, so a row closes a single road.
    const auto refuse = [this](uint8 code)
    { mConverter.AddFault(CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, kSimForever)); };
    // For each road, the command to refuse and the user's action that has to run into the refusal.
    const struct
    {
        const char* name;
        uint8 refusedCode;
        std::function<void()> change;
    } rows[] = {
        {"a setting", SimCode::kWriteConfigData, [&] { Choose("mOutputProtocolComboBox", 2); }},
        {"the EOTF, stored at once", SimCode::kWriteConfigData,
         [&] { Choose("mEotfSelectComboBox", 2); }},
        {"the metadata source, written twice", SimCode::kWriteConfigData,
         [&] { Choose("mMetadataComboBox", 1); }},
        {"the audio offset, live", SimCode::kWriteDeviceDataImmediate,
         [&] { slider->setValue(64); }},
        {"the audio offset, stored after its pause", SimCode::kWriteConfigData,
         [&]
         {
             // The live write gets through in this row; it is the stored one, sent by the flush,
             // that is refused.
             slider->setValue(64);
             mPanel->ConfigWrite()->Flush();
         }},
        {"a gamut button, live", SimCode::kWriteDeviceDataImmediate,
         [&] { Find<QPushButton>("mGamutB709Button")->click(); }},
        {"typed metadata after its pause", SimCode::kWriteDeviceDataImmediate,
         [&]
         {
             // The text goes live when its pause ends, so the command refused here is the FPGA
             // write and not the block write.
             Edit("mMaxFallLineEdit")->setText("300");
             emit Edit("mMaxFallLineEdit")->textEdited("300");
             mPanel->GamutWrite()->Flush();
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        mConverter.ClearFaults();
        // Back to a zero block, so that each choice is a change again for its row.
        mConverter.SetConfigBlock(0, 0, Wire({}));
        mWindow->UpdateUi();
        // Empties the status line, so that the message from the row before cannot pass for this
        // row's.
        mWindow->PostAppStatusMessage(QString());
        refuse(row.refusedCode);
        row.change();
        EXPECT_EQ(mWindow->StatusText(), refused);
        mPanel->TerminateUi();
    }
}

// Typed metadata still waiting for its pause when the window lets the
// converter go is sent live, then stored, before the link closes.
TEST_F(Pav12GPanelTest, TypedMetadataWaitingForItsPauseIsStoredBeforeTheConverterGoes)
{
    StartOn(Wire({}));
    Edit("mMaxCllLineEdit")->setText("1234");
    emit Edit("mMaxCllLineEdit")->textEdited("1234");
    ASSERT_TRUE(mPanel->GamutWrite()->IsPending());
    // Nothing has been stored yet, so the writes checked below are the disconnect's work.
    ASSERT_EQ(BlockWrites(), 0u);
    // The two pauses have to end in this order: the text becomes 1234 = 0x04D2 and goes live,
    // which leaves a stored write to be sent, and that one follows while the link is still open.
    // The other way round, the stored block would miss the typed value.
    mWindow->Disconnect();
    EXPECT_EQ(FpgaByte(35), 0xD2) << "1234 live";
    EXPECT_EQ(FpgaByte(36), 0x04);
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored(), Wire({{35, 0xD2}, {36, 0x04}}));
    EXPECT_FALSE(mPanel->GamutWrite()->IsPending());
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
}

TEST_F(Pav12GPanelTest, NothingIsSentWithoutTheConverterOrDuringAnUpdate)
{
    // Developer mode, because the mailbox controls used below belong to a developer's page.
    StartOn(Wire({}), kDeveloperMode);
    // The update pass comes first: its flag can be taken back, while the disconnect is not undone
    // in this test.
    for (bool updating : {true, false})
    {
        SCOPED_TRACE(updating ? "update under way" : "disconnected");
        if (updating)
            Probe().UpdateInProgress() = true;
        else
            mWindow->Disconnect();
        // Cleared after the disconnect, so that traffic from closing the link is not counted.
        mConverter.ClearFrames();
        Choose("mOutputProtocolComboBox", 2);
        Choose("mMetadataComboBox", 1);
        Find<QPushButton>("mGamutDCIP3Button")->click();
        emit Edit("mMaxFallLineEdit")->textEdited("300");
        Find<QSlider>("mOutputAudioDelaySlider")->setValue(64);
        // A complete mailbox entry, so that a missing write is due to the state of the link and
        // not to a refused entry.
        Edit("mWidNumLineEdit")->setText("1");
        Edit("mWidRegLineEdit")->setText("5");
        Edit("mWriteWidDataLineEdit")->setText("AB");
        Find<QPushButton>("mWriteWidDataButton")->click();
        Find<QPushButton>("mReadWidDataButton")->click();
        // Pauses that end now write nothing either.
        mPanel->GamutWrite()->Start();
        mPanel->GamutWrite()->Flush();
        mPanel->ConfigWrite()->StoreAfterPause();
        mPanel->ConfigWrite()->Flush();
        // Called directly as well, with no button or pause in front of it.
        mPanel->Pav12GSetGamut();
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_EQ(DeviceWrites(), 0u);
        // A timer left running would try to send after the checks, so neither may have been
        // started.
        EXPECT_FALSE(mPanel->GamutTimer()->isActive());
        EXPECT_FALSE(mPanel->MailboxControls()->ReadTimer()->isActive());
        // Taken back so that the disconnected pass has to hold without the flag's help.
        Probe().UpdateInProgress() = false;
    }
}

TEST_F(Pav12GPanelTest, StatusShowsBothInputsAndTheOutputAgainstTheControls)
{
    StartOn(Wire({}));
    // One poll of the status display: the registers it finds, the choices made before it, and the
    // text and colour each label must show after it.
    struct Row
    {
        const char* name;
        Registers registers;
        std::vector<std::pair<const char*, int>> controls; // the user's choices
        std::vector<LabelExpect> expect;
    };
    // A valid 12G SDI input (2160p59.94), HDMI 2.0 sink, PQ / BT.2020 out.
    const Registers sdi12g = {{48, 0x52}, {49, 0x24}, {50, 0x01}, {64, 0x11},
                              {65, 0x41}, {66, 0x02}, {67, 0x68}, {70, 0x80},
                              {80, 0x08}, {81, 0x02}, {128, 0x80}};
    // Appends to a copy of the base image. A register named in both takes the later value, as 67
    // does in the DVI row, where 0x48 lacks the HDMI bit 0x20 that 0x68 has.
    auto with = [](Registers r, const Registers& more)
    {
        r.insert(r.end(), more.begin(), more.end());
        return r;
    };
    // Blue goes with a control on Auto, black with an explicit choice the converter follows, dark
    // red with one it does not; dark red also marks a missing signal and dropped frames. A label
    // joining two values turns dark red when either differs: in the second row PQ matches its
    // choice and BT.2020 does not. In the base image register 48 (0x52) is raster 5 at rate 2, 49
    // (0x24) is valid with link rate 4, and 50 is progressive.
    const Row rows[] = {
        {"all on Auto",
         sdi12g,
         {},
         {{"mInSDIFormatStatusLabel", "3840x2160p59.94", Blue()},
          {"mInSDIRateLevelStatusLabel", "12Gb/s", Blue()},
          {"mImageSdiInHdrLabel", "SDR / BT.709", Blue()},
          {"mInSFPFormatStatusLabel", "--", DarkRed()},
          {"mInputImgSourceStatusLabel", "Selected Input: SDI Input", Blue()},
          {"mInputVideoSourceStatusLabel", "SDI Input", Blue()},
          {"mInputColorSpaceStatusLabel", "422 YCbCr", Blue()},
          {"mInputBitDepthStatusLabel", "10 Bit", Blue()},
          {"mInputVideoFormatStatusLabel", "Progressive", Blue()},
          {"mImageConnectLabel", "Connected", Blue()},
          {"mImageHdmiOutFormatLabel", "3840x2160p59.94", Blue()},
          {"mOutputColorSpaceStatusLabel", "422 YCbCr ", Blue()},
          {"mImageHdmiOutBitsPerPixLabel", "Bits Per Pixel: 24", Blue()},
          {"mOutputUHDFrameSpecStatusLabel", "HDMI 2.0\n18 Gbps Max", Blue()},
          {"mImageHdmiProtocol1420Label", "2.0", Blue()},
          {"mImageHdmiHdrStatusLabel", "PQ / BT.2020", Blue()},
          {"mSdrHdrStatusLabel", "PQ", Blue()},
          {"mImagePcmAudioStatusLabel", "Audio: PCM", Blue()},
          {"mOutputWhatDroppedLabel", "", DarkRed()}}},
        {"explicit choices the converter follows, and one it does not",
         sdi12g,
         {{"mOutputProtocolComboBox", 1},
          {"mOutputColorSpaceComboBox", 2},
          {"mEotfSelectComboBox", 2},
          {"mWcgSelectComboBox", 1}},
         {{"mOutputProtocolStatusLabel", "HDMI", Black()},
          {"mOutputColorSpaceStatusLabel", "422 YCbCr ", DarkRed()},
          {"mImageHdmiOutColorSpaceLabel", "422 YCbCr ", DarkRed()},
          {"mSdrHdrStatusLabel", "PQ", Black()},
          {"mColorimetryStatusLabel", "BT.2020", DarkRed()},
          {"mImageHdmiHdrStatusLabel", "PQ / BT.2020", DarkRed()}}},
        {"a 3G level-B input on an explicit B-DS link",
         with(sdi12g, {{49, 0x2A}, {65, 0x21}}),
         {{"mInput3gbModeComboBox", 2}},
         {{"mInSDIRateLevelStatusLabel", "3Gb/s Level B", DarkRed()},
          {"mInput3gbModeStatusLabel", "B-DS Link 1", Black()}}},
        {"the SDI input selected without a signal on it",
         {{56, 0x24}, {55, 0x32}, {57, 0x02}, {65, 0x01}, {67, 0x60}},
         {},
         {{"mInputVideoSourceStatusLabel", "SDI Input", DarkRed()},
          {"mInputImgSourceStatusLabel", "Selected Input: SDI Input", DarkRed()},
          {"mImageConnectLabel", "Connected", DarkRed()},
          {"mInSFPFormatStatusLabel", "1920x1080i59.94", Blue()},
          {"mInSDIFormatStatusLabel", "--", DarkRed()}}},
        // 50 in, 25 out: the codes (8, 5) say nothing of which rate is higher.
        {"frames dropped",
         with(sdi12g, {{48, 0x38}, {66, 0x05}, {67, 0x64}}),
         {},
         {{"mOutputWhatDroppedLabel", "Frame Rate", DarkRed()},
          {"mImageHdmiOutFormatLabel", "1920x1080p25", DarkRed()}}},
        {"59.94 in, 60 out drops nothing",
         with(sdi12g, {{66, 0x01}}),
         {},
         {{"mOutputWhatDroppedLabel", "", DarkRed()},
          {"mImageHdmiOutFormatLabel", "3840x2160p60", Blue()}}},
        {"a DVI sink",
         with(sdi12g, {{67, 0x48}}),
         {},
         {{"mImageHdmiOutAudioChLabel", "Audio None (DVI)", {}},
          {"mImagePcmAudioOutStatusLabel", "", {}},
          {"mOutputUHDFrameSpecStatusLabel", "------", Blue()},
          {"mOutputProtocolStatusLabel", "DVI", Blue()}}},
        {"AC-3 in, passed on",
         with(sdi12g, {{120, 0x81}, {121, 0xD0}, {130, 0x01}, {131, 0xC0}}),
         {},
         {{"mImagePcmAudioStatusLabel", "Audio: AC-3", Blue()},
          {"mImagePcmAudioOutStatusLabel", "Audio: AC-3", Blue()},
          {"mAudioNonPCMProcessingStatusLabel", "On", Blue()}}},
        {"no input at all",
         {{67, 0x40}},
         {},
         {{"mInputImgSourceStatusLabel", "Selected Input: No Input", DarkRed()},
          {"mImageHdmiHdrStatusLabel", "", {}},
          {"mImageConnectLabel", "Connected", Blue()}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Puts these lists back on their first item, because a choice from the row before would
        // otherwise colour this row's labels.
        for (const char* combo :
             {"mOutputProtocolComboBox", "mOutputColorSpaceComboBox", "mEotfSelectComboBox",
              "mWcgSelectComboBox", "mInput3gbModeComboBox"})
            Find<QComboBox>(combo)->setCurrentIndex(0);
        for (const auto& [combo, index] : row.controls)
            Find<QComboBox>(combo)->setCurrentIndex(index);
        // Polled after the choices, so that the labels are coloured against them.
        PollStatus(row.registers);
        ExpectLabels(row.expect);
    }
    PollStatus(sdi12g);
    // The SDI input alone has a signal in this image: the optical input's registers 55 to 57 are
    // 0, so the second light is off.
    EXPECT_TRUE(ShowsImage(Label("mImageLockLight1"), "ledbluedot"));
    EXPECT_TRUE(ShowsImage(Label("mImageLockLight2"), "ledoffdot"));
    EXPECT_FALSE(Label("mImageHdmiOutFormatLabel")->isHidden());
    PollStatus(with(sdi12g, {{67, 0x48}}));
    EXPECT_TRUE(Label("mImageHdmiProtocol1420Label")->isHidden()) << "DVI";
}

TEST_F(Pav12GPanelTest, ProbeGatesWritesAndStatusAndTheUpdateButtonsRearmIt)
{
    // Set before the connection, so that the panel meets a silent FPGA from its first probe on.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    StartOn(Wire({}), kDeveloperMode);
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);
    Choose("mOutputProtocolComboBox", 2);
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_EQ(Index("mOutputProtocolComboBox"), 0) << "the converter's value again";
    // The registers do hold a valid 2160p signal, so the empty label comes from the probe and not
    // from the converter.
    PollStatus({{48, 0x52}, {49, 0x24}, {50, 0x01}, {67, 0x68}});
    EXPECT_EQ(Label("mInSDIFormatStatusLabel")->text(), "--") << "nothing read yet";

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    // One poll both settles the probe and shows the registers set earlier; nothing is set again in
    // between.
    Poll();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kReachable);
    EXPECT_EQ(Label("mInSDIFormatStatusLabel")->text(), "3840x2160p59.94");

    // "FPGA Up" trusts the FPGA for the update's own writes and starts the
    // update with the packet size beside it; a change waiting for its pause
    // stays for the window to write before the update takes the link.
    Choose("mEotfSelectComboBox", 2);
    ASSERT_TRUE(mPanel->ConfigTimer()->isActive());
    Find<QSpinBox>("mTunePacketSize")->setValue(96);
    Find<QPushButton>("mPav12GDebugFpgaUpdate")->click();
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kTrusting);
    EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    // One update and no more, with the size taken from the spin box.
    EXPECT_EQ(mPanel->mUpdates, std::vector<uint16>{96});
    // The update's start drops what is left then.
    mPanel->UpdateStarting();
    EXPECT_FALSE(mPanel->ConfigWrite()->IsPending());
    // Trusting, a write goes out unprobed; the refresh after it probes again.
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    // Counted with the FPGA silent again, so the one further write can only be owed to the
    // trusting state.
    const size_t writes = BlockWrites();
    Choose("mOutputProtocolComboBox", 2);
    EXPECT_EQ(BlockWrites(), writes + 1);
    // The trust ends with the refresh: from here on, a silent FPGA would hold writes back as it
    // did at the start.
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kProbing);

    // Update does the same (here without a converter, so no update starts).
    mWindow->Disconnect();
    Find<QPushButton>("mUpdatePushButton")->click();
    // The state changes on the click itself, whether or not a converter is there.
    EXPECT_EQ(ProbeState(), CFpgaProbe::State::kTrusting);
}

TEST_F(Pav12GPanelTest, APollWhoseReadFailedShowsNothingOfIt)
{
    StartOn(Wire({}));
    // This poll has to succeed first, so that there is a shown format for the failed one to leave
    // alone.
    PollStatus({{48, 0x52}, {49, 0x24}, {50, 0x01}, {65, 0x01}, {67, 0x68}});
    ASSERT_EQ(Label("mInSDIFormatStatusLabel")->text(), "3840x2160p59.94");

    // The signal goes, but the read of registers 32-63 fails: the labels stay.
    CSimFault fault;
    fault.mKind = CSimFault::kErrorStatus;
    fault.mCode = SimCode::kReadDeviceDataImmediate;
    // Address 32 picks the status read that covers register 49. The fault names no other address,
    // so a panel that showed whatever it had would go wrong on the SDI labels.
    fault.mAddress = 32;
    fault.mValue = 1;
    mConverter.AddFault(fault);
    // Clears the valid bit 0x20 along with the link rate, which is how a lost SDI signal reads.
    SetRegister(49, 0x00);
    Poll();
    EXPECT_EQ(Label("mInSDIFormatStatusLabel")->text(), "3840x2160p59.94");
    EXPECT_EQ(Label("mInSDIFormatStatusLabel")->styleSheet(), Blue());
    // The fault was good for one read; this poll gets through and the lost signal shows.
    Poll();
    EXPECT_EQ(Label("mInSDIFormatStatusLabel")->text(), "--");
}

TEST_F(Pav12GPanelTest, DebugPagesOnlyForDevelopers)
{
    Start(kEndUserMode);
    ASSERT_TRUE(Ready());
    // Two tabs fewer than the eight that developer mode shows in the test below.
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 6);
    EXPECT_TRUE(Find("mOutputPtoPsFComboBox")->isHidden());
    EXPECT_TRUE(Find("mInfoSetSnPushButton")->isHidden());
}

using Pav12GDebugTest = WithTemporaryHome<Pav12GPanelTest>;

TEST_F(Pav12GDebugTest, VersionsEdidReportDebugPrintsMailboxAndDumps)
{
    StartOn(Wire({}), kDeveloperMode);
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_EQ(tabs->count(), 8);
    tabs->setCurrentWidget(Find("mPav12GDebugTab"));
    // Registers 1 and 2 make the version 2.7, 3 is the decider's version, 69 the temperature and
    // bit 6 of 65 the Pass. The EDID codes pack three letters of five bits each, with A as 1:
    // 0x0610 is 1, 16, 16, which spells APP, and 0x1234 is 4, 17, 20, which spells DQT.
    for (const auto& [address, value] : Registers{{1, 2},
                                                  {2, 7},
                                                  {3, 4},
                                                  {69, 51},
                                                  {67, 0x40},
                                                  {71, 0xA0},
                                                  {72, 0x03},
                                                  {73, 0x10},
                                                  {74, 0x06},
                                                  {75, 0x34},
                                                  {76, 0x12},
                                                  {65, 0x40}})
        SetRegister(address, value);
    Poll();
    ExpectLabels({{"mFpgaVersionData", "2.7", {}},
                  {"mDeciderVersionData", "4", {}},
                  {"mDieTempVal", "51 C", {}},
                  {"mDeciderDdrLabel_2", "Pass", Blue()}});
    // The report is filled by its own button, while the labels checked above were filled by the
    // poll.
    Find<QPushButton>("mPav12GDebugUpdatePushButton")->click();
    const QString report = Find<QTextEdit>("mPav12GDebugTextEdit")->toPlainText();
    for (const char* line :
         {"Register  0x47: 0xa0", "      HDMI: yes", "     YC444: no ", "     4K_VIC1: yes",
          "Registers 0x4a/0x49: 0x0610", "   Mfgr Code: APP", "   Prod Code: DQT"})
        EXPECT_TRUE(report.contains(QLatin1String(line))) << line;

    // The debug-print mask: hexadecimal, the FPGA takes the low four bits.
    Edit("mDebugPrintTextbox")->setText("1F");
    Find<QPushButton>("mDebugSetValueButton")->click();
    EXPECT_EQ(Stored()[10], 0x0F);
    Edit("mDebugPrintTextbox")->setText("zz");
    Find<QPushButton>("mDebugSetValueButton")->click();
    // Text that is not hexadecimal counts as 0 and is still written, replacing the 0x0F from
    // before.
    EXPECT_EQ(Stored()[10], 0x00);

    // The widget mailbox: a write, then a read fetched when its timer ends.
    Edit("mWidNumLineEdit")->setText("1");
    Edit("mWidRegLineEdit")->setText("5");
    Edit("mWriteWidDataLineEdit")->setText("ABCD");
    Find<QPushButton>("mWriteWidDataButton")->click();
    // Read from the simulated widget's own register, so the check covers the whole way through the
    // mailbox. The data typed is hexadecimal.
    EXPECT_EQ(SimTwelveG::WidgetRegister(mConverter, 1, 5), 0xABCDu);
    // 300 is 0x12C, so the two result labels must show one value twice, as eight hexadecimal
    // digits and in decimal.
    SimTwelveG::SetWidgetRegister(mConverter, 2, 0x1F, 300);
    Edit("mWidNumLineEdit")->setText("2");
    Edit("mWidRegLineEdit")->setText("1F");
    Find<QPushButton>("mReadWidDataButton")->click();
    ASSERT_TRUE(mPanel->MailboxControls()->ReadTimer()->isActive());
    // Fetches the result now; the timer only had to be running, and its end is not waited for.
    mPanel->MailboxControls()->ReadAct();
    ExpectLabels({{"mReadWidDataLabel", "0000012c", {}}, {"mReadWidDataLabel_2", "300", {}}});
    // Without a widget number the entry is refused before anything is sent, and the status line
    // says so.
    Edit("mWidNumLineEdit")->setText("");
    mConverter.ClearFrames();
    Find<QPushButton>("mWriteWidDataButton")->click();
    EXPECT_EQ(DeviceWrites(), 0u);
    EXPECT_EQ(mWindow->StatusText(), "Invalid widget mailbox entry");

    // The dumps, under the model's names.
    ExpectCommandLogDumps("Pav12G", QStringLiteral("<span class=\"cmd\">0x80</span><br/>"),
                          "mPav12GDebugDumpHtml", "mPav12GDebugDumpTxt");
}
} // namespace
