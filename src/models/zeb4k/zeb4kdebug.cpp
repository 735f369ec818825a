// The ZEB-4K panel's Debug tab: versions, PICXO and die temperature, the
// console, and the command-log dumps.
#include "models/zeb4k/zeb4kpanel.h"

#include <QLabel>
#include <QTextEdit>

#include "base/log/logcategories.h"
#include "models/common/commandlogdump.h"
#include "models/common/standardpanel.h"
#include "models/zeb4k/zeb4kblock.h"
#include "ui_zeb4kui.h"

namespace
{
QString VersionText(uint8 major, uint8 minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

// Shared by the dumps and by the path named when one fails, so that both mean the same file.
const QString kDumpStem = QStringLiteral("zeb4k");
} // namespace

// Fills the tab from top to bottom and stops at the first thing missing: without a block only the
// FPGA version is refreshed, without an engine the release versions and the text stay as they
// were.
void Zeb4KPanel::UpdateDebugTabZeb4K(bool refreshText)
{
    Ui_Zeb4KUi& ui = *mUi;
    ui.mFpgaVersionData->setText(VersionText(StatusImage()[1], StatusImage()[2]));
    // Taken with Block rather than WritableBlock, so the status is shown with no check of the
    // connection here.
    const CZeb4K* block = Block<CZeb4K>();
    if (!block)
    {
        qCDebug(lcPanel).noquote() << "!!! Exited from UpdateDebugTabZeb4K as we were about to try "
                                      "to access pDevice without it existing!";
        return;
    }
    const auto goodOrBad = [](bool good)
    { return QStringLiteral("%1").arg(good ? QStringLiteral("GOOD") : QStringLiteral("BAD")); };
    ui.mZeb4KPicxo1StatusLabel->setText(goodOrBad(block->mStatPicxo1Good));
    ui.mZeb4KPicxo2StatusLabel->setText(goodOrBad(block->mStatPicxo2Good));
    ui.mDieTempVal->setText(QString::number(block->mStatDieTemperature));
    const CCmdEngine* engine = Engine();
    if (!engine)
    {
        qCDebug(lcPanel).noquote() << "!!! Exited from UpdateDebugTabZeb4K as we were about to try "
                                      "to access mCmdEngine without it existing!";
        return;
    }
    uint8 deviceMajor = 0;
    uint8 deviceMinor = 0;
    // A failed query counts as version 0.0, whatever it left in the two numbers.
    if (engine->GetReleaseVersion(deviceMajor, deviceMinor) != CCmdEngine::kOk)
        deviceMajor = deviceMinor = 0;
    uint8 appMajor = 0;
    uint8 appMinor = 0;
    const bool appValid = ReleaseVersion(appMajor, appMinor);
    const QString mismatch = QStringLiteral("%1 (Mismatch!)");
    // Both numbers must agree: device 1.4 against application 1.5 marks both labels as a mismatch.
    // If they differ and appValid is false, the application's label reads Unk instead.
    if (deviceMajor == appMajor && deviceMinor == appMinor)
    {
        ui.mAppVersionData->setText(VersionText(appMajor, appMinor));
        ui.mReleaseVersionData->setText(VersionText(deviceMajor, deviceMinor));
    }
    else
    {
        ui.mAppVersionData->setText(appValid ? mismatch.arg(VersionText(appMajor, appMinor))
                                             : QStringLiteral("Unk"));
        ui.mReleaseVersionData->setText(mismatch.arg(VersionText(deviceMajor, deviceMinor)));
    }
    // Other updates can leave the text alone; the update button asks for it by passing true.
    if (refreshText)
        UpdateDebugTabTextEditZeb4K();
}

void Zeb4KPanel::UpdateDebugTabTextEditZeb4K()
{
    PrepareDebugTextEdit(mUi->mZeb4KDebugTextEdit);
    // This model reports no EDID details.
    mUi->mZeb4KDebugTextEdit->setText(QStringLiteral("DebugEdid"));
}

void Zeb4KPanel::Zeb4KDebugUpdatePushButtonChanged()
{
    UpdateDebugTabZeb4K(true);
}

// No control of the form calls the two dumps: the page has no dump buttons.
void Zeb4KPanel::Zeb4KDebugDumpHtml()
{
    // Without an engine or a connection nothing is written and nothing is said; a failed dump is
    // reported with its path and the reason.
    QString reason;
    if (const CCmdEngine* engine = Engine();
        engine && IsConnected() && !DumpCommandLogHtml(*engine, kDumpStem, &reason))
        ReportUnwrittenFile(CommandLogDumpPath(kDumpStem, QStringLiteral("html")), reason);
}

void Zeb4KPanel::Zeb4KDebugDumpTxt()
{
    // The extension given to CommandLogDumpPath only builds the path for the report, so it has to
    // agree with what DumpCommandLogTxt writes.
    QString reason;
    if (const CCmdEngine* engine = Engine();
        engine && IsConnected() && !DumpCommandLogTxt(*engine, kDumpStem, &reason))
        ReportUnwrittenFile(CommandLogDumpPath(kDumpStem, QStringLiteral("txt")), reason);
}
