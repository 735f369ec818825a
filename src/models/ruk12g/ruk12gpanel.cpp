/*
 * Runs the settings and status page of one converter over a block object that holds both the
 * settings and the decoded status. A user's choice goes from a widget's signal to a handler, which
 * stores it in the block and sends it, and UpdateUi later copies the block back into the controls
 * without causing a write. Status takes the other direction: LoadRegisters fills the register
 * image, then UpdateStatusUi has the block parse the cache, decodes that into a view and paints
 * the labels. The flag mPollFailed links the two steps, so a failed read leaves the labels alone.
 * InitUi must have wired the form and made the mailbox controls before the handlers run.
 */
#include "models/ruk12g/ruk12gpanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <iterator>

#include "models/common/controltable.h"
#include "models/common/hdroverride.h"
#include "models/common/mailboxwidgetsof.h"
#include "models/common/modelimages.h"
#include "models/common/standardpanel.h"
#include "models/ruk12g/ruk12gblock.h"
#include "models/ruk12g/ruk12gstatus.h"
#include "platform/runmode.h"
#include "ui_ruk12gui.h"
#include "widgets/statuslabel.h"

namespace
{
// The lookups below bound their index by the panel's count but read the block's table, so a format
// added to one without the other must stop the build.
static_assert(std::size(CRuk12G::kEdidFormatCodes) == Ruk12GPanel::kEdidFormatCount);

constexpr const char* kDumpStem = "ruk12g";

// The audio input choices, by item.
enum AudioInput
{
    // The values 0 to 3 are also the item positions in the audio input combo box: handlers compare
    // the raw index with them and UpdateUi sets the index from them. Reordering either side alone
    // would select the wrong routing.
    kAudioHdmi,
    kAudioAnalog,
    kAudioAnalogAndHdmi,
    kAudioNone,
};

// Entry 0 is pair 1 and entry 3 is pair 4, the same numbering as mOutputAnalogAudioSrc (0 is
// channels 1+2). MuteAllButMappedPair compares the two directly, so the order here must not
// change.
bool CRuk12G::*const kPairMutes[4] = {&CRuk12G::mPair1Mute, &CRuk12G::mPair2Mute,
                                      &CRuk12G::mPair3Mute, &CRuk12G::mPair4Mute};

// True from the first muted pair on. With analog audio enabled, this is what tells analog alone
// from analog together with HDMI.
bool AnyPairMuted(const CRuk12G& block)
{
    for (bool CRuk12G::*pair : kPairMutes)
        if (block.*pair)
            return true;
    return false;
}

// A single open pair makes this false, so it holds just for the state that the None choice leaves
// behind.
bool AllPairsMuted(const CRuk12G& block)
{
    for (bool CRuk12G::*pair : kPairMutes)
        if (!(block.*pair))
            return false;
    return true;
}

// Only the pair the analog input is mapped to carries it.
void MuteAllButMappedPair(CRuk12G& block)
{
    // With source 2 (channels 5+6) pairs 1, 2 and 4 are muted and pair 3 is opened, even if it was
    // muted before. A source outside 0 to 3 matches no pair and would mute all four.
    for (int pair = 0; pair < 4; ++pair)
        block.*kPairMutes[pair] = pair != block.mOutputAnalogAudioSrc;
}

// Overwrites all four flags, including mutes set one by one on the developer's switches.
void SetAllPairMutes(CRuk12G& block, bool muted)
{
    for (bool CRuk12G::*pair : kPairMutes)
        block.*pair = muted;
}

// The block has no field for the audio input choice, so it is worked out from the four mutes and
// the analog enable. This is the reverse of what Ruk12GSelectAudioSRC stores, and the two must be
// changed together.
int AudioInputOf(const CRuk12G& block)
{
    // Tested first because silence wins: with all four pairs muted the answer is None even while
    // analog audio is enabled.
    if (AllPairsMuted(block))
        return kAudioNone;
    // Analog on with no mutes means both sources. Analog on with, say, pairs 2 to 4 muted falls
    // through to analog alone, and with analog off a partly muted block still counts as HDMI.
    if (!AnyPairMuted(block) && block.mCtrlEnableAnlgAudio)
        return kAudioAnalogAndHdmi;
    return block.mCtrlEnableAnlgAudio ? kAudioAnalog : kAudioHdmi;
}
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitRuk12gImages()
{
    // Registers the images by hand, since a linker can drop a resource's own registration when it
    // is linked from a static library.
    Q_INIT_RESOURCE(ruk12g);
}

// Turns a list position into the code the block stores: item 5 gives 19, item 8 gives 10. Item 0,
// a combo box's -1 for no selection and positions past the end all give 0, the default.
int Ruk12GPanel::EdidCodeOfIndex(int index)
{
    return index > 0 && index < kEdidFormatCount ? CRuk12G::kEdidFormatCodes[index] : 0;
}

// The reverse lookup, for showing a stored code: 10 gives item 8. A code that is not in the table,
// such as 5, shows as item 0, while the block keeps the code it had.
int Ruk12GPanel::EdidIndexOfCode(int code)
{
    // Starts at 1 because entry 0 is the default, which the fallback after the loop returns
    // anyway.
    for (int index = 1; index < kEdidFormatCount; ++index)
        if (CRuk12G::kEdidFormatCodes[index] == code)
            return index;
    return 0;
}

Ruk12GPanel::Ruk12GPanel(MainWindow& window, QWidget* container)
    : ProbedFpgaPanel(window, container), mUi(std::make_unique<Ui_Ruk12GUi>())
{
    // Both sets of images are registered before setupUi builds the form, so that resource paths
    // can already be resolved when widgets load them.
    InitModelImages();
    InitRuk12gImages();
    mUi->setupUi(container);
}

// Defined here rather than in the header because deleting the form through its unique_ptr needs
// the complete Ui_Ruk12GUi type, which this source file includes.
Ruk12GPanel::~Ruk12GPanel() = default;

void Ruk12GPanel::InitUi()
{
    Ui_Ruk12GUi& ui = *mUi;
    // The signal activated comes from a user's choice and not from setCurrentIndex, so UpdateUi
    // can move these combo boxes without starting a write. Wiring currentIndexChanged instead
    // would send settings back on every refresh that changes an item.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputRGBRangeComboBox, &Ruk12GPanel::Ruk12GSelectInputRGBRange},
            {ui.mInputPreprocComboBox, &Ruk12GPanel::Ruk12GSelectInputInputPreproc},
            {ui.mSetEDIDComboBox, &Ruk12GPanel::Ruk12GDebugEDIDSet},
            {ui.mSetEDIDAudioComboBox, &Ruk12GPanel::Ruk12GDebugEDIDAudioSet},
            {ui.mEDIDColorSpaceComboBox, &Ruk12GPanel::Ruk12GEDIDColorSpace},
            {ui.mOutputColorSpaceComboBox, &Ruk12GPanel::Ruk12GSelectOutputColorSpace},
            {ui.mOutputRGBRangeComboBox, &Ruk12GPanel::Ruk12GSelectOutputRGBRange},
            {ui.mOutput2kCenterCutComboBox, &Ruk12GPanel::Ruk12GSelectOutput2kCenterCut},
            {ui.mOutput3GSDIModeComboBox, &Ruk12GPanel::Ruk12GSelectOutput3GSDIMode},
            {ui.mOutputPtoPsFComboBox, &Ruk12GPanel::Ruk12GSelectOutputScan},
            {ui.mOutputFRCComboBox, &Ruk12GPanel::Ruk12GSelectFRC},
            {ui.mGenlockComboBox, &Ruk12GPanel::Ruk12GSelectGenlock},
            {ui.mOutputBitDepthComboBox, &Ruk12GPanel::Ruk12GSelectOutputBitDepth},
            {ui.mWcgSelectComboBox, &Ruk12GPanel::Ruk12GSelectWcgOnOff},
            {ui.mEotfSelectComboBox, &Ruk12GPanel::Ruk12GSelectEotfMode},
            {ui.mAudioInputSelectComboBox, &Ruk12GPanel::Ruk12GSelectAudioSRC},
            {ui.mAnalogAudioChannelsComboBox, &Ruk12GPanel::Ruk12GSelectAnalogAudioChannels},
            {ui.mAudioEmbedToSDIComboBox, &Ruk12GPanel::Ruk12GSelectAudioEmbedToSDI},
            {ui.mAudioPCMAudioComboBox, &Ruk12GPanel::Ruk12GSelectPCMAudioByPass},
            {ui.mAudioPCMAudioComboBox_2, &Ruk12GPanel::Ruk12GSelectPCMAudioAutoMute},
            {ui.mInputHdmiFreezeComboBox, &Ruk12GPanel::Ruk12GSelectInputHdmiFreeze},
            {ui.mAudioMute12ComboBox, &Ruk12GPanel::Ruk12GSelectAudioMute12},
            {ui.mAudioMute34ComboBox, &Ruk12GPanel::Ruk12GSelectAudioMute34},
            {ui.mAudioMute56ComboBox, &Ruk12GPanel::Ruk12GSelectAudioMute56},
            {ui.mAudioMute78ComboBox, &Ruk12GPanel::Ruk12GSelectAudioMute78},
        });
    // Each choice checks one button: the handler runs once, for it.
    WireControls(this, &QRadioButton::toggled,
                 {
                     {ui.mAudioHDMIConvRadio1, &Ruk12GPanel::Ruk12GSelectAudioPassthru},
                     {ui.mAudioHDMIConvRadio2, &Ruk12GPanel::Ruk12GSelectAudioPassthru},
                 });

    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mRuk12GDebugUpdatePushButton, &Ruk12GPanel::Ruk12GDebugUpdatePushButtonChanged},
            {ui.mRuk12GDebugDumpHtml, &Ruk12GPanel::Ruk12GDebugDumpHtml},
            {ui.mRuk12GDebugDumpTxt, &Ruk12GPanel::Ruk12GDebugDumpTxt},
            {ui.mRuk12GDebugFpgaUpdate, &Ruk12GPanel::Ruk12GDebugFpgaUpdate},
            {ui.mResetDiagnosticsButton, &Ruk12GPanel::Ruk12GDebugResetLatch},
        });

    // SetEnableState tests this pointer before using it, but UpdatePushButtonChanged does not, so
    // it has to be set before an update can be started.
    mMailbox = NewMailboxControls(MailboxWidgetsOf(ui));

    // The page the user left this panel on is not restored.
    InitCommonUi(CommonWidgetsOf(ui), kTrackTab);
    // Every page change refreshes the panel from the block last read.
    connect(ui.mGroupBox, &QTabWidget::currentChanged, this, [this] { UpdateUi(); });

    // The scan choice is never sent to the converter, so its row stays out of sight; UpdateUi
    // hides it again on each refresh.
    ui.mInputScanLabel->hide();
    ui.mInputScanComboBox->hide();
    ui.mInputScanStatusLabel->hide();
    // Both developer pages go below developer mode; Debug 2 follows Debug.
    DebugPage debug;
    // Gathers the widgets that the shared debug page code works on; the dumps and the FPGA update
    // further down go through that code.
    debug.mPage = ui.mRuk12GDebugTab;
    debug.mFpgaVersion = ui.mFpgaVersionData;
    debug.mText = ui.mRuk12GDebugTextEdit;
    debug.mPacketSize = ui.mTunePacketSize;
    InitDebugPage(debug, QLatin1String(kDumpStem));
    ApplyDebugPageRule(ui.mRuk12GDebugTab2);
    // Registers the lock light with the group that SetEnableState puts out when nothing current is
    // known. Its picture comes from Paint.
    mLeds.Add({ui.mImageLockLight});
    // The converter reports neither the EDID it offers nor the genlock.
    ui.mInputEDIDStatusLabel->hide();
    ui.mInputEDIDAudioStatusLabel->hide();
    ui.mGenlockStatusLabel->hide();
    // The freeze warning is the developer's: only their status pass shows it.
    if (RunMode() < kDeveloperMode)
        ui.mImageHdmiFreezeLabel->hide();
}

// The gate for changes: null while disconnected, during an update or while a job runs. Handlers
// that call it must test the result, and they return without storing the choice when it is null.
// Code that just shows or parses values takes Block<CRuk12G>() instead, which is not held back by
// an update or job.
CRuk12G* Ruk12GPanel::WritableBlock() const
{
    if (!IsConnected() || IsUpdateInProgress() || IsJobRunning())
        return nullptr;
    return Block<CRuk12G>();
}

CProbedFpgaBlock* Ruk12GPanel::FpgaBlock() const
{
    // Gives the shared code the block under the same conditions as the handlers, so it gets null
    // whenever a write from here would be refused.
    return WritableBlock();
}

// Copies the block's settings into the controls. It reads the block last held and starts no
// register read of its own, and without a connection or an enabled configuration the controls keep
// their former values and are just switched off.
void Ruk12GPanel::UpdateUi()
{
    UpdateCommonPanes();
    Ui_Ruk12GUi& ui = *mUi;
    CRuk12G* block = Block<CRuk12G>();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    if (block && IsConnected() && ConfigEnabled())
    {
        // For most rows the stored value is the item index itself, so the form's items must stay
        // in the order of the codes. The EDID format, colorimetry and EOTF rows are translated,
        // because their codes do not run in item order or because two fields make up one choice.
        const std::pair<QComboBox*, int> combos[] = {
            {ui.mInputRGBRangeComboBox, block->mInCtrlColorRange},
            {ui.mInputPreprocComboBox, block->mInPpc ? 1 : 0},
            {ui.mOutputColorSpaceComboBox, block->mOutCtrlSampStr},
            {ui.mOutputRGBRangeComboBox, block->mOutCtrlColorRange},
            {ui.mOutput2kCenterCutComboBox, block->mOutCtrl4k2kCrop},
            {ui.mGenlockComboBox, block->mOutCtrlFreeRun},
            {ui.mOutputBitDepthComboBox, block->mOutCtrlBitDepth},
            {ui.mOutput3GSDIModeComboBox, block->mOutCtrlSdiLevelB},
            {ui.mOutputPtoPsFComboBox, block->mOutCtrlPsF},
            {ui.mOutputFRCComboBox, block->mFrc},
            {ui.mAudioPCMAudioComboBox, block->mAudioNONPCMPass},
            {ui.mAudioPCMAudioComboBox_2, block->mAudioPCMUnsupported},
            {ui.mAudioEmbedToSDIComboBox, block->mOutCtrlAudGroupSel},
            {ui.mAnalogAudioChannelsComboBox, block->mOutputAnalogAudioSrc},
            {ui.mSetEDIDAudioComboBox, block->mOutCtrlEDIDAudOverride},
            {ui.mEDIDColorSpaceComboBox, block->mEdidSampStr},
            {ui.mSetEDIDComboBox, EdidIndexOfCode(block->mOutCtrlEDIDOverride)},
            // The developer's switches show the converter's state too: the
            // audio input choice changes the pair mutes.
            {ui.mInputHdmiFreezeComboBox, block->mInputHdmiFreeze ? 1 : 0},
            {ui.mAudioMute12ComboBox, block->mPair1Mute ? 1 : 0},
            {ui.mAudioMute34ComboBox, block->mPair2Mute ? 1 : 0},
            {ui.mAudioMute56ComboBox, block->mPair3Mute ? 1 : 0},
            {ui.mAudioMute78ComboBox, block->mPair4Mute ? 1 : 0},
            {ui.mWcgSelectComboBox, ColorimetryIndexOf(block->mColorimetry)},
            {ui.mEotfSelectComboBox, EotfIndexOf(block->mHdrMode, block->mEotf)},
        };
        // Untouched boxes are skipped, so a refresh changes a box just where the block and the
        // screen differ.
        for (const auto& [combo, index] : combos)
            if (combo->currentIndex() != index)
                combo->setCurrentIndex(index);

        // Checking a radio button emits toggled: a refresh never writes.
        QRadioButton* conversion = block->mCtrlBypassAudSampleRateConvert ? ui.mAudioHDMIConvRadio2
                                                                          : ui.mAudioHDMIConvRadio1;
        if (!conversion->isChecked())
        {
            // Both buttons are blocked because a change of choice makes two of them emit: one as
            // it is checked, the other as it is unchecked. The blockers end with this scope, after
            // which the user's clicks are heard again.
            const QSignalBlocker convert(ui.mAudioHDMIConvRadio1);
            const QSignalBlocker pass(ui.mAudioHDMIConvRadio2);
            conversion->setChecked(true);
        }

        // Worked out again on every refresh, so switching single pair mutes can move this box too:
        // muting all four pairs makes it show None.
        const int audioInput = AudioInputOf(*block);
        ui.mAudioInputSelectComboBox->setCurrentIndex(audioInput);
        // Follows from the mutes and the analog enable, so it is recomputed here along with the
        // box rather than set by the handlers.
        block->mAudioInputHdmiOnly = audioInput == kAudioHdmi;
    }
    ui.mInputScanLabel->hide();
    ui.mInputScanComboBox->hide();
    ui.mInputScanStatusLabel->hide();
    // The arguments are ignored; the function asks for the connection and configuration state
    // itself.
    SetEnableState(false, false);
    SetOfflineNoteHidden(true);
}

void Ruk12GPanel::SetEnableState(bool, bool)
{
    // Not by the caller's word: the controls stay on while a firmware update
    // starts (the writes wait for its end). They and the status go off only
    // while nothing of the converter is current.
    const bool current = IsConnected() && ConfigEnabled();
    const Ui_Ruk12GUi& ui = *mUi;
    // The first list holds the controls, the second the status labels. Both get the same condition
    // here, but they are separate arguments, so a new widget must go into the list that fits it.
    SetEnableStateOf({ui.mInputRGBRangeComboBox,       ui.mInputPreprocComboBox,
                      ui.mInputScanComboBox,           ui.mInputHdmiFreezeComboBox,
                      ui.mOutputColorSpaceComboBox,    ui.mOutputRGBRangeComboBox,
                      ui.mOutput2kCenterCutComboBox,   ui.mOutput3GSDIModeComboBox,
                      ui.mOutputPtoPsFComboBox,        ui.mOutputFRCComboBox,
                      ui.mOutputBitDepthComboBox,      ui.mGenlockComboBox,
                      ui.mWcgSelectComboBox,           ui.mEotfSelectComboBox,
                      ui.mAudioInputSelectComboBox,    ui.mAudioEmbedToSDIComboBox,
                      ui.mAnalogAudioChannelsComboBox, ui.mAudioPCMAudioComboBox,
                      ui.mAudioPCMAudioComboBox_2,     ui.mAudioHDMIConvRadio1,
                      ui.mAudioHDMIConvRadio2,         ui.mSetEDIDComboBox,
                      ui.mSetEDIDAudioComboBox,        ui.mEDIDColorSpaceComboBox,
                      ui.mAudioMute12ComboBox,         ui.mAudioMute34ComboBox,
                      ui.mAudioMute56ComboBox,         ui.mAudioMute78ComboBox,
                      ui.mResetDiagnosticsButton},
                     {ui.mImageHdmiInProtocolLabel,
                      ui.mImageHdmiInFormatLabel,
                      ui.mImageHdmiInColorSpaceLabel,
                      ui.mImageHdmiInBitDepthLabel,
                      ui.mImageHdmiInColorRangeLabel,
                      ui.mInputRGBRangeStatusLabel,
                      ui.mOutSDI1FormatStatusLabel,
                      ui.mOutSDI2FormatStatusLabel,
                      ui.mOutSFP2FormatStatusLabel,
                      ui.mOutSDI1RateLevelStatusLabel,
                      ui.mOutSDI2RateLevelStatusLabel,
                      ui.mOutSFP2RateLevelStatusLabel,
                      ui.mImageSdiOut1HdrLabel,
                      ui.mImageSdiOut2HdrLabel,
                      ui.mImageSdiOut3HdrLabel,
                      ui.mOutputColorSpaceStatusLabel,
                      ui.mOutputBitDepthStatusLabel,
                      ui.mOutputRGBRangeStatusLabel,
                      ui.mOutput2kCenterCutStatusLabel,
                      ui.mOutput3GSDIModeStatusLabel,
                      ui.mOutputPtoPsFStatusLabel,
                      ui.mEotfStatTag,
                      ui.mExtColorStatTag,
                      ui.mImagePcmAudioStatusLabel,
                      ui.mImagePcmAudioOutStatusLabel,
                      ui.mImagePcmAudioOutStatusLabel_2,
                      ui.mAudioNonPCMProcessingStatusLabel,
                      ui.mAudioPCMUnsupportedStatusLabel,
                      ui.mHdrStatusStatTag,
                      ui.mImageHdrInStatusLabel,
                      ui.mDigitalPrimariesX0StatTag,
                      ui.mDigitalPrimariesY0StatTag,
                      ui.mDigitalPrimariesX1StatTag,
                      ui.mDigitalPrimariesY1StatTag,
                      ui.mDigitalPrimariesX2StatTag,
                      ui.mDigitalPrimariesY2StatTag,
                      ui.mWhitePointXStatTag,
                      ui.mWhitePointYStatTag,
                      ui.mMaxDispMastLumStatTag,
                      ui.mMinDispMastLumStatTag,
                      ui.mMaxCllStatTag,
                      ui.mMaxFallStatTag,
                      ui.mInputHdmiFreezeStatusLabel,
                      ui.m5DetLabel_2,
                      ui.mEdidReadLabel_2,
                      ui.mLossOfLockLabel_2,
                      ui.mDriverHpd2Label_2,
                      ui.mDriverHpd1Label_2,
                      ui.mDeciderHpdLabel_2,
                      ui.mDeciderDdrLabel_2},
                     current, current);
    // Kept out of the status list because this label is shown by a condition of its own, the
    // frozen input, which UpdateStatusUi applies. Here it can just be taken away.
    HideWarningsUnless({ui.mImageHdmiFreezeLabel}, current);
    mLeds.PutOutUnless(current);
    if (mMailbox)
        mMailbox->SetEnabled(current);
    // The line rate depends on the run mode as well as on current data, so its visibility is set
    // here instead of through the lists above.
    ui.mRuk12GImageHDMILineRateLabel->setVisible(current && RunMode() > kManufacturingMode);
}

// The polling half of the status path. It fills the register image and touches no widget;
// UpdateStatusUi does the showing.
CCmdEngine::ResultCode Ruk12GPanel::LoadRegisters(const CCmdEngine& engine)
{
    // Cleared before the early return, so a tick that reads nothing because of probing does not
    // count as a failure, and the status pass may still show the image already held.
    mPollFailed = false;
    CRuk12G* block = Block<CRuk12G>();
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!block || !FpgaStatusReadable(*block, engine.mProtocol))
        return CCmdEngine::kOk;
    // A failed run keeps the last whole image, and the status stays as shown.
    const CCmdEngine::ResultCode result =
        StatusImage().Load(RegisterRunsOf(0, 255, 32), CStatusImage::kAllOrNothing);
    // UpdateStatusUi checks this flag and leaves the labels alone after a failure, while the
    // caller gets the engine's code itself.
    mPollFailed = result != CCmdEngine::kOk;
    return result;
}

// The showing half of the status path. The steps depend on their order: the registers are parsed
// into the block first, and the developer rows, the decoded view and the debug page then read the
// block's fields.
void Ruk12GPanel::UpdateStatusUi()
{
    CRuk12G* block = Block<CRuk12G>();
    if (!block || !IsConnected() || !ConfigEnabled() || mPollFailed)
        return;
    Ui_Ruk12GUi& ui = *mUi;
    // Has to come before everything below, or the labels would show the values of the previous
    // pass.
    block->ParseHardwareStatusRegisters(RegisterCache());
    const bool developer = RunMode() >= kDeveloperMode;
    if (developer && !IsUpdateInProgress())
    {
        const bool frozen = block->mHdmiInFrozen;
        PaintStatusRows({
            {ui.mInputHdmiFreezeStatusLabel, frozen ? QStringLiteral("On") : QStringLiteral("Off")},
            {ui.mDieTempVal, QStringLiteral("%1 C").arg(block->mDieTemperature)},
        });
        // The warning over the picture shows only while the input is frozen.
        if (frozen)
            PaintStatus(ui.mImageHdmiFreezeLabel, QStringLiteral("HDMI FROZEN!"), kStatusDarkRed);
        // Outside the condition above, so that the warning also disappears once the input is no
        // longer frozen.
        ui.mImageHdmiFreezeLabel->setVisible(frozen);
    }
    // The check at the top has already established the connection and the enabled configuration,
    // so this call turns the controls and status labels on before they are painted.
    SetEnableState(false, false);
    SetOfflineNoteHidden(true);
    // Decoding yields a plain view without widgets and Paint does the drawing, so the wording of a
    // status is changed in the decoder and its place on the form in Paint.
    Paint(DecodeRuk12GStatus(*block, developer));
    // Refreshes the debug page without asking for its text, which is left to the Update button.
    if (IsDebugPageShown(DebugPageIndex()))
        UpdateDebugTabRuk12G(false);
}

void Ruk12GPanel::Paint(const CRuk12GStatusView& v)
{
    const Ui_Ruk12GUi& ui = *mUi;
    // The pairs hold references into the view, not copies, so an entry must name a StatusText that
    // lives in it; a converted value would be a temporary that is gone before the loop. Array
    // positions carry meaning: outputs 0, 1 and 2 are SDI 1, SDI 2 and SFP 2, and the
    // chromaticities run X0, Y0, X1, Y1, X2, Y2, then white point X and Y.
    const std::pair<QLabel*, const StatusText&> labels[] = {
        {ui.mImageHdmiInProtocolLabel, v.mInProtocol},
        {ui.mImageHdmiInFormatLabel, v.mInFormat},
        {ui.mImageHdmiInColorSpaceLabel, v.mInColorSpace},
        {ui.mImageHdmiInBitDepthLabel, v.mInBitDepth},
        {ui.mImageHdmiInColorRangeLabel, v.mInColorRange},
        {ui.mInputRGBRangeStatusLabel, v.mInRangeStatus},
        {ui.mRuk12GImageHDMILineRateLabel, v.mInLineRate},
        {ui.mOutSDI1FormatStatusLabel, v.mOutFormat[0]},
        {ui.mOutSDI2FormatStatusLabel, v.mOutFormat[1]},
        {ui.mOutSFP2FormatStatusLabel, v.mOutFormat[2]},
        {ui.mOutSDI1RateLevelStatusLabel, v.mOutColorDepth[0]},
        {ui.mOutSDI2RateLevelStatusLabel, v.mOutColorDepth[1]},
        {ui.mOutSFP2RateLevelStatusLabel, v.mOutColorDepth[2]},
        {ui.mImageSdiOut1HdrLabel, v.mOutHdr[0]},
        {ui.mImageSdiOut2HdrLabel, v.mOutHdr[1]},
        {ui.mImageSdiOut3HdrLabel, v.mOutHdr[2]},
        {ui.mOutputColorSpaceStatusLabel, v.mOutColorSpace},
        {ui.mOutputBitDepthStatusLabel, v.mOutBitDepth},
        {ui.mOutputRGBRangeStatusLabel, v.mOutRange},
        {ui.mOutput2kCenterCutStatusLabel, v.mOutCrop},
        {ui.mOutput3GSDIModeStatusLabel, v.mOut3gMode},
        {ui.mOutputPtoPsFStatusLabel, v.mOutPsf},
        {ui.mEotfStatTag, v.mEotfStatus},
        {ui.mExtColorStatTag, v.mColorimetryStatus},
        {ui.mImagePcmAudioStatusLabel, v.mAudioIn},
        {ui.mImagePcmAudioOutStatusLabel, v.mAudioOut},
        {ui.mImagePcmAudioOutStatusLabel_2, v.mAudioOut2},
        {ui.mAudioNonPCMProcessingStatusLabel, v.mAudioProc},
        {ui.mAudioPCMUnsupportedStatusLabel, v.mAudioUnsup},
        {ui.mHdrStatusStatTag, v.mHdrDetected},
        {ui.mImageHdrInStatusLabel, v.mHdrIn},
        {ui.mDigitalPrimariesX0StatTag, v.mChromaticities[0]},
        {ui.mDigitalPrimariesY0StatTag, v.mChromaticities[1]},
        {ui.mDigitalPrimariesX1StatTag, v.mChromaticities[2]},
        {ui.mDigitalPrimariesY1StatTag, v.mChromaticities[3]},
        {ui.mDigitalPrimariesX2StatTag, v.mChromaticities[4]},
        {ui.mDigitalPrimariesY2StatTag, v.mChromaticities[5]},
        {ui.mWhitePointXStatTag, v.mChromaticities[6]},
        {ui.mWhitePointYStatTag, v.mChromaticities[7]},
        {ui.m5DetLabel_2, v.mLatch[0]},
        {ui.mEdidReadLabel_2, v.mLatch[1]},
        {ui.mLossOfLockLabel_2, v.mLatch[2]},
        {ui.mDriverHpd2Label_2, v.mLatch[3]},
        {ui.mDriverHpd1Label_2, v.mLatch[4]},
        {ui.mDeciderHpdLabel_2, v.mLatch[5]},
        {ui.mDeciderDdrLabel_2, v.mDdrCalibration},
    };
    for (const auto& [label, state] : labels)
        PaintStatusText(label, state);
    // These four are optional in the view. An empty one is skipped by the loop below, which means
    // the label keeps its earlier text instead of being cleared.
    const std::pair<QLabel*, const std::optional<StatusText>&> luminances[] = {
        {ui.mMaxDispMastLumStatTag, v.mMaxLum},
        {ui.mMinDispMastLumStatTag, v.mMinLum},
        {ui.mMaxCllStatTag, v.mMaxCll},
        {ui.mMaxFallStatTag, v.mMaxFall},
    };
    for (const auto& [label, state] : luminances)
        if (state)
            PaintStatusText(label, *state);
    SetPixmapIfChanged(ui.mImageLockLight, ModelImage(v.mLockLed));
}

// Prepares the panel before the shared code handles the update button: the probe is rearmed and
// the mailbox's read timer stopped, and then the base class takes over.
void Ruk12GPanel::UpdatePushButtonChanged()
{
    // The converter that comes back from the update is probed afresh.
    if (CRuk12G* block = Block<CRuk12G>())
        block->mProbe.Rearm();
    // Stopped before the base class is called, so that no timed mailbox read falls into the
    // update.
    mMailbox->ReadTimer()->stop();
    FpgaDebugPanel::UpdatePushButtonChanged();
}

// ---- settings ----

void Ruk12GPanel::Ruk12GSelectInputRGBRange(int index)
{
    // The item index is stored as the code, so the items must stand in the order the block's field
    // gives: Auto, SMPTE, full. The other handlers that pass index on unchanged rely on the same
    // match.
    StoreAndWrite(&CRuk12G::mInCtrlColorRange, index);
}

void Ruk12GPanel::Ruk12GSelectInputInputPreproc(int index)
{
    StoreAndWrite(&CRuk12G::mInPpc, index != 0);
}

void Ruk12GPanel::Ruk12GDebugEDIDSet(int index)
{
    // Stores the format's code, not its position: choosing item 8 stores 10, and UpdateUi finds
    // item 8 again through EdidIndexOfCode.
    StoreAndWrite(&CRuk12G::mOutCtrlEDIDOverride, EdidCodeOfIndex(index));
}

void Ruk12GPanel::Ruk12GDebugEDIDAudioSet(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlEDIDAudOverride, index);
}

void Ruk12GPanel::Ruk12GEDIDColorSpace(int index)
{
    // The sense is reversed from a usual switch: item 0 advertises the colour spaces and item 1
    // does not.
    StoreAndWrite(&CRuk12G::mEdidSampStr, index);
}

void Ruk12GPanel::Ruk12GSelectOutputColorSpace(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlSampStr, index);
}

void Ruk12GPanel::Ruk12GSelectOutputRGBRange(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlColorRange, index);
}

void Ruk12GPanel::Ruk12GSelectOutput2kCenterCut(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrl4k2kCrop, index);
}

void Ruk12GPanel::Ruk12GSelectOutput3GSDIMode(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlSdiLevelB, index);
}

void Ruk12GPanel::Ruk12GSelectOutputScan(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlPsF, index);
}

void Ruk12GPanel::Ruk12GSelectFRC(int index)
{
    StoreAndWrite(&CRuk12G::mFrc, index);
}

void Ruk12GPanel::Ruk12GSelectGenlock(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlFreeRun, index);
}

void Ruk12GPanel::Ruk12GSelectOutputBitDepth(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlBitDepth, index);
}

void Ruk12GPanel::Ruk12GSelectWcgOnOff(int index)
{
    // The codes are 0, 3 and 4, with a gap that list positions do not have, so the index is
    // translated here and turned back by ColorimetryIndexOf in UpdateUi.
    StoreAndWrite(&CRuk12G::mColorimetry, ColorimetryCodeOf(index));
}

void Ruk12GPanel::Ruk12GSelectEotfMode(int index)
{
    // One choice here covers two fields, mHdrMode and mEotf, which StoreAndWrite with its single
    // member cannot set. When StoreEotfChoice returns false, nothing is sent.
    CRuk12G* block = WritableBlock();
    if (!block || !StoreEotfChoice(*block, index))
        return;
    SetBlockAndUpdate(*block);
}

void Ruk12GPanel::Ruk12GSelectAudioSRC(int index)
{
    CRuk12G* block = WritableBlock();
    // Rejects -1 and positions past None before any field changes; otherwise such an index would
    // turn analog audio off and open all the pairs.
    if (!block || index < kAudioHdmi || index > kAudioNone)
        return;
    // Sets the enable and the mutes together, since AudioInputOf needs both. HDMI stores analog
    // off and no mutes, analog stores on with three mutes, both sources on with none, and None off
    // with four.
    block->mCtrlEnableAnlgAudio = index == kAudioAnalog || index == kAudioAnalogAndHdmi;
    if (index == kAudioAnalog)
        MuteAllButMappedPair(*block);
    else
        SetAllPairMutes(*block, index == kAudioNone);
    SetBlockAndUpdate(*block);
}

void Ruk12GPanel::Ruk12GSelectAnalogAudioChannels(int index)
{
    CRuk12G* block = WritableBlock();
    if (!block)
        return;
    // Changes the map in the block first, because MuteAllButMappedPair reads it further down.
    block->mOutputAnalogAudioSrc = index;
    // With analog audio off no pair carries it, so the new map is just stored and sent and the
    // mutes stay as they are.
    if (!block->mCtrlEnableAnlgAudio)
    {
        SetBlockAndUpdate(*block);
        return;
    }
    // The new map goes out first; then the pairs follow it (held, and the
    // change said not written, when the map was left unanswered).
    Write(*block, kStored);
    // Mutes with analog on mean that analog plays alone, so they must move with the map: going
    // from source 0 to 2 changes the muted pairs from 2, 3, 4 to 1, 2, 4. With no pair muted, HDMI
    // plays as well, and muting now would silence it.
    if (AnyPairMuted(*block))
        MuteAllButMappedPair(*block);
    Write(*block);
}

void Ruk12GPanel::Ruk12GSelectAudioEmbedToSDI(int index)
{
    StoreAndWrite(&CRuk12G::mOutCtrlAudGroupSel, index);
}

void Ruk12GPanel::Ruk12GSelectAudioPassthru(bool checked)
{
    // The button that loses the choice emits toggled as well; without this return one click would
    // write twice.
    if (!checked)
        return;
    // Radio 1 stands for conversion, so its being unchecked means pass through, the same
    // assignment UpdateUi uses when it checks a button.
    StoreAndWrite(&CRuk12G::mCtrlBypassAudSampleRateConvert,
                  !mUi->mAudioHDMIConvRadio1->isChecked());
}

void Ruk12GPanel::Ruk12GSelectPCMAudioByPass(int index)
{
    StoreAndWrite(&CRuk12G::mAudioNONPCMPass, index);
}

void Ruk12GPanel::Ruk12GSelectPCMAudioAutoMute(int index)
{
    StoreAndWrite(&CRuk12G::mAudioPCMUnsupported, index);
}

void Ruk12GPanel::Ruk12GSelectInputHdmiFreeze(int index)
{
    StoreAndWrite(&CRuk12G::mInputHdmiFreeze, index != 0);
}

void Ruk12GPanel::Ruk12GSelectAudioMute12(int index)
{
    // The mutes are shared with the audio input choice: muting this pair while analog and HDMI
    // both play makes that box read analog at the next refresh. Choosing an audio input later
    // overwrites these switches.
    StoreAndWrite(&CRuk12G::mPair1Mute, index != 0);
}

void Ruk12GPanel::Ruk12GSelectAudioMute34(int index)
{
    StoreAndWrite(&CRuk12G::mPair2Mute, index != 0);
}

void Ruk12GPanel::Ruk12GSelectAudioMute56(int index)
{
    StoreAndWrite(&CRuk12G::mPair3Mute, index != 0);
}

void Ruk12GPanel::Ruk12GSelectAudioMute78(int index)
{
    StoreAndWrite(&CRuk12G::mPair4Mute, index != 0);
}

// ---- the developer pages ----

void Ruk12GPanel::UpdateDebugTabRuk12G(bool withText)
{
    // True builds the page with its text, false refreshes what is there; the status pass uses
    // false and the Update button true.
    if (withText)
        UpdateDebugPage(QStringLiteral("DebugEdid"));
    else
        RefreshDebugPage();
    // As the last status pass decoded it.
    if (const CRuk12G* block = Block<CRuk12G>())
        mUi->mDeciderVersionData->setText(QStringLiteral("%1").arg(block->mDeciderVersion));
}

void Ruk12GPanel::Ruk12GDebugUpdatePushButtonChanged()
{
    UpdateDebugTabRuk12G(true);
}

void Ruk12GPanel::Ruk12GDebugDumpHtml()
{
    DumpDebugHtml();
}

void Ruk12GPanel::Ruk12GDebugDumpTxt()
{
    DumpDebugTxt();
}

void Ruk12GPanel::Ruk12GDebugFpgaUpdate()
{
    // The FPGA image alone, in packets of the chosen size; the probe stays
    // as it is.
    StartDebugFpgaUpdate();
}

void Ruk12GPanel::Ruk12GDebugResetLatch()
{
    CRuk12G* block = WritableBlock();
    if (!block)
        return;
    // Sends the one register write that clears the latch, not the settings block, and asks for a
    // refresh afterwards so that the latch labels can follow.
    WriteRegisters({block->LatchReset()}, kThenRefresh);
}
