#include "models/scan/scanpanel.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log/logcategories.h"
#include "models/scan/scanblock.h"
#include "models/scan/scangeometry.h"
#include "models/scan/scanpanelparts.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "protocol/interfacedefinition.h"
#include "widgets/scanhelpers.h"
#include "widgets/screenpixels.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

using namespace ScanPanelParts;

namespace
{

// Shows and hides the main window again whenever the picker window goes.
class PickerWatcher : public QObject
{
public:
    PickerWatcher(QObject* parent, std::function<void()> gone)
        : QObject(parent), mGone(std::move(gone))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [gone = mGone] { gone(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mGone;
};

// The last re-fitted region choice, process-wide: one for the panels that
// re-fit only for a fixed aspect, one for those that re-fit for every mode.
int lastRefitFixedAspect = 0;
int lastRefitEveryMode = 0;

} // namespace

ScanPanel::ScanPanel(MainWindow& window, QWidget* container, const ScanModel& model)
    : ModelPanel(window, container), mModel(model)
{
    // A gone converter is told to the window once; the running pass makes
    // no further command.
    StatusImage().SetLinkLostHandler([this] { DeviceRemoved(); });
}

ScanPanel::~ScanPanel()
{
    // The window is going as well: nothing to show again.
    AbandonColorDialog();
    delete mScreenPickerWindow;
}

// ---------------------------------------------------------------- set-up

void ScanPanel::InitScanUi(const Widgets& widgets)
{
    mW = widgets;
    ScanShared::Instance().mRoiFirstApply = true;
    mScreenPickerWindow = nullptr;

    mConfigTimer = new QTimer(this);
    mConfigTimer->setSingleShot(true);
    connect(mConfigTimer, &QTimer::timeout, this, &ScanPanel::UpdateConfig);

    struct Picture
    {
        ScreenProxy*& proxy;
        QWidget* placeholder;
        QSize screen;
        QRect region;
        QColor screenColor, screenText, roi, roiText;
        bool interactive;
    };
    const QColor clear(0, 0, 0, 0);
    const QColor lilac(205, 203, 254);
    const QColor green(193, 235, 192);
    const QColor grey(128, 128, 128);
    const Picture pictures[] = {
        {mInProxy,
         mW.mInScreeProxy,
         {1920, 1200},
         {440, 360, 720, 480},
         lilac,
         QColor(74, 71, 143),
         green,
         QColor(50, 85, 49),
         true},
        {mOutProxy,
         mW.mOutScreeProxy,
         {1920, 1080},
         {240, 0, 1440, 1080},
         Qt::black,
         grey,
         green,
         grey,
         true},
        {mImageInProxy,
         mW.mImageInScreeProxy,
         {1920, 1200},
         {440, 360, 720, 480},
         lilac,
         clear,
         green,
         clear,
         false},
        {mImageOutProxy,
         mW.mImageOutScreeProxy,
         {1920, 1080},
         {240, 0, 1440, 1080},
         Qt::black,
         clear,
         green,
         clear,
         false},
    };
    for (const Picture& p : pictures)
    {
        p.proxy = new ScreenProxy(p.placeholder->parentWidget(), p.placeholder->geometry());
        p.proxy->setObjectName(p.placeholder->objectName());
        p.proxy->SetScreenSize(p.screen.width(), p.screen.height());
        p.proxy->SetRoiGeometry(p.region.x(), p.region.y(), p.region.width(), p.region.height());
        p.proxy->mScreenColor = p.screenColor;
        p.proxy->mScreenTextColor = p.screenText;
        p.proxy->mRoiColor = p.roi;
        p.proxy->mRoiTextColor = p.roiText;
        p.proxy->mFrameColor = QColor(108, 108, 108);
        p.proxy->mInteractive = p.interactive;
        // The picture takes the placeholder's place in the stacking order too.
        p.proxy->stackUnder(p.placeholder);
        delete p.placeholder;
    }
    mW.mInScreeProxy = mW.mOutScreeProxy = mW.mImageInScreeProxy = mW.mImageOutScreeProxy = nullptr;
    mW.mInScreeProxyInfo->hide();
    mW.mOutScreeProxyInfo->hide();

    mW.mInXOffsetSpinner->setValue(440);
    mW.mInYOffsetSpinner->setValue(360);
    mW.mInWidthSpinner->setValue(720);
    mW.mInHeightSpinner->setValue(480);

    connect(mW.mInConstraintsComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ScanPanel::SelectRoiConstraintSlot);
    if (mW.mSmpteRangeComboBox)
        connect(mW.mSmpteRangeComboBox, QOverload<int>::of(&QComboBox::activated), this,
                &ScanPanel::SelectSmpteRange);
    connect(mW.mInAllButton, &QPushButton::clicked, this, &ScanPanel::SelectAllRoiButtonChanged);
    connect(mW.mInCenterButton, &QPushButton::clicked, this, &ScanPanel::CenterRoiButtonChanged);
    if (mW.mInScreenPickerButton)
        connect(mW.mInScreenPickerButton, &QPushButton::clicked, this,
                &ScanPanel::PickScreenButtonChanged);
    connect(mW.mInXOffsetSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectInXOffset);
    connect(mW.mInYOffsetSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectInYOffset);
    connect(mW.mInWidthSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectInWidth);
    connect(mW.mInHeightSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectInHeight);
    connect(mInProxy, &ScreenProxy::MouseDown, this, &ScanPanel::InScreenProxyMouseDown);
    connect(mInProxy, &ScreenProxy::MouseUp, this, &ScanPanel::InScreenProxyMouseUp);
    connect(mInProxy, &ScreenProxy::RoiChanged, this, &ScanPanel::InScreenProxyRoiChanged);
    connect(mW.mOutFitComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ScanPanel::SelectRoiFitSlot);
    connect(mW.mOutVideoFormatComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ScanPanel::SelectSdiOutFormat);
    connect(mW.mOutGenlockComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ScanPanel::SelectGenlock);
    connect(mW.mOutColorButton, &QPushButton::released, this, &ScanPanel::OpenColorPicker);
    connect(mW.mOutCenterButton, &QPushButton::clicked, this,
            &ScanPanel::CenterOutputButtonChanged);
    connect(mW.mOutXOffsetSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutXOffset);
    connect(mW.mOutYOffsetSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutYOffset);
    connect(mW.mOutWidthSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutWidth);
    connect(mW.mOutHeightSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutHeight);
    connect(mW.mOutHDelaySpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutHDelay);
    connect(mW.mOutHDelaySlider, &QSlider::valueChanged, this, &ScanPanel::SelectOutHDelayPosition);
    connect(mW.mOutVDelaySpinner, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScanPanel::SelectOutVDelay);
    connect(mW.mOutVDelaySlider, &QSlider::valueChanged, this, &ScanPanel::SelectOutVDelay);
    connect(mW.mSharpBlankingCheckBox, &QCheckBox::stateChanged, this,
            &ScanPanel::CheckSharpBlanking);
    connect(mW.mFlickerFilteringCheckBox, &QCheckBox::stateChanged, this,
            &ScanPanel::CheckFlickerFiltering);
    connect(mOutProxy, &ScreenProxy::MouseDown, this, &ScanPanel::OutScreenProxyMouseDown);
    connect(mOutProxy, &ScreenProxy::MouseUp, this, &ScanPanel::OutScreenProxyMouseUp);
    connect(mOutProxy, &ScreenProxy::RoiChanged, this, &ScanPanel::OutScreenProxyRoiChanged);
    // The audio controls of a computer input; a form may have none of them.
    if (mW.mAudioInputSelectComboBox)
        connect(mW.mAudioInputSelectComboBox, QOverload<int>::of(&QComboBox::activated), this,
                &ScanPanel::SelectAudio);
    if (mW.mAudioAnalogOutMapComboBox)
        connect(mW.mAudioAnalogOutMapComboBox, QOverload<int>::of(&QComboBox::activated), this,
                &ScanPanel::SelectAnalogMap);
    for (QRadioButton* radio : {mW.mAudioHDMIConvRadio1, mW.mAudioHDMIConvRadio2})
        if (radio)
            connect(radio, &QRadioButton::toggled, this, &ScanPanel::HdmiAudioConversion);
}

void ScanPanel::TerminateUi()
{
    if (mConfigTimer)
        mConfigTimer->stop();
    CloseDialogs();
}

void ScanPanel::CloseDialogs()
{
    AbandonColorDialog();
    if (mScreenPickerWindow)
        ScreenInputDone();
}

// ---------------------------------------------------------------- link

bool ScanPanel::PeekStatusBit(uint8 reg, uint8 mask)
{
    return StatusImage().Peek(reg) == CCmdEngine::kOk && StatusImage().Bits(reg, mask, 0) != 0;
}

bool ScanPanel::PeekTimingRaster(uint8 timing, int& width, int& height)
{
    CStatusImage& image = StatusImage();
    for (int offset : {2, 1, 6, 7})
        if (image.Peek(uint8(timing + offset)) != CCmdEngine::kOk)
            return false;
    width = (image[uint8(timing + 1)] & 0x0F) << 8 | image[uint8(timing + 2)];
    height = (image[uint8(timing + 7)] >> 4) << 8 | image[uint8(timing + 6)];
    return true;
}

void ScanPanel::SendLive()
{
    const CScanBlock* block = ScanBlock();
    if (block && !LinkLost())
        Engine()->SetFPGA(block->mFPGAID, block->mBlockID);
}

void ScanPanel::CopyLiveTiming()
{
    CScanBlock* block = ScanBlock();
    if (!block)
        return;
    // Of the misc-signal byte only bits 0-2 are the converter's; the rest of
    // its block byte carries the delays.
    const uint8 misc =
        uint8((block->mStInputTiming[9] & ~0x07) | (block->mLiveInputTiming[9] & 0x07));
    block->mStInputTiming = block->mLiveInputTiming;
    block->mStInputTiming[9] = misc;
}

int ScanPanel::RegionCodeOrAuto(int code)
{
    return code < 0 || code >= kRegionEntries || code == 2 || code == 8 ? 0 : code;
}

int ScanPanel::RegionCode(int code) const
{
    return RegionCodeOrAuto(code);
}

int ScanPanel::CurrentRegionCode() const
{
    return mW.mInConstraintsComboBox->currentIndex();
}

QRect ScanPanel::RegionOfCode(int code) const
{
    return mW.mInConstraintsComboBox->itemData(code).toRect();
}

bool ScanPanel::IsOutputRasterCode(int code) const
{
    return code == 3 || code == 9;
}

void ScanPanel::ShowRegionCode(int code)
{
    const QSignalBlocker blockCombo(mW.mInConstraintsComboBox);
    mW.mInConstraintsComboBox->setCurrentIndex(code);
}

void ScanPanel::ShowRegionToolTips(int code)
{
    mW.mInConstraintsComboBox->setToolTip(mInToolTips.value(code));
}

int ScanPanel::RegionRefitKey() const
{
    return mW.mInConstraintsComboBox->currentIndex();
}

void ScanPanel::RememberRegionChoice(int code)
{
    SetPreference(QLatin1String(mModel.mRoiIndexKey), code);
}

int ScanPanel::PreferredRegionCode()
{
    return PreferredIndex(mModel.mRoiIndexKey, false);
}

int ScanPanel::LeaveAutoCode() const
{
    return mModel.mLeaveAutoEntry;
}

int ScanPanel::FitOrAuto(int fit)
{
    return fit < 0 || fit >= kFits ? 0 : fit;
}

int ScanPanel::PreferredIndex(const char* key, bool fit)
{
    bool ok = false;
    const int value = Preference(QLatin1String(key), 1).toInt(&ok);
    const bool valid =
        ok && (fit ? value > 0 && value < kFits : value > 0 && RegionCodeOrAuto(value) == value);
    return valid ? value : 1;
}

int ScanPanel::RunMessageBox(QMessageBox& box)
{
    return mRunMessageBox ? mRunMessageBox(box) : box.exec();
}

void ScanPanel::StartConfigTimer(int ms)
{
    mConfigTimer->start(ms);
}

void ScanPanel::StartConfigTimerMinTime()
{
    mConfigTimer->start(mModel.mShortConfigDelayMs);
}

void ScanPanel::UpdateConfig()
{
    // Only our own block on a free link: a job or an update owns it otherwise.
    const CScanBlock* block = ScanBlock();
    if (!block || !IsConnected() || IsJobRunning() || IsUpdateInProgress())
        return;
    // A converter that stopped answering costs the write one time-out, and
    // the refresh after it none.
    CCommProtocol& protocol = Engine()->mProtocol;
    CTimeOutFuse fuse(protocol, protocol.mLastReadTimedOut);
    Engine()->Set(block->mFPGAID, block->mBlockID);
    RequestRefresh();
}

void ScanPanel::UpdateStarting()
{
    // The update owns the link from now on.
    mConfigTimer->stop();
}

// ---------------------------------------------------------------- rasters

void ScanPanel::SelectOutputFormatOf(uint8 sdiOutVideoCtrl)
{
    VyrComboBox* formats = mW.mOutVideoFormatComboBox;
    const int rasterClass = (sdiOutVideoCtrl >> 4) & 0x07;
    const int rate = sdiOutVideoCtrl & 0x0F;
    int match = -1;
    for (int i = 0; i < formats->count() && match < 0; ++i)
    {
        const QRect data = formats->itemData(i).toRect();
        if (data.x() == rasterClass && data.y() == rate)
            match = i;
    }
    if (match >= 0 && match == formats->currentIndex())
        UpdateOutProxy();
    else if (match >= 0)
        formats->setCurrentIndex(match);
}

bool ScanPanel::ShowGenlockStatus(QLabel* refLabel, QLabel* lockLabel, const VikStatus& status)
{
    refLabel->setText(status.mRefText);
    SetStatusColor(refLabel, status.mRefPresent, true);
    mW.mOutGenlockComboBoxStatusLabel->setText(status.mGenlockText);
    lockLabel->setText(status.mGenlockImageText);
    TryHVDelayEnable();
    if (LinkLost())
        return false;
    for (QLabel* label : {mW.mOutGenlockComboBoxStatusLabel, lockLabel})
        SetStatusColor(label, !status.mGenlockWarning,
                       status.mGenlockWarning || status.mGenlockSource == 0);
    return true;
}

void ScanPanel::GetOutputVideo(int& width, int& height) const
{
    const CScanBlock* block = ScanBlock();
    const QSize raster =
        ScanGeometry::RasterOfClass(block ? (block->mSdiOutVideoCtrl >> 4) & 0x07 : 4);
    width = raster.width();
    height = raster.height();
}

bool ScanPanel::IsHwOut709() const
{
    const CScanBlock* block = ScanBlock();
    return !block || (block->mSdiOutVideoCtrl & 0x60) != 0x20;
}

QSize ScanPanel::CurrentInputRaster()
{
    int w = 0;
    int h = 0;
    return GetCurrentInputVideo(w, h) ? QSize(w, h) : QSize();
}

int ScanPanel::OutputRasterClass() const
{
    const CScanBlock* block = ScanBlock();
    return block ? (block->mSdiOutVideoCtrl >> 4) & 0x07 : 4;
}

void ScanPanel::AdjustForPixelAspectRatio(int& w, int& h)
{
    ScanGeometry::AdjustForPixelAspectRatio(w, h, CurrentInputRaster(), OutputRasterClass());
}

void ScanPanel::CalcOutputMapping(int fit, int x, int y, int w, int h, int rasterW, int rasterH,
                                  QRect& out)
{
    // Only the fits that correct for non-square pixels ask for the input.
    const QSize input = fit == 0 || fit == 1 ? CurrentInputRaster() : QSize();
    ScanGeometry::CalcOutputMapping(fit, QRect(x, y, w, h), QSize(rasterW, rasterH), input,
                                    OutputRasterClass(), out);
}

// ---------------------------------------------------------------- selection and fit

void ScanPanel::SelectRoiConstraintSlot(int index)
{
    mUserChanged = true;
    SelectRoiConstraints(index, true);
}

void ScanPanel::SelectRoiFitSlot(int index)
{
    mUserChanged = true;
    SelectRoiFit(index, true);
}

void ScanPanel::SelectRoiConstraints(int index, bool user)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    TryLock lock(mRoiComboLock);
    if (!lock.Locked())
        return;
    const Pass pass(*this);
    ScanShared& shared = ScanShared::Instance();
    int code = RegionCode(index);
    ShowRegionToolTips(code);

    // The converter is asked whether it is still there.
    StatusImage().Peek(kFormatRegister);
    StatusImage().Peek(mModel.mInputRegister);
    if (LinkLost())
        return;

    const QRect data = RegionOfCode(code);
    const RoiConstrain mode = RoiConstrain(data.x());
    QSize size = data.size();
    if (IsOutputRasterCode(code))
        GetOutputVideo(size.rwidth(), size.rheight());
    const RoiConstrain previousMode = mInProxy->GetContrain();
    const int refitKey = RegionRefitKey();

    int x = block->mInputHStartOffset;
    int y = block->mInputVStartOffset;
    int w = block->mInputActivePixels;
    int h = block->mInputActiveLines;
    if (previousMode == kRoiConstrain_None && user)
        UpdateFromPreferences(mode, x, y, w, h);
    const QSize sizeBefore(w, h);

    mInProxy->SetContrain(mode, size.width(), size.height());
    mImageInProxy->SetContrain(mode, size.width(), size.height());

    // The stored region takes the new ratio once per choice, not on every
    // re-application of the same one.
    int& lastRefit = mModel.mRefitEveryMode ? lastRefitEveryMode : lastRefitFixedAspect;
    if ((mode == kRoiConstrain_FixedAspect || mModel.mRefitEveryMode) && refitKey != lastRefit &&
        !shared.mRoiFirstApply && !block->mPresetLoaded)
    {
        lastRefit = refitKey;
        mInProxy->SetRoiGeometry(x, y, w, h);
        mInProxy->ChangeRoiFixAspect(kRoiHit_Right, 0, 0);
        w = mInProxy->mRoiWidth;
        h = mInProxy->mRoiHeight;
    }
    switch (mode)
    {
    case kRoiConstrain_None:
        x = y = 0;
        GetCurrentInputVideo(w, h);
        if (LinkLost())
            return;
        break;
    case kRoiConstrain_FixedSize:
        if (size.width() > mInProxy->mScreenWidth || size.height() > mInProxy->mScreenHeight)
        {
            QMessageBox box(QMessageBox::Warning, QString(),
                            tr(mModel.mFixedSizeWarning)
                                .arg(mInProxy->mScreenWidth)
                                .arg(mInProxy->mScreenHeight)
                                .arg(size.width())
                                .arg(size.height()),
                            QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setInformativeText(tr("Your region of interest will be clipped."));
            RunMessageBox(box);
            ShowRegionCode(1);
            mInProxy->SetContrain(kRoiConstrain_Free, size.width(), size.height());
            mImageInProxy->SetContrain(kRoiConstrain_Free, size.width(), size.height());
            code = 1;
        }
        w = size.width();
        h = size.height();
        break;
    case kRoiConstrain_FixedAspect:
        break;
    case kRoiConstrain_Free:
        break;
    }
    const RoiConstrain appliedMode = mInProxy->GetContrain();

    shared.mRoiFirstApply = false;
    ClipRoi(x, y, w, h, mInProxy->mScreenWidth, mInProxy->mScreenHeight);

    const uint8 previousCtrl = block->mRoiCtrl;
    block->mRoiCtrl =
        uint8((previousCtrl & ~0x07) | (appliedMode != kRoiConstrain_None ? 0x03 : 0x00) | 0x04);

    if (appliedMode != kRoiConstrain_None || user)
        WriteRegionChoice(*block, code, QRect(x, y, w, h));
    if (code != 0 && user)
        RememberRegionChoice(code);

    UpdateInProxy(x, y, w, h);

    // The fit follows the region out of Auto and back. A user's choice is
    // judged by the mode the panel leaves (a block read back may carry
    // control bits that no longer say it), a re-applied one by the block's
    // bits. Called by the fit's handler, the fit is that one's own.
    const bool previousAuto =
        user ? previousMode == kRoiConstrain_None : (previousCtrl & 0x02) == 0;
    const bool fitFollows = !IsHeld(mFitComboLock);
    if (fitFollows && appliedMode == kRoiConstrain_None && !previousAuto)
    {
        mW.mOutFitComboBox->setCurrentIndex(0);
        SelectRoiFit(0, user);
    }
    else if (fitFollows && appliedMode != kRoiConstrain_None && previousAuto)
    {
        const int fit = PreferredIndex(mModel.mFitIndexKey, true);
        mW.mOutFitComboBox->setCurrentIndex(fit);
        SelectRoiFit(fit, user);
    }
    else if (fitFollows && QSize(w, h) != sizeBefore)
        SelectRoiFit(appliedMode == kRoiConstrain_None ? 0 : block->mSwStateSelect >> 4, false);
    if (LinkLost())
        return;

    SetInputControlsEnable(true);
    StartConfigTimer();
}

void ScanPanel::SelectRoiFit(int fitIndex, bool user)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    TryLock lock(mFitComboLock);
    if (!lock.Locked())
        return;
    const int fit = FitOrAuto(fitIndex);
    // A computation inside 25 ms of the last one waits for the throttle and
    // then runs with the latest values.
    const QPointer<ScanPanel> self(this);
    if (!mApplyingStoredModes &&
        !ScanShared::Instance().mAllowResize->TryUse(this,
                                                     [self, fit, user]
                                                     {
                                                         if (self)
                                                             self->SelectRoiFit(fit, user);
                                                     }))
        return;
    const Pass pass(*this);

    mW.mOutFitComboBox->setToolTip(mOutToolTips.value(fit));
    StatusImage().Peek(kFormatRegister);
    StatusImage().Peek(mModel.mInputRegister);
    if (LinkLost())
        return;

    int rasterW = 0;
    int rasterH = 0;
    GetOutputVideo(rasterW, rasterH);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (fit == 4)
    {
        x = block->mOutputHStartOffset;
        y = block->mOutputVStartOffset;
        w = block->mOutputActivePixels;
        h = block->mOutputActiveLines;
        if (user)
            UpdateFitFromPreferences(x, y, w, h, rasterW, rasterH);
    }
    else if (fit == 0)
    {
        // Without the input raster there is nothing to fit.
        if (!GetCurrentInputVideo(w, h))
            return;
    }
    else
    {
        x = block->mInputHStartOffset;
        y = block->mInputVStartOffset;
        w = block->mInputActivePixels;
        h = block->mInputActiveLines;
        if (fit == 1 && user)
            UpdateFromPreferences(kRoiConstrain_Free, x, y, w, h);
    }
    if (LinkLost())
        return;

    QRect out;
    CalcOutputMapping(fit, x, y, w, h, rasterW, rasterH, out);
    const RoiConstrain outMode = fit == 4 ? kRoiConstrain_Free : kRoiConstrain_None;
    mOutProxy->SetContrain(outMode, 1920, 1080);
    mImageOutProxy->SetContrain(outMode, 1920, 1080);

    if (fit != 0 || user)
    {
        block->mOutputHStartOffset = uint16(out.left());
        block->mOutputVStartOffset = uint16(out.top());
        block->mOutputActivePixels = uint16(out.width());
        block->mOutputActiveLines = uint16(out.height());
        block->mSwStateSelect = uint8((block->mSwStateSelect & 0x0F) | fit << 4);
        CopyLiveTiming();
        SendLive();
    }
    if (fit != 0 && user)
        SetPreference(QLatin1String(mModel.mFitIndexKey), fit);

    const uint8 previousCtrl = block->mRoiCtrl;
    block->mRoiCtrl = uint8((previousCtrl & ~0x07) | (fit != 0 ? 0x03 : 0x00) | 0x04);

    // The region follows the fit out of Auto and back, judged as the fit's
    // is; called by the region's handler, the region is that one's own.
    const bool previousAuto = user ? mAppliedFit == 0 : (previousCtrl & 0x01) == 0;
    mAppliedFit = fit;
    const bool regionFollows = !IsHeld(mRoiComboLock);
    if (regionFollows && fit == 0 && !previousAuto)
    {
        ShowRegionCode(0);
        SelectRoiConstraints(0, user);
    }
    else if (regionFollows && fit != 0 && previousAuto)
    {
        const int code = PreferredRegionCode();
        ShowRegionCode(code);
        SelectRoiConstraints(code, user);
    }
    if (LinkLost())
        return;

    SetOutputControlsEnable(true);
    UpdateOutProxy();
    StartConfigTimer();
}

// ---------------------------------------------------------------- output, genlock, audio

void ScanPanel::SelectSdiOutFormat(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    const QRect data = mW.mOutVideoFormatComboBox->itemData(index).toRect();
    block->mSdiOutVideoCtrl = uint8((data.x() & 0x07) << 4 | (data.y() & 0x0F));
    SelectRoiConstraints(CurrentRegionCode(), false);
    if (LinkLost())
        return;

    const int fit = mW.mOutFitComboBox->currentIndex();
    const bool variable = fit == 4;
    QRect out;
    CalcOutputMapping(fit, variable ? block->mOutputHStartOffset : block->mInputHStartOffset,
                      variable ? block->mOutputVStartOffset : block->mInputVStartOffset,
                      variable ? block->mOutputActivePixels : block->mInputActivePixels,
                      variable ? block->mOutputActiveLines : block->mInputActiveLines, data.width(),
                      data.height(), out);
    block->mOutputHStartOffset = uint16(out.left());
    block->mOutputVStartOffset = uint16(out.top());
    block->mOutputActivePixels = uint16(out.width());
    block->mOutputActiveLines = uint16(out.height());
    SendLive();
    mOutProxy->SetScreenSize(data.width(), data.height());
    mImageOutProxy->SetScreenSize(data.width(), data.height());
    UpdateOutProxy();
    if (LinkLost())
        return;
    UpdateUi();
    StartConfigTimer();
}

void ScanPanel::SelectGenlock(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    const int code = mW.mOutGenlockComboBox->itemData(index).toInt();
    block->mGenLockCtrl = uint8((block->mGenLockCtrl & ~0x06) | (code & 0x03) << 1);
    SendLive();
    TryHVDelayEnable();
    StartConfigTimer();
}

void ScanPanel::TryHVDelayEnable()
{
    const CScanBlock* block = ScanBlock();
    if (!block)
        return;
    // A failed read keeps the delay controls as they were.
    if (StatusImage().Peek(mModel.mDelayBlockRegister) != CCmdEngine::kOk)
        return;
    const uint8 status = StatusImage()[mModel.mDelayBlockRegister];
    // Only a reference the delays apply to shows them.
    const bool genlockOff = mModel.mDelaysOnlyForRefIn ? ((block->mGenLockCtrl >> 1) & 0x03) != 2
                                                       : (block->mGenLockCtrl & 0x02) != 0;
    const bool blocked = (status & mModel.mDelayBlockBits) == mModel.mDelayBlockBits || genlockOff;
    QString text = blocked ? tr("Reference is incompatible with the Output Format") : QString();
    if (ReferencePresence() == 0)
        text = tr("No reference present");
    mW.mOutHVDelayStatusLabel->setText(text);
    mW.mOutHVDelayStatusLabel->setHidden(genlockOff);
    SetStatusColor(mW.mOutHVDelayStatusLabel, false, true);
    for (QWidget* control : std::initializer_list<QWidget*>{
             mW.mOutHDelaySlider, mW.mOutHDelaySpinner, mW.mOutVDelaySlider, mW.mOutVDelaySpinner})
    {
        control->setEnabled(!blocked);
        control->setHidden(genlockOff);
    }
    for (QLabel* label : {mW.mOutHDelayLabel, mW.mOutVDelayLabel})
    {
        SetEnableColor(label, !blocked);
        label->setHidden(genlockOff);
    }
}

void ScanPanel::UpdateHDelay(int value)
{
    const int position = value / mModel.mHDelayStep;
    if (mW.mOutHDelaySlider->value() != position)
    {
        const QSignalBlocker block(mW.mOutHDelaySlider);
        mW.mOutHDelaySlider->setValue(position);
    }
    SetIfDifferent(mW.mOutHDelaySpinner, value);
}

void ScanPanel::UpdateVDelay(int value)
{
    if (mW.mOutVDelaySlider->value() != value)
    {
        const QSignalBlocker block(mW.mOutVDelaySlider);
        mW.mOutVDelaySlider->setValue(value);
    }
    SetIfDifferent(mW.mOutVDelaySpinner, value);
}

void ScanPanel::SelectOutHDelay(int value)
{
    // To the nearest step, half a step rounding up.
    const int step = mModel.mHDelayStep;
    WriteHDelay((value + step / 2) / step * step);
}

void ScanPanel::SelectOutHDelayPosition(int position)
{
    WriteHDelay(position * mModel.mHDelayStep);
}

void ScanPanel::WriteHDelay(int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    block->mHorizontalDelay = uint16(value);
    SendLive();
    UpdateHDelay(value);
    StartConfigTimer();
}

void ScanPanel::SelectOutVDelay(int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    block->mVerticalDelay = uint16(value);
    SendLive();
    UpdateVDelay(value);
    StartConfigTimer();
}

namespace
{

// Total samples per line and lines per frame, each less one, by format.
bool DelayMaxima(uint8 sdiOutVideoCtrl, int& hMax, int& vMax)
{
    const int rasterClass = (sdiOutVideoCtrl >> 4) & 0x07;
    const int rate = sdiOutVideoCtrl & 0x0F;
    struct Row
    {
        int rasterClass;
        std::initializer_list<int> rates;
        int h, v;
    };
    const Row rows[] = {
        {0, {3, 4}, 2199, 1124},       {0, {5}, 2639, 1124},    {1, {1, 2}, 1649, 749},
        {1, {8}, 1979, 749},           {2, {4}, 857, 524},      {3, {5}, 863, 624},
        {4, {1, 2, 3, 4}, 2199, 1124}, {4, {5, 8}, 2639, 1124}, {4, {6, 7}, 2749, 1124},
    };
    for (const Row& row : rows)
        if (row.rasterClass == rasterClass &&
            std::find(row.rates.begin(), row.rates.end(), rate) != row.rates.end())
        {
            hMax = row.h;
            vMax = row.v;
            return true;
        }
    return false;
}

} // namespace

void ScanPanel::UpdateGenlockTab()
{
    CScanBlock* block = ScanBlock();
    if (!block)
        return;
    {
        const QSignalBlocker blockCombo(mW.mOutGenlockComboBox);
        mW.mOutGenlockComboBox->setCurrentIndex(
            mW.mOutGenlockComboBox->findData(int((block->mGenLockCtrl >> 1) & 0x03)));
    }
    TryHVDelayEnable();
    if (LinkLost())
        return;

    if (mW.mSharpBlankingCheckBox->isChecked() == block->mSharpBlanking)
    {
        const QSignalBlocker blockBox(mW.mSharpBlankingCheckBox);
        mW.mSharpBlankingCheckBox->setChecked(!block->mSharpBlanking);
    }
    mW.mSharpBlankingCheckBox->setText(block->mSharpBlanking ? tr("Off") : tr("On"));
    {
        const QSignalBlocker blockBox(mW.mFlickerFilteringCheckBox);
        mW.mFlickerFilteringCheckBox->setChecked(block->mFlickerFiltering);
    }
    mW.mFlickerFilteringCheckBox->setText(block->mFlickerFiltering ? tr("On") : tr("Off"));

    int hMax = 0;
    int vMax = 0;
    if (DelayMaxima(block->mSdiOutVideoCtrl, hMax, vMax))
    {
        const int step = mModel.mHDelayStep;
        hMax -= hMax % step;
        {
            const QSignalBlocker blockSlider(mW.mOutHDelaySlider);
            mW.mOutHDelaySlider->setMaximum(hMax / step);
        }
        {
            const QSignalBlocker blockSpin(mW.mOutHDelaySpinner);
            mW.mOutHDelaySpinner->setMaximum(hMax);
        }
        {
            const QSignalBlocker blockSlider(mW.mOutVDelaySlider);
            mW.mOutVDelaySlider->setMaximum(vMax);
        }
        {
            const QSignalBlocker blockSpin(mW.mOutVDelaySpinner);
            mW.mOutVDelaySpinner->setMaximum(vMax);
        }
        const int hValue = block->mHorizontalDelay > hMax ? 0 : block->mHorizontalDelay;
        const int vValue = block->mVerticalDelay > vMax ? 0 : block->mVerticalDelay;
        if ((hValue != block->mHorizontalDelay || vValue != block->mVerticalDelay) && IsConnected())
        {
            block->mHorizontalDelay = uint16(hValue);
            SendLive();
            UpdateHDelay(hValue);
            StartConfigTimer();
            if (IsConnected() && !LinkLost())
            {
                block->mVerticalDelay = uint16(vValue);
                SendLive();
                UpdateVDelay(vValue);
                StartConfigTimer();
            }
        }
        UpdateHDelay(hValue);
        UpdateVDelay(vValue);
        return;
    }
    UpdateHDelay(block->mHorizontalDelay);
    UpdateVDelay(block->mVerticalDelay);
}

void ScanPanel::SelectSmpteRange(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    block->mIsSmpte = index == 1;
    SendLive();
    StartConfigTimer();
}

void ScanPanel::CheckSharpBlanking(int state)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mW.mSharpBlankingCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    block->mSharpBlanking = state == 0;
    SendLive();
    StartConfigTimer();
}

void ScanPanel::CheckFlickerFiltering(int state)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mW.mFlickerFilteringCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    block->mFlickerFiltering = state != 0;
    SendLive();
    StartConfigTimer();
}

void ScanPanel::SelectAudio(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    uint8 audio = block->mAudioControl;
    switch (index)
    {
    case 1:
        audio = uint8((audio & ~0x80) | 0x44);
        break;
    case 2:
        audio = uint8((audio & ~0xC0) | 0x04);
        break;
    case 3:
        audio |= 0x80;
        break;
    default:
        audio &= uint8(~0xC4);
        break;
    }
    block->mAudioControl = audio;
    SendLive();
    StartConfigTimer();
}

void ScanPanel::SelectAnalogMap(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    block->mAudioControl = uint8((block->mAudioControl & ~0x18) | (index & 0x03) << 3);
    SendLive();
    StartConfigTimer();
}

void ScanPanel::HdmiAudioConversion(bool checked)
{
    CScanBlock* block = ScanBlock();
    if (!checked || !block || !IsConnected())
        return;
    const Pass pass(*this);
    const bool passThrough = !mW.mAudioHDMIConvRadio1->isChecked();
    block->mAudioControl = uint8((block->mAudioControl & ~0x02) | (passThrough ? 0x02 : 0));
    SendLive();
    StartConfigTimer();
}

int ScanPanel::GetAudioSelectIndex() const
{
    const CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return 0;
    const uint8 audio = block->mAudioControl;
    if (audio & 0x80)
        return 3;
    if ((audio & 0x44) == 0x44)
        return 1;
    if (audio & 0x04)
        return 2;
    return 0;
}

void ScanPanel::UpdateAudioTab()
{
    const CScanBlock* block = ScanBlock();
    if (!block)
        return;
    const int source = GetAudioSelectIndex();
    if (mW.mAudioInputSelectComboBox && mW.mAudioInputSelectComboBox->currentIndex() != source)
        mW.mAudioInputSelectComboBox->setCurrentIndex(source);
    const int map = (block->mAudioControl >> 3) & 0x03;
    if (mW.mAudioAnalogOutMapComboBox && mW.mAudioAnalogOutMapComboBox->currentIndex() != map)
        mW.mAudioAnalogOutMapComboBox->setCurrentIndex(map);
    const bool passThrough = (block->mAudioControl & 0x02) != 0;
    // Not blocked: the radio's handler writes the same value once more.
    if (mW.mAudioHDMIConvRadio2 && mW.mAudioHDMIConvRadio2->isChecked() != passThrough)
        (passThrough ? mW.mAudioHDMIConvRadio2 : mW.mAudioHDMIConvRadio1)->setChecked(true);
}

// ---------------------------------------------------------------- enable state

void ScanPanel::FollowInputPresence(bool wasOnline, bool present)
{
    if (wasOnline == present)
        return;
    SetInputControlsEnable(present);
    SetOutputControlsEnable(present);
}

void ScanPanel::SetInputControlsEnable(bool online)
{
    const RoiConstrain mode = mInProxy->GetContrain();
    mInProxy->SetOnlineState(online);
    mImageInProxy->SetOnlineState(online);
    mW.mInConstraintsComboBox->setEnabled(online);
    SetEnableColor(mW.mInConstraintsLabel, online);
    const bool offsets = online && mode != kRoiConstrain_None;
    for (QWidget* w : std::initializer_list<QWidget*>{mW.mInXOffsetSpinner, mW.mInYOffsetSpinner,
                                                      mW.mInCenterButton})
        w->setEnabled(offsets);
    SetEnableColor(mW.mInXOffsetLabel, offsets);
    SetEnableColor(mW.mInYOffsetLabel, offsets);
    const bool size = online && (mode == kRoiConstrain_Free || mode == kRoiConstrain_FixedAspect);
    for (QWidget* w :
         std::initializer_list<QWidget*>{mW.mInWidthSpinner, mW.mInHeightSpinner, mW.mInAllButton})
        w->setEnabled(size);
    SetEnableColor(mW.mInWidthLabel, size);
    SetEnableColor(mW.mInHeightLabel, size);
}

void ScanPanel::SetOutputControlsEnable(bool online)
{
    const RoiConstrain mode = mOutProxy->GetContrain();
    mOutProxy->SetOnlineState(online);
    mImageOutProxy->SetOnlineState(online);
    mW.mOutFitComboBox->setEnabled(online);
    mW.mOutVideoFormatComboBox->setEnabled(online);
    SetEnableColor(mW.mOutFitLabel, online);
    SetEnableColor(mW.mOutVideoFormatLabel, online);
    const bool free = online && mode == kRoiConstrain_Free;
    for (QWidget* w : std::initializer_list<QWidget*>{mW.mOutXOffsetSpinner, mW.mOutYOffsetSpinner,
                                                      mW.mOutWidthSpinner, mW.mOutHeightSpinner,
                                                      mW.mOutCenterButton})
        w->setEnabled(free);
    for (QLabel* label :
         {mW.mOutXOffsetLabel, mW.mOutYOffsetLabel, mW.mOutWidthLabel, mW.mOutHeightLabel})
        SetEnableColor(label, free);
}

// ---------------------------------------------------------------- Screen Picker

ScanScreens ScanPanel::CurrentScreens() const
{
    if (mScreens)
        return mScreens();
    ScanScreens screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    const QScreen* shown = Window()->screen();
    for (int i = 0; i < all.size(); ++i)
    {
        screens.mGeometries << all[i]->geometry();
        screens.mScales << all[i]->devicePixelRatio();
        if (all[i] == shown)
            screens.mMainWindowScreen = i;
    }
    return screens;
}

void ScanPanel::PickScreenButtonChanged()
{
    if (!ScanBlock() || !IsConnected() || mScreenPickerWindow)
        return;
    if (RegionOfCode(CurrentRegionCode()).x() == kRoiConstrain_None && !AskToLeaveAuto())
        return;
    if (!ScanBlock() || !IsConnected())
        return;

    const int inputW = mInProxy->mScreenWidth;
    const int inputH = mInProxy->mScreenHeight;
    const ScanScreens screens = CurrentScreens();
    // The input raster is in device pixels, as the monitor's own size.
    auto fits = [&screens, inputW, inputH](int i)
    {
        const QRect& g = screens.mGeometries[i];
        const qreal scale = screens.ScaleOf(i);
        return ShowsDeviceLength(g.width(), scale, inputW) ||
               ShowsDeviceLength(g.height(), scale, inputH);
    };
    int found = -1;
    if (screens.mMainWindowScreen >= 0 && screens.mMainWindowScreen < screens.mGeometries.size() &&
        fits(screens.mMainWindowScreen))
        found = screens.mMainWindowScreen;
    for (int i = 0; found < 0 && i < screens.mGeometries.size(); ++i)
        if (fits(i))
            found = i;

    if (found < 0)
    {
        QString lines;
        for (int i = 0; i < screens.mGeometries.size(); ++i)
        {
            const QSize pixels = DevicePixelSize(screens.mGeometries[i].size(), screens.ScaleOf(i));
            lines += QStringLiteral("\tMonitor %1: size %2x%3\n")
                         .arg(i + 1)
                         .arg(pixels.width())
                         .arg(pixels.height());
        }
        QMessageBox box(QMessageBox::Warning, QString(),
                        tr(mModel.mPickerMismatchText).arg(lines).arg(inputW).arg(inputH),
                        QMessageBox::Ok);
        box.setInformativeText(tr(mModel.mPickerMismatchInformative));
        box.setDefaultButton(QMessageBox::Ok);
        RunMessageBox(box);
        return;
    }

    const QRect geometry = screens.mGeometries[found];
    // A window of its own that the main window outlives.
    mScreenPickerWindow = new QWidget(Window(), Qt::Window | Qt::FramelessWindowHint);
    mScreenPickerWindow->setGeometry(geometry);
    int aspectW = 0;
    int aspectH = 0;
    const RoiConstrain mode = mInProxy->GetContrain(&aspectW, &aspectH);
    Window()->hide();

    auto* picker = new ScreenProxy(mScreenPickerWindow, QRect(QPoint(0, 0), geometry.size()));
    picker->setObjectName(QStringLiteral("mScreenPickerProxy"));
    picker->SetScreenSize(inputW, inputH);
    picker->SetRoiGeometry(mInProxy->mRoiX, mInProxy->mRoiY, int(mInProxy->mRoiWidth * 0.75),
                           int(mInProxy->mRoiHeight * 0.75));
    picker->SetContrain(mode, aspectW, aspectH);
    picker->mScreenColor = mInProxy->mScreenColor;
    picker->mScreenTextColor = mInProxy->mScreenTextColor;
    picker->mRoiColor = mInProxy->mRoiColor;
    picker->mRoiTextColor = mInProxy->mRoiTextColor;
    picker->mFrameColor = mInProxy->mFrameColor;
    picker->mInteractive = true;
    mScreenPickerWindow->setWindowOpacity(0.5);

    connect(picker, &ScreenProxy::MouseDown, this, &ScanPanel::InScreenProxyMouseDown);
    connect(picker, &ScreenProxy::MouseUp, this, &ScanPanel::InScreenProxyMouseUp);
    connect(picker, &ScreenProxy::RoiChanged, this, &ScanPanel::InScreenProxyRoiChanged);
    connect(picker, &ScreenProxy::Done, this, &ScanPanel::ScreenInputDone);
    // However the window goes, the main window comes back.
    const QPointer<ScanPanel> self(this);
    mScreenPickerWindow->installEventFilter(new PickerWatcher(
        mScreenPickerWindow,
        [self]
        {
            if (self && self->mScreenPickerWindow && !self->mScreenPickerWindow->isVisible())
                self->ScreenInputDone();
        }));

    mScreenPickerWindow->show();
    picker->setFocus();
}

void ScanPanel::ScreenInputDone()
{
    QWidget* window = mScreenPickerWindow;
    mScreenPickerWindow = nullptr;
    if (window)
    {
        window->hide();
        window->deleteLater();
    }
    Window()->show();
}
