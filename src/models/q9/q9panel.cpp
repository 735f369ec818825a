#include "models/q9/q9panel.h"

#include <QLabel>
#include <QWidget>

#include "models/q9/q9common.h"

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
    SetEnableState(enabled && mUsbControl, enabled);
    if (!enabled)
        SetOfflineNoteHidden(true);
}

void Q9Panel::ApplyUsbControl(bool usbControl)
{
    mUsbControl = usbControl;
    SetEnableState(usbControl && ConfigEnabled(), true);
    SetOfflineNoteHidden(usbControl);
}

int Q9Panel::ColorSpaceOfIndex(int index, const char*& name)
{
    switch (index)
    {
    case 0:
        name = "kInputColorSpace_RGB";
        return kInputColorSpace_RGB;
    case 1:
        name = "kInputColorSpace_SMPTE";
        return kInputColorSpace_SMPTE;
    case 2:
        name = "kInputColorSpace_Beta";
        return kInputColorSpace_Beta;
    default:
        name = "?? Unknown ??";
        return kInputColorSpace_RGB;
    }
}

QString Q9Panel::FpgaVersionText() const
{
    return QStringLiteral("%1.%2").arg(ReadRegister(1, 0xFF, 0)).arg(ReadRegister(2, 0xFF, 0));
}
