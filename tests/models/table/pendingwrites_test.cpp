// Every simulated model whose panel writes a change after a pause: the
// change a control shows is written to the converter it was made for before
// the window closes, before a File > Refresh and before the selector picks
// another converter; nothing is written after to any converter that the
// user did not change.
#include "panelrig.h"

#include <QTimer>

#include <algorithm>
#include <set>
#include <vector>

#include "controlmoves.h"
#include "models/modelpanels.h"
#include "simupdate.h"
#include "twoports.h"
#include "doorprobe.h"

namespace
{
// The models whose panels have a control written after a pause: the search
// below must find one on each.
const std::set<ModuleTypeID> kPausingModels = {
    kPav4KModuleType,  kPav4KPlusModuleType, kTulvaModuleType,   kPavPlusModuleType,
    kPavPl1ModuleType, kPavFiberModuleType,  kPavFb1ModuleType,  kJxTSdiModuleType,
    kDyeBinModuleType, kZeb4KModuleType,     kPav12GModuleType,  kKivModuleType,
    kKivDpModuleType,  kKivDviModuleType,    kKivHdmiModuleType, kKivSdiModuleType,
};

// The models whose panels copy what the converter measured into its live
// registers at every refresh (the KIV-SDI's input timing): a connection
// writes those, and nothing stored.
const std::set<ModuleTypeID> kLiveAtEveryRefresh = {kKivSdiModuleType};

class PendingWriteTest : public PanelRig, public ::testing::WithParamInterface<ModuleTypeID>
{
protected:
    // Two converters of the model, on ports 0 and 1, the window on the first.
    void Open()
    {
        mWindow = OpenOnTwoPorts(mConverter, mSecond, GetParam(), mResources, mPorts);
        ASSERT_TRUE(mWindow);
        ASSERT_TRUE(
            SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == GetParam(); }));
        ASSERT_EQ(OpenPort(), 0);
        mFpga = Probe().ConfigBlock()->mFPGAID;
        mBlock = Probe().ConfigBlock()->mBlockID;
        Poll();
    }
    int OpenPort() const { return Probe().CmdEngine()->SerialIF()->GetOpenPortIndex(); }
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    QTabWidget* Tabs() const { return Panel().Common().mGroupBox; }
    Bytes StoredOn(const CSimConverter& sim) const { return sim.ConfigBlock(mFpga, mBlock); }
    // Opens the window and finds the first control the panel writes after a
    // pause: every model that writes so has one; none for the others.
    void OpenOnAPausingControl(CControlMove& control)
    {
        ASSERT_NO_FATAL_FAILURE(Open());
        control = FindPausingControl();
        if (kPausingModels.count(GetParam()))
        {
            ASSERT_TRUE(control) << "no control of the panel writes after a pause";
        }
    }
    // The first control whose move the panel writes after a pause.
    CControlMove FindPausingControl()
    {
        for (const CControlMove& c : MovableControls(Panel()))
        {
            c.Move(Tabs());
            const bool pausing = DoorOf(Panel()).HasPendingWrite();
            DoorOf(Panel()).FlushPendingWrites();
            if (pausing)
                return c;
        }
        return CControlMove();
    }
    // Moves the control, which leaves its write pending.
    QString MoveAndLeavePending(const CControlMove& c)
    {
        c.Move(Tabs());
        EXPECT_TRUE(DoorOf(Panel()).HasPendingWrite()) << c.name;
        return c.Shown();
    }
    void WaitForConnection(int port)
    {
        ASSERT_TRUE(SpinUntil([&] { return Connected() && OpenPort() == port; }));
        Poll();
    }
    // Past the longest pause a panel writes after, with a status tick.
    void Settle()
    {
        SpinUntil([] { return false; }, 2300);
        Poll();
    }
    // The settings writes a converter has received: blocks and registers.
    static size_t Writes(const CSimConverter& sim)
    {
        return sim.FramesWithCode(SimCode::kWriteConfigData).size() +
               sim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size();
    }
    // The writes a connection may not make on this model.
    size_t UnaskedWrites(const CSimConverter& sim) const
    {
        return kLiveAtEveryRefresh.count(GetParam())
                   ? sim.FramesWithCode(SimCode::kWriteConfigData).size()
                   : Writes(sim);
    }
    // Of the writes picking the converter on the port makes, and those of
    // the pauses after, the ones a connection may not make.
    size_t UnaskedWritesOfPicking(int port, const CSimConverter& sim)
    {
        const size_t before = UnaskedWrites(sim);
        mWindow->SelectDevice(port);
        WaitForConnection(port);
        Settle();
        DoorOf(Panel()).FlushPendingWrites();
        return UnaskedWrites(sim) - before;
    }

    CSimConverter mSecond;
    CSimPortsLink* mPorts = nullptr; // the engine's
    CModalBoxCloser mBoxes;
    uint8 mFpga = 0;
    uint8 mBlock = 0;
};
} // namespace

TEST_P(PendingWriteTest, AChangeWaitingForItsPauseGoesToItsOwnConverterFirst)
{
    CControlMove control;
    ASSERT_NO_FATAL_FAILURE(OpenOnAPausingControl(control));
    if (!control)
        return;
    SCOPED_TRACE(control.name);

    // What picking the second converter writes to it by itself, the panel's
    // own writes at a connection and after it.
    size_t writes = Writes(mSecond);
    mWindow->SelectDevice(1);
    WaitForConnection(1);
    Settle();
    const size_t writesOfASwitch = Writes(mSecond) - writes;
    mWindow->SelectDevice(0);
    WaitForConnection(0);
    Settle();

    // Picked inside the pause: the first converter gets the change, the
    // second nothing more than a switch writes.
    const Bytes first = StoredOn(mConverter);
    writes = Writes(mSecond);
    MoveAndLeavePending(control);
    mWindow->SelectDevice(1);
    WaitForConnection(1);
    EXPECT_NE(StoredOn(mConverter), first) << "the first converter never got the change";
    Settle();
    EXPECT_EQ(Writes(mSecond) - writes, writesOfASwitch)
        << "the second converter got writes nobody made";

    // File > Refresh inside the pause: the change is written before the
    // converter is let go, the panel does not go back, and nothing writes
    // the old settings after it.
    const Bytes before = StoredOn(mSecond);
    const QString moved = MoveAndLeavePending(control);
    mWindow->Refresh();
    WaitForDiscovery(*mWindow);
    WaitForConnection(1);
    const Bytes refreshed = StoredOn(mSecond);
    EXPECT_NE(refreshed, before) << "the change was lost at the refresh";
    Settle();
    EXPECT_EQ(control.Shown(), moved) << "the panel went back";
    EXPECT_EQ(StoredOn(mSecond), refreshed) << "the old settings were written after the refresh";

    // Closed inside the pause: written before the window goes.
    const Bytes open = StoredOn(mSecond);
    MoveAndLeavePending(control);
    mWindow->close();
    EXPECT_NE(StoredOn(mSecond), open) << "the change was lost at the close";
}

// A connection writes nothing the user did not change: not to a converter
// whose settings are all away from the factory's (every control the panel
// writes moved once), not to a blank one picked after it, however the
// controls the refresh moves stand before.
TEST_P(PendingWriteTest, AConnectionWritesNothingNobodyChose)
{
    Open();
    for (const CControlMove& c : MovableControls(Panel()))
        c.Move(Tabs());
    DoorOf(Panel()).FlushPendingWrites();
    Settle();

    EXPECT_EQ(UnaskedWritesOfPicking(1, mSecond), 0u)
        << "written to the blank converter at its connection";
    EXPECT_EQ(UnaskedWritesOfPicking(0, mConverter), 0u)
        << "written to the first converter at its connection";
}

// A panel's tear-down that stops every timer it finds among its children,
// and among its form's, leaves the door's pauses alone: the change waiting
// for its pause is still written before the window closes.
TEST_P(PendingWriteTest, StoppingThePanelsTimersLeavesTheChangeWaiting)
{
    CControlMove control;
    ASSERT_NO_FATAL_FAILURE(OpenOnAPausingControl(control));
    if (!control)
        return;
    SCOPED_TRACE(control.name);

    const Bytes before = StoredOn(mConverter);
    MoveAndLeavePending(control);
    const std::vector<const QTimer*> pauses = DoorOf(Panel()).PendingWriteTimers();
    for (QObject* tree :
         {static_cast<QObject*>(&Panel()), static_cast<QObject*>(Panel().Container())})
        for (QTimer* timer : tree->findChildren<QTimer*>())
        {
            EXPECT_EQ(std::count(pauses.begin(), pauses.end(), timer), 0)
                << "a pause of the door's is a child of " << tree->metaObject()->className();
            timer->stop();
        }
    EXPECT_TRUE(DoorOf(Panel()).HasPendingWrite());
    mWindow->close();
    EXPECT_NE(StoredOn(mConverter), before) << "the change was lost at the close";
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, PendingWriteTest, ::testing::ValuesIn(SimulatedModels()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });
