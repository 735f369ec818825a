#include "app/unknownpanel.h"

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
    // A converter was found (it need not be connected): show what it reports;
    // nothing of one that does not answer.
    if (Engine() && AnyConverterListed() && (IsConnected() || !ConverterNotAnswering()))
    {
        // The picture names no model: this panel serves every type without a
        // panel of its own. The Info page's type says which one it is.
        UpdateCommonPanes();
        mUi.mImageUnknownNameLabel->setText(QStringLiteral("Unknown"));
        SetOfflineNoteHidden(true);
        mUi.mImageUnknownUSBStatusLabel->show();
        mUi.mNoDeviceHintLabel->hide();
        return;
    }
    // A converter there that does not answer is not taken for none.
    const QString none =
        ConverterNotAnswering() ? tr("Not Answering") : QStringLiteral("No Device");
    mUi.mImageUnknownNameLabel->setText(none);
    mUi.mImageSerialNumberLabel->setText(none);
    mUi.mUpdateCurrVersionLineEdit->setText(QStringLiteral("0.0"));
    mUi.mUpdateNewVersionLineEdit->setText(QStringLiteral("0.0"));
    for (QLineEdit* edit : {mUi.mInfoTypeLineEdit, mUi.mInfoNameLineEdit, mUi.mInfoAssemblyLineEdit,
                            mUi.mInfoSnLineEdit})
        edit->setText(QString());
    // A converter that stopped answering before it went leaves nothing off.
    UpdateCommonEnableState();
    mUi.mImageUnknownUSBStatusLabel->hide();
    // What to do about it; a converter that is there but does not answer
    // needs neither a cable nor access (the status line names it).
    mUi.mNoDeviceHintLabel->setVisible(!ConverterNotAnswering());
}
