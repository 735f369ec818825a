#include "app/modelpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "app/mainwindow.h"
#include "platform/runmode.h"
#include "protocol/configblockif.h"

ModelPanel::ModelPanel(MainWindow& window, QWidget* container)
    : mMainWindow(window), mContainer(container)
{
}

ModelPanel::~ModelPanel() = default;

void ModelPanel::InitCommonUi(const CommonWidgets& widgets, bool trackTab)
{
    mCommon = widgets;
    const CommonWidgets& w = mCommon;
    if (trackTab && w.mGroupBox)
        connect(w.mGroupBox, &QTabWidget::currentChanged, this, &ModelPanel::GroupBoxChanged);
    if (w.mUpdatePushButton)
        connect(w.mUpdatePushButton, &QPushButton::clicked, this,
                &ModelPanel::UpdatePushButtonChanged);
    if (w.mUpdateProgressMessageLabel)
        w.mUpdateProgressMessageLabel->setText(QString());

    for (QPushButton* button : {w.mInfoSetNamePushButton, w.mInfoSetTypePushButton,
                                w.mInfoSetAssemblyPushButton, w.mInfoSetSnPushButton})
        if (button)
            connect(button, &QPushButton::clicked, this, &ModelPanel::InfoSetPushButtonChanged);
    for (QPushButton* button : {w.mInfoRecallNamePushButton, w.mInfoRecallTypePushButton,
                                w.mInfoRecallAssemblyPushButton, w.mInfoRecallSnPushButton})
        if (button)
            connect(button, &QPushButton::clicked, this,
                    &ModelPanel::InfoRecallPushButtonChanged);

    // An index the tab widget does not have leaves it on its first page.
    if (w.mGroupBox)
        w.mGroupBox->setCurrentIndex(mMainWindow.mCurrentTabIndex);

    // Below manufacturing mode only the name can be edited and set.
    const bool hide = sUserRunMode < kManufacturingMode;
    for (QPushButton* button : {w.mInfoSetTypePushButton, w.mInfoSetAssemblyPushButton,
                                w.mInfoSetSnPushButton, w.mInfoRecallNamePushButton,
                                w.mInfoRecallTypePushButton, w.mInfoRecallAssemblyPushButton,
                                w.mInfoRecallSnPushButton})
        if (button)
            button->setHidden(hide);
    for (QLineEdit* edit : {w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        if (edit)
            edit->setReadOnly(hide);
}

int ModelPanel::ApplyDebugPageRule(QWidget* debugPage)
{
    QTabWidget* tabs = mCommon.mGroupBox;
    if (!tabs || !debugPage)
        return -1;
    int index = tabs->indexOf(debugPage);
    if (sUserRunMode <= kManufacturingMode && index >= 0)
    {
        if (tabs->currentIndex() == index)
        {
            mMainWindow.mCurrentTabIndex = 0;
            tabs->setCurrentIndex(0);
        }
        tabs->removeTab(index);
        index = -1;
    }
    return index;
}

bool ModelPanel::IsDebugPageShown(int debugPageIndex) const
{
    return sUserRunMode >= kDeveloperMode && debugPageIndex >= 0 && mCommon.mGroupBox &&
           mCommon.mGroupBox->currentIndex() == debugPageIndex;
}

void ModelPanel::UpdateCommonPanes()
{
    const CommonWidgets& w = mCommon;
    if (w.mUpdateCurrVersionLineEdit && w.mUpdateNewVersionLineEdit)
        mMainWindow.UpdateUpdatePane(w.mUpdateCurrVersionLineEdit, w.mUpdateNewVersionLineEdit);
    if (w.mInfoTypeLineEdit && w.mInfoNameLineEdit && w.mInfoAssemblyLineEdit &&
        w.mInfoSnLineEdit)
        mMainWindow.UpdateInfoPane(w.mInfoTypeLineEdit, w.mInfoNameLineEdit,
                                   w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit);
    if (w.mImageSerialNumberLabel)
        mMainWindow.UpdateImageSummaryString(w.mImageSerialNumberLabel);
}

void ModelPanel::UpdatePushButtonChanged()
{
    mMainWindow.UpdatePushButtonChanged(mCommon.mUpdateCurrVersionLineEdit,
                                        mCommon.mUpdateNewVersionLineEdit, 0);
}

void ModelPanel::InfoSetPushButtonChanged()
{
    if (mMainWindow.mUpdateInProgress)
    {
        mMainWindow.PostAppStatusMessage(
            tr("Changing Module data disabled during firmware update."));
        return;
    }
    // A LUT transfer owns the link as well, and the engine has no lock.
    if (mMainWindow.IsJobRunning())
    {
        mMainWindow.PostAppStatusMessage(
            tr("Changing Module data disabled during a LUT transfer."));
        return;
    }
    const QObject* button = sender();
    const CommonWidgets& w = mCommon;
    if (button && button == w.mInfoSetNamePushButton)
        mMainWindow.SetInfoModuleName(w.mInfoNameLineEdit);
    else if (button && button == w.mInfoSetTypePushButton)
        mMainWindow.SetInfoModuleType(w.mInfoTypeLineEdit);
    else if (button && button == w.mInfoSetAssemblyPushButton)
        mMainWindow.SetInfoAssemblyId(w.mInfoAssemblyLineEdit);
    else if (button && button == w.mInfoSetSnPushButton)
        mMainWindow.SetInfoSn(w.mInfoSnLineEdit);
    mMainWindow.UpdateUi();
}

void ModelPanel::InfoRecallPushButtonChanged()
{
    const QObject* button = sender();
    const CommonWidgets& w = mCommon;
    if (!button || !w.mInfoNameLineEdit || !w.mInfoTypeLineEdit || !w.mInfoAssemblyLineEdit ||
        !w.mInfoSnLineEdit)
        return;
    if (button == w.mInfoRecallNamePushButton)
        w.mInfoNameLineEdit->setText(mMainWindow.mDeviceNamePref);
    else if (button == w.mInfoRecallTypePushButton)
        w.mInfoTypeLineEdit->setText(mMainWindow.mDeviceTypePref);
    else if (button == w.mInfoRecallAssemblyPushButton)
        w.mInfoAssemblyLineEdit->setText(mMainWindow.mDeviceAssemblyPref);
    else if (button == w.mInfoRecallSnPushButton)
        w.mInfoSnLineEdit->setText(mMainWindow.mDeviceSerialNumberPref);
}

void ModelPanel::GroupBoxChanged(int index)
{
    mMainWindow.mCurrentTabIndex = index;
}

CCmdEngine* ModelPanel::Engine() const
{
    return mMainWindow.mCmdEngine;
}

bool ModelPanel::IsConnected() const
{
    return mMainWindow.mCmdEngine && mMainWindow.mCmdEngine->isConnected();
}

bool ModelPanel::ConfigEnabled() const
{
    return mMainWindow.mConfigEnabled;
}

CConfigBlockIF* ModelPanel::ConfigBlock() const
{
    return mMainWindow.mConfigBlock;
}

uint8 ModelPanel::ReadRegister(uint8 index, uint8 mask, uint8 shift) const
{
    return mMainWindow.ReadRegister(index, mask, shift);
}

CCmdEngine::ResultCode ModelPanel::LoadRegisterRun(uint8 address, uint8 count)
{
    CCmdEngine* engine = Engine();
    if (!engine)
        return CCmdEngine::kNotConnected;
    const int room = 256 - address;
    const uint8 n = uint8(count > room ? room : count);
    return engine->PeekDataBuffer(kSPIControl, 0, address, &mMainWindow.mRegisterMirror[address],
                                  n);
}

void ModelPanel::SetBlockAndUpdate(CConfigBlockIF& block)
{
    if (CCmdEngine* engine = Engine())
        engine->Set(block.mFPGAID, block.mBlockID);
    mMainWindow.UpdateUi();
}
