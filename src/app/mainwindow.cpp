// MainWindow: construction, disconnect, sleep and wake, closing and
// destruction.
#include "app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/answeringstate.h"
#include "app/discoverystate.h"
#include "app/layoutpixels.h"
#include "app/modelpanel.h"
#include "app/paneldoor.h"
#include "app/panelshelf.h"
#include "app/registerpanel.h"
#include "app/sleepwatcher.h"
#include "app/statuspoll.h"
#include "app/taborder.h"
#include "app/updatechain.h"
#include "app/windowmenus.h"
#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "discovery/discoverthread.h"
#include "lut/lutif.h"
#include "platform/macif.h"
#include "platform/runmode.h"
#include "protocol/configblockif.h"
#include "protocol/identitytext.h"
#include "protocol/serialif.h"
#include "ui_mainwindowui.h"
#include "widgets/vyrcombobox.h"

static void InitImageResources()
{
    // The images live in this static library; name them so the linker keeps them.
    Q_INIT_RESOURCE(vyrimages);
}

MainWindow::MainWindow(ModelPanelTable panels, QWidget* parent)
    : MainWindow(std::move(panels), Options(), parent)
{
}

MainWindow::MainWindow(ModelPanelTable panels, Options options, QWidget* parent)
    : QMainWindow(parent), mAnswering(std::make_unique<CAnsweringState>()),
      mActs(std::make_unique<CConverterActs>(*mAnswering)),
      mDiscovery(std::make_unique<CDiscoveryState>()), mStatusPoll(std::make_unique<CStatusPoll>()),
      mUpdateChain(std::make_unique<CUpdateChain>()), mMenus(std::make_unique<CWindowMenus>()),
      mRegisterPanel(std::make_unique<CRegisterPanel>()), mPanelTable(std::move(panels)),
      mOptions(std::move(options)), mUi(std::make_unique<Ui_MainWindowUi>()),
      mUserRunModeUi(sUserRunMode)
{
    InitImageResources();
    Construct();
}

void MainWindow::Construct()
{
    // The host's font first: a style sheet set on the window restyles every
    // widget under it that has a sheet of its own, so the forms are built
    // under it rather than restyled after.
    mAppIF = mOptions.makeAppIF ? mOptions.makeAppIF(this) : new MacIF(this);
    ApplyHostFont();
    CreateMenus();
    ReadPreferences();
    InitUi();
    AddPageKeys(this,
                [this]
                {
                    const ModelPanel* panel = CurrentPanel();
                    return panel ? panel->Common().mGroupBox : nullptr;
                });
    SelectDeviceUi(kUnknownModuleType);
    UpdateUi();

    if (mOptions.watchSleep)
    {
        mSleepWatcher = new SleepWatcher(this);
        connect(mSleepWatcher, &SleepWatcher::PrepareForSleep, this, &MainWindow::PrepareForSleep);
    }

    connect(mAppIF, &CAppIF::NewConnectionSignal, this, &MainWindow::NewConnection);
    // The update chain's header step switches the module type on its worker
    // thread; it waits until the window has swapped the block it then writes.
    connect(
        mAppIF, &CAppIF::ChangeModuleTypeSignal, this,
        [this]
        {
            if (QThread::currentThread() == thread())
                ChangeModuleType();
            else
                QMetaObject::invokeMethod(this, &MainWindow::ChangeModuleType,
                                          Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
    connect(mAppIF, &CAppIF::DeviceAddedSignal, this, &MainWindow::DeviceAdded);
    connect(mAppIF, &CAppIF::DeviceRemovedSignal, this, &MainWindow::DeviceRemoved);

    NoteMissingResources();

    mAssemblies = new CAssemblies;
    CSerialIF* serial = mOptions.makeSerialIF ? mOptions.makeSerialIF() : mAppIF->GetSerialIF();
    mCmdEngine = new CCmdEngine(serial, *this, *mAppIF, kUnknownModuleType);
    // Whatever the window asks of a converter stuck busy holds it no longer
    // than a silent converter's read time-out.
    if (serial)
        mCmdEngine->mProtocol.CapBusyWaitsOn(thread(), serial->ReadTimeoutMs());
    // Settings go only to a converter that answers; a job's thread writes
    // what its own steps decide.
    mCmdEngine->SetWriteGate([this] { return !IsOnGuiThread() || mAnswering->MayWrite(); });
    InitDiscovery();

    mLutIF = new CLutIF;
    if (!QFileInfo(mLutIF->WorkFolder()).isDir())
        qCWarning(lcWindow, "Cannot make the work folder %s: dumps and logs will not be written",
                  qUtf8Printable(QDir::toNativeSeparators(mLutIF->WorkFolder())));

    InitStatusPoll();
    mSlowBootTimer = new QTimer(this);
    connect(mSlowBootTimer, &QTimer::timeout, this, &MainWindow::FixSlowBootDeviceVersion);
    mSlowBootTimer->setSingleShot(true);
    connect(this, &MainWindow::CheckRemoteCtrlStatus, this, &MainWindow::RemoteCtrlStatus);
    InitUpdateChain();

    // A position saved under another monitor layout; the size is final now.
    KeepOnScreen();
    if (mOptions.discoverAtStart)
        DiscoverModules();
    StartStatusTimer();
}

MainWindow::~MainWindow()
{
    // No discovery starts while the window goes.
    StopDiscoveryRetry();
    // The update steps work through the engine: they end before it goes.
    StopUpdateChain();
    StopStatusTimer();
    StopUpdateTimer();
    if (mSlowBootTimer)
        mSlowBootTimer->stop();
    // The discovery thread works through the engine: it ends before either goes.
    EndDiscovery();

    delete mLutIF;
    mLutIF = nullptr;
    DetachConfigBlock();
    delete mConfigBlock;
    mConfigBlock = nullptr;
    delete mCmdEngine;
    mCmdEngine = nullptr;
    delete mAssemblies;
    mAssemblies = nullptr;
    mReleaseAssembly = nullptr;
    delete mAppIF;
    mAppIF = nullptr;
    // The panels go before the widgets they point into.
    if (mPanels)
        mPanels->Clear();
}

void MainWindow::PostUserMessage(QString) {}

void MainWindow::Disconnect()
{
    qCDebug(lcWindow) << "Disconnecting from module";
    // A change still waiting for its pause goes to the converter it was
    // made for before that converter is let go; what is still owed to it
    // then is said, and is not for the next one.
    FlushPendingWrites();
    LetGoOwedWrites();
    ++mLinkBreaks;
    if (mCmdEngine)
        mCmdEngine->Disconnect();
    // Whoever answers on the port next is connected as it says it is.
    mAnotherConverterAnswers = false;
    mSettingsRead = false;
    // A slow-boot reload must not touch a converter that is gone.
    if (mSlowBootTimer)
        mSlowBootTimer->stop();
    // What the user typed for this converter is not for the next one.
    if (ModelPanel* panel = CurrentPanel())
        panel->ReleaseInfoEdits();
}

void MainWindow::LetGoOwedWrites(const QString& notWritten)
{
    ModelPanel* panel = CurrentPanel();
    if (!panel || !IsOnGuiThread())
        return;
    const QStringList owed = panel->Door().OwedWrites();
    if (owed.isEmpty())
    {
        if (!notWritten.isEmpty())
            ReportToUser(notWritten);
        return;
    }
    // Named as the device list names it: at a switch the window goes on to
    // show another.
    mOwedReport = tr("%1: %2").arg(ConnectedConverterName(), owed.join(QStringLiteral("; ")));
    if (!notWritten.isEmpty())
        mOwedReport = tr("%1. %2").arg(notWritten, mOwedReport);
    ReportToUser(mOwedReport);
}

CConverterId MainWindow::ConnectedConverter() const
{
    if (!mCmdEngine || !mCmdEngine->isConnected())
        return CConverterId();
    return CConverterId{mCmdEngine->mModuleType.mSerialID,
                        int(mCmdEngine->mModuleType.mModuleTypeID)};
}

QString MainWindow::ConnectedConverterName() const
{
    const CSerialIF* serial = mCmdEngine ? mCmdEngine->SerialIF() : nullptr;
    if (!serial)
        return tr("the converter");
    // "Port:0 (ZEB-4K, SIM00001)": the device list's entry, and the serial
    // number the picture shows.
    const QString& name = mCmdEngine->mModuleType.mModuleName;
    const QString& serialId = mCmdEngine->mModuleType.mSerialID;
    const bool numbered = !serialId.isEmpty() && !CCmdEngine::IsUnset(serialId);
    return DiscoverThread::DeviceLabel(serial->GetOpenPortIndex(),
                                       numbered ? name + QStringLiteral(", ") + serialId : name);
}

bool MainWindow::FlushPendingWrites()
{
    ModelPanel* panel = CurrentPanel();
    if (!panel || !IsOnGuiThread())
        return true;
    return panel->Door().FlushPendingWrites();
}

void MainWindow::PrepareForSleep(bool sleeping)
{
    const bool updateOwnsLink = mUpdateInProgress && !mReconnecting;
    if (sleeping)
    {
        // A converter not answering is looked for again after the wake.
        StopDiscoveryRetry();
        qCDebug(lcWindow) << "MainWindow::SleepWakeCallBack - kIOMessageSystemWillSleep";
        // An update outside its reconnect step keeps the lock: logind then
        // waits as long as it allows before sleeping anyway.
        if (updateOwnsLink)
            return;
        Disconnect();
        if (mSleepWatcher)
            mSleepWatcher->AllowSleep();
        return;
    }
    qCDebug(lcWindow) << "MainWindow::SleepWakeCallBack - kIOMessageSystemWillPowerOn";
    if (updateOwnsLink)
        return;
    qCDebug(lcWindow, "%s: Discovering Modules", "Refresh");
    DiscoverModules();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A job owns the link and the engine: closing under it would pull both
    // away from its thread. A firmware update takes minutes and, cut short,
    // may leave the converter unable to start: the close is refused.
    if (mUpdateInProgress)
    {
        // Held on the line: the converter's state during the update (busy
        // rewriting an image) follows it, and does not put it out.
        ReportToUser(tr("Please wait: the firmware update is still running"));
        event->ignore();
        return;
    }
    // A panel's job (a LUT transfer) takes seconds and, cut short, leaves a
    // slot or a file half written: the window closes once the queue is done.
    if (IsJobRunning())
    {
        const ModelPanel* panel = CurrentPanel();
        const QString why = panel ? panel->QuitWaitText() : QString();
        // Held on the line as the update's refusal is: the converter's state
        // meanwhile (busy with the job's exchange) follows it.
        mQuitWaitReport = why.isEmpty() ? tr("Quitting once the LUT transfer ends.") : why;
        ReportToUser(mQuitWaitReport);
        if (!mQuitAfterJobs)
        {
            mQuitAfterJobs = true;
            // The last job's end reaches PostThreadDone first, which empties
            // the queue. Asked once more after what is queued now: the job
            // may have ended with PostThreadDone still to come.
            mQuitAfterJobsConnection =
                connect(mThreadQueue.last(), &QThread::finished, this, &MainWindow::QuitAfterJobs);
            QMetaObject::invokeMethod(this, &MainWindow::QuitAfterJobs, Qt::QueuedConnection);
        }
        event->ignore();
        return;
    }
    // A change still waiting for its pause, and what the program owes the
    // converter, are written before the window goes; what is still owed
    // then is asked about (the user may stay until the converter is back),
    // and what the converter did not take is said where it can be read.
    const bool allTaken = FlushPendingWrites();
    if (OwesAnyConverter() && !QuitLeavingOwedWrites())
    {
        event->ignore();
        return;
    }
    if (!allTaken || OwesAnyConverter())
        qCWarning(lcWindow).noquote() << ClosingWithWritesLeft();
    StopUpdateTimer();
    StopStatusTimer();
    StopDiscoveryTimers();
    WritePreferences();
    // Discovery works on the link; let it finish before the port is closed.
    WaitForDiscoveryThread();
    Disconnect();
    mClosing = true;
    QMainWindow::closeEvent(event);
}

bool MainWindow::OwesAnyConverter() const
{
    const std::vector<const ModelPanel*> panels = mPanels->MadePanels();
    return std::any_of(panels.begin(), panels.end(),
                       [](const ModelPanel* panel)
                       { return !panel->Door().EveryOwedWrite().empty(); });
}

void MainWindow::CloseWithoutQuestions()
{
    mCloseWithoutQuestions = true;
    // The quit question open holds the window's close, which ignores any
    // other until it is answered: closed now, it lets that close go on as
    // its Quit would.
    if (mAskingToQuit)
    {
        if (QWidget* question = QApplication::activeModalWidget())
            question->close();
        return;
    }
    close();
}

QStringList MainWindow::EveryOwedWriteText() const
{
    // What every panel owes, to whichever converter: the one connected, and
    // those let go before it came back.
    QStringList owed;
    for (const ModelPanel* panel : mPanels->MadePanels())
        for (const CPanelDoor::OwedToConverter& to : panel->Door().EveryOwedWrite())
            owed << tr("%1: %2").arg(to.converter, to.writes.join(QStringLiteral("; ")));
    return owed;
}

bool MainWindow::QuitLeavingOwedWrites()
{
    if (mCloseWithoutQuestions)
        return true;
    // What is owed to each converter, and what quitting leaves each with.
    QStringList left;
    for (const ModelPanel* panel : mPanels->MadePanels())
        for (const CPanelDoor::OwedToConverter& to : panel->Door().EveryOwedWrite())
            if (!to.leaves.isEmpty())
                left << tr("%1 is left as it is now: %2.")
                            .arg(to.converter, to.leaves.join(QStringLiteral("; ")));
    const QString question =
        tr("Writes are still owed to a converter:\n\n%1\n\nQuit now and they are never "
           "written.\n%2")
            .arg(EveryOwedWriteText().join(QLatin1Char('\n')), left.join(QLatin1Char('\n')));
    const QScopedValueRollback<bool> asking(mAskingToQuit, true);
    const bool quit = mDesktop.quitOrCancel(this, tr("Quit Vyr Trimdeck"), question);
    // A signal or the session's end while it was open closed it: the
    // program ends as they ask, whatever the box answered.
    return quit || mCloseWithoutQuestions;
}

QString MainWindow::ClosingWithWritesLeft() const
{
    const QStringList owed = EveryOwedWriteText();
    if (owed.isEmpty())
        return mHeldReport.isEmpty() && mAnswering->IsAnswering()
                   ? tr("Closing with a change the converter did not take")
                   : tr("Closing: %1").arg(ClosingStatusText());
    // Each owed write says what it is and whose; the converter's state says why.
    const QString left =
        tr("Closing with writes owed to %1").arg(owed.join(QStringLiteral(". To ")));
    return mAnswering->IsAnswering() ? left
                                     : left + QStringLiteral(". ") + mAnswering->ClosingText();
}

void MainWindow::QuitAfterJobs()
{
    if (!mQuitAfterJobs || IsJobRunning())
        return;
    disconnect(mQuitAfterJobsConnection);
    // The box a failed transfer ends with is read before the window goes.
    if (QWidget* box = QApplication::activeModalWidget())
    {
        connect(box, &QObject::destroyed, this, &MainWindow::QuitAfterJobs, Qt::QueuedConnection);
        return;
    }
    mQuitAfterJobs = false;
    // The wait is over: the line no longer says the window waits, and a
    // close that leaves something not taken is not said as that wait.
    if (!mHeldReport.isEmpty() && mHeldReport == mQuitWaitReport)
        Cancelled(StatusText());
    mQuitWaitReport.clear();
    close();
}

bool MainWindow::focusNextPrevChild(bool next)
{
    QWidget* target =
        NextInTabRing(mGlobalDeviceComboBox, centralWidget(), QApplication::focusWidget(), next);
    if (!target)
        return QMainWindow::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MainWindow::DetachConfigBlock()
{
    if (!mCmdEngine || !mConfigBlock)
        return;
    for (auto& fpga : mCmdEngine->mModuleType.mFPGAs)
        for (auto& block : fpga.second.mBlocks)
            if (block.second.mBlock == mConfigBlock)
                block.second.mBlock = nullptr;
}

void MainWindow::NoteMissingResources()
{
    // Without the module-type definitions every converter connects with its
    // configuration disabled; the user needs to know which folder was missed.
    const QString folder = mAppIF->GetResourcePath();
    if (QFileInfo(folder + QStringLiteral("/types")).isDir())
        return;
    mResourceProblem = tr("no module types in %1").arg(QDir::toNativeSeparators(folder));
    qCWarning(lcWindow).noquote() << QStringLiteral(
                                         "No module types in %1: set TRIMDECK_RESOURCES to the "
                                         "Resources folder, or install it beside bin/")
                                         .arg(QDir::toNativeSeparators(folder));
    PostAppStatusMessage(tr("Resources not found: %1").arg(mResourceProblem));
}

void MainWindow::ApplyHostFont()
{
    // The host's font is a style sheet declaration. Drawn by the platform
    // style, a menu entry's text came out in the screen's own resolution
    // while the menu was measured at the font resolution (QT_FONT_DPI), and
    // long entries were elided ("Revert to F...ory Settings"). Entries with a
    // box of their own are measured and drawn by the style sheet alike.
    setStyleSheet(
        PointsToLayoutPixels(QStringLiteral("* { %1 } QMenu::item { padding: 3px 24px 3px 24px; }")
                                 .arg(mAppIF->GetFont())));
}
