#include "app/unknownpanel.h"

#include "discovery/updateinfopanes.h"
#include "widgets/vyrcombobox.h"

UnknownPanel::UnknownPanel(MainWindow& window, QWidget* container) : ModelPanel(window, container)
{
    mUi.setupUi(container);
    container->setFixedSize(709, 470);
}

void UnknownPanel::InitUi()
{
    // Choosing a page here does not change the page the model panels open on.
    InitCommonUi(CommonWidgetsOf(mUi), kRestoreTab);
}

void UnknownPanel::UpdateUi()
{
    // A converter was found (it need not be connected): show what it reports.
    if (Engine() && AnyConverterListed())
    {
        UpdateCommonPanes();
        // A converter of a type without a panel of its own still says which
        // model it is; only one of no known type is "Unknown".
        const QString model =
            IsConnected() ? UpdateInfoPanes::ModuleTypeName(Engine()->mModuleType.mModuleTypeID)
                          : QString();
        mUi.mImageUnknownNameLabel->setText(model.isEmpty() ? QStringLiteral("Unknown") : model);
        SetOfflineNoteHidden(true);
        mUi.mImageUnknownUSBStatusLabel->show();
        mUi.mNoDeviceHintLabel->hide();
        return;
    }
    mUi.mImageUnknownNameLabel->setText(QStringLiteral("No Device"));
    mUi.mImageSerialNumberLabel->setText(QStringLiteral("No Device"));
    mUi.mUpdateCurrVersionLineEdit->setText(QStringLiteral("0.0"));
    mUi.mUpdateNewVersionLineEdit->setText(QStringLiteral("0.0"));
    for (QLineEdit* edit : {mUi.mInfoTypeLineEdit, mUi.mInfoNameLineEdit, mUi.mInfoAssemblyLineEdit,
                            mUi.mInfoSnLineEdit})
        edit->setText(QString());
    mUi.mImageUnknownUSBStatusLabel->hide();
    // What to do about it.
    mUi.mNoDeviceHintLabel->show();
}
