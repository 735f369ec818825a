// ScanPanel: the matte colour, the colour the output shows around the fitted
// region. The converter keeps it as studio-range YCbCr; the button's swatch,
// the output pictures and the colour dialog show it as RGB.
#include "models/scan/scanpanel.h"

#include <QColorDialog>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "models/scan/scanblock.h"
#include "widgets/scanhelpers.h"

void ScanPanel::SetButtonIconColor(const QColor& color)
{
    QPixmap swatch(20, 15);
    swatch.fill(color);
    QIcon icon(swatch);
    icon.addPixmap(swatch, QIcon::Disabled);
    mW.mOutColorButton->setIcon(icon);
    mW.mOutColorButton->setText(tr("Matte...  "));
    mOutProxy->mScreenColor = color;
    mImageOutProxy->mScreenColor = color;
    mOutProxy->update();
    mImageOutProxy->update();
}

void ScanPanel::OpenColorPicker()
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected() || mColorDialog)
        return;
    const QSignalBlocker blockButton(mW.mOutColorButton);
    const bool rec709 = IsHwOut709();
    const int32 startY = block->mBackColorY;
    const int32 startCb = block->mBackColorCb;
    const int32 startCr = block->mBackColorCr;
    uint8 r = 0, g = 0, b = 0;
    ConvertYCbCrToRGB(uint8(startY), uint8(startCb), uint8(startCr), r, g, b, rec709);
    const QColor start(r, g, b);

    QColorDialog dialog(start, Window());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    connect(&dialog, &QColorDialog::currentColorChanged, this, &ScanPanel::ColorPickerChanged);
    mColorDialog = &dialog;
    mColorDialogAbandoned = false;
    const int result = mRunColorDialog ? mRunColorDialog(dialog) : dialog.exec();
    mColorDialog = nullptr;
    disconnect(&dialog, nullptr, this, nullptr);

    // The converter may have gone while the dialog ran.
    if (mColorDialogAbandoned || ScanBlock() != block || !IsConnected())
        return;
    if (result == QDialog::Rejected)
    {
        // Exactly the bytes held before: no round trip through RGB.
        const Pass pass(*this);
        if (ChangeLive(
                [startY, startCb, startCr](CScanBlock& b)
                {
                    b.mBackColorY = startY;
                    b.mBackColorCb = startCb;
                    b.mBackColorCr = startCr;
                }))
        {
            SetButtonIconColor(start);
            return;
        }
    }
    // The colours tried went live as they were tried: the store waits a
    // pause from the dialog's end.
    mConfigChange->StoreAfterPause(kConfigPauseMs, 0);
}

void ScanPanel::ColorPickerChanged(const QColor& color)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    uint8 y = 0, cb = 0, cr = 0;
    ConvertRGBToYCbCr(uint8(color.red()), uint8(color.green()), uint8(color.blue()), y, cb, cr,
                      IsHwOut709());
    // Stored once the dialog has ended, not while the user tries colours.
    if (ChangeLive(
            [y, cb, cr](CScanBlock& b)
            {
                b.mBackColorY = y;
                b.mBackColorCb = cb;
                b.mBackColorCr = cr;
            },
            kUntilTheDialogEndsMs))
        SetButtonIconColor(color);
}

void ScanPanel::AbandonColorDialog()
{
    if (!mColorDialog)
        return;
    // Gone with the converter or the window: no restoring write.
    mColorDialogAbandoned = true;
    mColorDialog->reject();
}
