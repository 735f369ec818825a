/*
 * Runs the panel shared by the ZEB and the FS-WISP: it shows the settings block in the form, turns
 * user changes into block writes and paints the converter's status. P is the concrete panel, F its
 * form and B its block; what differs between models comes through P::kTraits and P::kTranslators.
 * InitUi wires the controls, UpdateUi fills them from the block, and UpdateStatusUi paints from
 * the register cache. A user's change goes from the slot in P to a Select, Click or Change method
 * here and on through StoreAndWrite.
 */
#include "models/zebfamily/zebfamilypanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/zebfamily/fswisppanel.h"
#include "models/zebfamily/zebpanel.h"
#include "ui_fswispui.h"
#include "ui_zebui.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

// Stands outside every namespace, because Q_INIT_RESOURCE declares a function that has to be found
// at global scope.
static void InitZebImages()
{
    // The pictures live in the models' static library: name them so they are linked.
    Q_INIT_RESOURCE(zeb);
}

namespace
{
// Registers of the frame-store meter: the counter select, and the 24-bit
// count it selects, high byte first.
constexpr unsigned kMeterSelectRegister = 9;
// The count takes three registers, 28 to 30.
constexpr unsigned kMeterCountRegister = 28;
// The selects: data-transfer cycles, then further request cycles, of the
// memory writes (0, 1) and reads (2, 3).
constexpr int kWriteDataSelect = 0;
// The request count of each side is at the next select, 1 or 3; UpdateMeterPage uses those two as
// plain numbers.
constexpr int kReadDataSelect = 2;

// The order is the converter's LED code: 0 off, 1 green, 2 red, 3 amber. PaintPicture indexes the
// array with the low two bits of the status, so it must keep four entries.
const char* const kLedImages[] = {"ledoff", "ledgreen", "ledred", "ledamber"};
} // namespace

template <class P, class F, class B>
ZebFamilyPanel<P, F, B>::ZebFamilyPanel(MainWindow& window, QWidget* container)
    : StandardPanel(window, container), mUi(std::make_unique<F>())
{
    // Both sets of pictures are registered before setupUi, so that a picture named in the form can
    // be found while the widgets are built. The widgets become children of the container; mUi owns
    // just the structure that points to them.
    InitModelImages();
    InitZebImages();
    mUi->setupUi(container);
}

// Defined here, where the form is a complete type: deleting it through mUi needs that, and the
// panel's header has only a forward declaration.
template <class P, class F, class B> ZebFamilyPanel<P, F, B>::~ZebFamilyPanel() = default;

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::InitUi()
{
    F& ui = *mUi;
    const ZebFamilyTraits<P, F>& t = P::kTraits;
    // The slots in the traits are members of P, so the connections need the panel as a P. The cast
    // holds because P derives from this template with itself as the argument.
    P* panel = static_cast<P*>(this);
    // QComboBox emits activated when the user picks an item, not on setCurrentIndex. UpdateUi can
    // therefore set the boxes without causing a write; currentIndexChanged would send each refresh
    // back to the converter.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(panel, activated,
                 {
                     {ui.mVideoOutputFormatComboBox, t.mVideoOutputFormat},
                     {ui.mVideoGenlockModeComboBox, t.mVideoGenlockMode},
                     {ui.mVideoUpConvertComboBox, t.mVideoUpConvert},
                     {ui.mVideoDownConvertComboBox, t.mVideoDownConvert},
                     {ui.mVideoAspectConvertComboBox, t.mVideoAspectConvert},
                     {ui.mVideoLossOfInputComboBox, t.mVideoLossOfInput},
                     {ui.mVideoHdmiProtocolComboBox, t.mVideoHdmiProtocol},
                     {ui.mVideoHdmiColorSpaceComboBox, t.mVideoHdmiColorSpace},
                     {ui.mVideoHdmiColorRangeComboBox, t.mVideoHdmiColorRange},
                     {ui.mAudioAnalogSelectComboBox, t.mAnalogAudioSelect},
                     {ui.mAudioHdmiSelectComboBox, t.mHdmiAudioSelect},
                     {ui.mAudioAVOffsetSelectComboBox, t.mAVSync},
                 });
    // As with activated, clicked is not emitted by setChecked, so a refresh of the checkbox writes
    // nothing.
    WireControls(panel, &QCheckBox::clicked,
                 {
                     {ui.mVideoOutput32AddCheckbox, t.mVideoOutput32Add},
                 });
    // Unlike the signals above, valueChanged also fires when code sets the value. Code that moves
    // the slider or the spin box has to block their signals first.
    WireControls(panel, &QSlider::valueChanged,
                 {
                     {ui.mOutputAudioDelaySlider, t.mOutputAudioDelay},
                 });
    WireControls(panel, qOverload<int>(&QSpinBox::valueChanged),
                 {
                     {ui.mOutputAudioDelaySpinBox, t.mOutputAudioDelay},
                 });
    InitCommonUi(CommonWidgetsOf(ui));
    mLeds.Add({ui.mImageLedIconLabel});
    // The trait is a pointer to a member of the form, so this expression is the model's own debug
    // tab. The index is kept for UpdateStatusUi, which reads the meter while that tab is shown.
    mDebugTabIndex = ApplyDebugPageRule(ui.*t.mDebugPage);
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::UpdateUi()
{
    UpdateCommonPanes();
    const B* block = Block<B>();
    // Without a connection, an enabled configuration and a block of type B, the controls keep what
    // they show; the common panes and FinishUpdateUi are still served.
    if (IsConnected() && ConfigEnabled() && block)
    {
        F& ui = *mUi;
        const ZebFamilyTranslators<B>& t = P::kTranslators;
        // The block holds plain int32 values. The cast gives them the model's own enumeration
        // type, which the translator takes, and leaves the number as it is.
        ui.mVideoOutputFormatComboBox->setCurrentIndex(
            t.mVidOutFormatMenuIndexOf(typename B::VidOutFormatMode(block->mVidOutFormat)));
        ui.mVideoOutput32AddCheckbox->setChecked(block->mAdd32Pulldown);
        ui.mVideoGenlockModeComboBox->setCurrentIndex(
            t.mGenlockMenuIndexOf(typename B::GenlockMode(block->mGenlockMode)));
        ui.mVideoUpConvertComboBox->setCurrentIndex(
            t.mUpconvertMenuIndexOf(typename B::UpconvertMode(block->mUpconvertMode)));
        ui.mVideoDownConvertComboBox->setCurrentIndex(
            t.mDownconvertMenuIndexOf(typename B::DownconvertMode(block->mDownconvertMode)));
        ui.mVideoAspectConvertComboBox->setCurrentIndex(
            t.mAspectConvertMenuIndexOf(typename B::AspectConvertMode(block->mAspectConvertMode)));
        ui.mVideoLossOfInputComboBox->setCurrentIndex(
            t.mLossOfInputMenuIndexOf(typename B::LossOfInputMode(block->mLossOfInputMode)));
        ui.mVideoHdmiProtocolComboBox->setCurrentIndex(
            t.mHdmiProtocolMenuIndexOf(typename B::HdmiProtocolMode(block->mHdmiProtocol)));
        ui.mVideoHdmiColorSpaceComboBox->setCurrentIndex(
            t.mHdmiColorSpaceMenuIndexOf(typename B::HdmiColorSpaceMode(block->mHdmiColorSpace)));
        ui.mVideoHdmiColorRangeComboBox->setCurrentIndex(
            t.mHdmiColorRangeMenuIndexOf(typename B::HdmiColorRangeMode(block->mHdmiColorRange)));
        ui.mAudioAnalogSelectComboBox->setCurrentIndex(
            t.mAnalogAudioOutMenuIndexOf(typename B::AnalogAudioOutMode(block->mAnalogAudioOut)));
        ui.mAudioHdmiSelectComboBox->setCurrentIndex(
            t.mHdmiAudioOutMenuIndexOf(typename B::HdmiAudioOutMode(block->mHdmiAudioOut)));
        // Item 0 is off and item 1 is on; SelectAVSync reads the index the same way, so the order
        // of the items in the form matters.
        ui.mAudioAVOffsetSelectComboBox->setCurrentIndex(block->mAvSync ? 1 : 0);
        // The delay the converter holds, without writing it back.
        const QSignalBlocker sliderBlocker(ui.mOutputAudioDelaySlider);
        // Each control needs its own blocker: an unblocked setValue with a new value would run
        // ChangeOutputAudioDelay. Both blockers last until the end of this branch.
        const QSignalBlocker spinBlocker(ui.mOutputAudioDelaySpinBox);
        ui.mOutputAudioDelaySlider->setValue(block->mOutputAudioDelay);
        ui.mOutputAudioDelaySpinBox->setValue(block->mOutputAudioDelay);
    }
    FinishUpdateUi();
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SetEnableState(bool enable, bool show)
{
    F& ui = *mUi;
    // The A/V offset and the mute delay are not among the controls: they
    // stay enabled while the converter's switch holds the others, and go off
    // only while its status is not current.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui.mAudioAVOffsetSelectComboBox,
                                         ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox})
        control->setEnabled(show);
    // The first list holds the controls, the second the status labels. A widget added to the form
    // has to join the right list, or it will not follow the two flags.
    SetEnableStateOf({ui.mVideoOutputFormatComboBox, ui.mVideoOutput32AddCheckbox,
                      ui.mVideoGenlockModeComboBox, ui.mVideoUpConvertComboBox,
                      ui.mVideoDownConvertComboBox, ui.mVideoAspectConvertComboBox,
                      ui.mVideoLossOfInputComboBox, ui.mVideoHdmiProtocolComboBox,
                      ui.mVideoHdmiColorSpaceComboBox, ui.mVideoHdmiColorRangeComboBox,
                      ui.mAudioHdmiSelectComboBox, ui.mAudioAnalogSelectComboBox},
                     {ui.mImageSdiOutFormatLabel,         ui.mImageHdmiOutFormatLabel,
                      ui.mImageHdmiOutProtocolLabel,      ui.mImageHdmiOutColorSpaceLabel,
                      ui.mImageHdmiOutColorRangeLabel,    ui.mImageHdmiOutAudioChannelsLabel,
                      ui.mImageAudioRightStatusLabel,     ui.mImageAudioLeftStatusLabel,
                      ui.mImageSdiIn1FormatLabel,         ui.mImageRefInFormatLabel,
                      ui.mImageVidOutStatusLabel,         ui.mVideoOutputFormatStatusLabel,
                      ui.mVideoHdmiProtocolStatusLabel,   ui.mVideoHdmiColorSpaceStatusLabel,
                      ui.mVideoHdmiColorRangeStatusLabel, ui.mAudioSelectStatusLabel,
                      ui.mAudioAnalogStatusLabel,         ui.mAudioAVOffsetStatusLabel,
                      ui.mVideoGenlockModeStatusLabel,    ui.mVideoUpConvertStatusLabel,
                      ui.mVideoDownConvertStatusLabel,    ui.mVideoAspectConvertStatusLabel,
                      ui.mVideoLossOfInputStatusLabel},
                     enable, show);
    // Kept out of the status labels above, because UpdateStatusUi decides from the frame rates
    // whether this one is visible.
    HideWarningsUnless({ui.mVideoOutput32AddStatusLabel}, show);
    mLeds.PutOutUnless(show);
}

template <class P, class F, class B>
CCmdEngine::ResultCode ZebFamilyPanel<P, F, B>::LoadRegisters(const CCmdEngine&)
{
    // The result is kept as well as returned, so that UpdateStatusUi can leave the meter page
    // alone after a failed load.
    mLastLoad = LoadRegisterRun(0, 32);
    return mLastLoad;
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::UpdateStatusUi()
{
    const B* block = Block<B>();
    if (!ConfigEnabled() || !IsConnected() || !block)
        return;
    F& ui = *mUi;
    // Parsed once and passed to the painters, so that all rows of one refresh come from the same
    // register contents.
    const ZebStatus s = ZebStatus::Parse(RegisterCache());

    // Genlock mode 3 is the combo's Auto.
    const bool genlockAuto = block->mGenlockMode == 3;
    const bool outputHeld = s.mOutputBlack || s.mOutputFrozen;
    PaintStatusRows({
        {ui.mVideoOutputFormatStatusLabel, ZebTexts::OutputFormatStatus(s), kStatusBlack},
        {ui.mVideoGenlockModeStatusLabel, ZebTexts::GenlockStatus(s.mGenlock),
         AutoStatus(genlockAuto)},
        {ui.mVideoUpConvertStatusLabel, ZebTexts::UpconvertStatus(s.mUpconvert), kStatusBlack},
        {ui.mVideoDownConvertStatusLabel, ZebTexts::DownconvertStatus(s.mDownconvert),
         kStatusBlack},
        {ui.mVideoAspectConvertStatusLabel, ZebTexts::AspectConvertStatus(s.mAspectConvert),
         kStatusBlack},
        // Dark red while the output is black or frozen.
        {ui.mVideoLossOfInputStatusLabel, ZebTexts::LossOfInputStatus(block->mLossOfInputMode),
         outputHeld ? kStatusDarkRed : kStatusBlack},
    });
    // A 24 frame input on an output of another rate gets the 3:2 cadence.
    const bool pulldown =
        (s.mInputRate == 7 && s.mOutputRate != 7) || (s.mInputRate == 6 && s.mOutputRate != 6);
    // The note follows the rates and not the 3:2 checkbox. Input 7 with output 7 hides it; input 7
    // with output 4 shows it, and so does input 7 with output 6.
    ui.mVideoOutput32AddStatusLabel->setVisible(pulldown);

    // Must come before PaintPicture, which copies the text of the colour range label painted here
    // and places a label by the colour space text.
    PaintHdmiStatus(s, *block);
    PaintAudioStatus(s, *block);
    ApplyUsbControl(s.mUsbControl);
    PaintPicture(s, *block);

    // A refresh of the meter page costs four register writes and twelve reads, so it is done only
    // while the page is shown and after a load that returned 0.
    if (mLastLoad == 0 && IsDebugPageShown(mDebugTabIndex))
        (static_cast<P*>(this)->*P::kTraits.mUpdateDebugTab)();
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::PaintHdmiStatus(const ZebStatus& s, const CZebFamilyBlock& block)
{
    F& ui = *mUi;
    // The texts show what the converter reports, not what is set. Every code but 2 reads as HDMI
    // here, so an unexpected code still gives a text.
    const QString protocol = s.mHdmiProtocol == 2 ? QStringLiteral("DVI") : QStringLiteral("HDMI");
    // Codes 0 and 1, and any above 3, fall through to RGB 8Bit.
    const QString colorSpace = s.mHdmiColorSpace == 2   ? QStringLiteral("RGB 10Bit")
                               : s.mHdmiColorSpace == 3 ? QStringLiteral("YCbCr 10Bit")
                                                        : QStringLiteral("RGB 8Bit");
    const QString range = s.mHdmiColorRange == 2 ? QStringLiteral("FULL") : QStringLiteral("SMPTE");
    // The colour depends on both sides: whether the block holds 0 for this setting and whether the
    // converter reports the HDMI output as good. The tab and the picture share the result, so they
    // cannot differ.
    const StatusColour protocolColour = AutoStatus(block.mHdmiProtocol == 0, s.mHdmiOk);
    const StatusColour colorSpaceColour = AutoStatus(block.mHdmiColorSpace == 0, s.mHdmiOk);
    PaintStatusRows({
        {ui.mVideoHdmiProtocolStatusLabel, protocol, protocolColour},
        {ui.mImageHdmiOutProtocolLabel, protocol, protocolColour},
        {ui.mVideoHdmiColorSpaceStatusLabel, colorSpace, colorSpaceColour},
        {ui.mImageHdmiOutColorSpaceLabel, colorSpace, colorSpaceColour},
        {ui.mVideoHdmiColorRangeStatusLabel, range,
         AutoStatus(block.mHdmiColorRange == 0, s.mHdmiOk)},
    });
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::PaintAudioStatus(const ZebStatus& s, const CZebFamilyBlock& block)
{
    F& ui = *mUi;
    const int pair = s.mAnalogPair;
    // The text stops at "Ch" so that both labels can finish it: "8 Ch" becomes "8 Channel" in the
    // audio tab and "8 Ch Audio" in the picture.
    const QString channels = s.mHdmiAudio == 2 ? QStringLiteral("8 Ch") : QStringLiteral("2 Ch");
    const StatusColour channelsColour = AutoStatus(block.mHdmiAudioOut == 0, s.mHdmiOk);
    PaintStatusRows({
        // Blue while the converter plays another pair than the one set.
        {ui.mAudioAnalogStatusLabel, VideoTexts::AudioPairText(pair),
         pair != block.mAnalogAudioOut ? kStatusBlue : kStatusBlack},
        {ui.mImageAudioLeftStatusLabel, VideoTexts::AudioPairLeftText(pair)},
        {ui.mImageAudioRightStatusLabel, VideoTexts::AudioPairRightText(pair)},
        {ui.mAudioAVOffsetStatusLabel, block.mAvSync ? QStringLiteral("On") : QStringLiteral("Off"),
         kStatusBlack},
        {ui.mAudioSelectStatusLabel, QStringLiteral("%1annel").arg(channels), channelsColour},
        {ui.mImageHdmiOutAudioChannelsLabel, QStringLiteral("%1 Audio").arg(channels),
         channelsColour},
    });
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::PaintPicture(const ZebStatus& s, const CZebFamilyBlock& block)
{
    F& ui = *mUi;
    // The colour below depends on an exact match with "No Video"; if ZebTexts words it otherwise,
    // a missing input would be painted as a present one.
    const QString input = ZebTexts::SdiInFormat(s);
    // One text serves the SDI and the HDMI output labels; only the HDMI one changes colour with
    // the state of its link.
    const QString output = ZebTexts::VidFormatString(uint8(s.mOutputFormat), uint8(s.mOutputRate),
                                                     s.mOutputPsf, s.mOutputWide);
    PaintStatusRows({
        {ui.mImageSdiIn1FormatLabel, input, BlueOrDarkRed(input != QLatin1String("No Video"))},
        {ui.mImageRefInFormatLabel, ZebTexts::RefInFormat(s), kStatusBlue},
        {ui.mImageHdmiOutFormatLabel, output, BlueOrDarkRed(s.mHdmiOk)},
        {ui.mImageSdiOutFormatLabel, output, kStatusBlue},
        // The range as the HDMI tab shows it.
        {ui.mImageHdmiOutColorRangeLabel, ui.mVideoHdmiColorRangeStatusLabel->text(),
         AutoStatus(block.mHdmiColorRange == 0, s.mHdmiOk)},
    });

    // The range means nothing for YCbCr; else it stands right of the colour space.
    const bool ycbcr = s.mHdmiColorSpace == 3;
    // Set on each refresh, both ways, so the range comes back when the output leaves YCbCr.
    ui.mImageHdmiOutColorRangeLabel->setHidden(ycbcr);
    if (!ycbcr)
        PositionToRightOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);

    // The mask keeps the index inside the four names: a status of 5 gives 1, the green LED.
    SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QLatin1String(kLedImages[s.mLed & 3])));

    // Black wins over freeze.
    const char* notice = s.mOutputBlack ? "BLACK" : s.mOutputFrozen ? "FREEZE" : nullptr;
    // With neither state the text is emptied as well as hidden, so no old notice is left in the
    // label.
    ui.mImageVidOutStatusLabel->setText(notice ? QLatin1String(notice) : QString());
    ui.mImageVidOutStatusLabel->setVisible(notice != nullptr);
}

// Selects one of the four counters, then puts its count together from three registers. The write
// has to come first, since the count registers show whichever counter is selected. A failed access
// ends the method at once with its result code.
template <class P, class F, class B> int ZebFamilyPanel<P, F, B>::ReadMeterCount(int select)
{
    // The meter to read is chosen by a write of the panel's own.
    int result = WriteRegisters(
        {CRegisterWrite::Register(kSPIControl, 0, kMeterSelectRegister, uint8(select & 3))},
        kOwnWrite);
    if (result != 0)
        return result;
    int count = 0;
    for (unsigned i = 0; i < 3; ++i)
    {
        uint8 byte = 0;
        result = ReadRegisterImmediate(kMeterCountRegister + i, byte);
        if (result != 0)
            return result;
        // Earlier bytes move up as each new one arrives: 0x01, 0x02 and 0x03 give 1, then 0x0102,
        // then 0x010203, which is 66051. Three bytes reach 0xFFFFFF at most, so a count is never
        // negative.
        count = (count << 8) | byte;
    }
    return count;
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::UpdateMeterPage()
{
    // All four counts are collected before any label changes. If one read fails, the page keeps
    // its earlier figures instead of mixing old and new.
    uint32 counts[4] = {};
    for (int select = 0; select < 4; ++select)
    {
        // Goes through the traits to the model's own getter, which calls back into ReadMeterCount.
        // A negative return is taken as a failure.
        const int count = (static_cast<P*>(this)->*P::kTraits.mGetDebugData)(select);
        if (count < 0)
            return;
        counts[select] = uint32(count);
    }
    F& ui = *mUi;
    // The write side runs at the input's rate, the read side at the output's.
    const ZebStatus status = ZebStatus::Parse(RegisterCache());
    const ZebMeterSide write =
        ZebMeterSide::Of(status.mInputRate, counts[kWriteDataSelect], counts[1]);
    const ZebMeterSide read =
        ZebMeterSide::Of(status.mOutputRate, counts[kReadDataSelect], counts[3]);
    // Pairs one side's figures with its labels so that one loop can fill both. The side is held by
    // reference, so a CSideLabels must not outlive the two locals below.
    struct CSideLabels
    {
        const ZebMeterSide& side;
        QLabel *total, *request, *data, *efficiency, *peak, *used, *capacity;
    };
    // The labels are matched by position and all have the same type: a swapped pair would compile
    // and show a figure under the wrong heading.
    const CSideLabels sides[] = {
        {write, ui.mDebugWriteTotalCyclesData, ui.mDebugWriteREQCyclesData,
         ui.mDebugWriteDataCyclesData, ui.mDebugWriteEfficiencyData,
         ui.mDebugWritePeakBandwidthData, ui.mDebugWriteBandwidthData, ui.mDebugWriteCapacityData},
        {read, ui.mDebugReadTotalCyclesData, ui.mDebugReadREQCyclesData,
         ui.mDebugReadDataCyclesData, ui.mDebugReadEfficiencyData, ui.mDebugReadPeakBandwidthData,
         ui.mDebugReadBandwidthData, ui.mDebugReadCapacityData},
    };
    for (const CSideLabels& s : sides)
    {
        s.total->setText(s.side.CyclesPerFrameText());
        s.request->setText(s.side.RequestCyclesText());
        s.data->setText(s.side.DataCyclesText());
        s.efficiency->setText(s.side.EfficiencyText());
        s.peak->setText(s.side.PeakText());
        s.used->setText(s.side.UsedText());
        s.capacity->setText(s.side.CapacityText());
    }
    // The totals add the two sides' numbers, not their texts, so rounding in the texts does not
    // add up.
    ui.mDebugTotalBandwidthData->setText(ZebMeter::MBpsText(write.mUsedMBps + read.mUsedMBps));
    ui.mDebugTotalCapacityData->setText(
        ZebMeter::PercentText(write.mCapacityPercent + read.mCapacityPercent));
    ui.mFpgaVersionData->setText(FpgaVersionText());
}

template <class P, class F, class B>
template <class Value>
void ZebFamilyPanel<P, F, B>::StoreAndWrite(int32 CZebFamilyBlock::*member, Value value)
{
    // The ModelPanel:: prefix is needed: the overloads declared in this class hide the base's
    // function of the same name. Block<B>() finds the block of this model, and the member pointer
    // names the setting in it.
    ModelPanel::StoreAndWrite(Block<B>(), member, int32(value));
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::StoreAndWrite(bool CZebFamilyBlock::*member, bool value)
{
    // The type of the member pointer selects this overload, so flags stay bool and do not pass
    // through the int32 conversion.
    ModelPanel::StoreAndWrite(Block<B>(), member, value);
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SelectVideoOutputFormat(int index)
{
    // The pattern of the Select methods for enumerated settings: the combo box index gets the
    // model's menu index type, the translator turns it into the converter's value, and that value,
    // not the index, is stored and written.
    StoreAndWrite(&CZebFamilyBlock::mVidOutFormat, int32(P::kTranslators.mVidOutFormatModeOf(
                                                       typename B::VidOutFormatMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::ClickVideoOutput32Add()
{
    // By the time clicked is emitted the box already has its new state, so this is the value the
    // user has just chosen.
    StoreAndWrite(&CZebFamilyBlock::mAdd32Pulldown, mUi->mVideoOutput32AddCheckbox->isChecked());
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectVideoGenlockMode(int index)
{
    // The value stored here also decides the colour of the genlock status, which treats 3 as
    // automatic.
    StoreAndWrite(&CZebFamilyBlock::mGenlockMode,
                  int32(P::kTranslators.mGenlockModeOf(typename B::GenlockMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectVideoUpConvert(int index)
{
    StoreAndWrite(&CZebFamilyBlock::mUpconvertMode,
                  int32(P::kTranslators.mUpconvertModeOf(typename B::UpconvertMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectVideoDownConvert(int index)
{
    StoreAndWrite(
        &CZebFamilyBlock::mDownconvertMode,
        int32(P::kTranslators.mDownconvertModeOf(typename B::DownconvertMenuIndex(index))));
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SelectVideoAspectConvert(int index)
{
    StoreAndWrite(
        &CZebFamilyBlock::mAspectConvertMode,
        int32(P::kTranslators.mAspectConvertModeOf(typename B::AspectConvertMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectVideoLossOfInput(int index)
{
    // The status text for this setting is made from the stored value itself; the converter's
    // registers only decide its colour.
    StoreAndWrite(
        &CZebFamilyBlock::mLossOfInputMode,
        int32(P::kTranslators.mLossOfInputModeOf(typename B::LossOfInputMenuIndex(index))));
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SelectVideoHdmiProtocol(int index)
{
    // A stored 0 is what PaintHdmiStatus passes to AutoStatus as the automatic choice; the colour
    // space and the colour range follow the same rule.
    StoreAndWrite(&CZebFamilyBlock::mHdmiProtocol, int32(P::kTranslators.mHdmiProtocolModeOf(
                                                       typename B::HdmiProtocolMenuIndex(index))));
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SelectVideoHdmiColorSpace(int index)
{
    StoreAndWrite(
        &CZebFamilyBlock::mHdmiColorSpace,
        int32(P::kTranslators.mHdmiColorSpaceModeOf(typename B::HdmiColorSpaceMenuIndex(index))));
}

template <class P, class F, class B>
void ZebFamilyPanel<P, F, B>::SelectVideoHdmiColorRange(int index)
{
    StoreAndWrite(
        &CZebFamilyBlock::mHdmiColorRange,
        int32(P::kTranslators.mHdmiColorRangeModeOf(typename B::HdmiColorRangeMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectAnalogAudio(int index)
{
    // PaintAudioStatus compares the stored value directly with the pair the converter reports, so
    // both have to use one numbering.
    StoreAndWrite(
        &CZebFamilyBlock::mAnalogAudioOut,
        int32(P::kTranslators.mAnalogAudioOutModeOf(typename B::AnalogAudioOutMenuIndex(index))));
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectHdmiAudio(int index)
{
    StoreAndWrite(&CZebFamilyBlock::mHdmiAudioOut, int32(P::kTranslators.mHdmiAudioOutModeOf(
                                                       typename B::HdmiAudioOutMenuIndex(index))));
}

// The A/V offset and the mute delay stay enabled while the other controls
// are off: while an update or a job holds the link, the door writes nothing
// of theirs and says so.
template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::SelectAVSync(int index)
{
    // No translator is needed for a flag: item 0 stores false, any other index true.
    StoreAndWrite(&CZebFamilyBlock::mAvSync, index != 0);
}

template <class P, class F, class B> void ZebFamilyPanel<P, F, B>::ChangeOutputAudioDelay(int value)
{
    // Left before the controls are matched, so without a connection the slider and the spin box
    // can show different values until the next refresh.
    if (!IsConnected())
        return;
    F& ui = *mUi;
    {
        // The slider and the spin box show one value; one change writes once.
        const QSignalBlocker sliderBlocker(ui.mOutputAudioDelaySlider);
        // If the spin box was changed to 9, this moves the slider to 9 in silence; without the
        // blocker its valueChanged would call this method again and write a second time.
        ui.mOutputAudioDelaySlider->setValue(value);
        const QSignalBlocker spinBlocker(ui.mOutputAudioDelaySpinBox);
        ui.mOutputAudioDelaySpinBox->setValue(value);
    }
    // The blockers have ended by now, so the write runs with normal signals. The int8 cast leaves
    // the valid delays, 0 to 15, unchanged.
    StoreAndWrite(&CZebFamilyBlock::mOutputAudioDelay, int32(int8(value)));
}

// The method bodies are in this source file, so the template has to be instantiated here for each
// model; a further model without its own line would fail to link. This is also why both panels'
// headers and both form headers are included above.
template class ZebFamilyPanel<ZebPanel, Ui_ZebUi, CZeb>;
template class ZebFamilyPanel<FsWispPanel, Ui_FsWispUi, CFsWisp>;
