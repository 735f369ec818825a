/*
 * Moves LUT images between work files on disk and the converter's flash, each step being a job
 * whose Work runs on a thread the job owns. The jobs never call one another: bulk data passes
 * through the slot image and sector files, while the chain state carries the held-back header, the
 * slot written and the failure. A failure is recorded with Fail and the job returns, so later work
 * is skipped by testing mJobFailed on entry. The cleanup job makes no such early return and has to
 * run last, because it commits the write, clears the per-chain state and deletes the files the
 * others hand on.
 */
#include "lut/lutjobs.h"

#include "engine/cmdengine.h"
#include "lut/lutif.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

// The job's thread: no parent, so that it is in no object tree.
class CLutJob::Worker final : public QThread
{
public:
    // The job owns its worker through mWorker, so the reference kept here cannot outlive the job.
    explicit Worker(CLutJob& job) : mJob(job) {}
    const CLutJob& Job() const { return mJob; }

private:
    void run() override { mJob.Work(); }

    CLutJob& mJob;
};

// Handing out the half-built job is harmless here: the worker only stores the reference, and Work
// is not called until the thread is started.
CLutJob::CLutJob() : mWorker(std::make_unique<Worker>(*this)) {}

CLutJob::~CLutJob()
{
    // Destroying a QThread that still runs aborts the program, so the wait must come before
    // mWorker is released.
    mWorker->wait();
}

bool CLutJob::IsRunning() const
{
    return mWorker->isRunning();
}

void CLutJob::WaitForEnd() const
{
    mWorker->wait();
}

QThread* CLutJob::Thread() const
{
    return mWorker.get();
}

const CLutJob* CLutJob::OfThread(const QThread* thread)
{
    // The cast yields null both for a null thread and for a thread that is not a Worker, so
    // callers may pass any live thread.
    const auto* worker = dynamic_cast<const Worker*>(thread);
    return worker ? &worker->Job() : nullptr;
}

namespace LutFlash
{
QString WorkFolder(const CLutIF* lut)
{
    const QString folder =
        lut ? lut->WorkFolder() : QDir::homePath() + QStringLiteral("/Vyr Trimdeck");
    // Succeeds without change when the folder exists and makes missing parents too, so it can run
    // on each call.
    QDir().mkpath(folder);
    return folder;
}

QString SectorPath(const CLutIF* lut, int slot)
{
    return lut ? lut->SectorPath(slot)
               : WorkFolder(lut) + QStringLiteral("/sector%1.mem").arg(slot);
}

QString ImagePath(const CLutIF* lut)
{
    return lut ? lut->ImagePath() : WorkFolder(lut) + QStringLiteral("/vyrlut.mem");
}
} // namespace LutFlash

namespace
{
QString FlashFailureText(bool writing, uint32 address, int code)
{
    const QString text = writing
                             ? QStringLiteral("Writing the LUT to flash failed at address 0x%1 "
                                              "(error %2).")
                             : QStringLiteral("Reading the LUT from flash failed at address 0x%1 "
                                              "(error %2).");
    return text.arg(QString::number(address, 16).toUpper()).arg(code);
}

QString NoSlotText(int slot)
{
    return QStringLiteral("There is no LUT slot %1.").arg(slot);
}

constexpr int kPackets = CLutIF::kSlotSize / LutFlash::kChunkSize;
// Rounded up, so a packet holding the header's end and the table's start counts as a header packet
// and is held back with it.
constexpr int kHeaderPackets =
    (CLutIF::kHeaderSize + LutFlash::kChunkSize - 1) / LutFlash::kChunkSize;
constexpr int kTablePackets = kPackets - kHeaderPackets;

// The packet the upload writes n-th: the table's in address order, then the header's, the
// slot's first packet (its flags byte and the name's length) last of all.
int PacketSent(int n)
{
    // With 1,024 packets of which, say, 4 are header, n = 0 to 1019 gives packets 4 to 1023, n =
    // 1020 to 1022 gives 1 to 3, and n = 1023 gives 0. Each packet is sent exactly once.
    if (n < kTablePackets)
        return kHeaderPackets + n;
    if (n < kPackets - 1)
        return n - kTablePackets + 1;
    return 0;
}
} // namespace

void UploadLutThread::Work()
{
    CLutChainState& chain = mOwner.Chain();
    if (chain.mJobFailed)
        return;
    if (!LutFlash::IsSlot(mSlot))
    {
        chain.Fail(CCmdEngine::kProtocolFailure, NoSlotText(mSlot));
        return;
    }
    // One byte more than a slot is asked for, so an oversized file fails the size test below
    // instead of being cut to fit. A file that does not open leaves the image empty and is refused
    // by the same test.
    QFile file(mImagePath);
    QByteArray image;
    if (file.open(QIODevice::ReadOnly))
        image = file.read(CLutIF::kSlotSize + 1);
    // Closed so that the same object can be opened again at the end. ReadWrite does not truncate,
    // so the header written there at position 0 replaces only the leading bytes and leaves the
    // table in place.
    file.close();
    // The header the processing job held out of the work file; none: the file's own.
    const QByteArray header = chain.mImageHeader;
    const bool headerFits = header.isEmpty() || header.size() == CLutIF::kHeaderSize;
    // A short or missing image would leave the slot half erased and half stale: refuse it
    // before the erase.
    if (image.size() != CLutIF::kSlotSize || !headerFits)
    {
        QString text;
        const int code = LutResultMessage(kLutImageIncomplete, mImagePath, &text);
        chain.Fail(code, text);
        return;
    }
    // The sizes were found equal above, so the replacement shifts no table byte.
    if (!header.isEmpty())
        image.replace(0, CLutIF::kHeaderSize, header);
    CCmdEngine& engine = mOwner.Engine();
    // Flash programming only clears bits: over a slot that was not erased, the table and
    // its name would come out a mix of the old and the new.
    const uint32 erase = LutFlash::SlotEraseAddress(mSlot);
    // From here on the slot's old content is gone, which is why the slot number and the image are
    // checked first.
    const int erased = engine.PokeData(kSPIControl, 0, erase, LutFlash::kEraseCommand);
    if (erased != 0)
    {
        chain.Fail(erased, QStringLiteral("Erasing the LUT slot failed at address 0x%1 (error %2).")
                               .arg(QString::number(erase, 16).toUpper())
                               .arg(erased));
        return;
    }
    const uint32 start = LutFlash::SlotStart(mSlot);
    auto* bytes = reinterpret_cast<uint8*>(image.data());
    for (int n = 0; n < kPackets; ++n)
    {
        // The same offset serves the image and the flash, so sending packets out of order still
        // puts each at its own address.
        const int offset = PacketSent(n) * LutFlash::kChunkSize;
        const int result = engine.PokeDataBuffer(kSPIControl, 0, start + uint32(offset),
                                                 bytes + offset, LutFlash::kChunkSize);
        if (result != 0)
        {
            QString text = FlashFailureText(true, start + uint32(offset), result);
            // Only the first packet's own answer leaves open whether the slot took it.
            if (n < kPackets - 1)
                text += QStringLiteral(" %1 holds no LUT now.").arg(CLutIF::SlotLabel(mSlot));
            chain.Fail(result, text);
            return;
        }
        // Runs from just above 0 to 1, not to 100: after 512 of 1,024 packets it is 0.5.
        emit WriteLutProgress(double(n + 1) * LutFlash::kChunkSize / CLutIF::kSlotSize);
    }
    // Set only once each packet has been accepted; the cleanup job uses it to know which slot to
    // erase if the commit fails.
    chain.mWrittenSlot = mSlot;
    // The work file names the table only now that the converter holds it whole. It goes
    // at the chain's end, so a failure here costs nothing.
    if (!header.isEmpty() && file.open(QIODevice::ReadWrite))
        file.write(header);
}

void ProcessLutThread::Work()
{
    CLutChainState& chain = mOwner.Chain();
    if (chain.mJobFailed)
        return;
    CLutIF* lut = mOwner.LutIF();
    if (!lut)
    {
        QString text;
        const int code = LutResultMessage(nullptr, &text);
        chain.Fail(code, text);
        return;
    }
    bool ok = false;
    if (chain.mLutWriteInProgress)
    {
        emit WriteLutProgress(0.0);
        // The header is kept apart from the image file and passed on through the chain, even when
        // loading fails; the upload then stops on mJobFailed before using it.
        ok = lut->LoadLutFile(mFiles, mLoadSlot, CLutIF::Header::kHeldBack);
        chain.mImageHeader = lut->HeldHeader();
    }
    else if (chain.mLutReadInProgress)
    {
        emit ReadLutProgress(0.0);
        ok = lut->SaveLutFile(mSaveSlot, chain.mLutReadTargetPath);
    }
    else
        return;
    if (!ok)
    {
        QString text;
        const int code = LutResultMessage(lut, &text);
        chain.Fail(code, text);
    }
}

void SaveLutThread::Work()
{
    CLutChainState& chain = mOwner.Chain();
    if (chain.mJobFailed)
        return;
    CCmdEngine& engine = mOwner.Engine();
    // Slots are checked and read one after another, so a bad number or a fault leaves the sector
    // files of earlier slots behind, and perhaps a partial one, until the cleanup job removes
    // them.
    for (int slot : mSlots)
    {
        if (!LutFlash::IsSlot(slot))
        {
            chain.Fail(CCmdEngine::kProtocolFailure, NoSlotText(slot));
            return;
        }
        const QString path = LutFlash::SectorPath(mOwner.LutIF(), slot);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        {
            QString text;
            const int code = LutResultMessage(kLutFileWriteError, path, &text);
            chain.Fail(code, text);
            return;
        }
        const uint32 start = LutFlash::SlotStart(slot);
        constexpr int kChunks = CLutIF::kSlotSize / LutFlash::kChunkSize;
        for (int i = 0; i < kChunks; ++i)
        {
            uint8 buffer[LutFlash::kChunkSize] = {};
            const uint32 address = start + uint32(i * LutFlash::kChunkSize);
            const int result =
                engine.PeekDataBuffer(kSPIControl, 0, address, buffer, LutFlash::kChunkSize);
            if (result != 0)
            {
                chain.Fail(result, FlashFailureText(false, address, result));
                return;
            }
            if (file.write(reinterpret_cast<const char*>(buffer), LutFlash::kChunkSize) !=
                LutFlash::kChunkSize)
            {
                QString text;
                const int code = LutResultMessage(kLutFileWriteError, path, &text);
                chain.Fail(code, text);
                return;
            }
            // Counts within the current slot, so with several slots it starts over for each.
            emit ReadLutProgress(double((i + 1) * LutFlash::kChunkSize) / CLutIF::kSlotSize);
        }
        // QFile buffers writes, so a full disk may show only here. Without this test the error
        // would be lost when the file closes at the end of the loop body.
        if (!file.flush())
        {
            QString text;
            const int code = LutResultMessage(kLutFileWriteError, path, &text);
            chain.Fail(code, text);
            return;
        }
    }
}

// Polls until all the given bits are set together: for 0x05 a value of 0x04 keeps waiting, while
// 0x15 passes. The register is read before the clock is checked, so even a wait of 0 ms reads
// once. On kFailed, code holds the engine's error; on kRanOut it is still kOk, and the caller has
// to supply one.
LutCleanupThread::Wait LutCleanupThread::WaitForCommitBits(uint8 bits, int& code)
{
    CCmdEngine& engine = mOwner.Engine();
    QElapsedTimer clock;
    clock.start();
    for (;;)
    {
        uint8 value = 0;
        code = engine.PeekData(kSPIControl, 0, LutFlash::kCommitRegister, value);
        if (code != CCmdEngine::kOk)
            return Wait::kFailed;
        if ((value & bits) == bits)
            return Wait::kSeen;
        if (clock.elapsed() >= mCommitWaitMs)
            return Wait::kRanOut;
        QThread::msleep(ulong(mCommitPollMs));
    }
}

bool LutCleanupThread::CommitHandshake(int& code, QString& text)
{
    CCmdEngine& engine = mOwner.Engine();
    // Judges the engine's most recent exchange, so it has to run before anything else is sent, the
    // erase that follows a failed commit included.
    const auto failed = [&]
    {
        text = engine.mProtocol.LastExchange().Refused()
                   ? QStringLiteral("The converter refused the LUT commit.")
                   : QStringLiteral("The converter did not answer the LUT commit.");
        return false;
    };
    const auto wait = [&](uint8 bits)
    {
        switch (WaitForCommitBits(bits, code))
        {
        case Wait::kSeen:
            return true;
        case Wait::kRanOut:
            // The last read succeeded, so code would otherwise report success for a failed commit.
            code = CCmdEngine::kTimedOut;
            text = QStringLiteral("LUT commit timed out.");
            return false;
        case Wait::kFailed:
            break;
        }
        return failed();
    };
    if (!wait(LutFlash::kCommitReadyBits))
        return false;
    // The request is raised and then dropped again in the same register. The done bit is awaited
    // only after both writes have been accepted.
    for (const uint8 value : {LutFlash::kCommitRequest, uint8(0x00)})
    {
        code = engine.PokeData(kSPIControl, 0, LutFlash::kCommitRegister, value);
        if (code != CCmdEngine::kOk)
            return failed();
    }
    return wait(LutFlash::kCommitDoneBit);
}

// Sends the erase only for a valid slot. With -1, meaning nothing was written whole, it sends
// nothing, records nothing and returns the "not known" text.
QString LutCleanupThread::EraseUncommitted(int slot)
{
    const QString label = CLutIF::SlotLabel(slot);
    if (LutFlash::IsSlot(slot) &&
        mOwner.Engine().PokeData(kSPIControl, 0, LutFlash::SlotEraseAddress(slot),
                                 LutFlash::kEraseCommand) == CCmdEngine::kOk)
        return QStringLiteral("%1 holds no LUT now.").arg(label);
    // Records the slot only when its erase failed, so the starter is never left an invalid number
    // to erase.
    if (LutFlash::IsSlot(slot))
        mOwner.Chain().mUnerasedSlot = slot;
    return QStringLiteral("Whether %1 holds the LUT is not known.").arg(label);
}

void LutCleanupThread::Work()
{
    CLutChainState& chain = mOwner.Chain();
    const CLutIF* lut = mOwner.LutIF();
    LutFlash::WorkFolder(lut); // made again when missing
    int code = CCmdEngine::kOk;
    QString text;
    // The order of the tests matters: no commit is sent after a failed job or during a read-back.
    // The erase reads mWrittenSlot, so this has to come before the reset below.
    if (!chain.mJobFailed && chain.mLutWriteInProgress && !CommitHandshake(code, text))
        chain.Fail(code, text + QLatin1Char(' ') + EraseUncommitted(chain.mWrittenSlot));
    // Cleared so that a later chain neither writes this header over its own image nor erases this
    // slot.
    chain.mImageHeader.clear();
    chain.mWrittenSlot = -1;
    QFile::remove(LutFlash::ImagePath(lut));
    // Removes the files of all slots, whichever were read; removing one that does not exist merely
    // returns false.
    for (int slot = 0; slot < LutFlash::kSlotCount; ++slot)
        QFile::remove(LutFlash::SectorPath(lut, slot));
    if (chain.mLutWriteInProgress)
        emit CloseWriteLutProgress();
    else
        emit CloseReadLutProgress();
}
