// The work folder in the home folder: made at start-up, and every file the
// program fails to write there is named on the status line.
#include "shellrig.h"

#include <QFile>

#include "lut/lutif.h"

class WorkFolderRig : public ShellRig
{
protected:
    WorkFolderRig()
    {
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
    }
    ~WorkFolderRig() override
    {
        mWindow.reset();
        qputenv("HOME", mOldHome);
    }
    QString WorkFolder() const { return mHome.filePath(QStringLiteral("Vyr Trimdeck")); }

    QTemporaryDir mHome;
    QByteArray mOldHome;
};

TEST_F(WorkFolderRig, StartUpMakesTheWorkFolderOnAFreshAccount)
{
    ASSERT_FALSE(QFileInfo::exists(WorkFolder()));
    Start(RigTable(), false);
    EXPECT_TRUE(QFileInfo(WorkFolder()).isDir());
    ASSERT_NE(Probe().LutIF(), nullptr);
    EXPECT_EQ(Probe().LutIF()->WorkFolder(), WorkFolder());

    Probe().CmdEngine()->mTextLog = QStringLiteral("0x80\n");
    mWindow->DumpDebugTxt();
    QFile log(WorkFolder() + QStringLiteral("/UpdateFpgaLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("0x80\n"));
}

TEST_F(WorkFolderRig, ALogThatCannotBeWrittenIsNamedOnTheStatusLine)
{
    // A file where the folder should be: nothing can be made or written there.
    QFile blocker(WorkFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start(RigTable(), false);
    EXPECT_FALSE(QFileInfo(WorkFolder()).isDir());

    mWindow->DumpDebugTxt();
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Could not write ") + WorkFolder() +
                                    QStringLiteral("/UpdateFpgaLog.txt: ")))
        << Status().toStdString();
}
