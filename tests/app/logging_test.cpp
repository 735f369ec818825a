// The program's diagnostics: nothing at all on a normal start and connection
// unless asked for, one area at a time, with QT_LOGGING_RULES.
#include "shellrig.h"

#include <QLoggingCategory>

namespace
{
struct CLogLine
{
    QString category;
    QString text;
};
std::vector<CLogLine> sLines;

void Record(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // Qt's own remarks about the test machine are not ours to judge.
    if (category.startsWith(QLatin1String("vyr.")) || category == QLatin1String("default"))
        sLines.push_back({category, text});
}
} // namespace

class LoggingRig : public ShellRig
{
protected:
    ~LoggingRig() override { QLoggingCategory::setFilterRules(QString()); }
};

TEST_F(LoggingRig, StartUpIsQuietUnlessAnAreaIsTurnedOn)
{
    sLines.clear();
    ::testing::internal::CaptureStdout();
    const QtMessageHandler previous = qInstallMessageHandler(Record);
    Start();
    Invoke("StatusTimer");
    mWindow->UpdateUi();
    qInstallMessageHandler(previous);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Connected());
    EXPECT_EQ(out, "");
    for (const CLogLine& line : sLines)
        ADD_FAILURE() << line.category.toStdString() << ": " << line.text.toStdString();

    // The window's area alone, with the texts as they were.
    QLoggingCategory::setFilterRules(QStringLiteral("vyr.window.debug=true"));
    sLines.clear();
    qInstallMessageHandler(Record);
    mWindow->DiscoverModules();
    WaitForDiscovery();
    qInstallMessageHandler(previous);
    bool discoveryRun = false;
    for (const CLogLine& line : sLines)
    {
        EXPECT_EQ(line.category, QStringLiteral("vyr.window")) << line.text.toStdString();
        discoveryRun = discoveryRun || line.text == QLatin1String("DiscoverModule run");
    }
    EXPECT_TRUE(discoveryRun);
}
