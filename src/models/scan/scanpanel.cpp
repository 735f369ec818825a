// ScanPanel: set-up, the changes' transaction (live frames now, the store
// after the pause), the region-choice hooks the models override and the
// controls' enable state.
#include "models/scan/scanpanel.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/statusfield.h"
#include "models/scan/scanblock.h"
#include "models/scan/scanpanelparts.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "protocol/interfacedefinition.h"
#include "widgets/plaintext.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

using namespace ScanPanelParts;

namespace
{
// The raster of a 13-byte input timing image, its registers counted from
// the image's first: the width's high nibble and low byte, the height's low
// byte and high nibble.
struct TimingRaster
{
    int32 mWidthHigh = 0;
    int32 mWidthLow = 0;
    int32 mHeightLow = 0;
    int32 mHeightHigh = 0;

    int Width() const { return mWidthHigh << 8 | mWidthLow; }
    int Height() const { return mHeightHigh << 8 | mHeightLow; }
};

constexpr CStatusField<TimingRaster> kTimingRaster[] = {
    StatusField(&TimingRaster::mWidthHigh, Bits(1, 0x0F)),
    StatusField(&TimingRaster::mWidthLow, Bits(2, 0xFF)),
    StatusField(&TimingRaster::mHeightLow, Bits(6, 0xFF)),
    StatusField(&TimingRaster::mHeightHigh, Bits(7, 0xF0)),
};
static_assert(IsSoundStatusTable(kTimingRaster));
} // namespace

ScanPanel::ScanPanel(MainWindow& window, QWidget* container, const ScanTraits& model)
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

    // The throttled request first: the window's flush writes it, then the
    // block it leaves to store.
    mThrottledWrite = NewPendingWrite(ScanThrottle::kIntervalMs,
                                      [this]
                                      {
                                          ScanShared::Instance().ReplayNow(this);
                                          return true;
                                      });
    mConfigChange = NewLiveChange(
        kConfigPauseMs, [this](unsigned own) { return StoreSettings(own); },
        &ScanPanel::PutBackRegisters);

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

    // A form without a computer input has no audio controls: those rows are left out.
    WireControls(this, QOverload<int>::of(&QComboBox::activated),
                 {
                     {mW.mInConstraintsComboBox, &ScanPanel::SelectRoiConstraintSlot},
                     {mW.mSmpteRangeComboBox, &ScanPanel::SelectSmpteRange},
                     {mW.mOutFitComboBox, &ScanPanel::SelectRoiFitSlot},
                     {mW.mOutVideoFormatComboBox, &ScanPanel::SelectSdiOutFormat},
                     {mW.mOutGenlockComboBox, &ScanPanel::SelectGenlock},
                     {mW.mAudioInputSelectComboBox, &ScanPanel::SelectAudio},
                     {mW.mAudioAnalogOutMapComboBox, &ScanPanel::SelectAnalogMap},
                 });
    WireControls(this, &QPushButton::clicked,
                 {
                     {mW.mInAllButton, &ScanPanel::SelectAllRoiButtonChanged},
                     {mW.mInCenterButton, &ScanPanel::CenterRoiButtonChanged},
                     {mW.mInScreenPickerButton, &ScanPanel::PickScreenButtonChanged},
                     {mW.mOutCenterButton, &ScanPanel::CenterOutputButtonChanged},
                 });
    WireControls(this, &QPushButton::released,
                 {
                     {mW.mOutColorButton, &ScanPanel::OpenColorPicker},
                 });
    WireControls(this, QOverload<int>::of(&QSpinBox::valueChanged),
                 {
                     {mW.mInXOffsetSpinner, &ScanPanel::SelectInXOffset},
                     {mW.mInYOffsetSpinner, &ScanPanel::SelectInYOffset},
                     {mW.mInWidthSpinner, &ScanPanel::SelectInWidth},
                     {mW.mInHeightSpinner, &ScanPanel::SelectInHeight},
                     {mW.mOutXOffsetSpinner, &ScanPanel::SelectOutXOffset},
                     {mW.mOutYOffsetSpinner, &ScanPanel::SelectOutYOffset},
                     {mW.mOutWidthSpinner, &ScanPanel::SelectOutWidth},
                     {mW.mOutHeightSpinner, &ScanPanel::SelectOutHeight},
                     {mW.mOutHDelaySpinner, &ScanPanel::SelectOutHDelay},
                     {mW.mOutVDelaySpinner, &ScanPanel::SelectOutVDelay},
                 });
    WireControls(this, &QSlider::valueChanged,
                 {
                     {mW.mOutHDelaySlider, &ScanPanel::SelectOutHDelayPosition},
                     {mW.mOutVDelaySlider, &ScanPanel::SelectOutVDelay},
                 });
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {mW.mSharpBlankingCheckBox, &ScanPanel::CheckSharpBlanking},
                     {mW.mFlickerFilteringCheckBox, &ScanPanel::CheckFlickerFiltering},
                 });
    WireControls(this, &QRadioButton::toggled,
                 {
                     {mW.mAudioHDMIConvRadio1, &ScanPanel::HdmiAudioConversion},
                     {mW.mAudioHDMIConvRadio2, &ScanPanel::HdmiAudioConversion},
                 });
    WireControls(this, &ScreenProxy::MouseDown,
                 {
                     {mInProxy, &ScanPanel::InScreenProxyMouseDown},
                     {mOutProxy, &ScanPanel::OutScreenProxyMouseDown},
                 });
    WireControls(this, &ScreenProxy::MouseUp,
                 {
                     {mInProxy, &ScanPanel::InScreenProxyMouseUp},
                     {mOutProxy, &ScanPanel::OutScreenProxyMouseUp},
                 });
    WireControls(this, &ScreenProxy::RoiChanged,
                 {
                     {mInProxy, &ScanPanel::InScreenProxyRoiChanged},
                     {mOutProxy, &ScanPanel::OutScreenProxyRoiChanged},
                 });
}

void ScanPanel::TerminateUi()
{
    // The converter went, or its factory settings were written: what
    // waited for the pause is not for it.
    if (mConfigChange)
        CancelWaitingWrites();
    CloseDialogs();
}

void ScanPanel::CancelWaitingWrites()
{
    mThrottledWrite->Cancel();
    ScanShared::Instance().Drop(this);
    mConfigChange->Cancel();
}

void ScanPanel::CloseDialogs()
{
    AbandonColorDialog();
    if (mScreenPickerWindow)
        ScreenInputDone();
}

// ---------------------------------------------------------------- link

VikStatusFields ScanPanel::StatusFields() const
{
    return VikStatusFields::Parse(RegisterCache(), mModel.mStatusRecord);
}

uint8 ScanPanel::SignalRegister() const
{
    return uint8(mModel.mStatusRecord + kVikSignalRegister);
}

ScanInputMatch ScanPanel::PeekInputMatch()
{
    CStatusImage& image = StatusImage();
    const bool matchRead = image.Peek(kVikGenlockRegister) == CCmdEngine::kOk;
    const bool inputRead =
        image.Peek(uint8(mModel.mStatusRecord + kVikInputRegister)) == CCmdEngine::kOk;
    // The two fields alone: every tick asks for them.
    VikStatusFields fields;
    kVikTimingMatchesRow.ReadInto(fields, RegisterCache());
    kVikInputPresentRow.ReadInto(fields, RegisterCache(), mModel.mStatusRecord);
    return {matchRead && fields.mTimingMatches, inputRead && fields.mInputPresent};
}

bool ScanPanel::PeekTimingRaster(uint8 timing, int& width, int& height)
{
    CStatusImage& image = StatusImage();
    for (int offset : {2, 1, 6, 7})
        if (image.Peek(uint8(timing + offset)) != CCmdEngine::kOk)
            return false;
    TimingRaster raster;
    ReadStatusRecord(raster, kTimingRaster, image.Bytes(), timing);
    width = raster.Width();
    height = raster.Height();
    return true;
}

void ScanPanel::ReadForStatusPass(const CCmdEngine* engine)
{
    mPassReads = ScanPassReads();
    mPassReadsAt.reset();
    if (!ScanBlock() || !ConfigEnabled() || IsUpdateInProgress() || !engine ||
        !engine->isConnected())
        return;
    // After a time-out or a lost link nothing more is sent: each read fails.
    ScanPassReads& reads = mPassReads;
    const ScanInputMatch input = PeekInputMatch();
    reads.mMatches = input.mMatches;
    reads.mConnected = input.mConnected;
    reads.mRaster = GetCurrentInputVideo(reads.mWidth, reads.mHeight);
    reads.mInput = !LinkLost() && !TimedOut();
    // The image says whether the model's own run arrived.
    if (mModel.mPassRun.count != 0)
        StatusImage().PeekRun(mModel.mPassRun.address, mModel.mPassRun.count);
    reads.mDelay = StatusImage().Peek(SignalRegister()) == CCmdEngine::kOk;
    mPassReadsAt = engine->mProtocol.Mark();
}

ScanPassReads ScanPanel::TakeStatusPassReads()
{
    // Reads some other exchange came after are made again: they may tell
    // of a converter that has changed since.
    const CCmdEngine* engine = Engine();
    if (!mPassReadsAt || !engine || engine->mProtocol.SentSince(*mPassReadsAt))
        ReadForStatusPass(engine);
    mPassReadsAt.reset();
    return mPassReads;
}

bool ScanPanel::ChangeLive(const BlockStep& step, int pauseMs)
{
    return ChangeLive(std::vector<BlockStep>{step}, pauseMs);
}

bool ScanPanel::ChangeLive(const std::vector<BlockStep>& steps, int pauseMs)
{
    CScanBlock* block = ScanBlock();
    // The panel shown after a change not taken changes nothing itself.
    if (!block || LinkLost() || mChangeRunning || steps.empty())
        return false;
    const unsigned own = mApplyingStoredModes ? unsigned(kOwnWrite) : 0u;
    if (own && HeldAlready(*block, steps))
        return true;
    bool taken = false;
    bool partTaken = false;
    {
        const QScopedValueRollback<bool> running(mChangeRunning, true);
        taken = mConfigChange->Run(
            *block, [&steps, block] { steps.front()(*block); },
            [this, &steps, &partTaken, block](unsigned how)
            { return WriteFrames(*block, steps, how, partTaken); },
            own);
        // The FPGA runs the frames taken before the one that was not: the
        // transaction puts its registers back to what the converter keeps,
        // a write owed until the converter takes it (one that did not
        // answer is owed it by the transaction already).
        if (partTaken)
            mConfigChange->PutBackPartTaken();
    }
    if (taken)
    {
        if (pauseMs != kPauseAsSet)
            mConfigChange->StoreAfterPause(pauseMs, own);
        return true;
    }
    if (ScanBlock() == block)
        ShowWhatRuns(*block);
    return false;
}

bool ScanPanel::WriteFrames(CScanBlock& block, const std::vector<BlockStep>& steps, unsigned own,
                            bool& partTaken)
{
    bool someTaken = false;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        if (i > 0)
            steps[i](block);
        // The panel's own change sends no frame the FPGA runs already.
        if ((own & kOwnWrite) && block.ConverterRuns())
            continue;
        if (Write(block, kLive | own))
        {
            someTaken = true;
            continue;
        }
        partTaken = someTaken && !ConverterNotAnswering();
        return false;
    }
    return true;
}

bool ScanPanel::HeldAlready(CScanBlock& block, const std::vector<BlockStep>& steps)
{
    const std::vector<uint8> before = block.SettingsImage();
    for (const BlockStep& step : steps)
        step(block);
    // Held in the stored settings only: the registers are owed a put-back
    // to them already, which this does not write twice.
    if (block.ConverterRuns() || block.ConverterKeeps())
        return true;
    block.RestoreSettings(before);
    return false;
}

void ScanPanel::ShowWhatRuns(CScanBlock& block)
{
    // The door put back what the change set; what the handler set around
    // it goes back too.
    if (block.RestoreRunningSettings())
    {
        const QScopedValueRollback<bool> running(mChangeRunning, true);
        UpdateUi();
    }
    // The refresh leaves the regions' fields and pictures as they are.
    ShowRunningInputRegion();
    const QScopedValueRollback<bool> showing(mShowingWhatRuns, true);
    UpdateOutProxy();
}

void ScanPanel::ShowRunningInputRegion()
{
    const QScopedValueRollback<bool> showing(mShowingWhatRuns, true);
    if (mInProxy->GetContrain() == kRoiConstrain_None)
        UpdateInProxy(0, 0, mInProxy->mScreenWidth, mInProxy->mScreenHeight);
    else
        UpdateInProxy();
}

bool ScanPanel::PutBackRegisters(CConfigBlockIF& connected)
{
    auto* block = dynamic_cast<CScanBlock*>(&connected);
    if (!block || !IsConnected())
        return true;
    // What the converter keeps, as it gives it now, byte for byte: the
    // block's own idea of what the FPGA runs is not asked (a status read
    // may have met the silence before the store did, and a connection made
    // since knows nothing of it).
    return ReadKeptBlocks() && Write(*block, kLive | kOwnWrite);
}

void ScanPanel::CopyLiveTiming(CScanBlock& block)
{
    // Of the misc-signal byte only bits 0-2 are the converter's; the rest of
    // its block byte carries the delays.
    const uint8 misc =
        uint8((block.mStInputTiming[9] & ~0x07) | (block.mLiveInputTiming[9] & 0x07));
    block.mStInputTiming = block.mLiveInputTiming;
    block.mStInputTiming[9] = misc;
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

int ScanPanel::AspectRefitKey(int) const
{
    return -1;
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

bool ScanPanel::UseThrottle(ScanThrottle* throttle, std::function<void()> replay)
{
    if (throttle->TryUse(this, std::move(replay)))
        return true;
    mThrottledWrite->Start(ScanThrottle::kIntervalMs);
    return false;
}

int ScanPanel::RunMessageBox(QMessageBox& box)
{
    MakePlainMessageBox(box);
    return mRunMessageBox ? mRunMessageBox(box) : box.exec();
}

void ScanPanel::StoreAfterShortPause()
{
    mConfigChange->StoreAfterPause(mModel.mShortConfigDelayMs, kOwnWrite);
}

void ScanPanel::UpdateConfig()
{
    if (!mConfigChange->IsPending())
        mConfigChange->StoreAfterPause(kConfigPauseMs, kOwnWrite);
    mConfigChange->Flush();
}

bool ScanPanel::StoreSettings(unsigned own)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return true;
    // One act: a converter that stopped answering costs the write one
    // time-out, and the refresh after it none.
    return Write(*block, kStored | kThenRefresh | own);
}

void ScanPanel::InfoFieldWritten()
{
    // As after a change of a control, the block is stored and the window
    // refreshed once the pause is over; the change was not one of the
    // settings.
    mConfigChange->StoreAfterPause(kConfigPauseMs, kOwnWrite);
}

void ScanPanel::UpdateStarting()
{
    // The update owns the link from now on (the window wrote what waited).
    CancelWaitingWrites();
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
