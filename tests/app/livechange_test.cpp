// A change that goes live at once and is stored after its pause is one
// transaction of the door: whatever exchange of it fails, the converter's
// registers, its stored block and the panel's block end up agreeing, and a
// put-back the program owes the converter lives until it is written.
#include "stuckconverterrig.h"

#include "doorprobe.h"
#include "spinuntil.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace
{
// A rig panel whose setting (block byte 0) the converter runs from one
// register: a change goes there at once and is stored after the pause.
class CLivePanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    static constexpr uint32 kRunningRegister = 0x70;

    void Change(uint8 value)
    {
        CRigBlock* block = Block<CRigBlock>();
        ASSERT_NE(block, nullptr);
        mLiveTaken = Steps().Run(
            *block, [block, value] { block->mData[0] = value; },
            [this, block](unsigned own) { return RunLive(*block, own); });
    }
    LiveChange& Steps()
    {
        if (!mSteps)
            mSteps = NewLiveChange(
                60000,
                [this](unsigned own)
                {
                    CRigBlock* block = Block<CRigBlock>();
                    return !block || Write(*block, kStored | kThenRefresh | own);
                },
                &CLivePanel::PutBackLive);
        return *mSteps;
    }
    // The same setting on a converter that keeps what it is written at
    // once: the live step stores the block, and the pause stores it again.
    void ChangeKept(uint8 value)
    {
        CRigBlock* block = Block<CRigBlock>();
        ASSERT_NE(block, nullptr);
        mLiveTaken = KeptSteps().Run(
            *block, [block, value] { block->mData[0] = value; },
            [this, block](unsigned own) { return Write(*block, kStored | own); });
    }
    // Two settings (bytes 0 and 1) the converter takes in turn, each stored.
    void ChangeInTurn(uint8 first, uint8 second)
    {
        CRigBlock* block = Block<CRigBlock>();
        ASSERT_NE(block, nullptr);
        const auto store = [this, block](unsigned own) { return Write(*block, kStored | own); };
        mLiveTaken =
            KeptSteps().RunSteps(*block, {{[block, first] { block->mData[0] = first; }, store},
                                          {[block, second] { block->mData[1] = second; }, store}});
    }
    LiveChange& KeptSteps()
    {
        if (!mKeptSteps)
            mKeptSteps =
                NewKeptLiveChange(60000,
                                  [this](unsigned own)
                                  {
                                      CRigBlock* block = Block<CRigBlock>();
                                      return !block || Write(*block, kStored | kThenRefresh | own);
                                  });
        return *mKeptSteps;
    }
    // The same setting written whole a pause after it changed, with no live step.
    void ChangeAfterPause(uint8 value)
    {
        CRigBlock* block = Block<CRigBlock>();
        ASSERT_NE(block, nullptr);
        block->mData[0] = value;
        Pause().Start();
    }
    PendingWrite& Pause()
    {
        if (!mPause)
            mPause = NewPendingWrite(60000,
                                     [this]
                                     {
                                         CRigBlock* block = Block<CRigBlock>();
                                         return !block || Write(*block, kStored | mPause->Own());
                                     });
        return *mPause;
    }
    // Byte 0 at value, owed to the converter from now on: written into the
    // block the door hands the write, which notes that block beside the
    // window's block of the moment.
    void OweSetting(uint8 value)
    {
        if (!mOwedSetting)
            mOwedSetting =
                NewOwedWrite({QStringLiteral("the rig's setting is not written yet"),
                              QStringLiteral("The converter did not take the rig's setting"),
                              QStringLiteral("it keeps the rig\'s setting from before")},
                             &CLivePanel::WriteOwedSetting, OwedWrite::Kind::kCarriesChange);
        mOwedValue = value;
        mOwedSetting->Owe();
    }
    CRigBlock* RigBlock() const { return Block<CRigBlock>(); }
    bool mLiveTaken = false;
    // Each block an owed write was handed, with the window's block then.
    std::vector<std::pair<const CConfigBlockIF*, const CConfigBlockIF*>> mHanded;

private:
    bool PutBackLive(CConfigBlockIF& connected)
    {
        auto* block = dynamic_cast<CRigBlock*>(&connected);
        return !block || RunLive(*block, kOwnWrite);
    }
    bool WriteOwedSetting(CConfigBlockIF& handed)
    {
        mHanded.emplace_back(&handed, ConfigBlock());
        auto* block = dynamic_cast<CRigBlock*>(&handed);
        if (!block)
            return true;
        block->mData[0] = mOwedValue;
        return Write(*block, kStored | kOwnWrite);
    }
    bool RunLive(const CRigBlock& block, unsigned how)
    {
        return WriteRegisters(
                   {CRegisterWrite::Register(kSPIControl, 0, kRunningRegister, block.mData[0])},
                   how) == CCmdEngine::kOk;
    }
    LiveChange* mSteps = nullptr;
    LiveChange* mKeptSteps = nullptr;
    PendingWrite* mPause = nullptr;
    OwedWrite* mOwedSetting = nullptr;
    uint8 mOwedValue = 0;
};

class LiveChangeTest : public StuckConverterRig
{
protected:
    void SetUp() override { Open(); }
    // A window of its own over the converter, whose register runs what it keeps.
    void Open()
    {
        mWindow.reset();
        ModelPanelTable table;
        table.push_back(MakeModelPanelRow<CLivePanel, CRigBlock>({kPav3GModuleType}, "mPavWidget"));
        Start(std::move(table));
        ASSERT_TRUE(Connected());
        mPanel = dynamic_cast<CLivePanel*>(mWindow->PanelFor(kPav3GModuleType));
        ASSERT_NE(mPanel, nullptr);
        mConverter.SetRegister(kSPIControl, 0, CLivePanel::kRunningRegister, kKept);
    }

    // What the converter runs, what it keeps, and what the panel holds.
    uint8 Running() const
    {
        return mConverter.Register(kSPIControl, 0, CLivePanel::kRunningRegister);
    }
    uint8 Kept() const { return mConverter.ConfigBlock(0, 0).at(0); }
    uint8 Shown() const { return mPanel->RigBlock()->mData[0]; }
    void ExpectAllAgreeOn(uint8 value)
    {
        EXPECT_EQ(Running(), value);
        EXPECT_EQ(Kept(), value);
        EXPECT_EQ(Shown(), value);
    }

    static CSimFault Refused(uint8 code)
    {
        return CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, 1);
    }
    static CSimFault Silent(uint8 code)
    {
        return CSimFault::On(code, CSimFault::kNoAnswer, 0, 0, kSimForever);
    }
    // The converter answers again and the poll reads it whole; what the
    // window queued after that runs.
    void AnswerAgain()
    {
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        QCoreApplication::processEvents();
    }

    static constexpr uint8 kKept = 0;
    CLivePanel* mPanel = nullptr;
};
} // namespace

TEST_F(LiveChangeTest, ALiveStepNotTakenLeavesNothingOfTheChange)
{
    mConverter.AddFault(Refused(SimCode::kWriteDeviceDataImmediate));
    mPanel->Change(7);
    EXPECT_FALSE(mPanel->mLiveTaken);
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    EXPECT_FALSE(mPanel->Steps().IsPending());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Frames(SimCode::kWriteConfigData), 0u);
    ExpectAllAgreeOn(kKept);

    // An earlier change that was taken still goes with the store.
    mPanel->Change(5);
    mConverter.AddFault(Refused(SimCode::kWriteDeviceDataImmediate));
    mPanel->Change(9);
    EXPECT_TRUE(mPanel->Steps().IsPending());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    ExpectAllAgreeOn(5);
}

TEST_F(LiveChangeTest, ALiveStepUnansweredIsNotStoredAndTheRegistersGoBackOnceItAnswers)
{
    mPanel->Change(5);
    // Garbled: the converter carried the write out, and its answer is lost.
    mConverter.GarbleAnswers(SimCode::kWriteDeviceDataImmediate);
    mPanel->Change(9);
    EXPECT_FALSE(mPanel->mLiveTaken);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("The change was not written")))
        << Status().toStdString();
    EXPECT_FALSE(mPanel->Steps().IsPending());
    EXPECT_EQ(Running(), 9);

    AnswerAgain();
    EXPECT_EQ(Frames(SimCode::kWriteConfigData), 0u);
    EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
    ExpectAllAgreeOn(kKept);
}

TEST_F(LiveChangeTest, AStoreNotTakenPutsTheRegistersBackToWhatTheConverterKeeps)
{
    // Refused: put back at once.
    mPanel->Change(7);
    EXPECT_EQ(Running(), 7);
    mConverter.AddFault(Refused(SimCode::kWriteConfigData));
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    ExpectAllAgreeOn(kKept);

    // Unanswered: owed across the silence, put back once the converter
    // answers again and has been read whole.
    mPanel->Change(8);
    mConverter.AddFault(Silent(SimCode::kWriteConfigData));
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Running(), 8);
    EXPECT_EQ(DoorOf(*mPanel).OwedWrites().size(), 1);
    Invoke("StatusTimer");
    EXPECT_EQ(DoorOf(*mPanel).OwedWrites().size(), 1);
    AnswerAgain();
    EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
    ExpectAllAgreeOn(kKept);
}

TEST_F(LiveChangeTest, AWriteStillOwedOutlivesARefreshAndIsNamedAtAClose)
{
    mPanel->Change(7);
    mConverter.AddFault(Silent(SimCode::kWriteConfigData));
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Running(), 7);

    // A Refresh while it is silent lets the converter go: what it is owed
    // is said, named as the device list names it, and stays owed to it.
    Invoke("Refresh");
    EXPECT_TRUE(Status().startsWith(QStringLiteral(
        "Port:0 (Bench A, SN000042): its registers may run settings it does not keep")))
        << Status().toStdString();
    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    WaitForDiscovery();
    QCoreApplication::processEvents();
    // Connected again and read whole: the put-back is written, and the line
    // says what its block showed of the store.
    EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
    ExpectAllAgreeOn(kKept);
    EXPECT_TRUE(Status().startsWith(
        QStringLiteral("The change was not written: the converter keeps its settings before it")))
        << Status().toStdString();

    // At a close: named on stderr, with the converter it is owed to.
    mPanel->Change(6);
    mConverter.AddFault(Silent(SimCode::kWriteConfigData));
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    // The user's question answered Quit.
    Probe().Desktop().quitOrCancel = [](QWidget*, const QString&, const QString&) { return true; };
    ::testing::internal::CaptureStderr();
    mWindow->close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, ::testing::HasSubstr("Closing with writes owed to Port:0 (Bench A, "
                                           "SN000042): its registers may run settings it does "
                                           "not keep. The converter is not answering"));
}

// A write owed across a reconnection is handed the block the window made at
// the connection it goes on, read whole from the converter: it keeps none of
// an earlier connection's, which the window deleted.
TEST_F(LiveChangeTest, AnOwedWriteIsHandedTheBlockOfTheConnectionMadeNow)
{
    mConverter.AddFault(Silent(SimCode::kWriteConfigData));
    mPanel->OweSetting(9);
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    ASSERT_EQ(DoorOf(*mPanel).OwedWrites().size(), 1);
    // Kept by the converter behind the window's back: only a block read from
    // it since knows it.
    std::vector<uint8> kept = mConverter.ConfigBlock(0, 0);
    kept.at(1) = 0x33;
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, kept));

    Invoke("Refresh");
    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    WaitForDiscovery();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Connected());
    EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
    ASSERT_FALSE(mPanel->mHanded.empty());
    for (const auto& [handed, connected] : mPanel->mHanded)
        EXPECT_EQ(handed, connected);
    EXPECT_EQ(mPanel->mHanded.back().first, Probe().ConfigBlock());
    EXPECT_EQ(Kept(), 9);
    EXPECT_EQ(mConverter.ConfigBlock(0, 0).at(1), 0x33)
        << "written with the settings of an earlier connection's block";
}

// A converter powered off behind its adapter, and another powered on behind
// it, answering on the port the window keeps open: the one that answers is
// asked who it is, and connected as a new converter; nothing owed to the
// first reaches it. The first, back on the port later, is written its due.
TEST_F(LiveChangeTest, AWriteOwedToOneConverterNeverReachesAnotherOnItsPort)
{
    struct Other
    {
        const char* what;
        const char* type;
        const char* serial;
        int panel; // the model the window shows it with
    };
    const Other others[] = {
        {"another PAV-3G", "PAV-3G", "SN000077", kPav3GModuleType},
        {"another model", "DYE-BIN", "SN000042", kDyeBinModuleType},
    };
    for (const Other& o : others)
    {
        SCOPED_TRACE(o.what);
        mPanel->Change(7);
        mConverter.AddFault(Silent(SimCode::kWriteConfigData));
        EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
        ASSERT_EQ(Running(), 7);

        CSimConverter other;
        ASSERT_EQ(SimConverterFromResources(other, TestData(), QLatin1String(o.type)), kSimLoadOk);
        other.SetSerialID(o.serial);
        other.SetModuleName("Bench B");
        other.SetRegister(kSPIControl, 0, CLivePanel::kRunningRegister, 0x55);
        Link().ReplaceConverter(other);
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        QCoreApplication::processEvents();
        ASSERT_TRUE(Connected());
        EXPECT_EQ(Probe().CmdEngine()->mModuleType.mSerialID, QLatin1String(o.serial));
        EXPECT_EQ(mWindow->CurrentPanel(), mWindow->PanelFor(o.panel));
        EXPECT_EQ(other.FramesWithCode(SimCode::kWriteConfigData).size(), 0u);
        EXPECT_EQ(other.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size(), 0u);
        EXPECT_EQ(other.Register(kSPIControl, 0, CLivePanel::kRunningRegister), 0x55);
        EXPECT_TRUE(Status().startsWith(QStringLiteral(
            "Port:0 (Bench A, SN000042): its registers may run settings it does not keep")))
            << Status().toStdString();

        // The other goes silent, and the first answers there again:
        // connected anew, and put back.
        other.StopAnswering();
        mWindow->ReloadDevice();
        ASSERT_TRUE(Status().contains(QStringLiteral("not answering"))) << Status().toStdString();
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        Link().ReplaceConverter(mConverter);
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        QCoreApplication::processEvents();
        ASSERT_EQ(Probe().CmdEngine()->mModuleType.mSerialID, QStringLiteral("SN000042"));
        ASSERT_EQ(mWindow->CurrentPanel(), mPanel);
        EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
        ExpectAllAgreeOn(kKept);
    }
}

// On a converter that keeps each step as it takes it, a step that fails
// after one was taken leaves nothing of the change: what it kept of it is
// stored back, and the panel shows what it keeps.
TEST_F(LiveChangeTest, AChangeKeptStepByStepIsPutBackWhenALaterStepFails)
{
    const auto keptAndShown = [this](size_t at)
    { return std::make_pair(mConverter.ConfigBlock(0, 0).at(at), mPanel->RigBlock()->mData[at]); };
    const auto before0 = keptAndShown(0);
    const auto before1 = keptAndShown(1);
    ASSERT_EQ(before0.first, before0.second);
    ASSERT_EQ(before1.first, before1.second);

    // The second of two steps refused: the first goes back at once.
    mConverter.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 1));
    mPanel->ChangeInTurn(3, 4);
    EXPECT_FALSE(mPanel->mLiveTaken);
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(keptAndShown(0), before0);
    EXPECT_EQ(keptAndShown(1), before1);

    // The second unanswered: put back once the converter answers again.
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer, 0, 1, kSimForever));
    mPanel->ChangeInTurn(3, 4);
    EXPECT_EQ(DoorOf(*mPanel).OwedWrites().size(), 1);
    AnswerAgain();
    EXPECT_THAT(DoorOf(*mPanel).OwedWrites(), ::testing::IsEmpty());
    EXPECT_EQ(keptAndShown(0), before0);
    EXPECT_EQ(keptAndShown(1), before1);

    // A store refused after the live step was kept: the live step goes back.
    mPanel->ChangeKept(7);
    EXPECT_EQ(keptAndShown(0), std::make_pair(uint8(7), uint8(7)));
    mConverter.AddFault(Refused(SimCode::kWriteConfigData));
    EXPECT_FALSE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(keptAndShown(0), before0);

    // A step of the panel's own between them not taken: nothing is stored
    // after it, and the live step goes back.
    mPanel->ChangeKept(6);
    const size_t stores = Frames(SimCode::kWriteConfigData);
    mPanel->KeptSteps().Abandon();
    EXPECT_FALSE(mPanel->KeptSteps().IsPending());
    EXPECT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
    EXPECT_EQ(Frames(SimCode::kWriteConfigData), stores + 1) << "the put-back alone";
    EXPECT_EQ(keptAndShown(0), before0);

    // Every step taken: kept, and nothing waits after it.
    mPanel->ChangeInTurn(3, 4);
    EXPECT_TRUE(mPanel->mLiveTaken);
    EXPECT_FALSE(mPanel->KeptSteps().IsPending());
    EXPECT_EQ(keptAndShown(0), std::make_pair(uint8(3), uint8(3)));
    EXPECT_EQ(keptAndShown(1), std::make_pair(uint8(4), uint8(4)));
}

// A pause's timer is the door's, and a panel reaches it only as the door
// shows it: const. A connection needs no cast, though: a panel that stops the
// timer behind the door's back loses no change, which still waits and is
// written at the close; one that starts it with nothing waiting writes
// nothing.
TEST_F(LiveChangeTest, APauseStoppedOrStartedBehindTheDoorsBackLosesNoChangeAndWritesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(CLivePanel&, uint8)> change;
        std::function<const QTimer*(CLivePanel&)> pause;
    };
    const Case cases[] = {
        {"pending write", [](CLivePanel& panel, uint8 value) { panel.ChangeAfterPause(value); },
         [](CLivePanel& panel) { return panel.Pause().Timer(); }},
        {"live change", [](CLivePanel& panel, uint8 value) { panel.Change(value); },
         [](CLivePanel& panel) { return panel.Steps().Timer(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        mConverter.ClearFrames();
        c.change(*mPanel, 7);
        const QTimer* pause = c.pause(*mPanel);
        ASSERT_TRUE(pause->isActive());
        QSpinBox stopper;
        QObject::connect(&stopper, qOverload<int>(&QSpinBox::valueChanged), pause, &QTimer::stop);
        stopper.setValue(1);
        ASSERT_FALSE(pause->isActive());
        EXPECT_TRUE(DoorOf(*mPanel).HasPendingWrite());
        mWindow->close();
        EXPECT_EQ(Kept(), 7);

        Open();
        c.change(*mPanel, 3);
        ASSERT_TRUE(DoorOf(*mPanel).FlushPendingWrites());
        ASSERT_EQ(Kept(), 3);
        mConverter.ClearFrames();
        pause = c.pause(*mPanel);
        QSpinBox starter;
        QObject::connect(&starter, qOverload<int>(&QSpinBox::valueChanged), pause,
                         qOverload<int>(&QTimer::start));
        starter.setValue(1); // a pause of 1 ms
        ASSERT_TRUE(pause->isActive());
        ASSERT_TRUE(SpinUntil([pause] { return !pause->isActive(); }));
        QCoreApplication::processEvents();
        for (const uint8 write : {SimCode::kWriteConfigData, SimCode::kWriteDeviceData,
                                  SimCode::kWriteDeviceDataImmediate})
            EXPECT_EQ(Frames(write), 0u) << "a write of code " << int(write);
        EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());
    }
}
