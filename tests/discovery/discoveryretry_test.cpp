// Discovery's tries of a converter that does not answer its probe: busy
// for ever, silent from its first frame. Each try holds the discovery thread
// for one read time-out at most, never the window, at a falling pace, until
// the converter answers, is gone or another discovery runs.
#include "stuckconverterrig.h"

#include <QLabel>

class DiscoveryRetryRig : public StuckConverterRig
{
protected:
    void SetUp() override
    {
        Start(RigTable(), false);
        UseSteppingClock();
    }
    void BusyForEver()
    {
        mConverter.ClearFaults();
        mConverter.BusyBefore(SimCode::kReadProtocolVersion, kSimBusyForever, kSimForever);
    }
    // Runs a discovery that start begins, held at the port search until it
    // has been seen running on its own thread, and checks that it cost that
    // thread one read time-out at most. Returns the frames the window's
    // thread sent as it took the result (a connection's).
    size_t Discover(const std::function<void()>& start)
    {
        Link().mClosed = true;
        start();
        EXPECT_TRUE(mWindow->IsDiscovering());
        EXPECT_FALSE(Retry()->isActive()) << "no try waits while one runs";
        const int64 before = mClockMs;
        Link().mClosed = false;
        mWindow->WaitForDiscoveryThread();
        EXPECT_LE(mClockMs - before, ReadTimeoutMs() + 4 * kStepMs);
        const size_t frames = mConverter.FrameCount();
        WaitForDiscovery();
        return mConverter.FrameCount() - frames;
    }
    size_t Try()
    {
        return Discover([this] { Invoke("RetryDiscovery"); });
    }
    QTimer* Retry() const { return Probe().DiscoveryRetryTimer(); }
};

// A converter busy for ever is asked again after 1, 2, 4 and then every
// 8 seconds, as the status poll asks a silent one, and each try holds the
// discovery thread for one time-out, never the window.
TEST_F(DiscoveryRetryRig, AConverterBusyForEverIsTriedAtAFallingPaceOffTheWindowsThread)
{
    BusyForEver();
    Discover([this] { mWindow->DiscoverModules(); });
    auto* hint = Find<QLabel>("mNoDeviceHintLabel");
    ASSERT_NE(hint, nullptr);
    for (int seconds : {1, 2, 4, 8, 8})
    {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(Retry()->isActive());
        EXPECT_EQ(Retry()->interval(), seconds * 1000);
        EXPECT_EQ(Status(), kBusyOnItsPort.arg(seconds));
        EXPECT_TRUE(hint->isHidden());
        const size_t frames = mConverter.FramesWithCode(SimCode::kReadProtocolVersion).size();
        EXPECT_EQ(Try(), 0u) << "the window's thread asks nothing";
        EXPECT_GT(mConverter.FramesWithCode(SimCode::kReadProtocolVersion).size(), frames);
        EXPECT_FALSE(Connected());
    }
    EXPECT_TRUE(Retry()->isActive());
}

// The tries end when the converter answers or is gone; another discovery
// (a Refresh, a hot-plug event) ends them too, and its own result decides
// about the next, from the first pace.
TEST_F(DiscoveryRetryRig, TheTriesEndWhenTheConverterAnswersIsGoneOrAnotherDiscoveryRuns)
{
    const struct
    {
        const char* what;
        std::function<void()> change; // on the converter, before the discovery
        std::function<void()> start;  // the discovery
        bool connected;
        int nextTryMs; // 0: none
    } cases[] = {
        {"it answers", [this] { mConverter.ClearFaults(); }, [this] { Invoke("RetryDiscovery"); },
         true, 0},
        {"it is unplugged", [this] { mConverter.SetVanished(true); },
         [this] { Invoke("RetryDiscovery"); }, false, 0},
        {"the user refreshes", [] {}, [this] { mWindow->Refresh(); }, false, 1000},
        {"it is unplugged, and the system says so", [this] { mConverter.SetVanished(true); },
         [this] { mWindow->DeviceRemoved(); }, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConverter.SetVanished(false);
        BusyForEver();
        Discover([this] { mWindow->DiscoverModules(); });
        Try();
        ASSERT_TRUE(Retry()->isActive());
        ASSERT_EQ(Retry()->interval(), 2000);

        c.change();
        Discover(c.start);
        EXPECT_EQ(Connected(), c.connected);
        EXPECT_EQ(Retry()->isActive(), c.nextTryMs > 0);
        if (c.nextTryMs > 0)
        {
            EXPECT_EQ(Retry()->interval(), c.nextTryMs);
        }
    }
}

// A converter silent from its very first frame is there as much as one busy
// from the start: named on its port, with when it is tried next, tried
// again at the same pace, and connected once it answers.
TEST_F(DiscoveryRetryRig, AConverterSilentFromItsFirstFrameIsNamedAndTriedAgain)
{
    mConverter.StopAnsweringAfter(0);
    Discover([this] { mWindow->DiscoverModules(); });
    EXPECT_EQ(Status(), kOnItsPort.arg(1));
    ASSERT_TRUE(Retry()->isActive());
    EXPECT_EQ(Retry()->interval(), 1000);
    Try();
    EXPECT_EQ(Status(), kOnItsPort.arg(2));
    EXPECT_EQ(Retry()->interval(), 2000);

    mConverter.ResumeAnswering();
    mConverter.DiscardOutput();
    Try();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    EXPECT_FALSE(Retry()->isActive());
}

// A port whose device refuses the probe, or does not know it, answers:
// it is no converter of ours. Nothing is listed, the line says so once,
// and nothing tries it again.
TEST_F(DiscoveryRetryRig, AProbeRefusedListsNoConverterAndIsNotTriedAgain)
{
    const struct
    {
        const char* what;
        std::function<void()> fault;
    } cases[] = {
        {"refused",
         [this]
         {
             mConverter.AddFault(CSimFault::On(SimCode::kReadProtocolVersion,
                                               CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
         }},
        {"unknown", [this] { mConverter.AnswerUnknown(SimCode::kReadProtocolVersion, 1000); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConverter.ClearFaults();
        c.fault();
        mConverter.ClearFrames();
        Discover([this] { mWindow->DiscoverModules(); });
        EXPECT_EQ(Status(), QStringLiteral("No Vyr Converter Devices found"));
        EXPECT_FALSE(Connected());
        EXPECT_FALSE(Retry()->isActive());
        EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadProtocolVersion).size(), 1u);
    }
}
