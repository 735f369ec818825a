#include "discovery/updatethreads.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/moduletype.h"
#include "discovery/updateinfopanes.h"
#include "discovery/updatetexts.h"
#include "engine/cmdengine.h"
#include "protocol/exchangeoutcome.h"

namespace
{
// Converters answer a reconnect within this many one-second waits, and get
// this many chances.
constexpr int kReconnectWaits = 15;
constexpr int kReconnectAttempts = 3;

// The stages after the first write the configuration header again this many
// more times before they give up.
constexpr int kHeaderRetries = 3;

bool Differs(const CVersion& a, const CVersion& b)
{
    return !IsSameVersion(a, b);
}

void PrintDiscovering()
{
    qCDebug(lcCatalogue, "%s: Discovering Modules", "Refresh");
}

// The image file as raw bytes, or -12 when it cannot be opened.
int OpenImage(const QString& path, std::ifstream& stream)
{
    stream.open(QFile::encodeName(path).toStdString(), std::ios::in | std::ios::binary);
    return stream.is_open() ? 0 : CCmdEngine::kImageStreamFailed;
}

// The returning converter may be one the release catalogue has nothing for.
QString NoReleaseWords()
{
    return UpdateStepThread::tr("no release is selected for the converter");
}

// An image may keep the converter busy (a flash erase) only until the
// minutes the update was announced to take are up: each is waited for no
// longer than what is left of them, so that a converter busy on one image
// after another does not stretch the update past them.
void BoundImageBusyWait(const CUpdateFlags& flags, CCommProtocol& protocol)
{
    const int64 deadline = flags.mImageBusyDeadlineMs;
    if (deadline > 0)
        protocol.SetImageBusyLimitMs(std::max<int64>(deadline - protocol.MonotonicMs(), 1));
}

// The exchange a step's work failed on: the last one sent since mark, or
// none when nothing was sent (the image file was refused first).
CExchangeRecord FailedExchange(const CCommProtocol& protocol, CExchangeMark mark)
{
    return protocol.SentSince(mark) ? protocol.LastExchange() : CExchangeRecord();
}

// The converter left the exchange without an answer we can use (busy past
// its bound, silent, a reply not understood), or the link took no frame:
// the next image would be waited for the same way, so the update stops.
// A converter that answered, refusing this one image, is asked for the rest.
bool ConverterLost(const CExchangeRecord& failed)
{
    return failed.Unanswered() ||
           (failed.mOutcome == ExchangeOutcome::kNothingSent && failed.mCommand != 0);
}

// The step failed with result, for why: the later steps skip their work and
// the clean-up says it, with what to do next.
void RecordFailure(CUpdateFlags& flags, int result, const QString& why, bool retryHelps = true)
{
    flags.mLastError = result;
    flags.mFailureOutcome = {UpdateFailureOutcome(why, flags.mControllerImageWritten, retryHelps),
                             UpdateFailureLine(why, retryHelps)};
    flags.mJobFailed = true;
}

// An image step failed with result on the exchange failed.
void RecordImageFailure(CUpdateFlags& flags, const CUpdateStep& step, int result,
                        const CExchangeRecord& failed)
{
    RecordFailure(flags, result, UpdateStepFailure(step, result, failed),
                  !UpdateImageFileFailed(result, failed));
}

// The image steps failed so far, the last one just now: a converter that
// refused one FPGA image is asked for the rest, and every image it did not
// take is said, not the last one alone.
void RecordImageFailures(CUpdateFlags& flags, const std::vector<CUpdateStepFailure>& failures)
{
    RecordFailure(flags, failures.back().mResult, UpdateStepsFailure(failures),
                  UpdateStepsRetryHelps(failures));
}
} // namespace

int CheckUpdateImage(const QString& resourcePath, const QString& name, QString& path, qint64& size)
{
    path = QStringLiteral("%1/%2").arg(resourcePath, name);
    size = 0;
    // Whatever the release names is flashed into the converter: only a real
    // file inside the resource folder qualifies, links out of it do not.
    if (name.isEmpty() || !IsSafeResourceName(name))
        return CCmdEngine::kImageStreamFailed;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.size() < 1 ||
        info.size() > qint64(std::numeric_limits<uint32>::max()))
        return CCmdEngine::kImageStreamFailed;
    const QString root = QFileInfo(resourcePath).canonicalFilePath();
    const QString file = info.canonicalFilePath();
    if (root.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return CCmdEngine::kImageStreamFailed;
    size = info.size();
    return 0;
}

QString MissingFirstUpdateImage(const QString& resourcePath, const CAssembly& release,
                                bool fpgaOnly)
{
    QString name = release.mCNCAppFilename;
    if (fpgaOnly)
    {
        std::vector<unsigned char> ids;
        release.GetFPGAIDList(ids);
        name = ids.empty() ? QString() : release.GetFPGAFilename(ids.front());
    }
    // A release that names no image is the chain's to refuse.
    if (name.isEmpty() || !IsSafeResourceName(name))
        return QString();
    const QString path = QStringLiteral("%1/%2").arg(resourcePath, name);
    return QFileInfo::exists(path) ? QString() : path;
}

UpdateStepThread::UpdateStepThread(CUpdateOwnerIF& owner, QObject* parent)
    : QThread(parent), mOwner(owner)
{
}

UpdateStepThread::~UpdateStepThread()
{
    wait();
}

// --- controller application ---

void UpdateCNCAppThread::run()
{
    CUpdateFlags& flags = mOwner.Flags();
    emit ResetUpdateProgress(2);
    flags.mCNCAppUpdated = false;
    flags.mControllerImageWritten = false;
    if (mOwner.IsStopping())
        return;

    CAssembly release;
    int32 type = 0;
    if (!mOwner.GetRelease(release, type))
    {
        emit PostUpdateProgressMessage(tr("Update of CNC Application FAILED!"), 0);
        RecordFailure(flags, kNoRelease, NoReleaseWords());
        return;
    }
    const CUpdateStep step{CUpdateStep::Kind::kControllerImage, 1};
    CCommProtocol& protocol = mOwner.Engine().mProtocol;
    CExchangeRecord failed;
    QString path;
    qint64 size = 0;
    int result = CheckUpdateImage(mOwner.ResourcePath(), release.mCNCAppFilename, path, size);
    // The announcement carries the size in 16 bits: a larger image cannot be
    // described to the converter at all.
    const bool tooLarge = result == 0 && size > qint64(CCommProtocol::kMaxControllerImageSize);
    if (tooLarge)
        result = CCmdEngine::kImageStreamFailed;
    std::ifstream stream;
    if (result == 0)
        result = OpenImage(path, stream);
    if (result == 0)
    {
        emit PostUpdateProgressMessage(tr("Updating CNC Application..."), 0);
        emit ConverterDoing(UpdateStepDoing(step));
        BoundImageBusyWait(flags, protocol);
        const CExchangeMark mark = protocol.Mark();
        result = mOwner.Engine().CNCAppFirmwareUpdate(stream, uint32(size));
        failed = FailedExchange(protocol, mark);
    }

    if (result != 0)
    {
        emit PostUpdateProgressMessage(tr("Update of CNC Application FAILED!"), 0);
        if (tooLarge)
            RecordFailure(flags, result,
                          tr("the file of its controller image is over %1 bytes")
                              .arg(CCommProtocol::kMaxControllerImageSize),
                          false);
        else
            RecordImageFailure(flags, step, result, failed);
        return;
    }
    emit PostUpdateProgressMessage(tr("Update of CNC Application succeeded!"), 0);
    flags.mCNCAppUpdated = true;
    flags.mControllerImageWritten = true;
}

// --- reset and reconnect ---

void ReconnectThread::run()
{
    Reconnect(2, false);
}

void ReconnectThread_FTDI::run()
{
    Reconnect(0, true);
}

void ReconnectThread::Reconnect(int progressMode, bool traceWaits)
{
    CUpdateFlags& flags = mOwner.Flags();
    if (flags.mJobFailed || !flags.mCNCAppUpdated || mOwner.IsStopping())
        return;
    emit ResetUpdateProgress(progressMode);
    if (flags.mReconnecting)
    {
        emit PostUpdateProgressMessage(tr("Connection in progress - Module reconnect FAILED!!"), 0);
        RecordFailure(flags, flags.mLastError, tr("a reconnection was already under way"));
        return;
    }
    flags.mReconnecting = true;
    emit PostUpdateProgressMessage(tr("Reconnecting..."), 0);

    const CUpdateStep step{CUpdateStep::Kind::kReset, 1};
    emit ConverterDoing(UpdateStepDoing(step));
    CCommProtocol& protocol = mOwner.Engine().mProtocol;
    const CExchangeMark mark = protocol.Mark();
    const int result = mOwner.Engine().ResetModule();
    const CExchangeRecord failed = FailedExchange(protocol, mark);
    qCDebug(lcCatalogue) << "Disconnecting from module";
    mOwner.DisconnectEngine();
    // Nothing more is asked of it until it is back.
    emit ConverterDoing(QString());
    if (result != 0)
    {
        RecordFailure(flags, result, UpdateStepFailure(step, result, failed));
        emit PostUpdateProgressMessage(tr("Module update FAILED!"), 0);
        return;
    }

    // The window connects the returning converter (its arrival starts a
    // discovery); this step only waits for it.
    for (int attempt = 0; attempt < kReconnectAttempts && !mOwner.IsStopping(); ++attempt)
    {
        CUpdateOwnerIF::CReconnectState state = mOwner.GetReconnectState();
        for (int waits = 0; waits < kReconnectWaits && !mOwner.IsStopping(); ++waits)
        {
            if (state.mConnected && (state.mSameSerial || state.mUpdateSerialUnset))
                break;
            if (traceWaits)
            {
                qCDebug(lcCatalogue) << "ReconnectThread_FTDI: sleep";
                qCDebug(lcCatalogue)
                    << "mLastConnectedSerialNumber:" << state.mLastConnectedSerialNumber;
                qCDebug(lcCatalogue) << "mUpdateSerialNumber:" << state.mUpdateSerialNumber;
                qCDebug(lcCatalogue) << "connected:" << (state.mConnected ? "true" : "false");
                qCDebug(lcCatalogue) << "----------------";
            }
            mOwner.Wait(1000);
            state = mOwner.GetReconnectState();
        }

        if (state.mConnected && (state.mSameSerial || state.mUpdateSerialUnset))
        {
            flags.mJobFailed = false;
            break;
        }
        if (state.mConnected)
        {
            // Another converter came up in its place: the images that follow
            // must not go into it.
            RecordFailure(flags, CCmdEngine::kWrongModule,
                          tr("another converter answered after the reset"));
            emit PostUpdateProgressMessage(CCmdEngine::GetResultText(CCmdEngine::kWrongModule), 0);
            break;
        }
        RecordFailure(flags, CCmdEngine::kNotConnected,
                      tr("the converter did not come back after its reset"));
        emit PostUpdateProgressMessage(tr("Rebooting the module..."), 0);
        PrintDiscovering();
        // A discovery under way (the window's own, looking for a converter
        // there that does not answer yet) looks for this one as well.
        if (!mOwner.DiscoverModules())
            emit PostAppStatusMessage(tr("The update is waiting for the converter to restart"));
    }
    if (mOwner.IsStopping())
        flags.mJobFailed = true;

    flags.mReconnecting = false;
    if (flags.mJobFailed)
        return;
    emit PostUpdateProgressMessage(tr("Connected to the module."), 0);
    flags.mLastError = 0;
    flags.mFailureOutcome.clear();
}

// --- module-type header ---

void SetConfigHeaderThread::run()
{
    CUpdateFlags& flags = mOwner.Flags();
    CCmdEngine& engine = mOwner.Engine();
    if (flags.mJobFailed || engine.mConfigDataValid || mOwner.IsStopping())
        return;

    CAssembly release;
    int32 type = 0;
    if (!mOwner.GetRelease(release, type))
    {
        RecordFailure(flags, kNoRelease, NoReleaseWords());
        emit PostUpdateProgressMessage(tr("Module configure FAILED!"), 0);
        return;
    }

    const CUpdateStep step{CUpdateStep::Kind::kModuleType, 1};
    emit ConverterDoing(UpdateStepDoing(step));
    // Each attempt's exchanges, for the words when the last one fails too.
    CExchangeRecord failed;
    const auto attempt = [&]
    {
        const CExchangeMark mark = engine.mProtocol.Mark();
        const int result = engine.SetModuleType(ModuleTypeID(type), release.mReleaseVersion);
        failed = engine.mProtocol.Since(mark);
        return result;
    };
    emit PostUpdateProgressMessage(tr("Configuring the module..."), 0);
    int result = attempt();
    if (result == 0)
    {
        emit PostUpdateProgressMessage(tr("Module configure succeeded"), 0);
        return;
    }
    for (int retry = 0; retry < kHeaderRetries; ++retry)
    {
        QThread::msleep(1);
        qCDebug(lcCatalogue) << "Trying to set type again";
        result = attempt();
        if (result == 0)
        {
            qCDebug(lcCatalogue, "Got it on %d", retry);
            return;
        }
    }
    emit PostUpdateProgressMessage(tr("Module configure FAILED!"), 0);
    // A converter whose module information forbids the type refuses it every time.
    if (result == CCmdEngine::kModuleTypeNotWritable)
        RecordFailure(flags, result, UpdateInfoPanes::SetTypeFailureWords(result, failed), false);
    else
        RecordFailure(flags, result, UpdateStepFailure(step, result, failed));
}

// --- FPGA and lookup-table images ---

void UpdateFPGAThread::run()
{
    qCDebug(lcCatalogue) << "UpdateFPGAThread::run";
    CUpdateFlags& flags = mOwner.Flags();
    if (flags.mJobFailed || mOwner.IsStopping())
        return;

    CAssembly release;
    int32 type = 0;
    if (!mOwner.GetRelease(release, type))
    {
        RecordFailure(flags, kNoRelease, NoReleaseWords());
        return;
    }
    CReleaseImages images{release, mOwner.ResourcePath()};
    std::vector<unsigned char> ids;
    release.GetFPGAIDList(ids);
    for (unsigned char id : ids)
        if (!WriteFPGA(images, id))
            return;
}

bool UpdateFPGAThread::WriteFPGA(CReleaseImages& images, unsigned char id)
{
    CUpdateFlags& flags = mOwner.Flags();
    CFPGAInfo* fpga = mOwner.Engine().mModuleType.GetFPGAInfo(id);
    if (!fpga)
    {
        RecordFailure(flags, kFPGANotDefined,
                      tr("the converter's definition has no FPGA of id %1").arg(int(id)), false);
        return false;
    }
    const bool due =
        Differs(fpga->mFirmware.mVersion, images.mRelease.GetFPGAVersion(id)) || flags.mForceUpdate;
    if (due && !WriteFPGAImage(images, id))
        return false;
    return WriteLookupTables(images, id, *fpga, due);
}

bool UpdateFPGAThread::WriteFPGAImage(CReleaseImages& images, unsigned char id)
{
    const int number = ++images.mFPGAs;
    const CUpdateStep step{CUpdateStep::Kind::kFPGA, number};
    CCmdEngine& engine = mOwner.Engine();
    CExchangeRecord failed;
    const int result = SendImage(
        images, images.mRelease.GetFPGAFilename(id), step,
        QStringLiteral("Updating FPGA %1...").arg(number),
        [&](std::istream& image, uint32 size)
        { return engine.FPGAFirmwareUpdate(id, image, size, mPacketSize); },
        failed);
    if (result == 0)
    {
        emit PostAppStatusMessage(QStringLiteral("Update of FPGA %1!").arg(number));
        return true;
    }
    qCDebug(lcCatalogue) << "UpdateFPGAThread: FPGA update failed" << result;
    emit PostUpdateProgressMessage(QStringLiteral("Update of FPGA %1 FAILED!").arg(number), 0);
    images.mFailures.push_back({step, result, failed});
    RecordImageFailures(mOwner.Flags(), images.mFailures);
    return !ConverterLost(failed);
}

bool UpdateFPGAThread::WriteLookupTables(CReleaseImages& images, unsigned char id, CFPGAInfo& fpga,
                                         bool fpgaDue)
{
    std::vector<uint8> lutIds;
    fpga.GetLUTIDList(lutIds);
    for (uint8 lutId : lutIds)
    {
        CLookupTableData* lut = fpga.GetLUT(lutId);
        const CVersion wanted = images.mRelease.GetLUTVersion(id, lutId);
        if (!lut || !(Differs(lut->mVersion, wanted) || fpgaDue))
            continue;
        if (!WriteLookupTable(images, id, lutId, *lut, wanted))
            return false;
    }
    return true;
}

bool UpdateFPGAThread::WriteLookupTable(CReleaseImages& images, unsigned char id, uint8 lutId,
                                        CLookupTableData& lut, const CVersion& wanted)
{
    const int number = ++images.mLUTs;
    const CUpdateStep step{CUpdateStep::Kind::kLookupTable, number};
    CCmdEngine& engine = mOwner.Engine();
    CExchangeRecord failed;
    const int result = SendImage(
        images, images.mRelease.GetLUTFilename(id, lutId), step,
        QStringLiteral("Updating Lookup Table %1...").arg(number),
        [&](std::istream& image, uint32 size)
        { return engine.LookupTableUpdate(id, lutId, image, size, true, 0); },
        failed);
    if (result != 0)
    {
        emit PostUpdateProgressMessage(
            QStringLiteral("Update of Lookup Table %1 FAILED!").arg(number), 0);
        images.mFailures.push_back({step, result, failed});
        RecordImageFailures(mOwner.Flags(), images.mFailures);
        return false;
    }
    lut.mVersion = CCmdEngine::TwoPartVersion(wanted.mMajor, wanted.mMinor);
    emit PostAppStatusMessage(QStringLiteral("Update of Lookup Table %1 succeeded!").arg(number));
    return true;
}

int UpdateFPGAThread::SendImage(const CReleaseImages& images, const QString& name,
                                const CUpdateStep& step, const QString& updating,
                                const ImageTransfer& transfer, CExchangeRecord& failed)
{
    emit ResetUpdateProgress(2);
    QString path;
    qint64 size = 0;
    int result = CheckUpdateImage(images.mRoot, name, path, size);
    qCDebug(lcCatalogue) << "UpdateFPGAThread: image" << path << "size" << size;
    std::ifstream stream;
    if (result == 0)
        result = OpenImage(path, stream);
    CCommProtocol& protocol = mOwner.Engine().mProtocol;
    const CExchangeMark mark = protocol.Mark();
    if (result == 0)
    {
        emit PostUpdateProgressMessage(updating, 0);
        emit ConverterDoing(UpdateStepDoing(step));
        BoundImageBusyWait(mOwner.Flags(), protocol);
        result = transfer(stream, uint32(size));
    }
    failed = FailedExchange(protocol, mark);
    return result;
}

// --- outcome and clean-up ---

void UpdateCleanupThread::run()
{
    CUpdateFlags& flags = mOwner.Flags();
    const int runMode = mOwner.RunMode();
    const int32 step = mOwner.ManufacturingStep();
    QString outcome;
    QString line;
    if (flags.mJobFailed)
    {
        // Cut short without a step's word: the window is closing.
        CUpdateFailureText failure = flags.mFailureOutcome;
        if (failure.isEmpty())
            failure = {UpdateFailureOutcome(tr("the update was cut short"),
                                            flags.mControllerImageWritten, true),
                       UpdateFailureLine(tr("the update was cut short"), true)};
        // The words first, for the user; the code after them, for whoever
        // looks into it.
        outcome = UpdateFailedPage(failure.mPage, flags.mLastError.load());
        line = failure.mLine;
        qCWarning(lcCatalogue).noquote() << QStringLiteral("Update failed (error %1): %2")
                                                .arg(flags.mLastError.load())
                                                .arg(failure.mPage);
    }
    else if (runMode < 2)
        outcome = tr("Update Succeeded");
    else if (step == 3)
        outcome = tr("Manufacturing - Update Complete");
    else if (step == 1)
        outcome = tr("Manufacturing - Power Cycle");
    else
        outcome = tr("Update Succeeded");
    emit PostUpdateProgressMessage(outcome, 0);

    flags.mUpdateCandidates = 0;
    flags.mUpdateInProgress = false;
    flags.mReconnecting = false;
    flags.mJobFailed = false;
    flags.mForceUpdate = false;
    flags.mCNCAppUpdated = false;
    flags.mControllerImageWritten = false;
    flags.mFailureOutcome.clear();

    emit StopUpdateTimer();
    emit ResetUpdateProgress(0);

    CCmdEngine& engine = mOwner.Engine();
    engine.mLogEnabled = false;
    engine.mProtocol.SetLogTimeBase(0);

    if (runMode >= 3)
        mOwner.DumpDebugTxt();
    emit StartStatusTimer();
    if (mOwner.IsStopping())
        return;
    // Before the discovery is asked for: the outcome comes after what the
    // discovery says.
    emit ReportOutcome(line.isEmpty() ? outcome : line);
    PrintDiscovering();
    mOwner.DiscoverModules();
}
