// MainWindow: the Update and Info panes every panel shows, and the Info
// setters behind their Set buttons.
#include "app/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "app/answeringstate.h"
#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "discovery/discoverthread.h"
#include "discovery/updateinfopanes.h"
#include "platform/runmode.h"
#include "protocol/exchangeoutcome.h"
#include "protocol/identitytext.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

namespace
{
// Why an Info setting did not reach the converter is said after the
// refreshes that follow the click and after the status tick that fell due
// while the write waited: their status passes, which find a silent converter
// not answering, would hide it at once. A timer, as a queued call would run
// before that tick.
void SayAfterRefreshes(MainWindow& window, const QString& failure)
{
    QTimer::singleShot(1, &window, [&window, failure] { window.PostAppStatusMessage(failure); });
}
} // namespace

void MainWindow::UpdateUpdatePane(QLineEdit* installedEdit, QLineEdit* selectedEdit)
{
    UpdateInfoPanes::UpdateUpdatePane(mCmdEngine, mAssemblies, mReleaseAssembly, installedEdit,
                                      selectedEdit);
    if (mCmdEngine && mCmdEngine->isConnected() && sUserRunMode >= kManufacturingMode)
        PostManufacturingPrompt();
}

void MainWindow::UpdateInfoPane(QLineEdit* typeEdit, QLineEdit* nameEdit, QLineEdit* assemblyEdit,
                                QLineEdit* serialEdit)
{
    UpdateInfoPanes::UpdateInfoPane(mCmdEngine, typeEdit, nameEdit, assemblyEdit, serialEdit);
    // The name edit shows the converter's name unless it holds the user's
    // own (typed, recalled, or refused by the converter), also while it has
    // the keyboard focus: what is typed marks it as the user's, so a refresh
    // after Set Name or File > Refresh shows what the converter kept. Set
    // only on a change, which would move the cursor.
    if (nameEdit && !nameEdit->isModified() && mCmdEngine && mCmdEngine->isConnected())
        SetTextIfChanged(nameEdit, ShownIdentityText(mCmdEngine->mModuleType.mModuleName));
}

void MainWindow::UpdateImageSummaryString(QLabel* label)
{
    SetTextIfChanged(label,
                     UpdateInfoPanes::ImageSummary(mCmdEngine, mAssemblies, mUpdateInProgress,
                                                   mSlowBootTimer, mSlowBootRetries));
}

bool MainWindow::GetConnectedModuleReleaseVersion(uint8& major, uint8& minor)
{
    return UpdateInfoPanes::ConnectedModuleReleaseVersion(mCmdEngine, mAssemblies,
                                                          mUpdateInProgress, major, minor);
}

bool MainWindow::SetInfoModuleName(QLineEdit* edit)
{
    const QString text = edit->text();
    mDeviceNamePref = text;
    int result = 0;
    CExchangeRecord written;
    {
        const ConverterAct act(*this, ActKind::kAsk);
        if (!act.MaySend())
        {
            PostAppStatusMessage(mAnswering->StatusText());
            return false;
        }
        if (mCmdEngine && mCmdEngine->isConnected())
        {
            result = mCmdEngine->SetModuleName(text);
            written = act.SoFar();
        }
        // The refresh reads the name back: the converter keeps as much of it
        // as its name field holds, and the selector shows what it keeps.
        UpdateUi();
    }
    if (result != 0)
    {
        // The selector keeps the name the converter has.
        SayAfterRefreshes(*this,
                          tr("Set Module Name failed: %1").arg(ExchangeFailureWords(written)));
        return false;
    }
    const QString kept =
        mCmdEngine && mCmdEngine->isConnected() ? mCmdEngine->mModuleType.mModuleName : text;
    const int index = mGlobalDeviceComboBox->currentIndex();
    if (index >= 0)
        mGlobalDeviceComboBox->setItemText(
            index, DiscoverThread::DeviceLabel(
                       mGlobalDeviceComboBox->itemData(index, Qt::UserRole).toInt(), kept));
    return true;
}

void MainWindow::SetInfoModuleType(QLineEdit* edit)
{
    const QString text = edit->text();
    mDeviceTypePref = text;
    // Text that is neither a model name nor a number is refused: it must not
    // become type 0 on the converter.
    QString refusal;
    const int id = UpdateInfoPanes::ParseModuleType(text);
    if (id < 0)
    {
        refusal = tr("Invalid value for module type ID (%1)").arg(text);
    }
    else if (!mReleaseAssembly)
    {
        refusal = tr("No release assembly is available for the selected module type.");
    }
    else if (mCmdEngine && !IsDiscovering())
    {
        const ConverterAct act(*this, ActKind::kAsk);
        const int result =
            act.MaySend()
                ? mCmdEngine->SetModuleType(ModuleTypeID(id), mReleaseAssembly->mReleaseVersion)
                : 0;
        if (!act.MaySend())
            refusal = mAnswering->StatusText();
        else if (result != 0)
            refusal = tr("Set Module Type ID failed: %1")
                          .arg(UpdateInfoPanes::SetTypeFailureWords(result, act.SoFar()));
    }
    if (!refusal.isEmpty())
    {
        PostAppStatusMessage(refusal);
        // The discovery below says what it finds and connects; the refusal
        // is said again after it, so that the type is not taken as set.
        if (mCmdEngine && !IsDiscovering())
            SayAfterNextDiscovery(refusal);
    }
    qCDebug(lcWindow, "%s: Discovering Modules", "Refresh");
    DiscoverModules();
}

void MainWindow::SetInfoAssemblyId(QLineEdit* edit)
{
    const QString text = edit->text();
    mDeviceAssemblyPref = text;
    const ConverterAct act(*this, ActKind::kAsk);
    if (!act.MaySend())
        return PostAppStatusMessage(mAnswering->StatusText());
    if (mCmdEngine && mCmdEngine->isConnected())
    {
        const int result = mCmdEngine->SetBoardAssemblyID(text);
        if (result != 0)
            SayAfterRefreshes(
                *this, tr("Set Assembly ID failed: %1").arg(ExchangeFailureWords(act.SoFar())));
    }
    UpdateUi();
}

void MainWindow::SetInfoSn(QLineEdit* edit)
{
    const QString text = edit->text();
    mDeviceSerialNumberPref = text;
    const ConverterAct act(*this, ActKind::kAsk);
    if (!act.MaySend())
        return PostAppStatusMessage(mAnswering->StatusText());
    if (mCmdEngine && mCmdEngine->isConnected())
    {
        const int result = mCmdEngine->SetSerialID(text);
        if (result != 0)
            SayAfterRefreshes(
                *this, tr("Set Serial ID failed: %1").arg(ExchangeFailureWords(act.SoFar())));
    }
    UpdateUi();
}
