/*
 * Applies one pair of conditions to a panel's widgets: controls need a current configuration and
 * USB control, status widgets only the first. ApplyUsbControl stores the USB state, and
 * FinishUpdateUi reuses it on later refreshes.
 */
#include "models/common/standardpanel.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

void SetEnableStateOf(std::initializer_list<QWidget*> controls,
                      std::initializer_list<QWidget*> statusWidgets, bool enable, bool show)
{
    // The explicit vectors select the other overload; passing the lists on would call this
    // function again.
    SetEnableStateOf(std::vector<QWidget*>(controls), std::vector<QWidget*>(statusWidgets), enable,
                     show);
}

void SetEnableStateOf(const std::vector<QWidget*>& controls,
                      const std::vector<QWidget*>& statusWidgets, bool enable, bool show)
{
    // The first widget stands for the whole group, so members must not be enabled or disabled
    // separately.
    if (!controls.empty() && controls.front()->isEnabled() != enable)
        for (QWidget* control : controls)
            control->setEnabled(enable);
    // isHidden tells an explicit hide apart from a parent that is not on screen yet, which
    // isVisible would not.
    if (!statusWidgets.empty() && statusWidgets.front()->isHidden() == show)
        for (QWidget* widget : statusWidgets)
            widget->setHidden(!show);
}

void HideWarningsUnless(const std::vector<QWidget*>& warnings, bool show)
{
    if (!show)
        for (QWidget* warning : warnings)
            warning->hide();
}

QString FpgaVersionText(uint8 major, uint8 minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QFont DebugTextFont()
{
    QFont font(QStringLiteral("Davadi"), 8);
    if (!font.exactMatch())
    {
        font.setFamily(QStringLiteral("Courier New"));
        font.setPointSize(8);
    }
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void PrepareDebugTextEdit(QTextEdit* edit)
{
    if (!edit)
        return;
    edit->clear();
    const QFont font = DebugTextFont();
    edit->setCurrentFont(font);
    edit->document()->setDefaultFont(font);
}

void StandardPanel::FinishUpdateUi()
{
    // While enabled, the offline note stays as ApplyUsbControl left it.
    const bool enabled = ConfigEnabled();
    SetEnableState(enabled && mUsbControl, enabled);
    if (!enabled)
        SetOfflineNoteHidden(true);
}

void StandardPanel::ApplyUsbControl(bool usbControl)
{
    mUsbControl = usbControl;
    SetEnableState(usbControl && ConfigEnabled(), true);
    SetOfflineNoteHidden(usbControl);
}

QString StandardPanel::FpgaVersionText() const
{
    // The leading :: is needed because this method's name hides the free function.
    return ::FpgaVersionText(ReadRegister(1, 0xFF, 0), ReadRegister(2, 0xFF, 0));
}
