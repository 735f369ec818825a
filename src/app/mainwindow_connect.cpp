// MainWindow: discovery and its results, device selection, connection,
// module-type change and USB arrival and removal.
#include "app/mainwindow.h"

#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <utility>

#include "app/answeringstate.h"
#include "app/discoverystate.h"
#include "app/firstexpose.h"
#include "app/modelpanel.h"
#include "app/paneldoor.h"
#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "catalogue/moduletype.h"
#include "discovery/discoverthread.h"
#include "platform/portrefusal.h"
#include "protocol/configblockif.h"
#include "protocol/serialif.h"
#include "widgets/plaintext.h"
#include "widgets/vyrcombobox.h"

namespace
{
using ConnectOutcome = MainWindow::ConnectOutcome;

// An open that failed because the device behind the port is no longer there.
bool IsGoneDeviceError(int error)
{
    return error == ENOENT || error == ENODEV || error == ENXIO;
}

// What the window makes of the engine's connect sequence, by its result: a
// converter connected (with a note of what it could not read), or one the
// port is of no use for, closed again.
enum class ConnectVerdict
{
    kConnected,
    kConnectedWithNote,
    kRefused,
};
struct CConnectVerdict
{
    CCmdEngine::ResultCode code;
    ConnectVerdict verdict;
};
constexpr CConnectVerdict kConnectVerdicts[] = {
    {CCmdEngine::kOk, ConnectVerdict::kConnected},
    {CCmdEngine::kBadModuleTypeRead, ConnectVerdict::kConnectedWithNote},
    {CCmdEngine::kNoModuleType, ConnectVerdict::kConnectedWithNote},
    {CCmdEngine::kBadModuleType, ConnectVerdict::kConnectedWithNote},
    {CCmdEngine::kBadFPGAVersion, ConnectVerdict::kConnectedWithNote},
    {CCmdEngine::kConfigDataDisabled, ConnectVerdict::kConnectedWithNote},
    {CCmdEngine::kUnknownDevice, ConnectVerdict::kRefused},
    {CCmdEngine::kProtocolMismatch, ConnectVerdict::kRefused},
    // Nothing identified the converter: the port is of no use.
    {CCmdEngine::kNoModuleInfo, ConnectVerdict::kRefused},
    {CCmdEngine::kNotConnected, ConnectVerdict::kRefused},
    {CCmdEngine::kTypeSupportNotInstalled, ConnectVerdict::kRefused},
    {CCmdEngine::kWrongModule, ConnectVerdict::kRefused},
};

// Opens port; what is wrong when it does not open (the text, and whether
// the device has gone).
ConnectOutcome OpenConverterPort(CSerialIF* serial, int port, QString& text)
{
    if (serial)
        serial->OpenSerialPort(port);
    if (serial && serial->IsSerialPortOpen())
        return ConnectOutcome::kDone;
    // A port the system refused says why, and what fixes it.
    if (serial)
        text = PortRefusalText(*serial, port);
    if (text.isEmpty())
        text = MainWindow::tr("No Device");
    return serial && IsGoneDeviceError(serial->GetLastOpenError()) ? ConnectOutcome::kGone
                                                                   : ConnectOutcome::kDone;
}

// The engine's connect sequence on the open port, judged: a converter gone
// as it was asked, one that did not answer before it was known (its act
// names it), or what the engine's result says.
ConnectOutcome IdentifyConverter(CCmdEngine& engine, QString& text)
{
    const CExchangeMark before = engine.mProtocol.Mark();
    const int result = engine.Connect(QString());
    CSerialIF& serial = *engine.SerialIF();
    if (serial.IsDeviceGone())
    {
        // It left the link as it was asked: unplugged.
        engine.Disconnect();
        return ConnectOutcome::kGone;
    }
    if (!engine.isConnected() && engine.mProtocol.Since(before).Failed())
    {
        // Silent, busy, garbling or withholding its identity: a converter
        // there that is not answering, not one the connection refused.
        engine.Disconnect();
        return ConnectOutcome::kNotAnswering;
    }
    const auto* row = std::find_if(std::begin(kConnectVerdicts), std::end(kConnectVerdicts),
                                   [result](const CConnectVerdict& v) { return v.code == result; });
    if (row == std::end(kConnectVerdicts))
    {
        text = MainWindow::tr("Unknown connection error");
        return ConnectOutcome::kDone;
    }
    const QString reason =
        QStringLiteral("(") + CCmdEngine::GetResultText(result) + QStringLiteral(")");
    switch (row->verdict)
    {
    case ConnectVerdict::kConnected:
        text = MainWindow::tr("Connected to module");
        break;
    case ConnectVerdict::kConnectedWithNote:
        text = MainWindow::tr("Connected to module: ") + reason;
        break;
    case ConnectVerdict::kRefused:
        serial.CloseSerialPort();
        text = MainWindow::tr("Connection to module failed: ") + reason;
        break;
    }
    return ConnectOutcome::kDone;
}

// A status text with what is wrong with the resource folder, if anything.
QString WithResourceProblem(const QString& text, const QString& problem)
{
    return problem.isEmpty() || text.isEmpty() ? text : text + QStringLiteral(" - ") + problem;
}

// The type and serial of the converter connected, as it gave them, for
// stderr: a type id outside the table by its number.
std::pair<QString, QString> ConnectedIdentity(const CCmdEngine& engine)
{
    const int type = engine.IdentifiedModuleType();
    const QString typeName =
        type > kUnknownModuleType && type < kModuleTypeCount
            ? QString::fromLatin1(CModuleType::ModuleTypeRowOf(type).mModuleName)
            : QStringLiteral("module type %1").arg(type);
    const QString& serial = engine.mModuleType.mSerialID;
    return {typeName, CCmdEngine::IsUnset(serial) ? QStringLiteral("unset") : serial};
}

// The converter on port as the status line names it: as the device list
// does ("Port:0") where the list shows the port, else by its device path,
// the one name the user can find it by, on one line.
QString PortOnTheLine(const QComboBox& list, int port, const QString& path)
{
    if (list.findData(QVariant(port)) >= 0)
        return DiscoverThread::PortLabel(port);
    return OneLineText(path);
}
} // namespace

void MainWindow::InitDiscovery()
{
    mDiscovery->mDiscoverThread = new DiscoverThread;
    DiscoverThread* discovery = mDiscovery->mDiscoverThread;
    discovery->mCmdEngine = mCmdEngine;
    qRegisterMetaType<QString>("QString");
    qRegisterMetaType<QIntList>("QIntList");
    // A resource folder without module types stays named while converters
    // are looked for, also when none is found.
    // What discovery and the connection say of the link follows a report
    // held for the user, as the answering state's texts do.
    connect(discovery, &DiscoverThread::PostAppStatusMessage, this,
            [this](const QString& text)
            { ShowStateText(WithResourceProblem(text, mResourceProblem)); });
    connect(discovery, &DiscoverThread::PostDeviceAddedList, this,
            &MainWindow::PostDeviceAddedList);
    connect(discovery, &QThread::finished, this, &MainWindow::DiscoverModuleComplete);

    mDiscovery->mDeviceAddedTimer = new QTimer(this);
    mDiscovery->mRetryTimer = new QTimer(this);
    connect(mDiscovery->mDeviceAddedTimer, &QTimer::timeout, this, &MainWindow::DeviceAddedSettled);
    connect(mDiscovery->mRetryTimer, &QTimer::timeout, this, &MainWindow::RetryDiscovery);
    mDiscovery->mRetryTimer->setSingleShot(true);
    mDiscovery->mDeviceAddedTimer->setSingleShot(true);
    mDiscovery->mDeviceAddedTimer->setInterval(1000);
}

void MainWindow::StopDiscoveryTimers()
{
    if (mDiscovery->mDeviceAddedTimer)
        mDiscovery->mDeviceAddedTimer->stop();
    StopDiscoveryRetry();
}

void MainWindow::StopDiscoveryRetry()
{
    if (mDiscovery->mRetryTimer)
        mDiscovery->mRetryTimer->stop();
    mDiscovery->mRetryPort = -1;
}

void MainWindow::EndDiscovery()
{
    DiscoverThread*& discovery = mDiscovery->mDiscoverThread;
    if (!discovery)
        return;
    discovery->wait();
    delete discovery;
    discovery = nullptr;
}

bool MainWindow::IsDiscovering() const
{
    return mDiscovery->mStarted && mDiscovery->mDiscoverThread &&
           mDiscovery->mDiscoverThread->isRunning();
}

void MainWindow::WaitForDiscoveryThread()
{
    if (mDiscovery->mDiscoverThread)
        mDiscovery->mDiscoverThread->wait();
}

void MainWindow::DiscoverModules()
{
    // The update chain's threads ask for discovery too; it starts from here.
    if (QThread::currentThread() != thread())
    {
        QMetaObject::invokeMethod(this, &MainWindow::DiscoverModules, Qt::QueuedConnection);
        return;
    }
    // Whoever asks, this discovery's result decides whether a converter
    // that was not answering is looked for again, and from the first pace.
    mAnswering->RestartPace();
    StartDiscovery();
}

void MainWindow::RetryDiscovery()
{
    const int port = mDiscovery->mRetryPort;
    StopDiscoveryRetry();
    // An update owns the link outside its reconnect step, and discovers
    // itself when it ends; a job needs a converter that answers. A
    // discovery's own result decides.
    if (mClosing || IsJobRunning() || (mUpdateInProgress && !mReconnecting) || IsDiscovering())
        return;
    // A converter that did not answer its connection is connected again;
    // one that answered discovery only busy is looked for again.
    if (port >= 0)
        SelectPort(port);
    else
        StartDiscovery();
}

void MainWindow::StartDiscovery()
{
    qCDebug(lcWindow, "%s: %d", "DiscoverModules", IsDiscovering() ? 1 : 0);
    if (IsDiscovering())
    {
        PostAppStatusMessage(tr("Cannot discover while currently connected!"));
        return;
    }
    if (!mCmdEngine)
    {
        qCDebug(lcWindow) << "DiscoverModule exit: No mCmdEngine";
        return;
    }
    qCDebug(lcWindow) << "DiscoverModule run";
    StopDiscoveryRetry();
    Disconnect();
    mDiscovery->mStarted = true;
    mDiscovery->mDiscoverThread->start(QThread::InheritPriority);
}

void MainWindow::PostDeviceAddedList(const QStringList& deviceNameList,
                                     const QIntList& deviceIndexList,
                                     const QStringList& serialIDList)
{
    if (mClosing)
        return;
    // Discovery's probes of every port are over; what they came to is
    // judged by the port, when the discovery ends.
    ForgetExchangesSoFar();
    qCDebug(lcWindow) << "PostDeviceAddedList count=" << deviceNameList.size();
    const int previousPort = mGlobalDeviceComboBox->currentData(Qt::UserRole).toInt();
    mGlobalDeviceComboBox->clear();
    int choice = deviceNameList.isEmpty() ? -1 : 0;
    for (int i = 0; i < deviceNameList.size(); ++i)
    {
        // Lists of unequal length from a broken sender: an entry without a
        // port cannot be connected, so it is left out.
        if (i >= deviceIndexList.size())
            break;
        const int port = deviceIndexList.at(i);
        qCDebug(lcWindow) << "deviceNameList(" << i << ") =" << deviceNameList.at(i)
                          << " bsdID=" << port << " serialID=" << serialIDList.value(i);
        if (port == previousPort)
            choice = i;
        mGlobalDeviceComboBox->addItem(deviceNameList.at(i), QVariant(port));
    }
    const int match = serialIDList.indexOf(mLastConnectedSerialNumber);
    if (match >= 0 && match < mGlobalDeviceComboBox->count())
        choice = match;
    qCDebug(lcWindow) << "PostDeviceAddedList selectedMenuIndex=" << choice;
    mGlobalDeviceComboBox->setCurrentIndex(choice);
    SelectDevice(choice);
}

void MainWindow::MainWindowDeviceSelect(int index)
{
    if (mUpdateInProgress)
        return;
    // The converter connected, chosen again while the program owes it
    // writes: a new connection would let them go, so the connection stands
    // and one not answering is tried again at the first pace.
    if (IsConnectedToDeviceAt(index) && CurrentPanel() &&
        !CurrentPanel()->Door().OwedWrites().isEmpty())
    {
        mAnswering->RestartPace();
        return;
    }
    // The user's choice is tried at the first pace; the line no longer
    // speaks of an act before it.
    DropHeldReport();
    mAnswering->RestartPace();
    SelectDevice(index);
}

bool MainWindow::IsConnectedToDeviceAt(int index) const
{
    if (index < 0 || index >= mGlobalDeviceComboBox->count() || !mCmdEngine ||
        !mCmdEngine->isConnected() || !mCmdEngine->SerialIF())
        return false;
    const int port = mGlobalDeviceComboBox->itemData(index, Qt::UserRole).toInt();
    return mCmdEngine->SerialIF()->GetOpenPortIndex() == port;
}

void MainWindow::SelectDevice(int index)
{
    qCDebug(lcWindow) << "SelectDevice index=" << index;
    int port = -1;
    if (index >= 0 && index < mGlobalDeviceComboBox->count())
        port = mGlobalDeviceComboBox->itemData(index, Qt::UserRole).toInt();
    // Discovery owns the link until it ends; the choice is carried out then,
    // or once the window is on the screen.
    if ((IsDiscovering() || AwaitsFirstExpose()) && !mUpdateInProgress)
    {
        mDiscovery->mSelectionPending = true;
        mDiscovery->mPendingPort = port;
        return;
    }
    SelectPort(port);
}

void MainWindow::SelectPort(int port)
{
    StopDiscoveryRetry();
    Disconnect();
    if (port < 0 || !mCmdEngine)
    {
        // What discovery found there decides about a converter not answering.
        SelectDeviceUi(kNoDeviceUi);
        UpdateUi();
        return;
    }
    // Another converter starts answering, at the first pace; the one not
    // answering on this port is tried again, and the connection is the try.
    // One that stops answering on the way, silent, stuck busy or garbling,
    // costs the connection and its first refresh one time-out.
    const QString portName = mCmdEngine->SerialIF() ? mCmdEngine->SerialIF()->PortName(port)
                                                    : QStringLiteral("Port:%1").arg(port);
    // A try found another converter in place of the one named not
    // answering: this connection is of the one that answers.
    const bool inPlaceOfNamed = mAnswering->TakeLeft() && mAnswering->Port() == portName;
    if (mAnswering->IsAnswering() || mAnswering->Port() != portName)
        mAnswering->Reset();
    const QString shownPort = PortOnTheLine(*mGlobalDeviceComboBox, port, portName);
    mAnswering->SetConverter(portName, false, shownPort);
    // What the link carried before (discovery's probes of every port) is
    // not this converter's answer; the connection is a try of its own.
    ForgetExchangesSoFar();
    mAnswering->ForgetStall();
    ConnectOutcome outcome = ConnectOutcome::kDone;
    {
        const ConverterAct act(*this, ActKind::kRefresh);
        outcome = Connect(port);
        mAnswering->SetConverter(portName, mCmdEngine->isConnected(), shownPort);
        if (inPlaceOfNamed && mCmdEngine->isConnected())
        {
            const auto [type, serial] = ConnectedIdentity(*mCmdEngine);
            mAnswering->NameAnother(type, serial);
        }
        // Nothing of a converter not answering is known: no panel but the
        // one that says so. A converter connected has been refreshed as it
        // was: one that stopped answering on the way is shown so by the
        // act's end, and not refreshed again.
        if (outcome == ConnectOutcome::kNotAnswering)
            SelectDeviceUi(kNoDeviceUi);
        if (!mCmdEngine->isConnected() || !act.SoFar().Failed())
            UpdateUi();
    }
    if (mCmdEngine->isConnected())
        NameInDeviceList(port);
    // A converter connected and read whole is written what it is owed
    // (written once it is connected again, wherever it was let go).
    if (outcome == ConnectOutcome::kDone && mCmdEngine->isConnected() && mConfigEnabled &&
        mAnswering->IsAnswering())
        WriteOwedWritesSoon(true);
    if (outcome == ConnectOutcome::kGone)
    {
        // The port listed went away before or as it was opened, without a
        // hot-plug event: the converter was unplugged. Discovery lists the
        // converters there are and connects one.
        qCDebug(lcWindow) << "SelectPort: port" << port << "has gone";
        mAnswering->Reset();
        DeviceRemoved();
    }
    else if (outcome == ConnectOutcome::kNotAnswering)
    {
        // Tried again at the answering state's pace, 1, 2, 4, then every
        // 8 s, until it answers, is gone, or a discovery runs.
        mDiscovery->mRetryPort = port;
        mDiscovery->mRetryTimer->start(mAnswering->IntervalMs());
    }
}

void MainWindow::NameInDeviceList(int port)
{
    const int index = mGlobalDeviceComboBox->findData(QVariant(port));
    if (index < 0)
        return;
    const QString label = DiscoverThread::DeviceLabel(port, mCmdEngine->mModuleType.mModuleName);
    if (mGlobalDeviceComboBox->itemText(index) != label)
        mGlobalDeviceComboBox->setItemText(index, label);
}

MainWindow::ConnectOutcome MainWindow::Connect(int portIndex)
{
    // Connecting runs the engine's whole connect sequence; nothing inside it
    // may start a second one.
    if (mDiscovery->mConnecting || !mCmdEngine)
        return ConnectOutcome::kDone;
    mDiscovery->mConnecting = true;
    qCDebug(lcWindow, "%s: DiscoverThread is not running, do the serial stuff", "Connect");
    CSerialIF* serial = mCmdEngine->SerialIF();
    QString text;
    ConnectOutcome outcome = OpenConverterPort(serial, portIndex, text);
    if (serial && serial->IsSerialPortOpen())
        outcome = IdentifyConverter(*mCmdEngine, text);
    mDiscovery->mConnecting = false;
    if (serial && serial->IsSerialPortOpen())
        text = WithResourceProblem(text, mResourceProblem);
    if (!text.isEmpty())
        ShowStateText(text);
    return outcome;
}

void MainWindow::DiscoverModuleComplete()
{
    qCDebug(lcWindow, "%s: Thread completed", "DiscoverModuleComplete");
    // finished() comes from the thread's last moments; let them pass.
    mDiscovery->mDiscoverThread->wait();
    mDiscovery->mStarted = false;
    qCDebug(lcWindow, "%s: Thread running? %d", "DiscoverModuleComplete", IsDiscovering() ? 1 : 0);
    if (mClosing)
        return;
    // The first show lays the whole window out: a turn of the event loop of
    // its own, so that the connection after it, which may wait for a
    // converter one read time-out, holds the window no longer.
    if (!isVisible())
    {
        show();
        QMetaObject::invokeMethod(this, &MainWindow::EndDiscoveryAfterShow, Qt::QueuedConnection);
        return;
    }
    if (!AwaitsFirstExpose())
        EndDiscoveryAfterShow();
}

bool MainWindow::AwaitsFirstExpose()
{
    // A window not shown connects as before; the one shown at the start
    // connects once it is drawn on the screen, and not later: its first wait
    // for the converter starts as the user sees it.
    if (!isVisible())
        return false;
    if (!mDiscovery->mFirstExpose)
        mDiscovery->mFirstExpose = new CFirstExpose(
            *this,
            [this]
            {
                // Once the window has drawn what the exposure shows.
                if (!mDiscovery->mStarted)
                    QMetaObject::invokeMethod(this, &MainWindow::EndDiscoveryAfterShow,
                                              Qt::QueuedConnection);
            },
            this);
    return mDiscovery->mFirstExpose->Pending();
}

void MainWindow::EndDiscoveryAfterShow()
{
    if (mClosing || IsDiscovering())
        return;
    if (mDiscovery->mSelectionPending)
    {
        mDiscovery->mSelectionPending = false;
        SelectPort(mDiscovery->mPendingPort);
    }
    // The converter selected that did not answer its connection is tried
    // again already.
    if (mDiscovery->mRetryPort >= 0)
        return;
    NoteUnansweringConverterFound();
}

void MainWindow::NoteUnansweringConverterFound()
{
    // What discovery went through on the link is its own: only the probe's
    // outcome below is the converter's.
    ForgetExchangesSoFar();
    const DiscoverThread::CUnanswering found = mDiscovery->mDiscoverThread->UnansweringConverter();
    if (found.mPort < 0)
    {
        // None there, or the one listed is connected: one not answering
        // before is gone, or answers.
        if (!mAnswering->IsAnswering() && (!mCmdEngine || !mCmdEngine->isConnected()))
        {
            mAnswering->Reset();
            if (ModelPanel* panel = CurrentPanel())
                panel->UpdateUi();
        }
        return;
    }
    // A converter there that does not answer discovery (one still booting,
    // one stuck busy, one gone silent): it is named, with when it is tried
    // next, and asked again, less and less often, each try holding the
    // discovery thread for one read time-out at most. The same converter
    // found so again is a try that failed.
    if (mAnswering->Port() != found.mPortName)
        mAnswering->Reset();
    mAnswering->SetConverter(found.mPortName, false,
                             PortOnTheLine(*mGlobalDeviceComboBox, found.mPort, found.mPortName));
    mAnswering->StartTry();
    mAnswering->Record(found.mRecord);
    // After what the window had to say as it let the converter go.
    ShowStateText(mAnswering->StatusText());
    if (ModelPanel* panel = CurrentPanel())
        panel->UpdateUi();
    mDiscovery->mRetryTimer->start(mAnswering->IntervalMs());
}

void MainWindow::SayAfterNextDiscovery(const QString& text)
{
    // Connected before the discovery starts, to come after its own end.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(mDiscovery->mDiscoverThread, &QThread::finished, this,
                    [this, text, once]
                    {
                        disconnect(*once);
                        ReportToUser(text);
                    });
}

void MainWindow::ChangeModuleType()
{
    if (!mCmdEngine)
        return;
    // The engine lets go of the block before it goes.
    DetachConfigBlock();
    delete mConfigBlock;
    mConfigBlock = nullptr;
    const int id = mCmdEngine->mModuleType.mModuleTypeID;
    const ModelPanelRow* row = RowFor(id);
    if (row && row->makeBlock)
    {
        mConfigBlock = row->makeBlock(*mCmdEngine).release();
        if (mConfigBlock)
            mCmdEngine->AddConfigBlock(*mConfigBlock);
    }
    ChangeReleaseAssembly();
    // The model's panel is built now, while the connection goes on reading:
    // a converter that keeps a later read waiting then holds the window for
    // that wait alone, not for the wait and the panel's building after it.
    if (!row || !IsOnGuiThread())
        return;
    // In a window on the screen it is polished now too, rather than as it is
    // shown after that wait.
    ModelPanel* panel = PanelFor(id);
    if (panel && panel->Container() && isVisible())
        panel->Container()->ensurePolished();
}

void MainWindow::ChangeReleaseAssembly()
{
    if (!mCmdEngine || !mAssemblies)
        return;
    mReleaseModuleType = mCmdEngine->mModuleType.mModuleTypeID;
    mCmdEngine->LoadAssemblyDefinitions(ModuleTypeID(mReleaseModuleType), *mAssemblies);
    mReleaseAssembly =
        mAssemblies->GetAssembly(CVersion::_nullVersion, mCmdEngine->mModuleType.mBoardAssemblyID);
}

void MainWindow::NewConnection()
{
    if (!mCmdEngine)
        return;
    SelectDeviceUi(mCmdEngine->mModuleType.mModuleTypeID);
    QString serial;
    mCmdEngine->GetSerialID(serial);
    if (serial != mLastConnectedSerialNumber)
        PostUpdateProgressMessage(tr(""), 0);
    mLastConnectedSerialNumber = serial;
    UpdateUi();
}

void MainWindow::DeviceAdded()
{
    if (!mCmdEngine || (mUpdateInProgress && !mReconnecting))
        return;
    // The new port settles for a second; a burst of arrivals makes one discovery.
    mDiscovery->mDeviceAddedTimer->start();
}

void MainWindow::DeviceAddedSettled()
{
    if (!mCmdEngine || (mUpdateInProgress && !mReconnecting))
        return;
    qCDebug(lcWindow, "%s: Calling DiscoverModules()", "DeviceAdded");
    DiscoverModules();
}

void MainWindow::DeviceRemoved()
{
    if (!mCmdEngine || mUpdateInProgress)
        return;
    // What is owed to the converter that left is said before its panel
    // lets go of what waited.
    LetGoOwedWrites();
    TerminateUi();
    qCDebug(lcWindow, "%s: Discovering modules", "DeviceRemoved");
    DiscoverModules();
}

void MainWindow::NoticeGoneDevice()
{
    if (mDiscovery->mGoneDevicePending || !mCmdEngine || !mCmdEngine->SerialIF() ||
        !mCmdEngine->isConnected() || !mCmdEngine->SerialIF()->IsDeviceGone())
        return;
    // A firmware update's own reconnect steps deal with a converter that
    // leaves the link.
    if (mUpdateInProgress)
        return;
    mDiscovery->mGoneDevicePending = true;
    // Carried out from the event loop: the caller may be a panel's slot in
    // the middle of its refresh.
    QMetaObject::invokeMethod(
        this,
        [this]
        {
            mDiscovery->mGoneDevicePending = false;
            // A discovery under way (the converter was let go already, as
            // a removal was heard) finds the converters there are.
            if (mClosing || mUpdateInProgress || IsDiscovering())
                return;
            qCDebug(lcWindow) << "NoticeGoneDevice: the converter has left the link";
            LetGoOwedWrites();
            TerminateUi();
            Disconnect();
            SelectDeviceUi(kNoDeviceUi);
            UpdateUi();
            qCDebug(lcWindow, "%s: Discovering modules", "DeviceRemoved");
            DiscoverModules();
        },
        Qt::QueuedConnection);
}
