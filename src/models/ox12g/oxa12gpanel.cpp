#include "models/ox12g/oxa12gpanel.h"

#include <QCoreApplication>

#include "models/common/modelimages.h"
#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/ox12gstatus.h"
#include "models/ox3g/ox3gstatus.h"
#include "protocol/cmdengine.h"
#include "ui_ox12gaui.h"
#include "widgets/statuslabel.h"

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The generator's formats by item: standard code and rate code.
struct CTsgFormat
{
    int32 mStandard;
    int32 mFps;
};
constexpr CTsgFormat kTsgFormats[4] = {{1, 8}, {1, 2}, {0, 8}, {0, 2}};

bool IsInterlacedStandard(int standard)
{
    return standard == 0 || standard == 2 || standard == 3 || standard == 7;
}

QString FormatText(bool present, int standard, int rate, int linkState, bool levelB,
                   bool frameRateFlag, bool psf)
{
    if (!present)
        return QStringLiteral("No Video");
    return GetSdiVideoFormat_12GOX_OXA(uint8(standard), uint8(rate), linkState == 2,
                                       uint8(linkState), levelB, frameRateFlag, psf);
}
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitOx12gImages()
{
    Q_INIT_RESOURCE(ox12g);
}

Oxa12gPanel::Oxa12gPanel(MainWindow& window, QWidget* container)
    : StandardPanel(window, container), mUi(std::make_unique<Ui_C12gOXAUi>())
{
    InitModelImages();
    InitOx12gImages();
    mUi->setupUi(container);
}

Oxa12gPanel::~Oxa12gPanel() = default;

void Oxa12gPanel::InitUi()
{
    const auto activated = qOverload<int>(&QComboBox::activated);
    connect(mUi->mTSGEnableComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectTSGEnable);
    connect(mUi->mTSGPatternComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectTSGPattern);
    connect(mUi->mTSGFormatComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectTSGFormat);
    connect(mUi->mAudioEmbChComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectEmbChannels);
    connect(mUi->mAudioDisEmbChComboBox, activated, this,
            &Oxa12gPanel::S_12gOXASelectDisEmbChannels);
    connect(mUi->mAudioCh12EmbedComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectCh12Embed);
    connect(mUi->mAudioCh34EmbedComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectCh34Embed);
    connect(mUi->mAudioLevelsComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectAudioLevels);
    connect(mUi->mAudioLinkABComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectLinkAB);
    connect(mUi->mInputSelectComboBox, activated, this, &Oxa12gPanel::S_12gOXASelectInput);
    connect(mUi->mAudioInEmbeddedComboBox, activated, this,
            &Oxa12gPanel::S_12gOXASelectIncomingEmbedded);
    InitCommonUi(CommonWidgetsOf(*mUi));
    mDebugTabIndex = ApplyDebugPageRule(mUi->m12gOXADebugTab);
}

void Oxa12gPanel::UpdateUi()
{
    UpdateCommonPanes();
    C12gOXA* block = Block<C12gOXA>();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    if (block && IsConnected() && ConfigEnabled() && !IsUpdateInProgress())
    {
        mUi->mAudioEmbChComboBox->setCurrentIndex(block->mCtrlAudioEmbedGroup);
        mUi->mAudioDisEmbChComboBox->setCurrentIndex(block->mCtrlAudioDisembedGroup);
        mUi->mAudioLevelsComboBox->setCurrentIndex(block->mCtrlAudioLevel);
        mUi->mAudioLinkABComboBox->setCurrentIndex(block->mCtrlSetInLinkB ? 1 : 0);
        mUi->mInputSelectComboBox->setCurrentIndex(
            block->mCtrlInSelectAuto ? 0 : (block->mCtrlInSelectSfpIn ? 2 : 1));
        mUi->mTSGEnableComboBox->setCurrentIndex(block->mTsgEnable ? 1 : 0);
        mUi->mTSGFormatComboBox->setCurrentIndex(2 * (block->mTsgStandard != 1) +
                                                 (block->mTsgFps != 8));
        mUi->mTSGPatternComboBox->setCurrentIndex(block->mTsgPattern);
        mUi->mAudioInEmbeddedComboBox->setCurrentIndex(block->mCtrlAudioPassAnc ? 1 : 0);
        mUi->mAudioCh12EmbedComboBox->setCurrentIndex(block->mCtrlAudioEmbedCh12 ? 1 : 0);
        mUi->mAudioCh34EmbedComboBox->setCurrentIndex(block->mCtrlAudioEmbedCh34 ? 1 : 0);
    }
    FinishUpdateUi();
}

void Oxa12gPanel::SetEnableState(bool enable, bool show)
{
    SetEnableStateOf({mUi->mAudioInEmbeddedComboBox, mUi->mAudioCh12EmbedComboBox,
                      mUi->mAudioCh34EmbedComboBox, mUi->mAudioDisEmbChComboBox,
                      mUi->mAudioEmbChComboBox, mUi->mAudioLevelsComboBox,
                      mUi->mAudioLinkABComboBox, mUi->mInputSelectComboBox, mUi->mTSGEnableComboBox,
                      mUi->mTSGFormatComboBox, mUi->mTSGPatternComboBox},
                     {mUi->mImageSdiInFormatLabel, mUi->mImageSfpInFormatLabel,
                      mUi->mImageSdiOutFormatLabel, mUi->mEmbInGrpPresentStatusLabel,
                      mUi->mAudioOutStatusLabel, mUi->mSfpEmbInGrpPresentStatusLabel,
                      mUi->mAudioInEmbeddedStatusLabel, mUi->mImageSelectedInputLabel},
                     enable, show);
}

CCmdEngine::ResultCode Oxa12gPanel::LoadRegisters()
{
    C12gOXA* block = Block<C12gOXA>();
    CCmdEngine* engine = Engine();
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!block || !engine || !block->mProbe.IsReadable(engine->mProtocol, block->mFPGAID))
        return CCmdEngine::kOk;
    return ReadRegisterRuns(mStatusImage, int(sizeof mStatusImage),
                            RegisterRunsOf(0, kStatusRegisterCount - 1, 32));
}

void Oxa12gPanel::UpdatePushButtonChanged()
{
    if (C12gOXA* block = Block<C12gOXA>())
        block->mProbe.Rearm();
    StandardPanel::UpdatePushButtonChanged();
}

Oxa12gPanel::CInput Oxa12gPanel::SdiInput(const C12gOXA& b) const
{
    CInput in;
    in.mPresent = b.mSdiInPresent;
    in.mLinkState = in.mPresent ? b.mSdiInLinkMode : 6;
    in.mLevelB = b.mSdiInLevelB;
    const int standard = b.mSdiInAltValid ? b.mSdiInAltStandard : b.mSdiInStandard;
    const int rate = b.mSdiInAltValid ? b.mSdiInAltRate : b.mSdiInRate;
    const bool psf =
        IsInterlacedStandard(standard) &&
        (b.mSdiInAltValid ? (b.mSdiInAltBit5 && !b.mSdiInAltBit4) : (rate == 6 || rate == 7));
    in.mFormat = FormatText(in.mPresent, standard, rate, in.mLinkState, b.mSdiInLevelB,
                            b.mSdiInFrameRateFlag, psf);
    return in;
}

Oxa12gPanel::CInput Oxa12gPanel::SfpInput(const C12gOXA& b) const
{
    CInput in;
    in.mPresent = b.mSfpInPresent;
    in.mLinkState = in.mPresent ? b.mSfpInLinkMode : 6;
    in.mLevelB = b.mSfpInLevelB;
    const int standard = b.mSfpInAltValid ? b.mSfpInAltStandard : b.mSfpInStandard;
    const int rate = b.mSfpInAltValid ? b.mSfpInAltRate : b.mSfpInRate;
    const bool psf =
        IsInterlacedStandard(standard) &&
        (b.mSfpInAltValid ? (b.mSfpInAltBit5 && !b.mSfpInAltBit4) : (rate == 6 || rate == 7));
    in.mFormat = FormatText(in.mPresent, standard, rate, in.mLinkState, b.mSfpInLevelB,
                            b.mSfpInFrameRateFlag, psf);
    return in;
}

void Oxa12gPanel::UpdateStatusUi()
{
    C12gOXA* block = Block<C12gOXA>();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    block->ParseHardwareStatusRegisters(mStatusImage);
    ApplyUsbControl(!block->mControlLocked);

    const CInput sdi = SdiInput(*block);
    const CInput sfp = SfpInput(*block);

    mUi->mImageSdiInFormatLabel->setText(sdi.mFormat);
    mUi->mSampStructInSDIStatusLabel->setText(
        sdi.mPresent ? SamplingText(block->mSdiInSampling, block->mSdiInBitDepth) : QString());
    mUi->mHdrInSDIStatusLabel->setText(
        sdi.mPresent ? GetInputHdrStatus_12GOX_OXA(block->mSdiInColorimetry, block->mSdiInTransfer)
                     : QString());
    for (QLabel* label :
         {mUi->mImageSdiInFormatLabel, mUi->mSampStructInSDIStatusLabel, mUi->mHdrInSDIStatusLabel})
        SetStatusColor(label, sdi.mPresent, true);
    SetLEDStatusIcon_12GOX_OXA(mUi->mImageLed1IconLabel, sdi.mLinkState, sdi.mPresent);

    if (block->mCtrlAudioPassAnc && block->mHancPassUnsupported)
    {
        mUi->mAudioInEmbeddedStatusLabel->setText(QStringLiteral("HANC Pass: Not Supported"));
        SetStatusColor(mUi->mAudioInEmbeddedStatusLabel, false, true);
        mUi->mAudioInEmbeddedStatusLabel->show();
    }
    else
    {
        mUi->mAudioInEmbeddedStatusLabel->hide();
    }

    mUi->mHdrInSFPStatusLabel->setText(
        sfp.mPresent ? GetInputHdrStatus_12GOX_OXA(block->mSfpInColorimetry, block->mSfpInTransfer)
                     : QString());
    mUi->mImageSfpInFormatLabel->setText(sfp.mFormat);
    mUi->mSampStructInSFPStatusLabel->setText(
        sfp.mPresent ? SamplingText(block->mSfpInSampling, block->mSfpInBitDepth) : QString());
    for (QLabel* label :
         {mUi->mHdrInSFPStatusLabel, mUi->mImageSfpInFormatLabel, mUi->mSampStructInSFPStatusLabel})
        SetStatusColor(label, sfp.mPresent, true);
    SetLEDStatusIcon_12GOX_OXA(mUi->mImageLed1SfpIconLabel, sfp.mLinkState, sfp.mPresent);

    const bool sdiSelected = block->mSelectedInputSdi != 0;
    const CInput& selected = sdiSelected ? sdi : sfp;

    if (selected.mLinkState != 2 || !selected.mLevelB)
    {
        mUi->mAudioLinkABStatusLabel->setText(Tr("------"));
        SetStatusColor(mUi->mAudioLinkABStatusLabel, selected.mPresent, true);
    }
    else
    {
        mUi->mAudioLinkABStatusLabel->setText(
            mUi->mAudioLinkABComboBox->currentIndex() != 0 ? Tr("Stream B") : Tr("Stream A"));
        SetStatusColor(mUi->mAudioLinkABStatusLabel, selected.mPresent, false);
    }

    QString longText = sdiSelected ? Tr("Selected Input: SDI") : Tr("Selected Input: SFP");
    QString shortText = sdiSelected ? Tr("SDI") : Tr("SFP");
    if (!sdi.mPresent && !sfp.mPresent)
    {
        longText = QStringLiteral("Selected Input: ------");
        shortText = QStringLiteral("------");
    }
    mUi->mImageSdiOutFormatLabel->setText(selected.mFormat);
    SetStatusColor(mUi->mImageSdiOutFormatLabel, selected.mPresent, true);
    mUi->mImageSelectedInputLabel->setText(longText);
    mUi->mInputSelectStatusLabel->setText(shortText);
    for (QLabel* label : {mUi->mImageSelectedInputLabel, mUi->mInputSelectStatusLabel})
    {
        if (block->mCtrlInSelectAuto)
            SetStatusColor(label, selected.mPresent, true);
        else
            SetStatusColorRGB(label, selected.mPresent ? 3 : 0);
    }

    mUi->mEmbInGrpPresentStatusLabel->setText(sdi.mPresent ? GroupsPresentText(block->mSdiInGroups)
                                                           : QString());
    SetStatusColor(mUi->mEmbInGrpPresentStatusLabel, sdi.mPresent, true);
    mUi->mSfpEmbInGrpPresentStatusLabel->setText(
        sfp.mPresent ? GroupsPresentText(block->mSfpInGroups) : QString());
    SetStatusColor(mUi->mSfpEmbInGrpPresentStatusLabel, sfp.mPresent, true);
    mUi->mEmbOutGrpPresentStatusLabel->setText(
        selected.mPresent ? GroupsPresentText(block->mOutGroups) : QString());
    SetStatusColor(mUi->mEmbOutGrpPresentStatusLabel, selected.mPresent, true);

    mUi->mAudioOutStatusLabel->setText(
        QStringLiteral("Grp%1").arg(block->mCtrlAudioDisembedGroup + 1));
    SetStatusColor(mUi->mAudioOutStatusLabel, true, false);

    if (IsDebugPageShown(mDebugTabIndex))
        mUi->mFpgaVersionData->setText(QStringLiteral("%1.%2")
                                           .arg(QString::number(mStatusImage[1], 16))
                                           .arg(QString::number(mStatusImage[2], 16)));
}

void Oxa12gPanel::S_12gOXASelectInput(int index)
{
    C12gOXA* block = Block<C12gOXA>();
    if (!block || !IsConnected())
        return;
    block->mCtrlInSelectAuto = index == 0;
    if (index != 0)
        block->mCtrlInSelectSfpIn = index != 1;
    SetBlockAndUpdate(*block);
}

void Oxa12gPanel::S_12gOXASelectLinkAB(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlSetInLinkB, index != 0);
}

void Oxa12gPanel::S_12gOXASelectTSGEnable(int index)
{
    StoreAndWrite(&C12gOXA::mTsgEnable, index != 0);
}

void Oxa12gPanel::S_12gOXASelectTSGPattern(int index)
{
    StoreAndWrite(&C12gOXA::mTsgPattern, index);
}

void Oxa12gPanel::S_12gOXASelectTSGFormat(int index)
{
    C12gOXA* block = Block<C12gOXA>();
    if (!block || !IsConnected())
        return;
    const CTsgFormat format = index >= 0 && index < 4 ? kTsgFormats[index] : kTsgFormats[0];
    block->mTsgStandard = format.mStandard;
    block->mTsgFps = format.mFps;
    SetBlockAndUpdate(*block);
}

void Oxa12gPanel::S_12gOXASelectEmbChannels(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioEmbedGroup, index);
}

void Oxa12gPanel::S_12gOXASelectDisEmbChannels(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioDisembedGroup, index);
}

void Oxa12gPanel::S_12gOXASelectCh12Embed(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioEmbedCh12, index != 0);
}

void Oxa12gPanel::S_12gOXASelectCh34Embed(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioEmbedCh34, index != 0);
}

void Oxa12gPanel::S_12gOXASelectAudioLevels(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioLevel, index);
}

void Oxa12gPanel::S_12gOXASelectIncomingEmbedded(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioPassAnc, index != 0);
}
