// A converter that leaves the link without a hot-plug event: the window
// notices it through the link and goes the removal road once.
#include "shellrig.h"

#include "simupdate.h"

namespace
{
// The rig panel with a control's road: store in the block, write, refresh.
class CWritingPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    void ChangeSetting(uint8 value)
    {
        if (auto* block = Block<CRigBlock>())
        {
            block->mData[0] = value;
            SetBlockAndUpdate(*block);
        }
    }
};

ModelPanelTable WritingTable()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<CWritingPanel, CRigBlock>({kPav3GModuleType}, "mPavWidget"));
    return table;
}
} // namespace

class LinkLossRig : public ShellRig
{
protected:
    // Until the removal has run and its discovery has ended.
    void AwaitRemoval()
    {
        ASSERT_TRUE(SpinUntil([this] { return Probe().CurrentDeviceUi() == kNoDeviceUi; }));
        WaitForDiscovery();
    }
};

TEST_F(LinkLossRig, AConverterGoneDuringThePollIsRemovedOnce)
{
    Start();
    ASSERT_TRUE(Connected());
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    const int queries = Link().QueryCount();

    mConverter.SetVanished(true);
    Invoke("StatusTimer");
    AwaitRemoval();
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Link().IsSerialPortOpen());
    EXPECT_EQ(panel->mTerminations, 1);
    EXPECT_EQ(Link().QueryCount(), queries + 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);

    // Later ticks leave the link alone: nothing to read, no second removal.
    const int loads = panel->mLoads;
    Invoke("StatusTimer");
    Invoke("StatusTimer");
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->mLoads, loads);
    EXPECT_EQ(Link().QueryCount(), queries + 1);
    EXPECT_EQ(panel->mTerminations, 1);

    // It comes back through the ordinary arrival.
    mConverter.SetVanished(false);
    Invoke("DeviceAddedSettled");
    WaitForDiscovery();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
}

TEST_F(LinkLossRig, ASettingWhoseWriteFoundNoConverterIsNotShown)
{
    Start(WritingTable());
    ASSERT_TRUE(Connected());
    auto* panel = dynamic_cast<CWritingPanel*>(mWindow->PanelFor(kPav3GModuleType));
    ASSERT_NE(panel, nullptr);

    mConverter.VanishAfter(0);
    panel->ChangeSetting(0x5A);
    AwaitRemoval();
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(mWindow->PanelFor(kPav3GModuleType)->Container()->isVisibleTo(mWindow.get()));
    EXPECT_EQ(mConverter.ConfigBlock(0, 0).at(0), 0);
}

TEST_F(LinkLossRig, ARefusedCommandIsNoRemoval)
{
    Start();
    // The converter is there and says no: that is an answer, not a lost link.
    mConverter.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut);
    Invoke("StatusTimer");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    EXPECT_FALSE(mWindow->IsDiscovering());
}

// The port listed goes away before the window opens it, without a hot-plug
// event: it is taken as unplugged, and the converter that is there connected.
TEST_F(ShellRig, APortGoneBeforeItWasOpenedIsTakenAsUnplugged)
{
    Start(RigTable(), false, 2, 1);
    Link().RemovePort(0);
    PostList({QStringLiteral("Port:0 (Gone)"), QStringLiteral("Port:1 (Bench A)")}, {0, 1},
             {QStringLiteral("SN000007"), QStringLiteral("SN000042")});
    WaitForDiscovery();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Link().OpenedPort(), 1);
    ASSERT_EQ(Probe().GlobalDeviceComboBox()->count(), 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Bench A)"));
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
}

// A converter that leaves the link just as its port is opened, another one
// beside it: it is taken as unplugged, and the other one connected.
TEST(VanishingConverterTest, AConverterGoneJustAfterItsPortOpenedIsTakenAsUnplugged)
{
    EnsureApp();
    ClearPreferences();
    CSimConverter first;
    CSimConverter second;
    for (CSimConverter* sim : {&first, &second})
        ASSERT_EQ(SimConverterFromResources(*sim, TestData(), QStringLiteral("PAV-3G")),
                  kSimLoadOk);
    first.SetModuleName("Bench A");
    second.SetSerialID("SN000099");
    second.SetModuleName("Bench B");
    // The first answers what discovery asks of it, then leaves the link.
    first.VanishAfter(4);
    CSimPortsLink* link = nullptr;
    CSimWindowSetup setup;
    setup.resources = TestData();
    setup.font = kTestHostFont;
    setup.makeLink = [&]
    {
        link = new CSimPortsLink(2);
        link->Attach(0, &first);
        link->Attach(1, &second);
        link->QuerySerialPorts();
        return link;
    };
    std::unique_ptr<MainWindow> window = OpenSimWindow(RigTable(), setup);
    CWindowProbe probe(*window);
    ASSERT_TRUE(
        SpinUntil([&] { return !window->IsDiscovering() && probe.CmdEngine()->isConnected(); }));
    WaitForDiscovery(*window);
    EXPECT_EQ(link->OpenPort(), 1);
    ASSERT_EQ(probe.GlobalDeviceComboBox()->count(), 1);
    EXPECT_EQ(probe.GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Bench B)"));
    EXPECT_EQ(window->StatusText(), QStringLiteral("Connected to module"));
}
