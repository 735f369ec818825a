#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <iosfwd>
#include <vector>

#include "base/vyrtypes.h"
#include "discovery/updatetexts.h"

class CAssembly;
class CCmdEngine;
class CFPGAInfo;
class CLookupTableData;
struct CExchangeRecord;
struct CUpdateStep;
struct CVersion;

// The update's own failures, beside the engine's result codes: no release
// selected, and a release FPGA the converter's definition lacks.
constexpr int kNoRelease = -40;
constexpr int kFPGANotDefined = -42;

// The flags and counters the update steps share with the window. Each is
// written by one step at a time and read by the GUI thread, hence atomics.
struct CUpdateFlags
{
    std::atomic<bool>& mUpdateInProgress;
    std::atomic<bool>& mReconnecting;
    std::atomic<bool>& mJobFailed;
    std::atomic<bool>& mForceUpdate;
    std::atomic<bool>& mCNCAppUpdated;
    // The controller image went in during this update (mCNCAppUpdated also
    // stands for an update that writes none): the converter may run it.
    std::atomic<bool>& mControllerImageWritten;
    std::atomic<uint32>& mUpdateCandidates;
    std::atomic<int32>& mLastError;
    // The failed step's outcome in words, why and what to do next; written
    // by that step and read by the clean-up step after it, so never by two
    // threads at once.
    CUpdateFailureText& mFailureOutcome;
    // On the protocol's clock, when the minutes the update was announced to
    // take are up: no image is waited for busy past it. 0: no such bound.
    std::atomic<int64>& mImageBusyDeadlineMs;
};

// What the update steps need of the window that runs them. Every call may
// come from a step's worker thread; whatever touches the window's own state
// is carried over to the GUI thread and waited for there.
class CUpdateOwnerIF
{
public:
    virtual ~CUpdateOwnerIF() = default;

    virtual CUpdateFlags& Flags() = 0;
    virtual CCmdEngine& Engine() = 0;
    virtual QString ResourcePath() const = 0;
    virtual int RunMode() const = 0;
    // The manufacturing workflow's step, which the window's panes also move.
    virtual int32 ManufacturingStep() = 0;
    // A copy of the selected release and the type its catalogue belongs to;
    // false when no release is selected. The reconnect replaces the window's
    // release, so the steps never keep a pointer to it.
    virtual bool GetRelease(CAssembly& release, int32& moduleType) = 0;
    // Lets go of the converter: engine disconnected, port closed.
    virtual void DisconnectEngine() = 0;
    // Whether a converter is connected, whether it is the one being updated
    // (same serial number), whether the updated one had no serial number set,
    // and the two numbers, for the traces.
    struct CReconnectState
    {
        bool mConnected = false;
        bool mSameSerial = false;
        bool mUpdateSerialUnset = false;
        QString mLastConnectedSerialNumber;
        QString mUpdateSerialNumber;
    };
    virtual CReconnectState GetReconnectState() = 0;
    // Starts a discovery of the converters there are, unless one runs: that
    // one finds the returning converter. False when one was running.
    virtual bool DiscoverModules() = 0;
    virtual void DumpDebugTxt() = 0;
    // The reconnect steps' one-second waits; tests put in a clock of their own.
    virtual void Wait(int ms) = 0;
    // True once the window is going away: the steps end at the next chance.
    virtual bool IsStopping() const = 0;
};

// The image at name under the resource folder, when it is a regular,
// non-empty file inside that folder: its path and size. Otherwise
// kImageStreamFailed (-12) and nothing is sent to the converter.
int CheckUpdateImage(const QString& resourcePath, const QString& name, QString& path, qint64& size);

// The path of the image an update of release writes first (the controller
// application's, or for fpgaOnly the first FPGA's) when no file is there:
// no firmware for this converter is installed. Empty when it is there.
QString MissingFirstUpdateImage(const QString& resourcePath, const CAssembly& release,
                                bool fpgaOnly);

// What every step of the update chain shares: its owner and the signals the
// window shows.
class UpdateStepThread : public QThread
{
    Q_OBJECT

public:
    explicit UpdateStepThread(CUpdateOwnerIF& owner, QObject* parent = nullptr);
    ~UpdateStepThread() override;

signals:
    void PostAppStatusMessage(const QString& message);
    void PostUpdateProgressMessage(const QString& message, int value);
    void ResetUpdateProgress(int progressMode);
    // What the converter is asked to do now, in words ("rewriting FPGA 1"),
    // for the line while it stays busy on it; empty while it is asked nothing.
    void ConverterDoing(const QString& doing);

protected:
    CUpdateOwnerIF& mOwner;
};

// Writes the release's controller-application image.
class UpdateCNCAppThread : public UpdateStepThread
{
    Q_OBJECT

public:
    using UpdateStepThread::UpdateStepThread;

signals:
    void PostUpdateNextThread();

protected:
    void run() override;
};

// Resets the converter and waits until the window has connected it again.
class ReconnectThread : public UpdateStepThread
{
    Q_OBJECT

public:
    using UpdateStepThread::UpdateStepThread;

signals:
    void PostUpdateNextThread();

protected:
    void run() override;
    // The FTDI-bridge variant freezes the bar and traces each wait.
    void Reconnect(int progressMode, bool traceWaits);
};

// The same for the ZEB-4K, whose converter sits behind an FTDI bridge.
class ReconnectThread_FTDI : public ReconnectThread
{
    Q_OBJECT

public:
    using ReconnectThread::ReconnectThread;

protected:
    void run() override;
};

// Writes the module-type header when the converter's blocks could not be read.
class SetConfigHeaderThread : public UpdateStepThread
{
    Q_OBJECT

public:
    using UpdateStepThread::UpdateStepThread;

signals:
    void PostUpdateNextThread();

protected:
    void run() override;
};

// Writes the FPGA and lookup-table images whose versions differ.
class UpdateFPGAThread : public UpdateStepThread
{
    Q_OBJECT

public:
    using UpdateStepThread::UpdateStepThread;

    // Packet size of the FPGA transfers; 0: the converter's own. Set by the
    // window before every update.
    std::atomic<uint16> mPacketSize{0};

signals:
    void PostUpdateNextThread();

protected:
    void run() override;

private:
    // What one run goes through: the release, the folder of its images, and
    // how many images of each kind it has sent, which the texts number.
    struct CReleaseImages
    {
        const CAssembly& mRelease;
        QString mRoot;
        int mFPGAs = 0;
        int mLUTs = 0;
        // The images that failed so far, in order.
        std::vector<CUpdateStepFailure> mFailures{};
    };
    // Sends an opened image to the converter: the engine's result.
    using ImageTransfer = std::function<int(std::istream& image, uint32 size)>;

    // Each returns false when the step ends there.
    // One FPGA of the release: its image when due, then its lookup tables.
    bool WriteFPGA(CReleaseImages& images, unsigned char id);
    // Its image; a converter that refused it is asked for the rest, one that
    // left it unanswered is not.
    bool WriteFPGAImage(CReleaseImages& images, unsigned char id);
    // The FPGA's tables whose versions differ, all of them when the FPGA was due.
    bool WriteLookupTables(CReleaseImages& images, unsigned char id, CFPGAInfo& fpga, bool fpgaDue);
    bool WriteLookupTable(CReleaseImages& images, unsigned char id, uint8 lutId,
                          CLookupTableData& lut, const CVersion& wanted);
    // The image name of the release for step, checked, opened and sent with
    // transfer, the page saying updating first: the result, and in failed the
    // exchange it failed on (none when nothing was sent).
    int SendImage(const CReleaseImages& images, const QString& name, const CUpdateStep& step,
                  const QString& updating, const ImageTransfer& transfer, CExchangeRecord& failed);
};

// Reports the outcome, clears the update state and rediscovers.
class UpdateCleanupThread : public UpdateStepThread
{
    Q_OBJECT

public:
    using UpdateStepThread::UpdateStepThread;

signals:
    void PostProgressValue(int percentValue);
    void StopUpdateTimer();
    void StartStatusTimer();
    // The outcome the page shows, for the status line too; emitted just
    // before the rediscovery is asked for, unless the window is closing.
    void ReportOutcome(const QString& outcome);

protected:
    void run() override;
};
