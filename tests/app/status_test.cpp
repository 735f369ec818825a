// The status poll, mConfigEnabled, the panel shown for every id, and the
// register cache with the routines every panel shares.
#include "shellrig.h"

#include "app/answeringstate.h"
#include "spinuntil.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

TEST_F(ShellRig, StatusPollReadsTheRegistersOnceATick)
{
    for (uint8 r = 0; r < 15; ++r)
        mConverter.SetRegister(kSPIControl, 0, r, uint8(0xA0 + r));
    Start();
    EXPECT_TRUE(Probe().StatusTimer()->isActive());
    EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    const int loads = panel->mLoads;
    const int shows = panel->mStatusUpdates;
    const size_t frames = mConverter.FrameCount();
    Invoke("StatusTimer");
    EXPECT_EQ(panel->mLoads, loads + 1);
    EXPECT_EQ(panel->mStatusUpdates, shows + 1);
    EXPECT_GT(mConverter.FrameCount(), frames);
    EXPECT_EQ(ShownImage().Bits(7, 0xFF, 0), 0xA7);
    EXPECT_EQ(ShownImage().Bits(14, 0xF0, 4), 0x0A);
    // Only the status is read: no configuration traffic on a tick.
    const size_t configReads = Frames(SimCode::kReadConfigData);
    Invoke("StatusTimer");
    EXPECT_EQ(Frames(SimCode::kReadConfigData), configReads);
}

TEST_F(ShellRig, StatusPollIsSkippedWhileTheLinkIsBusyOrNothingIsConnected)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);

    // A queued job owns the link: the status shows the cache, nothing is read.
    QThread job;
    Probe().ThreadQueue().append(&job);
    const size_t frames = mConverter.FrameCount();
    int loads = panel->mLoads;
    const int shows = panel->mStatusUpdates;
    Invoke("StatusTimer");
    mWindow->UpdateUi();
    EXPECT_EQ(panel->mLoads, loads);
    EXPECT_EQ(panel->mStatusUpdates, shows + 2);
    EXPECT_EQ(mConverter.FrameCount(), frames);
    Probe().ThreadQueue().clear();

    // Discovery owns the link.
    Link().mClosed = true;
    mWindow->DiscoverModules();
    loads = panel->mLoads;
    Invoke("StatusTimer");
    EXPECT_EQ(panel->mLoads, loads);
    Link().mClosed = false;
    WaitForDiscovery();

    // Disconnected: a tick does nothing.
    mWindow->Disconnect();
    loads = panel->mLoads;
    Invoke("StatusTimer");
    EXPECT_EQ(panel->mLoads, loads);
}

TEST_F(ShellRig, ConfigEnabledFollowsTheLastConfigurationRead)
{
    Start();
    mWindow->UpdateUi();
    EXPECT_TRUE(Probe().ConfigEnabled());
    mConverter.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
    mWindow->UpdateUi();
    EXPECT_FALSE(Probe().ConfigEnabled());
    mWindow->UpdateUi();
    EXPECT_TRUE(Probe().ConfigEnabled());
    mWindow->Disconnect();
    const size_t frames = mConverter.FrameCount();
    mWindow->UpdateUi();
    EXPECT_FALSE(Probe().ConfigEnabled());
    EXPECT_EQ(mConverter.FrameCount(), frames);
}

TEST_F(ShellRig, EveryIdShowsExactlyOnePanel)
{
    Start(RigTable(), false);
    const std::map<int, const char*> panelled = {
        {kPav3GModuleType, "mPavWidget"},
        {kPavPlusModuleType, "mPavPlusWidget"},
        {kPavPl1ModuleType, "mPavPlusWidget"},
        {kDyeBinModuleType, "mDyeBinWidget"},
    };
    QList<QWidget*> containers;
    for (QWidget* child :
         mWindow->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().endsWith(QLatin1String("Widget")) &&
            child->metaObject() == &QWidget::staticMetaObject)
            containers << child;
    ASSERT_EQ(containers.size(), 38);

    std::vector<int> ids;
    for (int id = 0; id <= 48; ++id)
        ids.push_back(id);
    ids.push_back(200);
    for (int id : ids)
    {
        SCOPED_TRACE(id);
        mWindow->SelectDeviceUi(id);
        EXPECT_EQ(Probe().CurrentDeviceUi(), id);
        const auto it = panelled.find(id);
        const QString expected =
            QLatin1String(it != panelled.end() ? it->second : "mUnknownWidget");
        int shown = 0;
        for (QWidget* container : containers)
            if (!container->isHidden())
            {
                ++shown;
                EXPECT_EQ(container->objectName(), expected);
            }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(mWindow->PanelFor(id),
                  mWindow->PanelFor(it != panelled.end() ? it->first : kNoDeviceUi));
        EXPECT_EQ(Probe().Lut1DMenu()->menuAction()->isVisible(), id == kDyeBinModuleType);
        EXPECT_EQ(Probe().Lut3DMenu()->menuAction()->isVisible(), id == kDyeBinModuleType);
    }
    // The id already shown changes nothing, not even the menus.
    mWindow->SelectDeviceUi(kDyeBinModuleType);
    Probe().Lut1DMenu()->menuAction()->setVisible(false);
    mWindow->SelectDeviceUi(kDyeBinModuleType);
    EXPECT_FALSE(Probe().Lut1DMenu()->menuAction()->isVisible());
}

TEST_F(ShellRig, RegisterCacheAndColourRoutines)
{
    Start(RigTable(), false);
    ShownImage().Store(7, 0xC5);
    ShownImage().Store(255, 0x3C);
    EXPECT_EQ(ShownImage().Bits(7, 0x80, 7), 1);
    EXPECT_EQ(ShownImage().Bits(7, 0x0F, 0), 5);
    EXPECT_EQ(ShownImage().Bits(255, 0xFF, 0), 0x3C);

    QLabel label;
    const struct
    {
        std::function<void()> call;
        const char* sheet;
    } colours[] = {
        {[&] { MainWindow::SetStatusColor(&label, true, false); }, "color: black"},
        {[&] { MainWindow::SetStatusColor(&label, true, true); }, "color: rgb(0,0,220)"},
        {[&] { MainWindow::SetStatusColor(&label, false, true); }, "color: rgb(153,0,0)"},
        {[&] { MainWindow::SetStatusColorRGB(&label, 1); }, "color: green"},
        {[&] { MainWindow::SetStatusColorRGB(&label, 3); }, "color: black"},
        {[&] { MainWindow::SetStatusColorRGB(&label, 4); }, "color: rgb(153,0,0)"},
        {[&] { MainWindow::SetStatusColorRGB(&label, -1); }, "color: rgb(153,0,0)"},
        {[&] { MainWindow::SetStatusColorRGB(&label, 4, true); },
         "color: white; font-weight: bold;"},
        {[&] { MainWindow::SetEnableColor(&label, false); }, "color: gray"},
    };
    for (const auto& c : colours)
    {
        c.call();
        EXPECT_EQ(label.styleSheet(), QLatin1String(c.sheet));
    }

    QLabel reference, target;
    reference.move(10, 3);
    target.move(0, 20);
    MainWindow::PositionToRightOfText(&reference, &target, 4);
    EXPECT_EQ(target.pos(), QPoint(14, 20));
    // Its right edge 4 before the end of the reference (no text: its right edge).
    reference.resize(50, 20);
    target.resize(30, 20);
    MainWindow::PositionToLeftOfText(&reference, &target, 4);
    EXPECT_EQ(target.pos(), QPoint(10 + 50 - 30 - 4, 20));
}

TEST_F(ShellRig, RegisterAccessRefusesBadAddressesAndNoConverter)
{
    Start();
    const size_t frames = mConverter.FrameCount();
    uint8 value = 0x5A;
    EXPECT_EQ(mWindow->ReadRegisterImmediate(256, value), -11);
    EXPECT_EQ(mConverter.FrameCount(), frames);
    EXPECT_EQ(
        mWindow->WriteRegisters({CRegisterWrite::Register(kSPIControl, 0, 9, 0x42)}, true, false),
        0);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 9), 0x42);
    EXPECT_EQ(mWindow->ReadRegisterImmediate(9, value), 0);
    EXPECT_EQ(value, 0x42);
    mWindow->Disconnect();
    value = 0x5A;
    EXPECT_EQ(mWindow->ReadRegisterImmediate(255, value), -11);
    EXPECT_EQ(value, 0x5A);
}

TEST_F(ShellRig, TextToDoubleKeepsTheWrittenDigits)
{
    const std::pair<const char*, double> cases[] = {
        {"0.0029", 0.0029}, {"6.5535", 6.5535}, {"12.5", 12.5},
        {".005", 0.005},    {"5", 5.0},         {"", 0.0},
    };
    QLineEdit edit;
    for (const auto& [text, value] : cases)
    {
        edit.setText(QLatin1String(text));
        EXPECT_NEAR(MainWindow::textToDouble(&edit), value + 1e-9, 1e-12) << text;
    }
    edit.setText(QStringLiteral("0.0029"));
    EXPECT_EQ(int(MainWindow::textToDouble(&edit) * 10000), 29);
}

TEST_F(ShellRig, SlowBootReloadIsArmedWhileTheReleaseCannotBeValidated)
{
    // An FPGA version no release names: the release cannot be validated.
    mConverter.SetFPGAVersion(0, 9, 9);
    Start();
    ModelPanel* panel = mWindow->PanelFor(kNoDeviceUi);
    mWindow->SelectDeviceUi(kDidirodoModuleType);
    mWindow->UpdateUi();
    EXPECT_EQ(panel->Common().mImageSerialNumberLabel->text(),
              QStringLiteral("Version: Unknown  Sn: SN000042"));
    EXPECT_EQ(panel->Common().mUpdateCurrVersionLineEdit->text(), QStringLiteral("Unknown"));
    EXPECT_TRUE(Probe().SlowBootTimer()->isActive());
    // A disconnect stops the series: nothing reloads a converter that is gone.
    mWindow->Disconnect();
    EXPECT_FALSE(Probe().SlowBootTimer()->isActive());
    // Fourteen reloads, then the series ends.
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                          Qt::DirectConnection, Q_ARG(int, 0)));
    mWindow->SelectDeviceUi(kDidirodoModuleType);
    int reloads = 0;
    Probe().SlowBootRetries() = 0;
    mWindow->UpdateUi();
    while (Probe().SlowBootTimer()->isActive() && reloads < 20)
    {
        Probe().SlowBootTimer()->stop();
        Invoke("FixSlowBootDeviceVersion");
        ++reloads;
    }
    EXPECT_EQ(reloads, 14);
}

namespace
{
// Counts the paints of one widget.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QObject* widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        mPaints += event->type() == QEvent::Paint;
        return false;
    }

    int mPaints = 0;
};
} // namespace

class StatusPollRig : public ShellRig
{
protected:
    // The protocol's busy bound runs on a clock that moves 50 ms a look.
    void UseSteppingClock()
    {
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += 50; });
    }
    // The status passes one tick of the poll ran; each tick reads once.
    int PassesOfATick(const CRigPanel* panel)
    {
        const int loads = panel->mLoads;
        const int passes = panel->mStatusUpdates;
        Invoke("StatusTimer");
        EXPECT_EQ(panel->mLoads, loads + 1);
        return panel->mStatusUpdates - passes;
    }
    int64 mClockMs = 0;
};

TEST_F(StatusPollRig, AConverterStuckBusyIsAskedLessOftenAndOnlyForTheReadTimeOut)
{
    Start();
    UseSteppingClock();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    mConverter.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever, kSimForever);

    const int expected[] = {1000, 2000, 4000, 8000, 8000};
    for (int interval : expected)
    {
        const int64 before = mClockMs;
        Invoke("StatusTimer");
        // The read gave up after the link's read time-out, not the 30 s bound.
        EXPECT_LE(mClockMs - before, Link().ReadTimeoutMs() + 100);
        EXPECT_EQ(Probe().StatusTimer()->interval(), interval);
        EXPECT_TRUE(Probe().StatusTimer()->isActive());
    }
    EXPECT_EQ(Status(),
              QStringLiteral("The converter is busy and does not take commands (next try in 8 s)"));

    // The converter recovers: a user's refresh reads at once, and the poll
    // is back to every second.
    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    const int loads = panel->mLoads;
    mWindow->UpdateUi();
    EXPECT_EQ(panel->mLoads, loads + 1);
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    Invoke("StatusTimer");
    EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
}

// The poll keeps its pace: a quick pass leaves the running timer be, while
// after a pass that held the window the next tick is a whole interval away.
TEST_F(StatusPollRig, TheNextTickCountsFromTheEndOfAPassThatHeldTheWindow)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    QTimer* timer = Probe().StatusTimer();
    timer->start(1000);
    QThread::msleep(500);
    Invoke("StatusTimer");
    EXPECT_LE(timer->remainingTime(), 900);

    panel->mLoadMs = 300;
    Invoke("StatusTimer");
    EXPECT_GE(timer->remainingTime(), 900);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
}

// An idle window's tick reads the converter and draws nothing: the panel's
// status pass runs again once the status read changed, an event came between
// the ticks or a refresh drew; a pass that reads the converter itself runs on
// every tick.
TEST_F(StatusPollRig, ATickDrawsTheStatusOnlyWhenItMayHaveChanged)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    const auto passesOfATick = [&] { return PassesOfATick(panel); };
    passesOfATick();
    EXPECT_EQ(passesOfATick(), 0);

    mConverter.SetRegister(kSPIControl, 0, 3, 0x5A);
    EXPECT_EQ(passesOfATick(), 1);
    EXPECT_EQ(passesOfATick(), 0);

    bool delivered = false;
    QTimer::singleShot(0, mWindow.get(), [&delivered] { delivered = true; });
    ASSERT_TRUE(SpinUntil([&delivered] { return delivered; }));
    EXPECT_EQ(passesOfATick(), 1);
    EXPECT_EQ(passesOfATick(), 0);

    mWindow->UpdateUi();
    EXPECT_EQ(passesOfATick(), 1);
    EXPECT_EQ(passesOfATick(), 0);

    panel->mReadsInPass = true;
    mWindow->UpdateUi();
    EXPECT_EQ(passesOfATick(), 1);
    EXPECT_EQ(passesOfATick(), 1);
}

// A label a view of the panel's own writes (on a timer of its own, as the
// quad-link Timing page does) is repainted and its parent asked to lay out
// again: nothing a pass draws from, so the next tick leaves the pass out.
TEST_F(StatusPollRig, WhatTheWidgetsOnlyDrawDoesNotWakeThePass)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    auto* label = new QLabel(QStringLiteral("+16"), panel->Container());
    CPaintCounter paints(label);
    label->show();
    mWindow->show();
    ASSERT_TRUE(SpinUntil([&paints] { return paints.mPaints > 0; }));
    PassesOfATick(panel);
    EXPECT_EQ(PassesOfATick(panel), 0);

    label->setText(QStringLiteral("+17"));
    paints.mPaints = 0;
    ASSERT_TRUE(SpinUntil([&paints] { return paints.mPaints > 0; }));
    EXPECT_EQ(PassesOfATick(panel), 0);
}

// The poll's own ticks are no event that could change the status: a window
// left alone draws once.
TEST_F(StatusPollRig, TheTimersOwnTicksDoNotWakeThePass)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    Probe().StatusTimer()->start(10);
    const int loads = panel->mLoads;
    ASSERT_TRUE(SpinUntil([&] { return panel->mLoads >= loads + 2; }));
    const int passes = panel->mStatusUpdates;
    ASSERT_TRUE(SpinUntil([&] { return panel->mLoads >= loads + 6; }));
    EXPECT_EQ(panel->mStatusUpdates, passes);
}

TEST_F(StatusPollRig, ASilentConverterIsAskedLessOftenAndAUserActionStillTries)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    mConverter.StopAnsweringAfter(0);
    for (int i = 0; i < 4; ++i)
        Invoke("StatusTimer");
    EXPECT_EQ(Probe().StatusTimer()->interval(), 8000);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("The converter is not answering")));
    EXPECT_TRUE(Connected());

    const size_t frames = mConverter.FrameCount();
    const int loads = panel->mLoads;
    mWindow->UpdateUi();
    EXPECT_EQ(panel->mLoads, loads + 1);
    EXPECT_GT(mConverter.FrameCount(), frames);

    // A new connection starts with the ordinary pace.
    mWindow->Disconnect();
    Invoke("StatusTimer");
    EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
}

// Status reads answered with replies the protocol refuses for their code or
// length are not answers, nor is a read the converter refuses with a status
// of its own: the poll backs off as from a silent converter and says why,
// the panel shows nothing as current, and all is back once the replies can
// be read again.
TEST_F(StatusPollRig, RepliesThatCannotBeReadAreNoAnswer)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    const int kRead = SimCode::kReadDeviceDataImmediate;
    const QString notUnderstood =
        QStringLiteral("The converter is not answering: its replies are not understood (next try "
                       "in 2 s)");
    const QString refused =
        QStringLiteral("The converter is not answering: it refuses to be read (next try in 2 s)");
    struct Case
    {
        const char* what;
        CSimFault fault;
        const QString& status;
    };
    const Case cases[] = {
        {"garbled", CSimFault::On(kRead, CSimFault::kGarble, 0, 0, kSimForever), notUnderstood},
        {"wrong code", CSimFault::On(kRead, CSimFault::kResponseCode, 0xC0, 0, kSimForever),
         notUnderstood},
        {"wrong count", CSimFault::On(kRead, CSimFault::kDataCount, 3, 0, kSimForever),
         notUnderstood},
        // The same protocol result as a reply of the wrong length, from the converter.
        {"status 0xFD", CSimFault::On(kRead, CSimFault::kErrorStatus, 0xFD, 0, kSimForever),
         refused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWindow->UpdateUi();
        ASSERT_TRUE(panel->mShownEnabled);
        ASSERT_EQ(Status(), QStringLiteral("Connected to module"));
        mConverter.AddFault(c.fault);
        Invoke("StatusTimer");
        Invoke("StatusTimer");
        EXPECT_EQ(Probe().StatusTimer()->interval(), 2000);
        EXPECT_EQ(Status(), c.status);
        EXPECT_FALSE(panel->mShownEnabled);
        EXPECT_TRUE(Connected());

        mConverter.ClearFaults();
        Invoke("StatusTimer");
        EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
        ASSERT_TRUE(SpinUntil([panel] { return panel->mShownEnabled; }));
        EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
    }
}

// A converter that falls silent for a while: the panel shows its controls off
// as soon as the poll misses, and on again, from a fresh read of the
// converter, once the poll gets its answer.
TEST_F(StatusPollRig, APanelOffWhileTheConverterIsSilentComesBackWithIt)
{
    Start();
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    mWindow->UpdateUi();
    ASSERT_TRUE(panel->mShownEnabled);

    mConverter.StopAnsweringAfter(0);
    Invoke("StatusTimer");
    EXPECT_FALSE(panel->mShownEnabled);
    const int updates = panel->mUpdates;
    Invoke("StatusTimer");
    EXPECT_EQ(panel->mUpdates, updates) << "one refresh, not one a tick";

    mConverter.ResumeAnswering();
    mConverter.DiscardOutput();
    Invoke("StatusTimer");
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    ASSERT_TRUE(SpinUntil([panel] { return panel->mShownEnabled; }));
    EXPECT_TRUE(Probe().ConfigEnabled());
}

// A report held for the user with the converter's state after it, on the
// line of the end user's and the developer's window: what the user acts on
// (what is owed, what to do next) is read whole, the state says less but
// stays on the line, its start at least, and the tool tip holds both whole.
TEST_F(ShellRig, AReportOnTheStatusLineIsReadWholeWhateverFollowsIt)
{
    const struct
    {
        const char* report;
        const char* state;
    } cases[] = {
        {"Port:0 (ZUNT, SIM00001): the settings the storage check replaced are not back yet",
         "The converter on Port:0 is not answering (next try in 2 s)"},
        {"Port:0 (ZEB-4K, SIM00001): System Genlock SDI In is not written yet",
         "No Vyr Converter Devices found"},
        {"The converter did not come back after its reset: run the update again",
         "The converter on Port:0 is busy and does not take commands (next try in 8 s)"},
        {"Check passed, settings not back.",
         "The converter is not answering: its replies are not understood (next try in 2 s)"},
    };
    for (const UserRunMode mode : {kEndUserMode, kDeveloperMode})
    {
        sUserRunMode = mode;
        Start();
        const QLabel* line = Probe().GlobalStatusLabel();
        const QFontMetrics metrics(line->font());
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.report) + (mode == kDeveloperMode ? ", developer" : ""));
            const QString report = QLatin1String(c.report);
            const QString state = QLatin1String(c.state);
            const QString separator =
                report.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ");
            const QString whole = report + separator + state;
            Probe().ShowStateAfterReport(report, state);
            ASSERT_LE(metrics.horizontalAdvance(report), line->contentsRect().width())
                << "a report longer than the line";
            EXPECT_TRUE(line->text().startsWith(report + separator)) << line->text().toStdString();
            EXPECT_LE(metrics.horizontalAdvance(line->text()), line->contentsRect().width());
            EXPECT_EQ(Status(), whole);
            // The state's start, cut at its end where it is cut.
            QString stateShown = line->text().mid(whole.size() - state.size());
            if (stateShown.endsWith(QChar(0x2026)))
                stateShown.chop(1);
            EXPECT_FALSE(stateShown.isEmpty());
            EXPECT_TRUE(state.startsWith(stateShown)) << stateShown.toStdString();
            if (line->text() != whole)
            {
                EXPECT_EQ(line->toolTip(), whole);
            }
        }
        mWindow.reset();
    }
}
