// MainWindow: About, the model manuals, the Mode menu and Refresh; and the
// system's dialogs and document opener behind them.
#include "app/mainwindow.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <cstdio>

#include "base/log/logcategories.h"
#include "catalogue/moduletype.h"
#include "platform/appif.h"
#include "platform/portrefusal.h"
#include "widgets/plaintext.h"

// Packs the modal file choosers, message boxes and URL opener into one Desktop value of functions
// that capture nothing and take their parent widget as an argument. The command handlers below
// reach dialogs through mDesktop instead of calling Qt directly. Manual turns the engine's module
// type into a path with ManualPath, then checks the file before opening it. ChangeMode and Refresh
// act on window state: one stores the chosen layout mode and updates the UI, the other starts
// discovery only while no job or update runs.
MainWindow::Desktop MainWindow::SystemDesktop()
{
    Desktop desktop;
    // A cancelled chooser returns a null string, so callers must test for an empty path before
    // using it.
    desktop.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir)
    { return QFileDialog::getOpenFileName(parent, caption, dir); };
    desktop.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir)
    { return QFileDialog::getSaveFileName(parent, caption, dir); };
    desktop.warning = [](QWidget* parent, const QString& title, const QString& text)
    {
        ShowPlainMessageBox(QMessageBox::Warning, parent, title, text, QMessageBox::Ok,
                            QMessageBox::Ok);
    };
    desktop.information = [](QWidget* parent, const QString& title, const QString& text)
    { ShowPlainMessageBox(QMessageBox::Information, parent, title, text); };
    desktop.about = [](QWidget* parent, const QString& title, const QString& text)
    {
        // The box starts with no text so that the format is set before the text arrives. About
        // text carries bold and links, so it needs rich text where the other boxes show theirs
        // plain.
        QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok, parent);
        box.setTextFormat(Qt::RichText);
        box.setText(text);
        box.exec();
    };
    desktop.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // Qt writes the filter the user picked through selectedFilter, so the pointer must stay valid
    // until the dialog closes.
    desktop.getSaveFileNameFiltered = [](QWidget* parent, const QString& caption,
                                         const QString& dir, const QString& filter,
                                         QString* selectedFilter)
    { return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter); };
    desktop.critical = [](QWidget* parent, const QString& title, const QString& text)
    { ShowPlainMessageBox(QMessageBox::Critical, parent, title, text); };
    desktop.applyOrCancel = [](QWidget* parent, const QString& title, const QString& text)
    {
        // Cancel is the default button, and any answer but Apply gives false.
        return ShowPlainMessageBox(QMessageBox::Question, parent, title, text,
                                   QMessageBox::Apply | QMessageBox::Cancel,
                                   QMessageBox::Cancel) == QMessageBox::Apply;
    };
    desktop.quitOrCancel = [](QWidget* parent, const QString& title, const QString& text)
    {
        // The text goes in only after MakePlainMessageBox has prepared the box.
        QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::Cancel, parent);
        MakePlainMessageBox(box);
        box.setText(text);
        const QPushButton* quit = box.addButton(tr("Quit"), QMessageBox::AcceptRole);
        // Enter keeps the program, and what it owes the converter, running.
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        // Quit is a custom button without a StandardButton value, so the answer is found by
        // comparing pointers. Escape counts as Cancel and gives false.
        return box.clickedButton() == quit;
    };
    return desktop;
}

bool MainWindow::About()
{
    // Without mAppIF the version is empty and the box still opens.
    const QString version = mAppIF ? mAppIF->GetAppVersionNumber() : QString();
    // Each arg() binds only to the tr() piece right before it, so both pieces can use %1. The
    // version is escaped because the text is read as HTML.
    const QString text =
        tr("<b>Vyr Trimdeck") +
        tr(" %1</b><p>This application updates and controls Vyr converter products. "
           "A USB connection is required.")
            .arg(version.toHtmlEscaped()) +
        tr("<p><br>This program uses the "
           "<a href=\"https://code.qt.io/cgit/qt/qtbase.git/\">Qt cross-platform library</a>"
           " which is licensed under "
           "<a href=\"https://www.gnu.org/licenses/lgpl-3.0.html\">LGPLv3</a>.</p>") +
        tr("<p>Using Qt Version: %1</p>").arg(QString::fromLatin1(qVersion()));
    mDesktop.about(this, tr("About Trimdeck"), text);
    return true;
}

// Returns an empty string when there is no mAppIF or the model's row names no manual. It does not
// look at the disk; Manual does that.
QString MainWindow::ManualPath(int moduleTypeId) const
{
    const char* manual = CModuleType::ModuleTypeRowOf(moduleTypeId).mManual;
    if (!mAppIF || !manual)
        return QString();
    // Both values go in with one arg() call, so a "%2" inside the resource path is not replaced.
    // "/opt/app" and "a.pdf" give "/opt/app/documentation/a.pdf".
    return QStringLiteral("%1/documentation/%2")
        .arg(mAppIF->GetResourcePath(), QLatin1String(manual));
}

bool MainWindow::Manual()
{
    // The converter connected last, also after it was unplugged.
    const int id = mCmdEngine ? int(mCmdEngine->mModuleType.mModuleTypeID) : kUnknownModuleType;
    const QString path = ManualPath(id);
    // No manual is known for this model, so the command ends without a message.
    if (path.isEmpty())
        return true;
    // Tested before opening, so that a missing file and a missing viewer get different messages. A
    // directory of that name fails too.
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
    const int mode = ModeOfAction(sender());
    // ModeOfAction gives -1 for a sender that is not one of the mode actions; the current mode
    // then stays.
    if (mode >= 0)
        mUserRunModeUi = mode;
    UpdateUserRunModeUi(0);
    return true;
}

bool MainWindow::Refresh()
{
    // Rediscovery disconnects the converter: it must not cut into a job's
    // transfer. The job rediscovers itself when it ends.
    if (IsJobRunning() || mUpdateInProgress)
    {
        // Returns before DropHeldReport, so a refused refresh leaves the held report in place.
        PostAppStatusMessage(tr("Refresh is disabled during a firmware update or LUT transfer."));
        return true;
    }
    qCDebug(lcWindow, "%s: Discovering Modules", "Refresh");
    // The user's act: the line no longer speaks of the one before. What the
    // refresh itself leaves unwritten is said after it.
    DropHeldReport();
    DiscoverModules();
    return true;
}

void MainWindow::ConverterAccess()
{
    mDesktop.information(this, tr("Converter access"), ConverterAccessText());
}
