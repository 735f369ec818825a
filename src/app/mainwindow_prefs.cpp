// MainWindow: the preferences, read once while the window is built and
// written once when it closes.
#include "app/mainwindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSettings>

#include "app/windowplacement.h"
#include "base/files/workfolder.h"
#include "platform/runmode.h"
#include "ui_mainwindowui.h"

namespace
{
// Entry i is the key of mLutHistory[i] in both ReadPreferences and WritePreferences, so moving an
// entry would load a stored value into another element: index 4, for instance, is
// lut3DSlotAReadHistory. Both loops count to a literal 8, which must match this length.
const char* const kLutHistoryKeys[8] = {
    "lut3DSlotAWriteHistory", "lut3DSlotBWriteHistory", "lut1DSlotAWriteHistory",
    "lut1DSlotBWriteHistory", "lut3DSlotAReadHistory",  "lut3DSlotBReadHistory",
    "lut1DSlotAReadHistory",  "lut1DSlotBReadHistory",
};

// Sample values of the converter's formats, for a first manufacturing run.
const char* const kDefaultAssembly = "100-12345";
const char* const kDefaultSerial = "VT000001";
} // namespace

// QSettings cannot be copied, so this must return the temporary directly; a named local returned
// here would not compile.
QSettings MainWindow::PreferenceStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
                     QStringLiteral("Vyr Trimdeck"));
}

QString MainWindow::WorkFolder()
{
    return WorkFolderPath();
}

void MainWindow::ReadPreferences()
{
    QSettings settings = PreferenceStore();
    // move() and pos() both count the window frame, so the point WritePreferences stores brings
    // the window back to the same place.
    move(settings.value(QStringLiteral("position"), QPoint(200, 200)).toPoint());
    for (int i = 0; i < 8; ++i)
        mLutHistory[i] = settings.value(QLatin1String(kLutHistoryKeys[i]), QDir::homePath()).toString();
    mCurrentTabIndex = settings.value(QStringLiteral("currentTabIndex"), 0).toInt();
    mOpeningTabIndex = mCurrentTabIndex;
    mLastConnectedSerialNumber =
        settings.value(QStringLiteral("mLastConnectedSerialNumber"), QStringLiteral("01234567"))
            .toString();
    // Below this mode the members read here keep the values they already had, so sUserRunMode must
    // be settled before this runs.
    if (sUserRunMode >= kDeveloperMode)
    {
        ReadRegisterPreferences(settings);
        // A missing key gives 3, but a stored value that is not a number gives 0, because toInt()
        // returns 0 when it fails.
        mUserRunModeUi = settings.value(QStringLiteral("mUserRunModeUi"), 3).toInt();
    }
    if (sUserRunMode >= kManufacturingMode)
    {
        mDeviceNamePref = settings.value(QStringLiteral("mDeviceNamePref"), QStringLiteral("PAV-3G")).toString();
        mDeviceTypePref = settings.value(QStringLiteral("mDeviceTypePref"), QStringLiteral("PAV-3G")).toString();
        mDeviceAssemblyPref =
            settings.value(QStringLiteral("mDeviceAssemblyPref"), QLatin1String(kDefaultAssembly)).toString();
        mDeviceSerialNumberPref =
            settings.value(QStringLiteral("mDeviceSerialNumberPref"), QLatin1String(kDefaultSerial)).toString();
    }
}

void MainWindow::WritePreferences()
{
    QSettings settings = PreferenceStore();
    settings.setValue(QStringLiteral("position"), pos());
    settings.setValue(QStringLiteral("currentTabIndex"), mCurrentTabIndex);
    settings.setValue(QStringLiteral("mLastConnectedSerialNumber"), mLastConnectedSerialNumber);
    for (int i = 0; i < 8; ++i)
        settings.setValue(QLatin1String(kLutHistoryKeys[i]), mLutHistory[i]);
    // The same conditions as in ReadPreferences: a run in a lower mode leaves these keys
    // untouched, so what a higher mode stored earlier survives.
    if (sUserRunMode >= kDeveloperMode)
    {
        WriteRegisterPreferences(settings);
        settings.setValue(QStringLiteral("mUserRunModeUi"), mUserRunModeUi);
    }
    if (sUserRunMode >= kManufacturingMode)
    {
        settings.setValue(QStringLiteral("mDeviceNamePref"), mDeviceNamePref);
        settings.setValue(QStringLiteral("mDeviceTypePref"), mDeviceTypePref);
        settings.setValue(QStringLiteral("mDeviceAssemblyPref"), mDeviceAssemblyPref);
        settings.setValue(QStringLiteral("mDeviceSerialNumberPref"), mDeviceSerialNumberPref);
    }
    settings.sync();
}

void MainWindow::KeepOnScreen()
{
    QList<QRect> screens;
    // The primary screen goes first in the list and the loop below skips it, so it is not listed
    // twice. With no screen at all the list stays empty.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    // Before the window is first shown its frame is not known: room is kept
    // for one, so that the form's bottom and the status line are not left
    // below the screen's edge.
    QSize size = frameGeometry().size();
    // Equal sizes mean no frame is counted yet. The allowance enlarges only the size handed to
    // PlaceOnScreens; the window itself is not resized.
    if (size == geometry().size())
        size += kFrameAllowance;
    const QPoint placed = PlaceOnScreens(pos(), size, screens);
    if (placed != pos())
        move(placed);
}
