#include "models/ox12g/ox12gpanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/windowtr.h"
#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/ox12gstatus.h"
#include "engine/cmdengine.h"
#include "widgets/statuslabel.h"

namespace
{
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

Ox12gPanel::Ox12gPanel(MainWindow& window, QWidget* container)
    : AudioEmbedderPanel(window, container)
{
    InitModelImages();
}

void Ox12gPanel::InitOx12gUi(const CommonWidgets& common, const Ox12gWidgets& widgets)
{
    mWidgets = widgets;
    const Ox12gWidgets& w = mWidgets;
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {w.mInputSelectComboBox, &Ox12gPanel::SelectInput},
                     {w.mAudioLinkABComboBox, &Ox12gPanel::SelectLinkAB},
                     {w.mTSGEnableComboBox, &Ox12gPanel::SelectTSGEnable},
                     {w.mTSGPatternComboBox, &Ox12gPanel::SelectTSGPattern},
                     {w.mTSGFormatComboBox, &Ox12gPanel::SelectTSGFormat},
                     {w.mAudioEmbChComboBox, &Ox12gPanel::SelectEmbChannels},
                     {w.mAudioDisEmbChComboBox, &Ox12gPanel::SelectDisEmbChannels},
                     {w.mAudioCh12EmbedComboBox, &Ox12gPanel::SelectCh12Embed},
                     {w.mAudioCh34EmbedComboBox, &Ox12gPanel::SelectCh34Embed},
                     {w.mAudioInEmbeddedComboBox, &Ox12gPanel::SelectIncomingEmbedded},
                 });
    InitEmbedderUi(common, w);
}

void Ox12gPanel::UpdateUi()
{
    UpdateCommonPanes();
    C12gAudioBlock* block = AudioBlock();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    if (block && IsConnected() && ConfigEnabled() && !IsUpdateInProgress())
        ShowSettings(*block);
    FinishUpdateUi();
}

void Ox12gPanel::ShowSettings(const C12gAudioBlock& block)
{
    const Ox12gWidgets& w = mWidgets;
    w.mAudioEmbChComboBox->setCurrentIndex(block.mCtrlAudioEmbedGroup);
    w.mAudioDisEmbChComboBox->setCurrentIndex(block.mCtrlAudioDisembedGroup);
    w.mAudioLinkABComboBox->setCurrentIndex(block.mCtrlSetInLinkB ? 1 : 0);
    w.mInputSelectComboBox->setCurrentIndex(
        block.mCtrlInSelectAuto ? 0 : (block.mCtrlInSelectSfpIn ? 2 : 1));
    w.mTSGEnableComboBox->setCurrentIndex(block.mTsgEnable ? 1 : 0);
    w.mTSGFormatComboBox->setCurrentIndex(2 * (block.mTsgStandard != 1) + (block.mTsgFps != 8));
    w.mTSGPatternComboBox->setCurrentIndex(block.mTsgPattern);
    w.mAudioInEmbeddedComboBox->setCurrentIndex(block.mCtrlAudioPassAnc ? 1 : 0);
    w.mAudioCh12EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh12 ? 1 : 0);
    w.mAudioCh34EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh34 ? 1 : 0);
    ShowModelSettings(block);
}

CCmdEngine::ResultCode Ox12gPanel::LoadRegisters()
{
    C12gAudioBlock* block = AudioBlock();
    CCmdEngine* engine = Engine();
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!block || !engine || !block->IsStatusReadable(engine->mProtocol))
        return CCmdEngine::kOk;
    return ReadStatusImage(kStatusRegisterCount);
}

void Ox12gPanel::UpdatePushButtonChanged()
{
    if (C12gAudioBlock* block = AudioBlock())
        block->mProbe.Rearm();
    AudioEmbedderPanel::UpdatePushButtonChanged();
}

Ox12gPanel::CInput Ox12gPanel::SdiInput(const C12gAudioBlock& b)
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

Ox12gPanel::CInput Ox12gPanel::SfpInput(const C12gAudioBlock& b)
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

void Ox12gPanel::UpdateStatusUi()
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    block->ParseHardwareStatusRegisters(RegisterCache());
    ApplyUsbControl(!block->mControlLocked);

    const CInput sdi = SdiInput(*block);
    const CInput sfp = SfpInput(*block);
    PaintInputs(*block, sdi, sfp);
    PaintSelectedInput(*block, sdi, sfp);
    PaintAudioStatus(*block);

    ShowFpgaVersionOnDebugPage(block->mFpgaVersionMajor, block->mFpgaVersionMinor);
}

void Ox12gPanel::PaintInputs(const C12gAudioBlock& block, const CInput& sdi, const CInput& sfp)
{
    const Ox12gWidgets& w = mWidgets;
    w.mImageSdiInFormatLabel->setText(sdi.mFormat);
    w.mSampStructInSDIStatusLabel->setText(
        sdi.mPresent ? SamplingText(block.mSdiInSampling, block.mSdiInBitDepth) : QString());
    w.mHdrInSDIStatusLabel->setText(
        sdi.mPresent ? GetInputHdrStatus_12GOX_OXA(block.mSdiInColorimetry, block.mSdiInTransfer)
                     : QString());
    for (QLabel* label :
         {w.mImageSdiInFormatLabel, w.mSampStructInSDIStatusLabel, w.mHdrInSDIStatusLabel})
        SetStatusColor(label, sdi.mPresent, true);
    SetLEDStatusIcon_12GOX_OXA(w.mImageLed1IconLabel, sdi.mLinkState, sdi.mPresent);

    if (block.mCtrlAudioPassAnc && block.mHancPassUnsupported)
    {
        w.mAudioInEmbeddedStatusLabel->setText(QStringLiteral("HANC Pass: Not Supported"));
        SetStatusColor(w.mAudioInEmbeddedStatusLabel, false, true);
        w.mAudioInEmbeddedStatusLabel->show();
    }
    else
    {
        w.mAudioInEmbeddedStatusLabel->hide();
    }

    w.mHdrInSFPStatusLabel->setText(
        sfp.mPresent ? GetInputHdrStatus_12GOX_OXA(block.mSfpInColorimetry, block.mSfpInTransfer)
                     : QString());
    w.mImageSfpInFormatLabel->setText(sfp.mFormat);
    w.mSampStructInSFPStatusLabel->setText(
        sfp.mPresent ? SamplingText(block.mSfpInSampling, block.mSfpInBitDepth) : QString());
    for (QLabel* label :
         {w.mHdrInSFPStatusLabel, w.mImageSfpInFormatLabel, w.mSampStructInSFPStatusLabel})
        SetStatusColor(label, sfp.mPresent, true);
    SetLEDStatusIcon_12GOX_OXA(w.mImageLed1SfpIconLabel, sfp.mLinkState, sfp.mPresent);
}

void Ox12gPanel::PaintSelectedInput(const C12gAudioBlock& block, const CInput& sdi,
                                    const CInput& sfp)
{
    const Ox12gWidgets& w = mWidgets;
    const bool sdiSelected = block.mSelectedInputSdi != 0;
    const CInput& selected = sdiSelected ? sdi : sfp;

    if (selected.mLinkState != 2 || !selected.mLevelB)
    {
        w.mAudioLinkABStatusLabel->setText(WindowTr("------"));
        SetStatusColor(w.mAudioLinkABStatusLabel, selected.mPresent, true);
    }
    else
    {
        w.mAudioLinkABStatusLabel->setText(w.mAudioLinkABComboBox->currentIndex() != 0
                                               ? WindowTr("Stream B")
                                               : WindowTr("Stream A"));
        SetStatusColor(w.mAudioLinkABStatusLabel, selected.mPresent, false);
    }

    QString longText =
        sdiSelected ? WindowTr("Selected Input: SDI") : WindowTr("Selected Input: SFP");
    QString shortText = sdiSelected ? WindowTr("SDI") : WindowTr("SFP");
    if (!sdi.mPresent && !sfp.mPresent)
    {
        longText = QStringLiteral("Selected Input: ------");
        shortText = QStringLiteral("------");
    }
    w.mImageSdiOutFormatLabel->setText(selected.mFormat);
    SetStatusColor(w.mImageSdiOutFormatLabel, selected.mPresent, true);
    w.mImageSelectedInputLabel->setText(longText);
    w.mInputSelectStatusLabel->setText(shortText);
    for (QLabel* label : {w.mImageSelectedInputLabel, w.mInputSelectStatusLabel})
    {
        if (block.mCtrlInSelectAuto)
            SetStatusColor(label, selected.mPresent, true);
        else
            SetStatusColorRGB(label, selected.mPresent ? kStatusBlack : kStatusDarkRed);
    }

    w.mEmbInGrpPresentStatusLabel->setText(sdi.mPresent ? GroupsPresentText(block.mSdiInGroups)
                                                        : QString());
    SetStatusColor(w.mEmbInGrpPresentStatusLabel, sdi.mPresent, true);
    w.mSfpEmbInGrpPresentStatusLabel->setText(sfp.mPresent ? GroupsPresentText(block.mSfpInGroups)
                                                           : QString());
    SetStatusColor(w.mSfpEmbInGrpPresentStatusLabel, sfp.mPresent, true);
    w.mEmbOutGrpPresentStatusLabel->setText(selected.mPresent ? GroupsPresentText(block.mOutGroups)
                                                              : QString());
    SetStatusColor(w.mEmbOutGrpPresentStatusLabel, selected.mPresent, true);
}

void Ox12gPanel::SelectInput(int index)
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !IsConnected())
        return;
    block->mCtrlInSelectAuto = index == 0;
    if (index != 0)
        block->mCtrlInSelectSfpIn = index != 1;
    SetBlockAndUpdate(*block);
}

void Ox12gPanel::SelectLinkAB(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlSetInLinkB, index != 0);
}

void Ox12gPanel::SelectTSGEnable(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mTsgEnable, index != 0);
}

void Ox12gPanel::SelectTSGPattern(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mTsgPattern, index);
}

void Ox12gPanel::SelectTSGFormat(int index)
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !IsConnected())
        return;
    const CTsgFormat format = index >= 0 && index < 4 ? kTsgFormats[index] : kTsgFormats[0];
    block->mTsgStandard = format.mStandard;
    block->mTsgFps = format.mFps;
    SetBlockAndUpdate(*block);
}

void Ox12gPanel::SelectEmbChannels(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlAudioEmbedGroup, index);
}

void Ox12gPanel::SelectDisEmbChannels(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlAudioDisembedGroup, index);
}

void Ox12gPanel::SelectCh12Embed(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlAudioEmbedCh12, index != 0);
}

void Ox12gPanel::SelectCh34Embed(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlAudioEmbedCh34, index != 0);
}

void Ox12gPanel::SelectIncomingEmbedded(int index)
{
    StoreAndWrite(AudioBlock(), &C12gAudioBlock::mCtrlAudioPassAnc, index != 0);
}
