/*
 * Connects the converter's window to its CPav4kPlus block: a choice is stored in the block and
 * written to the device, and each refresh copies the block back into the widgets. Two delayed
 * writes work in a chain, as the metadata's takes the edits into the block and then starts the
 * config's, which stores it. Status runs separately: LoadRegisters fills the register cache, the
 * block parses it, DecodePav4kPlusStatus makes texts and colours, and UpdateStatusUi paints them.
 * The Update button raises a flag in both panel and block, and while either is set each refresh
 * asks for another reload through a timer.
 */
#include "models/pav4kplus/pav4kpluspanel.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <ctime>

#include "base/files/filewrite.h"
#include "base/files/workfolder.h"
#include "models/common/audiooffsetpair.h"
#include "models/common/controltable.h"
#include "models/common/gamut.h"
#include "models/common/hdroverride.h"
#include "models/common/modelimages.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/standardpanel.h"
#include "models/hdmi4k/panel4kwidgets.h"
#include "models/pav4kplus/pav4kplusblock.h"
#include "models/pav4kplus/pav4kplusstatusview.h"
#include "platform/runmode.h"
#include "ui_pav4kplusui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitPav4kPlusImages()
{
    // Qt needs this explicit call when resources are linked in from a static library, where
    // nothing else refers to them and the linker may leave them out.
    Q_INIT_RESOURCE(pav4kplus);
}

Pav4kPlusPanel::Pav4kPlusPanel(MainWindow& window, QWidget* container)
    : Panel4k(window, container), mUi(std::make_unique<Ui_Pav4kPlusUi>())
{
    // Both picture sets are registered before setupUi builds the widgets, because a picture can be
    // loaded from a resource path only once its set is registered.
    InitModelImages();
    InitPav4kPlusImages();
    mUi->setupUi(container);
}

// The destructor is defined here and not in the header, because unique_ptr needs the complete
// Ui_Pav4kPlusUi to delete it and the header only declares that class.
Pav4kPlusPanel::~Pav4kPlusPanel() = default;

void Pav4kPlusPanel::InitUi()
{
    Ui_Pav4kPlusUi& ui = *mUi;
    // The metadata's write first: its flush starts the config write, which
    // the same flush then stores.
    mGamutWrite = NewPendingWrite(kGamutDelayMs, [this] { return Pav4kPlusSetGamut(); });
    // The flags in own come from the change that triggers the write and are passed through to
    // StoreConfig.
    mConfigWrite = NewKeptLiveChange(kConfigDelayMs,
                                     [this](unsigned own) { return Pav4kPlusUpdateConfig(own); });
    // The reload only reads: a timer of its own.
    mReloadTimer = new QTimer(this);
    // Single shot, so each refresh that starts the timer gets one reload; the refresh after that
    // reload decides whether there is another.
    mReloadTimer->setSingleShot(true);
    mReloadTimer->setInterval(kReloadDelayMs);
    connect(mReloadTimer, &QTimer::timeout, this, &Pav4kPlusPanel::ReloadAfterUpdate);

    SetMetadataValidators(Edits(), this);

    ConnectSharedSettings(ui);
    // The signal activated fires only when the user picks an item, not on setCurrentIndex, so
    // UpdateUi can fill the lists without writing the values back to the device.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputRGBRangeComboBox, &Pav4kPlusPanel::Pav4kPlusSelectVideoInRGBRange},
            {ui.mOutputUHDFrameSpecComboBox, &Pav4kPlusPanel::Pav4kPlusSelectOutputUHDFrameSpec},
            {ui.mWcgSelectComboBox, &Pav4kPlusPanel::Pav4kPlusSelectWcgOnOff},
            {ui.mMetadataComboBox, &Pav4kPlusPanel::Pav4kPlusSelectMetadataSrc},
            {ui.mEotfSelectComboBox, &Pav4kPlusPanel::Pav4kPlusSelectEotfMode},
            {ui.mInputAudioSourceComboBox, &Pav4kPlusPanel::Pav4kPlusSelectInputAudioSource},
            {ui.mInputAudioChannelComboBox,
             &Pav4kPlusPanel::Pav4kPlusSelectInputAudioChannelSource},
        });

    // The three slots serve the gamut buttons, Return in an edit and typing. The first two take
    // the values at once, the last only after the pause of mGamutWrite.
    ConnectMetadataPage(ui, Edits(), this, &Pav4kPlusPanel::Pav4kPlusSelectGamut,
                        &Pav4kPlusPanel::Pav4kPlusSetGamut,
                        &Pav4kPlusPanel::Pav4kPlusSetGamutTimer);

    // The limits use the unit of mOutputAudioDelay, sixteenths of a frame: -13 is -0.8125 of a
    // frame and 112 is 7 frames. Both fit the signed byte the delay travels in.
    mAudioOffset = NewAudioOffset(ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
                                  kAudioOffsetMinimum, kAudioOffsetMaximum);

    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mPav4kPlusDebugUpdatePushButton,
             &Pav4kPlusPanel::Pav4kPlusDebugUpdatePushButtonChanged},
            {ui.mPav4kPlusDebugRegisterDump, &Pav4kPlusPanel::Pav4kPlusDebugRegisterDumpPressed},
        });

    InitCommonUi(CommonWidgetsOf(ui));
    const auto leds = SdiQuadImageLabelsOf(ui).leds;
    // Registered here so that SetEnableState can put the four LEDs out together when the status is
    // not to be shown.
    mLeds.Add({leds.begin(), leds.end()});
    // UpdateStatusUi later compares this index with the page on display, so the Debug page is only
    // refreshed while it is open.
    mPav4kPlusDebugTabIndex = ApplyDebugPageRule(ui.mPav4kPlusDebugTab);
    AdjustHdrPage();
}

void Pav4kPlusPanel::AdjustHdrPage()
{
    const Ui_Pav4kPlusUi& ui = *mUi;
    HdrOverridePageOf(ui, ui.mWcgEnableTag).ApplyTouchUps();
}

// ---- refresh and enable state ----

void Pav4kPlusPanel::UpdateUi()
{
    Ui_Pav4kPlusUi& ui = *mUi;
    UpdateCommonPanes();
    CPav4kPlus* block = ConnectedBlock();
    if (block && ConfigEnabled())
    {
        // After an update the converter is reloaded until its FPGA answers
        // with a version; each reload waits for this refresh to return.
        if (block->mReloadAfterUpdate || mReloadAfterUpdate)
        {
            // Either flag keeps the cycle going, and setting the block's copy here hands the
            // request on to a block that was created after the button was pressed.
            block->mReloadAfterUpdate = true;
            if (FpgaVersionIsValid())
            {
                // Both flags are cleared together, since one left set would raise the other at the
                // next refresh and the reloading would not end.
                block->mReloadAfterUpdate = false;
                mReloadAfterUpdate = false;
                Write(*block, kStored | kOwnWrite);
            }
            // The timer also starts when the version has just proved valid, so one last reload
            // follows the FPGA's answer. The refresh after it finds both flags clear and starts no
            // other.
            mReloadTimer->start();
        }
        // The saved gamut follows the converter.
        SaveGamutFromChromaticities(*block);
        // The block's codes differ from the list positions, so helpers translate them: BT.709 is
        // code 3 but item 1 of the list, as Pav4kPlusSelectWcgOnOff stores it.
        ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(block->mColorimetry));
        ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(block->mHdrMode, block->mEotf));
        ui.mMetadataComboBox->setCurrentIndex(block->mHdrMetaSource);
        const auto edits = Edits().chromaticity;
        // Edit i shows the saved text of key i, so kGamutKeys and the chromaticity edits have to
        // keep the same order. The texts are current because SaveGamutFromChromaticities ran just
        // before.
        for (int i = 0; i < kGamutValueCount; ++i)
            edits[size_t(i)]->setText(ReformatChromaticity(
                GetSavedGamutStringPav4kPlus(*block, QLatin1String(kGamutKeys[size_t(i)]))));
        ui.mMaxDispMastLumLineEdit->setText(QString::number(block->mMaxDispLum));
        ui.mMaxCllLineEdit->setText(QString::number(block->mMaxCll));
        ui.mMaxFallLineEdit->setText(QString::number(block->mMaxFall));
        // The block counts this luminance in ten-thousandths, so 50 shows as 0.005000. The divisor
        // is a double because an integer division would turn every value below 10000 into 0.
        ui.mMinDispMastLumLineEdit->setText(
            QString::asprintf("%0.6f", block->mMinDispLum / 10000.0));

        // The automatic flag outranks the range value. Without it, 0 selects item 1 (SMPTE) and 1
        // selects item 2 (Full); another value leaves the list as it was.
        if (block->mInputVideoRGBRange_0x04 != 0)
            ui.mInputRGBRangeComboBox->setCurrentIndex(0);
        else if (block->mInputVideoRGBRange == 0 || block->mInputVideoRGBRange == 1)
            ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange + 1);
        ShowSharedSettings(ui, *block);
        ui.mOutputUHDFrameSpecComboBox->setCurrentIndex(block->mOutputUHDFrameSpec);
        // Item 0 is follow video, which moves the SDI inputs up by one: a stored source of 2
        // selects item 4 - 1 = 3, SDI 3.
        ui.mInputAudioSourceComboBox->setCurrentIndex(
            block->mInputAudioFollowVideo ? 0 : block->mInputAudioSDISource + 1);
        ui.mInputAudioChannelComboBox->setCurrentIndex(block->mInputAudioChannelSource);
        ShowAudioOffset(*mAudioOffset, block->mOutputAudioDelay);
    }
    // This runs outside the block check, so the controls are also disabled when no converter is
    // connected or its config is not enabled.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

bool Pav4kPlusPanel::FpgaVersionIsValid()
{
    // While a job or a discovery owns the link nothing is read: the version
    // is not known yet, and the reload goes on.
    const CCmdEngine* engine = Engine();
    if (!engine)
        return false;
    uint8 major = 0;
    uint8 minor = 0;
    bool read = false;
    // The revision of each FPGA in turn, the last one read counting.
    for (const auto& [id, fpga] : engine->mModuleType.mFPGAs)
    {
        uint8 fpgaMajor = 0;
        uint8 fpgaMinor = 0;
        // A failed read ends the loop. If it is the first, read stays false and no version counts
        // as valid, so the reloading goes on.
        if (engine->mProtocol.ReadFPGAFirmwareRevision(InterfaceDefinition(fpga.mInterfaceID),
                                                       uint8(fpga.mDeviceID),
                                                       uint16(fpga.mFirmware.mVersionStartAddress),
                                                       fpgaMajor, fpgaMinor) != CCommProtocol::kOK)
            break;
        major = fpgaMajor;
        minor = fpgaMinor;
        read = true;
    }
    // The sum wraps at a byte: 2.5 gives 7 and passes, 0.0 gives 0 and fails. 255.255 gives 510,
    // which wraps to 254 and would pass, hence its separate test.
    const uint8 sum = uint8(major + minor);
    return read && sum != 0 && sum != 255 && !(major == 255 && minor == 255);
}

void Pav4kPlusPanel::ReloadAfterUpdate()
{
    // The state may have changed in the second since the refresh, so it is checked again. A reload
    // skipped here is not queued; a flag that is still set makes the next refresh start the timer
    // again.
    if (IsConnected() && !IsUpdateInProgress() && !IsJobRunning())
        ReloadDevice();
}

void Pav4kPlusPanel::SetEnableState(bool enable, bool show)
{
    Ui_Pav4kPlusUi& ui = *mUi;
    // The lists shared by the 4K panels are extended with this model's own widgets. A new control
    // or status label has to be in one of them for this method to enable or hide it with the
    // others.
    std::vector<QWidget*> controls = Shared4kControlsOf(ui);
    controls.insert(controls.end(), {ui.mOutputUHDFrameSpecComboBox, ui.mInputAudioChannelComboBox,
                                     ui.mMetadataComboBox, ui.mGamutBT2020Button,
                                     ui.mGamutDCIP3Button, ui.mGamutB709Button, ui.mGamutReset});
    std::vector<QWidget*> labels = Shared4kStatusLabelsOf(ui);
    const std::vector<QWidget*> hdr = HdrStatusLabelsOf(ui);
    labels.insert(labels.end(), hdr.begin(), hdr.end());
    labels.insert(labels.end(), {ui.mImageConnectLabel, ui.mImageHdmi2kCropLabel,
                                 ui.mImagePcmAudioStatusLabel, ui.mOutputUHDFrameSpecStatusLabel,
                                 ui.mOutputWhatDroppedLabel, ui.mInputAudioChannelStatusLabel});
    // The labels need both flags, so a caller that passes show without enable cannot leave an old
    // status visible.
    SetEnableStateOf(controls, labels, enable, enable && show);
    mLeds.PutOutUnless(enable && show);
    // The HDMI line rate is for developers only.
    ui.mPav4kPlusImageHDMILineRateLabel->setVisible(enable && show && RunMode() >= kDeveloperMode);
}

// ---- the setting slots ----

void Pav4kPlusPanel::Pav4kPlusSelectVideoInRGBRange(int index)
{
    // Auto is its own bit; the range bit holds the forced range.
    StoreInTurn(&CPav4kPlus::mInputVideoRGBRange, int32(index == 2 ? 1 : 0),
                &CPav4kPlus::mInputVideoRGBRange_0x04, int32(index == 1 || index == 2 ? 0 : 1));
}

void Pav4kPlusPanel::Pav4kPlusSelectOutputUHDFrameSpec(int index)
{
    // The list items stand in the order of the block's codes, so the index is stored unchanged: 0
    // Auto, 1 HDMI 1.4, 2 HDMI 2.0.
    StoreAndWrite(&CPav4kPlus::mOutputUHDFrameSpec, index);
}

// Item 3 stores follow video off and source 2, which is SDI 3. Item 0 stores follow video on and
// source 0, as index - 1 would give -1, outside the range 0 to 3.
void Pav4kPlusPanel::Pav4kPlusSelectInputAudioSource(int index)
{
    // Follow video first, then the SDI input.
    StoreInTurn(&CPav4kPlus::mInputAudioFollowVideo, index == 0, &CPav4kPlus::mInputAudioSDISource,
                int32(index == 0 ? 0 : index - 1));
}

void Pav4kPlusPanel::Pav4kPlusSelectInputAudioChannelSource(int index)
{
    // The index is the code here as well, and UpdateUi shows the field without translation: 0 for
    // channels 1-8, 1 for channels 9-16.
    StoreAndWrite(&CPav4kPlus::mInputAudioChannelSource, index);
}

void Pav4kPlusPanel::UpdatePushButtonChanged()
{
    // What waits for its pause goes first: the refresh after it would find
    // the FPGA answering and end the reload before the update began.
    FlushPendingWrites();
    // The panel's copy is set even when no block is connected. Both copies are in place before the
    // base class handles the button, so a refresh during the update already finds the request.
    mReloadAfterUpdate = true;
    if (CPav4kPlus* block = ConnectedBlock())
    {
        block->mReloadAfterUpdate = true;
        Write(*block, kStored | kOwnWrite);
    }
    ModelPanel::UpdatePushButtonChanged();
}

void Pav4kPlusPanel::TerminateUi()
{
    Panel4k::TerminateUi();
    // The pointer is null until InitUi has run. A write left pending would otherwise fire after
    // the shutdown and start the config write again.
    if (mGamutWrite)
        mGamutWrite->Cancel();
}

// ---- the pending writes ----

void Pav4kPlusPanel::Pav4kPlusStartConfigTimer()
{
    StartConfigWrite();
}

bool Pav4kPlusPanel::Pav4kPlusUpdateConfig(unsigned own)
{
    return StoreConfig(own);
}

// ---- the HDR Metadata page ----

MetadataEdits Pav4kPlusPanel::Edits() const
{
    return MetadataEditsOf(*mUi);
}

void Pav4kPlusPanel::Pav4kPlusSelectGamut(int id)
{
    // Checked before the edits are touched, so a button pressed without a converter leaves the
    // typed values alone.
    if (!ConnectedBlock())
        return;
    // The preset only fills the edits; the values then take the same path into the block as typed
    // ones.
    FillGamutButtonEdits(Edits(), id);
    Pav4kPlusCalculateGamutValues();
}

bool Pav4kPlusPanel::Pav4kPlusSetGamut()
{
    return Pav4kPlusCalculateGamutValues();
}

void Pav4kPlusPanel::Pav4kPlusSetGamutTimer()
{
    // Typing does not write by itself. It starts the pause, and when that ends Pav4kPlusSetGamut
    // reads whatever the edits then hold.
    if (ConnectedBlock())
        mGamutWrite->Start();
}

bool Pav4kPlusPanel::Pav4kPlusCalculateGamutValues()
{
    CPav4kPlus* block = ConnectedBlock();
    // Without a block there is nothing to write, and true reports that as done rather than refused
    // to the pending write that called.
    if (!block)
        return true;
    // The edits go into the block first, since the live write and the saved gamut texts are both
    // taken from it. The config write is started even if the live write was refused; the result
    // returned is the live write's alone.
    StoreMetadataValues(*block, Edits());
    const bool taken = Write(*block, kLive);
    SaveGamutFromChromaticities(*block);
    Pav4kPlusStartConfigTimer();
    return taken;
}

void Pav4kPlusPanel::Pav4kPlusSelectWcgOnOff(int index)
{
    // Auto, BT.709 (3), BT.2020 (4).
    int colorimetry = index;
    if (index == 1)
        colorimetry = 3;
    else if (index == 2)
        colorimetry = 4;
    else if (index > 4)
        colorimetry = index + 1;
    // The code is captured by value, so the change does not depend on a local variable of this
    // slot.
    RunKept([colorimetry](CPav4kPlus& block) { block.mColorimetry = colorimetry; });
}

void Pav4kPlusPanel::Pav4kPlusSelectEotfMode(int index)
{
    // Mode and EOTF are set in one change, so that no write can carry a forced HDR mode together
    // with the EOTF of the previous choice.
    RunKept(
        [index](CPav4kPlus& block)
        {
            if (!StoreEotfChoice(block, index))
            {
                // Past the list: forced HDR with the code one below the item's number.
                block.mHdrMode = 2;
                // For example, an unlisted item 6 stores code 5.
                block.mEotf = index - 1;
            }
        });
}

void Pav4kPlusPanel::Pav4kPlusSelectMetadataSrc(int index)
{
    // The first step sets the source and stores the block; the second changes nothing and stores
    // it again. Only the second asks for a refresh, so the window is not refreshed from the state
    // between the two writes.
    CPav4kPlus* block = ConnectedBlock();
    if (!block)
        return;
    // The converter takes the source on the second of two writes of it.
    mConfigWrite->RunSteps(*block,
                           {{[block, index] { block->mHdrMetaSource = index; },
                             [this, block](unsigned own) { return Write(*block, kStored | own); }},
                            {[] {}, [this, block](unsigned own)
                             { return Write(*block, kStored | kThenRefresh | own); }}});
}

void Pav4kPlusPanel::Pav4kPlusGamutSetDisabled(bool readOnly)
{
    // Only the chromaticity edits are locked; the luminance edits stay editable. Read-only stops
    // typing but not setText, so UpdateUi and the gamut buttons can still fill them.
    for (QLineEdit* edit : Edits().chromaticity)
        edit->setReadOnly(readOnly);
}

void Pav4kPlusPanel::Pav4kPlusSetGamutLoadPresets()
{
    CPav4kPlus* block = ConnectedBlock();
    if (!block)
        return;
    // The block's luminances must reach the edits first, because the calculation reads all the
    // metadata edits back into the block. Without this step the old texts would overwrite the
    // values just loaded.
    ShowMetadataLuminances(*block, Edits());
    Pav4kPlusCalculateGamutValues();
}

void Pav4kPlusPanel::Pav4kPlusTurnHDROnTimer()
{
    if (CPav4kPlus* block = ConnectedBlock())
    {
        block->mHdrEnabled = true;
        Write(*block, kStored);
    }
}

// ---- status ----

CCmdEngine::ResultCode Pav4kPlusPanel::LoadRegisters(const CCmdEngine&)
{
    const CCmdEngine::ResultCode result = LoadRegisterImage(RegisterRunsOf(0, 255, 32));
    // Remembered as well as returned, because UpdateStatusUi runs later without this result. The
    // next successful load clears it.
    mLastLoadFailed = result != CCmdEngine::kOk;
    return result;
}

void Pav4kPlusPanel::UpdateStatusUi()
{
    // On an early return the labels keep the text they last had; hiding them is the task of
    // SetEnableState.
    CPav4kPlus* block = ConnectedBlock();
    // Registers that did not arrive read 0xFF: nothing is shown from them.
    if (!block || !ConfigEnabled() || mLastLoadFailed)
        return;
    Ui_Pav4kPlusUi& ui = *mUi;
    // Parsing has to come before the decoding, which reads the status fields of the block and not
    // the register cache.
    block->ParseHardwareStatusRegisters(RegisterCache());
    Pav4kPlusSelects selects;
    // These three choices are taken from the lists as displayed; the other settings the decoder
    // compares come from the block.
    selects.inputRange = ui.mInputRGBRangeComboBox->currentIndex();
    selects.hdmiMode = ui.mOutputUHDFrameSpecComboBox->currentIndex();
    selects.outputBitDepth = ui.mOutputBitDepthComboBox->currentIndex();
    const Pav4kPlusStatusView view =
        DecodePav4kPlusStatus(*block, selects, RunMode() >= kDeveloperMode);

    PaintInputStatus(ui, view, &PaintStatusText);
    // The order matters: entry n receives the text of SDI input n + 1.
    QLabel* const hdr[4] = {ui.mImageSdiIn1HdrLabel, ui.mImageSdiIn2HdrLabel,
                            ui.mImageSdiIn3HdrLabel, ui.mImageSdiIn4HdrLabel};
    for (int n = 0; n < 4; ++n)
        PaintStatusText(hdr[n], view.sdiHdr[size_t(n)]);
    PaintStatusText(ui.mOutputUHDFrameSpecStatusLabel, view.hdmiMode);
    PaintStatusText(ui.mOutputColorSpaceStatusLabel, view.outColorSpace);
    PaintStatusText(ui.mOutputBitDepthStatusLabel, view.outBitDepth);
    PaintStatusText(ui.mMetadataStatusLabel, view.metadata);
    PaintStatusText(ui.mColorimetryStatusLabel, view.colorimetry);
    PaintStatusText(ui.mSdrHdrStatusLabel, view.sdrHdr);
    PaintStatusText(ui.mImageHdmiHdrStatusLabel, view.pictureHdr);
    // The line rate is painted only in developer mode, the same condition under which
    // SetEnableState makes its label visible.
    if (view.lineRateShown)
        PaintStatusText(ui.mPav4kPlusImageHDMILineRateLabel, view.lineRate);
    PaintStatusText(ui.mOutputWhatDroppedLabel, view.whatDropped);
    PaintStatusText(ui.mOutputColorRangeStatusLabel, view.outColorRange);
    PaintStatusText(ui.mOutputProtocolStatusLabel, view.outProtocol);
    PaintStatusText(ui.mImagePcmAudioStatusLabel, view.pcmAudio);
    PaintStatusText(ui.mOutput2kCenterCutStatusLabel, view.outCrop);
    PaintStatusText(ui.mInputAudioSourceStatusLabel, view.audioInput);
    PaintStatusText(ui.mInputAudioChannelStatusLabel, view.audioChannelGroup);
    PaintStatusText(ui.mOutputAudioChannelsStatusLabel, view.audioChannels);

    PaintSdiQuadImage(SdiQuadImageLabelsOf(ui), view, &PaintStatusText);

    PaintHdmiFormatLine(ui, view, &PaintStatusText);
    PaintStatusText(ui.mImageHdmiBitDepthLabel, view.hdmiBitDepth);
    PaintStatusText(ui.mImageHdmiOutColorSpaceLabel, view.hdmiColorSpace);
    // The colour range only has a meaning for an RGB output, so the picture's label is hidden for
    // the YCbCr formats.
    ui.mImageHdmiOutColorRangeLabel->setVisible(view.hdmiColorRangeShown);
    PaintStatusText(ui.mImageHdmiOutColorRangeLabel, view.hdmiColorRange);
    PaintStatusText(ui.mImageHdmi2kCropLabel, view.crop);
    PaintStatusText(ui.mImageHdmiOutAudioChLabel, view.audio);

    if (IsDebugPageShown(mPav4kPlusDebugTabIndex))
        UpdateDebugTabPav4kPlus(false);
}

// ---- the Debug page ----

void Pav4kPlusPanel::Pav4kPlusDebugUpdatePushButtonChanged()
{
    // The button passes true to have the text rebuilt, while the periodic status update passes
    // false.
    UpdateDebugTabPav4kPlus(true);
}

void Pav4kPlusPanel::UpdateDebugTabPav4kPlus(bool refreshText)
{
    ShowDebugPage(mUi->mFpgaVersionData, mUi->mPav4kPlusDebugTextEdit, refreshText);
}

QString Pav4kPlusPanel::RegisterDumpText(const uint8* registers, const QString& dateLine)
{
    // The registers pointer must cover 256 bytes. Numbers are hexadecimal without prefix or
    // padding, so register 10 holding 255 becomes "Register:,a,ff".
    QString text = dateLine + QLatin1Char('\n');
    for (int reg = 0; reg < 256; ++reg)
        text += QStringLiteral("Register:,%1,%2\n")
                    .arg(QString::number(reg, 16), QString::number(registers[reg], 16));
    return text;
}

void Pav4kPlusPanel::Pav4kPlusDebugRegisterDumpPressed()
{
    // ctime returns a static buffer that the next call overwrites, so its text is copied into a
    // QString at once.
    const std::time_t now = std::time(nullptr);
    // ctime's text ends in its own line end.
    const QString date = QString::fromLatin1(std::ctime(&now));
    const QByteArray bytes = RegisterDumpText(RegisterCache(), date).toLatin1();
    const QString path = QDir(WorkFolderPath()).filePath(QLatin1String(kRegisterDumpName));
    QString error;
    if (!MakeWorkFolder())
        error = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(WorkFolderPath()));
    else if (WriteFileWhole(path, bytes, &error) != kFileWriteOk && error.isEmpty())
        error = tr("unknown error");
    // An empty error stands for success, which is why a failed write without a message of its own
    // is given the text "unknown error" above.
    if (!error.isEmpty())
        ReportUnwrittenFile(path, error);
    else
        PostAppStatusMessage(
            tr("The register dump %1 was written.").arg(QDir::toNativeSeparators(path)));
}
