/*
 * Connects the shared combo boxes of the 12G audio embedders to a settings block and paints the
 * decoded input status over the device picture. A user's choice goes from a Select slot into a
 * block member and on to the write; UpdateUi goes the other way and sets the boxes from the block.
 * For status, LoadRegisters reads the registers once the FPGA answers, and UpdateStatusUi parses
 * the cached image into the same block, condenses each input into a CInput and paints from those.
 * InitOx12gUi has to run before any of this, since the painting and refreshing use the widget
 * pointers it stores.
 */
#include "models/ox12g/ox12gpanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include "engine/cmdengine.h"
#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/windowtr.h"
#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/ox12gstatus.h"
#include "widgets/statuslabel.h"

namespace
{
// The generator's formats by item: standard code and rate code.
struct CTsgFormat
{
    int32 mStandard;
    int32 mFps;
};
// The order has to match the items of the format box: 720p 50, 720p 59.94, 1080i 50, 1080i 59.94.
// ShowSettings computes the item from the two codes instead of searching here, so a new or moved
// entry needs a change there too.
constexpr CTsgFormat kTsgFormats[4] = {{1, 8}, {1, 2}, {0, 8}, {0, 2}};

// Tells which standards can be PsF: the ones with a PsF name in kFormats of ox12gstatus.cpp. Code
// 5 is marked interlaced there but has no such name, so it is left out.
bool IsInterlacedStandard(int standard)
{
    return standard == 0 || standard == 2 || standard == 3 || standard == 7;
}

QString FormatText(bool present, int standard, int rate, int linkState, bool levelB,
                   bool frameRateFlag, bool psf)
{
    if (!present)
        return QStringLiteral("No Video");
    // Link state 2 is 3G, the one case where the level B flag changes the text.
    return GetSdiVideoFormat_12GOX_OXA(uint8(standard), uint8(rate), linkState == 2,
                                       uint8(linkState), levelB, frameRateFlag, psf);
}
} // namespace

Ox12gPanel::Ox12gPanel(MainWindow& window, QWidget* container) : ProbedFpgaPanel(window, container)
{
    InitModelImages();
}

void Ox12gPanel::InitOx12gUi(const CommonWidgets& common, const Ox12gWidgets& widgets)
{
    // The copy outlives the caller's local struct; later refreshes and slots read the pointers
    // from mWidgets.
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
    KeepChangesForTheFpga();
}

CProbedFpgaBlock* Ox12gPanel::FpgaBlock() const
{
    // Gives null while disconnected, even if AudioBlock() would still find a block.
    return IsConnected() ? AudioBlock() : nullptr;
}

void Ox12gPanel::UpdateUi()
{
    UpdateCommonPanes();
    C12gAudioBlock* block = AudioBlock();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    // The boxes keep what they show while the configuration is disabled or an update runs;
    // FinishUpdateUi follows in either case.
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
    // Item 0 is automatic, whatever the manual choice says; otherwise false gives item 1 and true
    // item 2. SelectInput does the reverse.
    w.mInputSelectComboBox->setCurrentIndex(
        block.mCtrlInSelectAuto ? 0 : (block.mCtrlInSelectSfpIn ? 2 : 1));
    w.mTSGEnableComboBox->setCurrentIndex(block.mTsgEnable ? 1 : 0);
    // The position in kTsgFormats: standard 0 with rate 8 gives 2 * 1 + 0 = 2, the entry {0, 8}. A
    // standard other than 1 counts as 1080i and a rate other than 8 as 59.94, so the result stays
    // within 0 to 3.
    w.mTSGFormatComboBox->setCurrentIndex(2 * (block.mTsgStandard != 1) + (block.mTsgFps != 8));
    w.mTSGPatternComboBox->setCurrentIndex(block.mTsgPattern);
    w.mAudioInEmbeddedComboBox->setCurrentIndex(block.mCtrlAudioPassAnc ? 1 : 0);
    w.mAudioCh12EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh12 ? 1 : 0);
    w.mAudioCh34EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh34 ? 1 : 0);
    ShowModelSettings(block);
}

CCmdEngine::ResultCode Ox12gPanel::LoadRegisters(const CCmdEngine& engine)
{
    C12gAudioBlock* block = AudioBlock();
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!block || !FpgaStatusReadable(*block, engine.mProtocol))
        return CCmdEngine::kOk;
    // The count takes in registers 1 to 58, which C12gAudioStatus decodes.
    return ReadStatusImage(kStatusRegisterCount);
}

void Ox12gPanel::UpdatePushButtonChanged()
{
    // Rearmed before the base class handles the button, so that the writes it leads to find the
    // block trusted again.
    if (C12gAudioBlock* block = AudioBlock())
        block->mProbe.Rearm();
    AudioEmbedderPanel::UpdatePushButtonChanged();
}

Ox12gPanel::CInput Ox12gPanel::SdiInput(const C12gAudioBlock& b)
{
    CInput in;
    in.mPresent = b.mSdiInPresent;
    // State 6 stands for no video. It matches none of the link modes tested later and lies past
    // the LED table, so the LED shows its off picture.
    in.mLinkState = in.mPresent ? b.mSdiInLinkMode : 6;
    in.mLevelB = b.mSdiInLevelB;
    // Standard and rate switch to the alternative codes together, under one valid flag, so the two
    // sets never mix.
    const int standard = b.mSdiInAltValid ? b.mSdiInAltStandard : b.mSdiInStandard;
    const int rate = b.mSdiInAltValid ? b.mSdiInAltRate : b.mSdiInRate;
    // Two sources tell PsF: with alternative codes, bit 5 set and bit 4 clear; without them, rate
    // code 6 or 7 on an interlaced standard. Standard 0 at rate 6 is thus 1080PsF, while standard
    // 4 at rate 6 stays plain 1080p.
    const bool psf =
        IsInterlacedStandard(standard) &&
        (b.mSdiInAltValid ? (b.mSdiInAltBit5 && !b.mSdiInAltBit4) : (rate == 6 || rate == 7));
    in.mFormat = FormatText(in.mPresent, standard, rate, in.mLinkState, b.mSdiInLevelB,
                            b.mSdiInFrameRateFlag, psf);
    if (in.mPresent)
    {
        in.mSampling = SamplingText(b.mSdiInSampling, b.mSdiInBitDepth);
        in.mHdr = GetInputHdrStatus_12GOX_OXA(b.mSdiInColorimetry, b.mSdiInTransfer);
    }
    return in;
}

Ox12gPanel::CInput Ox12gPanel::SfpInput(const C12gAudioBlock& b)
{
    // The same decoding as SdiInput, on the SFP members; a change to the rules belongs in both.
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
    if (in.mPresent)
    {
        in.mSampling = SamplingText(b.mSfpInSampling, b.mSfpInBitDepth);
        in.mHdr = GetInputHdrStatus_12GOX_OXA(b.mSfpInColorimetry, b.mSfpInTransfer);
    }
    return in;
}

void Ox12gPanel::UpdateStatusUi()
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    // The block holds settings and status alike, so parsing refreshes its status members in place.
    // It comes first because the control lock and the painting below read them.
    block->ParseHardwareStatusRegisters(RegisterCache());
    ApplyUsbControl(!block->mControlLocked);

    const CInput sdi = SdiInput(*block);
    const CInput sfp = SfpInput(*block);
    PaintInputs(*block, sdi, sfp);
    PaintSelectedInput(*block, sdi, sfp);
    PaintAudioStatus(*block);

    ShowFpgaVersionOnDebugPage(block->mFpgaVersionMajor, block->mFpgaVersionMinor);
}

void Ox12gPanel::PaintInput(const CInput& input, QLabel* format, QLabel* sampling, QLabel* hdr,
                            QLabel* led)
{
    const StatusColour colour = BlueOrDarkRed(input.mPresent);
    // Without video the sampling and HDR strings are empty, which clears what the last signal left
    // on the labels.
    PaintStatusRows({
        {format, input.mFormat, colour},
        {sampling, input.mSampling, colour},
        {hdr, input.mHdr, colour},
    });
    SetLEDStatusIcon_12GOX_OXA(led, input.mLinkState, input.mPresent);
}

void Ox12gPanel::PaintInputs(const C12gAudioBlock& block, const CInput& sdi, const CInput& sfp)
{
    const Ox12gWidgets& w = mWidgets;
    PaintInput(sdi, w.mImageSdiInFormatLabel, w.mSampStructInSDIStatusLabel, w.mHdrInSDIStatusLabel,
               w.mImageLed1IconLabel);
    PaintInput(sfp, w.mImageSfpInFormatLabel, w.mSampStructInSFPStatusLabel, w.mHdrInSFPStatusLabel,
               w.mImageLed1SfpIconLabel);

    // A warning shown only while the user asks for what the converter cannot do.
    if (block.mCtrlAudioPassAnc && block.mHancPassUnsupported)
    {
        PaintStatus(w.mAudioInEmbeddedStatusLabel, QStringLiteral("HANC Pass: Not Supported"),
                    kStatusDarkRed);
        w.mAudioInEmbeddedStatusLabel->show();
    }
    else
    {
        w.mAudioInEmbeddedStatusLabel->hide();
    }
}

void Ox12gPanel::PaintSelectedInput(const C12gAudioBlock& block, const CInput& sdi,
                                    const CInput& sfp)
{
    const Ox12gWidgets& w = mWidgets;
    // Taken from the converter's status, not from the user's setting, so at Auto it follows the
    // input really in use.
    const bool sdiSelected = block.mSelectedInputSdi != 0;
    const CInput& selected = sdiSelected ? sdi : sfp;
    const StatusColour selectedColour = BlueOrDarkRed(selected.mPresent);

    // A 3G level B input names the stream the control picks, in black.
    const bool streamChoice = selected.mLinkState == 2 && selected.mLevelB;
    // The stream name comes from the item the box shows now, not from the block. An absent input
    // has link state 6 and so gets the dashes.
    const QString stream = !streamChoice                                 ? WindowTr("------")
                           : w.mAudioLinkABComboBox->currentIndex() != 0 ? WindowTr("Stream B")
                                                                         : WindowTr("Stream A");

    QString longText =
        sdiSelected ? WindowTr("Selected Input: SDI") : WindowTr("Selected Input: SFP");
    QString shortText = sdiSelected ? WindowTr("SDI") : WindowTr("SFP");
    // The converter's selection flag still names one input when neither has video, so both texts
    // give way to dashes.
    if (!sdi.mPresent && !sfp.mPresent)
    {
        longText = QStringLiteral("Selected Input: ------");
        shortText = QStringLiteral("------");
    }
    // The converter's own pick at Auto; a pick by hand is black while its
    // input has a signal.
    const StatusColour inputColour = block.mCtrlInSelectAuto ? selectedColour
                                     : selected.mPresent     ? kStatusBlack
                                                             : kStatusDarkRed;

    // Each input's groups depend on that input's own signal, the output's groups on the selected
    // one. Without a signal the line is emptied, so old group bits are not shown.
    PaintStatusRows({
        {w.mAudioLinkABStatusLabel, stream, streamChoice ? kStatusBlack : selectedColour},
        {w.mImageSdiOutFormatLabel, selected.mFormat, selectedColour},
        {w.mImageSelectedInputLabel, longText, inputColour},
        {w.mInputSelectStatusLabel, shortText, inputColour},
        {w.mEmbInGrpPresentStatusLabel,
         sdi.mPresent ? GroupsPresentText(block.mSdiInGroups) : QString(),
         BlueOrDarkRed(sdi.mPresent)},
        {w.mSfpEmbInGrpPresentStatusLabel,
         sfp.mPresent ? GroupsPresentText(block.mSfpInGroups) : QString(),
         BlueOrDarkRed(sfp.mPresent)},
        {w.mEmbOutGrpPresentStatusLabel,
         selected.mPresent ? GroupsPresentText(block.mOutGroups) : QString(), selectedColour},
    });
}

void Ox12gPanel::SelectInput(int index)
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !IsConnected())
        return;
    // Item 0 sets only the automatic flag and leaves the manual choice as it was. Item 1 stores
    // false, item 2 true. Both members are set before the single write, so no half-changed choice
    // goes out.
    block->mCtrlInSelectAuto = index == 0;
    if (index != 0)
        block->mCtrlInSelectSfpIn = index != 1;
    SetBlockAndUpdate(*block);
}

void Ox12gPanel::SelectLinkAB(int index)
{
    StoreAndWrite(&C12gAudioBlock::mCtrlSetInLinkB, index != 0);
}

void Ox12gPanel::SelectTSGEnable(int index)
{
    StoreAndWrite(&C12gAudioBlock::mTsgEnable, index != 0);
}

void Ox12gPanel::SelectTSGPattern(int index)
{
    StoreAndWrite(&C12gAudioBlock::mTsgPattern, index);
}

void Ox12gPanel::SelectTSGFormat(int index)
{
    C12gAudioBlock* block = AudioBlock();
    if (!block || !IsConnected())
        return;
    // An index outside 0 to 3, such as the -1 of an empty selection, falls back to 720p 50. Item 3
    // gives {0, 2}, 1080i 59.94.
    const CTsgFormat format = index >= 0 && index < 4 ? kTsgFormats[index] : kTsgFormats[0];
    block->mTsgStandard = format.mStandard;
    block->mTsgFps = format.mFps;
    SetBlockAndUpdate(*block);
}

void Ox12gPanel::SelectEmbChannels(int index)
{
    // The item number is stored as it is; whether it means one group or a pair depends on the
    // model.
    StoreAndWrite(&C12gAudioBlock::mCtrlAudioEmbedGroup, index);
}

void Ox12gPanel::SelectDisEmbChannels(int index)
{
    StoreAndWrite(&C12gAudioBlock::mCtrlAudioDisembedGroup, index);
}

void Ox12gPanel::SelectCh12Embed(int index)
{
    StoreAndWrite(&C12gAudioBlock::mCtrlAudioEmbedCh12, index != 0);
}

void Ox12gPanel::SelectCh34Embed(int index)
{
    StoreAndWrite(&C12gAudioBlock::mCtrlAudioEmbedCh34, index != 0);
}

void Ox12gPanel::SelectIncomingEmbedded(int index)
{
    // This setting also decides the HANC warning: PaintInputs shows it while the pass is on and
    // the converter reports it unsupported.
    StoreAndWrite(&C12gAudioBlock::mCtrlAudioPassAnc, index != 0);
}
