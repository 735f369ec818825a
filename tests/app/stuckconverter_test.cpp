// A converter that answers busy for ever, one that falls silent and a port
// that has gone before it was opened: the window waits out at most one read
// time-out at a time, names the converter as not answering, and backs off.
// One that answers discovery only busy is looked for again until it answers.
#include "shellrig.h"

#include <QLabel>

#include <atomic>

namespace
{
const QString kNotAnswering = QStringLiteral("The converter is not answering (next try in %1 s)");

// What a connection to a converter busy for ever on one command comes to.
struct StuckCommand
{
    uint8 code;
    const char* name;
    bool connected;
    QString status;     // after the connection
    QString nextStatus; // after the poll's next tick and the refresh it brings
};
} // namespace

class StuckConverterRig : public ShellRig
{
protected:
    // The protocol's busy bound runs on a clock that moves 50 ms a look, on
    // every thread; the busy loop looks once a busy answer.
    void UseSteppingClock()
    {
        Probe().CmdEngine()->mProtocol.mMonotonicClock = [this] { return mClockMs += kStepMs; };
    }
    // How long the window's thread waited out busy answers while run ran:
    // a step for every busy answer (each counts two busy ticks).
    int64 WaitedMs(const std::function<void()>& run)
    {
        const CCommProtocol& protocol = Probe().CmdEngine()->mProtocol;
        const int32 before = protocol.mBusyTicks;
        run();
        return int64(protocol.mBusyTicks - before) / 2 * kStepMs;
    }
    static constexpr int64 kStepMs = 50;
    int ReadTimeoutMs() { return Link().ReadTimeoutMs(); }

    std::atomic<int64> mClockMs{0};
};

// Each command the window sends on its own as it connects and refreshes: a
// converter busy for ever on it holds the window for one read time-out, not
// one per command, and is then named as a silent one would be.
TEST_F(StuckConverterRig, AConverterBusyForEverHoldsTheConnectionForOneReadTimeOut)
{
    // The connection stops at the first command left unanswered, as it
    // would at a silent converter's.
    const QString noIdentity = QStringLiteral("Unknown connection error");
    const QString connected = QStringLiteral("Connected to module");
    const StuckCommand commands[] = {
        {SimCode::kReadModuleInfo,
         "module info",
         false,
         QStringLiteral("Connection to module failed: (No module information)"),
         {}},
        {SimCode::kReadSerialID, "serial number", false, noIdentity, {}},
        {SimCode::kReadModuleTypeID, "module type", false, noIdentity, {}},
        // The refresh reads the name and the settings again, not the versions.
        {SimCode::kReadModuleName, "module name", true, kNotAnswering.arg(1), kNotAnswering.arg(2)},
        {SimCode::kReadFPGAFirmwareVersion, "FPGA version", true, kNotAnswering.arg(1), connected},
        {SimCode::kReadDeviceDataImmediate, "registers", true, kNotAnswering.arg(1),
         kNotAnswering.arg(2)},
        {SimCode::kReadConfigData, "settings", true, kNotAnswering.arg(1), kNotAnswering.arg(2)},
    };
    Start();
    ASSERT_TRUE(Connected());
    UseSteppingClock();
    for (const StuckCommand& c : commands)
    {
        SCOPED_TRACE(c.name);
        mConverter.ClearFaults();
        mConverter.BusyBefore(c.code, kSimBusyForever, kSimForever);
        EXPECT_LE(WaitedMs([this] { mWindow->SelectDevice(0); }), ReadTimeoutMs() + 100);
        EXPECT_EQ(Connected(), c.connected);
        EXPECT_EQ(Status(), c.status);
        if (!c.connected)
            continue;
        EXPECT_FALSE(Probe().ConfigEnabled());

        // The poll asks it again at its next tick, and again holds the window
        // for no more than one time-out, the refresh an answer brings included.
        const size_t frames = mConverter.FrameCount();
        EXPECT_LE(WaitedMs(
                      [this]
                      {
                          Invoke("StatusTimer");
                          QCoreApplication::processEvents();
                      }),
                  ReadTimeoutMs() + 100);
        EXPECT_GT(mConverter.FrameCount(), frames);
        EXPECT_EQ(Status(), c.nextStatus);
    }
}

// A converter whose status read answers while the refresh that answer brings
// does not is not asked every second: the poll goes on backing off.
TEST_F(StuckConverterRig, AnAnswerWhoseRefreshFailsDoesNotEndTheBackOff)
{
    Start();
    UseSteppingClock();
    mConverter.BusyBefore(SimCode::kReadConfigData, kSimBusyForever, kSimForever);
    mWindow->SelectDevice(0);
    ASSERT_EQ(Status(), kNotAnswering.arg(1));
    int refreshes = 0;
    for (int expected : {2, 4, 8, 8})
    {
        // Ticks until the converter is asked again and the refresh fails.
        int64 waited = 0;
        for (int tick = 0; tick < 3 && waited == 0; ++tick)
            waited = WaitedMs(
                [this]
                {
                    Invoke("StatusTimer");
                    QCoreApplication::processEvents();
                });
        EXPECT_GT(waited, 0) << "asked again";
        ++refreshes;
        EXPECT_EQ(Status(), kNotAnswering.arg(expected)) << refreshes;
        Invoke("StatusTimer");
        EXPECT_EQ(Probe().StatusTimer()->interval(), expected * 1000) << refreshes;
    }

    // Once the settings are read, all is back.
    mConverter.ClearFaults();
    Invoke("StatusTimer");
    QCoreApplication::processEvents();
    Invoke("StatusTimer");
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    EXPECT_TRUE(Probe().ConfigEnabled());
    EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
}

// A converter busy from the moment it is plugged in is named within one read
// time-out, and the window does not ask for a cable or access it has.
TEST_F(StuckConverterRig, AConverterBusyFromTheStartIsNamedWithinOneTimeOutWithoutTheHint)
{
    mConverter.BusyBefore(SimCode::kReadProtocolVersion, kSimBusyForever, kSimForever);
    Start(RigTable(), false);
    UseSteppingClock();
    // Discovery counts its busy answers afresh for each port: the clock
    // tells how long it waited.
    const int64 before = mClockMs;
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_LE(mClockMs - before, ReadTimeoutMs() + 4 * kStepMs);
    EXPECT_EQ(Status(), QStringLiteral("The converter on Port:0 is not answering"));
    auto* hint = Find<QLabel>("mNoDeviceHintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden());

    // Gone, it is asked for again.
    mConverter.SetVanished(true);
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_FALSE(hint->isHidden());
}

// A converter still busy when discovery asks it (booting after it was
// plugged in) is found once it answers, without a Refresh or a replug.
TEST_F(StuckConverterRig, AConverterBusyBeyondOneTimeOutAtDiscoveryIsConnectedOnceItAnswers)
{
    // Busy for two read time-outs, then well.
    Start(RigTable(), false);
    UseSteppingClock();
    mConverter.BusyBefore(SimCode::kReadProtocolVersion, uint32(2 * ReadTimeoutMs() / kStepMs));
    mWindow->DiscoverModules();
    WaitForDiscovery();
    ASSERT_FALSE(Connected());
    EXPECT_EQ(Status(), QStringLiteral("The converter on Port:0 is not answering"));

    EXPECT_TRUE(SpinUntil([this] { return Connected(); }));
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    EXPECT_FALSE(Probe().DiscoveryRetryTimer()->isActive());
}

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
        EXPECT_EQ(Status(), QStringLiteral("The converter on Port:0 is not answering"));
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

// The port listed goes away before the window opens it, without a hot-plug
// event: it is taken as unplugged, and the converter that is there connected.
TEST_F(StuckConverterRig, APortGoneBeforeItWasOpenedIsTakenAsUnplugged)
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

// stderr holds warnings only: a converter that falls silent is named once
// when it stops answering and once when it is back, whatever the poll tries
// in between, and a status text too long for the line is no warning.
TEST_F(StuckConverterRig, StderrNamesAConverterOnceWhenItStopsAndOnceWhenItIsBack)
{
    Start();
    ::testing::internal::CaptureStderr();
    mConverter.StopAnsweringAfter(0);
    for (int i = 0; i < 5; ++i)
        Invoke("StatusTimer");
    mWindow->UpdateUi();
    const std::string silent = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(silent, "    expecting cmd 0xde Wanted 4 bytes, got 0.\n");

    ::testing::internal::CaptureStderr();
    mConverter.ResumeAnswering();
    mConverter.DiscardOutput();
    for (int i = 0; i < 3; ++i)
        Invoke("StatusTimer");
    QCoreApplication::processEvents();
    QString done = QStringLiteral("The register dump /home/trimdeck/Vyr Trimdeck/");
    while (done.size() < 400)
        done += QStringLiteral("dump/");
    mWindow->PostAppStatusMessage(done + QStringLiteral(" was written."));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "    cmd 0xde answered: the converter answers again.\n");
    EXPECT_EQ(Status(), done + QStringLiteral(" was written."));
}
