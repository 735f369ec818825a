// The LUT transfer chains against the simulated DYE-BIN flash: what a write leaves in the
// slot, what a read-back gives, and how each kind of failure ends the chain.
#include "luttestutil.h"

#include "dyebinsim.h"
#include "lut/lutjobs.h"
#include "engine/cmdengine.h"
#include "simconverter.h"
#include "simmodels.h"
#include "simseriallink.h"
#include "testhost.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace
{
class LutJobsTest : public LutTest, public CLutJobOwnerIF
{
public:
    void SetUp() override
    {
        LutTest::SetUp();
        mConverter.SetModuleTypeID(kDyeBinModuleType);
        ASSERT_TRUE(AttachSimModel(mConverter, kDyeBinModuleType));
        mLink = new CSimSerialLink(mConverter);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mHost);
        mLink->OpenSerialPort(0);
        mCleanup.mCommitWaitMs = 200;
        mCleanup.mCommitPollMs = 1;
        QObject::connect(
            &mUpload, &UploadLutThread::WriteLutProgress, &mUpload,
            [this](double p) { mProgress.push_back(p); }, Qt::DirectConnection);
        QObject::connect(
            &mProcess, &ProcessLutThread::WriteLutProgress, &mProcess,
            [this](double p) { mProgress.push_back(p); }, Qt::DirectConnection);
        QObject::connect(
            &mProcess, &ProcessLutThread::ReadLutProgress, &mProcess,
            [this](double p) { mProgress.push_back(p); }, Qt::DirectConnection);
        QObject::connect(
            &mSave, &SaveLutThread::ReadLutProgress, &mSave,
            [this](double p) { mProgress.push_back(p); }, Qt::DirectConnection);
        QObject::connect(
            &mCleanup, &LutCleanupThread::CloseWriteLutProgress, &mCleanup,
            [this] { ++mWriteClosed; }, Qt::DirectConnection);
        QObject::connect(
            &mCleanup, &LutCleanupThread::CloseReadLutProgress, &mCleanup,
            [this] { ++mReadClosed; }, Qt::DirectConnection);
    }

    CLutChainState& Chain() override { return mChain; }
    CCmdEngine& Engine() override { return *mEngine; }
    CLutIF* LutIF() override { return mLut.get(); }

    static void Run(const std::vector<QThread*>& jobs)
    {
        for (QThread* job : jobs)
        {
            job->start();
            job->wait();
        }
    }

    void Write(const QString& file, int slot)
    {
        mChain.mJobFailed = false;
        mChain.mLutWriteInProgress = true;
        mChain.mLutReadInProgress = false;
        mProgress.clear();
        QStringList files{QString(), QString(), QString(), QString()};
        files[slot] = file;
        mProcess.mFiles = files;
        mProcess.mLoadSlot = slot;
        mUpload.mImagePath = mLut->ImagePath();
        mUpload.mSlot = slot;
        Run({&mProcess, &mUpload, &mCleanup});
    }

    void Read(int slot, const QString& target)
    {
        mChain.mJobFailed = false;
        mChain.mLutWriteInProgress = false;
        mChain.mLutReadInProgress = true;
        mChain.mLutReadTargetPath = target;
        mProgress.clear();
        mSave.mSlots = {slot};
        mProcess.mSaveSlot = slot;
        Run({&mSave, &mProcess, &mCleanup});
    }

    // The image CLutIF makes of a file, as the converter should hold it.
    QByteArray ImageOf(const QString& file, int slot)
    {
        CLutIF lut;
        QStringList files{QString(), QString(), QString(), QString()};
        files[slot] = file;
        EXPECT_TRUE(lut.LoadLutFile(files, slot));
        const QByteArray image = ReadAll(lut.ImagePath());
        QFile::remove(lut.ImagePath());
        return image;
    }

    QByteArray Slot(int slot) const
    {
        const std::vector<uint8> bytes = DyeBinSimSlot(mConverter, slot);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    }

    QStringList WorkFiles() const
    {
        return QDir(mLut->WorkFolder()).entryList({QStringLiteral("*.mem")}, QDir::Files);
    }

    QString SampleFile(int slot)
    {
        if (CLutIF::IsSlot3D(slot))
            return WriteInput(QStringLiteral("Look%1.cube").arg(slot),
                              CubeText3D(MakeTable3D(17, 4095, unsigned(slot + 3)), false));
        return WriteInput(QStringLiteral("Curve%1.txt").arg(slot),
                          Lines1D(MakeTable1D(1024, 1023, unsigned(slot + 3)), false));
    }

    CSimConverter mConverter;
    CSimSerialLink* mLink = nullptr; // owned by the engine
    CNullReport mReport;
    CFakeHost mHost;
    std::unique_ptr<CCmdEngine> mEngine;
    CLutChainState mChain;
    UploadLutThread mUpload{*this};
    ProcessLutThread mProcess{*this};
    SaveLutThread mSave{*this};
    LutCleanupThread mCleanup{*this};
    std::vector<double> mProgress;
    int mWriteClosed = 0;
    int mReadClosed = 0;
};

TEST_F(LutJobsTest, EachSlotTakesItsImageByteExactAndReadsBackTheSameTable)
{
    const QByteArray erased(CLutIF::kSlotSize, char(0xFF));
    for (int slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE(slot);
        const QString file = SampleFile(slot);
        const QByteArray image = ImageOf(file, slot);
        ASSERT_EQ(image.size(), CLutIF::kSlotSize);

        Write(file, slot);
        ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();
        EXPECT_EQ(Slot(slot), image);
        for (int other = slot + 1; other < 4; ++other)
            EXPECT_EQ(Slot(other), erased) << "slot " << other;
        EXPECT_EQ(DyeBinSimCommits(mConverter), slot + 1);
        ASSERT_EQ(mProgress.size(), 1025u);
        EXPECT_EQ(mProgress.front(), 0.0);
        EXPECT_EQ(mProgress[1], 1.0 / 1024);
        EXPECT_EQ(mProgress.back(), 1.0);
        EXPECT_EQ(mWriteClosed, slot + 1);
        EXPECT_TRUE(WorkFiles().isEmpty());

        const QString target = OutputPath(QFileInfo(file).fileName());
        Read(slot, target);
        ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();
        EXPECT_EQ(ImageOf(target, slot), image);
        ASSERT_EQ(mProgress.size(), 1025u);
        EXPECT_EQ(mProgress[1022], 1023.0 / 1024);
        EXPECT_EQ(mProgress[1023], 1.0);
        EXPECT_EQ(mProgress[1024], 0.0); // the conversion's start after the last read
        EXPECT_EQ(mReadClosed, slot + 1);
        EXPECT_EQ(DyeBinSimCommits(mConverter), slot + 1); // a read-back commits nothing
        EXPECT_TRUE(WorkFiles().isEmpty());
    }
}

TEST_F(LutJobsTest, AFailedWriteEndsWithItsMessageTheWorkFilesGoneAndTheSlotUncommitted)
{
    struct Case
    {
        const char* name;
        std::function<void(LutJobsTest&, QString&)> arrange;
        int code;
        QString text; // a part of the message
        bool erased;  // the slot was erased and not written whole
    };
    const std::vector<Case> cases = {
        {"file does not convert",
         [](LutJobsTest& t, QString& file)
         { file = t.WriteInput(QStringLiteral("bad.cube"), "LUT_3D_SIZE 17\n0 0\n"); },
         kLutMissingEntries, QStringLiteral("Lut File missing entries"), false},
        {"fifth chunk refused",
         [](LutJobsTest& t, QString&)
         {
             // the erase request and four chunks go through
             t.mConverter.AddFault(
                 CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 1, 5));
         },
         0, QStringLiteral("Writing the LUT to flash failed at address 0x60080"), true},
        {"never ready",
         [](LutJobsTest& t, QString&)
         { DyeBinSimSetCommit(t.mConverter, DyeBinCommit::kNeverReady); },
         CCmdEngine::kTimedOut, QStringLiteral("LUT commit timed out."), false},
        {"never done",
         [](LutJobsTest& t, QString&)
         { DyeBinSimSetCommit(t.mConverter, DyeBinCommit::kNeverDone); },
         CCmdEngine::kTimedOut, QStringLiteral("LUT commit timed out."), false},
        {"converter vanishes", [](LutJobsTest& t, QString&) { t.mConverter.VanishAfter(100); }, 0,
         QStringLiteral("Writing the LUT to flash failed at address 0x60"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConverter.ClearFaults();
        mConverter.SetVanished(false);
        DyeBinSimSetCommit(mConverter, DyeBinCommit::kNormal);
        const int commits = DyeBinSimCommits(mConverter);
        QString file = SampleFile(0);
        c.arrange(*this, file);
        const int closed = mWriteClosed;
        mProgress.clear();
        Write(file, 0);
        EXPECT_TRUE(mChain.mJobFailed);
        if (c.code != 0)
        {
            EXPECT_EQ(mChain.mLastError, c.code);
        }
        else
        {
            EXPECT_LT(mChain.mLastError, 0);
        }
        EXPECT_TRUE(mChain.mLastErrorText.contains(c.text)) << mChain.mLastErrorText.toStdString();
        EXPECT_EQ(DyeBinSimCommits(mConverter), commits);
        EXPECT_EQ(mWriteClosed, closed + 1);
        EXPECT_TRUE(WorkFiles().isEmpty());
        if (QString(c.name) == QLatin1String("fifth chunk refused"))
        {
            EXPECT_EQ(mProgress.size(), 5u); // 0.0 and four chunks
        }
    }
}

TEST_F(LutJobsTest, UploadRefusesAShortImageAndAMissingSlotBeforeErasing)
{
    const QString file = SampleFile(1);
    Write(file, 1);
    ASSERT_FALSE(mChain.mJobFailed);
    const QByteArray written = Slot(1);

    struct Case
    {
        int slot;
        int imageSize;
        int code;
    };
    for (const Case& c :
         {Case{1, 100, kLutImageIncomplete}, Case{1, CLutIF::kSlotSize + 1, kLutImageIncomplete},
          Case{7, CLutIF::kSlotSize, CCmdEngine::kProtocolFailure},
          Case{-1, CLutIF::kSlotSize, CCmdEngine::kProtocolFailure}})
    {
        SCOPED_TRACE(c.slot);
        WriteAll(mLut->ImagePath(), QByteArray(c.imageSize, 0));
        mChain.mJobFailed = false;
        mUpload.mImagePath = mLut->ImagePath();
        mUpload.mSlot = c.slot;
        Run({&mUpload});
        EXPECT_TRUE(mChain.mJobFailed);
        EXPECT_EQ(mChain.mLastError, c.code);
        EXPECT_EQ(Slot(1), written);
        EXPECT_EQ(Slot(0), QByteArray(CLutIF::kSlotSize, char(0xFF)));
    }
}

TEST_F(LutJobsTest, ReadBackFailuresGiveTheLibraryTextAndNoFile)
{
    // An erased slot holds no table.
    const QString target = OutputPath(QStringLiteral("empty.cube"));
    Read(2, target);
    EXPECT_TRUE(mChain.mJobFailed);
    EXPECT_EQ(mChain.mLastError, kLutSlotEmpty);
    QString expected;
    LutResultMessage(kLutSlotEmpty, QString(), &expected);
    EXPECT_TRUE(mChain.mLastErrorText.endsWith(expected.mid(expected.indexOf('\n'))));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(WorkFiles().isEmpty());

    // A sector file that cannot be made names the file.
    const QString sector = mLut->SectorPath(3);
    QDir().mkpath(sector);
    Read(3, OutputPath(QStringLiteral("x.txt")));
    EXPECT_EQ(mChain.mLastError, kLutFileWriteError);
    EXPECT_TRUE(mChain.mLastErrorText.contains(sector));
    EXPECT_EQ(mReadClosed, 2);
    QDir().rmdir(sector);
}
} // namespace
