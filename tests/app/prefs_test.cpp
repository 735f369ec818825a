// Preferences, run modes, menus and closing.
#include "shellrig.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QSemaphore>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "app/windowplacement.h"
#include "lut/lutjobs.h"
#include "program/signalcloser.h"

namespace
{
// A job on the window's queue that holds the link until the test lets it end.
class CHeldJob : public CLutJob
{
public:
    ~CHeldJob() override
    {
        Release();
        WaitForEnd();
    }
    void Release() { mGate.release(); }

private:
    void Work() override { mGate.acquire(); }

    QSemaphore mGate;
};

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
                     QStringLiteral("Vyr Trimdeck"));
}
} // namespace

TEST_F(ShellRig, FirstStartUsesTheDefaults)
{
    Start(RigTable(), false);
    // At (200, 200), moved as far as the screen needs to hold the window
    // whole, with room for its frame: the offscreen screen, 768 x 576, is
    // too small for it there.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize room = mWindow->size() + kFrameAllowance;
    EXPECT_EQ(mWindow->pos(),
              QPoint(std::max(0, std::min(200, screen.width() - room.width())),
                     std::max(0, std::min(200, screen.height() - room.height()))));
    EXPECT_EQ(Probe().CurrentTabIndex(), 0);
    EXPECT_EQ(Probe().LastConnectedSerialNumber(), QStringLiteral("01234567"));
    for (const QString& folder : Probe().LutHistory())
        EXPECT_EQ(folder, QDir::homePath());
}

TEST_F(ShellRig, PreferencesAreWrittenAndReadBackByRunMode)
{
    struct Case
    {
        UserRunMode mode;
        bool device;    // the four device strings
        bool registers; // the register panel and the displayed mode
    };
    const Case cases[] = {
        {kEndUserMode, false, false},
        {kEndUserAllMode, false, false},
        {kManufacturingMode, true, false},
        {kDeveloperMode, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        mWindow.reset();
        ClearPreferences();
        Store().setValue(QStringLiteral("mDeviceNamePref"), QStringLiteral("EARLIER"));
        sUserRunMode = c.mode;
        Start(RigTable(), false);
        // A place where the offscreen screen shows the window whole.
        mWindow->move(37, 0);
        Probe().CurrentTabIndex() = 2;
        Probe().LastConnectedSerialNumber() = QStringLiteral("SN000777");
        Probe().LutHistory()[5] = QStringLiteral("/tmp/luts");
        Probe().DeviceNamePref() = QStringLiteral("Bench B");
        Probe().UserRunModeUi() = kEndUserMode;
        // Only a developer run has the register panel.
        ASSERT_EQ(Find<QLineEdit>("mAddressLineEdit0") != nullptr, c.registers);
        if (c.registers)
        {
            Find<QLineEdit>("mAddressLineEdit0")->setText(QStringLiteral("1F"));
            Find<QLineEdit>("mAddressLineEdit15")->setText(QStringLiteral("zz"));
            Find<QLineEdit>("mPokeValueLineEdit3")->setText(QStringLiteral("a5"));
        }
        mWindow->WritePreferences();

        QSettings store = Store();
        EXPECT_EQ(store.value(QStringLiteral("currentTabIndex")).toInt(), 2);
        EXPECT_EQ(store.value(QStringLiteral("mLastConnectedSerialNumber")).toString(),
                  QStringLiteral("SN000777"));
        EXPECT_EQ(store.value(QStringLiteral("lut3DSlotBReadHistory")).toString(),
                  QStringLiteral("/tmp/luts"));
        // Earlier manufacturing values stay when an end user run closes.
        EXPECT_EQ(store.value(QStringLiteral("mDeviceNamePref")).toString(),
                  c.device ? QStringLiteral("Bench B") : QStringLiteral("EARLIER"));
        EXPECT_EQ(store.contains(QStringLiteral("mRegAddress0")), c.registers);
        if (c.registers)
        {
            EXPECT_EQ(store.value(QStringLiteral("mRegAddress0")).toInt(), 31);
            EXPECT_EQ(store.value(QStringLiteral("mRegAddress15")).toInt(), 0);
            EXPECT_EQ(store.value(QStringLiteral("mRegValue3")).toInt(), 0xA5);
            EXPECT_EQ(store.value(QStringLiteral("mUserRunModeUi")).toInt(), 0);
        }

        // And read back by the next window.
        mWindow.reset();
        Start(RigTable(), false);
        EXPECT_EQ(mWindow->pos(), QPoint(37, 0));
        EXPECT_EQ(Probe().CurrentTabIndex(), 2);
        EXPECT_EQ(Probe().LastConnectedSerialNumber(), QStringLiteral("SN000777"));
        EXPECT_EQ(Probe().DeviceNamePref(), c.device ? QStringLiteral("Bench B") : QString());
        if (c.registers)
        {
            EXPECT_EQ(Find<QLineEdit>("mAddressLineEdit0")->text(), QStringLiteral("1f"));
            EXPECT_EQ(Find<QLineEdit>("mPokeValueLineEdit3")->text(), QStringLiteral("a5"));
            // The stored user view wins over the developer run mode.
            EXPECT_EQ(Probe().UserRunModeUi(), kEndUserMode);
            EXPECT_TRUE(Find<QGroupBox>("mRegisterGroupBox")->isHidden());
        }
        else
        {
            EXPECT_EQ(Probe().UserRunModeUi(), c.mode);
        }
    }
}

TEST_F(ShellRig, ClosingWritesThePreferencesAndDisconnects)
{
    Start();
    Probe().CurrentTabIndex() = 1;
    QCloseEvent event;
    QCoreApplication::sendEvent(mWindow.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(Probe().StatusTimer()->isActive());
    EXPECT_EQ(Store().value(QStringLiteral("currentTabIndex")).toInt(), 1);
    EXPECT_EQ(Store().value(QStringLiteral("mLastConnectedSerialNumber")).toString(),
              QStringLiteral("SN000042"));
}

// A close asked for while a job owns the link waits for the job's end, says
// so, and then closes as any close does.
TEST_F(ShellRig, ClosingWaitsForARunningJobThenCloses)
{
    Start();
    mWindow->show();
    Probe().CurrentTabIndex() = 1;
    CHeldJob job;
    ASSERT_TRUE(mWindow->StartJobs({&job}));
    QCloseEvent event;
    QCoreApplication::sendEvent(mWindow.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_TRUE(mWindow->QuitWaitsForJob());
    EXPECT_EQ(Status(), QStringLiteral("Quitting once the LUT transfer ends."));
    QCoreApplication::processEvents();
    EXPECT_TRUE(mWindow->isVisible());
    EXPECT_TRUE(Connected());
    EXPECT_FALSE(Store().contains(QStringLiteral("currentTabIndex")));

    job.Release();
    ASSERT_TRUE(SpinUntil([this] { return !mWindow->isVisible(); }));
    EXPECT_FALSE(Connected());
    EXPECT_EQ(Store().value(QStringLiteral("currentTabIndex")).toInt(), 1);
}

// File > Quit (Ctrl+Q) closes the window as its close button does: the
// preferences are written and the converter let go.
TEST_F(ShellRig, QuitClosesAsTheCloseButtonDoes)
{
    Start();
    QAction* quit = Probe().QuitAction();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(Probe().FileMenu()->actions().contains(quit));
    EXPECT_EQ(quit->text().remove(QLatin1Char('&')), QStringLiteral("Quit"));
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit))
        EXPECT_TRUE(quit->shortcuts().contains(key)) << key.toString().toStdString();
    EXPECT_TRUE(quit->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    mWindow->show();
    QApplication::setActiveWindow(mWindow.get());
    Probe().CurrentTabIndex() = 1;

    PressCtrlQ();
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_FALSE(Connected());
    EXPECT_EQ(Store().value(QStringLiteral("currentTabIndex")).toInt(), 1);
}

// A job's progress dialog is window-modal and holds the keyboard: Ctrl+Q
// from it reaches the window all the same, which answers as it answers
// SIGTERM: it waits for the job and closes once it is over. A signal that
// finds it waiting gives the signals back their default, so that a second
// one ends the program at once.
TEST_F(ShellRig, QuitFromAJobsProgressDialogIsAnsweredAsTheSignalIs)
{
    Start();
    mWindow->show();
    CHeldJob job;
    ASSERT_TRUE(mWindow->StartJobs({&job}));
    QProgressDialog progress(QStringLiteral("Writing LUT..."), QString(), 0, 100, mWindow.get());
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    QApplication::setActiveWindow(&progress);
    ASSERT_EQ(QApplication::activeWindow(), &progress);
    ASSERT_TRUE(QApplication::activeModalWidget() == &progress);

    const QString waiting = QStringLiteral("Quitting once the LUT transfer ends.");
    CloseOnSignals closeOnSignals(*mWindow);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+Q", [] { PressCtrlQ(); }},
        {"SIGTERM",
         []
         {
             ::raise(SIGTERM);
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& [name, quit] : ways)
    {
        SCOPED_TRACE(name);
        mWindow->PostAppStatusMessage(QString());
        quit();
        EXPECT_TRUE(mWindow->isVisible());
        EXPECT_TRUE(Connected());
        EXPECT_EQ(Status(), waiting);
        EXPECT_FALSE(Store().contains(QStringLiteral("currentTabIndex")));
    }
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        struct sigaction action = {};
        ::sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }

    progress.hide();
    job.Release();
    ASSERT_TRUE(SpinUntil([this] { return !mWindow->isVisible(); }));
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(Store().contains(QStringLiteral("currentTabIndex")));
}

// The second signal while a quit waits ends the program there and then; the
// first one says so on stderr.
TEST_F(ShellRig, ASecondSignalWhileAQuitWaitsEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start();
            CHeldJob job;
            mWindow->StartJobs({&job});
            CloseOnSignals closeOnSignals(*mWindow);
            ::raise(SIGINT);
            QCoreApplication::processEvents();
            if (mWindow->QuitWaitsForJob())
                ::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM),
        "Quitting once the LUT transfer ends\\. Another SIGTERM, SIGINT or SIGHUP ends the "
        "program at once\\.");
}

// The form the window shows, whether it scrolls in the window or not.
QWidget* Form(const MainWindow& window)
{
    auto* scroller = qobject_cast<QScrollArea*>(window.centralWidget());
    return scroller ? scroller->widget() : window.centralWidget();
}

// Whether the window, with room for a window manager's frame, fits its
// screen's available area.
bool FitsItsScreen(const MainWindow& window)
{
    const QSize room = window.size() + kFrameAllowance;
    const QSize available = window.screen()->availableGeometry().size();
    return room.width() <= available.width() && room.height() <= available.height();
}

TEST_F(ShellRig, ModeMenuAndWindowSizeFollowTheRunMode)
{
    // The form sits below the menu bar, which adds its height to the window.
    const auto menu = [this] { return mWindow->menuBar()->sizeHint().height(); };
    sUserRunMode = kManufacturingMode;
    Start(RigTable(), false);
    EXPECT_EQ(Probe().ModeMenu(), nullptr);
    EXPECT_EQ(mWindow->size(), QSize(709, 537 + menu()));
    EXPECT_EQ(mWindow->centralWidget()->size(), QSize(709, 537));

    // The developer's form is too tall for the offscreen 800 x 600 screen:
    // it scrolls in a window that fits (WindowTooLargeForTheScreen).
    mWindow.reset();
    ClearPreferences();
    sUserRunMode = kDeveloperMode;
    Start(RigTable(), false);
    ASSERT_NE(Probe().ModeMenu(), nullptr);
    EXPECT_TRUE(Probe().DeveloperModeAction()->isChecked());
    EXPECT_EQ(Form(*mWindow)->size(), QSize(709, 667));
    EXPECT_TRUE(FitsItsScreen(*mWindow));
    Probe().UserModeAction()->trigger();
    EXPECT_TRUE(Probe().UserModeAction()->isChecked());
    EXPECT_FALSE(Probe().DeveloperModeAction()->isChecked());
    EXPECT_TRUE(Find<QGroupBox>("mRegisterGroupBox")->isHidden());
    EXPECT_EQ(mWindow->size(), QSize(709, 537 + menu()));
    EXPECT_EQ(mWindow->centralWidget(), Form(*mWindow));
    Probe().DeveloperModeAction()->trigger();
    Find<QPushButton>("mSetExtendedDebugModeButton")->click();
    EXPECT_EQ(Form(*mWindow)->size(), QSize(1170, 667));
    EXPECT_TRUE(FitsItsScreen(*mWindow));
}

// A developer run on an 800 x 600 screen (the offscreen one): the window at
// 100 % would reach 89 px past the screen's bottom. It fits instead, its
// form whole and at its own size in a view that scrolls to every control:
// the register panel's second row too, brought into view as the focus
// comes to it. Shown (and left) in a user run, the form fits again and is
// the window's own once more.
TEST_F(ShellRig, WindowTooLargeForTheScreenScrollsItsFormInAWindowThatFits)
{
    sUserRunMode = kDeveloperMode;
    Start(RigTable(), false);
    mWindow->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(mWindow->screen()->availableGeometry().size(), QSize(800, 600));
    auto* scroller = qobject_cast<QScrollArea*>(mWindow->centralWidget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(FitsItsScreen(*mWindow));
    EXPECT_TRUE(mWindow->screen()->availableGeometry().contains(mWindow->frameGeometry()));
    EXPECT_EQ(scroller->widget()->size(), QSize(709, 667));
    const QRect view = scroller->viewport()->rect();
    const auto inView = [&](const QWidget* w)
    { return view.contains(QRect(w->mapTo(scroller->viewport(), QPoint(0, 0)), w->size())); };
    auto* lastPoke = Find<QPushButton>("mPokePushButton15");
    auto* portBox = Probe().GlobalDeviceComboBox();
    EXPECT_TRUE(inView(portBox));
    EXPECT_FALSE(inView(lastPoke));
    lastPoke->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inView(lastPoke));
    portBox->setFocus(Qt::BacktabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inView(portBox));

    Probe().UserModeAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(mWindow->centralWidget(), Form(*mWindow));
    EXPECT_EQ(mWindow->centralWidget()->size(), QSize(709, 537));
    EXPECT_TRUE(mWindow->centralWidget()->isVisible());
    Probe().DeveloperModeAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<QScrollArea*>(mWindow->centralWidget()), nullptr);
    EXPECT_TRUE(Form(*mWindow)->isVisible());
    EXPECT_TRUE(FitsItsScreen(*mWindow));
}

TEST(WindowPlacement, AWindowTheScreensDoNotShowWholeMovesOntoOne)
{
    const QList<QRect> twoScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize window(709, 560);
    struct Case
    {
        QPoint saved;
        QPoint placed;
    };
    const Case cases[] = {
        {{200, 200}, {200, 200}},   // on the primary
        {{2400, 100}, {2400, 100}}, // on the second screen
        {{1800, 300}, {1800, 300}}, // across both, shown whole
        {{2500, 100}, {2491, 100}}, // its right edge past the second screen's
        {{-600, 100}, {0, 100}},    // mostly off the left edge
        {{-629, 956}, {0, 520}},    // 80 x 124 px in the primary's corner
        {{3120, 900}, {2491, 464}}, // the same in the second screen's corner
        {{100, 1070}, {100, 520}},  // only its top 10 px on screen
        {{300, -400}, {300, 0}},    // its top above the screens
        {{5000, 300}, {200, 200}},  // where a third screen used to be
        {{300, -600}, {200, 200}},  // above every screen
        {{-709, 100}, {200, 200}},  // just off the left edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.saved, window, twoScreens), c.placed)
            << c.saved.x() << "," << c.saved.y();
    // A small first screen keeps the whole window inside it, and one smaller
    // than the window its top left corner.
    EXPECT_EQ(PlaceOnScreens({4000, 4000}, window, {QRect(0, 0, 800, 600)}), QPoint(91, 40));
    EXPECT_EQ(PlaceOnScreens({300, 200}, window, {QRect(0, 0, 640, 480)}), QPoint(0, 0));
    EXPECT_EQ(PlaceOnScreens({4000, 4000}, window, {}), QPoint(4000, 4000));
}

// The size a form is shown at: its own where the window holds it, else a
// view that scrolls, as large as the screen leaves with room for a frame.
TEST(WindowPlacement, AFormTooLargeForTheScreenScrollsInAViewThatFits)
{
    const int menu = 22;
    const int bar = 15;
    const struct
    {
        QSize form;
        QSize available;
        QSize shown;
    } cases[] = {
        {{709, 537}, {800, 600}, {709, 537}},    // a user run fits, also without a frame
        {{709, 667}, {1366, 768}, {709, 667}},   // a developer run on a common screen
        {{709, 667}, {800, 600}, {724, 530}},    // taller than the screen: a bar beside it
        {{1170, 667}, {1024, 768}, {1016, 682}}, // wider only: a bar below it
        {{1170, 667}, {800, 600}, {792, 530}},   // both
        {{709, 537}, {709, 559}, {709, 537}},    // exactly as large
        {{709, 537}, {708, 700}, {700, 552}},    // a pixel too narrow
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormViewSize(c.form, menu, c.available, bar), c.shown)
            << c.form.width() << "x" << c.form.height() << " on " << c.available.width() << "x"
            << c.available.height();
}

TEST_F(ShellRig, AWindowSavedOffEveryScreenOpensOnTheFirst)
{
    Store().setValue(QStringLiteral("position"), QPoint(-30000, -30000));
    Start(RigTable(), false);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(mWindow->pos())) << mWindow->pos().x() << "," << mWindow->pos().y();
}
