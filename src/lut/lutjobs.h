#pragma once

// The worker jobs that move a LUT between a text file and a slot in the DYE-BIN's flash.
// A write runs ProcessLutThread, UploadLutThread and LutCleanupThread; a read-back runs
// SaveLutThread, ProcessLutThread and LutCleanupThread. The jobs run one at a time on the
// window's job queue and are then the only users of the engine and of the CLutIF.
#include "base/vyrtypes.h"
#include "lut/lutresult.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CCmdEngine;
class CLutIF;
class QThread;

// The state one chain shares between its jobs and the starter. The starter fills it before
// the first job starts and reads it after the cleanup job's closing signal.
struct CLutChainState
{
    // Set by the first failing job; the jobs after it (but the cleanup) do nothing.
    std::atomic<bool> mJobFailed{false};
    int mLastError = 0;
    QString mLastErrorText;
    std::atomic<bool> mLutWriteInProgress{false};
    std::atomic<bool> mLutReadInProgress{false};
    // The text file a read-back writes.
    QString mLutReadTargetPath;
    // A write's image header (flags, name length, name), held out of the work file by the
    // processing job; the upload writes it last. Empty: the work file's image is whole.
    QByteArray mImageHeader;
    // The slot the upload wrote whole, for the commit that ends the write; -1 before.
    int mWrittenSlot = -1;
    // A slot written whole whose commit failed and whose erase did not go either: it may
    // hold a table the converter was never told to take. Left for the starter to erase;
    // -1 when none.
    int mUnerasedSlot = -1;

    void Fail(int code, const QString& text)
    {
        mLastError = code;
        mLastErrorText = text;
        mJobFailed = true;
    }
};

// What the jobs need of the panel that owns them. The engine is the jobs'
// alone while they run: only they may ask for it (the window gives the
// panel an owner, ModelPanel::LutJobOwner).
class CLutJobOwnerIF
{
public:
    virtual ~CLutJobOwnerIF() = default;
    virtual CLutChainState& Chain() = 0;
    // Null when the program has no LUT interface.
    virtual CLutIF* LutIF() = 0;

private:
    friend class UploadLutThread;
    friend class ProcessLutThread;
    friend class SaveLutThread;
    friend class LutCleanupThread;
    virtual CCmdEngine& Engine() = 0;
};

// A job that owns the link while its work runs, on a thread of its own. Only the window's
// job queue starts one (MainWindow::StartJobs, which a panel reaches through
// ModelPanel::StartJobs): the queue first writes the changes waiting for their pause,
// keeps the status poll and the device selector off the link and watches the job. Started
// by anyone else, a job would write the converter's flash beside the poll with changes
// still pending. Its work is private: a subclass may give work of its own but cannot call a
// job's, and its thread is no child of the job's, so that no search of an object tree finds
// it.
class CLutJob : public QObject
{
    Q_OBJECT

public:
    // Waits for the work: its owner waits first, as the work reads the job's members.
    ~CLutJob() override;

    bool IsRunning() const;
    // Blocks until the work has ended; at once when it does not run.
    void WaitForEnd() const;

    // What the job asks of the converter, in words, for the line that names a
    // converter keeping the job's exchange waiting busy ("writing 3D-LUT Slot A");
    // empty: not named. The starter sets it before the job starts. GUI thread.
    QString mConverterDoing;

protected:
    CLutJob();

private:
    friend class MainWindow;
    friend class CLutJobProbe; // the tests run a job on their own
    class Worker;

    // The thread the work runs on, for the queue to start and follow to its end.
    QThread* Thread() const;
    // The job whose work runs on thread; null for any other thread.
    static const CLutJob* OfThread(const QThread* thread);
    virtual void Work() = 0;

    const std::unique_ptr<Worker> mWorker;
};

namespace LutFlash
{
constexpr int kSlotCount = 4;
constexpr uint32 kFlashStart = 0x60000;
constexpr uint32 kEraseRequest = 0xA0100;
constexpr uint32 kEraseAll = 0x80100;
constexpr uint32 kSlotStride = 0x8000;
constexpr uint8 kEraseCommand = 0x81;
constexpr int kChunkSize = 32;
constexpr uint8 kCommitRegister = 37;
constexpr uint8 kCommitReadyBits = 0x05;
constexpr uint8 kCommitDoneBit = 0x10;
constexpr uint8 kCommitRequest = 0x80;

inline bool IsSlot(int slot)
{
    return slot >= 0 && slot < kSlotCount;
}
inline uint32 SlotStart(int slot)
{
    return kFlashStart + uint32(slot) * kSlotStride;
}
inline uint32 SlotEraseAddress(int slot)
{
    return kEraseRequest + uint32(slot) * kSlotStride;
}
// "<home>/Vyr Trimdeck", made when missing; the LUT interface's own when there is one.
QString WorkFolder(const CLutIF* lut);
QString SectorPath(const CLutIF* lut, int slot);
QString ImagePath(const CLutIF* lut);
} // namespace LutFlash

// The slot image file ("vyrlut.mem") into the flash slot: erase, then 1,024 writes of 32 bytes,
// the table's first and the header's last, the slot's first packet (its flags byte) last of all.
// Until that one is in, the slot's first byte reads erased and the slot holds no table: a write
// cut short by a fault, a kill or a pulled cable never leaves a name on a table not written whole.
class UploadLutThread : public CLutJob
{
    Q_OBJECT

public:
    explicit UploadLutThread(CLutJobOwnerIF& owner) : mOwner(owner) {}

    QString mImagePath;
    int mSlot = 0;

signals:
    void WriteLutProgress(double percent);

private:
    void Work() override;

    CLutJobOwnerIF& mOwner;
};

// The LUT text file into the slot image (write), or the sector file into the text file
// (read-back), through the CLutIF.
class ProcessLutThread : public CLutJob
{
    Q_OBJECT

public:
    explicit ProcessLutThread(CLutJobOwnerIF& owner) : mOwner(owner) {}

    QStringList mFiles;
    int mLoadSlot = 0;
    int mSaveSlot = 0;

signals:
    void ReadLutProgress(double percent);
    void WriteLutProgress(double percent);

private:
    void Work() override;

    CLutJobOwnerIF& mOwner;
};

// The flash slot into its sector file ("sector<n>.mem"), 1,024 reads of 32 bytes.
class SaveLutThread : public CLutJob
{
    Q_OBJECT

public:
    explicit SaveLutThread(CLutJobOwnerIF& owner) : mOwner(owner) {}

    QList<int> mSlots;

signals:
    void ReadLutProgress(double percent);

private:
    void Work() override;

    CLutJobOwnerIF& mOwner;
};

// Ends a chain: the commit handshake after a successful write, the work files removed, the
// closing signal. Its closing signal is its last act, so it reaches the owner before the
// queue hears of the job's end.
class LutCleanupThread : public CLutJob
{
    Q_OBJECT

public:
    explicit LutCleanupThread(CLutJobOwnerIF& owner) : mOwner(owner) {}

    // How long each of the handshake's two waits lasts at most, and the pause between reads.
    int mCommitWaitMs = 10000;
    int mCommitPollMs = 10;

signals:
    void CloseReadLutProgress();
    void CloseWriteLutProgress();

private:
    void Work() override;

    enum class Wait
    {
        kSeen,   // the bits are set
        kRanOut, // the converter answered, without them, for the whole wait
        kFailed, // a read the converter refused or left unanswered
    };
    // False when the converter did not commit: code and text say why, each exchange judged
    // as every exchange is (refused, not answering), and a wait that ran out as timed out.
    bool CommitHandshake(int& code, QString& text);
    Wait WaitForCommitBits(uint8 bits, int& code);
    // A slot whose commit was not taken keeps no table and no name, as one whose write was
    // cut short: erased. What the slot holds now, for the error box.
    QString EraseUncommitted(int slot);

    CLutJobOwnerIF& mOwner;
};
