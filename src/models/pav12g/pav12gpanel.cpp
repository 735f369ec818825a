/*
 * Runs the PAV-12G panel: user picks go into a CPav12G block and on to the converter, and the
 * converter's settings and status come back to the form. Simple settings go through StoreAndWrite;
 * the audio offset, the metadata and the HDR overrides go through mConfigWrite, which follows a
 * first write with a delayed stored one. UpdateUi shows the settings, while LoadRegisters fills
 * the register cache that UpdateStatusUi decodes and paints. WritableBlock is the common gate for
 * changes, and InitUi has to run before the slots, as it makes the pending writes they use.
 */
#include "models/pav12g/pav12gpanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <utility>

#include "engine/cmdengine.h"
#include "models/common/audiooffsetpair.h"
#include "models/common/commandlogdump.h"
#include "models/common/controltable.h"
#include "models/common/gamut.h"
#include "models/common/hdroverride.h"
#include "models/common/mailboxwidgetsof.h"
#include "models/common/modelimages.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/standardpanel.h"
#include "models/pav12g/pav12gblock.h"
#include "models/pav12g/pav12gstatusview.h"
#include "platform/runmode.h"
#include "ui_pav12gui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitPav12GImages()
{
    // Registers the compiled-in images by hand, which Qt needs when a resource is linked in from a
    // static library, where the linker may otherwise drop it.
    Q_INIT_RESOURCE(pav12g);
}

Pav12GPanel::Pav12GPanel(MainWindow& window, QWidget* container)
    : ProbedFpgaPanel(window, container), mUi(std::make_unique<Ui_Pav12GUi>())
{
    // Both image sets are registered before the form is built, so that an image path used in the
    // form can be resolved.
    InitModelImages();
    InitPav12GImages();
    mUi->setupUi(container);
}

// Defined where the form's header is included, since the unique_ptr needs the complete type to
// delete it.
Pav12GPanel::~Pav12GPanel() = default;

MetadataEdits Pav12GPanel::Edits() const
{
    return MetadataEditsOf(*mUi);
}

void Pav12GPanel::InitUi()
{
    // The pending writes come first here for a second reason: the slots wired below use
    // mGamutWrite and mConfigWrite without a null check.
    Ui_Pav12GUi& ui = *mUi;
    // Made in this order: the window writes pending writes in the order they
    // were made, and the metadata's starts the stored one.
    mGamutWrite = NewPendingWrite(kGamutDelayMs, [this] { return Pav12GCalculateGamutValues(); });
    // The FPGA keeps what its registers are written: a put-back goes there.
    mConfigWrite = NewKeptLiveChange(
        kConfigDelayMs, [this](unsigned own) { return Pav12GUpdateConfig(own); }, kLive);

    const MetadataEdits edits = Edits();
    SetMetadataValidators(edits, this);

    // activated comes from a user's pick and not from setCurrentIndex, which lets UpdateUi set the
    // boxes without sending the values back to the converter.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputVideoSourceComboBox, &Pav12GPanel::Pav12GInVideoSourceSelect},
            {ui.mInputSwitchOverComboBox, &Pav12GPanel::Pav12GInSwitchOverSelect},
            {ui.mInputColorSpaceComboBox, &Pav12GPanel::Pav12GSelectVideoInColor},
            {ui.mInputBitDepthComboBox, &Pav12GPanel::Pav12GSelectVideoInBitDepth},
            {ui.mInputRGBRangeComboBox, &Pav12GPanel::Pav12GSelectVideoInRGBRange},
            {ui.mInputVideoFormatComboBox, &Pav12GPanel::Pav12GSelectVideoInFormat},
            {ui.mInput3gbModeComboBox, &Pav12GPanel::Pav12GSelectVideoInColor3GMode},
            {ui.mOutputColorSpaceComboBox, &Pav12GPanel::Pav12GSelectOutputFormat},
            {ui.mOutputBitDepthComboBox, &Pav12GPanel::Pav12GSelectOutputBitDepth},
            {ui.mOutputRGBRangeComboBox, &Pav12GPanel::Pav12GSelectOutputColorRange},
            {ui.mOutputProtocolComboBox, &Pav12GPanel::Pav12GSelectOutputHDMIDVI},
            {ui.mOutput2kCenterCutComboBox, &Pav12GPanel::Pav12GSelectOutputCenterCut},
            {ui.mOutputPtoPsFComboBox, &Pav12GPanel::Pav12GSelectOutputScan},
            {ui.mOutputUHDFrameSpecComboBox, &Pav12GPanel::Pav12GSelectOutputUHDFrameSpec},
            {ui.mInputAudioSourceComboBox, &Pav12GPanel::Pav12GSelectInputAudioSource},
            {ui.mOutputAudioChannelsComboBox, &Pav12GPanel::Pav12GSelectOutputAudioChannels},
            {ui.mAnalogAudioChannelsComboBox, &Pav12GPanel::Pav12GSelectAnalogAudioChannels},
            {ui.mAudioPCMAudioComboBox, &Pav12GPanel::Pav12GSelectPCMAudioByPass},
            {ui.mAudioPCMAudioComboBox_2, &Pav12GPanel::Pav12GSelectPCMAudioAutoMute},
            {ui.mWcgSelectComboBox, &Pav12GPanel::Pav12GSelectWcgOnOff},
            {ui.mEotfSelectComboBox, &Pav12GPanel::Pav12GSelectEotfMode},
            {ui.mMetadataComboBox, &Pav12GPanel::Pav12GSelectMetadataSrc},
        });

    // The pending write sends the edits at the end of the pause itself.
    ConnectMetadataPage(ui, edits, this, &Pav12GPanel::Pav12GSelectGamut,
                        &Pav12GPanel::Pav12GSetGamut, &Pav12GPanel::Pav12GSetGamutTimer);

    // The offset goes live into the FPGA; the whole block follows a second
    // later, with the offsets the converter took (the change's own store).
    mAudioOffset = new AudioOffsetPair(
        ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
        [this](int sixteenths) { return WriteAudioOffset(sixteenths); }, [] {}, this);
    // In sixteenths of a frame, so the upper end of 1600 is 100 frames and the lower end of -13 is
    // a little less than one frame.
    mAudioOffset->SetRange(CPav12G::kMinAudioDelay, CPav12G::kMaxAudioDelay);

    mMailbox = NewMailboxControls(MailboxWidgetsOf(ui));

    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mPav12GDebugUpdatePushButton, &Pav12GPanel::Pav12GDebugUpdatePushButtonChanged},
            {ui.mPav12GDebugDumpHtml, &Pav12GPanel::Pav12GDebugDumpHtml},
            {ui.mPav12GDebugDumpTxt, &Pav12GPanel::Pav12GDebugDumpTxt},
            {ui.mDebugSetValueButton, &Pav12GPanel::Pav12GInputDebugPrint},
            {ui.mPav12GDebugFpgaUpdate, &Pav12GPanel::Pav12GDebugFpgaUpdatePushButtonChanged},
        });

    InitCommonUi(CommonWidgetsOf(ui));
    // Debug 2 follows Debug: below developer mode both go.
    ApplyDebugPageRule(ui.tab);
    // The index is kept so that UpdateStatusUi can leave the page's numbers alone while the page
    // is not the one shown.
    mPav12GDebugTabIndex = ApplyDebugPageRule(ui.mPav12GDebugTab);
    // Held as a group so that SetEnableState can put both lock lights out together when the status
    // is not to be shown.
    mLeds.Add({ui.mImageLockLight1, ui.mImageLockLight2});
    // The converter has no PsF output choice.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.mOutputPtoPsFLabel, ui.mOutputPtoPsFComboBox, ui.mOutputPtoPsFStatusLabel})
        w->hide();
}

// ---- refresh and enable state ----

void Pav12GPanel::UpdateUi()
{
    // Copies the block's settings into the controls, then sets which controls can be used. The
    // order of items in a combo box is part of the contract here, since most fields are used
    // directly as an item index.
    Ui_Pav12GUi& ui = *mUi;
    UpdateCommonPanes();
    CPav12G* block = Block<CPav12G>();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    // The controls follow the block only while the converter is connected and can be configured;
    // otherwise they keep what they last showed, and only their enable state changes below.
    if (block && IsConnected() && ConfigEnabled())
    {
        // The saved gamut follows the converter.
        SaveGamutFromChromaticities(*block);
        // The stored colorimetry codes are 0, 3 and 4, which are not item positions, so the code
        // has to be translated. Pav12GSelectWcgOnOff translates the other way.
        ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(block->mColorimetry));
        // One box stands for two fields, the HDR mode and the EOTF, so both are needed to find the
        // item.
        ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(block->mHdrMode, block->mEotf));
        ui.mMetadataComboBox->setCurrentIndex(block->mHdrMetaSource);
        ShowMetadataEdits(*block, Edits(), &GetSavedGamutStringPav12G);

        ui.mInputVideoSourceComboBox->setCurrentIndex(block->mVideoSource);
        ui.mInputSwitchOverComboBox->setCurrentIndex(block->mSwitchOverMode);
        ui.mInputColorSpaceComboBox->setCurrentIndex(block->mInputVideoColor);
        ui.mInputBitDepthComboBox->setCurrentIndex(block->mInputVideoBitDepth);
        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange);
        ui.mInputVideoFormatComboBox->setCurrentIndex(block->mInputVideoFormat);
        // Link modes 4 and 5 are items 2 and 3; mode 3 has no item of its own.
        const int linkMode = block->mInputLinkMode;
        // Mode 4 gives item 2 and mode 5 gives item 3, while modes 0 and 1 are their own items.
        // This has to stay the reverse of Pav12GSelectVideoInColor3GMode.
        ui.mInput3gbModeComboBox->setCurrentIndex(linkMode <= 2 ? linkMode : linkMode - 2);
        ui.mOutputColorSpaceComboBox->setCurrentIndex(block->mOutputVideoColor);
        ui.mOutputBitDepthComboBox->setCurrentIndex(block->mOutputVideoBitDepth);
        ui.mOutputRGBRangeComboBox->setCurrentIndex(block->mOutputVideoRGBRange);
        ui.mOutputProtocolComboBox->setCurrentIndex(block->mOutputVideoMode);
        ui.mOutput2kCenterCutComboBox->setCurrentIndex(block->mOutputVideo2K);
        ui.mOutputPtoPsFComboBox->setCurrentIndex(block->mOutputScan);
        ui.mOutputUHDFrameSpecComboBox->setCurrentIndex(block->mOutputUHDFrameSpec);
        ui.mInputAudioSourceComboBox->setCurrentIndex(block->mInputAudioChannelSrc != 0 ? 1 : 0);
        ui.mOutputAudioChannelsComboBox->setCurrentIndex(block->mOutputAudioChannels);
        ui.mAnalogAudioChannelsComboBox->setCurrentIndex(block->mOutputAnalogAudioChnls);
        ui.mAudioPCMAudioComboBox->setCurrentIndex(block->mAudioNONPCMPass);
        ui.mAudioPCMAudioComboBox_2->setCurrentIndex(block->mAudioPCMUnsupported);
        // Goes through ShowAudioOffset because the slider and the spin box, unlike the combo
        // boxes, signal a change made by code too.
        ShowAudioOffset(block->mOutputAudioDelay);
    }
    // Called outside the block above, so the controls are also turned off when there is no block
    // or no connection to show.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void Pav12GPanel::ShowAudioOffset(int sixteenths)
{
    // The converter's own offset, shown: nothing is written back, not even
    // one the controls cannot show (they show their nearest value).
    const QSignalBlocker sliderBlock(mUi->mOutputAudioDelaySlider);
    // Both controls are blocked, as a signal from either would be taken as a user's change and
    // written. The blockers release the signals when the method returns, so the offset has to be
    // shown before that.
    const QSignalBlocker spinBlock(mUi->mOutputAudioDelaySpinBox);
    mAudioOffset->Show(sixteenths);
}

// Called by mAudioOffset when the user moves the slider or the spin box. False tells it that
// nothing was written, which is also the answer while the converter cannot take a change.
bool Pav12GPanel::WriteAudioOffset(int sixteenths)
{
    CPav12G* block = WritableBlock();
    if (!block)
        return false;
    // The live write and the stored one after it are one change: one the
    // converter did not take is not stored later either, and the controls
    // show the offset it runs.
    return RunKept(*block, [block, sixteenths] { block->mOutputAudioDelay = sixteenths; });
}

// The common path for the audio offset and the metadata edits. The change is made to the block and
// written live, and mConfigWrite then follows with the stored write through Pav12GUpdateConfig.
// The result says whether the change was taken.
bool Pav12GPanel::RunKept(CPav12G& block, const std::function<void()>& change)
{
    // mConfigWrite supplies the own bits, and they must be joined to the write's flags, as in its
    // other writers here, for it to handle the write as its own.
    return mConfigWrite->Run(block, change,
                             [this, &block](unsigned own) { return Write(block, kLive | own); });
}

void Pav12GPanel::SetEnableState(bool enable, bool show)
{
    // The first list holds controls, which follow enable alone. The second holds status labels,
    // which also need show. A new setting normally belongs in both: its control in the first and
    // its status label in the second.
    Ui_Pav12GUi& ui = *mUi;
    // The first status label stands for the group: the status pass never
    // hides it on its own, as it does the HDMI output's lines.
    SetEnableStateOf(
        {ui.mInputColorSpaceComboBox, ui.mInputVideoSourceComboBox, ui.mInputAudioSourceComboBox,
         ui.mInputBitDepthComboBox, ui.mInputRGBRangeComboBox, ui.mInputVideoFormatComboBox,
         ui.mInput3gbModeComboBox, ui.mOutputColorSpaceComboBox, ui.mOutputBitDepthComboBox,
         ui.mOutput2kCenterCutComboBox, ui.mOutputRGBRangeComboBox, ui.mOutputProtocolComboBox,
         ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox, ui.mOutputAudioChannelsComboBox,
         ui.mAnalogAudioChannelsComboBox, ui.mWcgSelectComboBox, ui.mMetadataComboBox,
         ui.mEotfSelectComboBox, ui.mMaxDispMastLumLineEdit, ui.mMaxCllLineEdit,
         ui.mMinDispMastLumLineEdit, ui.mMaxFallLineEdit, ui.mGamutBT2020Button,
         ui.mGamutDCIP3Button, ui.mGamutB709Button, ui.mDigitalPrimariesX0LineEdit,
         ui.mDigitalPrimariesX1LineEdit, ui.mDigitalPrimariesX2LineEdit,
         ui.mDigitalPrimariesY0LineEdit, ui.mDigitalPrimariesY1LineEdit,
         ui.mDigitalPrimariesY2LineEdit, ui.mWhitePointXLineEdit, ui.mWhitePointYLineEdit,
         // These follow the others too: none of them may write while the
         // converter cannot take it.
         ui.mInputSwitchOverComboBox, ui.mOutputUHDFrameSpecComboBox, ui.mAudioPCMAudioComboBox,
         ui.mAudioPCMAudioComboBox_2, ui.mGamutReset, ui.mDebugSetValueButton},
        {ui.mInputVideoSourceStatusLabel,
         ui.mImageConnectLabel,
         ui.mImageHdmiProtocolLabel,
         ui.mImageHdmiProtocol1420Label,
         ui.mImageHdmi2kCropLabel,
         ui.mImageHdmiOutFormatLabel,
         ui.mImageHdmiOutColorSpaceLabel,
         ui.mImageHdmiOutColorRangeLabel,
         ui.mImageHdmiOutBitsPerPixLabel,
         ui.mImageHdmiOutAudioChLabel,
         ui.mImageHdmiHdrStatusLabel,
         ui.mImagePcmAudioStatusLabel,
         ui.mImagePcmAudioOutStatusLabel,
         ui.mImagePcmAudioOutStatusLabel_2,
         ui.mImageSdiInHdrLabel,
         ui.mImageSFPInHdrLabel,
         ui.mInputImgSourceStatusLabel,
         ui.mInSDIFormatStatusLabel,
         ui.mInSDIRateLevelStatusLabel,
         ui.mInSFPFormatStatusLabel,
         ui.mInSFPRateLevelStatusLabel,
         ui.mInputAudioSourceStatusLabel,
         ui.mInputColorSpaceStatusLabel,
         ui.mInputBitDepthStatusLabel,
         ui.mInputRGBRangeStatusLabel,
         ui.mInput3gbModeStatusLabel,
         ui.mInputSwitchOverStatusLabel,
         ui.mInputVideoFormatStatusLabel,
         ui.mOutputColorSpaceStatusLabel,
         ui.mOutputBitDepthStatusLabel,
         ui.mOutputColorRangeStatusLabel,
         ui.mOutputProtocolStatusLabel,
         ui.mOutput2kCenterCutStatusLabel,
         ui.mOutputUHDFrameSpecStatusLabel,
         ui.mOutputAudioChannelsStatusLabel,
         ui.mAnalogAudioChannelsStatusLabel,
         ui.mAudioNonPCMProcessingStatusLabel,
         ui.mAudioPCMUnsupportedStatusLabel,
         ui.mSdrHdrStatusLabel,
         ui.mColorimetryStatusLabel,
         ui.mMetadataStatusLabel},
        enable, enable && show);
    // This label is not in the status list because UpdateStatusUi decides by itself when it
    // appears; here it is only taken away.
    HideWarningsUnless({ui.mOutputWhatDroppedLabel}, enable && show);
    mLeds.PutOutUnless(enable && show);
    // The guard lets this method run before InitUi has made the mailbox controls.
    if (mMailbox)
        mMailbox->SetEnabled(enable);
    // The HDMI line rate is for developers only.
    ui.mPav12GImageHDMILineRateLabel->setVisible(enable && show && RunMode() >= kDeveloperMode);
}

// ---- the setting slots ----

CPav12G* Pav12GPanel::WritableBlock() const
{
    // The gate for changes: there must be a block and a connection, and neither an update nor
    // another job may be using the link. Callers take null as nothing to do and drop the change,
    // so no pick is queued for later.
    CPav12G* block = Block<CPav12G>();
    if (!block || !IsConnected() || IsUpdateInProgress() || IsJobRunning())
        return nullptr;
    return block;
}

// The same gate under the general block type, so a caller that knows no CPav12G also gets null
// while nothing may be written.
CProbedFpgaBlock* Pav12GPanel::FpgaBlock() const
{
    return WritableBlock();
}

// The item's index is stored as the register code: 0 auto switch-over, 1 SDI, 2 optical. The same
// holds for the plain slots below, so reordering a box's items in the form would change what is
// sent.
void Pav12GPanel::Pav12GInVideoSourceSelect(int index)
{
    StoreAndWrite(&CPav12G::mVideoSource, index);
}

void Pav12GPanel::Pav12GInSwitchOverSelect(int index)
{
    StoreAndWrite(&CPav12G::mSwitchOverMode, index);
}

// Item 2 is 444 RGB and item 3 is 444 YCbCr, the same codes as on the output side, which has a
// further one for 420.
void Pav12GPanel::Pav12GSelectVideoInColor(int index)
{
    StoreAndWrite(&CPav12G::mInputVideoColor, index);
}

void Pav12GPanel::Pav12GSelectVideoInBitDepth(int index)
{
    StoreAndWrite(&CPav12G::mInputVideoBitDepth, index);
}

void Pav12GPanel::Pav12GSelectVideoInRGBRange(int index)
{
    StoreAndWrite(&CPav12G::mInputVideoRGBRange, index);
}

void Pav12GPanel::Pav12GSelectVideoInFormat(int index)
{
    StoreAndWrite(&CPav12G::mInputVideoFormat, index);
}

// Item 3 is stored as 5, and UpdateUi turns 5 back into item 3. Items 0 and 1 are stored
// unchanged.
void Pav12GPanel::Pav12GSelectVideoInColor3GMode(int index)
{
    // Items 2 and 3 are the B-DS links, modes 4 and 5.
    StoreAndWrite(&CPav12G::mInputLinkMode, index >= 2 ? index + 2 : index);
}

// Runs to item 4, which is 420; the input's color space stops at 3, so the two boxes cannot share
// one item list.
void Pav12GPanel::Pav12GSelectOutputFormat(int index)
{
    StoreAndWrite(&CPav12G::mOutputVideoColor, index);
}

void Pav12GPanel::Pav12GSelectOutputBitDepth(int index)
{
    StoreAndWrite(&CPav12G::mOutputVideoBitDepth, index);
}

void Pav12GPanel::Pav12GSelectOutputColorRange(int index)
{
    StoreAndWrite(&CPav12G::mOutputVideoRGBRange, index);
}

void Pav12GPanel::Pav12GSelectOutputHDMIDVI(int index)
{
    StoreAndWrite(&CPav12G::mOutputVideoMode, index);
}

void Pav12GPanel::Pav12GSelectOutputCenterCut(int index)
{
    StoreAndWrite(&CPav12G::mOutputVideo2K, index);
}

// mOutputScan has no row in the block's field table, so the value picked reaches neither the
// registers nor a preset. InitUi hides the box.
void Pav12GPanel::Pav12GSelectOutputScan(int index)
{
    StoreAndWrite(&CPav12G::mOutputScan, index);
}

void Pav12GPanel::Pav12GSelectOutputUHDFrameSpec(int index)
{
    StoreAndWrite(&CPav12G::mOutputUHDFrameSpec, index);
}

// The field has a single bit in the block, so whatever is not item 1 is stored as 0, including an
// index of -1.
void Pav12GPanel::Pav12GSelectInputAudioSource(int index)
{
    // "SDI Ch 1-8" and "SDI Ch 9-16": the channel group alone.
    StoreAndWrite(&CPav12G::mInputAudioChannelSrc, index == 1 ? 1 : 0);
}

void Pav12GPanel::Pav12GSelectOutputAudioChannels(int index)
{
    StoreAndWrite(&CPav12G::mOutputAudioChannels, index);
}

void Pav12GPanel::Pav12GSelectAnalogAudioChannels(int index)
{
    StoreAndWrite(&CPav12G::mOutputAnalogAudioChnls, index);
}

// Despite the slot's name, item 1 stores off and item 0 stores Auto.
void Pav12GPanel::Pav12GSelectPCMAudioByPass(int index)
{
    StoreAndWrite(&CPav12G::mAudioNONPCMPass, index);
}

// Item 0 mutes audio that is not supported and item 1 passes it, so the higher value is not the
// muting one.
void Pav12GPanel::Pav12GSelectPCMAudioAutoMute(int index)
{
    StoreAndWrite(&CPav12G::mAudioPCMUnsupported, index);
}

// ---- the pending writes and the update ----

bool Pav12GPanel::Pav12GUpdateConfig(unsigned own)
{
    // Runs when mConfigWrite's pause ends. It sends the whole block as it stands then, so changes
    // made during the pause go out together.
    CPav12G* block = WritableBlock();
    // With nothing writable there is nothing to send, and that counts as done and not as a failed
    // write.
    if (!block)
        return true;
    // The stored write carries the refresh, so the controls are set from the converter once, after
    // the pause, and not after each live write.
    return Write(*block, kStored | kThenRefresh | own);
}

// Both pending writes have to go: a gamut write left waiting would start a new stored write when
// its pause ended. Needs InitUi to have run, as it makes them.
void Pav12GPanel::DropPendingWrites()
{
    mGamutWrite->Cancel();
    mConfigWrite->Cancel();
}

// A write still waiting must not run after the panel's controls and block have been given up.
void Pav12GPanel::TerminateUi()
{
    DropPendingWrites();
}

// An update takes over the link, and a settings write that fell due in the middle of it would be
// out of place.
void Pav12GPanel::UpdateStarting()
{
    DropPendingWrites();
}

void Pav12GPanel::UpdatePushButtonChanged()
{
    // The mailbox timer is stopped first, so that it does not start a read while the update uses
    // the link.
    if (mMailbox)
        mMailbox->ReadTimer()->stop();
    // Rearmed before the base class starts the update. UpdateUi begins the probing itself once no
    // job holds the link any more.
    if (CPav12G* block = Block<CPav12G>())
        block->mProbe.Rearm();
    ModelPanel::UpdatePushButtonChanged();
}

// The same preparation as UpdatePushButtonChanged; the two must stay in step. The difference is
// that the update is started directly with the packet size set on the Debug page.
void Pav12GPanel::Pav12GDebugFpgaUpdatePushButtonChanged()
{
    if (mMailbox)
        mMailbox->ReadTimer()->stop();
    if (CPav12G* block = Block<CPav12G>())
        block->mProbe.Rearm();
    // The cast keeps 16 bits, so the box's range has to stay within 65535.
    StartUpdate(uint16(mUi->mTunePacketSize->value()));
}

// ---- the HDR Metadata page ----

void Pav12GPanel::Pav12GSelectGamut(int id)
{
    // Checked before the edits are filled. Otherwise the page would show a gamut that was never
    // stored.
    if (!WritableBlock())
        return;
    // The button only fills the edits, and the next call reads them back, so a preset gamut and a
    // typed one are stored by the same code.
    FillGamutButtonEdits(Edits(), id);
    Pav12GCalculateGamutValues();
}

// Sends the edits without waiting for the pause, and the call also cancels a pause already
// running.
void Pav12GPanel::Pav12GSetGamut()
{
    Pav12GCalculateGamutValues();
}

// Used while the user is still typing: it only starts the pause, and mGamutWrite calls
// Pav12GCalculateGamutValues at its end. This keeps half-typed numbers from being sent one by one.
void Pav12GPanel::Pav12GSetGamutTimer()
{
    if (!WritableBlock())
        return;
    mGamutWrite->Start(kGamutDelayMs);
}

bool Pav12GPanel::Pav12GCalculateGamutValues()
{
    CPav12G* block = WritableBlock();
    // True because mGamutWrite takes this result too, and a change that cannot be sent now is
    // dropped, not reported as failed.
    if (!block)
        return true;
    // Every edit goes now, those waiting for the pause too.
    mGamutWrite->Cancel();
    const MetadataEdits edits = Edits();
    // edits is a local captured by reference, so the change has to be carried out before this
    // method returns. It must not be put off to the delayed write, which sends the block and does
    // not look at the edits.
    return RunKept(*block, [block, &edits] { StoreMetadataEdits(*block, edits); });
}

// The HDR overrides are stored at once; the refresh comes with the stored
// write after the pause.
void Pav12GPanel::Pav12GSelectEotfMode(int index)
{
    CPav12G* block = WritableBlock();
    // An item past the four StoreEotfChoice knows writes nothing.
    if (!block || index < 0 || index > 3)
        return;
    // The first write is already a stored one, unlike the live write of RunKept. The choice may
    // change both the HDR mode and the EOTF, and doing it inside the change lets mConfigWrite
    // treat the two as one.
    mConfigWrite->Run(
        *block, [block, index] { StoreEotfChoice(*block, index); },
        [this, block](unsigned own) { return Write(*block, kStored | own); });
}

void Pav12GPanel::Pav12GSelectWcgOnOff(int index)
{
    CPav12G* block = WritableBlock();
    if (!block)
        return;
    // The item has to be turned into its code first, because the register takes 0, 3 or 4 and the
    // index would give the wrong colorimetry.
    mConfigWrite->Run(
        *block, [block, index] { block->mColorimetry = ColorimetryCodeOf(index); },
        [this, block](unsigned own) { return Write(*block, kStored | own); });
}

void Pav12GPanel::Pav12GSelectMetadataSrc(int index)
{
    CPav12G* block = WritableBlock();
    if (!block)
        return;
    // The converter takes the source on the second of two writes: one
    // change, the second held after a first not taken.
    const auto store = [this, block](unsigned how)
    { return [this, block, how](unsigned own) { return Write(*block, how | own); }; };
    // The first step changes the source and writes it. The second changes nothing and writes the
    // same block again, this time with the refresh. Folding them into one write would leave the
    // converter on its old source.
    mConfigWrite->RunSteps(*block,
                           {{[block, index] { block->mHdrMetaSource = index; }, store(kStored)},
                            {[] {}, store(kStored | kThenRefresh)}});
}

// ---- status ----

CCmdEngine::ResultCode Pav12GPanel::LoadRegisters(const CCmdEngine& engine)
{
    // Fills the register cache for UpdateStatusUi. A converter that is not yet readable gives kOk,
    // as waiting for the probe is not an error.
    CPav12G* block = Block<CPav12G>();
    // Cleared before the early return, so that a failure from an earlier poll does not keep the
    // status from being painted on later ones.
    mLastLoadFailed = false;
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers. Until then the cache keeps what it had.
    if (!block || !FpgaStatusReadable(*block, engine.mProtocol))
        return CCmdEngine::kOk;
    // Asks for registers 0 to 255 in runs of 32, the range that the status tables and the EDID
    // text draw on.
    const CCmdEngine::ResultCode result = LoadRegisterImage(RegisterRunsOf(0, 255, 32));
    // Remembered because the result only goes to the caller, while UpdateStatusUi has to know that
    // the cache may be partly old.
    mLastLoadFailed = result != CCmdEngine::kOk;
    return result;
}

void Pav12GPanel::UpdateStatusUi()
{
    // The status pass works in three steps: decode the cache into the block, turn the block and
    // the current picks into a view, and paint the view. The decisions on texts and lights are
    // made in DecodePav12GStatus, not here.
    CPav12G* block = Block<CPav12G>();
    // A poll whose reads failed shows nothing of them.
    if (!block || !ConfigEnabled() || !IsConnected() || mLastLoadFailed)
        return;
    Ui_Pav12GUi& ui = *mUi;
    // Has to come first, since DecodePav12GStatus and the Debug page read the members it sets and
    // not the cache.
    block->ParseHardwareStatusRegisters(RegisterCache());
    // A copy of what the boxes show now, which lets the decoder set the converter's report against
    // the user's choice without touching any widget.
    Pav12GSelects s;
    s.videoSource = ui.mInputVideoSourceComboBox->currentIndex();
    s.inputColorSpace = ui.mInputColorSpaceComboBox->currentIndex();
    s.inputRgbRange = ui.mInputRGBRangeComboBox->currentIndex();
    s.inputBitDepth = ui.mInputBitDepthComboBox->currentIndex();
    s.switchOver = ui.mInputSwitchOverComboBox->currentIndex();
    s.threeGbMode = ui.mInput3gbModeComboBox->currentIndex();
    s.inputVideoFormat = ui.mInputVideoFormatComboBox->currentIndex();
    s.outputColorSpace = ui.mOutputColorSpaceComboBox->currentIndex();
    s.outputBitDepth = ui.mOutputBitDepthComboBox->currentIndex();
    s.outputRgbRange = ui.mOutputRGBRangeComboBox->currentIndex();
    s.outputCrop = ui.mOutput2kCenterCutComboBox->currentIndex();
    s.outputProtocol = ui.mOutputProtocolComboBox->currentIndex();
    s.outputUhd = ui.mOutputUHDFrameSpecComboBox->currentIndex();
    s.audioSource = ui.mInputAudioSourceComboBox->currentIndex();
    s.audioChannels = ui.mOutputAudioChannelsComboBox->currentIndex();
    s.analogAudio = ui.mAnalogAudioChannelsComboBox->currentIndex();
    s.nonPcm = ui.mAudioPCMAudioComboBox->currentIndex();
    s.unsupported = ui.mAudioPCMAudioComboBox_2->currentIndex();
    s.eotf = ui.mEotfSelectComboBox->currentIndex();
    s.wcg = ui.mWcgSelectComboBox->currentIndex();
    const bool developer = RunMode() >= kDeveloperMode;
    const Pav12GStatusView v = DecodePav12GStatus(*block, s, developer);

    PaintStatusText(ui.mImageSdiInHdrLabel, v.sdiHdr);
    PaintStatusText(ui.mImageSFPInHdrLabel, v.opticalHdr);
    PaintStatusText(ui.mInSDIFormatStatusLabel, v.sdiFormat);
    PaintStatusText(ui.mInSFPFormatStatusLabel, v.opticalFormat);
    PaintStatusText(ui.mInSFPRateLevelStatusLabel, v.opticalRate);
    // Replaces the picture only when it differs, which spares a repaint on each poll.
    SetPixmapIfChanged(ui.mImageLockLight1, ModelImage(v.sdiLed));
    SetPixmapIfChanged(ui.mImageLockLight2, ModelImage(v.opticalLed));
    PaintStatusText(ui.mInputImgSourceStatusLabel, v.selectedInputImage);
    PaintStatusText(ui.mInputVideoSourceStatusLabel, v.videoSource);
    PaintStatusText(ui.mInputColorSpaceStatusLabel, v.colorSpace);
    PaintStatusText(ui.mInputRGBRangeStatusLabel, v.rgbRange);
    PaintStatusText(ui.mInputSwitchOverStatusLabel, v.switchOver);
    PaintStatusText(ui.mInput3gbModeStatusLabel, v.threeGbMode);
    PaintStatusText(ui.mInSDIRateLevelStatusLabel, v.sdiRate);
    PaintStatusText(ui.mInputBitDepthStatusLabel, v.bitDepth);
    PaintStatusText(ui.mInputVideoFormatStatusLabel, v.videoFormat);

    // The lines describing the HDMI output appear and vanish together. The what-dropped label goes
    // with them at first and is corrected just below.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutBitsPerPixLabel,
             ui.mImageHdmiOutFormatLabel, ui.mImageHdmiOutColorRangeLabel, ui.mImageHdmi2kCropLabel,
             ui.mImageHdmiProtocolLabel, ui.mImageHdmiOutAudioChLabel, ui.mOutputWhatDroppedLabel})
        w->setVisible(v.outputShown);
    // Needs both flags: with no output to describe, this line stays hidden whatever the decoder
    // says about it.
    ui.mImageHdmiProtocol1420Label->setVisible(v.outputShown && v.hdmi1420Shown);
    // Must follow the loop above, which may just have shown the label. With outputShown true and
    // hdmi1420Shown false, the label is shown there and hidden again here.
    if (!v.hdmi1420Shown)
        ui.mOutputWhatDroppedLabel->hide();

    PaintStatusText(ui.mPav12GImageHDMILineRateLabel, v.lineRate);
    PaintStatusText(ui.mImageConnectLabel, v.connect);
    PaintStatusText(ui.mOutputColorSpaceStatusLabel, v.outColorSpace);
    PaintStatusText(ui.mImageHdmiOutColorSpaceLabel, v.hdmiColorSpace);
    PaintStatusText(ui.mImageHdmiOutBitsPerPixLabel, v.hdmiBitsPerPix);
    PaintStatusText(ui.mOutputBitDepthStatusLabel, v.outBitDepth);
    PaintStatusText(ui.mImageHdmiOutFormatLabel, v.hdmiFormat);
    PaintStatusText(ui.mOutputWhatDroppedLabel, v.whatDropped);
    PaintStatusText(ui.mImageHdmiOutColorRangeLabel, v.hdmiColorRange);
    PaintStatusText(ui.mOutputColorRangeStatusLabel, v.outColorRange);
    PaintStatusText(ui.mImageHdmi2kCropLabel, v.hdmiCrop);
    PaintStatusText(ui.mOutput2kCenterCutStatusLabel, v.outCrop);
    PaintStatusText(ui.mImageHdmiProtocolLabel, v.hdmiProtocol);
    PaintStatusText(ui.mOutputProtocolStatusLabel, v.outProtocol);
    PaintStatusText(ui.mImageHdmiProtocol1420Label, v.hdmi1420);
    PaintStatusText(ui.mOutputUHDFrameSpecStatusLabel, v.outUhd);
    PaintStatusText(ui.mInputAudioSourceStatusLabel, v.audioSource);
    PaintStatusText(ui.mOutputAudioChannelsStatusLabel, v.audioChannels);
    PaintStatusText(ui.mImageHdmiOutAudioChLabel, v.hdmiAudioCh);
    PaintStatusText(ui.mAnalogAudioChannelsStatusLabel, v.analogAudio);
    PaintStatusText(ui.mAudioNonPCMProcessingStatusLabel, v.nonPcm);
    PaintStatusText(ui.mAudioPCMUnsupportedStatusLabel, v.unsupported);
    PaintStatusText(ui.mImagePcmAudioStatusLabel, v.pcmAudioIn);
    PaintStatusText(ui.mImagePcmAudioOutStatusLabel, v.pcmAudioOut);
    PaintStatusText(ui.mImagePcmAudioOutStatusLabel_2, v.pcmAudioOut2);

    PaintStatusText(ui.mMetadataStatusLabel, v.metadata);
    PaintStatusText(ui.mSdrHdrStatusLabel, v.sdrHdr);
    PaintStatusText(ui.mColorimetryStatusLabel, v.colorimetry);
    PaintStatusText(ui.mImageHdmiHdrStatusLabel, v.pictureHdr);

    if (developer)
    {
        PaintStatusText(ui.mDeciderDdrLabel_2, v.ddr);
        // The poll refreshes only the numbers. Passing false leaves the text as the Update button
        // last wrote it, so it does not change or scroll under someone reading it.
        if (IsDebugPageShown(mPav12GDebugTabIndex))
            UpdateDebugTabPav12G(false);
    }
}

// ---- the Debug pages ----

void Pav12GPanel::Pav12GDebugUpdatePushButtonChanged()
{
    // The button's way in, and the one that also rewrites the text.
    UpdateDebugTabPav12G(true);
}

// Reads the block and the cache as they are and asks the converter for nothing, so the values are
// as old as the last status pass.
void Pav12GPanel::UpdateDebugTabPav12G(bool withText)
{
    Ui_Pav12GUi& ui = *mUi;
    // As the last status pass decoded them.
    if (const CPav12G* block = Block<CPav12G>())
    {
        ui.mDieTempVal->setText(QStringLiteral("%1 C").arg(block->mDieTemperature));
        // Both members come from full 8-bit registers, so the casts to uint8 lose nothing.
        ui.mFpgaVersionData->setText(
            FpgaVersionText(uint8(block->mFpgaVersionMajor), uint8(block->mFpgaVersionMinor)));
        ui.mDeciderVersionData->setText(QStringLiteral("%1").arg(block->mDeciderVersion));
    }
    if (withText)
        UpdateDebugTabTextEditPav12G();
}

void Pav12GPanel::UpdateDebugTabTextEditPav12G()
{
    QTextEdit* edit = mUi->mPav12GDebugTextEdit;
    PrepareDebugTextEdit(edit);
    QString text;
    // Built from the register cache and appended to an empty string. setPlainText then replaces
    // the old text, so repeated presses do not pile up.
    AppendEdidStatusText(RegisterCache(), EdidStatusRegisters(), text);
    edit->setPlainText(text);
}

void Pav12GPanel::Pav12GDebugDumpHtml()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    // The log is written only if there is an engine. If writing fails, reason is filled in and
    // shown with the path, which is built from the same stem so that the message names the right
    // file.
    if (engine && !DumpCommandLogHtml(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("html")),
                            reason);
}

// The plain-text twin of Pav12GDebugDumpHtml. Both use the same stem and differ in the extension,
// so one dump does not overwrite the other.
void Pav12GPanel::Pav12GDebugDumpTxt()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogTxt(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("txt")),
                            reason);
}

void Pav12GPanel::Pav12GInputDebugPrint()
{
    // Hexadecimal as typed; a text that is not a number stores 0. The FPGA
    // takes the low four bits.
    bool ok = false;
    // Base 16 whatever the user has in mind: "10" is 16. A typed "1F" is stored as 31, and the
    // field's mask of 0x0F sends 15.
    const uint value = mUi->mDebugPrintTextbox->text().toUInt(&ok, 16);
    StoreAndWrite(&CPav12G::mDebugPrintEnable, ok ? value : 0u);
}
