/*
 * Drives the converter's settings and status page: combo choices go out as block fields, and
 * registers come back as coloured labels. A choice by the user runs a slot that stores the value
 * in the CRuk4k block and sends it, while UpdateUi carries the block's fields back into the
 * combos. Status takes a separate path: LoadRegisters fills the register cache and records whether
 * the read was complete, then UpdateStatusUi parses the cache into the block and paints the view
 * that Ruk4kStatusView derives from it. InitUi has to run after construction, because it connects
 * the controls and registers the LED and debug widgets.
 */
#include "models/ruk4k/ruk4kpanel.h"

#include <iterator>
#include <vector>

#include "models/common/controltable.h"
#include "models/common/hdroverride.h"
#include "models/common/modelimages.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/ruk4k/ruk4kblock.h"
#include "models/ruk4k/ruk4kstatus.h"
#include "ui_ruk4kui.h"
#include "widgets/statuslabel.h"

namespace
{
// The count follows the table, so a format added there is picked up by both lookups below. The
// cast to int lets it be compared with combo indexes, which may be negative.
constexpr int kEdidFormatCount = int(std::size(CRuk4k::kEdidFormatCodes));
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitRuk4kImages()
{
    Q_INIT_RESOURCE(ruk4k);
}

Ruk4kPanel::Ruk4kPanel(MainWindow& window, QWidget* container)
    : FpgaDebugPanel(window, container), mUi(std::make_unique<Ui_Ruk4kUi>())
{
    // Both image sets are initialised before setupUi, so resource paths used while the form is
    // built can already be resolved.
    InitModelImages();
    InitRuk4kImages();
    mUi->setupUi(container);
}

// Defaulted here and not in the header, because unique_ptr needs the complete Ui_Ruk4kUi to delete
// it and the header only declares that class.
Ruk4kPanel::~Ruk4kPanel() = default;

// Entry 0 of the table is not read: index 0, a combo's -1 for no selection and an index past the
// end all give code 0. The lower bound is tested first, so a negative index does not reach the
// array.
int Ruk4kPanel::EdidFormatCode(int index)
{
    return index >= 1 && index < kEdidFormatCount ? CRuk4k::kEdidFormatCodes[index] : 0;
}

int Ruk4kPanel::EdidFormatIndex(int code)
{
    // The search starts at 1 to mirror EdidFormatCode, which leaves item 0 to stand for code 0 and
    // for unlisted codes. If a code were listed twice, the lower index would win.
    for (int index = 1; index < kEdidFormatCount; ++index)
        if (CRuk4k::kEdidFormatCodes[index] == code)
            return index;
    return 0;
}

void Ruk4kPanel::InitUi()
{
    // Connecting comes first, so a page change made from here on already runs Ruk4kGroupBoxChanged
    // and with it UpdateUi.
    ConnectControls();
    // The panel opens on its first page; a page chosen here is still
    // remembered for the panels that restore it.
    InitCommonUi(CommonWidgetsOf(*mUi), kTrackTab);
    // Once added, the LED is covered by the PutOutUnless call in SetEnableState.
    mLeds.Add({mUi->mImageLedIconLabel});
    InitDebugPage({mUi->mRuk4kDebugTab, mUi->mFpgaVersionData, mUi->mRuk4kDebugTextEdit,
                   mUi->mTunePacketSize},
                  QStringLiteral("ruk4k"));
    TouchUpHdrPage();
}

void Ruk4kPanel::ConnectControls()
{
    Ui_Ruk4kUi& ui = *mUi;
    // Unlike the combos' activated signal, currentChanged also fires when code switches the page,
    // not just on a click.
    connect(ui.mGroupBox, &QTabWidget::currentChanged, this, &Ruk4kPanel::Ruk4kGroupBoxChanged);
    // QComboBox::activated is overloaded in Qt 5, so the int form has to be picked explicitly. It
    // is emitted only when the user chooses an item, not by setCurrentIndex. That is what lets
    // ShowSettings fill these combos without each value being written straight back to the
    // converter; currentIndexChanged would cause such a loop.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {ui.mInputRGBRangeComboBox, &Ruk4kPanel::Ruk4kSelectInputRGBRange},
                     {ui.mInputPreprocComboBox, &Ruk4kPanel::Ruk4kSelectInputInputPreproc},
                     {ui.mOutputColorSpaceComboBox, &Ruk4kPanel::Ruk4kSelectOutputColorSpace},
                     {ui.mOutputRGBRangeComboBox, &Ruk4kPanel::Ruk4kSelectOutputRGBRange},
                     {ui.mOutput2kCenterCutComboBox, &Ruk4kPanel::Ruk4kSelectOutput2kCenterCut},
                     {ui.mOutputDaFunctionComboBox, &Ruk4kPanel::Ruk4kSelectOutputDaFunction},
                     {ui.mOutputEnablePtoPsFComboBox, &Ruk4kPanel::Ruk4kSelectOutputEnablePtoPsF},
                     {ui.mOutputLFRComboBox, &Ruk4kPanel::Ruk4kSelectOutputLFR},
                     {ui.mGenlockComboBox, &Ruk4kPanel::Ruk4kSelectGenlock},
                     {ui.mOutput3GSDIModeComboBox, &Ruk4kPanel::Ruk4kSelectOutput3GSDIMode},
                     {ui.mOutputMappingComboBox, &Ruk4kPanel::Ruk4kSelectVideoOutMapping},
                     {ui.mOutputFRCComboBox, &Ruk4kPanel::Ruk4kSelectFRC},
                     {ui.mWcgSelectComboBox, &Ruk4kPanel::Ruk4kSelectWcgOnOff},
                     {ui.mEotfSelectComboBox, &Ruk4kPanel::Ruk4kSelectEotfMode},
                     {ui.mAudioSRCComboBox, &Ruk4kPanel::Ruk4kSelectAudioSRC},
                     {ui.mAudioEmbedToSDIComboBox, &Ruk4kPanel::Ruk4kSelectAudioEmbedToSDI},
                     {ui.mEDIDColorSpaceComboBox, &Ruk4kPanel::Ruk4kEDIDColorSpace},
                     {ui.mEDIDAudioChComboBox, &Ruk4kPanel::Ruk4kEDIDAudCh},
                     {ui.mEDIDFormatComboBox, &Ruk4kPanel::Ruk4kEDIDFormat},
                 });
    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mRuk4kDebugUpdatePushButton, &Ruk4kPanel::Ruk4kDebugUpdatePushButtonChanged},
            {ui.mRuk4kDebugDumpHtml, &Ruk4kPanel::Ruk4kDebugDumpHtml},
            {ui.mRuk4kDebugDumpTxt, &Ruk4kPanel::Ruk4kDebugDumpTxt},
            {ui.mRuk4kDebugFpgaUpdate, &Ruk4kPanel::Ruk4kDebugFpgaUpdate},
        });
}

// Adjusts positions relative to where setupUi put the widgets, so it must run once per panel: a
// second call would shift and widen everything again. The two combos move 5 to the left and grow
// by 13, which puts their right edge 8 further right.
void Ruk4kPanel::TouchUpHdrPage()
{
    const auto shift = [](QWidget* widget, int dx, int dy)
    { widget->move(widget->x() + dx, widget->y() + dy); };
    Ui_Ruk4kUi& ui = *mUi;
    shift(ui.mEotfStatTag, -1, 0);
    shift(ui.mExtColorStatTag, -1, 0);
    shift(ui.mEotfSelectComboBox, -5, 0);
    shift(ui.mWcgSelectComboBox, -5, 0);
    shift(ui.mEotfTag, 3, 0);
    shift(ui.mWcgEnableTag, 3, 0);
    shift(ui.mHdrEnableTag, 0, 5);
    shift(ui.mHdrStatusStatTag, 0, 5);
    for (QWidget* combo : {static_cast<QWidget*>(ui.mEotfSelectComboBox),
                           static_cast<QWidget*>(ui.mWcgSelectComboBox)})
        combo->resize(combo->width() + 13, combo->height());
}

// Settings are copied into the combos only with a block, a connection and configuration enabled;
// otherwise the combos keep their last items. The enable state is set in either case, so losing
// the configuration still disables the page.
void Ruk4kPanel::UpdateUi()
{
    UpdateCommonPanes();
    const CRuk4k* block = Block<CRuk4k>();
    if (block && IsConnected() && ConfigEnabled())
        ShowSettings(*block);
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

// The inverse of the select slots: each combo must get the item whose slot would store the field's
// present value. Most fields hold the item index itself; the ones that do not are converted here
// and converted back in their slot.
void Ruk4kPanel::ShowSettings(const CRuk4k& b)
{
    Ui_Ruk4kUi& ui = *mUi;
    ui.mInputRGBRangeComboBox->setCurrentIndex(b.mInputRGBRange);
    ui.mInputPreprocComboBox->setCurrentIndex(b.mInputPreproc ? 1 : 0);
    ui.mOutputColorSpaceComboBox->setCurrentIndex(b.mOutputColorSpace);
    ui.mOutputRGBRangeComboBox->setCurrentIndex(b.mOutputRGBRange);
    ui.mOutput2kCenterCutComboBox->setCurrentIndex(b.mOutput2kCenterCut);
    ui.mOutputEnablePtoPsFComboBox->setCurrentIndex(b.mOutputEnablePtoPsF);
    ui.mOutputDaFunctionComboBox->setCurrentIndex(b.mOutputDaFunction);
    ui.mGenlockComboBox->setCurrentIndex(b.mGenlock);
    ui.mOutputLFRComboBox->setCurrentIndex(b.mOutputLFR);
    // Two one-bit fields share this combo: the dual-link bit weighs 2 and the level bit 1. Dual
    // link 1 with level 0 gives item 2, and dual link 0 with level 1 gives item 1.
    // Ruk4kSelectOutput3GSDIMode splits the index in the same way.
    ui.mOutput3GSDIModeComboBox->setCurrentIndex(2 * (b.mOutput3GHDDLEnable & 1) +
                                                 (b.mOutput3GSDIMode & 1));
    ui.mOutputMappingComboBox->setCurrentIndex(b.mOutputMapping);
    ui.mOutputFRCComboBox->setCurrentIndex(b.mFrc);
    ui.mAudioSRCComboBox->setCurrentIndex(b.mAudioSRC);
    ui.mAudioEmbedToSDIComboBox->setCurrentIndex(b.mAudioEmbedToSDI);
    ui.mEDIDColorSpaceComboBox->setCurrentIndex(b.mEdidSampStr);
    ui.mEDIDAudioChComboBox->setCurrentIndex(b.mEdidMaxAudioChannel);
    // The EDID field holds a table code and not an item index, so it needs the reverse lookup; a
    // code missing from the table selects item 0.
    ui.mEDIDFormatComboBox->setCurrentIndex(EdidFormatIndex(b.mEdidFormat));
    ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(b.mColorimetry));
    // One item stands for two fields, the mode and the curve, which is why Ruk4kSelectEotfMode has
    // to store both as well.
    ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(b.mHdrMode, b.mEotf));
}

// Sorts the page into combos that follow enable and status labels that follow show as well. A new
// control or label has to be added to one of these lists, or its state will not change with the
// rest of the page.
void Ruk4kPanel::SetEnableState(bool enable, bool show)
{
    Ui_Ruk4kUi& ui = *mUi;
    std::vector<QWidget*> status = {ui.mImagePcmAudioStatusLabel,
                                    ui.mImageHdmiInProtocolLabel,
                                    ui.mImageHdmiInFormatLabel,
                                    ui.mImageHdmiInColorSpaceLabel,
                                    ui.mImageHdmiInBitDepthLabel,
                                    ui.mInputRGBRangeStatusLabel,
                                    ui.mOutputColorSpaceStatusLabel,
                                    ui.mOutputRGBRangeStatusLabel,
                                    ui.mOutput3GSDIModeStatusLabel,
                                    ui.mOutputEnablePtoPsFStatusLabel,
                                    ui.mOutputDaFunctionStatusLabel,
                                    ui.mOutputLFRStatusLabel,
                                    ui.mOutput2kCenterCutStatusLabel,
                                    ui.mOutputMappingStatusLabel,
                                    ui.mImageHdrInStatusLabel,
                                    ui.mHdrStatusStatTag,
                                    ui.mExtColorStatTag,
                                    ui.mEotfStatTag};
    // The output and infoframe labels come from the same helpers that PaintStatus uses, so the two
    // cannot drift apart. They add 4 x 4 and 12 labels to the 18 named above, 46 in all.
    for (const SdiOutLines& out : SdiOutputLines())
        status.insert(status.end(), {out.format, out.colorSpace, out.mapping, out.hdr});
    for (QLabel* value : HdrValueLabels())
        status.push_back(value);
    SetEnableStateOf({ui.mInputRGBRangeComboBox, ui.mInputPreprocComboBox,
                      ui.mOutputColorSpaceComboBox, ui.mOutput3GSDIModeComboBox,
                      ui.mOutputRGBRangeComboBox, ui.mOutputEnablePtoPsFComboBox,
                      ui.mOutput2kCenterCutComboBox, ui.mOutputDaFunctionComboBox,
                      ui.mOutputFRCComboBox, ui.mOutputLFRComboBox, ui.mGenlockComboBox,
                      ui.mOutputMappingComboBox, ui.mWcgSelectComboBox, ui.mEotfSelectComboBox,
                      ui.mEDIDColorSpaceComboBox, ui.mEDIDAudioChComboBox, ui.mEDIDFormatComboBox,
                      ui.mAudioSRCComboBox, ui.mAudioEmbedToSDIComboBox},
                     status, enable, show);
    mLeds.PutOutUnless(show);
}

// Row n belongs to index n of the status view's mSdiOut arrays. Within a row the order is format,
// colour space, mapping, HDR. All four are plain QLabel pointers, so a swapped pair would compile
// and show its text in the wrong place.
std::array<Ruk4kPanel::SdiOutLines, 4> Ruk4kPanel::SdiOutputLines() const
{
    const Ui_Ruk4kUi& ui = *mUi;
    return {{{ui.mImageSdiOut1FormatLabel, ui.mImageSdiOut1ColorSpaceLabel,
              ui.mImageSdiOut1MappingStatusLabel, ui.mImageSdiOut1HdrLabel},
             {ui.mImageSdiOut2FormatLabel, ui.mImageSdiOut2ColorSpaceLabel,
              ui.mImageSdiOut2MappingStatusLabel, ui.mImageSdiOut2HdrLabel},
             {ui.mImageSdiOut3FormatLabel, ui.mImageSdiOut3ColorSpaceLabel,
              ui.mImageSdiOut3MappingStatusLabel, ui.mImageSdiOut3HdrLabel},
             {ui.mImageSdiOut4FormatLabel, ui.mImageSdiOut4ColorSpaceLabel,
              ui.mImageSdiOut4MappingStatusLabel, ui.mImageSdiOut4HdrLabel}}};
}

// The order is a contract with the values array in DecodeHdr: PaintStatus pairs the two by index
// alone. The primaries run 2, 0, 1 in both, so neither list can be sorted on its own.
std::array<QLabel*, 12> Ruk4kPanel::HdrValueLabels() const
{
    const Ui_Ruk4kUi& ui = *mUi;
    return {ui.mDigitalPrimariesX2StatTag,
            ui.mDigitalPrimariesY2StatTag,
            ui.mDigitalPrimariesX0StatTag,
            ui.mDigitalPrimariesY0StatTag,
            ui.mDigitalPrimariesX1StatTag,
            ui.mDigitalPrimariesY1StatTag,
            ui.mWhitePointXStatTag,
            ui.mWhitePointYStatTag,
            ui.mMinDispMastLumStatTag,
            ui.mMaxDispMastLumStatTag,
            ui.mMaxCllStatTag,
            ui.mMaxFallStatTag};
}

// The range is given by its last register, hence the count minus one. Runs of 38 split it into 0
// to 37, 38 to 75 and 76 to 113. The flag is set anew on every load, so one failed read stops
// decoding until a complete load follows.
CCmdEngine::ResultCode Ruk4kPanel::LoadRegisters(const CCmdEngine&)
{
    const CCmdEngine::ResultCode result =
        LoadRegisterImage(RegisterRunsOf(0, kStatusRegisterCount - 1, kStatusRunLength));
    mStatusWhole = result == CCmdEngine::kOk;
    return result;
}

void Ruk4kPanel::UpdateStatusUi()
{
    CRuk4k* block = Block<CRuk4k>();
    // Bytes a failed read did not bring are 0xFF: they would read as a
    // present input at every code's maximum.
    if (!block || !ConfigEnabled() || !IsConnected() || !mStatusWhole)
        return;
    // Parsing writes the decoded registers into the block, and PaintStatus reads only the block,
    // so this has to come first. It is also why the block is not const here, unlike in UpdateUi.
    block->ParseHardwareStatusRegisters(RegisterCache());
    SetEnableState(true, true);
    SetOfflineNoteHidden(true);
    PaintStatus(*block);
    RefreshDebugPage();
}

// A label without a text keeps the words it already shows and only changes colour. An empty text
// is different: it is still a text, and it clears the label.
void Ruk4kPanel::Paint(QLabel* label, const CRuk4kLabel& status)
{
    if (status.mText)
        PaintStatusRow({label, *status.mText, status.mColour});
    else
        SetStatusColor(label, status.mColour);
}

void Ruk4kPanel::PaintStatus(const CRuk4k& block)
{
    Ui_Ruk4kUi& ui = *mUi;
    const CRuk4kStatusView v = Ruk4kStatusView(block);

    static const char* const kLeds[] = {"ledoff", "ledgreen", "ledred", "ledamber"};
    // The class indexes the picture names, so it is checked first; a class of 4 or -1, for
    // instance, shows the LED off.
    const int led = v.mInputClass >= 0 && v.mInputClass < 4 ? v.mInputClass : 0;
    SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QLatin1String(kLeds[led])));

    Paint(ui.mImagePcmAudioStatusLabel, v.mPcmAudio);
    Paint(ui.mImageHdmiInProtocolLabel, v.mHdmiInProtocol);
    Paint(ui.mImageHdmiInFormatLabel, v.mHdmiInFormat);
    Paint(ui.mImageHdmiInColorSpaceLabel, v.mHdmiInColorSpace);
    Paint(ui.mImageHdmiInBitDepthLabel, v.mHdmiInBitDepth);
    Paint(ui.mInputRGBRangeStatusLabel, v.mInputRGBRange);

    const std::array<SdiOutLines, 4> outputs = SdiOutputLines();
    for (size_t n = 0; n < outputs.size(); ++n)
    {
        Paint(outputs[n].format, v.mSdiOutFormat[n]);
        Paint(outputs[n].colorSpace, v.mSdiOutColorSpace[n]);
    }
    Paint(ui.mOutputColorSpaceStatusLabel, v.mOutputColorSpace);
    Paint(ui.mOutputRGBRangeStatusLabel, v.mOutputRGBRange);
    Paint(ui.mOutput3GSDIModeStatusLabel, v.mOutput3GSDIMode);
    Paint(ui.mOutputEnablePtoPsFStatusLabel, v.mOutputEnablePtoPsF);
    Paint(ui.mOutputDaFunctionStatusLabel, v.mOutputDaFunction);
    Paint(ui.mOutputLFRStatusLabel, v.mOutputLFR);
    Paint(ui.mOutput2kCenterCutStatusLabel, v.mOutput2kCenterCut);
    Paint(ui.mOutputMappingStatusLabel, v.mOutputMapping);
    for (size_t n = 0; n < outputs.size(); ++n)
        Paint(outputs[n].mapping, v.mSdiOutMapping[n]);

    Paint(ui.mImageHdrInStatusLabel, v.mHdrInSummary);
    Paint(ui.mHdrStatusStatTag, v.mHdrInfoFrame);
    const std::array<QLabel*, 12> values = HdrValueLabels();
    for (size_t i = 0; i < values.size(); ++i)
        Paint(values[i], v.mHdrValues[i]);

    for (size_t n = 0; n < outputs.size(); ++n)
        Paint(outputs[n].hdr, v.mSdiOutHdr[n]);
    Paint(ui.mExtColorStatTag, v.mOutputColorimetry);
    Paint(ui.mEotfStatTag, v.mOutputEotf);
}

void Ruk4kPanel::Ruk4kGroupBoxChanged(int index)
{
    Q_UNUSED(index); // the common pages remember it
    UpdateUi();
}

// The item index is stored as the field's value, here and in the other slots that pass index
// straight on. The order of the items in the form must therefore match the converter's codes;
// reordering them would send wrong settings while looking right on screen.
void Ruk4kPanel::Ruk4kSelectInputRGBRange(int index)
{
    StoreAndWrite(&CRuk4k::mInputRGBRange, index);
}

void Ruk4kPanel::Ruk4kSelectInputInputPreproc(int index)
{
    // This field is a flag, so any item but the first counts as on; ShowSettings turns it back
    // into item 1 or 0.
    StoreAndWrite(&CRuk4k::mInputPreproc, index != 0);
}

void Ruk4kPanel::Ruk4kSelectOutputColorSpace(int index)
{
    StoreAndWrite(&CRuk4k::mOutputColorSpace, index);
}

void Ruk4kPanel::Ruk4kSelectOutputRGBRange(int index)
{
    StoreAndWrite(&CRuk4k::mOutputRGBRange, index);
}

void Ruk4kPanel::Ruk4kSelectOutput2kCenterCut(int index)
{
    StoreAndWrite(&CRuk4k::mOutput2kCenterCut, index);
}

void Ruk4kPanel::Ruk4kSelectOutputDaFunction(int index)
{
    StoreAndWrite(&CRuk4k::mOutputDaFunction, index);
}

void Ruk4kPanel::Ruk4kSelectOutputEnablePtoPsF(int index)
{
    StoreAndWrite(&CRuk4k::mOutputEnablePtoPsF, index);
}

void Ruk4kPanel::Ruk4kSelectOutputLFR(int index)
{
    StoreAndWrite(&CRuk4k::mOutputLFR, index);
}

void Ruk4kPanel::Ruk4kSelectGenlock(int index)
{
    StoreAndWrite(&CRuk4k::mGenlock, index);
}

// Changes two fields, so it updates the block itself and sends it once; two StoreAndWrite calls
// would put out an intermediate mode. Item 2 is binary 10: level bit 0, dual-link bit 1. Without a
// block or a connection the choice is dropped.
void Ruk4kPanel::Ruk4kSelectOutput3GSDIMode(int index)
{
    CRuk4k* block = Block<CRuk4k>();
    if (!block || !IsConnected())
        return;
    block->mOutput3GSDIMode = index & 1;
    block->mOutput3GHDDLEnable = (index >> 1) & 1;
    SetBlockAndUpdate(*block);
}

void Ruk4kPanel::Ruk4kSelectVideoOutMapping(int index)
{
    StoreAndWrite(&CRuk4k::mOutputMapping, index);
}

void Ruk4kPanel::Ruk4kSelectFRC(int index)
{
    StoreAndWrite(&CRuk4k::mFrc, index);
}

void Ruk4kPanel::Ruk4kSelectWcgOnOff(int index)
{
    // The item is translated into a colorimetry code before it is stored; ShowSettings uses
    // ColorimetryIndexOf for the way back.
    StoreAndWrite(&CRuk4k::mColorimetry, ColorimetryCodeOf(index));
}

void Ruk4kPanel::Ruk4kSelectEotfMode(int index)
{
    CRuk4k* block = Block<CRuk4k>();
    if (!block || !IsConnected())
        return;
    // Past the list the converter follows the input, as with Auto.
    if (!StoreEotfChoice(*block, index))
        block->mHdrMode = 0;
    // Mode and curve are both settled by now, so they go out in a single update.
    SetBlockAndUpdate(*block);
}

void Ruk4kPanel::Ruk4kSelectAudioSRC(int index)
{
    StoreAndWrite(&CRuk4k::mAudioSRC, index);
}

void Ruk4kPanel::Ruk4kSelectAudioEmbedToSDI(int index)
{
    StoreAndWrite(&CRuk4k::mAudioEmbedToSDI, index);
}

void Ruk4kPanel::Ruk4kEDIDColorSpace(int index)
{
    StoreAndWrite(&CRuk4k::mEdidSampStr, index);
}

void Ruk4kPanel::Ruk4kEDIDAudCh(int index)
{
    StoreAndWrite(&CRuk4k::mEdidMaxAudioChannel, index);
}

void Ruk4kPanel::Ruk4kEDIDFormat(int index)
{
    // The first item sends code 0, which EdidFormatIndex maps back to that same item.
    StoreAndWrite(&CRuk4k::mEdidFormat, EdidFormatCode(index));
}

void Ruk4kPanel::Ruk4kDebugUpdatePushButtonChanged()
{
    UpdateDebugPage();
}

void Ruk4kPanel::Ruk4kDebugFpgaUpdate()
{
    StartDebugFpgaUpdate();
}

void Ruk4kPanel::Ruk4kDebugDumpHtml()
{
    DumpDebugHtml();
}

void Ruk4kPanel::Ruk4kDebugDumpTxt()
{
    DumpDebugTxt();
}
