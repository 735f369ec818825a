// MainWindow: About, the model manuals, the Mode menu and Refresh; and the
// system's dialogs and document opener behind them.
#include "app/mainwindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

#include "base/log/logcategories.h"
#include "platform/appif.h"
#include "platform/portrefusal.h"
#include "platform/runmode.h"

namespace
{
struct ManualRow
{
    int mId;
    const char* mPattern; // %1: the documentation folder and its "Vyr" prefix
};

// Several models share one manual: the second-generation scan converters,
// the twisted-pair extenders, the 12G multiplexers and cross-converter, and
// the second PAV-PLUS and PAV-FIBR ids.
const ManualRow kManuals[] = {
    {1, "%1_Pav-3G_Manual_v2.2r2.pdf"},        {2, "%1_MUB2_Manual_v1.5r1.pdf"},
    {3, "%1_Pav-3D_Manual_v3.3r1.pdf"},        {4, "%1_ZEB_Manual_v2.23.pdf"},
    {5, "%1_KIV_manual_v2.3r1.pdf"},           {6, "%1_Pav-4K_Manual_v2.7r3.pdf"},
    {7, "%1_TULVA_Manual_v1.18.pdf"},          {8, "%1_Q9Digital_Manual_v2.3r3.pdf"},
    {9, "%1_Q9Analog_Manual_v2.1r1.pdf"},      {10, "%1_RUK-Plus_Manual_v1.9r1.pdf"},
    {11, "%1_Pav-Plus_Manual_v1.7r1.pdf"},     {12, "%1_Dye-bin_Manual_v2.7.pdf"},
    {13, "%1_3G-OXA_Manual_v1.2r1.pdf"},       {14, "%1_KIV-Series_Manual_v1.10.pdf"},
    {15, "%1_3G-OX_Manual_v1.3.pdf"},          {16, "%1_RUK-4K_Manual_v1.18r2.pdf"},
    {17, "%1_FENWIX4_Manual_v1.1r2.pdf"},      {18, "%1_KIV-Series_Manual_v1.10.pdf"},
    {19, "%1_KIV-Series_Manual_v1.10.pdf"},    {20, "%1_JX-TxRx-SDI_manual_v1.0r4.pdf"},
    {21, "%1_JX-TxRx-SDI_manual_v1.0r4.pdf"},  {22, "%1_MUB3_Manual_v1.3.pdf"},
    {23, "%1_Pav-4K-Plus_Manual_v1.16.pdf"},   {24, "%1_OG-3G-OX_manual_v1.0.pdf"},
    {25, "%1_Pav-Fiber_Manual_v2.3r1.pdf"},    {26, "%1_RUK-Fiber_Manual_v1.3.pdf"},
    {29, "%1_KIV-Series_Manual_v1.10.pdf"},    {30, "%1_TeskRX_Manual_v1.1r1.pdf"},
    {31, "%1_ZUNT_Manual_v1.16.pdf"},          {32, "%1_Pav-12G_Manual_v1.17.pdf"},
    {33, "%1_RUK-12G_Manual_v1.9.pdf"},        {37, "%1_FS-Wisp_Manual_v1.6.pdf"},
    {38, "%1_12G-OXA_Series-Manual_v1.4.pdf"}, {39, "%1_ZUNT_Manual_v1.16.pdf"},
    {40, "%1_ZUNT_Manual_v1.16.pdf"},          {41, "%1_12G-OX_Series-Manual_v1.5.pdf"},
    {42, "%1_Pav-Plus_Manual_v1.7r1.pdf"},     {43, "%1_Pav-Fiber_Manual_v2.3r1.pdf"},
    {46, "%1_ZEB-4K_Manual_v1.4.pdf"},
};
} // namespace

MainWindow::Desktop MainWindow::SystemDesktop()
{
    Desktop desktop;
    desktop.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir)
    { return QFileDialog::getOpenFileName(parent, caption, dir); };
    desktop.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir)
    { return QFileDialog::getSaveFileName(parent, caption, dir); };
    desktop.warning = [](QWidget* parent, const QString& title, const QString& text)
    { QMessageBox::warning(parent, title, text, QMessageBox::Ok); };
    desktop.information = [](QWidget* parent, const QString& title, const QString& text)
    { QMessageBox::information(parent, title, text, QMessageBox::Ok); };
    desktop.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    desktop.getSaveFileNameFiltered = [](QWidget* parent, const QString& caption,
                                         const QString& dir, const QString& filter,
                                         QString* selectedFilter)
    { return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter); };
    desktop.critical = [](QWidget* parent, const QString& title, const QString& text)
    { QMessageBox::critical(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton); };
    desktop.applyOrCancel = [](QWidget* parent, const QString& title, const QString& text)
    {
        return QMessageBox::question(parent, title, text, QMessageBox::Apply | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Apply;
    };
    return desktop;
}

bool MainWindow::About()
{
    if (mAppIF)
        mVersionText = mAppIF->GetAppVersionNumber();
    const QString text =
        tr("<b>Vyr Trimdeck") +
        tr(" %1</b><p>This application updates and controls Vyr converter products. "
           "A USB connection is required.")
            .arg(mVersionText.toHtmlEscaped()) +
        tr("<p><br>This program uses the "
           "<a href=\"https://code.qt.io/cgit/qt/qtbase.git/\">Qt cross-platform library</a>"
           " which is licensed under "
           "<a href=\"https://www.gnu.org/licenses/lgpl-3.0.html\">LGPLv3</a>.</p>") +
        tr("<p>Using Qt Version: %1</p>").arg(QString::fromLatin1(qVersion()));
    mDesktop.information(this, tr("About Trimdeck"), text);
    return true;
}

QString MainWindow::ManualPath(int moduleTypeId) const
{
    if (!mAppIF)
        return QString();
    const QString prefix = QStringLiteral("%1/documentation/Vyr").arg(mAppIF->GetResourcePath());
    for (const ManualRow& row : kManuals)
        if (row.mId == moduleTypeId)
            return QString::fromLatin1(row.mPattern).arg(prefix);
    return QString();
}

bool MainWindow::Manual()
{
    // The converter connected last, also after it was unplugged.
    const int id = mCmdEngine ? int(mCmdEngine->mModuleType.mModuleTypeID) : kUnknownModuleType;
    const QString path = ManualPath(id);
    if (path.isEmpty())
        return true;
    if (!QFileInfo(path).isFile())
    {
        mDesktop.warning(this, tr("Vyr Trimdeck"),
                         tr("The manual for this converter is not installed:\n%1").arg(path));
        return true;
    }
    if (!mDesktop.openUrl(QUrl::fromLocalFile(path)))
        mDesktop.warning(this, tr("Vyr Trimdeck"),
                         tr("No program was found to open the manual %1.").arg(path));
    return true;
}

bool MainWindow::ChangeMode()
{
    // The window's layout only; every other run-mode rule keeps sUserRunMode.
    const QObject* action = sender();
    if (action && action == mUserModeAction)
        mUserRunModeUi = kEndUserMode;
    else if (action && action == mManufacturingModeAction)
        mUserRunModeUi = kManufacturingMode;
    else if (action && action == mDeveloperModeAction)
        mUserRunModeUi = kDeveloperMode;
    UpdateUserRunModeUi(0);
    return true;
}

bool MainWindow::Refresh()
{
    // Rediscovery disconnects the converter: it must not cut into a job's
    // transfer. The job rediscovers itself when it ends.
    if (IsJobRunning() || mUpdateInProgress)
    {
        PostAppStatusMessage(tr("Refresh is disabled during a firmware update or LUT transfer."));
        return true;
    }
    qCDebug(lcWindow, "%s: Discovering Modules", "Refresh");
    DiscoverModules();
    return true;
}

void MainWindow::ConverterAccess()
{
    mDesktop.information(this, tr("Converter access"), ConverterAccessText());
}
