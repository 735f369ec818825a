// The LUT transfer chains against the simulated DYE-BIN flash: what a write leaves in the
// slot, what a read-back gives, and how each kind of failure ends the chain.
#include "luttestutil.h"

#include "dyebinsim.h"
#include "engine/cmdengine.h"
#include "lut/lutjobs.h"
#include "simconverter.h"
#include "simmodels.h"
#include "simseriallink.h"
#include "testhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <memory>
#include <vector>

// The tests' way to run a job, which only the window's queue starts in the program: on its
// thread, waited for to its end.
class CLutJobProbe
{
public:
    static QThread* Thread(const CLutJob& job) { return job.Thread(); }
    // Blocks until the job's thread has finished, without running the caller's event loop. A
    // signal queued to the test's thread would not arrive before the checks, which is why SetUp
    // connects directly.
    static void Run(CLutJob& job)
    {
        job.Thread()->start();
        job.Thread()->wait();
    }
};

namespace
{
// The fixture is itself the owner that the four jobs are built with, so they reach the chain
// state, the engine and the LUT object through it. The simulated converter sits behind the
// engine's serial link, and the tests look at its flash directly.
class LutJobsTest : public LutTest, public CLutJobOwnerIF
{
public:
    void SetUp() override
    {
        LutTest::SetUp();
        mConverter.SetModuleTypeID(kDyeBinModuleType);
        // A failed attach returns from SetUp here, and googletest then skips the test body, so no
        // job runs while mEngine is still null.
        ASSERT_TRUE(AttachSimModel(mConverter, kDyeBinModuleType));
        mLink = new CSimSerialLink(mConverter);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mHost);
        mLink->OpenSerialPort(0);
        // In the failure test some commits never become ready or never end, and each must use up
        // this wait before its chain stops, so it is kept short.
        mCleanup.mCommitWaitMs = 200;
        mCleanup.mCommitPollMs = 1;
        // Direct connections run these lambdas on the job's own thread at the moment of the
        // signal. They need no lock, because the test's thread is waiting in Run meanwhile and the
        // jobs run one after another.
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
        // Write and Read do not reset the two counts, so a test compares them with the number of
        // chains it has run so far.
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

    // Starts each job after the one before has ended and goes on through the list after a failure,
    // so the cleanup at the end of a chain still gets its turn.
    static void Run(const std::vector<CLutJob*>& jobs)
    {
        for (CLutJob* job : jobs)
            CLutJobProbe::Run(*job);
    }

    // Converts the file into the work image, sends that image to the slot, then lets the cleanup
    // commit it and delete the work files.
    void Write(const QString& file, int slot)
    {
        // Clears the failure of an earlier chain. The error code and text are not cleared, so they
        // count only while mJobFailed is set.
        mChain.mJobFailed = false;
        // The pair tells the cleanup which signal to end with: CloseWriteLutProgress after a
        // write, CloseReadLutProgress after a read.
        mChain.mLutWriteInProgress = true;
        mChain.mLutReadInProgress = false;
        mProgress.clear();
        // One entry per slot, the others left empty, since LoadLutFile adds an image for every
        // entry that names a file. For slot 2 the list is empty, empty, file, empty, and the work
        // file holds exactly one image.
        QStringList files{QString(), QString(), QString(), QString()};
        files[slot] = file;
        mProcess.mFiles = files;
        mProcess.mLoadSlot = slot;
        // The path is known before the image exists. mProcess writes the file there, so it has to
        // run ahead of mUpload.
        mUpload.mImagePath = mLut->ImagePath();
        mUpload.mSlot = slot;
        Run({&mProcess, &mUpload, &mCleanup});
    }

    // The reverse chain: mSave reads the slot out of the flash, mProcess turns what was read into
    // a text file at the target, and the cleanup ends it.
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
        // This second CLutIF works in the same folder as mLut and writes the same image path. Call
        // the helper before a chain starts or after it has ended, or it would overwrite the
        // chain's work file.
        CLutIF lut;
        QStringList files{QString(), QString(), QString(), QString()};
        files[slot] = file;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(lut.LoadLutFile(files, slot));
        const QByteArray image = ReadAll(lut.ImagePath());
        // Left in place, the image would turn up in WorkFiles and fail the checks that a chain has
        // cleaned up after itself.
        QFile::remove(lut.ImagePath());
        return image;
    }

    QByteArray Slot(int slot) const
    {
        // The return value copies these bytes, so a test can keep it and compare it with the slot
        // later on.
        const std::vector<uint8> bytes = DyeBinSimSlot(mConverter, slot);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    }

    QStringList WorkFiles() const
    {
        // The image and the sector files both end in .mem, so an empty list means that neither
        // kind is left.
        return QDir(mLut->WorkFolder()).entryList({QStringLiteral("*.mem")}, QDir::Files);
    }

    // Slots 0 and 2 get a 17-point cube, slots 1 and 3 a curve of 1,024 entries. The slot is part
    // of the file name, as in Look0.cube or Curve1.txt, and the image carries that name, so no two
    // slots are given the same image.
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
    // Declared after the converter, the report and the host that it works with, so that it is
    // destroyed before them.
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
        // Made before Write, as it uses and then deletes the chain's own work file.
        const QByteArray image = ImageOf(file, slot);
        ASSERT_EQ(image.size(), CLutIF::kSlotSize);

        Write(file, slot);
        ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();
        EXPECT_EQ(Slot(slot), image);
        // The slots are filled from 0 up, so those above the current one must still be erased. A
        // write that ran over the end of its slot would show here.
        for (int other = slot + 1; other < 4; ++other)
            EXPECT_EQ(Slot(other), erased) << "slot " << other;
        EXPECT_EQ(DyeBinSimCommits(mConverter), slot + 1);
        // One 0.0 at the start and a step for each of the 1,024 packets of 32 bytes. The steps are
        // multiples of 1/1024, which a double holds exactly, so they are compared without a
        // tolerance.
        ASSERT_EQ(mProgress.size(), 1025u);
        EXPECT_EQ(mProgress.front(), 0.0);
        EXPECT_EQ(mProgress[1], 1.0 / 1024);
        EXPECT_EQ(mProgress.back(), 1.0);
        EXPECT_EQ(mWriteClosed, slot + 1);
        EXPECT_TRUE(WorkFiles().isEmpty());

        // The same file name in another folder: the image carries the name, so a target called
        // something else would give a different image below.
        const QString target = OutputPath(QFileInfo(file).fileName());
        Read(slot, target);
        ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();
        EXPECT_EQ(ImageOf(target, slot), image);
        // A read has no 0.0 ahead of its steps, so step n stands at index n - 1: the 1,023rd at
        // 1022 and the last at 1023.
        ASSERT_EQ(mProgress.size(), 1025u);
        EXPECT_EQ(mProgress[1022], 1023.0 / 1024);
        EXPECT_EQ(mProgress[1023], 1.0);
        EXPECT_EQ(mProgress[1024], 0.0); // the conversion's start after the last read
        EXPECT_EQ(mReadClosed, slot + 1);
        EXPECT_EQ(DyeBinSimCommits(mConverter), slot + 1); // a read-back commits nothing
        EXPECT_TRUE(WorkFiles().isEmpty());
    }
}

// The slot's name goes in last, once every packet of the table was taken: until then the
// slot's first byte reads erased, which says it holds no table, and the work file, which
// mirrors the slot, names none either. A write cut short at any packet (a fault, a kill, a
// pulled cable) leaves no name on a table not written whole.
TEST_F(LutJobsTest, TheNameGoesInOnceTheWholeTableIsIn)
{
    const QString file = SampleFile(0);
    const QByteArray image = ImageOf(file, 0);
    const uint32 start = LutFlash::SlotStart(0);
    struct Packet
    {
        uint32 address;
        uint8 flags;      // the slot's first byte as the packet goes in
        QString fileName; // the work file's, as the packet goes
    };
    std::vector<Packet> packets;
    mConverter.SetRegisterWriteHook(
        [&](CSimConverter& c, uint8, uint8, uint32 address, uint32)
        {
            // The erase request goes to an address outside the slot, so it is not taken for a
            // packet.
            if (address < start || address >= start + CLutIF::kSlotSize)
                return;
            // Opened anew for each packet, because the file changes while the upload runs.
            QFile work(mLut->ImagePath());
            const QByteArray header =
                work.open(QIODevice::ReadOnly) ? work.read(CLutIF::kHeaderSize) : QByteArray();
            packets.push_back(
                {address, c.Register(kSPIControl, 0, start), CLutIF::SlotNameFromImage(header)});
        });
    mChain.mJobFailed = false;
    mChain.mLutWriteInProgress = true;
    mProcess.mFiles = QStringList{file, QString(), QString(), QString()};
    mProcess.mLoadSlot = 0;
    mUpload.mImagePath = mLut->ImagePath();
    mUpload.mSlot = 0;
    // The cleanup is held back, as it would delete the work file before the comparison below.
    Run({&mProcess, &mUpload});
    ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();

    ASSERT_EQ(packets.size(), 1024u);
    EXPECT_EQ(packets.back().address, start);
    // 1,024 packets that mark 1,024 different places prove that each 32-byte piece was sent
    // exactly once. An address of start + 64 marks place 2.
    std::vector<bool> seen(1024, false);
    for (size_t n = 0; n < packets.size(); ++n)
    {
        SCOPED_TRACE(n);
        seen[(packets[n].address - start) / 32] = true;
        // The last packet is left out, as it is the one that brings the slot's first byte in.
        if (n + 1 < packets.size())
        {
            EXPECT_EQ(packets[n].flags, 0xFF); // erased: no table, no name
        }
        // Holds for the last packet too, so the work file gets its name later than the slot does.
        EXPECT_TRUE(packets[n].fileName.isEmpty()) << packets[n].fileName.toStdString();
        // The header's nine packets after the table's.
        EXPECT_EQ(packets[n].address < start + 9 * 32, n >= 1015u);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1024);
    EXPECT_EQ(Slot(0), image);
    // The work file holds the whole image once the table is in, until the cleanup.
    EXPECT_EQ(ReadAll(mLut->ImagePath()), image);
    Run({&mCleanup});
    EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(LutJobsTest, AFailedWriteEndsWithItsMessageTheWorkFilesGoneAndTheSlotUncommitted)
{
    // What a failed write may leave, by how far it came: stopped before the erase took place,
    // stopped after it, or whole in the slot with no way left to erase it again.
    enum class After
    {
        kOld,    // the slot as it was
        kNew,    // the new table whole, with its name
        kNoName, // erased and not written whole: no name
    };
    struct Case
    {
        const char* name;
        // Runs after the old LUT has been written, so the fault counts begin with the write that
        // is to fail. It can also put another file in place of the sample.
        std::function<void(LutJobsTest&, QString&)> arrange;
        // 0 stands for a code that is not fixed; any negative one will do then.
        int code;
        QString text; // a part of the message
        After after;
    };
    // The fifth chunk's address 0x601A0 is 0x1A0 past 0x60000: the nine header packets held back
    // take 0x120 bytes, and the four chunks already written take 0x80.
    const std::vector<Case> cases = {
        {"file does not convert",
         [](LutJobsTest& t, QString& file)
         { file = t.WriteInput(QStringLiteral("bad.cube"), "LUT_3D_SIZE 17\n0 0\n"); },
         kLutMissingEntries, QStringLiteral("Lut File missing entries"), After::kOld},
        {"erase refused",
         [](LutJobsTest& t, QString&)
         {
             t.mConverter.AddFault(
                 CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 1));
         },
         0, QStringLiteral("Erasing the LUT slot failed at address 0xA0100"), After::kOld},
        {"fifth chunk refused",
         [](LutJobsTest& t, QString&)
         {
             // the erase request and four chunks go through
             t.mConverter.AddFault(
                 CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 1, 5));
         },
         0, QStringLiteral("Writing the LUT to flash failed at address 0x601A0"), After::kNoName},
        {"answers garbled from the 300th",
         [](LutJobsTest& t, QString&)
         { t.mConverter.GarbleAnswers(SimCode::kWriteDeviceDataImmediate, 300); },
         0, QStringLiteral("Writing the LUT to flash failed at address 0x"), After::kNoName},
        // The commit not taken: the table is in whole, and the slot is erased after it.
        {"never ready",
         [](LutJobsTest& t, QString&)
         { DyeBinSimSetCommit(t.mConverter, DyeBinCommit::kNeverReady); },
         CCmdEngine::kTimedOut, QStringLiteral("LUT commit timed out."), After::kNoName},
        {"never done",
         [](LutJobsTest& t, QString&)
         { DyeBinSimSetCommit(t.mConverter, DyeBinCommit::kNeverDone); },
         CCmdEngine::kTimedOut, QStringLiteral("LUT commit timed out."), After::kNoName},
        // The erase and the 1,024 packets go through; the 1,026th register write is the
        // commit's request.
        {"commit request refused",
         [](LutJobsTest& t, QString&)
         {
             t.mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate,
                                                 CSimFault::kErrorStatus, 0xFB, 1025));
         },
         0, QStringLiteral("The converter refused the LUT commit."), After::kNoName},
        {"commit request unanswered",
         [](LutJobsTest& t, QString&)
         {
             // The erase that follows must get through here, or the slot would keep its whole
             // table as in the silent case.
             t.mConverter.AddFault(
                 CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 1025));
         },
         CCmdEngine::kTimedOut, QStringLiteral("The converter did not answer the LUT commit."),
         After::kNoName},
        {"commit register reads garbled",
         [](LutJobsTest& t, QString&)
         { t.mConverter.GarbleAnswers(SimCode::kReadDeviceDataImmediate); },
         0, QStringLiteral("The converter did not answer the LUT commit."), After::kNoName},
        // Nothing answered from the commit on, the erase after it neither.
        {"silent from the commit on",
         [](LutJobsTest& t, QString&) { t.mConverter.StopAnsweringAfter(1025); },
         CCmdEngine::kTimedOut,
         QStringLiteral("The converter did not answer the LUT commit. Whether 3D-LUT slot A "
                        "holds the LUT is not known."),
         After::kNew},
        {"converter vanishes", [](LutJobsTest& t, QString&) { t.mConverter.VanishAfter(100); }, 0,
         QStringLiteral("Writing the LUT to flash failed at address 0x60"), After::kNoName},
    };
    // Sixteen points against the sample's seventeen, and another name, so the old and the new
    // image cannot be mistaken for each other.
    const QString oldFile =
        WriteInput(QStringLiteral("Old.cube"), CubeText3D(MakeTable3D(16, 4095, 11), false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Faults, silence, vanishing and the commit mode would last into the next case. Unless all
        // four are undone, writing the old LUT below could fail.
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.SetVanished(false);
        DyeBinSimSetCommit(mConverter, DyeBinCommit::kNormal);
        Write(oldFile, 0);
        ASSERT_FALSE(mChain.mJobFailed) << mChain.mLastErrorText.toStdString();
        const QByteArray old = Slot(0);
        // Counted after the old LUT's own commit, so the failing write must leave this number as
        // it is, even where the table went in whole.
        const int commits = DyeBinSimCommits(mConverter);
        QString file = SampleFile(0);
        // Made from the good sample before arrange, which may swap in a file that does not
        // convert.
        const QByteArray image = ImageOf(file, 0);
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
        switch (c.after)
        {
        case After::kOld:
            EXPECT_EQ(Slot(0), old);
            break;
        case After::kNew:
            EXPECT_EQ(Slot(0), image);
            break;
        case After::kNoName:
            EXPECT_TRUE(
                mChain.mLastErrorText.endsWith(QStringLiteral(" 3D-LUT slot A holds no LUT now.")));
            // The first byte and the name are enough: the rest of the slot may still hold packets
            // that got through before the fault.
            EXPECT_EQ(uchar(Slot(0).at(0)), 0xFF);
            EXPECT_TRUE(CLutIF::SlotNameFromImage(Slot(0)).isEmpty());
            break;
        }
        if (QString(c.name) == QLatin1String("fifth chunk refused"))
        {
            EXPECT_EQ(mProgress.size(), 5u); // 0.0 and four chunks
        }
    }
}

TEST_F(LutJobsTest, UploadRefusesAShortImageAndAMissingSlotBeforeErasing)
{
    const QString file = SampleFile(1);
    // Gives slot 1 a known table, so that an erase made before the refusal would show.
    Write(file, 1);
    ASSERT_FALSE(mChain.mJobFailed);
    const QByteArray written = Slot(1);

    struct Case
    {
        int slot;
        int imageSize;
        int code;
    };
    // An image too short, one a byte too long, and two slot numbers outside 0 to 3. The last two
    // come with an image of the right size, so the slot alone is at fault.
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

// A job's thread is in no object tree, the job's or what holds it: a search of the children
// finds nothing to start it with. The work runs there, not on the starter's thread.
TEST_F(LutJobsTest, AJobsThreadIsInNoObjectTree)
{
    QObject holder;
    // On the heap, because the parent set in the next line deletes it when holder goes.
    auto* job = new LutCleanupThread(*this);
    job->setParent(&holder);
    QThread* thread = CLutJobProbe::Thread(*job);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->parent(), nullptr);
    EXPECT_FALSE(holder.findChildren<QObject*>().contains(thread));
    EXPECT_TRUE(holder.findChildren<QThread*>().isEmpty());

    const QThread* ranOn = nullptr;
    // Called directly, so currentThread names the thread that the job's work runs on.
    QObject::connect(
        job, &LutCleanupThread::CloseReadLutProgress, job,
        [&ranOn] { ranOn = QThread::currentThread(); }, Qt::DirectConnection);
    mChain.mJobFailed = false;
    mChain.mLutWriteInProgress = false;
    // Makes the cleanup send CloseReadLutProgress; without that signal ranOn would stay null.
    mChain.mLutReadInProgress = true;
    CLutJobProbe::Run(*job);
    EXPECT_EQ(ranOn, thread);
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_FALSE(job->IsRunning());
}

TEST_F(LutJobsTest, ReadBackFailuresGiveTheLibraryTextAndNoFile)
{
    // An erased slot holds no table.
    const QString target = OutputPath(QStringLiteral("empty.cube"));
    // The converter is new for this test and slot 2 has not been written, so the read finds erased
    // flash.
    Read(2, target);
    EXPECT_TRUE(mChain.mJobFailed);
    EXPECT_EQ(mChain.mLastError, kLutSlotEmpty);
    QString expected;
    LutResultMessage(kLutSlotEmpty, QString(), &expected);
    // Compared from the first line break on, since the line above it may differ from that of a
    // message made with an empty second argument.
    EXPECT_TRUE(mChain.mLastErrorText.endsWith(expected.mid(expected.indexOf('\n'))));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(WorkFiles().isEmpty());

    // A sector file that cannot be made names the file.
    const QString sector = mLut->SectorPath(3);
    // A folder standing where the sector file should go keeps the file from being created.
    QDir().mkpath(sector);
    Read(3, OutputPath(QStringLiteral("x.txt")));
    EXPECT_EQ(mChain.mLastError, kLutFileWriteError);
    EXPECT_TRUE(mChain.mLastErrorText.contains(sector));
    // One close for each of the two reads, though both failed.
    EXPECT_EQ(mReadClosed, 2);
    QDir().rmdir(sector);
}
} // namespace
