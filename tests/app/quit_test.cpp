// Quitting: a quit that waits for a job says so on the line for as long as it
// waits.
#include "shellrig.h"
#include "spinuntil.h"

#include <QSemaphore>

#include <atomic>

#include "lut/lutjobs.h"

namespace
{
// A job that reads the converter's settings once, on the link it owns.
class CReadingJob : public CLutJob
{
public:
    explicit CReadingJob(const CCmdEngine& engine) : mEngine(engine) {}
    ~CReadingJob() override { WaitForEnd(); }

private:
    void Work() override
    {
        uint8 settings[64];
        mEngine.mProtocol.ReadConfigData(0, 0, settings, sizeof settings);
    }

    const CCmdEngine& mEngine;
};

// The window and the ways it is quit.
class QuitRig : public ShellRig
{
};
} // namespace

// A quit refused while a job holds the link is said on the line and stays
// there, the converter's state after it (busy with the job's exchange), as a
// quit refused during an update is; the window closes once the job ends.
TEST_F(QuitRig, AQuitThatWaitsForAJobStaysOnTheLineBeforeTheBusyConverter)
{
    Start();
    mWindow->show();
    // The converter's clock moves a second at each look; the job stops at
    // the look after 12 s of busy answers until the test has read the line.
    CCommProtocol& protocol = Probe().CmdEngine()->mProtocol;
    QSemaphore gate;
    std::atomic<bool> held{false};
    std::atomic<int64> clockMs{0};
    protocol.SetMonotonicClock(
        [&]
        {
            const CCommProtocol::CBusyWait wait = protocol.BusyWait();
            if (wait.Any() && wait.mBusyMs >= 12000 && !held.exchange(true))
                gate.acquire();
            return clockMs += 1000;
        });
    // 20 s of busy answers, within the 30 s the job waits.
    mConverter.AddFault(CSimFault::On(SimCode::kReadConfigData, CSimFault::kBusy, 20));
    CReadingJob job(*Probe().CmdEngine());
    job.mConverterDoing = QStringLiteral("reading the rig's settings");
    ASSERT_TRUE(mWindow->StartJobs({&job}));

    QString busy;
    QString afterQuit;
    const bool stopped = SpinUntil(
        [&]
        {
            busy = Status();
            return held.load() && busy.contains(QStringLiteral("busy for"));
        },
        60000);
    if (stopped)
    {
        EXPECT_FALSE(mWindow->close());
        // Said again at the job watch's next look.
        SpinUntil(
            [&]
            {
                afterQuit = Status();
                return afterQuit.contains(QStringLiteral("busy for"));
            },
            60000);
    }
    // The job goes on whatever the test saw; it holds no more.
    held = true;
    gate.release();
    ASSERT_TRUE(stopped) << Status().toStdString();
    EXPECT_EQ(busy, QStringLiteral("The converter has been busy for 12 s reading the rig's "
                                   "settings (given up after 30 s)"));
    EXPECT_EQ(afterQuit, QStringLiteral("Quitting once the LUT transfer ends. ") + busy);
    EXPECT_TRUE(SpinUntil([this] { return !mWindow->isVisible(); }, 60000));
    protocol.SetMonotonicClock({});
}
