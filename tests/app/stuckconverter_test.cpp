// A converter that answers busy for ever, one that falls silent and a port
// that has gone before it was opened: the window waits out at most one read
// time-out at a time, names the converter as not answering, and backs off.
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
