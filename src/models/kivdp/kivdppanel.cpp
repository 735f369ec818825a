#include "models/kivdp/kivdppanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/standardpanel.h"
#include "models/kivdp/kivdpblock.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "protocol/interfacedefinition.h"
#include "ui_kivdpui.h"
#include "widgets/matrixscreenproxy.h"
#include "widgets/scanhelpers.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

const ScanTraits KivDpPanel::kModel = {
    "KivDpSelectRoiConstraintTypeIndex",
    "KivDpSelectRoiFitIndex",
    2,
    "ROI will enter 'Fixed Aspect' mode on clicking Continue.",
    "The screen monitor(s) attached to your computer:\n\n%1\nDo not match the screen dimensions "
    "of the input monitor connected to your Vyr KIV-DP device:\n\n\tKIV-DP Monitor: size %2x%3",
    "To use the Screen Picker feature, make sure at least one of your computer monitors is "
    "connected so it passes through your KIV-DP Vyr device. Try Again.",
    68,
    58,
    true,
    "Your DP input device (size: %1x%2) is not large enough to contain the full size of the SDI "
    "output raster (size: %3x%4).",
    false,
    50,
    // The horizontal delay in tens of samples, shown for "Ref In" only and
    // blocked while the output runs free.
    10,
    true,
    0x30,
};

namespace
{

constexpr uint8 kStatusRunLength = 32;

// Interlaced formats by their field rate.
const char* const kOutputFormatTexts[] = {
    "525i59.94",  "625i50",     "720p50",        "720p59.94",  "720p60",  "1080i50",
    "1080i59.94", "1080i60",    "1080p23.98",    "1080p24",    "1080p25", "1080p29.97",
    "1080p30",    "1080p50 3G", "1080p59.94 3G", "1080p60 3G",
};
const char* const kGenlockTexts[] = {"Free Run", "Ref In"};
const int kGenlockCodes[] = {3, 2};

template <class Widget> void SetCheckedQuietly(Widget* box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void SetIndexQuietly(QComboBox* combo, int index)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

} // namespace

const RotatingScanTraits KivDpPanel::kRotatingModel = {
    "KivDpSelectRoiFixedAspectIndex",
    "KivDpSelectRoiFixedSizeIndex",
    kOutputFormatTexts,
    kGenlockTexts,
    kGenlockCodes,
    2,
};

static void InitKivDpImages()
{
    Q_INIT_RESOURCE(kivdp);
}

KivDpPanel::KivDpPanel(MainWindow& window, QWidget* container)
    : RotatingScanPanel(window, container, kModel, kRotatingModel),
      mUi(std::make_unique<Ui_KivDpUi>())
{
    InitKivDpImages();
    mUi->setupUi(container);
}

KivDpPanel::~KivDpPanel() = default;

CScanBlock* KivDpPanel::ScanBlock() const
{
    return Block<CKivDp>();
}

void KivDpPanel::InitUi()
{
    InitRotatingUi(WidgetsOf(*mUi), RotatingWidgetsOf(*mUi));

    auto activated = QOverload<int>::of(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {mUi->mAudioDpInputSelectComboBox, &KivDpPanel::KivDpSelectAudioDp},
                     {mUi->mEdidSelectComboBox, &KivDpPanel::KivDpSelectEdid},
                 });
    WireControls(
        this, &QPushButton::clicked,
        {
            {mUi->mKivDpDebugUpdatePushButton, &KivDpPanel::KivDpDebugUpdatePushButtonChanged},
            {mUi->mKivDpDebugFpgaUpdate, &KivDpPanel::KivDpDebugFpgaUpdateChanged},
        });

    UseNarrowTabs(mUi->mGroupBox);
    InitCommonUi(CommonWidgetsOf(*mUi));
    mKivDpDebugTabIndex = ApplyDebugPageRule(mUi->mKivDpDebugTab);
}

// ---------------------------------------------------------------- refresh

void KivDpPanel::ShowSdiOutFormat(const CRotatingScanBlock&)
{
    const CKivDp* dp = Block<CKivDp>();
    mUi->mImageSdiOutFormat->setText(dp && (dp->mLiveSdiOutDisabledA || dp->mLiveSdiOutDisabledB)
                                         ? tr("Disabled")
                                         : mUi->mOutVideoFormatComboBox->currentText());
}

void KivDpPanel::UpdateModelControls(const CRotatingScanBlock&)
{
    const CKivDp* dp = Block<CKivDp>();
    if (!dp)
        return;
    for (QCheckBox* box : {mUi->mHorizontalFlipCheckBox, mUi->mVerticalFlipCheckBox})
        box->setText(box->isChecked() ? tr("On") : tr("Off"));
    int dpAudio = 0;
    if (dp->mAudioDpSelectIndexControl)
        dpAudio = dp->mAudioDpAnalogOnly ? 2 : dp->mAudioDpAnalogAndDP ? 3 : 1;
    SetIndexQuietly(mUi->mAudioDpInputSelectComboBox, dpAudio);
    SetIndexQuietly(mUi->mEdidSelectComboBox, dp->mEdidSwitch ? 1 : 0);
}

void KivDpPanel::SetModelControlsEnable(bool enable)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{mUi->mSaveRoiCheckBox, mUi->mAudioDpInputSelectComboBox,
                                         mUi->mMuteBlackComboBox, mUi->mEdidSelectComboBox})
        w->setEnabled(enable);
    for (QLabel* label : {mUi->mSaveRoiTag, mUi->mAudioDpInputSelectLabel, mUi->mMuteBlackLabel_2,
                          mUi->mEdidSelectLabel})
        SetEnableColor(label, enable);
}

// ---------------------------------------------------------------- controls

void KivDpPanel::KivDpSelectAudioDp(int index)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    const Pass pass(*this);
    CKivDp& dp = *Block<CKivDp>();
    dp.mAudioDpSelectIndexControl = index != 0;
    dp.mAudioDpAnalogOnly = index == 2;
    dp.mAudioDpAnalogAndDP = index == 3;
    SendLive();
    TryDpAudioWarning(false);
    StartConfigTimer();
}

void KivDpPanel::TryDpAudioWarning(bool sdiSide)
{
    const CKivDp* dp = Block<CKivDp>();
    if (!dp)
        return;
    const bool expected = sdiSide ? (dp->mAudioControl & 0xC4) == 0x04 : dp->mAudioDpAnalogAndDP;
    if (!expected || ReadRegister(74, 0x40, 6) != 0)
        return;
    QLabel* side =
        sdiSide ? mUi->mOutAudioSDIComboBoxStatusLabel : mUi->mOutAudioDPComboBoxStatusLabel;
    side->setText(tr("Analog"));
    mUi->mOutAudioDPStatusLabelBottom->setText(tr("DisplayPort Audio Not Detected"));
    for (QLabel* label : {side, mUi->mOutAudioDPStatusLabelBottom})
    {
        label->setEnabled(true);
        label->show();
        SetStatusColor(label, false, true);
    }
}

void KivDpPanel::KivDpSelectEdid(int index)
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !IsConnected())
        return;
    const Pass pass(*this);
    dp->mEdidSwitch = index != 0;
    SendLive();
    StartConfigTimer();
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode KivDpPanel::LoadRegisters()
{
    if (!Engine() || IsJobRunning())
        return CCmdEngine::kNotConnected;
    return StatusImage().Load({{0, kStatusRunLength},
                               {32, kStatusRunLength},
                               {64, kStatusRunLength},
                               {42, kStatusRunLength}},
                              CStatusImage::kWholeRuns);
}

bool KivDpPanel::GetKivDpCurrentInputVideo(int& width, int& height)
{
    return PeekTimingRaster(59, width, height);
}

bool KivDpPanel::GetCurrentInputVideo(int& width, int& height)
{
    return GetKivDpCurrentInputVideo(width, height);
}

int KivDpPanel::GetInputHzKivDp() const
{
    return VikFrameRateHz100(StatusImage()[69], StatusImage()[70], StatusImage()[71]);
}

QString KivDpPanel::GetInputProtocolStringKivDp() const
{
    const int hz100 = GetInputHzKivDp();
    QString rate;
    if ((StatusImage()[68] & 0x40) != 0 || hz100 % 100 == 0)
        rate = QString::number((hz100 + 50) / 100);
    else
        rate = QString::number(hz100 / 100.0, 'f', 2);
    return QStringLiteral("DP %1Hz").arg(rate);
}

QString KivDpPanel::GetRefInFormatKivDp(bool& refPresent) const
{
    refPresent = (StatusImage()[57] & 0x80) != 0;
    return ScanRefInFormat(StatusImage()[57], refPresent);
}

int KivDpPanel::ReferencePresence() const
{
    return (StatusImage()[57] & 0x80) != 0 ? 1 : 0;
}

QString KivDpPanel::GetEdidName()
{
    std::array<uint8, 13> bytes{};
    const CCmdEngine::ResultCode result =
        Engine() ? Engine()->PeekDataBuffer(kSPIControl, 0, 89, bytes.data(), 13)
                 : CCmdEngine::kNotConnected;
    if (result == CCmdEngine::kWriteFailed)
    {
        DeviceRemoved();
        return QString();
    }
    if (result != CCmdEngine::kOk)
        return QString();
    const int end = int(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    QString text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), end);
    static const QRegularExpression unprintable(QStringLiteral("[^ -~]"));
    return text.remove(unprintable).simplified();
}

QString KivDpPanel::DebugListing() const
{
    auto binary = [](uint8 v) { return QStringLiteral("%1").arg(v, 8, 2, QLatin1Char('0')); };
    auto hex = [](int reg) { return QString::number(reg, 16); };
    auto row = [](const QString& label, const QString& value)
    {
        return label.leftJustified(30, QLatin1Char(' ')) +
               value.leftJustified(10, QLatin1Char(' ')) + QLatin1Char('\n');
    };
    const CStatusImage& r = StatusImage();
    QString text = QStringLiteral("- - - DP RX Debug - - -\n");
    text += row(QStringLiteral("(0x%1) MSA Misc0").arg(hex(75)), binary(r[75]));
    text += row(QStringLiteral("(0x%1) MSA Misc1").arg(hex(76)), binary(r[76]));
    text += row(QStringLiteral("(0x%1,0x%2) MSA VHEIGHT").arg(hex(77), hex(78)),
                QStringLiteral("%1 (10)").arg(r[78] * 256 + r[77]));
    text += row(QStringLiteral("(0x%1,0x%2) MSA HWIDTH").arg(hex(79), hex(80)),
                QStringLiteral("%1 (10)").arg(r[80] * 256 + r[79]));
    text += row(QStringLiteral("(0x%1) MSA VBID").arg(hex(81)), binary(r[81]));
    for (int i = 0; i < 5; ++i)
        text += row(QStringLiteral("(0x%1) AUDIO %2").arg(hex(82 + i)).arg(i), binary(r[82 + i]));
    text += row(QStringLiteral("(0x%1) LANE COUNT[6:2]").arg(hex(87)),
                QStringLiteral("%1 (10)").arg((r[87] >> 2) & 0x1F));
    const int linkRate = r[87] & 0x03;
    text += row(QStringLiteral("(0x%1) RATE[1:0]").arg(hex(87)),
                linkRate == 0   ? QStringLiteral("1.62 GHz")
                : linkRate == 1 ? QStringLiteral("2.70 GHz")
                                : QStringLiteral("5.40 GHz"));
    return text;
}

void KivDpPanel::KivDpDebugUpdatePushButtonChanged()
{
    mUi->mFpgaVersionData->setText(FpgaVersionText(StatusImage()[1], StatusImage()[2]));
    PrepareDebugTextEdit(mUi->mKivDpDebugTextEdit);
    mUi->mKivDpDebugTextEdit->setPlainText(DebugListing());
}

void KivDpPanel::KivDpDebugFpgaUpdateChanged()
{
    StartFirmwareUpdate(uint16(mUi->mTunePacketSize->value()));
}

void KivDpPanel::UpdateStatusUi()
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    const Pass pass(*this);
    const bool inputPresent = (StatusImage()[58] & 0x80) != 0;
    const bool syncMode = (StatusImage()[74] & 0x20) != 0;
    const bool overRate = (StatusImage()[74] & 0x80) != 0;

    const bool formatMatches = PeekStatusBit(20, 0x40);
    const bool inputConnected = PeekStatusBit(58, 0x80);
    if (LinkLost() || TimedOut())
        return;
    const bool wasOnline = mInProxy->mOnline;
    if (inputPresent)
        mUserChanged = false;

    int w = mInProxy->mScreenWidth;
    int h = mInProxy->mScreenHeight;
    GetKivDpCurrentInputVideo(w, h);
    if (LinkLost() || TimedOut())
        return;
    const QString text = GetInputProtocolStringKivDp();
    const bool textChanged = text != dp->mInputFormatText;
    dp->mInputFormatText = text;

    if (inputPresent)
    {
        if (textChanged || w != mInProxy->mScreenWidth || h != mInProxy->mScreenHeight ||
            !wasOnline)
        {
            mUi->mImageDviInSizeLabel->setText(QStringLiteral("%1x%2").arg(w).arg(h));
            mInProxy->SetScreenSize(w, h);
            mImageInProxy->SetScreenSize(w, h);
            // The wall calculator follows the input raster.
            FollowInputRaster(w, h);
            const StoredModes storedModes(*this);
            if (formatMatches && inputConnected)
            {
                Engine()->GetConfigData();
                dp = Block<CKivDp>();
                if (!dp)
                    return;
                const int code = RegionCode(dp->mSwStateSelect & 0x0F);
                ShowRegionCode(code);
                SelectRoiConstraints(code, false);
                SelectRoiFit(dp->mSwStateSelect >> 4, false);
            }
            else
            {
                ShowRegionCode(0);
                SelectRoiConstraints(0, false);
                mUi->mOutFitComboBox->setCurrentIndex(0);
                SelectRoiFit(0, false);
            }
            if (LinkLost())
                return;
        }
        // The sync mode says more than the rate.
        mUi->mImageDviInEnabledLabel->setText(syncMode   ? tr("Sync mode")
                                              : overRate ? tr("Exceeds max rate")
                                                         : text);
    }
    else
    {
        mUi->mImageDviInEnabledLabel->setText(tr("Disconnected"));
        mUi->mImageDviInSizeLabel->setText(QStringLiteral("0x0"));
        mUi->mImageDviInRoiLabel->setText(QStringLiteral("Sel: 0x0"));
    }
    mUi->mImageDviInAudioLabel->setText((StatusImage()[68] & 0x80) ? tr("Audio 2Ch")
                                                                  : tr("Audio 8Ch"));
    SetStatusColor(mUi->mImageDviInEnabledLabel, inputPresent && !syncMode && !overRate, true);
    for (QLabel* label :
         {mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel, mUi->mImageDviInAudioLabel})
        SetStatusColor(label, inputPresent, true);

    FollowInputPresence(wasOnline, inputPresent);

    const bool dpOutConnected = (StatusImage()[68] & 0x08) == 0;
    mUi->mImageDviOutEnabledLabel->setText(dpOutConnected ? tr("Connected DP")
                                                          : tr("Disconnected"));
    SetStatusColor(mUi->mImageDviOutEnabledLabel, dpOutConnected, true);

    bool refPresent = false;
    mUi->mImageGenlockFormatLabel->setText(GetRefInFormatKivDp(refPresent));
    SetStatusColor(mUi->mImageGenlockFormatLabel, refPresent, true);
    const int genlock = (StatusImage()[68] >> 4) & 0x03;
    const QString genlockText = genlock == 2   ? tr("Locked to Ref In")
                                : genlock == 3 ? tr("Free Run")
                                               : tr("Locking");
    mUi->mOutGenlockComboBoxStatusLabel->setText(genlockText);
    mUi->mImageSdiOutGenLock->setText(genlockText);
    TryHVDelayEnable();
    if (LinkLost())
        return;

    const bool limit = dp->mProcessingLimitExceeded;
    mUi->mImageProcessingLimitLabel->setVisible(limit);
    mUi->mImageProcessingLimitLabel_2->setVisible(limit);
    for (QLabel* label : {mUi->mImageProcessingLimitLabel, mUi->mImageProcessingLimitLabel_2})
        SetStatusColor(label, false, true);

    static const char* const kRotationTexts[] = {"0", "90", "180", "270"};
    mUi->mRotationComboBoxStatusLabel->setText(
        QLatin1String(kRotationTexts[dp->RotationIndex() & 0x03]));
    mUi->mImageFrameDelayLabel->setText(
        dp->mFrameDelay && dp->mRotation != 3 ? tr("Frame Delay On") : tr("Frame Delay Off"));

    const QString edid = GetEdidName();
    if (LinkLost())
        return;
    mUi->mEdidNameLabel->setText(edid);

    static const char* const kAudioTexts[] = {"Aud: None", "Aud: DP", "Aud: Analog", "Analog+DP"};
    const int audio = mUi->mAudioInputSelectComboBox->currentIndex();
    mUi->mImageSdiOutAudioLabel->setText(tr(kAudioTexts[audio >= 0 && audio <= 3 ? audio : 0]));
    // The warnings start from their normal state each pass.
    for (QLabel* label : {mUi->mOutAudioDPComboBoxStatusLabel, mUi->mOutAudioSDIComboBoxStatusLabel,
                          mUi->mOutAudioDPStatusLabelBottom})
        label->hide();
    TryDpAudioWarning(false);
    TryDpAudioWarning(true);

    if (IsDebugPageShown(mKivDpDebugTabIndex))
        mUi->mFpgaVersionData->setText(FpgaVersionText(StatusImage()[1], StatusImage()[2]));
}
