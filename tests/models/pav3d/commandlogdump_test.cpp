// The command-log dump files: the exact page around the engine's logs, every
// byte of it, in the work folder under the home folder.

#include <gtest/gtest.h>

#include <QDir>

#include "blockrig.h"
#include "models/common/commandlogdump.h"
#include "temporaryhome.h"

namespace
{
// The pages are compared byte for byte, so even one space changed in the writer's markup fails the
// HTML checks.
const char kHead[] = "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
                     "content=\"text/html; charset=UTF-8\"><title>Vyr Tovrex Debug</title>"
                     "<style> body{ background-color: black; } span {float: left;} .cmd{ color: "
                     "white;} .response{ color: #67b1d4;} .ts{width:160px;} "
                     ".cmdCode{width:80px;} .cmdStr{width:300px;} .resCode{width:30px;} "
                     ".resStr{width:150px;} </style></head><body><div>";
const char kTail[] = "</div></body></html>";

class CommandLogDumpTest : public WithTemporaryHome<::testing::Test>
{
protected:
    // An absent file reads as "<missing>", so a dump that wrote nothing shows up as a plain
    // mismatch, and an empty file is told apart from no file.
    QByteArray Read(const char* name) const { return WorkFile(name).value_or("<missing>"); }

    CFakeHost mApp{ProgramResources()};
    CNullReport mReport;
    // Built from mReport and mApp, which therefore have to be declared above it: members are
    // initialised in declaration order.
    CCmdEngine mEngine{nullptr, mReport, mApp};
};

TEST_F(CommandLogDumpTest, WritesBothPagesAroundTheLogs)
{
    struct Case
    {
        const char* name;
        QString html;
        QString text;
    };
    // The placeholder row would come out changed if log text were ever treated as a template for
    // QString::arg. The last row has U+2713, three bytes in UTF-8, which a one-byte encoding could
    // not hold.
    const Case cases[] = {
        {"empty logs", QString(), QString()},
        {"entries", "<span class=\"cmd\"><span class=\"ts\">10:00</span></span><br/>",
         "10:00\t0x80\tReadProtocolVersion\n"},
        {"placeholders stay literal", "%1 %2 %3 100%", "%1\t%2"},
        {"non-ASCII", QString::fromUtf8("G\xc3\xa4rtner \xe2\x9c\x93"),
         QString::fromUtf8("\xc3\xa9")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mEngine.mHtmlLog = c.html;
        mEngine.mTextLog = c.text;
        EXPECT_TRUE(DumpCommandLogHtml(mEngine, "pav3d"));
        EXPECT_TRUE(DumpCommandLogTxt(mEngine, "pav3d"));
        EXPECT_EQ(Read("pav3ddebug.html"), QByteArray(kHead) + c.html.toUtf8() + kTail);
        EXPECT_EQ(Read("pav3ddebug.txt"), "\t\tVyr Tovrex Debug\n" + c.text.toUtf8());
    }
}

TEST_F(CommandLogDumpTest, ZeroCharacterDoesNotCutTheFile)
{
    QString log = QStringLiteral("before");
    log.append(QChar(0));
    log.append(QStringLiteral("after"));
    mEngine.mHtmlLog = log;
    mEngine.mTextLog = log;
    EXPECT_TRUE(DumpCommandLogHtml(mEngine, "pav3d"));
    EXPECT_TRUE(DumpCommandLogTxt(mEngine, "pav3d"));
    // The length is given because the constructor would otherwise stop at the zero: 6 + 1 + 5 = 12
    // bytes.
    const QByteArray raw("before\0after", 12);
    EXPECT_EQ(Read("pav3ddebug.html"), QByteArray(kHead) + raw + kTail);
    EXPECT_EQ(Read("pav3ddebug.txt"), "\t\tVyr Tovrex Debug\n" + raw);
}

TEST_F(CommandLogDumpTest, SecondDumpReplacesTheFirst)
{
    mEngine.mTextLog = QString(500, 'x');
    ASSERT_TRUE(DumpCommandLogTxt(mEngine, "pav3d"));
    // Five characters after 500: a file opened without truncation would keep a tail of x's behind
    // "short".
    mEngine.mTextLog = "short";
    ASSERT_TRUE(DumpCommandLogTxt(mEngine, "pav3d"));
    EXPECT_EQ(Read("pav3ddebug.txt"), "\t\tVyr Tovrex Debug\nshort");
}

TEST_F(CommandLogDumpTest, MissingWorkFolderWritesNothing)
{
    // rmdir removes only an empty folder, so this step also shows that nothing had been put there
    // yet.
    ASSERT_TRUE(QDir(mHome.path()).rmdir("Vyr Trimdeck"));
    mEngine.mHtmlLog = "x";
    EXPECT_FALSE(DumpCommandLogHtml(mEngine, "pav3d"));
    EXPECT_FALSE(DumpCommandLogTxt(mEngine, "pav3d"));
    EXPECT_FALSE(QDir(mHome.filePath("Vyr Trimdeck")).exists());
}
} // namespace
