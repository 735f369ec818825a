#include "models/q9/q9panel.h"

#include <QDebug>
#include <QLabel>
#include <QWidget>

#include "app/mainwindow.h"
#include "protocol/configblockif.h"

void Q9Panel::SetEnableStateOf(std::initializer_list<QWidget*> controls,
                               std::initializer_list<QWidget*> statusWidgets, bool enable,
                               bool show)
{
    if (controls.size() > 0 && (*controls.begin())->isEnabled() != enable)
        for (QWidget* control : controls)
            control->setEnabled(enable);
    if (statusWidgets.size() > 0 && (*statusWidgets.begin())->isHidden() == show)
        for (QWidget* widget : statusWidgets)
            widget->setHidden(!show);
}

void Q9Panel::FinishUpdateUi()
{
    const bool enabled = ConfigEnabled();
    SetEnableState(enabled, enabled);
    if (!enabled && mMainWindow.mGlobalOfflineStatusLabel)
        mMainWindow.mGlobalOfflineStatusLabel->hide();
}

void Q9Panel::ApplyUsbControl(bool usbControl)
{
    SetEnableState(usbControl && ConfigEnabled(), true);
    if (mMainWindow.mGlobalOfflineStatusLabel)
        mMainWindow.mGlobalOfflineStatusLabel->setHidden(usbControl);
}

void Q9Panel::FinishSettingChange(CConfigBlockIF& block, const QString& trace)
{
    if (CCmdEngine* engine = Engine())
        engine->Set(block.mFPGAID, block.mBlockID);
    qDebug().noquote() << trace;
    mMainWindow.UpdateUi();
}

QString Q9Panel::FpgaVersionText() const
{
    return QStringLiteral("%1.%2").arg(ReadRegister(1, 0xFF, 0)).arg(ReadRegister(2, 0xFF, 0));
}
