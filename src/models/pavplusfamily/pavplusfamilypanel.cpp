/*
 * Moves settings between the converter's block and the form's controls, and paints decoded status
 * registers on the labels. A selection in a list reaches a Select method, which stores it in the
 * block and writes it at once. The audio delay is written live as it changes, and once more as
 * stored after a pause, through mConfigWrite. UpdateUi goes the other way, from block to controls,
 * with mShowingBlock set while it shows the delay so that the panel's own move can be told from
 * the user's. CreateConfigWrite has to run before the delay controls are used, because their
 * callbacks start that pending write.
 */
#include "models/pavplusfamily/pavplusfamilypanel.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <utility>

#include "models/common/audiooffsetpair.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "platform/runmode.h"
#include "widgets/statuslabel.h"

namespace
{
// Where these converters keep the sink's EDID summary.
EdidStatusRegisters PavPlusEdidRegisters(const char* firstFlag)
{
    // Only the first flag comes from the caller; the register numbers and the mask are the same
    // for every model using this panel.
    EdidStatusRegisters where;
    where.sinkRegister = 35;
    where.sinkMask = 0x40;
    where.capabilityRegister = 39;
    where.showVicFlags = true;
    where.vicRegister = 40;
    where.manufacturerLow = 41;
    where.productLow = 43;
    where.firstFlag = firstFlag;
    return where;
}

// The payload identifiers of SDI inputs 1 to 4 start here, four registers apart.
constexpr uint8 kPayloadIdRegister = 18;
} // namespace

// The widget pointers in mW and the pending write stay null until InitFamilyUi runs, so nothing
// that touches a control may be called before it.
PavPlusFamilyPanel::PavPlusFamilyPanel(MainWindow& window, QWidget* container,
                                       const PavPlusFamilyTraits& traits)
    : SdiExtenderPanel(window, container), mTraits(traits)
{
}

PavPlusFamilyPanel::~PavPlusFamilyPanel() = default;

void PavPlusFamilyPanel::CreateConfigWrite()
{
    // The callback writes whatever block ModelBlock returns when the pause ends, not the one that
    // was current when the delay moved. That is why TerminateUi has to cancel it.
    mConfigWrite = NewPendingWrite(kConfigDelayMs, [this] { return WriteAudioDelay(); });
}

void PavPlusFamilyPanel::FinishInitUi(const CommonWidgets& common)
{
    // The first callback stores the delay, the second starts the pause. The second reads
    // mDelayChanged, which StoreAudioDelay sets, so it relies on the store having run before it.
    mAudioOffset = new AudioOffsetPair(
        mW.mOutputAudioDelaySlider, mW.mOutputAudioDelaySpinBox,
        [this](int sixteenths) { return StoreAudioDelay(sixteenths); },
        [this]
        {
            // The last store left the block as it was, so there is nothing to write and a pause
            // already running is not started again.
            if (!mDelayChanged)
                return;
            // A refresh that held the delay to the range is the panel's own change.
            if (mShowingBlock)
                mConfigWrite->StartOwn(kConfigDelayMs);
            else
                mConfigWrite->Start(kConfigDelayMs);
        },
        this);
    // The range of 0 to 112 sixteenths is 0 to 7 whole frames, as 112 / 16 = 7.
    mAudioOffset->SetRange(CSdiExtenderBlock::kMinAudioDelay, CSdiExtenderBlock::kMaxAudioDelay);
    InitSharedPages(common, mW.mDebugTab);
    // The LED label is handled by mLeds, which puts it out when status is not shown; the other
    // status labels are hidden instead.
    mLeds.Add({mW.mImageLed1IconLabel});
}

// ---- refresh and enable state ----

void PavPlusFamilyPanel::UpdateUi()
{
    UpdateCommonPanes();
    CSdiExtenderBlock* block = ModelBlock();
    // Without a block, a connection or enabled settings the controls keep their last values, but
    // the enable state further down is still applied.
    if (block && IsConnected() && ConfigEnabled())
    {
        // Setting an index from code does not emit activated, the signal the lists are wired to,
        // so filling them from the block causes no write. The fields serve directly as list
        // indexes, which ties the order of the items to the block's values.
        mW.mInputColorSpaceComboBox->setCurrentIndex(block->_inputVideoColor);
        mW.mInputBitDepthComboBox->setCurrentIndex(block->_inputVideoBitDepth);
        mW.mInputRGBRangeComboBox->setCurrentIndex(block->_inputVideoRGBRange);
        mW.mInputVideoFormatComboBox->setCurrentIndex(block->_inputVideoFormat);
        // The list holds link modes 0, 1, 4 and 5.
        mW.mInput3gbModeComboBox->setCurrentIndex(
            block->_inputLinkMode <= 2 ? block->_inputLinkMode : block->_inputLinkMode - 2);
        mW.mOutputColorSpaceComboBox->setCurrentIndex(block->_outputVideoFormat);
        mW.mOutputBitDepthComboBox->setCurrentIndex(block->_outputVideoBitDepth);
        mW.mOutputRGBRangeComboBox->setCurrentIndex(block->_outputVideoRGBRange);
        if (mW.mOutputProtocolComboBox)
            mW.mOutputProtocolComboBox->setCurrentIndex(block->_outputVideoMode);
        mW.mOutput2kCenterCutComboBox->setCurrentIndex(block->_outputVideo2K);
        mW.mOutputColorDitherComboBox->setCurrentIndex(block->_outputVideoDitherMode ? 1 : 0);
        // One list covers two fields: the SDI input and the channel group are joined into a single
        // index here, and SelectInputAudioSource takes them apart again.
        mW.mInputAudioSourceComboBox->setCurrentIndex(GetInputAudioSDISrcSdiHdmi(
            block->_inputAudioSDISource, block->_inputAudioChannelSource));
        mW.mOutputAudioChannelsComboBox->setCurrentIndex(block->_outputAudioChannels);
        // Only CSdiHdmiBlock has the analog select. For another kind of block the cast gives null
        // and the list is left alone.
        auto* analog = dynamic_cast<CSdiHdmiBlock*>(block);
        if (mW.mAnalogAudioSelectComboBox && analog)
            mW.mAnalogAudioSelectComboBox->setCurrentIndex(analog->_analogAudioSelect);
        // The controls move from what they showed (another converter's
        // delay) without a write: the block holds the delay. Only a delay
        // outside the range, held to it, goes back after the pause, as the
        // panel's own write.
        const QScopedValueRollback<bool> showing(mShowingBlock, true);
        // Must run while mShowingBlock is set, since both delay callbacks read it to mark a
        // correction as the panel's own write. The flag falls back at the end of this block, also
        // if something throws.
        mAudioOffset->Show(block->_outputAudioDelay);
    }
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

// Switches two groups, the controls and the status labels, each only when its sample widget is out
// of step. The samples, mInputColorSpaceComboBox and mImageProtocolLabel, are used without a null
// test, so a form has to supply both. A widget of a group that was switched on its own elsewhere
// is not noticed here.
void PavPlusFamilyPanel::SetEnableState(bool enable, bool show)
{
    // One widget stands for each group: the refresh mostly finds it set.
    if (mW.mInputColorSpaceComboBox->isEnabled() != enable)
    {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 mW.mInputAudioSourceComboBox, mW.mInputColorSpaceComboBox,
                 mW.mInputBitDepthComboBox, mW.mInputRGBRangeComboBox, mW.mInputVideoFormatComboBox,
                 mW.mInput3gbModeComboBox, mW.mOutputColorSpaceComboBox, mW.mOutputBitDepthComboBox,
                 mW.mOutputRGBRangeComboBox, mW.mOutputProtocolComboBox,
                 mW.mOutput2kCenterCutComboBox, mW.mOutputColorDitherComboBox,
                 mW.mOutputAudioDelaySlider, mW.mOutputAudioDelaySpinBox,
                 mW.mOutputAudioChannelsComboBox, mW.mAnalogAudioSelectComboBox})
            if (control)
                control->setEnabled(enable);
    }
    const bool shown = enable && show;
    mLeds.PutOutUnless(shown);
    // isHidden reports the label's own hidden state, so it holds even while the label sits on a
    // page that is not on screen. Being equal to shown means the labels are in the wrong state:
    // hidden when wanted, or the reverse.
    if (mW.mImageProtocolLabel->isHidden() == shown)
    {
        for (QWidget* field : std::initializer_list<QWidget*>{mW.mImageSdiIn1FormatLabel,
                                                              mW.mImageConnectLabel,
                                                              mW.mImageDitherLabel,
                                                              mW.mImageProtocolLabel,
                                                              mW.mImage2kCropLabel,
                                                              mW.mImageOutFormatLabel,
                                                              mW.mImageOutColorSpaceLabel,
                                                              mW.mImageOutColorRangeLabel,
                                                              mW.mImageBitDepthLabel,
                                                              mW.mImageOutAudioChLabel,
                                                              mW.mInputAudioSourceStatusLabel,
                                                              mW.mInputColorSpaceStatusLabel,
                                                              mW.mInputBitDepthStatusLabel,
                                                              mW.mInputRGBRangeStatusLabel,
                                                              mW.mInputVideoFormatStatusLabel,
                                                              mW.mInput3gbModeStatusLabel,
                                                              mW.mOutputColorSpaceStatusLabel,
                                                              mW.mOutputBitDepthStatusLabel,
                                                              mW.mOutputColorRangeStatusLabel,
                                                              mW.mOutputProtocolStatusLabel,
                                                              mW.mOutput2kCenterCutStatusLabel,
                                                              mW.mOutputColorDitherStatusLabel,
                                                              mW.mOutputAudioChannelsStatusLabel,
                                                              mW.mAnalogAudioSelectStatusLabel})
            if (field)
                field->setHidden(!shown);
    }
}

// ---- settings ----

void PavPlusFamilyPanel::SelectVideoInColor3GMode(int index)
{
    // "1xHD DS 1" and "1xHD DS 2" are link modes 4 and 5.
    StoreAndWrite(&CSdiExtenderBlock::_inputLinkMode, index >= 2 ? index + 2 : index);
}

void PavPlusFamilyPanel::SelectOutputDitherMode(int index)
{
    // The field is a bool, so index 0 becomes false and any other index true, matching the 1 and 0
    // that UpdateUi puts on the list.
    ModelPanel::StoreAndWrite(ModelBlock(), &CSdiExtenderBlock::_outputVideoDitherMode, index != 0);
}

void PavPlusFamilyPanel::SelectInputAudioSource(int index)
{
    CSdiExtenderBlock* block = ModelBlock();
    // With no block or no connection the selection is dropped before either field is touched.
    if (!block || !IsConnected())
        return;
    const int sdi = GetAudioSDISrcSdiHdmi(index);
    const int group = GetAudioChannelSrcSdiHdmi(index);
    // The converter takes the input first, then the channel group.
    block->_inputAudioSDISource = sdi;
    // This write still carries the previous channel group, because the new one is stored only
    // afterwards. Setting both fields first would send the two changes together and lose the
    // order.
    Write(*block, kStored);
    block->_inputAudioChannelSource = group;
    Write(*block);
}

void PavPlusFamilyPanel::SelectAnalogAudioSelect(int index)
{
    // The field belongs to CSdiHdmiBlock, hence the cast; for a block of another class, null is
    // what gets passed on.
    ModelPanel::StoreAndWrite(dynamic_cast<CSdiHdmiBlock*>(ModelBlock()),
                              &CSdiHdmiBlock::_analogAudioSelect, index);
}

// Puts the delay into the block and sends it live if it counts as a change. False tells the caller
// that there was no block or connection to store it for.
bool PavPlusFamilyPanel::StoreAudioDelay(int sixteenths)
{
    CSdiExtenderBlock* block = ModelBlock();
    if (!block || !IsConnected())
        return false;
    // A refresh's store of what the block holds changes nothing.
    mDelayChanged = !mShowingBlock || block->_outputAudioDelay != sixteenths;
    // The comparison has to come before this assignment, or a refresh's store would never look
    // like a change. During a refresh, 40 over 40 changes nothing, while a block's 120 held to 112
    // does. A store outside a refresh counts as a change even with an equal value.
    block->_outputAudioDelay = sixteenths;
    // The block has no FPGA part: the pending write carries the delay.
    if (mDelayChanged)
        Write(*block, mShowingBlock ? kLive | kOwnWrite : kLive);
    // True means that the block holds the delay, also when no write was needed.
    return true;
}

void PavPlusFamilyPanel::UpdateConfig()
{
    // With no delay waiting the block is written all the same, so a call is never just a check of
    // the timer.
    if (mConfigWrite->IsPending())
        mConfigWrite->Flush();
    else
        WriteAudioDelay();
}

bool PavPlusFamilyPanel::WriteAudioDelay()
{
    // Another converter's block, or none: the delay was not for it.
    CSdiExtenderBlock* block = ModelBlock();
    // True closes the matter: false is kept for a write that the converter did not take, and here
    // there is nothing to send.
    if (!block || !IsConnected())
        return true;
    // The whole block goes out, not the delay alone. Own() passes on whether the pause was started
    // by the panel's correction or by the user's move.
    return Write(*block, kStored | kThenRefresh | mConfigWrite->Own());
}

void PavPlusFamilyPanel::TerminateUi()
{
    // The converter went, or its factory settings were written: the delay
    // that waited is not for it.
    mConfigWrite->Cancel();
}

void PavPlusFamilyPanel::PresetLoaded(CConfigBlockIF& block)
{
    // The preset replaced the delay that waited; written after the load, it
    // would say of its own what the load said already.
    mConfigWrite->Cancel();
    // The base class does the handling of the load itself; this override only adds the cancel.
    ModelPanel::PresetLoaded(block);
}

// ---- status ----

void PavPlusFamilyPanel::UpdateStatusUi()
{
    CSdiExtenderBlock* block = ModelBlock();
    // Nothing is painted in these cases; hiding labels that no longer apply is left to
    // SetEnableState.
    if (!block || !ConfigEnabled() || !IsConnected())
        return;
    const QString analogItem =
        mW.mAnalogAudioSelectComboBox ? mW.mAnalogAudioSelectComboBox->currentText() : QString();
    // The decoder gets the register cache, the block and the texts of the selected items, and
    // returns ready-made texts and an LED state. What a status means is decided there, while
    // PaintStatus only hands the results to the labels.
    PaintStatus(DecodePavPlusStatus(RegisterCache(), *block, mTraits.mOutputKind,
                                    mW.mInputRGBRangeComboBox->currentText(),
                                    mW.mInputAudioSourceComboBox->currentText(), analogItem));
    // False limits each status pass to the FPGA version; the full text dump is made when the
    // argument is true. The function is empty until InitFamilyUi sets it, and calling an empty
    // std::function throws, hence the test.
    if (DebugPageShown() && mUpdateModelDebugTab)
        mUpdateModelDebugTab(false);
}

void PavPlusFamilyPanel::PaintStatus(const PavPlusStatusView& v)
{
    PaintStatusText(mW.mInputColorSpaceStatusLabel, v.colorSpace);
    PaintStatusText(mW.mInputBitDepthStatusLabel, v.bitDepth);
    PaintStatusText(mW.mInputRGBRangeStatusLabel, v.rgbRange);
    PaintStatusText(mW.mInput3gbModeStatusLabel, v.threeGbMode);
    PaintStatusText(mW.mInputVideoFormatStatusLabel, v.videoFormat);
    PaintStatusText(mW.mOutputColorSpaceStatusLabel, v.outColorSpace);
    PaintStatusText(mW.mOutputBitDepthStatusLabel, v.outBitDepth);
    PaintStatusText(mW.mOutputColorRangeStatusLabel, v.outColorRange);
    PaintStatusText(mW.mOutputProtocolStatusLabel, v.outProtocol);
    PaintStatusText(mW.mOutput2kCenterCutStatusLabel, v.outCrop);
    PaintStatusText(mW.mOutputColorDitherStatusLabel, v.outDither);
    PaintStatusText(mW.mInputAudioSourceStatusLabel, v.audioSource);
    PaintStatusText(mW.mAnalogAudioSelectStatusLabel, v.analogAudio);
    PaintStatusText(mW.mOutputAudioChannelsStatusLabel, v.audioChannels);
    // From here on come the labels over the picture. Several have view fields of their own, such
    // as outBitDepthImage next to outBitDepth, so they can read differently from the label beside
    // the control.
    PaintStatusText(mW.mImageSdiIn1FormatLabel, v.sdiFormat);
    // UpdateStatusUi returns early while the settings are disabled, so an LED that SetEnableState
    // put out is not lit again from here.
    SetLEDStatusIconSdiHdmi(mW.mImageLed1IconLabel, v.led, mTraits.mRightFacingLed);
    PaintStatusText(mW.mImageConnectLabel, v.connect);
    PaintStatusText(mW.mImageProtocolLabel, v.protocol);
    PaintStatusText(mW.mImageOutFormatLabel, v.outFormat);
    PaintStatusText(mW.mImageBitDepthLabel, v.outBitDepthImage);
    PaintStatusText(mW.mImageOutColorSpaceLabel, v.outColorSpaceImage);
    PaintStatusText(mW.mImageOutColorRangeLabel, v.outColorRangeImage);
    PaintStatusText(mW.mImageDitherLabel, v.dither);
    PaintStatusText(mW.mImage2kCropLabel, v.crop);
    PaintStatusText(mW.mImageOutAudioChLabel, v.audio);
}

// ---- the Debug page ----

void PavPlusFamilyPanel::UpdateDebugTab(bool text)
{
    // The version comes from registers 1 and 2 and is renewed on every call, whether or not the
    // text is wanted.
    mW.mFpgaVersionData->setText(
        FpgaVersionText(ReadRegister(1, 0xFF, 0), ReadRegister(2, 0xFF, 0)));
    if (!text)
        return;
    PrepareDebugTextEdit(mW.mDebugTextEdit);
    mW.mDebugTextEdit->setPlainText(DebugText());
}

// Builds the text from the register cache alone, so it is only as recent as the cache.
QString PavPlusFamilyPanel::DebugText() const
{
    QString text;
    AppendEdidStatusText(RegisterCache(), PavPlusEdidRegisters(mTraits.mEdidFirstFlag), text);
    // Inputs count from 0 here: inputs 0 to 3 start at registers 18, 22, 26 and 30, all below the
    // EDID registers, which begin at 35.
    for (int input = 0; input < 4; ++input)
        AppendSdiPayloadIdText(RegisterCache(), input, uint8(kPayloadIdRegister + 4 * input), text);
    return text;
}
