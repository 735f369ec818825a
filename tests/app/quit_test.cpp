// Quitting: a quit that waits for a job says so on the line for as long as it
// waits, and the ends of the program the desktop asks for (SIGTERM, SIGINT,
// SIGHUP, a logout) close the window without the quit question, open or not.
#include "shellrig.h"
#include "spinuntil.h"

#include <gmock/gmock.h>

#include <QMessageBox>
#include <QSemaphore>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <qpa/qplatformsessionmanager.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <utility>

#include "heldbusyclock.h"
#include "lut/lutjobs.h"
#include "program/signalcloser.h"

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

// A rig panel that owes its converter a write the converter never takes: a
// close asks the quit question first.
class COwingPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    void Owe()
    {
        if (!mOwed)
            mOwed = NewOwedWrite({QStringLiteral("the rig's setting is not written yet"),
                                  QStringLiteral("The converter did not take the rig's setting"),
                                  QStringLiteral("it keeps the rig\'s setting from before")},
                                 &COwingPanel::NeverTaken);
        mOwed->Owe();
    }

private:
    bool NeverTaken(CConfigBlockIF&) { return false; }
    OwedWrite* mOwed = nullptr;
};

// The desktop's session manager at a logout, in place of the application's
// own (the offscreen platform's, which lets nobody talk to the user) while it
// lives: it lets the program ask the user, and hears whether the program
// calls the logout off. Commit() is what Qt does at the session manager's
// save: the commit request, then, by default, every window closed as its
// close button closes it.
class CLogout : public QPlatformSessionManager
{
public:
    CLogout() : QPlatformSessionManager(QStringLiteral("logout"), QString())
    {
        std::swap(Platform(), mReplaced);
    }
    ~CLogout() override { std::swap(Platform(), mReplaced); }
    CLogout(const CLogout&) = delete;
    CLogout& operator=(const CLogout&) = delete;

    void Commit() { appCommitData(); }
    bool allowsInteraction() override { return true; }
    bool allowsErrorInteraction() override { return true; }
    void cancel() override { mCancelled = true; }
    bool mCancelled = false;

private:
    // The sanitizer build checks a downcast and the member access after it
    // against the class's type information, which Qt does not export for its
    // private classes: not here.
#if defined(__clang__)
    __attribute__((no_sanitize("vptr")))
#endif
    static QPlatformSessionManager*& Platform()
    {
        QSessionManager* manager = QGuiApplicationPrivate::instance()->session_manager;
        return static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(manager))
            ->platformSessionManager;
    }
    QPlatformSessionManager* mReplaced = this;
};

class QuitRig : public ShellRig
{
protected:
    // A window on the screen over the converter, owing it a write; its quit
    // question counted and answered by mAnswer (Cancel without one).
    void OpenOwing()
    {
        mWindow.reset();
        ModelPanelTable table;
        table.push_back(
            MakeModelPanelRow<COwingPanel, CRigBlock>({kPav3GModuleType}, "mPavWidget"));
        Start(std::move(table));
        ASSERT_TRUE(Connected());
        mWindow->show();
        auto* panel = dynamic_cast<COwingPanel*>(mWindow->PanelFor(kPav3GModuleType));
        ASSERT_NE(panel, nullptr);
        panel->Owe();
        mAsked = 0;
        Probe().Desktop().quitOrCancel =
            [this](QWidget* parent, const QString& title, const QString& text)
        {
            ++mAsked;
            return mAnswer && mAnswer(parent, title, text);
        };
    }

    int mAsked = 0;
    std::function<bool(QWidget*, const QString&, const QString&)> mAnswer;
    static constexpr const char* kClosingOwed = "Closing with writes owed to Port:0 (Bench A, "
                                                "SN000042): the rig's setting is not written yet";
};
} // namespace

// A quit refused while a job holds the link is said on the line and stays
// there, the converter's state after it (busy with the job's exchange), as a
// quit refused during an update is; the window closes once the job ends.
TEST_F(QuitRig, AQuitThatWaitsForAJobStaysOnTheLineBeforeTheBusyConverter)
{
    Start();
    mWindow->show();
    // The job stops after 12 s of busy answers until the test has read the line.
    CHeldBusyClock clock(Probe().CmdEngine()->mProtocol);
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
            return clock.Held() && busy.contains(QStringLiteral("busy for"));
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
    clock.Release();
    ASSERT_TRUE(stopped) << Status().toStdString();
    EXPECT_EQ(busy, QStringLiteral("The converter has been busy for 12 s reading the rig's "
                                   "settings (given up after 30 s)"));
    EXPECT_EQ(afterQuit, QStringLiteral("Quitting once the LUT transfer ends. ") + busy);
    EXPECT_TRUE(SpinUntil([this] { return !mWindow->isVisible(); }, 60000));
}

// A logout ends the program as SIGTERM does. Qt closes the windows at the
// session manager's commit request as their close buttons close them: the
// quit question would hold the logout up and, answered Cancel (its default),
// call it off. The window closes without it, and says on stderr what it
// leaves owed.
TEST_F(QuitRig, ALogoutClosesTheWindowWithoutTheQuitQuestion)
{
    OpenOwing();
    CloseOnSignals closer(*mWindow);
    CLogout logout;
    ::testing::internal::CaptureStderr();
    logout.Commit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mAsked, 0);
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(logout.mCancelled);
    EXPECT_THAT(said, ::testing::HasSubstr(kClosingOwed));
}

// A signal or a logout that comes while the quit question is open closes the
// question, and the window as Quit would have closed it: the program ends as
// the desktop asked, and what it leaves owed is said on stderr.
TEST_F(QuitRig, ASignalOrALogoutWhileTheQuitQuestionIsOpenClosesTheWindow)
{
    const auto raised = [](int signal)
    {
        return [signal]
        {
            ::raise(signal);
            QCoreApplication::processEvents();
        };
    };
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"SIGTERM", raised(SIGTERM)},
        {"SIGINT", raised(SIGINT)},
        {"SIGHUP", raised(SIGHUP)},
        {"logout", [] { CLogout().Commit(); }},
    };
    for (const auto& [name, end] : ends)
    {
        SCOPED_TRACE(name);
        OpenOwing();
        CloseOnSignals closer(*mWindow);
        bool leftOpen = false;
        mAnswer =
            [&end = end, &leftOpen](QWidget* parent, const QString& title, const QString& text)
        {
            // The question as the window asks it: a modal box, up when the
            // desktop asks the program to end.
            QMessageBox question(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
            question.show();
            end();
            leftOpen = question.isVisible();
            // Had it stayed, the user answers Cancel.
            return false;
        };
        ::testing::internal::CaptureStderr();
        mWindow->close();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(mAsked, 1);
        EXPECT_FALSE(leftOpen);
        EXPECT_FALSE(mWindow->isVisible());
        EXPECT_FALSE(Connected());
        EXPECT_THAT(said, ::testing::HasSubstr(kClosingOwed));
        mAnswer = nullptr;
    }
}
