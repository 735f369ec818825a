// The ZEB-4K panel in the real window against the simulated converter:
// each control's bytes, the refresh from the register image, the delayed
// second send, the all-or-nothing register load, the HDR metadata edits,
// the status labels and picture lines from register tables, the pages by
// run mode and the safe-boot state.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "models/zeb4k/zeb4kblock.h"
#include "models/zeb4k/zeb4kpanel.h"
#include "panelrig.h"
#include "temporaryhome.h"
#include "twelvegsim.h"
#include "doorprobe.h"

namespace
{
// The factory block, byte n for device address n + 4, with changes by address.
Bytes FactoryWire(std::initializer_list<std::pair<int, uint8>> changes = {})
{
    CFakeHost host;
    CNullReport report;
    CCmdEngine engine(nullptr, report, host);
    CZeb4K factory(engine, 0, 0);
    Bytes wire(CZeb4K::kBlockSize);
    for (uint16 i = 0; i < CZeb4K::kBlockSize; ++i)
        wire[i] = factory.GetConfigByte(i);
    for (const auto& [address, value] : changes)
        wire[size_t(address - 4)] = value;
    return wire;
}

class Zeb4KPanelTest : public ModelPanelRig<Zeb4KPanel, CZeb4K>
{
protected:
    // The FPGA without the model's own status: each test sets the
    // registers it shows.
    Zeb4KPanelTest() : ModelPanelRig(kZeb4KModuleType, "mZeb4KWidget")
    {
        SimTwelveG::AttachFpga(mConverter, CZeb4K::kBlockSize, [](CSimConverter&) {});
        // Block writes show in the register image, as on the converter.
        mConverter.SetModelBehaviour([](CSimConverter& converter)
                                     { SimTwelveG::MirrorBlock(converter, CZeb4K::kBlockSize); });
    }

    void StartReady(UserRunMode mode = kEndUserMode)
    {
        Start(mode);
        ASSERT_TRUE(Ready());
        Poll(); // the first register image of this connection
    }

    // The converter's settings registers hold the factory block, and the
    // panel's block and controls follow them.
    void ShowFactory()
    {
        Poll(); // what the panel wrote last
        const Bytes wire = FactoryWire();
        for (size_t i = 0; i < wire.size(); ++i)
            SetRegister(uint32(4 + i), wire[i]);
        Poll();
    }

    // Status registers 96-217 as given (the rest 0), the settings kept; one poll.
    void PollStatus(const Registers& registers) { PollRegisterImage(96, 218, registers); }

    size_t LiveWrites() const
    {
        return mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size();
    }
};

TEST_F(Zeb4KPanelTest, EachControlWritesItsBytes)
{
    StartReady();
    struct Row
    {
        const char* control;
        int index; // -1 clicks a check box
        std::initializer_list<std::pair<int, uint8>> bytes;
    };
    const Row rows[] = {
        {"mSystemGenlockCombo", 3, {{5, 0x30}}},
        {"mSystemIntFracCombo", 2, {{5, 0x02}}},
        {"mSystemScreenSaverCombo", 2, {{67, 0x14}}}, // "Off" is 0
        {"mSystemScreenSaverCombo", 1, {{67, 0x15}}},
        {"mSystemDisplayIntensityCombo", 7, {{67, 0x1E}}},
        {"mSystemScreenSaverTimeoutCombo", 5, {{68, 0x05}}},
        {"mScalerSourceCombo", 1, {{17, 0x01}}},
        {"mScalerOutputCombobox", 6, {{16, 0x08}}},
        {"mScalerFrameRateComboBox", 10, {{16, 0xA0}}},
        {"mSDIOutLossCombo", 2, {{6, 0x20}}}, // the system-wide loss setting
        {"mSDIInBitDepthComboBox", 2, {{8, 0xC0}}},
        {"mSDIInRGBRangeComboBox", 2, {{8, 0x20}}},
        {"mSDIInColorSpaceComboBox", 3, {{8, 0x03}}},
        {"mSDIInAudioSRCComboBox", 0, {{9, 0x00}}},
        {"mSDIInAudioNonPCMProcessingComboBox", 1, {{9, 0x60}}},
        {"mSDIInAudioUnsupportedNonPCMProcessingComboBox", 1, {{9, 0x50}}},
        {"mSDIIn3GBModeComboBox", 3, {{9, 0x4C}}},
        {"mSDIInVideoFormatComboBox", 3, {{9, 0x43}}},
        {"mSDIInTransferCombo", 2, {{10, 0x18}}}, // PQ is 3
        {"mSDIInColorimetryCombo", 2, {{10, 0x04}}},
        {"mHDMIInAudioSRCComboBox", 0, {{11, 0x00}}},
        {"mHDMIInNonPCMComboBox", 1, {{11, 0x18}}},
        {"mHDMIInUnsuppportedPCMComboBox", 1, {{11, 0x14}}},
        {"mHDMIInRGBRangeComboBox", 2, {{11, 0x12}}},
        {"mHDMIInTransferCombo", 3, {{12, 0x80}}}, // HLG is 4
        {"mHDMIInColorimetryCombo", 1, {{12, 0x0C}}},
        {"mHDMIInEDIDYcbrSupportCombo", 1, {{12, 0x02}}},
        {"mHDMIInEDIDMaxAudCombo", 1, {{12, 0x01}}},
        {"mHDMIInEDIDVideoFormatCombo", 2, {{13, 0x57}}},  // 1920x1080i50
        {"mHDMIInEDIDVideoFormatCombo", 12, {{13, 0x48}}}, // 2048x1080p48
        {"mHDRHDMISDRHDRCombo", 2, {{22, 0x03}}},
        {"mHDRHDMIColorimetryCombo", 2, {{21, 0x04}}},
        {"mSDIOutSourceCombo", 2, {{51, 0x12}}},
        {"mSDIOut3GBCombo", 1, {{51, 0x50}}},
        {"mSDIOutPadCropCombo", 2, {{51, 0x30}}}, // crop is 3
        {"mSDIOutPtoPSFCheckBox", -1, {{51, 0x90}}},
        {"mSDIOutSDI2LoopCheck", -1, {{51, 0x18}}},
        {"mSDIOutBitDepthCombo", 1, {{52, 0x80}}},
        {"mSDIOutRGBRangeCombo", 1, {{52, 0x10}}},
        {"mSDIOutColorSpaceCombo", 2, {{52, 0x02}}},
        {"mSDIOutHDMIAudioCombo", 1, {{54, 0x10}}},
        {"mHDMIOutSourceCombo", 1, {{57, 0x01}}},
        {"mHDMIOutPadCropCombo", 3, {{57, 0x30}}},
        {"mHDMIOutBitDepthCombo", 2, {{58, 0x80}}},
        {"mHDMIOutRGBRangeCombo", 2, {{58, 0x20}}},
        {"mHDMIOutColorSpaceCombo", 4, {{58, 0x04}}},
        {"mHDMIOuthdmiDVICombo", 2, {{60, 0x08}}},
        {"mHDMIOut14_20Combo", 1, {{60, 0x01}}},
        {"mHDMIOutSDIAudioCombo", 1, {{61, 0x40}}},
        {"mHDMIOutAudioChanCountCombo", 2, {{61, 0x20}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.control << " " << row.index);
        ShowFactory();
        const size_t writes = BlockWrites();
        if (row.index < 0)
            Find<QCheckBox>(row.control)->click();
        else
            Choose(row.control, row.index);
        EXPECT_EQ(BlockWrites(), writes + 1);
        EXPECT_EQ(Stored(), FactoryWire(row.bytes));
    }

    // The form has no Dolby Vision control; its slot writes bit 6 of address 21.
    ShowFactory();
    const size_t writes = BlockWrites();
    mPanel->Zeb4KSelectOutHDMIHDRDolbyVision(1);
    EXPECT_EQ(BlockWrites(), writes + 1);
    Bytes dolbyVision = FactoryWire();
    dolbyVision[21 - 4] |= 0x40;
    EXPECT_EQ(Stored(), dolbyVision);
}

// A preset value that no control offers (or, without a control, that the
// setting does not stand for) is counted in the question, and Apply writes
// the factory value in its place.
TEST_F(Zeb4KPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StartReady();
    ASSERT_TRUE(RevertToFactorySettings());
    Poll();
    ExpectPresetValuesLoadAsSaved(
        {
            {"_inGenlockSelect", 5},
            {"_inGenlockFractionalRate", 3},
            {"_inSystemLossOfSignal", 3},
            {"_inSystemMuteDelay", 16},
            {"_inSystemMuteDelay", -1},
            {"_inSDIBitDepth", 1}, // Auto, 10 and 12 are 0, 2 and 3
            {"_inSDIRGBRange", 3},
            {"_inSDIColorSpace", 4},
            {"_inSDIEOTF", 2}, // between SDR and PQ
            {"_inSDIColorimetry", 1},
            {"_inHDMIEOTF", 5},
            {"_inHDMIColorimetry", 2},
            {"_inHDMIRGBRange", 3},
            {"_eDIDFrameRate", 6},
            {"_eDIDPreferredVideoFormat", 3},
            {"_scalerFrameRate", 11},
            {"_scalerPreferredVideoFormat", 2}, // the rasters start at 3
            {"_scalerSDAspectConvert", 6},
            {"_scalerSDUpFromSD", 5},
            {"_outSDIHDREotf", 2},
            {"_outSDIHDRColorimetry", 1},
            {"_outHDMIHDRColorimetry", 5},
            {"_outHDMIHDRMetadata", 4},
            {"_outHDMIHDREotf", 7},
            // "_outSDIControlPadCrop" 0, a blank converter's, shows as Off as 1
            // does and comes back from a preset as it was.
            {"_outSDIControlSource", 3},
            {"_outSDIControlBitDepth", 1},
            {"_outSDIControlRGBRange", 3},
            {"_outSDIControlColorSpace", 4},
            {"_outSDIControlLossOfInput", 3},
            {"_outHDMIControlSource", 3},
            {"_outHDMIControlRGBRange", 3},
            {"_outHDMIControlColorSpace", 5},
            {"_outHDMIControlLossOfInput", 3},
            {"_outHDMIControlHDMI_DVI", 3},
            {"_outHDMIControlHDMIVersion", 3},
            {"_outHDMIControlAudioChannelCount", 3},
            {"_screenSaverControlScreenSaver", 3},
            {"_screenSaverControlDisplayIntensity", 8},
            {"_screenSaverControlTimeout", 6},
        },
        FactoryWire({{5, 0x30}}));
}

TEST_F(Zeb4KPanelTest, ControlsFollowTheConvertersRegisters)
{
    StartReady();
    struct Row
    {
        uint32 address;
        uint8 value;
        const char* combo;
        int index; // -1: no item shown
    };
    const Row rows[] = {
        {67, 0x03, "mSystemScreenSaverCombo", 0}, // 3 is shown as the logo
        {67, 0x14, "mSystemScreenSaverCombo", 2},
        {16, 0x08, "mScalerOutputCombobox", 6},
        {10, 0x10, "mSDIInTransferCombo", -1}, // code 2 has no item here
        {22, 0x02, "mHDRHDMISDRHDRCombo", 2},  // but shows PQ on the output
        {13, 0x27, "mHDMIInEDIDVideoFormatCombo", 2},
        {13, 0x46, "mHDMIInEDIDVideoFormatCombo", 19},
        {51, 0x00, "mSDIOutPadCropCombo", 0},
        {18, 0x24, "mScalerDownConvertComboBox", 0}, // never reported
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.combo << " " << int(row.value));
        ShowFactory();
        SetRegister(row.address, row.value);
        Poll();
        EXPECT_EQ(Index(row.combo), row.index);
    }

    // Audio offsets: sixteenths of a frame, at most 100 frames.
    ShowFactory();
    SetRegister(54, 0x06);
    SetRegister(55, 0x40);
    SetRegister(61, 0x0F);
    SetRegister(62, 0xFF);
    SetRegister(59, 0x07);
    Poll();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mSDIOutAudioOffsetSpinBox")->value(), 100.0);
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mHDMIOutAudioOffsetSpinBox")->value(), 100.0);
    EXPECT_EQ(Find<QSpinBox>("mHDMIOutAudioDelaySpinBox")->value(), 7);
}

TEST_F(Zeb4KPanelTest, AudioOffsetsAndMuteDelaysGoLive)
{
    StartReady();
    ShowFactory();
    auto* sdi = Find<QDoubleSpinBox>("mSDIOutAudioOffsetSpinBox");
    auto* hdmi = Find<QDoubleSpinBox>("mHDMIOutAudioOffsetSpinBox");
    const size_t blocks = BlockWrites();
    mConverter.ClearFrames();

    sdi->setValue(7.03); // 112.48 sixteenths: 112
    EXPECT_EQ(LiveWrites(), 2u);
    EXPECT_EQ(BlockWrites(), blocks);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 54), 0x00);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 55), 0x70);
    EXPECT_DOUBLE_EQ(sdi->value(), 7.0);
    sdi->setValue(250);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 54), 0x06);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 55), 0x40);
    EXPECT_DOUBLE_EQ(sdi->value(), 100.0);

    // The HDMI box keeps the typed value until the next refresh.
    hdmi->setValue(250);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 61), 0x06);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 62), 0x40);
    EXPECT_DOUBLE_EQ(hdmi->value(), 250.0);

    // A refresh before the next status tick keeps what was written.
    mWindow->UpdateUi();
    EXPECT_DOUBLE_EQ(sdi->value(), 100.0);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 55), 0x40);

    Find<QSpinBox>("mSDIOutMuteDelaySpinBox")->setValue(9);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 6), 0x09);
    EXPECT_EQ(mPanel->ConfigTimer()->interval(), Zeb4KPanel::kConfigDelayMs);
    EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    EXPECT_FALSE(mPanel->RefreshTimer()->isActive());
}

// The live write and the stored one after its pause are one change: an
// audio offset the converter does not take live is not stored afterwards,
// and the box shows the offset it runs.
TEST_F(Zeb4KPanelTest, AnAudioOffsetNotTakenLiveIsNotStoredAfterwards)
{
    StartReady();
    ShowFactory();
    auto* sdi = Find<QDoubleSpinBox>("mSDIOutAudioOffsetSpinBox");
    const double running = sdi->value();
    const Bytes stored = Stored();
    const size_t blocks = BlockWrites();
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 0, kSimForever));
    sdi->setValue(running + 2.0);
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_DOUBLE_EQ(sdi->value(), running);
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(BlockWrites(), blocks);
    EXPECT_EQ(Stored(), stored);
}

// The live write of an audio value is two frames of one change: a first
// frame the converter refuses ends it, and the converter runs, keeps and
// shows the value it had.
TEST_F(Zeb4KPanelTest, AFirstLiveFrameRefusedEndsTheChange)
{
    StartReady();
    ShowFactory();
    const Bytes stored = Stored();
    const size_t blocks = BlockWrites();
    struct Row
    {
        const char* box;
        uint32 lowRegister; // the offset's low byte, in the second frame
    };
    for (const Row& row :
         {Row{"mSDIOutAudioOffsetSpinBox", 55}, Row{"mHDMIOutAudioOffsetSpinBox", 62}})
    {
        SCOPED_TRACE(row.box);
        auto* box = Find<QDoubleSpinBox>(row.box);
        const double running = box->value();
        CSimFault fault =
            CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB);
        fault.mAddress = CProbedFpgaBlock::kBlockAddress;
        mConverter.AddFault(fault);
        mConverter.ClearFrames();
        box->setValue(running + 2.0);
        EXPECT_EQ(LiveWrites(), 1u) << "the second frame went after a first one refused";
        EXPECT_EQ(mConverter.Register(kSPIControl, 0, row.lowRegister), 0x00);
        EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
        EXPECT_DOUBLE_EQ(box->value(), running);
        EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
        Poll();
        EXPECT_DOUBLE_EQ(box->value(), running);
        mConverter.ClearFaults();
    }
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(BlockWrites(), blocks);
    EXPECT_EQ(Stored(), stored);
}

// The second frame refused after the first was taken: the registers of
// the first go back to what the converter ran, so that it runs what it
// keeps, and the box shows it.
TEST_F(Zeb4KPanelTest, ASecondLiveFrameRefusedPutsTheFirstBack)
{
    StartReady();
    ShowFactory();
    const Bytes stored = Stored();
    auto* box = Find<QSpinBox>("mSDIOutMuteDelaySpinBox"); // address 6, in the first frame
    const int running = box->value();
    CSimFault fault =
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB);
    fault.mAddress = CProbedFpgaBlock::kBlockAddress + CZeb4K::kLiveWriteLength;
    mConverter.AddFault(fault);
    box->setValue(running + 5);
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 6), uint8(running));
    EXPECT_EQ(box->value(), running);
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
    Poll();
    EXPECT_EQ(box->value(), running);
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Stored(), stored);
}

// The same, and the put-back of the first frame left unanswered: it is owed
// to the converter, and written once it answers again.
TEST_F(Zeb4KPanelTest, APutBackOfAFirstFrameUnansweredIsWrittenOnceTheConverterAnswers)
{
    StartReady();
    ShowFactory();
    auto* box = Find<QSpinBox>("mSDIOutMuteDelaySpinBox"); // address 6, in the first frame
    const int running = box->value();
    CSimFault second =
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB);
    second.mAddress = CProbedFpgaBlock::kBlockAddress + CZeb4K::kLiveWriteLength;
    mConverter.AddFault(second);
    // The change's first frame passes; the put-back's (the next one there) is lost.
    CSimFault putBack =
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 1, kSimForever);
    putBack.mAddress = CProbedFpgaBlock::kBlockAddress;
    mConverter.AddFault(putBack);
    box->setValue(running + 5);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 6), uint8(running + 5));
    EXPECT_EQ(DoorOf(*mPanel).OwedWrites().size(), 1);

    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    for (int i = 0; i < 3; ++i)
        Poll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 6), uint8(running));
    EXPECT_EQ(box->value(), running);
}

// An audio value taken live whose store the converter refuses: its
// registers go back to the settings it keeps, read from its block, and the
// box shows them.
TEST_F(Zeb4KPanelTest, AStoreRefusedAfterTheLiveChangePutsTheKeptSettingsBack)
{
    StartReady();
    ShowFactory();
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, FactoryWire()));
    auto* sdi = Find<QDoubleSpinBox>("mSDIOutAudioOffsetSpinBox");
    sdi->setValue(2.0);
    ASSERT_EQ(mConverter.Register(kSPIControl, 0, 55), 0x20);
    ASSERT_TRUE(mPanel->ConfigTimer()->isActive());

    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    mPanel->Zeb4KUpdateConfig();
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 55), 0x00);
    EXPECT_DOUBLE_EQ(sdi->value(), 0.0);
    EXPECT_EQ(Stored(), FactoryWire());
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
    Poll();
    EXPECT_DOUBLE_EQ(sdi->value(), 0.0);
}

// The FPGA silent from the start: the controls show the settings the
// converter keeps, read from its block, and a change held for the FPGA is
// merged into them, never into the panel's factory values.
TEST_F(Zeb4KPanelTest, AChangeHeldForTheFpgaIsMergedIntoTheSettingsTheConverterKeeps)
{
    const Bytes kept = FactoryWire({{17, 0x01}, {24, 0x10}, {44, 0x34}, {45, 0x12}});
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kNoFpga);
    StartOn(kept);
    mWindow->UpdateUi();
    Poll();
    ASSERT_TRUE(ConnectedBlock()->FpgaSilent());
    EXPECT_EQ(Index("mScalerSourceCombo"), 1);

    Choose("mSystemGenlockCombo", 1);
    EXPECT_EQ(BlockWrites(), 0u);
    EXPECT_EQ(mWindow->StatusText(), Zeb4KPanel::ChangeWaitsText());
    // What is owed, in the user's words.
    EXPECT_EQ(DoorOf(*mPanel).OwedWrites(),
              QStringList{QStringLiteral("System Genlock SDI In is not written yet")});
    mWindow->UpdateUi();
    EXPECT_EQ(Index("mSystemGenlockCombo"), 1);

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return DoorOf(*mPanel).OwedWrites().isEmpty(); }));
    EXPECT_EQ(Stored(), FactoryWire({{5, 0x10}, {17, 0x01}, {24, 0x10}, {44, 0x34}, {45, 0x12}}));
    EXPECT_EQ(mWindow->StatusText(), Zeb4KPanel::ChangeWrittenText());
}

// The converter gone or its factory settings written: what waits for a
// pause no longer applies, and nothing of it is written.
TEST_F(Zeb4KPanelTest, TerminateUiDropsTheWritesThatWait)
{
    StartReady();
    ShowFactory();
    Choose("mSystemGenlockCombo", 1);
    Find<QSpinBox>("mSDIOutMuteDelaySpinBox")->setValue(9);
    mPanel->Zeb4KSetGamutTimer();
    ASSERT_TRUE(mPanel->RefreshTimer()->isActive() && mPanel->ConfigTimer()->isActive() &&
                mPanel->GamutTimer()->isActive());
    const size_t blocks = BlockWrites();
    mPanel->TerminateUi();
    EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(BlockWrites(), blocks);
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
}

// A refresh puts the converter's audio values on the spin boxes and writes
// none of them back: only one a box had to change (cap) goes back.
TEST_F(Zeb4KPanelTest, ARefreshWritesNoAudioValueTheConverterHolds)
{
    StartReady();
    ShowFactory();
    mConverter.ClearFrames();
    SetRegister(55, 0x20);                                       // SDI audio offset: 2 frames
    SetRegister(6, uint8((FactoryWire()[6 - 4] & 0xF0) | 0x05)); // mute delay: 5 s
    Poll();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mSDIOutAudioOffsetSpinBox")->value(), 2.0);
    EXPECT_EQ(Find<QSpinBox>("mSDIOutMuteDelaySpinBox")->value(), 5);
    EXPECT_EQ(LiveWrites(), 0u);
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
}

TEST_F(Zeb4KPanelTest, ABurstEndsInOneDelayedSend)
{
    StartReady();
    ShowFactory();
    const size_t blocks = BlockWrites();
    Choose("mSystemGenlockCombo", 1);
    Choose("mScalerSourceCombo", 1);
    Choose("mHDMIOutSourceCombo", 2);
    EXPECT_EQ(BlockWrites(), blocks + 3);
    const QTimer* refresh = mPanel->RefreshTimer();
    EXPECT_TRUE(refresh->isActive());
    EXPECT_EQ(refresh->interval(), Zeb4KPanel::kRefreshDelayMs);
    EXPECT_TRUE(refresh->isSingleShot());

    // The timer's end: the whole block once more.
    mPanel->Zeb4KUpdateConfig();
    EXPECT_EQ(BlockWrites(), blocks + 4);
    EXPECT_EQ(Stored(), FactoryWire({{5, 0x10}, {17, 0x01}, {57, 0x02}}));

    // What waits is written before the converter is let go: the luminance
    // edits first, then the delayed send they rearm, so nothing is left to
    // fire at whatever converter comes next.
    PollStatus({{217, 0x13}});
    Choose("mHDRHDMIMetaCombo", 3);
    Find<QLineEdit>("mMaxCllLineEdit")->setText(QStringLiteral("777"));
    mPanel->Zeb4KSetGamutTimer();
    Find<QSpinBox>("mSDIOutMuteDelaySpinBox")->setValue(9);
    ASSERT_TRUE(refresh->isActive() && mPanel->GamutTimer()->isActive() &&
                mPanel->ConfigTimer()->isActive());
    const size_t before = BlockWrites();
    mWindow->Disconnect();
    EXPECT_EQ(BlockWrites(), before + 3);
    EXPECT_EQ(Stored()[44 - 4], 0x09); // MaxCLL 777, low byte first
    EXPECT_EQ(Stored()[6 - 4] & 0x0F, 0x09);
    EXPECT_FALSE(refresh->isActive());
    EXPECT_FALSE(mPanel->GamutTimer()->isActive());
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
}

// A stored setting the converter refuses is said at once and leaves
// nothing of itself in the block: the delayed send that an earlier change
// rearmed writes what the converter keeps, and the control shows it.
TEST_F(Zeb4KPanelTest, ARefusedSettingIsNotSentAgain)
{
    struct Row
    {
        const char* combo;
        int index;
    };
    const Row rows[] = {
        {"mSystemGenlockCombo", 2},
        {"mHDRHDMIMetaCombo", 2}, // the primaries of the preset with it
        {"mHDMIInEDIDVideoFormatCombo", 12},
    };
    StartReady();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.combo);
        ShowFactory();
        const int shown = Index(row.combo);
        Choose("mScalerSourceCombo", 1);
        ASSERT_TRUE(mPanel->RefreshTimer()->isActive());
        mConverter.AddFault(CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus, 0xFB));
        Choose(row.combo, row.index);
        EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
        EXPECT_EQ(Index(row.combo), shown);

        mConverter.ClearFaults();
        mPanel->Zeb4KUpdateConfig();
        EXPECT_EQ(Stored(), FactoryWire({{17, 0x01}})) << "the refused change was sent again";
        Poll();
        EXPECT_EQ(Index(row.combo), shown);
        Choose("mScalerSourceCombo", 0);
        mPanel->Zeb4KUpdateConfig();
    }
    // Refused luminance edits are not sent again either.
    ShowFactory();
    Find<QLineEdit>("mMaxDispMastLumLineEdit")->setText(QStringLiteral("1000"));
    Find<QLineEdit>("mMinDispMastLumLineEdit")->setText(QStringLiteral("0.0005"));
    Find<QLineEdit>("mMaxCllLineEdit")->setText(QStringLiteral("777"));
    Find<QLineEdit>("mMaxFallLineEdit")->setText(QStringLiteral("400"));
    mConverter.AddFault(CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus, 0xFB));
    mPanel->Zeb4KSetGamut();
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    mConverter.ClearFaults();
    EXPECT_FALSE(mPanel->RefreshTimer()->isActive());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Stored(), FactoryWire());
}

// The delayed send repeats a change the converter took: refused, it says
// nothing, and the converter keeps the change. Luminance edits that hold
// the block's values (a reset to them) write nothing.
TEST_F(Zeb4KPanelTest, ARepeatOfATakenChangeIsNotSaidNotTaken)
{
    StartReady();
    ShowFactory();
    Choose("mSystemGenlockCombo", 2);
    ASSERT_TRUE(mPanel->RefreshTimer()->isActive());
    mWindow->PostAppStatusMessage(QString());
    mConverter.AddFault(CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus, 0xFB));
    mPanel->Zeb4KUpdateConfig();
    EXPECT_EQ(mWindow->StatusText(), QString());
    EXPECT_EQ(Stored(), FactoryWire({{5, 0x20}}));
    Poll();
    EXPECT_EQ(Index("mSystemGenlockCombo"), 2);

    const CZeb4K* block = ConnectedBlock();
    Find<QLineEdit>("mMaxDispMastLumLineEdit")
        ->setText(QString::number(block->mMaxDisplayMasteringLuminance));
    Find<QLineEdit>("mMinDispMastLumLineEdit")
        ->setText(QString::number(block->mMinDisplayMasteringLuminance / 10000.0));
    Find<QLineEdit>("mMaxCllLineEdit")->setText(QString::number(block->mMaxCLL));
    Find<QLineEdit>("mMaxFallLineEdit")->setText(QString::number(block->mMaxFALL));
    const size_t blocks = BlockWrites();
    mPanel->Zeb4KSetGamut();
    EXPECT_EQ(BlockWrites(), blocks);
    EXPECT_FALSE(mPanel->RefreshTimer()->isActive());
}

// A value the refresh caps on a spin box goes back as the panel's own: its
// store refused says nothing.
TEST_F(Zeb4KPanelTest, ARefusedOwnWriteIsNotSaid)
{
    StartReady();
    ShowFactory();
    const QString connected = mWindow->StatusText();
    SetRegister(61, 0x0F);
    SetRegister(62, 0xFF);
    Poll();
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("mHDMIOutAudioOffsetSpinBox")->value(), 100.0);
    ASSERT_TRUE(mPanel->ConfigTimer()->isActive());
    mConverter.AddFault(
        CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    mPanel->Zeb4KUpdateConfig();
    EXPECT_EQ(mWindow->StatusText(), connected);
}

TEST_F(Zeb4KPanelTest, RegisterLoadIsAllOrNothing)
{
    StartReady();
    ShowFactory();
    SetRegister(96, 40);
    Poll();
    const QByteArray before(reinterpret_cast<const char*>(mPanel->RegisterImage()), 256);

    CSimFault fault;
    fault.mKind = CSimFault::kErrorStatus;
    fault.mValue = SimCode::kStatusBadFPGAID;
    fault.mCode = SimCode::kReadDeviceDataImmediate;
    fault.mAddress = 96;
    fault.mCount = 32;
    mConverter.AddFault(fault);
    SetRegister(96, 41);
    SetRegister(8, 0xC0); // a setting changes too
    CDebugCapture::Instance().Clear();
    Poll();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(mPanel->RegisterImage()), 256), before);
    EXPECT_EQ(DebugLines(QStringLiteral("#4 bad result ")), 1);
    EXPECT_EQ(DebugLines(QStringLiteral("#")), 1);
    EXPECT_EQ(DebugLines(QStringLiteral("Bad Result found - not writing to mStatusRegisters")), 1);
    EXPECT_EQ(Index("mSDIInBitDepthComboBox"), 0);

    // The next good tick takes the whole image and refreshes the controls.
    mConverter.ClearFaults();
    Poll();
    EXPECT_EQ(mPanel->RegisterImage()[96], 41);
    EXPECT_EQ(Index("mSDIInBitDepthComboBox"), 2);

    // A change past the settings registers leaves the controls alone.
    Find<QComboBox>("mSDIInBitDepthComboBox")->setCurrentIndex(0);
    SetRegister(72, 0x55);
    Poll();
    EXPECT_EQ(Index("mSDIInBitDepthComboBox"), 0);
    SetRegister(71, 0x55);
    Poll();
    EXPECT_EQ(Index("mSDIInBitDepthComboBox"), 2);
}

TEST_F(Zeb4KPanelTest, MetadataPresetsAndLuminanceEntries)
{
    StartReady();
    ShowFactory();
    CZeb4K* block = ConnectedBlock();
    ASSERT_NE(block, nullptr);

    // BT.709 while no HDR metadata goes out: the primaries, the edits alone.
    Find<QLineEdit>("mMaxCllLineEdit")->setText(QStringLiteral("777"));
    Choose("mHDRHDMIMetaCombo", 1);
    EXPECT_EQ(Stored(), FactoryWire({{22, 0x10},
                                     {24, 0x98},
                                     {25, 0x3A},
                                     {26, 0x30},
                                     {27, 0x75},
                                     {32, 0x00},
                                     {33, 0x7D},
                                     {34, 0x74},
                                     {35, 0x40}}));
    EXPECT_FALSE(mPanel->GamutTimer()->isActive());

    // DCI-P3 with HDR on the output also resets the four values.
    PollStatus({{217, 0x13}});
    Choose("mHDRHDMIMetaCombo", 3);
    EXPECT_EQ(Find<QLineEdit>("mMaxCllLineEdit")->text(), QStringLiteral("1000"));
    EXPECT_TRUE(mPanel->GamutTimer()->isActive());

    struct Entry
    {
        const char *max, *min, *cll, *fall;
        int32 maxUnits, minUnits;
    };
    const Entry entries[] = {
        {"70000", "0.0005", "1000", "400", 65535, 5},
        {"-1000", "7", "1000", "400", 1000, 65535},
        {"12.9", "6.5535", "1000", "400", 12, 65535},
    };
    for (const Entry& e : entries)
    {
        SCOPED_TRACE(e.max);
        Find<QLineEdit>("mMaxDispMastLumLineEdit")->setText(e.max);
        Find<QLineEdit>("mMinDispMastLumLineEdit")->setText(e.min);
        Find<QLineEdit>("mMaxCllLineEdit")->setText(e.cll);
        Find<QLineEdit>("mMaxFallLineEdit")->setText(e.fall);
        mPanel->Zeb4KSetGamut();
        EXPECT_EQ(block->mMaxDisplayMasteringLuminance, e.maxUnits);
        EXPECT_EQ(block->mMinDisplayMasteringLuminance, e.minUnits);
        EXPECT_EQ(Stored()[36], uint8(e.maxUnits & 0xFF));
    }

    // One empty or non-finite edit: nothing of the four is written.
    for (const char* bad : {"", "inf", "abc"})
    {
        SCOPED_TRACE(bad);
        const size_t writes = BlockWrites();
        Find<QLineEdit>("mMaxDispMastLumLineEdit")->setText(QStringLiteral("500"));
        Find<QLineEdit>("mMaxFallLineEdit")->setText(QLatin1String(bad));
        mPanel->Zeb4KSetGamut();
        EXPECT_EQ(BlockWrites(), writes);
        EXPECT_NE(block->mMaxDisplayMasteringLuminance, 500);
    }
}

// The delayed send repeats what the converter was written last. A refresh
// between the two writes may find the FPGA still running the block from
// before the store and bring that back into the block: the repeat does not
// write it back, and the edits and the block show what the converter keeps.
TEST_F(Zeb4KPanelTest, TheDelayedSendRepeatsWhatWasWrittenLast)
{
    StartReady(kDeveloperMode);
    ShowFactory();
    PollStatus({{217, 0x13}});
    Choose("mHDRHDMIMetaCombo", 3);
    DoorOf(*mPanel).FlushPendingWrites();
    PollStatus({{217, 0x13}});
    auto* minEdit = Find<QLineEdit>("mMinDispMastLumLineEdit");
    ASSERT_EQ(minEdit->text(), QStringLiteral("0.0005"));
    const auto minStored = [this] { return Stored()[38] | Stored()[39] << 8; };
    ASSERT_EQ(minStored(), 5);

    minEdit->setText(QStringLiteral("7"));
    emit minEdit->textEdited(minEdit->text());
    auto* gamutPause = const_cast<QTimer*>(mPanel->GamutTimer());
    gamutPause->stop();
    ASSERT_TRUE(QMetaObject::invokeMethod(gamutPause, "timeout"));
    EXPECT_EQ(minStored(), 65535);
    ASSERT_TRUE(mPanel->RefreshTimer()->isActive());

    // The FPGA still runs 0.0005 when the next tick reads its registers.
    SetRegister(42, 0x05);
    SetRegister(43, 0x00);
    PollStatus({{217, 0x13}});
    auto* refreshPause = const_cast<QTimer*>(mPanel->RefreshTimer());
    refreshPause->stop();
    ASSERT_TRUE(QMetaObject::invokeMethod(refreshPause, "timeout"));
    EXPECT_EQ(minStored(), 65535) << "the repeat wrote back the value the user replaced";
    EXPECT_EQ(ConnectedBlock()->mMinDisplayMasteringLuminance, 65535);
    PollStatus({{217, 0x13}});
    EXPECT_EQ(minEdit->text(), QStringLiteral("6.5535"));

    // Typed back, 0.0005 is a change again, and goes.
    minEdit->setText(QStringLiteral("0.0005"));
    emit minEdit->textEdited(minEdit->text());
    DoorOf(*mPanel).FlushPendingWrites();
    EXPECT_EQ(minStored(), 5);
}

TEST_F(Zeb4KPanelTest, LuminanceEditsFollowTheHdrState)
{
    StartReady();
    ShowFactory();
    auto* maxEdit = Find<QLineEdit>("mMaxDispMastLumLineEdit");
    auto* minEdit = Find<QLineEdit>("mMinDispMastLumLineEdit");
    auto* reset = Find<QPushButton>("mGamutReset");

    PollStatus({});
    EXPECT_EQ(maxEdit->text(), QStringLiteral("-----"));
    EXPECT_FALSE(maxEdit->isEnabled());
    EXPECT_FALSE(reset->isEnabled());

    // Automatic metadata: what the converter sends, read only.
    PollStatus({{217, 0x15}, {207, 0xE8}, {208, 0x03}, {209, 50}});
    EXPECT_EQ(maxEdit->text(), QStringLiteral("1000"));
    EXPECT_EQ(minEdit->text(), QStringLiteral("0.0050"));
    EXPECT_FALSE(maxEdit->isEnabled());

    // A preset chosen: the block's values, editable.
    SetRegister(22, 0x30);
    PollStatus({{217, 0x13}});
    EXPECT_EQ(Index("mHDRHDMIMetaCombo"), 3);
    EXPECT_EQ(maxEdit->text(), QStringLiteral("1000"));
    EXPECT_EQ(minEdit->text(), QStringLiteral("0.0005")); // six characters of "0.000500"
    EXPECT_TRUE(maxEdit->isEnabled());
    EXPECT_TRUE(reset->isEnabled());

    // Typing holds both the controls and the edits.
    maxEdit->setText(QStringLiteral("12"));
    mPanel->Zeb4KSetGamutTimer();
    SetRegister(8, 0xC0);
    PollStatus({{217, 0x13}});
    EXPECT_EQ(maxEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(Index("mSDIInBitDepthComboBox"), 0);
}
} // namespace

namespace
{
class Zeb4KStatusTest : public Zeb4KPanelTest
{
protected:
    // One status poll: the controls picked, the status registers set, the
    // labels' texts and colours expected (an empty colour is not checked).
    struct StatusRow
    {
        const char* name;
        std::vector<std::pair<const char*, int>> picks;
        std::vector<std::pair<uint32, uint8>> registers;
        std::vector<LabelExpect> expect;
    };

    void ExpectStatus(const std::vector<StatusRow>& rows)
    {
        for (const StatusRow& row : rows)
        {
            SCOPED_TRACE(row.name);
            ShowFactory();
            for (const auto& [combo, index] : row.picks)
                Choose(combo, index);
            Poll(); // the picks as the converter reports them back
            PollStatus(row.registers);
            ExpectLabels(row.expect);
        }
    }
};

TEST_F(Zeb4KStatusTest, SystemAndInputTabs)
{
    StartReady();
    ExpectStatus({
        {"unlocked, Auto",
         {},
         {},
         {{"mSystemGenlockStatusLabel", "------", DarkRed()},
          {"mSystemIntFracStatusLabel", "------", DarkRed()},
          {"mSystemScreenSaverStatusLabel", "Vyr Logo", ""},
          {"mSystemScreenSaverTimeoutStatusLabel", "5 min", ""},
          {"mSystemDisplayIntensityStatusLabel", "6", ""}}},
        {"unlocked, HDMI In chosen and reported",
         {{"mSystemGenlockCombo", 2}},
         {{112, 0x20}},
         {{"mSystemGenlockStatusLabel", "------", Black()}}},
        {"locked to HDMI, fractional",
         {},
         {{112, 0xA1}},
         {{"mSystemGenlockStatusLabel", "HDMI In", Blue()},
          {"mSystemIntFracStatusLabel", "Fractional", Blue()}}},
        {"SDI input not locked: its own ok bit for the colour space",
         {},
         {{112, 0x80}},
         {{"mSDIInColorSpaceStatusLabel", "------", DarkRed()},
          {"mSDIInBitDepthStatusLabel", "------", Blue()},
          {"mSDIInVideoFormatStatusLabel", "------", Blue()},
          {"mSDIInTransferStatusLabel", "------", Blue()},
          {"mSDIInColorimetryStatusLabel", "------", Blue()},
          {"mSDIInRGBRangeStatusLabel", "------", Black()}}},
        {"3 Gb/s level B dual stream on link 2",
         {{"mSDIIn3GBModeComboBox", 2}},
         {{112, 0x80}, {115, 0xCB}, {114, 0x11}, {160, 0x14}},
         {{"mSDIIn3gbModeStatusLabel", "Level B-DS Link 2", Black()},
          {"mSDIInBitDepthStatusLabel", "10 Bit", Blue()},
          {"mSDIInColorSpaceStatusLabel", "4:2:2 YCbCr", Blue()},
          {"mSDIInVideoFormatStatusLabel", "Progressive", Blue()},
          {"mSDIInTransferStatusLabel", "PQ", Blue()},
          {"mSDIInColorimetryStatusLabel", "BT.2020", Blue()}}},
        {"full-range RGB against SMPTE chosen, PQ against HLG",
         {{"mSDIInRGBRangeComboBox", 1}, {"mSDIInTransferCombo", 3}},
         {{112, 0x80}, {115, 0x50}, {114, 0x89}, {160, 0x1B}},
         {{"mSDIInColorSpaceStatusLabel", "4:4:4 RGB", Blue()},
          {"mSDIInRGBRangeStatusLabel", "Full", DarkRed()},
          {"mSDIInTransferStatusLabel", "HLG", Black()}}},
        {"SDI audio: sample-rate converted PCM",
         {},
         {{115, 0x40}, {122, 0x20}},
         {{"mSDIInAudioSRCStatusLabel", "On", Black()},
          {"mSDIInAudioNonPCMProcessingStatusLabel", "------", ""},
          {"mImageSDIInPCMAudioStatLabel", "Audio: PCM", Blue()}}},
        {"SDI audio: unsupported non-PCM, processing off",
         {},
         {{115, 0x40}, {122, 0x70}, {121, 0x80}},
         {{"mSDIInAudioSRCStatusLabel", "------", Black()},
          {"mSDIInAudioNonPCMProcessingStatusLabel", "Off", ""},
          {"mSDIInAudioUnsupportedNonPCMProcessingStatusLabel", "------", ""},
          {"mImageSDIInPCMAudioStatLabel", "Audio: Unsup. Non-PCM", Blue()}}},
        {"HDMI input: RGB full range, AC-3 supported",
         {},
         {{112, 0x80}, {124, 0x48}, {126, 0x41}, {131, 0xC0}, {130, 0x01}},
         {{"mHDMIInRGBRangeStatusLabel", "Full", Blue()},
          {"mImageHDMIInPCMAudioStatLabel", "Audio: AC-3", Blue()},
          {"mHDMIInAudioUnsupportedNonPCMProcessingStatusLabel", "------", ""}}},
        {"HDMI input absent",
         {},
         {{112, 0x80}, {126, 0x41}},
         {{"mHDMIInRGBRangeStatusLabel", "------", ""},
          {"mImageHDMIInHotplugStatLabel", "Not Locked", Black()},
          {"mImageHDMIInFormatStatLabel", "", Black()}}},
    });
}

TEST_F(Zeb4KStatusTest, ScalerMetadataAndOutputTabs)
{
    StartReady();
    ExpectStatus({
        {"scaler 1080i at 59.94, 29.97 chosen",
         {{"mScalerFrameRateComboBox", 4}},
         {{112, 0x80}, {132, 0x44}},
         {{"mScalerOutputStatusLabel", "1920x1080i", Blue()},
          {"mScalerFrameRateStatusLabel", "59.94", Black()}}},
        {"scaler 1080i at 59.94, 59.94 chosen",
         {{"mScalerFrameRateComboBox", 9}},
         {{112, 0x80}, {132, 0x44}},
         {{"mScalerFrameRateStatusLabel", "59.94", Black()}}},
        {"scaler 1080i at 59.94, 60 chosen",
         {{"mScalerFrameRateComboBox", 10}},
         {{112, 0x80}, {132, 0x44}},
         {{"mScalerFrameRateStatusLabel", "59.94", DarkRed()}}},
        {"scaler at 47.95 from the HDMI input, SDI In chosen",
         {},
         {{112, 0x80}, {132, 0xA5}, {133, 0x01}},
         {{"mScalerFrameRateStatusLabel", "47.95", Blue()},
          {"mScalerSourceStatusLabel", "HDMI In", DarkRed()}}},
        {"HDMI infoframe with the P3 red primary",
         {},
         {{124, 0x08}, {125, 0x01}, {163, 0xD0}, {164, 0x84}, {181, 50}},
         {{"mHDRHDMIInInfoFrameDetectedText", "YES", Blue()},
          {"mDigitalPrimariesX0StatTag", "0.68000", Blue()},
          {"mMinDispMastLumStatTag", "0.0050", Blue()}}},
        {"HDMI input without infoframe",
         {},
         {{124, 0x08}},
         {{"mHDRHDMIInInfoFrameDetectedText", "NO", DarkRed()},
          {"mDigitalPrimariesX0StatTag", "-----", Black()}}},
        {"no HDMI input",
         {},
         {},
         {{"mDigitalPrimariesX0StatTag", "----", Black()},
          {"mHDRHDMIMetaStatusLabel", "------", Blue()}}},
        {"HDMI output HDR: PQ BT.2020 with the input's metadata",
         {{"mHDRHDMISDRHDRCombo", 1}},
         {{190, 0x14}, {217, 0x15}},
         {{"mHDRHDMISDRHDRStatusLabel", "PQ", DarkRed()},
          {"mHDRHDMIColorimetryStatusLabel", "BT.2020", Blue()},
          {"mHDRHDMIMetaStatusLabel", "HDMI In", Blue()}}},
        {"SDI output unlocked",
         {},
         {{137, 0x55}},
         {{"mSDIOutSourceStatusLabel", "------", DarkRed()}, // compared all the same
          {"mSDIOutHDMIAudioStatusLabel", "------", Black()},
          {"mSDIOutLossStatusLabel", "Black", Black()}}},
        {"SDI output 12-bit RGB from the scaler, level B",
         {{"mSDIOut3GBCombo", 1}},
         {{112, 0x80}, {136, 0x4A}, {137, 0xA4}, {138, 0x22}},
         {{"mSDIOutSourceStatusLabel", "Scaler", DarkRed()},
          {"mSDIOutColorSpaceStatusLabel", "4:4:4 RGB", Blue()},
          {"mSDIOutRGBRangeStatusLabel", "Full", Blue()},
          {"mSDIOutBitDepthStatusLabel", "12 Bit", Blue()},
          {"mSDIOut3GBModeStatusLabel", "Level B", Black()},
          {"mSDIOutHDMIAudioStatusLabel", "Ch 9-16", DarkRed()},
          {"mSDIOutPadCropStatusLabel", "Pad", DarkRed()}}},
        {"HDMI output disconnected",
         {{"mHDMIOutSourceCombo", 1}},
         {{112, 0x80}, {141, 0x00}},
         {{"mHDMIOutSourceStatusLabel", "------", Black()},
          {"mHDMIOutHDMIDVIStatusLabel", "------", Black()},
          {"mImageHDMIOutHotplugStatLabel", "Not Locked", Black()}}},
        {"HDMI output 2.0, eight channels, 4:2:0",
         {{"mHDMIOutColorSpaceCombo", 3}},
         {{112, 0x80}, {142, 0x0F}, {140, 0x07}, {141, 0x40}},
         {{"mHDMIOutHDMIDVIStatusLabel", "HDMI", Blue()},
          {"mHDMIOut14_20StatusLabel", "HDMI 2.0", Blue()},
          {"mHDMIOutAudChanCountStatusLabel", "8 Ch", Blue()},
          {"mHDMIOutColorSpaceStatusLabel", "4:2:0 YCbCr", DarkRed()},
          {"mHDMIOutBitDepthStatusLabel", "30bpp", Blue()},
          {"mHDMIOutPadCropStatusLabel", "Off", Blue()},
          {"mHDMIOutSourceStatusLabel", "SDI In", Black()},
          {"mImageHDMIOutClrSpStatLabel", "4:2:0 YCbCr ", DarkRed()}}},
        {"DVI on the HDMI output",
         {},
         {{112, 0x80}, {142, 0x08}, {140, 0x0F}},
         {{"mHDMIOutHDMIDVIStatusLabel", "DVI", Blue()},
          {"mHDMIOut14_20StatusLabel", "------", Blue()},
          {"mHDMIOutBitDepthStatusLabel", "------", Black()}}},
    });
}

TEST_F(Zeb4KStatusTest, PictureLines)
{
    StartReady();
    ExpectStatus({
        {"SDI 1080i59.94 looped to SDI 2",
         {},
         {{112, 0x80}, {113, 0x34}, {114, 0x12}, {115, 0x48}, {138, 0x80}, {160, 0x03}},
         {{"mImageSDIInFormatStatLabel", "1920x1080i59.94", ""},
          {"mImageSDIInLevelBStatLabel", "3Gb/s ??", ""},
          {"mImageSDIInBitDepthStatLabel", " 10 Bit", ""},
          {"mImageSDIInHDRStatLabel", "SDR", Blue()},
          {"mImageSDIInHDRColorimetryStatLabel", " / BT.709", Blue()},
          {"mImageSDIOut2FormatStatLabel", "1920x1080i59.94", ""},
          {"mImageSDIOut_2LOSStatusLabel", "", ""}}},
        {"SDI progressive 29.97",
         {},
         {{113, 0x34}, {114, 0x11}, {115, 0x40}},
         {{"mImageSDIInFormatStatLabel", "1920x1080p29.97", ""}}},
        {"SDI input unlocked, looped",
         {},
         {{138, 0x80}},
         {{"mImageSDIOut2FormatStatLabel", "Not Locked", ""},
          {"mImageSDIOut_2LOSStatusLabel", "LOOP", ""}}},
        {"HDMI input with an unknown scan",
         {},
         {{124, 0xC8}, {123, 0x38}},
         {{"mImageHDMIInFormatStatLabel", "1920x1080??50", Blue()},
          {"mImageHDMIInHotplugStatLabel", "Connected", Blue()}}},
        {"SDI output muted, fed by an absent HDMI input",
         {},
         {{112, 0x80}, {137, 0x13}},
         {{"mImageSDIOut1FormatStatLabel", "No Input / Not Locked", Blue()},
          {"mImageSDIOutLOSStatusLabel", "MUTE", ""},
          {"mImageSDIOut2FormatStatLabel", "No Input / Not Locked", Blue()},
          {"mImageSDIOut_2LOSStatusLabel", "MUTE", ""}}},
        {"SDI output black with a locked source",
         {},
         {{112, 0x80}, {115, 0x40}, {137, 0x01}, {135, 0x52}},
         {{"mImageSDIOut1FormatStatLabel", "3840x2160p59.94", Blue()},
          {"mImageSDIOutLOSStatusLabel", "BLACK", ""},
          {"mImageSDIOut_2LOSStatusLabel", "", ""}}},
        {"SDI output from a scaler whose source disagrees",
         {},
         {{112, 0x80}, {115, 0x40}, {137, 0x20}, {133, 0x01}, {124, 0x08}},
         {{"mImageSDIOut1FormatStatLabel", "525p", DarkRed()}}},
        {"reference 525i59.94",
         {},
         {{111, 0x21}},
         {{"mImageRefInFormatStatLabel", "525i59.94", Blue()}}},
        {"reference 625i50", {}, {{111, 0x51}}, {{"mImageRefInFormatStatLabel", "625i50", ""}}},
        {"reference 1080PsF23.98",
         {},
         {{111, 0x73}},
         {{"mImageRefInFormatStatLabel", "1920x1080PsF23.98", ""}}},
        {"no reference",
         {},
         {{111, 0x03}},
         {{"mImageRefInFormatStatLabel", "No Ref Signal", Black()}}},
        {"fan error outranks a missing fan",
         {},
         {{144, 0x40}},
         {{"mImageFanStatLabel", "SYSTEM FAN\nERROR!", DarkRed()}}},
        {"fan missing", {}, {}, {{"mImageFanStatLabel", "SYSTEM FAN\nNOT DETECTED!", ""}}},
        {"fan running", {}, {{144, 0x80}}, {{"mImageFanStatLabel", "", ""}}},
    });
}

TEST_F(Zeb4KPanelTest, RunModesLeaveTheirTabs)
{
    const struct
    {
        UserRunMode mode;
        int tabs;
        bool infoButtons;
    } modes[] = {
        {kEndUserMode, 7, false},
        {kEndUserAllMode, 7, false},
        {kManufacturingMode, 7, true},
        {kDeveloperMode, 9, true},
    };
    for (const auto& m : modes)
    {
        SCOPED_TRACE(int(m.mode));
        mWindow.reset();
        StartReady(m.mode);
        auto* tabs = Find<QTabWidget>("mGroupBox");
        EXPECT_EQ(tabs->count(), m.tabs);
        EXPECT_EQ(tabs->indexOf(Find<QWidget>("mZeb4KScalerTab")) >= 0, m.tabs == 9);
        EXPECT_EQ(Find<QPushButton>("mInfoSetSnPushButton")->isHidden(), !m.infoButtons);
        EXPECT_FALSE(Find<QPushButton>("mInfoSetNamePushButton")->isHidden());
        // Rows the converter does not offer stay hidden in every mode.
        EXPECT_TRUE(Find<QWidget>("mSystemIntFracCombo")->isHidden());
        EXPECT_TRUE(Find<QWidget>("mHDMIInEDIDFrameRateCombo")->isHidden());
        EXPECT_TRUE(Find<QWidget>("mHDMIOutLossCombo")->isHidden());
    }
}

TEST_F(Zeb4KPanelTest, SafeBootDimsAndLocksThePanel)
{
    StartReady();
    CZeb4K* block = ConnectedBlock();
    ASSERT_NE(block, nullptr);
    auto* combo = Find<QComboBox>("mSDIInBitDepthComboBox");
    auto* warning = Label("mImageSafebootWarningLabel");
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(warning->isHidden());
    EXPECT_DOUBLE_EQ(mPanel->ImageOpacity()->opacity(), 1.0);
    EXPECT_TRUE(Label("mImageUpdateInProgressLabel")->isHidden());

    block->mSafeBoot = true;
    mPanel->SetEnableState(true, false);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(Find<QWidget>("mSDIOutAudioOffsetSpinBox")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("mSDIOutPtoPSFCheckBox")->isEnabled());
    EXPECT_TRUE(Label("mImageSDIInFormatStatLabel")->isHidden());
    EXPECT_TRUE(Label("mSDIInBitDepthStatusLabel")->isHidden());
    EXPECT_FALSE(warning->isHidden());
    EXPECT_DOUBLE_EQ(mPanel->ImageOpacity()->opacity(), Zeb4KPanel::kSafeBootOpacity);

    block->mSafeBoot = false;
    mPanel->SetEnableState(true, false);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_FALSE(Label("mSDIInBitDepthStatusLabel")->isHidden());
    EXPECT_TRUE(warning->isHidden());
    // Rows that stay hidden are never enabled again.
    EXPECT_TRUE(Find<QWidget>("mSystemIntFracCombo")->isEnabled());
    EXPECT_TRUE(Label("mSystemIntFracStatusLabel")->isHidden());
}

TEST_F(Zeb4KPanelTest, DebugTabShowsVersionsAndHealth)
{
    StartReady(kDeveloperMode);
    const struct
    {
        uint8 picxo;
        const char *picxo1, *picxo2;
    } rows[] = {{3, "BAD", "BAD"}, {4, "GOOD", "BAD"}, {8, "GOOD", "GOOD"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(int(row.picxo));
        SetRegister(1, 2);
        SetRegister(2, 15);
        PollStatus({{97, row.picxo}, {96, 61}});
        Find<QPushButton>("mZeb4KDebugUpdatePushButton")->click();
        ExpectLabels({{"mFpgaVersionData", "2.15", ""},
                      {"mZeb4KPicxo1StatusLabel", row.picxo1, ""},
                      {"mZeb4KPicxo2StatusLabel", row.picxo2, ""},
                      {"mDieTempVal", "61", ""},
                      {"mAppVersionData", "1.0", ""},
                      {"mReleaseVersionData", "1.0", ""}});
    }
    mConverter.SetReleaseVersion(1, 2);
    Find<QPushButton>("mZeb4KDebugUpdatePushButton")->click();
    ExpectLabels({{"mReleaseVersionData", "1.2 (Mismatch!)", ""}});
}

using Zeb4KDumpTest = WithTemporaryHome<Zeb4KPanelTest>;

// The two dumps have no control; their slots write the command log.
TEST_F(Zeb4KDumpTest, DumpSlotsWriteTheCommandLog)
{
    StartReady(kDeveloperMode);
    ExpectCommandLogDumps("zeb4k", QStringLiteral("<span class=\"cmd\">0x80</span><br/>"),
                          [this]
                          {
                              mPanel->Zeb4KDebugDumpHtml();
                              mPanel->Zeb4KDebugDumpTxt();
                          });
}

TEST_F(Zeb4KDumpTest, ADumpThatCannotBeWrittenIsNamedOnTheStatusLine)
{
    StartReady(kDeveloperMode);
    ASSERT_TRUE(QDir(mHome.path()).rmdir(QStringLiteral("Vyr Trimdeck")));
    mPanel->Zeb4KDebugDumpTxt();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 WorkPath(QStringLiteral("zeb4kdebug.txt"))));
    mPanel->Zeb4KDebugDumpHtml();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 WorkPath(QStringLiteral("zeb4kdebug.html"))));
}
} // namespace
