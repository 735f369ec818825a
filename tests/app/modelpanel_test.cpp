// The panel's door to the window: store-and-write, the register-run reads,
// the tab memory switch and the model steps the window hands to the panel.
#include "shellrig.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <utility>

#include "lut/lutjobs.h"

namespace
{
// A block with one setting, sent in the first byte of the rig block.
class CDoorBlock : public CRigBlock
{
public:
    using CRigBlock::CRigBlock;
    int StreamOut(CCommProtocol& protocol) const override
    {
        CDoorBlock copy(*this);
        copy.mData[0] = uint8(mSetting);
        return copy.CRigBlock::StreamOut(protocol);
    }
    int32 mSetting = 0;
};

class COtherBlock : public CRigBlock
{
public:
    using CRigBlock::CRigBlock;
    int32 mSetting = 0;
};

// The rig panel with the door's services in reach of the test.
class CDoorPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    using ModelPanel::Block;
    using ModelPanel::Engine;
    using ModelPanel::InitCommonUi;
    using ModelPanel::kRestoreTab;
    using ModelPanel::kTrackAndRestoreTab;
    using ModelPanel::kTrackTab;
    using ModelPanel::LoadRegisterImage;
    using ModelPanel::LoadRegisterRun;
    using ModelPanel::ReadRegister;
    using ModelPanel::RegisterCache;
    using ModelPanel::RegisterRun;
    using ModelPanel::RegisterRunsOf;
    using ModelPanel::StartJobs;
    using ModelPanel::StartStatusPoll;
    using ModelPanel::StopStatusPoll;
    using ModelPanel::StoreAndWrite;
};

// A job for the window's queue whose work is the test's function.
class CFunctionJob : public CLutJob
{
public:
    explicit CFunctionJob(std::function<void()> work) : mWork(std::move(work)) {}
    ~CFunctionJob() override { WaitForEnd(); }

private:
    void Work() override { mWork(); }

    std::function<void()> mWork;
};

ModelPanelTable DoorTable()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<CDoorPanel, CDoorBlock>({kPav3GModuleType}, "mPavWidget"));
    table.push_back(MakeModelPanelRow<CRigPanel>({kPav3DModuleType}, "mPav3dWidget"));
    return table;
}

} // namespace

class DoorRig : public ShellRig
{
protected:
    void StartDoor()
    {
        Start(DoorTable());
        ASSERT_TRUE(Connected());
        mPanel = dynamic_cast<CDoorPanel*>(mWindow->PanelFor(kPav3GModuleType));
        ASSERT_NE(mPanel, nullptr);
    }
    size_t RegisterReads() const { return Frames(SimCode::kReadDeviceDataImmediate); }

    CDoorPanel* mPanel = nullptr;
};

TEST_F(DoorRig, StoreAndWriteStoresWritesAndRefreshes)
{
    StartDoor();
    auto* block = dynamic_cast<CDoorBlock*>(Probe().ConfigBlock());
    ASSERT_NE(block, nullptr);
    const int updates = mPanel->mUpdates;
    mPanel->StoreAndWrite(&CDoorBlock::mSetting, 0x5A, QStringLiteral("trace"));
    EXPECT_EQ(block->mSetting, 0x5A);
    EXPECT_EQ(mConverter.ConfigBlock(0, 0).at(0), 0x5A);
    EXPECT_EQ(mPanel->mUpdates, updates + 1);

    // A block of another class, or no converter: nothing stored, nothing sent.
    const size_t frames = mConverter.FrameCount();
    mPanel->StoreAndWrite(&COtherBlock::mSetting, 7);
    EXPECT_EQ(mConverter.FrameCount(), frames);
    mWindow->Disconnect();
    mPanel->StoreAndWrite(&CDoorBlock::mSetting, 0x11);
    EXPECT_EQ(block->mSetting, 0x5A);
    EXPECT_EQ(mConverter.FrameCount(), frames);
}

TEST_F(DoorRig, BlockIsTheWindowsBlockOfTheClassAskedFor)
{
    StartDoor();
    CConfigBlockIF* own = Probe().ConfigBlock();
    EXPECT_EQ(mPanel->Block<CDoorBlock>(), own);
    EXPECT_EQ(mPanel->Block<COtherBlock>(), nullptr);
    EXPECT_EQ(mPanel->Block<CRigBlock>(), own);

    // A new block where the last one lay: as the window deletes a model's
    // block and makes the next one, which may land at the same address.
    constexpr size_t kRoom = std::max(sizeof(CDoorBlock), sizeof(COtherBlock));
    alignas(std::max_align_t) unsigned char storage[kRoom];
    auto* door = new (storage) CDoorBlock(*Probe().CmdEngine(), 0, 0);
    Probe().ConfigBlock() = door;
    EXPECT_EQ(mPanel->Block<CDoorBlock>(), door);
    door->~CDoorBlock();
    auto* other = new (storage) COtherBlock(*Probe().CmdEngine(), 0, 0);
    EXPECT_EQ(mPanel->Block<CDoorBlock>(), nullptr);
    EXPECT_EQ(mPanel->Block<COtherBlock>(), other);
    Probe().ConfigBlock() = own;
    other->~COtherBlock();
    EXPECT_EQ(mPanel->Block<CDoorBlock>(), own);
}

TEST_F(DoorRig, RegisterReadsFillThePanelsStatusImage)
{
    for (int r = 0; r < 256; ++r)
        mConverter.SetRegister(kSPIControl, 0, uint32(r), uint8(r ^ 0x55));
    StartDoor();

    EXPECT_EQ(CDoorPanel::RegisterRunsOf(0, 255, 32).size(), 8u);
    const auto tail = CDoorPanel::RegisterRunsOf(200, 239, 16);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail.back().address, 232);
    EXPECT_EQ(tail.back().count, 8);
    // One run per register is as many as a list holds.
    const auto single = CDoorPanel::RegisterRunsOf(0, 255, 1);
    ASSERT_EQ(single.size(), 256u);
    EXPECT_EQ(single.back().address, 255);
    EXPECT_EQ(single.back().count, 1);

    // One run lands in the panel's image at its address; the rest stays.
    const uint8 before = mPanel->RegisterCache()[48];
    size_t reads = RegisterReads();
    EXPECT_EQ(mPanel->LoadRegisterRun(40, 8), CCmdEngine::kOk);
    EXPECT_EQ(RegisterReads(), reads + 1);
    EXPECT_EQ(mPanel->RegisterCache()[47], 47 ^ 0x55);
    EXPECT_EQ(mPanel->RegisterCache()[48], before);
    EXPECT_EQ(mPanel->ReadRegister(47, 0xF0, 4), (47 ^ 0x55) >> 4);
    EXPECT_EQ(mPanel->StatusImage().Bytes(), mPanel->RegisterCache());

    // A fresh image: a silent converter costs one time-out, not one per run;
    // the image keeps 0xFF where nothing was read.
    mConverter.AddFault(
        CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer, 0, 2, kSimForever));
    reads = RegisterReads();
    EXPECT_EQ(mPanel->LoadRegisterImage(CDoorPanel::RegisterRunsOf(0, 255, 32)),
              CCmdEngine::kTimedOut);
    EXPECT_EQ(RegisterReads(), reads + 3);
    const uint8* cache = mPanel->RegisterCache();
    EXPECT_EQ(cache[63], 63 ^ 0x55);
    EXPECT_EQ(cache[64], 0xFF);
    EXPECT_EQ(cache[255], 0xFF);
}

TEST_F(DoorRig, TabMemoryCanBeTrackedWithoutBeingRestored)
{
    StartDoor();
    const struct
    {
        unsigned memory;
        int opensOn;
        int remembered; // after the page change to 2
    } cases[] = {
        {CDoorPanel::kTrackAndRestoreTab, 1, 2},
        {CDoorPanel::kTrackTab, 0, 2},
        {CDoorPanel::kRestoreTab, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.memory);
        Probe().CurrentTabIndex() = 1;
        Probe().OpeningTabIndex() = 1;
        QTabWidget tabs;
        for (const char* page : {"a", "b", "c"})
            tabs.addTab(new QWidget, QLatin1String(page));
        ModelPanel::CommonWidgets widgets;
        widgets.mGroupBox = &tabs;
        mPanel->InitCommonUi(widgets, c.memory);
        EXPECT_EQ(tabs.currentIndex(), c.opensOn);
        tabs.setCurrentIndex(2);
        EXPECT_EQ(Probe().CurrentTabIndex(), c.remembered);
    }
}

TEST_F(DoorRig, JobsRunOneAfterTheOtherAndRefuseASecondQueue)
{
    StartDoor();
    std::vector<int> order;
    std::atomic<bool> firstMayEnd{false};
    CFunctionJob first(
        [&]
        {
            while (!firstMayEnd.load())
                QThread::msleep(1);
            order.push_back(1);
        });
    CFunctionJob second([&] { order.push_back(2); });
    ASSERT_TRUE(mPanel->StartJobs({&first, &second}));
    EXPECT_TRUE(mWindow->IsJobRunning());
    EXPECT_FALSE(Probe().GlobalDeviceComboBox()->isEnabled());
    CFunctionJob other([] {});
    EXPECT_FALSE(mPanel->StartJobs({&other}));
    EXPECT_FALSE(other.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    firstMayEnd = true;
    ASSERT_TRUE(SpinUntil([&] { return !mWindow->IsJobRunning(); }));
    second.WaitForEnd();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Probe().GlobalDeviceComboBox()->isEnabled());
    EXPECT_FALSE(mPanel->StartJobs({}));

    mPanel->StopStatusPoll();
    EXPECT_FALSE(Probe().StatusTimer()->isActive());
    mPanel->StartStatusPoll();
    EXPECT_TRUE(Probe().StatusTimer()->isActive());
    EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
}

// A job's thread works on the link, and the engine has no lock: while the
// job runs, model code (a panel's timer, a block's read) is handed no engine
// to read beside it, and the engine again once the job has ended.
TEST_F(DoorRig, ModelCodeGetsNoEngineWhileAJobOwnsTheLink)
{
    StartDoor();
    ASSERT_EQ(mPanel->Engine(), Probe().CmdEngine());
    std::atomic<bool> mayEnd{false};
    CFunctionJob job(
        [&]
        {
            while (!mayEnd.load())
                QThread::msleep(1);
        });
    ASSERT_TRUE(mPanel->StartJobs({&job}));
    ASSERT_TRUE(mWindow->IsJobRunning());
    EXPECT_EQ(mPanel->Engine(), nullptr);
    mayEnd = true;
    ASSERT_TRUE(SpinUntil([&] { return !mWindow->IsJobRunning(); }));
    EXPECT_NE(mPanel->Engine(), nullptr);
    EXPECT_EQ(mPanel->Engine(), Probe().CmdEngine());
}

TEST_F(ShellRig, LutActionsReachThePanelShownWithTheMenus)
{
    Start(RigTable(), false);
    mWindow->SelectDeviceUi(kDyeBinModuleType);
    auto* panel = dynamic_cast<CRigLutPanel*>(mWindow->PanelFor(kDyeBinModuleType));
    ASSERT_NE(panel, nullptr);
    const QList<QAction*> actions = Probe().LutActions();
    ASSERT_EQ(actions.size(), 8);
    actions.at(0)->trigger();
    actions.at(7)->trigger();
    EXPECT_EQ(panel->mLutSlots, (std::vector<int>{0, 7}));

    // Another model's panel has no LUT slots: the actions reach nobody.
    mWindow->SelectDeviceUi(kPav3GModuleType);
    actions.at(3)->trigger();
    EXPECT_EQ(panel->mLutSlots.size(), 2u);
}
