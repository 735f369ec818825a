/*
 * Connects the ZUNT's form to the shared quad-link panel and adds what this model has beyond it:
 * HDR overrides, non-PCM audio selects and their status texts. The constructor collects the
 * widgets and traits for the base class; InitUi wires the selects and adjusts the layout. A user's
 * choice in one of the added selects goes through StoreZunt, which changes the CZunt block and
 * writes it. In the other direction, UpdateModelControls and UpdateModelStatus turn the block's
 * values back into combo positions, texts and colours.
 */
#include "models/quadlink/zuntpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>

#include "models/common/controltable.h"
#include "models/common/hdroverride.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/quadlink/zuntblock.h"
#include "ui_zuntui.h"
#include "widgets/statuslabel.h"

namespace
{
QuadLinkTraits ZuntTraits()
{
    QuadLinkTraits t;
    t.mDumpStem = "Zunt";
    // The combo box order is not the source code order, and the two lists must stay inverses. Item
    // 1 is source 4 and item 7 is source 1, while items 8 to 11 stand for the sources of the same
    // number. Twelve entries cover the source setting's range of 0 to 11; a source added there
    // needs an entry in both lists.
    t.mSourceOfItem = {0, 4, 5, 6, 7, 3, 2, 1, 8, 9, 10, 11};
    t.mItemOfSource = {0, 7, 6, 5, 1, 2, 3, 4, 8, 9, 10, 11};
    t.mCombinedFormatLabel = true;
    t.mFieldRates = true;
    t.mMappingWithPsf = true;
    t.mCompareRange = true;
    t.mPictureDepthWithRange = true;
    t.mDualLinkTab[0] = "Dual Link 3G/6G (SDI 1-2)";
    t.mDualLinkTab[1] = "Dual Link 1.5G (SDI 1-2)";
    // Both dual-link kinds share one picture text, although the tab texts above tell them apart.
    t.mDualLinkPicture[0] = t.mDualLinkPicture[1] = "Dual Link (SDI 1-2)";
    t.mDualStreams = true;
    t.mOutputNeedsInput = true;
    t.mOutputDualStream = true;
    t.mPhysLinkWatched = {1, 2, 3};
    return t;
}

} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitZuntImages()
{
    Q_INIT_RESOURCE(zunt);
}

ZuntPanel::ZuntPanel(MainWindow& window, QWidget* container)
    : QuadLinkPanel(window, container), mUi(std::make_unique<Ui_CZuntUi>())
{
    // Registers the images before setupUi builds the form that may use them.
    InitZuntImages();
    mUi->setupUi(container);
    Ui_CZuntUi& ui = *mUi;
    // Fills in the widgets this form shares with the other quad-link forms by name; the
    // assignments that follow add those found by their own names here.
    QuadLinkWidgets w = QuadLinkWidgetsOf(ui);
    w.mInputScan = ui.mInputScanComboBox;
    w.mInputScanStatus = ui.mInputScanStatusLabel;
    w.mAudioNonPcmPass = ui.mAudioPCMAudioComboBox;
    // The two audio selects differ in name by a suffix alone: the plain one sets non-PCM
    // processing, and the one ending in _2 sets what happens to unsupported audio.
    w.mAudioPcmUnsupported = ui.mAudioPCMAudioComboBox_2;
    w.mAudioNonPcmProcessingStatus = ui.mAudioNonPCMProcessingStatusLabel;
    w.mAudioPcmUnsupportedStatus = ui.mAudioPCMUnsupportedStatusLabel;
    w.mOutputPtoPsF = ui.mOutputPtoPsFComboBox;
    w.mOutputPtoPsFStatus = ui.mOutputPtoPsFStatusLabel;
    w.mOutputFRC = ui.mOutputFRCComboBox;
    w.mEotfSelect = ui.mEotfSelectComboBox;
    w.mHdrPage = ui.tab_4;
    w.mWcgSelect = ui.mWcgSelectComboBox;
    w.mEotfStatTag = ui.mEotfStatTag;
    w.mExtColorStatTag = ui.mExtColorStatTag;
    QLabel* const ranges[] = {ui.mSdiIn1RGBRangeLabel, ui.mSdiIn2RGBRangeLabel,
                              ui.mSdiIn3RGBRangeLabel, ui.mSdiIn4RGBRangeLabel};
    QLabel* const hdrs[] = {ui.mSdiIn1HDRMetaStatusLabel, ui.mSdiIn2HDRMetaStatusLabel,
                            ui.mSdiIn3HDRMetaStatusLabel, ui.mSdiIn4HDRMetaStatusLabel};
    QLabel* const outRanges[] = {ui.mSdiOut1RGBRangeStatusLabel, ui.mSdiOut2RGBRangeStatusLabel,
                                 ui.mSdiOut3RGBRangeStatusLabel, ui.mSdiOut4RGBRangeStatusLabel};
    QLabel* const outHdrs[] = {ui.mSdiOut1HdrStatusLabel, ui.mSdiOut2HdrStatusLabel,
                               ui.mSdiOut3HdrStatusLabel, ui.mSdiOut4HdrStatusLabel};
    // Index n is the link counted from 0, so entry 0 belongs to the widgets numbered 1. The four
    // arrays above hold four labels apiece, and kLinks must not exceed that.
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
    {
        w.mIn[n].mSecond = ranges[n];
        w.mIn[n].mThird = hdrs[n];
        w.mOut[n].mSecond = outRanges[n];
        w.mOut[n].mThird = outHdrs[n];
    }
    w.mInHDRImg = ui.mInHDRImgStatusLabel;
    w.mOutHDRImg = ui.mOutHDRImgStatusLabel;
    w.mImagePcmAudio = ui.mImagePcmAudioStatusLabel;
    w.mImagePcmAudioOut = ui.mImagePcmAudioOutStatusLabel;
    w.mImagePcmAudioOut2 = ui.mImagePcmAudioOutStatusLabel_2;
    w.mDebugTab = ui.mZuntDebugTab;
    w.mChksmTab = ui.mZuntChksmTab;
    w.mDebugTextEdit = ui.mZuntDebugTextEdit;
    w.mDebugUpdate = ui.mZuntDebugUpdatePushButton;
    w.mDebugDumpHtml = ui.mZuntDebugDumpHtml;
    w.mDebugDumpTxt = ui.mZuntDebugDumpTxt;
    w.mDebugFpgaUpdate = ui.mZuntDebugFpgaUpdate;
    w.mReadCheckSeeprom = ui.mReadCheckSeepromButton;
    w.mCheckSeeprom = ui.mCheckSeepromLabel;
    // The color space selects are listed although InitUi hides them: being enabled and being
    // visible are separate states of a widget.
    w.mEnabledControls = {
        ui.mInputVideoSourceComboBox, ui.mInput2SIComboBox,         ui.mInputColorSpaceComboBox,
        ui.mInputBitDepthComboBox,    ui.mInputScanComboBox,        ui.mWcgSelectComboBox,
        ui.mEotfSelectComboBox,       ui.mOutputPhysLinkComboBox,   ui.mOutputMappingComboBox,
        ui.mOutput3GSDIModeComboBox,  ui.mOutputColorSpaceComboBox, ui.mOutputBitDepthComboBox,
        ui.mOutputDaFunctionComboBox, ui.mOutputPtoPsFComboBox,     ui.mOutputFRCComboBox,
        ui.mAudioPCMAudioComboBox,    ui.mAudioPCMAudioComboBox_2,  ui.mInfoSetNamePushButton};
    // The color space status labels are left out because InitUi hides those rows; a label shown
    // again from this list would appear without its select.
    w.mStatusShownWhenEnabled = {ui.mInputVideoSourceStatusLabel,
                                 ui.mInput2SIStatusLabel,
                                 ui.mOutputPhysLinkStatusLabel,
                                 ui.mOutputMappingStatusLabel,
                                 ui.mOutputDaFunctionStatusLabel,
                                 ui.mInputScanStatusLabel,
                                 ui.mInputBitDepthStatusLabel,
                                 ui.mOutput3GSDIModeStatusLabel,
                                 ui.mOutputBitDepthStatusLabel,
                                 ui.mOutputPtoPsFStatusLabel,
                                 ui.mAudioNonPCMProcessingStatusLabel,
                                 ui.mAudioPCMUnsupportedStatusLabel,
                                 ui.mEotfStatTag,
                                 ui.mExtColorStatTag};
    // The structure is local to the constructor, so it is handed over when complete; a widget
    // assigned to it after this call would be lost.
    SetUp(w, ZuntTraits(), CommonWidgetsOf(ui));
}

// The form class is incomplete in the header, so the unique_ptr that owns it needs its destructor
// generated here.
ZuntPanel::~ZuntPanel() = default;

CQuadLinkBlock* ZuntPanel::ModelBlock() const
{
    // The shared select methods reach the settings through this. The result can be null, which
    // StoreZunt checks for before it uses the block.
    return Block<CZunt>();
}

void ZuntPanel::InitUi()
{
    Ui_CZuntUi& ui = *mUi;
    // Picking the int overload passes the chosen position to the slots. This signal is sent for
    // the user's choices, not for setCurrentIndex, so UpdateModelControls can set the selects
    // without starting a write.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {ui.mInputVideoSourceComboBox, &ZuntPanel::CZuntSelectInVidSrc},
                     {ui.mInput2SIComboBox, &ZuntPanel::CZuntSelectIn2SI},
                     {ui.mInputColorSpaceComboBox, &ZuntPanel::CZuntSelectInSampStr},
                     {ui.mInputBitDepthComboBox, &ZuntPanel::CZuntSelectInBitDepth},
                     {ui.mInputScanComboBox, &ZuntPanel::CZuntSelectInVidScan},
                     {ui.mOutputDaFunctionComboBox, &ZuntPanel::CZuntSelectOutputDaFunction},
                     {ui.mOutputPhysLinkComboBox, &ZuntPanel::CZuntSelectOutputSdiOutPhysLink},
                     {ui.mOutput3GSDIModeComboBox, &ZuntPanel::CZuntSelectOutput3GSDIMode},
                     {ui.mOutputMappingComboBox, &ZuntPanel::CZuntSelectVideoOut2SI},
                     {ui.mOutputColorSpaceComboBox, &ZuntPanel::CZuntSelectOutputSampStr},
                     {ui.mOutputBitDepthComboBox, &ZuntPanel::CZuntSelectOutputBitDepth},
                     {ui.mOutputPtoPsFComboBox, &ZuntPanel::CZuntSelectOutputScan},
                     {ui.mOutputFRCComboBox, &ZuntPanel::CZuntSelectFRC},
                     {ui.mWcgSelectComboBox, &ZuntPanel::CZuntSelectWcgOnOff},
                     {ui.mEotfSelectComboBox, &ZuntPanel::CZuntSelectEotfMode},
                     {ui.mAudioPCMAudioComboBox, &ZuntPanel::CZuntSelectPCMAudioByPass},
                     {ui.mAudioPCMAudioComboBox_2, &ZuntPanel::CZuntSelectPCMAudioAutoMute},
                 });
    // The layout changes below come after the base class's own setup, so they have the last word
    // on visibility and position.
    QuadLinkPanel::InitUi();

    // The converter reports its sampling itself: the sampling rows stay hidden.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.mInputColorSpaceLabel, ui.mInputColorSpaceComboBox, ui.mInputColorSpaceStatusLabel,
             ui.mOutputColorSpaceLabel, ui.mOutputColorSpaceComboBox,
             ui.mOutputColorSpaceStatusLabel})
        widget->setVisible(false);
    // These shifts are relative to the current position, so InitUi is to run once per form: a
    // second run would move everything again.
    for (QLabel* tag : {ui.mEotfStatTag, ui.mExtColorStatTag})
        tag->move(tag->x() - 1, tag->y());
    // The box grows on both sides: one at x 100 with width 80 ends up at x 95 with width 93,
    // moving its right edge from 180 to 188.
    for (QComboBox* combo : {ui.mEotfSelectComboBox, ui.mWcgSelectComboBox})
        combo->setGeometry(combo->x() - 5, combo->y(), combo->width() + 13, combo->height());
    for (QLabel* tag : {ui.mEotfTag, ui.mWcgEnableTag})
        tag->move(tag->x() + 3, tag->y());
}

// The ZUNT's own settings: stored and written as the shared ones are.
template <class Store> void ZuntPanel::StoreZunt(Store store, bool refresh)
{
    CZunt* block = Block<CZunt>();
    // Both checks come before the store, so when there is no block or the converter may not be
    // addressed, the settings in memory stay as they were and do not drift from what was written.
    if (!block || !MayTalk())
        return;
    store(*block);
    // The conditional binds more loosely than the bar, so the choice is between both flags and
    // kStored alone.
    Write(*block, refresh ? kStored | kThenRefresh : kStored);
}

void ZuntPanel::CZuntSelectPCMAudioByPass(int index)
{
    // The list position is the stored code itself: 0 for Auto, 1 for off. The status bit ShowAudio
    // reads has the opposite sense, with 1 for On.
    StoreZunt([index](CZunt& b) { b.mAudioNONPCMPass = index; });
}

void ZuntPanel::CZuntSelectPCMAudioAutoMute(int index)
{
    // Here too the position is the code: 0 mutes unsupported audio and 1 passes it.
    StoreZunt([index](CZunt& b) { b.mAudioPCMUnsupported = index; });
}

void ZuntPanel::CZuntSelectWcgOnOff(int index)
{
    // The HDR overrides are written without a refresh: the choice shows as made.
    StoreZunt([index](CZunt& b) { b.mColorimetry = ColorimetryCodeOf(index); }, false);
}

void ZuntPanel::CZuntSelectEotfMode(int index)
{
    // One select sets two members, mHdrMode and mEotf, which is why a helper stores the choice. An
    // index of 7 is cut to 3, while a negative one passes through min unchanged; if the helper
    // then returns false, the mode is set to 0.
    StoreZunt(
        [index](CZunt& b)
        {
            // Past the list is HLG, the last item; before it, Auto.
            if (!StoreEotfChoice(b, std::min(index, 3)))
                b.mHdrMode = 0;
        },
        false);
}

void ZuntPanel::UpdateModelControls(CQuadLinkBlock& block)
{
    // The cast is unchecked and relies on the block being the CZunt that ModelBlock returns.
    const CZunt& b = static_cast<const CZunt&>(block);
    Ui_CZuntUi& ui = *mUi;
    // The reverse of the translation in CZuntSelectWcgOnOff; the two have to agree, or the select
    // would jump to another item after an update.
    ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(b.mColorimetry));
    ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(b.mHdrMode, b.mEotf));
    ui.mAudioPCMAudioComboBox->setCurrentIndex(b.mAudioNONPCMPass);
    ui.mAudioPCMAudioComboBox_2->setCurrentIndex(b.mAudioPCMUnsupported);
}

void ZuntPanel::UpdateModelStatus(CQuadLinkBlock& block, bool summaryValid)
{
    const CZunt& b = static_cast<const CZunt&>(block);
    // The summary flag is passed on rather than tested here, since both methods must repaint even
    // when it is false: otherwise texts of an earlier status would stay on screen.
    ShowAudio(b, summaryValid);
    ShowHdrTags(b, summaryValid);
}

void ZuntPanel::ShowAudio(const CZunt& b, bool summaryValid)
{
    // Strings left empty are painted as such, so without a valid summary the five labels are
    // blanked.
    QString picture, out, out2, processing, unsupported;
    bool split = false;
    // The order of the tests matters: the data type is looked at once PCM is ruled out, and the
    // last branch is left with non-PCM audio whose type is not valid.
    if (summaryValid && !b.mAudioNonPcm)
    {
        picture = QStringLiteral("Audio: PCM");
        processing = unsupported = QStringLiteral("------");
    }
    else if (summaryValid && b.mAudioDataTypeValid)
    {
        picture = VideoTexts::NonPcmCodecText(b.mAudioDataType, b.mAudioDataMode,
                                              QStringLiteral("Audio: Unsupported Non-PCM"));
        // The processing status is shown when the requested and the active state agree. With 1
        // requested and 0 active, both texts stay empty until the two match.
        if (b.mAudioNonPcmProcessing == b.mAudioNonPcmProcessingActive)
        {
            processing = b.mAudioNonPcmProcessing ? QStringLiteral("On") : QStringLiteral("Off");
            unsupported = QStringLiteral("------");
        }
    }
    else if (summaryValid)
    {
        picture = QStringLiteral("Audio: Unsupported Non-PCM");
        out = QStringLiteral("Audio: Unsupported Non-PCM:");
        // Unsupported audio takes two output labels, the name in the first and its fate in the
        // second.
        split = true;
        // The muted bit counts only while processing is on. With processing 1 and muted 1 the
        // second output label reads Muted; with processing 0 it reads Pass whatever the muted bit
        // says.
        if (b.mAudioNonPcmProcessing)
        {
            processing = QStringLiteral("On");
            unsupported = out2 = b.mAudioMuted ? QStringLiteral("Muted") : QStringLiteral("Pass");
        }
        else
        {
            processing = QStringLiteral("Off");
            unsupported = QStringLiteral("------");
            out2 = QStringLiteral("Pass");
        }
    }
    Ui_CZuntUi& ui = *mUi;
    // Unless the text is split, the output picture repeats the input's text and the second output
    // label is cleared.
    PaintStatusRows({
        {ui.mImagePcmAudioStatusLabel, picture, kStatusBlue},
        {ui.mImagePcmAudioOutStatusLabel, split ? out : picture, kStatusBlue},
        {ui.mImagePcmAudioOutStatusLabel_2, split ? out2 : QString(), kStatusBlue},
        {ui.mAudioNonPCMProcessingStatusLabel, processing, kStatusBlue},
        {ui.mAudioPCMUnsupportedStatusLabel, unsupported, kStatusBlue},
    });
}

void ZuntPanel::ShowHdrTags(const CZunt& b, bool summaryValid)
{
    QString hdr;
    // The dashes stand for unknown, both without a valid summary and for codes not recognised
    // below. The picture text starts empty instead, so it vanishes when there is no summary.
    QString eotfTag = QStringLiteral("-----");
    QString colourTag = QStringLiteral("-----");
    if (summaryValid)
    {
        // Indexed by the reported code, whose order is not that of the mEotf setting: here 1 is
        // HLG and 2 is PQ, while the setting uses 3 and 2.
        static const char* const kTransfers[] = {"SDR", "HLG", "PQ"};
        // The field is two bits wide, so a 3 can arrive and would read past the array.
        if (b.mSdiOutEotf >= 0 && b.mSdiOutEotf <= 2)
        {
            eotfTag = QString::fromLatin1(kTransfers[b.mSdiOutEotf]);
            hdr = eotfTag + QStringLiteral(" / ");
        }
        else
            hdr = QStringLiteral("Unk / ");
        // The reported codes differ from the override's codes as well: BT.2020 is 2 here but 4 in
        // mColorimetry. Codes 3, 5, 6 and 7 keep the dashes.
        switch (b.mSdiOutColorimetry)
        {
        case 0:
            // Code 0 alone does not settle the name; output rate code 1 makes it BT.601 and other
            // rates BT.709.
            colourTag = b.mOutRate == 1 ? QStringLiteral("BT.601") : QStringLiteral("BT.709");
            break;
        case 1:
            colourTag = QStringLiteral("Color VANC Pkt");
            break;
        case 2:
            colourTag = QStringLiteral("BT.2020");
            break;
        case 4:
            colourTag = QStringLiteral("BT.2100");
            break;
        default:
            break;
        }
        // Dashes here mean that no case matched. Transfer 2 with colorimetry 2 gives "PQ /
        // BT.2020"; transfer 3 with colorimetry 5 gives "Unk / Unk".
        hdr += colourTag == QStringLiteral("-----") ? QStringLiteral("Unk") : colourTag;
    }
    // Each tag is blue while its override leaves the choice to the converter.
    const bool colorimetryAuto = b.mColorimetry == 0;
    // The picture text combines both values, so it gets the automatic colour when neither is
    // overridden. The colours follow the settings even if the summary is not valid.
    const bool hdrAuto = b.mHdrMode == 0;
    Ui_CZuntUi& ui = *mUi;
    PaintStatusRows({
        {ui.mExtColorStatTag, colourTag, AutoStatus(colorimetryAuto)},
        {ui.mEotfStatTag, eotfTag, AutoStatus(hdrAuto)},
        {ui.mOutHDRImgStatusLabel, hdr, AutoStatus(colorimetryAuto && hdrAuto)},
    });
}
