// MainWindow: discovery and its results, device selection, connection,
// module-type change and USB arrival and removal.
#include "app/mainwindow.h"

#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include "app/discoverystate.h"
#include "app/modelpanel.h"
#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "discovery/discoverthread.h"
#include "platform/portrefusal.h"
#include "protocol/configblockif.h"
#include "protocol/serialif.h"
#include "widgets/vyrcombobox.h"

namespace
{
// An open that failed because the device behind the port is no longer there.
bool IsGoneDeviceError(int error)
{
    return error == ENOENT || error == ENODEV || error == ENXIO;
}
} // namespace

void MainWindow::InitDiscovery()
{
    mDiscovery->mDiscoverThread = new DiscoverThread;
    DiscoverThread* discovery = mDiscovery->mDiscoverThread;
    discovery->mCmdEngine = mCmdEngine;
    qRegisterMetaType<QString>("QString");
    qRegisterMetaType<QIntList>("QIntList");
    connect(discovery, &DiscoverThread::PostAppStatusMessage, this,
            &MainWindow::PostAppStatusMessage);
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

bool MainWindow::FoundUnansweringConverter() const
{
    return mDiscovery->mRetryPort >= 0 ||
           (mDiscovery->mDiscoverThread &&
            mDiscovery->mDiscoverThread->FoundUnansweringConverter());
}

bool MainWindow::IsDiscovering() const
{
    return mDiscovery->mDiscoverThread && mDiscovery->mDiscoverThread->isRunning();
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
    mDiscovery->mRetryPace.Reset();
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
    mDiscovery->mDiscoverThread->start(QThread::InheritPriority);
}

QString MainWindow::GetEngineErrorString(int code)
{
    switch (code)
    {
    case 0: return tr("Ok");
    case -1: return tr("Unknown device");
    case -2: return tr("Protocol mismatch");
    case -3: return tr("Bad read of Module Type ID");
    case -4: return tr("No Module Type");
    case -5: return tr("Bad Module Type");
    case -6: return tr("No module information");
    case -7: return tr("Not connected");
    case -8: return tr("Bad FPGA version");
    case -9: return tr("Data config disabled");
    case -21: return tr("Type Support Not Installed");
    case -23: return tr("Wrong module");
    default: return tr("Unknown error code");
    }
}

void MainWindow::PostDeviceAddedList(const QStringList& deviceNameList,
                                     const QIntList& deviceIndexList,
                                     const QStringList& serialIDList)
{
    if (mClosing)
        return;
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
    // The user's choice is tried at the first pace.
    mDiscovery->mRetryPace.Reset();
    SelectDevice(index);
}

void MainWindow::SelectDevice(int index)
{
    qCDebug(lcWindow) << "SelectDevice index=" << index;
    int port = -1;
    if (index >= 0 && index < mGlobalDeviceComboBox->count())
        port = mGlobalDeviceComboBox->itemData(index, Qt::UserRole).toInt();
    // Discovery owns the link until it ends; the choice is carried out then.
    if (IsDiscovering() && !mUpdateInProgress)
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
        SelectDeviceUi(kNoDeviceUi);
        UpdateUi();
        return;
    }
    // A new converter starts at the ordinary pace. A converter that stops
    // answering on the way, silent or stuck busy, costs the connection and
    // its first refresh one time-out, and is then not answering: the status
    // poll tries it again.
    ResetStatusPollPace();
    ConnectOutcome outcome = ConnectOutcome::kDone;
    {
        CCommProtocol& protocol = mCmdEngine->mProtocol;
        CTimeOutFuse fuse(protocol);
        const int64 refusedBefore = protocol.mRefusedReplies;
        outcome = Connect(port);
        if (outcome == ConnectOutcome::kNotAnswering)
        {
            // Nothing of it is known: no panel but the one that says so.
            mDiscovery->mRetryPort = port;
            SelectDeviceUi(kNoDeviceUi);
        }
        UpdateUi();
        if (fuse.Blown())
            LetNextStatusTickAsk();
        else if (mCmdEngine->isConnected() && protocol.mRefusedReplies == refusedBefore)
            protocol.NoteAnswering();
    }
    if (outcome == ConnectOutcome::kGone)
    {
        // The port listed went away before or as it was opened, without a
        // hot-plug event: the converter was unplugged. Discovery lists the
        // converters there are and connects one.
        qCDebug(lcWindow) << "SelectPort: port" << port << "has gone";
        DeviceRemoved();
    }
    else if (outcome == ConnectOutcome::kNotAnswering)
    {
        // Tried again at the status poll's pace, 1, 2, 4, then every 8 s,
        // until it answers, is gone, or a discovery runs.
        mDiscovery->mRetryPace.Record(false);
        mDiscovery->mRetryTimer->start(mDiscovery->mRetryPace.IntervalMs());
    }
    else
    {
        mDiscovery->mRetryPace.Reset();
    }
}

MainWindow::ConnectOutcome MainWindow::Connect(int portIndex)
{
    // Connecting runs the engine's whole connect sequence; nothing inside it
    // may start a second one.
    if (mDiscovery->mConnecting || !mCmdEngine)
        return ConnectOutcome::kDone;
    mDiscovery->mConnecting = true;
    qCDebug(lcWindow, "%s: DiscoverThread is not running, do the serial stuff", "Connect");

    ConnectOutcome outcome = ConnectOutcome::kDone;
    QString text;
    CSerialIF* serial = mCmdEngine->mSerialIF;
    // Whatever the window asks of a converter stuck busy holds it no longer
    // than a silent converter's read time-out.
    if (serial)
        mCmdEngine->mProtocol.CapBusyWaitsOn(thread(), serial->ReadTimeoutMs());
    if (serial)
        serial->OpenSerialPort(portIndex);
    if (!serial || !serial->IsSerialPortOpen())
    {
        // A port the system refused says why, and what fixes it.
        if (serial)
            text = PortRefusalText(*serial, portIndex);
        if (text.isEmpty())
            text = tr("No Device");
        if (serial && IsGoneDeviceError(serial->GetLastOpenError()))
            outcome = ConnectOutcome::kGone;
    }
    else
    {
        const CCommProtocol& protocol = mCmdEngine->mProtocol;
        const int64 unansweredBefore = protocol.UnansweredCount();
        const int result = mCmdEngine->Connect(QString());
        if (serial->IsDeviceGone())
        {
            // It left the link as it was asked: unplugged.
            mCmdEngine->Disconnect();
            outcome = ConnectOutcome::kGone;
        }
        else if (!mCmdEngine->isConnected() && protocol.UnansweredCount() != unansweredBefore)
        {
            // It did not answer before it was known (silent, busy or
            // garbling): a converter there that is not answering, not one
            // the connection refused.
            mCmdEngine->Disconnect();
            text =
                DiscoverThread::NotAnsweringText(serial->GetSerialPortPath(portIndex), portIndex);
            outcome = ConnectOutcome::kNotAnswering;
        }
        else
        {
            switch (result)
            {
            case 0:
                text = tr("Connected to module");
                break;
            case -3:
            case -4:
            case -5:
            case -8:
            case -9:
                text = tr("Connected to module: (") + GetEngineErrorString(result) +
                       QStringLiteral(")");
                break;
            case -1:
            case -2:
            case -6: // nothing identified the converter: the port is of no use
            case -7:
            case -21:
            case -23:
                serial->CloseSerialPort();
                text = tr("Connection to module failed: (") + GetEngineErrorString(result) +
                       QStringLiteral(")");
                break;
            default:
                text = tr("Unknown connection error");
                break;
            }
        }
    }
    mDiscovery->mConnecting = false;
    if (!mResourceProblem.isEmpty() && serial && serial->IsSerialPortOpen())
        text += QStringLiteral(" - ") + mResourceProblem;
    if (!text.isEmpty())
        PostAppStatusMessage(text);
    return outcome;
}

void MainWindow::DiscoverModuleComplete()
{
    qCDebug(lcWindow, "%s: Thread completed", "DiscoverModuleComplete");
    // finished() comes from the thread's last moments; let them pass.
    mDiscovery->mDiscoverThread->wait();
    qCDebug(lcWindow, "%s: Thread running? %d", "DiscoverModuleComplete", IsDiscovering() ? 1 : 0);
    if (mClosing)
        return;
    show();
    if (mDiscovery->mSelectionPending)
    {
        mDiscovery->mSelectionPending = false;
        SelectPort(mDiscovery->mPendingPort);
    }
    // A converter there that answers only busy may be booting: it is asked
    // again, less and less often, at the pace of a silent converter's poll.
    // Each try holds the discovery thread for one read time-out at most.
    // The converter selected that did not answer its connection is tried
    // again already.
    if (mDiscovery->mRetryPort >= 0)
        return;
    if (FoundUnansweringConverter())
    {
        mDiscovery->mRetryPace.Record(false);
        mDiscovery->mRetryTimer->start(mDiscovery->mRetryPace.IntervalMs());
    }
    else
    {
        mDiscovery->mRetryPace.Reset();
    }
}

void MainWindow::ChangeModuleType()
{
    if (!mCmdEngine)
        return;
    // The engine lets go of the block before it goes.
    DetachConfigBlock();
    delete mConfigBlock;
    mConfigBlock = nullptr;
    const ModelPanelRow* row = RowFor(mCmdEngine->mModuleType.mModuleTypeID);
    if (row && row->makeBlock)
    {
        mConfigBlock = row->makeBlock(*mCmdEngine).release();
        if (mConfigBlock)
            mCmdEngine->AddConfigBlock(*mConfigBlock);
    }
    ChangeReleaseAssembly();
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
    TerminateUi();
    qCDebug(lcWindow, "%s: Discovering modules", "DeviceRemoved");
    DiscoverModules();
}

void MainWindow::NoticeGoneDevice()
{
    if (mDiscovery->mGoneDevicePending || !mCmdEngine || !mCmdEngine->mSerialIF ||
        !mCmdEngine->isConnected() || !mCmdEngine->mSerialIF->IsDeviceGone())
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
            if (mClosing || mUpdateInProgress)
                return;
            qCDebug(lcWindow) << "NoticeGoneDevice: the converter has left the link";
            TerminateUi();
            Disconnect();
            SelectDeviceUi(kNoDeviceUi);
            UpdateUi();
            qCDebug(lcWindow, "%s: Discovering modules", "DeviceRemoved");
            DiscoverModules();
        },
        Qt::QueuedConnection);
}
