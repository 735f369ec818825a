#include "models/pav4k/pav4kpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "models/common/audiooffsetpair.h"
#include "models/common/controltable.h"
#include "models/common/gamut.h"
#include "models/common/modelimages.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/standardpanel.h"
#include "models/hdmi4k/panel4kwidgets.h"
#include "models/pav4k/pav4kblock.h"
#include "models/pav4k/pav4kstatusview.h"
#include "platform/runmode.h"
#include "ui_pav4kui.h"
#include "widgets/gamutplotwidget.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitPav4kImages()
{
    Q_INIT_RESOURCE(pav4k);
}

namespace
{
constexpr int kHdrPage = 2;
} // namespace

Pav4kPanel::Pav4kPanel(MainWindow& window, QWidget* container)
    : Panel4k(window, container), mUi(std::make_unique<Ui_Pav4kUi>())
{
    InitModelImages();
    InitPav4kImages();
    mUi->setupUi(container);
}

Pav4kPanel::~Pav4kPanel() = default;

void Pav4kPanel::InitUi()
{
    Ui_Pav4kUi& ui = *mUi;
    // The HDR-on write first: flushed together, HDR is back on before the
    // config write stores the block and reads it back.
    mHdrOnWrite = NewPendingWrite(kHdrOnDelayMs, [this] { return Pav4kTurnHDROnTimer(); });
    mConfigWrite =
        NewKeptLiveChange(kConfigDelayMs, [this](unsigned own) { return Pav4kUpdateConfig(own); });

    // The plot lies over the placeholder, whose white ground and diagram
    // picture it draws on; both show only on the HDR page, on request.
    mPav4kGamutPlot =
        new GamutPlotWidget(ui.mGamutPlotWidget->parentWidget(), ui.mGamutPlotWidget->geometry());
    mPav4kGamutPlot->hide();
    ui.mGamutPlotWidget->hide();

    const MetadataEdits edits = Edits();
    SetMetadataValidators(edits, this);

    connect(ui.mGroupBox, &QTabWidget::currentChanged, this, &Pav4kPanel::Pav4kGroupBoxChanged);
    ConnectSharedSettings(ui);
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {ui.mInputRGBRangeComboBox, &Pav4kPanel::Pav4kSelectVideoInRGBRange},
                     {ui.mOutputColorDitherComboBox, &Pav4kPanel::Pav4kSelectOutputDitherMode},
                     {ui.mOutputUHDFrameSpecComboBox, &Pav4kPanel::Pav4kSelectOutputUHDFrameSpec},
                     {ui.mHdrEnableComboBox, &Pav4kPanel::Pav4kSelectHdrOnOff},
                     {ui.mWcgSelectComboBox, &Pav4kPanel::Pav4kSelectWcgOnOff},
                     {ui.mEotfSelectComboBox, &Pav4kPanel::Pav4kSelectEotfMode},
                     {ui.mGamutSelectComboBox, &Pav4kPanel::Pav4kSelectGamut},
                     {ui.mInputAudioSourceComboBox, &Pav4kPanel::Pav4kSelectInputAudioSource},
                 });
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {ui.mShowGamutGraphCheckbox, &Pav4kPanel::Pav4kToggleCieDiagram},
                 });

    for (QLineEdit* edit : {ui.mMaxDispMastLumLineEdit, ui.mMaxCllLineEdit,
                            ui.mMinDispMastLumLineEdit, ui.mMaxFallLineEdit})
        edit->setReadOnly(false);

    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mApplyGamutButton, &Pav4kPanel::Pav4kSetGamut},
            {ui.mPav4kDebugUpdatePushButton, &Pav4kPanel::Pav4kDebugUpdatePushButtonChanged},
        });
    for (QLineEdit* edit : edits.All())
        connect(edit, &QLineEdit::returnPressed, this, &Pav4kPanel::Pav4kSetGamut);
    for (QLineEdit* edit : edits.chromaticity)
        connect(edit, &QLineEdit::textEdited, this, &Pav4kPanel::Pav4kUpdateCieDiagram);
    ui.mGamutSelectComboBox->setCurrentIndex(2);

    mAudioOffset = NewAudioOffset(ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
                                  kAudioOffsetMinimum, kAudioOffsetMaximum);

    InitCommonUi(CommonWidgetsOf(ui));
    const auto leds = SdiQuadImageLabelsOf(ui).leds;
    mLeds.Add({leds.begin(), leds.end()});
    mPav4kDebugTabIndex = ApplyDebugPageRule(ui.mPav4kDebugTab);
}

// ---- refresh and enable state ----

void Pav4kPanel::UpdateUi()
{
    Ui_Pav4kUi& ui = *mUi;
    UpdateCommonPanes();
    CPav4k* block = ConnectedBlock();
    if (block && ConfigEnabled())
    {
        // A new connection starts its custom gamut from what the converter
        // sends. The block goes back only when the converter held bits it
        // does not keep: written as it was read, it would change nothing
        // and cost a flash write at every connection.
        if (block->mFirstRefresh)
        {
            SaveGamutFromChromaticities(*block);
            block->mFirstRefresh = false;
            if (block->mReadUnkeptBits)
                Write(*block, kStored | kOwnWrite);
        }
        ui.mHdrEnableComboBox->setCurrentIndex(block->mHdrEnabled ? 1 : 0);
        ui.mWcgSelectComboBox->setCurrentIndex(block->mColorimetry);
        Pav4kSelectGamut(ui.mGamutSelectComboBox->currentIndex());
        if (block->mCustomGamutSelected)
        {
            const auto edits = Edits().chromaticity;
            for (int i = 0; i < kGamutValueCount; ++i)
                edits[size_t(i)]->setText(ReformatChromaticity(
                    GetSavedGamutStringPav4k(*block, QLatin1String(kGamutKeys[size_t(i)]))));
        }
        ShowLuminances(*block);

        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange);
        ShowSharedSettings(ui, *block);
        ui.mOutputColorDitherComboBox->setCurrentIndex(block->mOutputVideoDitherMode ? 1 : 0);
        ui.mOutputUHDFrameSpecComboBox->setCurrentIndex(block->mOutputUHDFrameSpec);
        ui.mInputAudioSourceComboBox->setCurrentIndex(GetInputAudioSDISrcSdiHdmi(
            block->mInputAudioSDISource, block->mInputAudioChannelSource));
        ShowAudioOffset(*mAudioOffset, block->mOutputAudioDelay);
    }
    Pav4kUpdateCieDiagram();
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void Pav4kPanel::ShowLuminances(const CPav4k& block)
{
    ShowMetadataLuminances(block, Edits());
}

void Pav4kPanel::SetEnableState(bool enable, bool show)
{
    Ui_Pav4kUi& ui = *mUi;
    std::vector<QWidget*> controls = Shared4kControlsOf(ui);
    controls.insert(controls.end(), {ui.mOutputColorDitherComboBox, ui.mOutputUHDFrameSpecComboBox,
                                     ui.mHdrEnableComboBox, ui.mGamutSelectComboBox,
                                     ui.mApplyGamutButton, ui.mShowGamutGraphCheckbox});
    std::vector<QWidget*> labels = Shared4kStatusLabelsOf(ui);
    labels.insert(labels.end(),
                  {ui.mImageConnectLabel, ui.mImageDitherLabel, ui.mImageHdmi2kCropLabel,
                   ui.mOutputColorDitherStatusLabel, ui.mOutputUHDFrameSpecStatusLabel});
    SetEnableStateOf(controls, labels, enable, enable && show);
    mLeds.PutOutUnless(enable && show);
}

// ---- the setting slots ----

void Pav4kPanel::Pav4kSelectVideoInRGBRange(int index)
{
    StoreAndWrite(&CPav4k::mInputVideoRGBRange, index);
}

void Pav4kPanel::Pav4kSelectOutputDitherMode(int index)
{
    StoreAndWrite(&CPav4k::mOutputVideoDitherMode, index != 0);
}

void Pav4kPanel::Pav4kSelectOutputUHDFrameSpec(int index)
{
    StoreAndWrite(&CPav4k::mOutputUHDFrameSpec, index);
}

void Pav4kPanel::Pav4kSelectInputAudioSource(int index)
{
    StoreSdiAudioSource(index);
}

void Pav4kPanel::TerminateUi()
{
    Panel4k::TerminateUi();
    if (!mHdrOnWrite)
        return;
    mHdrOnWrite->Cancel();
    Pav4kGamutSetDisabled(false);
}

// ---- the pending writes ----

void Pav4kPanel::Pav4kStartConfigTimer()
{
    StartConfigWrite();
}

bool Pav4kPanel::Pav4kUpdateConfig(unsigned own)
{
    const bool taken = StoreConfig(own);
    Pav4kGamutSetDisabled(false);
    return taken;
}

// ---- the HDR page ----

MetadataEdits Pav4kPanel::Edits() const
{
    return MetadataEditsOf(*mUi);
}

void Pav4kPanel::Pav4kSelectGamut(int index)
{
    const MetadataEdits metadata = Edits();
    const auto& edits = metadata.chromaticity;
    CPav4k* block = Block<CPav4k>();
    bool lock = false;
    if (index == 0 || index == 1)
    {
        if (block)
            block->mCustomGamutSelected = false;
        // The combo's first two items are the buttons' first two presets.
        FillGamutButtonEdits(metadata, index);
        lock = true;
    }
    else if (index == 2)
    {
        if (block)
        {
            block->mCustomGamutSelected = true;
            for (int i = 0; i < kGamutValueCount; ++i)
                edits[size_t(i)]->setText(
                    GetSavedGamutStringPav4k(*block, QLatin1String(kGamutKeys[size_t(i)])));
        }
    }
    if (index >= 0 && index <= 2)
    {
        for (QLineEdit* edit : edits)
            edit->setDisabled(lock);
        for (QLineEdit* edit : edits)
            edit->setReadOnly(lock);
    }
    Pav4kUpdateCieDiagram();
}

void Pav4kPanel::Pav4kUpdateCieDiagram()
{
    const auto edits = Edits().chromaticity;
    double v[kGamutValueCount];
    for (int i = 0; i < kGamutValueCount; ++i)
        v[i] = edits[size_t(i)]->text().toDouble();
    // x0 x1 x2 y0 y1 y2 wx wy
    mPav4kGamutPlot->SetPrimaries(v[0], v[3], v[1], v[4], v[2], v[5]);
    mPav4kGamutPlot->SetWhitepoint(v[6], v[7]);
}

void Pav4kPanel::Pav4kSetGamut()
{
    CPav4k* block = ConnectedBlock();
    if (!block)
        return;
    // HDR goes off with the old metadata and comes back on with the new:
    // sinks take new static metadata only at an HDR start.
    // No refresh between: it would put the converter's metadata in the edits
    // before they are read. The config write refreshes.
    // HDR off and the apply's custom flag, each written: one change with
    // the HDR-on write and the store after it.
    const bool custom = mUi->mGamutSelectComboBox->currentIndex() == 2;
    const auto store = [this, block](unsigned own) { return Write(*block, kStored | own); };
    if (!mConfigWrite->Run(*block,
                           {{[block] { block->mHdrEnabled = false; }, store},
                            {[block, custom] { block->mAppliedCustomGamut = custom; }, store}}))
        return;
    Pav4kGamutSetDisabled(true);
    mHdrOnWrite->Start();
    Pav4kCalculateGamutValues();
}

void Pav4kPanel::Pav4kCalculateGamutValues()
{
    CPav4k* block = Block<CPav4k>();
    if (!block)
        return;
    TakeMetadataEdits(*block);
    if (IsConnected())
        Write(*block, kLive);
    Pav4kStartConfigTimer();
}

void Pav4kPanel::TakeMetadataEdits(CPav4k& block)
{
    StoreMetadataValues(block, Edits());
    // An applied custom gamut is the one the next Custom shows.
    if (block.mCustomGamutSelected && block.mAppliedCustomGamut)
        SaveGamutFromChromaticities(block);
}

bool Pav4kPanel::Pav4kTurnHDROnTimer()
{
    CPav4k* block = ConnectedBlock();
    if (!block)
        return true;
    block->mHdrEnabled = true;
    if (Write(*block, kStored))
        return true;
    // HDR stays off with what the change wrote before: the change stops
    // here, and the converter goes back to what it kept before it.
    mConfigWrite->Abandon();
    Pav4kGamutSetDisabled(false);
    return false;
}

void Pav4kPanel::PresetLoaded(CConfigBlockIF& block)
{
    if (!dynamic_cast<CPav4k*>(&block))
    {
        Panel4k::PresetLoaded(block);
        return;
    }
    // Nothing that waited for its pause outlives the load (Panel4k).
    TerminateUi();
    mUi->mGamutSelectComboBox->setCurrentIndex(2);
    Pav4kSelectGamut(2);
    Pav4kSetGamutLoadPresets();
}

void Pav4kPanel::Pav4kSetGamutLoadPresets()
{
    CPav4k* block = ConnectedBlock();
    if (!block)
        return;
    // The preset's gamut and luminances go out with the rest of it, in one
    // write: a write before would carry metadata the file does not hold,
    // and one after the pause would outlive the load.
    block->mAppliedCustomGamut = mUi->mGamutSelectComboBox->currentIndex() == 2;
    ShowLuminances(*block);
    TakeMetadataEdits(*block);
    Write(*block);
}

void Pav4kPanel::Pav4kSelectHdrOnOff(int index)
{
    RunKept([index](CPav4k& block) { block.mHdrEnabled = index != 0; });
}

void Pav4kPanel::Pav4kSelectWcgOnOff(int index)
{
    RunKept([index](CPav4k& block) { block.mColorimetry = index; });
}

void Pav4kPanel::Pav4kSelectEotfMode(int index)
{
    const bool taken = RunKept(
        [index](CPav4k& block)
        {
            block.mEotf = index;
            block.mHdrEnabled = false;
        });
    if (!taken)
        return;
    Pav4kGamutSetDisabled(true);
    mHdrOnWrite->Start();
}

void Pav4kPanel::Pav4kGamutSetDisabled(bool readOnly)
{
    SetMetadataReadOnly(Edits(), readOnly);
}

void Pav4kPanel::SetDiagramShown(bool shown)
{
    mUi->mGamutPlotWidget->setVisible(shown);
    mPav4kGamutPlot->setVisible(shown);
}

void Pav4kPanel::Pav4kGroupBoxChanged(int index)
{
    SetDiagramShown(mUi->mShowGamutGraphCheckbox->isChecked() && index == kHdrPage);
}

void Pav4kPanel::Pav4kToggleCieDiagram(int)
{
    SetDiagramShown(mUi->mShowGamutGraphCheckbox->isChecked() &&
                    mUi->mGroupBox->currentIndex() == kHdrPage);
}

// ---- status ----

CCmdEngine::ResultCode Pav4kPanel::LoadRegisters(const CCmdEngine&)
{
    // Registers 0 to 78 in two reads; the rest of the cache reads 0xFF.
    const CCmdEngine::ResultCode result = LoadRegisterImage({{0, 39}, {39, 40}});
    mLastLoadFailed = result != CCmdEngine::kOk;
    return result;
}

void Pav4kPanel::UpdateStatusUi()
{
    const CPav4k* block = ConnectedBlock();
    // Registers that did not arrive read 0xFF: nothing is shown from them.
    if (!block || !ConfigEnabled() || mLastLoadFailed)
        return;
    Ui_Pav4kUi& ui = *mUi;
    const Pav4kStatusView view =
        DecodePav4kStatus(RegisterCache(), *block, ui.mInputRGBRangeComboBox->currentText(),
                          ui.mInputAudioSourceComboBox->currentText());

    PaintInputStatus(ui, view, &PaintStatusText);
    PaintStatusText(ui.mOutputColorSpaceStatusLabel, view.outColorSpace);
    PaintStatusText(ui.mOutputUHDFrameSpecStatusLabel, view.uhdFrameSpec);
    PaintStatusText(ui.mOutputBitDepthStatusLabel, view.outBitDepth);
    PaintStatusText(ui.mOutputColorRangeStatusLabel, view.outColorRange);
    PaintStatusText(ui.mOutputProtocolStatusLabel, view.outProtocol);
    PaintStatusText(ui.mOutput2kCenterCutStatusLabel, view.outCrop);
    PaintStatusText(ui.mOutputColorDitherStatusLabel, view.outDither);
    PaintStatusText(ui.mInputAudioSourceStatusLabel, view.audioSource);
    PaintStatusText(ui.mOutputAudioChannelsStatusLabel, view.audioChannels);

    PaintSdiQuadImage(SdiQuadImageLabelsOf(ui), view, &PaintStatusText);

    PaintHdmiFormatLine(ui, view, &PaintStatusText);
    PaintStatusText(ui.mImageHdmiBitDepthLabel, view.hdmiBitDepth);
    // The colour space ends where the lines above and below it end; the
    // range goes before it on its line.
    PaintStatusText(ui.mImageHdmiOutColorSpaceLabel, view.hdmiColorSpace);
    ui.mImageHdmiOutColorRangeLabel->setVisible(view.hdmiColorRangeShown);
    PaintStatusText(ui.mImageHdmiOutColorRangeLabel, view.hdmiColorRange);
    PositionToLeftOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);
    PaintStatusText(ui.mImageDitherLabel, view.dither);
    PaintStatusText(ui.mImageHdmi2kCropLabel, view.crop);
    PositionToLeftOfText(ui.mImageDitherLabel, ui.mImageHdmi2kCropLabel, 4);
    PaintStatusText(ui.mImageHdmiOutAudioChLabel, view.audio);

    ui.mHdrEnableComboBox->setCurrentIndex(view.hdrEnableIndex);
    ui.mEotfSelectComboBox->setCurrentIndex(view.eotfIndex);

    if (IsDebugPageShown(mPav4kDebugTabIndex))
        UpdateDebugTabPav4k(false);
}

// ---- the Debug page ----

void Pav4kPanel::Pav4kDebugUpdatePushButtonChanged()
{
    UpdateDebugTabPav4k(true);
}

void Pav4kPanel::UpdateDebugTabPav4k(bool refreshText)
{
    ShowDebugPage(mUi->mFpgaVersionData, mUi->mPav4kDebugTextEdit, refreshText);
}
