/*
 * Backs the Debug page with three paths: the version label, the firmware update and the command
 * log dumps. InitDebugPage stores the widgets and the dump stem that the others use, so it has to
 * run first. Until then the widget pointers are null and the index is -1. Each widget is checked
 * for null before use, so a page may lack some of them.
 */
#include "models/common/fpgadebugpanel.h"

#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>

#include "models/common/commandlogdump.h"
#include "models/common/standardpanel.h"

QString FpgaDebugPanel::PlaceholderDebugText()
{
    // The EDID and payload-identifier reports of these converters are not
    // decoded; each step replaces the text, so the last one stands.
    QString text = QStringLiteral("DebugEdid");
    // The last pass has input 3, so the result is "Debug SDI Payload 3".
    for (int input = 0; input < 4; ++input)
        text = QStringLiteral("Debug SDI Payload %1").arg(input);
    return text;
}

void FpgaDebugPanel::InitDebugPage(const DebugPage& page, const QString& dumpStem)
{
    mDebugPage = page;
    mDumpStem = dumpStem;
    mDebugPageIndex = ApplyDebugPageRule(page.mPage);
}

void FpgaDebugPanel::RefreshDebugPage()
{
    if (IsDebugPageShown(mDebugPageIndex))
        ShowFpgaVersion();
}

void FpgaDebugPanel::UpdateDebugPage(const QString& text)
{
    ShowFpgaVersion();
    // The version is already refreshed by now, so a page without a text view still updates its
    // label.
    if (!mDebugPage.mText)
        return;
    PrepareDebugTextEdit(mDebugPage.mText);
    mDebugPage.mText->setPlainText(text);
}

void FpgaDebugPanel::ShowFpgaVersion()
{
    if (mDebugPage.mFpgaVersion)
        mDebugPage.mFpgaVersion->setText(
            FpgaVersionText(ReadRegister(1, 0xFF, 0), ReadRegister(2, 0xFF, 0)));
}

void FpgaDebugPanel::StartDebugFpgaUpdate()
{
    // Without a spin box the packet size passed on is 0.
    StartFirmwareUpdate(mDebugPage.mPacketSize ? uint16(mDebugPage.mPacketSize->value()) : 0);
}

void FpgaDebugPanel::DumpDebugHtml()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    // With no engine nothing is dumped and nothing is reported.
    if (engine && !DumpCommandLogHtml(*engine, mDumpStem, &reason))
        ReportUnwrittenFile(CommandLogDumpPath(mDumpStem, QStringLiteral("html")), reason);
}

void FpgaDebugPanel::DumpDebugTxt()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogTxt(*engine, mDumpStem, &reason))
        ReportUnwrittenFile(CommandLogDumpPath(mDumpStem, QStringLiteral("txt")), reason);
}
