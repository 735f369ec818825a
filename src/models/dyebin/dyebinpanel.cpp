/*
 * Runs the DYE-BIN converter's page: it shows the connected block's settings and the decoded
 * status registers, and turns the user's choices into writes of that block. UpdateUi fills the
 * controls from the block, UpdateStatusUi paints the status from the register cache, and the
 * setting slots change a block field and write it. A write that left the registers running
 * settings the converter may not keep is owed a put-back, which UpdateUi picks up. LUT transfers
 * run as a chain of jobs sharing mChain, between StartChain, which stops the poll, and
 * CloseLutProgress, which reports the outcome and starts it again.
 */
#include "models/dyebin/dyebinpanel.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <utility>

#include "base/files/filewrite.h"
#include "lut/lutif.h"
#include "models/common/audiooffsetpair.h"
#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/sdihdmistatus.h"
#include "models/dyebin/dyebinblock.h"
#include "models/dyebin/dyebinstatus.h"
#include "protocol/commprotocol.h"
#include "ui_dyebinui.h"
#include "widgets/plaintext.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitDyeBinImages()
{
    // Qt's way to register a resource that is linked in from a static library, where its own
    // initialiser may be dropped by the linker.
    Q_INIT_RESOURCE(dyebin);
}

namespace
{
// The pause after the audio offset's last move before the block is written.
constexpr int kConfigDelayMs = 2000;
const char* const kActiveLabelStyle = "border: none; font: bold; color: black;";
const char* const kInactiveLabelStyle = "border: none; color: gray;";
const char* const kActiveNameStyle =
    "border: none; background-color: rgb(243,243,243); font: bold; color: black;";
const char* const kInactiveNameStyle =
    "border: none; background-color: rgb(243,243,243); color: gray;";

// Slot names, tool tips and folder histories go in the order 3D A, 3D B, 1D A, 1D B.
int NameIndex(int slot)
{
    // The order here is not that of the slot numbers. mLutSlotNames, mLutNameRefresh and the
    // folder histories are indexed by this result, while mLutSlotFilePaths, mSlotErases and the
    // job's file list go by the slot number itself; mixing the two would show one slot's name at
    // another.
    switch (slot)
    {
    case DyeBinPanel::k3DSlotA:
        return 0;
    case DyeBinPanel::k3DSlotB:
        return 1;
    case DyeBinPanel::k1DSlotA:
        return 2;
    default:
        return 3;
    }
}

QString SlotText(const char* what, int slot)
{
    // Fills %1 with the dimension and %2 with the letter, and leaves a %3 in the text for the
    // caller: "Wrote %3 to %1-LUT Slot %2" becomes "Wrote %3 to 3D-LUT Slot A", and the caller's
    // own arg then puts in the file name.
    const QString dimension = CLutIF::IsSlot3D(slot) ? QStringLiteral("3D") : QStringLiteral("1D");
    const QString letter = (slot == DyeBinPanel::k3DSlotB || slot == DyeBinPanel::k1DSlotB)
                               ? QStringLiteral("B")
                               : QStringLiteral("A");
    return DyeBinPanel::tr(what).arg(dimension, letter);
}

// The notice of every LUT command on firmware without LUT support: two
// paragraphs, shown as typed as every error box's text is.
QString FirmwareRequiredText()
{
    return DyeBinPanel::tr("Firmware update is required to perform this operation.\n\nThe "
                           "installed firmware is not compatible with this version of Trimdeck.");
}
} // namespace

DyeBinPanel::DyeBinPanel(MainWindow& window, QWidget* container)
    : ModelPanel(window, container), mUi(std::make_unique<Ui_DyeBinUi>())
{
    // The images are registered before setupUi, so that a picture the form asks for while it is
    // built can be found.
    InitModelImages();
    InitDyeBinImages();
    mUi->setupUi(container);
}

// The four jobs are members of the panel, so each is waited for before the members go: one still
// running would work on destroyed data.
DyeBinPanel::~DyeBinPanel()
{
    for (const CLutJob* job : std::initializer_list<const CLutJob*>{
             &mUploadLutThread, &mProcessLutThread, &mSaveLutThread, &mLutCleanupThread})
        job->WaitForEnd();
}

// Gives null without a connection, and the callers here test for it before they touch the block. A
// slot can run after the converter has gone, so new slots need the same test.
CDyeBin* DyeBinPanel::ConnectedBlock() const
{
    return IsConnected() ? Block<CDyeBin>() : nullptr;
}

// ---- set-up ----

void DyeBinPanel::InitUi()
{
    // The order of set-up matters: mPutBack is made first because the audio change below takes a
    // reference to it, and the controls are wired after the objects their slots use.
    Ui_DyeBinUi& ui = *mUi;
    mPutBack = NewOwedWrite(
        {tr("its registers may run settings it does not keep"),
         tr("The converter did not take the settings it keeps back into its registers"),
         tr("its registers go on running settings it does not keep")},
        &DyeBinPanel::PutRegistersBack);
    // A store after the pause not taken owes the panel's own put-back, which every other
    // write of the block owes too.
    mAudioChange =
        NewLiveChange(kConfigDelayMs, [this](unsigned) { return StoreAfterPause(); }, *mPutBack);
    // Each slot has its own owed erase, stored under the slot's number, so that two slots can be
    // owed at the same time. CloseLutProgress enters the debt, and EraseOwedSlot pays it.
    for (const int slot : {k3DSlotA, k1DSlotA, k3DSlotB, k1DSlotB})
        mSlotErases[size_t(slot)] = NewOwedImageWrite(
            {SlotText("%1-LUT Slot %2 is not erased yet: its LUT was not committed", slot),
             SlotText("The converter did not erase %1-LUT Slot %2, whose LUT was not committed",
                      slot),
             SlotText("%1-LUT Slot %2 goes on naming a LUT it does not hold", slot)},
            &DyeBinPanel::EraseOwedSlot, OwedWrite::Kind::kOther);

    // activated comes from the user's choice and not from setCurrentIndex. UpdateUi can therefore
    // set the boxes from the block without each of them writing its value back.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputVideoSourceComboBox, &DyeBinPanel::DyeBinInVideoSourceSelect},
            {ui.mInputColorSpaceComboBox, &DyeBinPanel::DyeBinSelectVideoInColor},
            {ui.mInputBitDepthComboBox, &DyeBinPanel::DyeBinSelectVideoInBitDepth},
            {ui.mInputRGBRangeComboBox, &DyeBinPanel::DyeBinSelectVideoInRGBRange},
            {ui.mInputVideoFormatComboBox, &DyeBinPanel::DyeBinSelectVideoInFormat},
            {ui.mHdmiOutputBitDepthComboBox, &DyeBinPanel::DyeBinSelectOutputBitDepth},
            {ui.mHdmiOutputRGBRangeComboBox, &DyeBinPanel::DyeBinSelectOutputColorRange},
            {ui.mHdmiOutputProtocolComboBox, &DyeBinPanel::DyeBinSelectOutputHDMIDVI},
            {ui.mHdmiOutput2kCenterCutComboBox, &DyeBinPanel::DyeBinSelectOutputCenterCut},
            {ui.mSDIOutputRGBRangeComboBox, &DyeBinPanel::DyeBinSelectSDIOutputRGBRange},
            {ui.mSDIOutputPassThroughComboBox, &DyeBinPanel::DyeBinSelectSDIOutputPassThrough},
            {ui.mSDIOutputPsFModeComboBox, &DyeBinPanel::DyeBinSelectSDIOutputPsFMode},
            {ui.mSDIOutput3GLevelBComboBox, &DyeBinPanel::DyeBinSelectSDIOutput3GLevelB},
            {ui.mInputAudioSourceComboBox, &DyeBinPanel::DyeBinSelectInputAudioSource},
            {ui.mOutputAudioChannelsComboBox, &DyeBinPanel::DyeBinSelectOutputAudioChannels},
            {ui.mAnalogAudioSelectComboBox, &DyeBinPanel::DyeBinSelectAnalogAudioSelect},
            {ui.mLutColorRangeComboBox, &DyeBinPanel::DyeBinSelectInputOutputColorRange},
        });
    // The change itself starts the pause of its store.
    mAudioOffset = new AudioOffsetPair(
        ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
        [this](int sixteenths) { return StoreAudioDelay(sixteenths); }, [] {}, this);
    mAudioOffset->SetRange(CDyeBin::kMinAudioDelay, CDyeBin::kMaxAudioDelay);

    // Unlike activated, stateChanged also fires when code changes the box. That is why UpdateUi
    // blocks the boxes' signals while it sets them.
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {ui.mEnable3DLutCheckBox, &DyeBinPanel::DyeBinSelectEnable3DLut},
                     {ui.mEnable1DLutCheckBox, &DyeBinPanel::DyeBinSelectEnable1DLut},
                 });
    WireControls(this, &QPushButton::clicked,
                 {
                     {ui.mApply3DLutSlotButton, &DyeBinPanel::DyeBinApply3DLutSlot},
                     {ui.mApply1DLutSlotButton, &DyeBinPanel::DyeBinApply1DLutSlot},
                 });
    ConnectDebugTools();

    // With Qt's automatic connection a signal emitted in a job's thread runs its slot in the
    // panel's, where widgets may be touched. The process job is wired to both progress slots
    // because it takes part in both chains: first in a write, second in a read.
    connect(&mUploadLutThread, &UploadLutThread::WriteLutProgress, this,
            &DyeBinPanel::WriteLutProgress);
    connect(&mProcessLutThread, &ProcessLutThread::WriteLutProgress, this,
            &DyeBinPanel::WriteLutProgress);
    connect(&mProcessLutThread, &ProcessLutThread::ReadLutProgress, this,
            &DyeBinPanel::ReadLutProgress);
    connect(&mSaveLutThread, &SaveLutThread::ReadLutProgress, this, &DyeBinPanel::ReadLutProgress);
    connect(&mLutCleanupThread, &LutCleanupThread::CloseWriteLutProgress, this,
            &DyeBinPanel::CloseWriteLutProgress);
    connect(&mLutCleanupThread, &LutCleanupThread::CloseReadLutProgress, this,
            &DyeBinPanel::CloseReadLutProgress);

    InitCommonUi(CommonWidgetsOf(ui));
    // Makes the first status pass call RemoteCtrlStatus even when the converter's switch agrees
    // with mRemoteCtrlEnabled.
    mRemoteCtrlCheckPending = true;
    mLutNameRefreshCount = 3;
    mLutNameRefresh.fill(true);
    mDyeBinDebugTabIndex = ApplyDebugPageRule(ui.mDyeBinDebugTab);
    mLeds.Add({ui.mImageLed1IconLabel});
}

// ---- refresh and enable state ----

void DyeBinPanel::UpdateUi()
{
    Ui_DyeBinUi& ui = *mUi;
    UpdateCommonPanes();
    // Null without a converter; the controls then keep their last contents, and the end of this
    // method turns them off if the settings are not current.
    CDyeBin* block = ConnectedBlock();
    // Every write of the block ends with a refresh, or comes here when not taken (a
    // preset's, Revert's and the audio offset's too).
    if (block && block->TakePutBackDue())
        OwePutBack();
    if (block && ConfigEnabled())
    {
        // The block's values serve as combo box indexes as they stand, so the entries in the form
        // have to keep the order of the values: an input format of 3, PsF, selects the fourth
        // entry.
        ui.mInputVideoSourceComboBox->setCurrentIndex(block->mVideoSource);
        ui.mInputColorSpaceComboBox->setCurrentIndex(block->mInputVideoColor);
        ui.mInputBitDepthComboBox->setCurrentIndex(block->mInputVideoBitDepth);
        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange);
        ui.mInputVideoFormatComboBox->setCurrentIndex(block->mInputVideoFormat);
        ui.mHdmiOutputBitDepthComboBox->setCurrentIndex(block->mOutputVideoBitDepth);
        ui.mHdmiOutputRGBRangeComboBox->setCurrentIndex(block->mOutputVideoRGBRange);
        ui.mHdmiOutputProtocolComboBox->setCurrentIndex(block->mOutputVideoMode);
        ui.mHdmiOutput2kCenterCutComboBox->setCurrentIndex(block->mOutputVideo2K);
        ui.mSDIOutputRGBRangeComboBox->setCurrentIndex(block->mSdiOutputVideoRGBRange);
        ui.mSDIOutputPsFModeComboBox->setCurrentIndex(block->mSdiOutPsFMode);
        ui.mSDIOutputPassThroughComboBox->setCurrentIndex(block->mSdiOutPassThrough);
        ui.mSDIOutput3GLevelBComboBox->setCurrentIndex(block->mSdiOut3GLevelB);
        // One box stands for two fields of the block: the source and the channel group are joined
        // to one index here, and DyeBinSelectInputAudioSource splits it again.
        ui.mInputAudioSourceComboBox->setCurrentIndex(GetInputAudioSDISrcSdiHdmi(
            block->mInputAudioSDISource, block->mInputAudioChannelSource));
        ui.mOutputAudioChannelsComboBox->setCurrentIndex(block->mOutputAudioChannels);
        ui.mAnalogAudioSelectComboBox->setCurrentIndex(block->mAnalogAudioSelect);
        ShowAudioOffset(*block);
        mRemoteCtrlEnabled = DyeBinStatusFields::Parse(RegisterCache()).mRemoteControl;
        ui.mLutColorRangeComboBox->setCurrentIndex(block->mLutInputColorRange);
        for (auto [box, on] : {std::pair{ui.mEnable1DLutCheckBox, block->mEnable1DLut != 0},
                               std::pair{ui.mEnable3DLutCheckBox, block->mEnable3DLut != 0}})
        {
            // Without the blocker setChecked would run the enable slot, and the refresh would
            // write the block it is just showing. As the slot does not run, the On or Off text is
            // set here.
            const QSignalBlocker blocker(box);
            box->setChecked(on);
            box->setText(on ? tr("On") : tr("Off"));
        }
        RefreshLutNames();
        StyleBanks(mRemoteCtrlEnabled);
        // Taken out of mLutNews as it is posted, so the next refresh does not say it again.
        // CloseLutProgress leaves the text here because its rediscovery leads to a refresh.
        if (!mLutNews.isEmpty())
            PostAfterRefresh(std::exchange(mLutNews, QString()));
    }
    // While the settings are read the status pass decides the enable state
    // (the converter's switch, the LUT jobs); without them nothing is current.
    if (!ConfigEnabled())
    {
        SetEnableState(false, false);
        SetOfflineNoteHidden(true);
    }
}

void DyeBinPanel::PostAfterRefresh(const QString& news)
{
    // Queued, so the line is posted after the current event has been handled and comes last on the
    // status line. The text is captured by value, since the caller's string may be gone by then.
    QMetaObject::invokeMethod(
        this, [this, news] { PostAppStatusMessage(news); }, Qt::QueuedConnection);
}

void DyeBinPanel::ShowAudioOffset(const CDyeBin& block)
{
    // What the converter holds is shown and, as nobody changed it, not written back; but one
    // past the controls' range is held to it, and what they show goes back as the panel's own.
    const int held =
        std::clamp(int(block.mOutputAudioDelay), CDyeBin::kMinAudioDelay, CDyeBin::kMaxAudioDelay);
    {
        // Both controls are blocked: showing the offset would otherwise count as a move of the
        // user's and be written back.
        const QSignalBlocker sliderBlock(mUi->mOutputAudioDelaySlider);
        const QSignalBlocker spinBlock(mUi->mOutputAudioDelaySpinBox);
        mAudioOffset->Show(held);
    }
    // Once: a held value not taken is shown again by the refresh that undoes it.
    if (held != block.mOutputAudioDelay && !mHoldingAudioOffset)
    {
        // Suppose the converter holds 120. 112 is shown and written; if that write fails,
        // StoreAudioDelay calls this method again, and the flag keeps the second call from writing
        // once more. It falls back to false when the scope ends, so a later refresh may try again.
        const QScopedValueRollback<bool> holding(mHoldingAudioOffset, true);
        StoreAudioDelay(held, kOwnWrite);
    }
}

void DyeBinPanel::RefreshLutNames()
{
    // A marked slot is read at each refresh until the count is used up, and then once more. From a
    // count of 3 that makes four reads: the count goes 3, 2, 1, 0, and the fourth pass, finding 0,
    // clears the marks. A mark set when the count is already 0 gives a single read.
    for (const int slot : {k3DSlotA, k3DSlotB, k1DSlotA, k1DSlotB})
    {
        const int index = NameIndex(slot);
        if (!mLutNameRefresh[size_t(index)])
            continue;
        ShowLutName(slot);
        if (mLutNameRefreshCount == 0)
            mLutNameRefresh[size_t(index)] = false;
    }
    if (mLutNameRefreshCount > 0)
        --mLutNameRefreshCount;
}

void DyeBinPanel::ShowLutName(int slot)
{
    Ui_DyeBinUi& ui = *mUi;
    const std::array<QLineEdit*, 4> edits = {
        {ui.m3DLutSlotAName, ui.m3DLutSlotBName, ui.m1DLutSlotAName, ui.m1DLutSlotBName}};
    const int index = NameIndex(slot);
    QLineEdit* edit = edits[size_t(index)];
    const QString name = GetLutName(slot);
    // The full name is kept, not the shortened one on show, because ReadLutSlot builds its
    // suggested file name from it.
    mLutSlotNames[size_t(index)] = name;
    edit->setText(ShownLutName(name));
    // An empty slot keeps no tip: after a failed write it would name the
    // table the write erased.
    edit->setToolTip(name.isEmpty() ? QString() : GetToolTipStr(name));
    // setText leaves the cursor at the end, which would scroll a long name so that its beginning
    // is out of sight.
    edit->setCursorPosition(0);
}

QString DyeBinPanel::ShownLutName(const QString& name)
{
    // Names of up to 30 characters stay whole. One of 31 or more becomes its first 27 and three
    // dots, which is 30 again, so the shown text does not exceed that length.
    return name.size() >= 31 ? name.left(27) + QStringLiteral("...") : name;
}

// Reads the name from the head of the slot in the flash: byte 0 holds the table's format in bits 1
// to 3, byte 1 the length of the name, and the name follows from byte 2. Any read that fails gives
// an empty string, which the callers show like an empty slot.
QString DyeBinPanel::GetLutName(int slot)
{
    const CCmdEngine* engine = Engine();
    if (!engine)
        return QString();
    const uint32 base = LutFlash::SlotStart(LutFlash::IsSlot(slot) ? slot : 0);
    uint8 flags = 0xFF;
    if (engine->PeekData(kSPIControl, 0, base, flags) != 0)
        return QString();
    static const char* const kExtensions[] = {"cube", "3dl", "lut", "txt"};
    // Flags of 0x02 give format 1, a 3dl file. An erased flash byte reads 0xFF and gives 7, past
    // the four known formats, so an erased slot has no name; flags starts at the same value.
    const int format = (flags >> 1) & 7;
    if (format > 3)
        return QString();
    uint8 length = 0;
    if (engine->PeekData(kSPIControl, 0, base + 1, length) != 0)
        return QString();
    QByteArray bytes(length, '\0');
    for (int offset = 0; offset < length; offset += LutFlash::kChunkSize)
    {
        // The last batch asks for just what is left of the name, so that the copy does not run
        // past the end of bytes.
        const int count = std::min(LutFlash::kChunkSize, int(length) - offset);
        if (engine->PeekDataBuffer(kSPIControl, 0, base + 2 + uint32(offset),
                                   reinterpret_cast<uint8*>(bytes.data()) + offset,
                                   uint8(count)) != 0)
            return QString();
    }
    // A zero byte inside the stated length ends the name early, so that padding does not become
    // part of the shown text.
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    // The name is written as UTF-8.
    return QStringLiteral("%1.%2").arg(QString::fromUtf8(bytes),
                                       QLatin1String(kExtensions[format]));
}

QString DyeBinPanel::GetToolTipStr(const QString& text)
{
    return PlainToolTip(text);
}

void DyeBinPanel::StyleBanks(bool active)
{
    Ui_DyeBinUi& ui = *mUi;
    const CDyeBin* block = ConnectedBlock();
    // The bank choice comes from the block, not from the converter's status. Without a block both
    // banks count as slot A.
    const bool bank3dB = block && block->mLut3dBankSelect != 0;
    const bool bank1dB = block && block->mLut1dBankSelect != 0;
    const auto style = [active](QWidget* label, QWidget* name, bool selected)
    {
        // The selected slot stands out only while the panel may control the converter; otherwise
        // both slots of a pair are grey, and the selection is not visible.
        const bool on = selected && active;
        SetStyleSheetIfChanged(label, QLatin1String(on ? kActiveLabelStyle : kInactiveLabelStyle));
        SetStyleSheetIfChanged(name, QLatin1String(on ? kActiveNameStyle : kInactiveNameStyle));
    };
    style(ui.m3DLutSlotALabel, ui.m3DLutSlotAName, !bank3dB);
    style(ui.m3DLutSlotBLabel, ui.m3DLutSlotBName, bank3dB);
    style(ui.m1DLutSlotALabel, ui.m1DLutSlotAName, !bank1dB);
    style(ui.m1DLutSlotBLabel, ui.m1DLutSlotBName, bank1dB);
}

void DyeBinPanel::SetEnableState(bool enable, bool show)
{
    Ui_DyeBinUi& ui = *mUi;
    // This one box stands for the whole group, so that a status pass that changes nothing does not
    // touch some thirty widgets. It holds as long as the group is switched here alone: a member
    // enabled elsewhere would not be put right until the state next changes.
    if (ui.mInputColorSpaceComboBox->isEnabled() != enable)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.mInputVideoSourceComboBox,     ui.mInputAudioSourceComboBox,
                 ui.mInputColorSpaceComboBox,      ui.mInputBitDepthComboBox,
                 ui.mInputRGBRangeComboBox,        ui.mInputVideoFormatComboBox,
                 ui.mHdmiOutputBitDepthComboBox,   ui.mHdmiOutputRGBRangeComboBox,
                 ui.mHdmiOutputProtocolComboBox,   ui.mHdmiOutput2kCenterCutComboBox,
                 ui.mSDIOutputPsFModeComboBox,     ui.mSDIOutputRGBRangeComboBox,
                 ui.mSDIOutputPassThroughComboBox, ui.mSDIOutput3GLevelBComboBox,
                 ui.mOutputAudioDelaySlider,       ui.mOutputAudioDelaySpinBox,
                 ui.mOutputAudioChannelsComboBox,  ui.mAnalogAudioSelectComboBox,
                 ui.mLutColorRangeComboBox,        ui.mEnable1DLutCheckBox,
                 ui.mEnable3DLutCheckBox,          ui.mApply1DLutSlotButton,
                 ui.mApply3DLutSlotButton})
            w->setEnabled(enable);
        // The Debug page's writes go with every other write of the panel.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.mDyeBinDebugFlashEraseButton, ui.mDyeBinDebugFlashSE0Button,
                 ui.mDyeBinDebugFlashSE1Button, ui.mDyeBinDebugFlashSE2Button,
                 ui.mDyeBinDebugFlashSE3Button, ui.mDyeBinDebugFlashSW0Button,
                 ui.mDyeBinDebugFlashSW1Button, ui.mDyeBinDebugFlashSW2Button,
                 ui.mDyeBinDebugFlashSW3Button, ui.mDyeBinDebugFlashWriteAddrButton})
            w->setEnabled(enable);
        SetLutActionsEnabled(enable);
    }
    // Every time: the refresh styles the banks by the converter's switch
    // alone, also while the controls are already off.
    StyleBanks(enable);
    // A LUT transfer or an update holds the link: the analog-audio line, the
    // panel's own choice, and the LED as last read stay while it runs.
    const bool jobHoldsLink = IsUpdateInProgress() || IsJobRunning() ||
                              mChain.mLutWriteInProgress || mChain.mLutReadInProgress;
    // StartChain calls with show false while its in-progress flag is already up, so the LED and
    // the analog-audio line survive a transfer. When the connection is lost with no job running,
    // both go out.
    mLeds.PutOutUnless(show || jobHoldsLink);
    if (show || !jobHoldsLink)
        ui.mAnalogAudioSelectStatusLabel->setHidden(!show);
    // The same shortcut as above, with the HDMI protocol label standing for its group: the loop
    // runs when the label is hidden and should show, or shows and should be hidden. The
    // analog-audio label is left out because it follows the rule above.
    if (ui.mImageHdmiProtocolLabel->isHidden() == show)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.mImageSdiIn1EnabledLabel,          ui.mImageSdiIn1FormatLabel,
                 ui.mImageSdiIn2EnabledLabel,          ui.mImageSdiIn2FormatLabel,
                 ui.mImageSdiOutFormatLabel,           ui.mImageConnectLabel,
                 ui.mImageHdmiProtocolLabel,           ui.mImageHdmi2kCropLabel,
                 ui.mImageHdmiOutFormatLabel,          ui.mImageHdmiOutColorSpaceLabel,
                 ui.mImageHdmiOutColorRangeLabel,      ui.mImageHdmiBitDepthLabel,
                 ui.mImageHdmiOutAudioChLabel,         ui.mInputVideoSourceStatusLabel,
                 ui.mInputAudioSourceStatusLabel,      ui.mInputColorSpaceStatusLabel,
                 ui.mInputBitDepthStatusLabel,         ui.mInputRGBRangeStatusLabel,
                 ui.mInputVideoFormatStatusLabel,      ui.mHdmiOutputRangeStatusLabel,
                 ui.mHdmiOutputBitDepthStatusLabel,    ui.mHdmiOutputProtocolStatusLabel,
                 ui.mHdmiOutput2kCenterCutStatusLabel, ui.mSDIOutputRangeStatusLabel,
                 ui.mSDIOutputPsFModeStatusLabel,      ui.mSDIOutputPassThroughStatusLabel,
                 ui.mSDIOutput3GLevelBStatusLabel,     ui.mOutputAudioChannelsStatusLabel,
                 ui.mLutColorRangeStatusLabel})
            w->setHidden(!show);
    }
}

void DyeBinPanel::TerminateDyeBinUi()
{
    // What waited for the audio offset's pause no longer applies.
    mAudioChange->Cancel();
    // Paths, news and names belong to the converter that is leaving. With all four marks set and
    // the count back at 3, the next converter's names are read afresh.
    for (QString& path : mLutSlotFilePaths)
        path.clear();
    mLutNews.clear();
    mLutNameRefreshCount = 3;
    mLutNameRefresh.fill(true);
    SetOfflineNoteHidden(true);
}

void DyeBinPanel::UpdateStarting()
{
    // A release without LUT support erases the LUT flash: the names are read again.
    if (IsFirmwareCompatible())
        return;
    // The result is not looked at: the names are marked below in either case, and the next
    // refreshes show what the flash then holds.
    WriteRegisters(
        {CRegisterWrite::Register(kSPIControl, 0, LutFlash::kEraseAll, LutFlash::kEraseCommand)},
        kOwnWrite);
    mLutNameRefresh.fill(true);
    mLutNameRefreshCount = 3;
}

// ---- status ----

void DyeBinPanel::OwePutBack()
{
    // The debt is entered before the first try, so that a put-back which cannot be made at once
    // has something to be retried from.
    mPutBack->Owe();
    mPutBack->TryNow();
}

bool DyeBinPanel::PutRegistersBack(CConfigBlockIF& connected)
{
    // True tells the owed write that it is settled, so a block of another model ends the debt: it
    // has no DYE-BIN registers to put back. False keeps it owed for a later try.
    auto* block = dynamic_cast<CDyeBin*>(&connected);
    if (!block)
        return true;
    // The registers go back to the block the converter keeps: read again when the block
    // holds anything else (a store whose answer was lost), and only from a converter that
    // answers, or the owed write waits for it.
    const bool readAgain = !block->HoldsKept();
    // The tests run from left to right: a block that holds what is kept needs no read, and a
    // converter known not to answer is not asked, which spares the wait for a time-out.
    if (readAgain && (ConverterNotAnswering() || ReadBlocksAgain() != CCmdEngine::kOk))
        return false;
    // kLive writes the registers without the store, which already holds these settings. The
    // refresh is added when the block was read again, because the controls may then show values
    // the block no longer has.
    return Write(*block, kLive | kOwnWrite | (readAgain ? kThenRefresh : 0u));
}

void DyeBinPanel::PresetLoaded(CConfigBlockIF& block)
{
    // The load's one write carries what the converter is to keep: the audio offset's store
    // waiting for its pause no longer applies.
    mAudioChange->Cancel();
    ModelPanel::PresetLoaded(block);
}

CCmdEngine::ResultCode DyeBinPanel::LoadRegisters(const CCmdEngine&)
{
    // Two runs of 32 registers, 0 to 31 and 32 to 63, fill the image that the status decoding and
    // the Debug page work on.
    static const CStatusImage::RunList kRuns{{0, 32}, {32, 32}};
    const CCmdEngine::ResultCode result = LoadRegisterImage(kRuns);
    // Remembered for UpdateStatusUi, which leaves its labels alone after a failed load instead of
    // decoding an image that is only partly new.
    mLastLoadFailed = result != CCmdEngine::kOk;
    return result;
}

void DyeBinPanel::UpdateStatusUi()
{
    // A poll whose reads failed decodes nothing: the panel keeps its last state.
    const CDyeBin* block = ConnectedBlock();
    if (!block || !ConfigEnabled() || mLastLoadFailed)
        return;
    Ui_DyeBinUi& ui = *mUi;
    // Decoding takes the block along with the registers and gives one set of texts and colours.
    // Several labels share an entry: the HDMI protocol, range and bit depth appear in their rows
    // and on the picture, and so cannot disagree.
    const DyeBinStatus status = DecodeDyeBinStatus(RegisterCache(), *block);
    // The labels that show what their control says, in black.
    PaintStatusRows({
        {ui.mInputVideoSourceStatusLabel, ui.mInputVideoSourceComboBox->currentText(),
         kStatusBlack},
        {ui.mInputRGBRangeStatusLabel, ui.mInputRGBRangeComboBox->currentText(), kStatusBlack},
        {ui.mInputAudioSourceStatusLabel, ui.mInputAudioSourceComboBox->currentText(),
         kStatusBlack},
        {ui.mAnalogAudioSelectStatusLabel, ui.mAnalogAudioSelectComboBox->currentText(),
         kStatusBlack},
    });
    PaintStatusText(ui.mInputColorSpaceStatusLabel, status.inputColorSpace);
    PaintStatusText(ui.mInputBitDepthStatusLabel, status.inputBitDepth);
    PaintStatusText(ui.mInputVideoFormatStatusLabel, status.inputVideoFormat);
    PaintStatusText(ui.mHdmiOutputBitDepthStatusLabel, status.hdmiBitDepth);
    PaintStatusText(ui.mHdmiOutputRangeStatusLabel, status.hdmiRange);
    PaintStatusText(ui.mHdmiOutputProtocolStatusLabel, status.hdmiProtocol);
    PaintStatusText(ui.mHdmiOutput2kCenterCutStatusLabel, status.hdmiCrop);
    PaintStatusText(ui.mSDIOutputRangeStatusLabel, status.sdiRange);
    PaintStatusText(ui.mSDIOutputPsFModeStatusLabel, status.sdiPsFMode);
    PaintStatusText(ui.mSDIOutputPassThroughStatusLabel, status.sdiPassThrough);
    PaintStatusText(ui.mSDIOutput3GLevelBStatusLabel, status.sdiLevel);
    PaintStatusText(ui.mOutputAudioChannelsStatusLabel, status.audioChannels);
    PaintStatusText(ui.mLutColorRangeStatusLabel, status.lutRange);
    PaintStatusText(ui.mImageSdiIn1EnabledLabel, status.sdiIn1Link);
    PaintStatusText(ui.mImageSdiIn2EnabledLabel, status.sdiIn2Link);
    PaintStatusText(ui.mImageSdiIn1FormatLabel, status.sdiIn1Format);
    PaintStatusText(ui.mImageSdiIn2FormatLabel, status.sdiIn2Format);
    SetLEDStatusIconSdiHdmi(ui.mImageLed1IconLabel, status.led, false);
    PaintStatusText(ui.mImageConnectLabel, status.connect);
    PaintStatusText(ui.mImageHdmiProtocolLabel, status.hdmiProtocol);
    PaintStatusText(ui.mImageHdmiOutFormatLabel, status.hdmiOutFormat);
    PaintStatusText(ui.mImageHdmiBitDepthLabel, status.hdmiBitDepth);
    PaintStatusText(ui.mImageHdmiOutColorSpaceLabel, status.hdmiColorSpace);
    PaintStatusText(ui.mImageHdmiOutColorRangeLabel, status.hdmiRange);
    PaintStatusText(ui.mImageHdmi2kCropLabel, status.imageCrop);
    PaintStatusText(ui.mImageHdmiOutAudioChLabel, status.hdmiAudio);
    PaintStatusText(ui.mImageSdiOutFormatLabel, status.sdiOutFormat);

    if (IsDebugPageShown(mDyeBinDebugTabIndex))
        UpdateDebugTabDyeBin(false);
    // During a transfer the controls stay off and the status labels hidden, whatever the
    // converter's switch says. Otherwise the controls follow the switch, and the offline note is
    // hidden exactly when the switch gives control to the panel.
    const bool busy = mChain.mLutWriteInProgress || mChain.mLutReadInProgress;
    SetEnableState(status.remoteControl && ConfigEnabled() && !busy, !busy);
    SetOfflineNoteHidden(status.remoteControl);
    // Acts on a change of the switch, or once after InitUi has asked for it, and not at each poll:
    // RemoteCtrlStatus writes the whole block when control is back.
    if (mRemoteCtrlCheckPending || status.remoteControl != mRemoteCtrlEnabled)
        RemoteCtrlStatus(status.remoteControl);
}

void DyeBinPanel::RemoteCtrlStatus(bool remoteStatus)
{
    // Both fields are brought up to date before the write. A status pass that follows from its
    // refresh then finds nothing changed and does not start the write again.
    mRemoteCtrlCheckPending = false;
    mRemoteCtrlEnabled = remoteStatus;
    CDyeBin* block = ConnectedBlock();
    // The converter takes the settings again once it hands its control
    // back: the panel's own write, not a change of the user's.
    if (remoteStatus && block)
        Write(*block, kStored | kThenRefresh | kOwnWrite);
}

// ---- setting slots ----

void DyeBinPanel::DyeBinUpdateConfig()
{
    // A store still waiting for its pause is made now, through the pending change, so that it does
    // not run a second time when the pause ends. With nothing waiting the block is stored
    // directly.
    if (mAudioChange->IsPending())
        mAudioChange->Flush();
    else
        StoreAfterPause();
}

// Returns true when the converter took the move. The change is made through mAudioChange, which
// gets one function to set the field and one to write the block, and passes its own write flags to
// the second in how. The caller's own carries kOwnWrite when the panel, not the user, made the
// change.
bool DyeBinPanel::StoreAudioDelay(int sixteenths, unsigned own)
{
    CDyeBin* block = ConnectedBlock();
    if (!block)
        return false;
    // The block's one write of registers and store: taken, the converter runs and keeps the
    // move; not taken, nothing of it stays (its registers put back when they went in), and
    // the controls show the offset before it, also while the converter does not answer.
    if (mAudioChange->Run(
            *block, [block, sixteenths] { block->mOutputAudioDelay = sixteenths; },
            [this, block](unsigned how) { return Write(*block, kStored | how); }, own))
        return true;
    // Run has given the block its earlier offset back by now, so this shows what applied before
    // the move.
    ShowAudioOffset(*block);
    return false;
}

bool DyeBinPanel::StoreAfterPause()
{
    // Nothing for a converter gone or another model's block.
    CDyeBin* block = ConnectedBlock();
    // Each move was stored with its write: this one writes it again and refreshes, as the
    // panel's own. A move not taken was said with its write.
    return !block || Write(*block, kStored | kThenRefresh | kOwnWrite);
}

void DyeBinPanel::DyeBinInVideoSourceSelect(int index)
{
    // Here and in the slots below the box's index is stored as the field's value without
    // translation. The order of the entries in the form is thus part of what goes to the
    // converter: for a bit depth, index 2 means 10 bit.
    StoreAndWrite(&CDyeBin::mVideoSource, index);
}
void DyeBinPanel::DyeBinSelectVideoInColor(int index)
{
    StoreAndWrite(&CDyeBin::mInputVideoColor, index);
}
void DyeBinPanel::DyeBinSelectVideoInBitDepth(int index)
{
    StoreAndWrite(&CDyeBin::mInputVideoBitDepth, index);
}
void DyeBinPanel::DyeBinSelectVideoInRGBRange(int index)
{
    StoreAndWrite(&CDyeBin::mInputVideoRGBRange, index);
}
void DyeBinPanel::DyeBinSelectVideoInFormat(int index)
{
    StoreAndWrite(&CDyeBin::mInputVideoFormat, index);
}
void DyeBinPanel::DyeBinSelectOutputBitDepth(int index)
{
    StoreAndWrite(&CDyeBin::mOutputVideoBitDepth, index);
}
void DyeBinPanel::DyeBinSelectOutputColorRange(int index)
{
    StoreAndWrite(&CDyeBin::mOutputVideoRGBRange, index);
}
void DyeBinPanel::DyeBinSelectOutputHDMIDVI(int index)
{
    StoreAndWrite(&CDyeBin::mOutputVideoMode, index);
}
void DyeBinPanel::DyeBinSelectOutputCenterCut(int index)
{
    StoreAndWrite(&CDyeBin::mOutputVideo2K, index);
}
void DyeBinPanel::DyeBinSelectSDIOutputRGBRange(int index)
{
    StoreAndWrite(&CDyeBin::mSdiOutputVideoRGBRange, index);
}
void DyeBinPanel::DyeBinSelectSDIOutputPassThrough(int index)
{
    StoreAndWrite(&CDyeBin::mSdiOutPassThrough, index);
}
void DyeBinPanel::DyeBinSelectSDIOutputPsFMode(int index)
{
    // Index 0 is PsF and 1 is progressive, so the first entry does not mean off here, as it does
    // for the pass-through above.
    StoreAndWrite(&CDyeBin::mSdiOutPsFMode, index);
}
void DyeBinPanel::DyeBinSelectSDIOutput3GLevelB(int index)
{
    StoreAndWrite(&CDyeBin::mSdiOut3GLevelB, index);
}
void DyeBinPanel::DyeBinSelectOutputAudioChannels(int index)
{
    StoreAndWrite(&CDyeBin::mOutputAudioChannels, index);
}
void DyeBinPanel::DyeBinSelectAnalogAudioSelect(int index)
{
    StoreAndWrite(&CDyeBin::mAnalogAudioSelect, index);
}

void DyeBinPanel::WriteTwice(int32 CDyeBin::*first, int firstValue, int32 CDyeBin::*second,
                             int secondValue)
{
    CDyeBin* block = ConnectedBlock();
    if (!block)
        return;
    // The first field runs at once, the second goes with the store: a store not taken puts
    // the registers back, so the converter never keeps half of the change.
    const std::vector<uint8> before = block->SettingsImage();
    // before was taken ahead of this line, so RestoreSettings brings back the whole block as it
    // was. Taken later, it would hold the new value and undo nothing.
    block->*first = firstValue;
    if (!Write(*block, kLive))
    {
        block->RestoreSettings(before);
        // The user's choice already stands in the combo box while the block has its old value
        // again; the refresh makes the box show the block.
        RequestRefresh();
        return;
    }
    block->*second = secondValue;
    Write(*block, kStored | kThenRefresh);
}

void DyeBinPanel::DyeBinSelectInputAudioSource(int index)
{
    // The single index is split into the source and the channel group, which are two fields of the
    // block, and both parts have to be worked out from the same index to name one choice.
    WriteTwice(&CDyeBin::mInputAudioSDISource, GetAudioSDISrcSdiHdmi(index),
               &CDyeBin::mInputAudioChannelSource, GetAudioChannelSrcSdiHdmi(index));
}

void DyeBinPanel::DyeBinSelectInputOutputColorRange(int index)
{
    // One box sets the LUT's input and output range to the same value. UpdateUi reads back the
    // input range alone, so a block whose two ranges differ shows just the first.
    WriteTwice(&CDyeBin::mLutInputColorRange, index, &CDyeBin::mLutOutputColorRange, index);
}

void DyeBinPanel::DyeBinSelectEnable3DLut(int state)
{
    if (!ConnectedBlock())
        return;
    // Qt reports 0 for an unchecked box and 2 for a checked one, so the state is turned into 0 or
    // 1 before it goes into the field. The text is changed at once and does not wait for the
    // write.
    mUi->mEnable3DLutCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    StoreAndWrite(&CDyeBin::mEnable3DLut, state != 0 ? 1 : 0);
}

void DyeBinPanel::DyeBinSelectEnable1DLut(int state)
{
    if (!ConnectedBlock())
        return;
    mUi->mEnable1DLutCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    StoreAndWrite(&CDyeBin::mEnable1DLut, state != 0 ? 1 : 0);
}

void DyeBinPanel::DyeBinApply3DLutSlot()
{
    CDyeBin* block = ConnectedBlock();
    if (!block)
        return;
    // The button swaps the slots: with bank 1, slot B, in use toA is true and 0 is stored; with
    // bank 0 it is false and 1 is stored. The names are restyled ahead of the write, and the next
    // refresh styles them again from the block.
    const bool toA = block->mLut3dBankSelect != 0;
    mUi->m3DLutSlotAName->setStyleSheet(QLatin1String(toA ? kActiveNameStyle : kInactiveNameStyle));
    mUi->m3DLutSlotBName->setStyleSheet(QLatin1String(toA ? kInactiveNameStyle : kActiveNameStyle));
    StoreAndWrite(&CDyeBin::mLut3dBankSelect, toA ? 0 : 1);
}

void DyeBinPanel::DyeBinApply1DLutSlot()
{
    CDyeBin* block = ConnectedBlock();
    if (!block)
        return;
    // The same swap as for the 3D slots, on the 1D bank, which is chosen independently of the 3D
    // one.
    const bool toA = block->mLut1dBankSelect != 0;
    mUi->m1DLutSlotAName->setStyleSheet(QLatin1String(toA ? kActiveNameStyle : kInactiveNameStyle));
    mUi->m1DLutSlotBName->setStyleSheet(QLatin1String(toA ? kInactiveNameStyle : kActiveNameStyle));
    StoreAndWrite(&CDyeBin::mLut1dBankSelect, toA ? 0 : 1);
}

// ---- LUT slot commands ----

void DyeBinPanel::LutAction(int action)
{
    // The 1D menu's Write A, Write B, Read A, Read B, then the 3D menu's.
    static constexpr void (DyeBinPanel::*kCommands[8])() = {
        &DyeBinPanel::Write1DLutSlotA, &DyeBinPanel::Write1DLutSlotB, &DyeBinPanel::Read1DLutSlotA,
        &DyeBinPanel::Read1DLutSlotB,  &DyeBinPanel::Write3DLutSlotA, &DyeBinPanel::Write3DLutSlotB,
        &DyeBinPanel::Read3DLutSlotA,  &DyeBinPanel::Read3DLutSlotB,
    };
    // The action is the command's place in the table: 1 writes 1D slot B, and 6 reads 3D slot A. A
    // number outside 0 to 7 does nothing. Reordering the menus means reordering the table with
    // them.
    if (action >= 0 && action < 8)
        (this->*kCommands[action])();
}

QString DyeBinPanel::QuitWaitText() const
{
    // A filled text asks for quitting to wait, and an empty one says that no transfer stands in
    // the way. The slot comes from the job that works on it: the upload for a write, the process
    // job for a read.
    if (mChain.mLutWriteInProgress)
        return SlotText("Quitting once the LUT is written to %1-LUT Slot %2: cut short, the "
                        "slot would hold no LUT.",
                        mUploadLutThread.mSlot);
    if (mChain.mLutReadInProgress)
        return SlotText("Quitting once %1-LUT Slot %2 is read: cut short, no file would be "
                        "written.",
                        mProcessLutThread.mSaveSlot);
    return QString();
}

bool DyeBinPanel::IsFirmwareCompatible() const
{
    uint8 major = 0;
    uint8 minor = 0;
    if (!ReleaseVersion(major, minor))
        return false;
    // 0.0 and 255.255 are taken as no version at all; without this test 255.255 would pass as a
    // release of 2 or later. Of the rest the major number decides: 1.9 is refused and 2.0
    // accepted.
    const bool valid = !(major == 0 && minor == 0) && !(major == 255 && minor == 255);
    return valid && major >= 2;
}

void DyeBinPanel::WriteLutSlot(int slot)
{
    if (!IsFirmwareCompatible())
    {
        ShowErrorDialog(FirmwareRequiredText());
        return;
    }
    const int history = NameIndex(slot);
    const QString path =
        GetOpenFileName(SlotText("Write %1-LUT file to Slot %2", slot), LutHistory(history));
    // Stored before the test for an empty path, so that cancelling the file dialog also clears the
    // path of an earlier command on this slot.
    mLutSlotFilePaths[size_t(slot)] = path;
    if (path.isEmpty())
        return;
    SetLutHistory(history, QFileInfo(path).absolutePath());
    // The list has one place for each slot number, and just the chosen slot's is filled.
    // CloseLutProgress looks the path up by the same number for its message.
    QStringList files{QString(), QString(), QString(), QString()};
    files[slot] = path;
    UploadLutTable(files, slot);
}

QString DyeBinPanel::SuggestedLutFileName(const QString& name)
{
    QString cleaned;
    // The name comes from the converter's flash and is to become part of a path. Separators and
    // control characters are left out and leading dots removed, so "../grade.cube" turns into
    // "grade.cube" and stays in the suggested folder.
    for (const QChar c : name)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && !c.isNull() &&
            c.category() != QChar::Other_Control)
            cleaned.append(c);
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    return cleaned;
}

void DyeBinPanel::ReadLutSlot(int slot)
{
    if (!IsFirmwareCompatible())
    {
        ShowErrorDialog(FirmwareRequiredText());
        return;
    }
    // Histories 0 to 3 belong to writing and 4 to 7 to reading, so the two remember different
    // folders for the same slot: reading 1D slot A uses 6.
    const int history = NameIndex(slot) + 4;
    const QString name = SuggestedLutFileName(mLutSlotNames[size_t(NameIndex(slot))]);
    QString start = LutHistory(history);
    QString suffix;
    if (!name.isEmpty())
    {
        // The name is offered without its extension, which picks the filter instead:
        // "look.v2.cube" gives "look.v2" and the CUBE filter. completeBaseName cuts at the last
        // dot, so the earlier one stays.
        start = QStringLiteral("%1/%2").arg(start, QFileInfo(name).completeBaseName());
        suffix = QFileInfo(name).suffix();
    }
    QString filter;
    // Stays when the slot has no name, or when its extension is not offered for this kind of slot,
    // such as txt for a 3D slot.
    QString selected = QStringLiteral("Any (*.*)");
    if (CLutIF::IsSlot3D(slot))
    {
        filter = QStringLiteral("Any (*.*);;CUBE (*.cube);;3DL (*.3dl);;LUT (*.lut)");
        if (suffix == QLatin1String("cube"))
            selected = QStringLiteral("CUBE (*.cube)");
        else if (suffix == QLatin1String("3dl"))
            selected = QStringLiteral("3DL (*.3dl)");
        else if (suffix == QLatin1String("lut"))
            selected = QStringLiteral("LUT (*.lut)");
    }
    else
    {
        filter = QStringLiteral("Any (*.*);;TXT (*.txt);;CUBE (*.cube);;LUT (*.lut)");
        if (suffix == QLatin1String("txt"))
            selected = QStringLiteral("TXT (*.txt)");
        else if (suffix == QLatin1String("cube"))
            selected = QStringLiteral("CUBE (*.cube)");
        else if (suffix == QLatin1String("lut"))
            selected = QStringLiteral("LUT (*.lut)");
    }
    const QString path = GetSaveFileName(tr("Save File"), start, filter, &selected);
    mLutSlotFilePaths[size_t(slot)] = path;
    if (path.isEmpty())
        return;
    SetLutHistory(history, QFileInfo(path).absolutePath());
    mChain.mLutReadTargetPath = path;
    SaveLutTable(slot);
}

bool DyeBinPanel::RefuseChainStart(const char* what)
{
    // A busy chain is refused without touching mChain, because the running jobs and their closing
    // still use it. The connection is asked about afterwards, and its failure is recorded there
    // and shown on the status line.
    if (IsUpdateInProgress() || mChain.mLutWriteInProgress || mChain.mLutReadInProgress ||
        IsJobRunning())
    {
        qDebug("%s ignored: upload in progress", what);
        return true;
    }
    if (!IsConnected())
    {
        mChain.mLastError = CCmdEngine::kNotConnected;
        mChain.mLastErrorText = tr("Not Connected");
        mChain.mJobFailed = true;
        PostAppStatusMessage(tr("Not Connected"));
        return true;
    }
    return false;
}

QProgressDialog* DyeBinPanel::MakeProgressDialog(const QString& firstText)
{
    auto* dialog = new QProgressDialog(firstText, tr("Ok"), 0, 100, Window(),
                                       Qt::Dialog | Qt::WindowTitleHint | Qt::FramelessWindowHint);
    // A transfer cannot be broken off from the dialog, so the button that the constructor made is
    // removed again. The event filter installed below keeps Escape and the window manager from
    // closing it.
    dialog->setCancelButton(nullptr);
    dialog->setWindowTitle(QStringLiteral("Vyr Trimdeck"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(true);
    // Qt would otherwise hold the dialog back for a few seconds to see whether the work is short.
    dialog->setMinimumDuration(0);
    dialog->setValue(0);
    dialog->installEventFilter(this);
    return dialog;
}

bool DyeBinPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other watched objects, and of the dialogs once their pointers are null, are left
    // to the base class.
    if (watched != mLutWriteProgressDialog && watched != mLutReadProgressDialog)
        return ModelPanel::eventFilter(watched, event);
    // Hidden before its transfer ends, the dialog would leave the window open
    // to input while the transfer holds the link: Escape does not reach it,
    // and the window manager's close (the window it blocks gets none) is
    // taken as the window's.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    if (event->type() == QEvent::Close)
    {
        // The dialog stays open, and the main window is asked to close in its place. The call is
        // queued so that it runs after this event has been handled, not from inside it.
        event->ignore();
        QWidget* window = Window();
        QMetaObject::invokeMethod(
            window, [window] { window->close(); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

void DyeBinPanel::StartChain(QProgressDialog* dialog, const QList<CLutJob*>& jobs)
{
    // The caller has raised its in-progress flag before this call, which SetEnableState needs in
    // order to leave the LED and the analog-audio line as they are. The poll stops next, so that
    // its reads do not come between the jobs' exchanges.
    SetEnableState(false, false);
    StopStatusPoll();
    // The audio offset waiting for its pause goes before the job's log starts.
    FlushPendingWrites();
    StartCommandLog();
    dialog->show();
    if (!StartJobs(jobs))
    {
        // Another job took the link in between: nothing ran, so nothing is to be cleaned.
        mChain.mLutWriteInProgress = false;
        mChain.mLutReadInProgress = false;
        StopCommandLog();
        dialog->cancel();
        dialog->deleteLater();
        StartStatusPoll();
    }
}

void DyeBinPanel::UploadLutTable(const QStringList& files, int slot)
{
    if (RefuseChainStart("UploadLutTable"))
        return;
    // Noted at the start because the converter may be gone when the chain ends. An erase still
    // owed then goes to the one this write was meant for, not to whichever is connected later.
    mLutWriteConverter = ConverterConnectedNow();
    // The process job turns the file into the slot's image, the upload job sends the image at
    // mImagePath, and the cleanup job ends the chain. The slot is given to the first two
    // separately, and they have to agree.
    mProcessLutThread.mFiles = files;
    mProcessLutThread.mLoadSlot = slot;
    mUploadLutThread.mImagePath = LutFlash::ImagePath(LutIF());
    mUploadLutThread.mSlot = slot;
    // Named on the line while the converter keeps a job's exchange waiting busy.
    mUploadLutThread.mConverterDoing = SlotText("writing %1-LUT Slot %2", slot);
    mLutCleanupThread.mConverterDoing = SlotText("committing the LUT in %1-LUT Slot %2", slot);
    mChain.mJobFailed = false;
    mChain.mLutWriteInProgress = true;
    mLutWriteProgressDialog = MakeProgressDialog(tr("Writing LUT..."));
    mLutWriteProgressDialog->setLabelText(SlotText("Writing %1-LUT file to Slot %2", slot));
    // Marks this slot's name alone to be read again, so that the refresh after the transfer shows
    // the new LUT without reading the other three.
    mLutNameRefresh[size_t(NameIndex(slot))] = true;
    StartChain(mLutWriteProgressDialog,
               {&mProcessLutThread, &mUploadLutThread, &mLutCleanupThread});
}

void DyeBinPanel::SaveLutTable(int slot)
{
    if (RefuseChainStart("SaveLutTable"))
        return;
    mSaveLutThread.mSlots = {slot};
    mSaveLutThread.mConverterDoing = SlotText("reading %1-LUT Slot %2", slot);
    mProcessLutThread.mSaveSlot = slot;
    mLutReadProgressDialog = MakeProgressDialog(tr("Reading LUT..."));
    mChain.mJobFailed = false;
    mChain.mLutReadInProgress = true;
    mLutReadProgressDialog->setLabelText(SlotText("Reading %1-LUT file from Slot %2", slot));
    // For a read the slot is fetched first and the process job follows, the reverse of a write.
    // The cleanup job closes either chain.
    StartChain(mLutReadProgressDialog, {&mSaveLutThread, &mProcessLutThread, &mLutCleanupThread});
}

void DyeBinPanel::WriteLutProgress(double percent)
{
    // percent is a fraction in spite of its name: 0.42 of the maximum of 100 shows 42, and the
    // cast drops what is behind the point. The test lets a progress signal arriving after the
    // dialog was closed pass without effect.
    if (mLutWriteProgressDialog)
        mLutWriteProgressDialog->setValue(int(mLutWriteProgressDialog->maximum() * percent));
}

void DyeBinPanel::ReadLutProgress(double percent)
{
    if (mLutReadProgressDialog)
        mLutReadProgressDialog->setValue(int(mLutReadProgressDialog->maximum() * percent));
}

// Takes the pointer by reference, so that the member is null afterwards and later progress signals
// and filtered events no longer reach the dialog. Both chains end here, and the flags in mChain
// tell which of them ran and how it went.
void DyeBinPanel::CloseLutProgress(QProgressDialog*& dialog)
{
    if (dialog)
    {
        dialog->cancel();
        dialog->deleteLater();
        dialog = nullptr;
    }
    // A slot the write could neither commit nor erase is owed its erase from now on, to the
    // converter the write went to: it may hold a table the converter was never told to take.
    // It is erased once that converter is connected and read whole again.
    const int unerased = std::exchange(mChain.mUnerasedSlot, -1);
    if (LutFlash::IsSlot(unerased))
        mSlotErases[size_t(unerased)]->OweTo(mLutWriteConverter, {uint8(unerased)});
    // The text the failing job set: a code alone does not say which failure it was.
    if (mChain.mJobFailed)
        ShowErrorDialog(LutFlash::IsSlot(unerased)
                            ? mChain.mLastErrorText + QLatin1Char(' ') +
                                  tr("It is erased once the converter answers again.")
                            : mChain.mLastErrorText);
    else if (mChain.mLutWriteInProgress)
    {
        // Said once the converter is back: the rediscovery's own lines would
        // cover it at once.
        const int slot = mUploadLutThread.mSlot;
        // The file name goes in last, after the slot's words, so a percent sign in it is not taken
        // for one of their markers.
        mLutNews = SlotText("Wrote %3 to %1-LUT Slot %2", slot)
                       .arg(QFileInfo(mProcessLutThread.mFiles.value(slot)).fileName());
    }
    else if (mChain.mLutReadInProgress)
        mLutNews = SlotText("Read %1-LUT Slot %2 into %3", mProcessLutThread.mSaveSlot)
                       .arg(QFileInfo(mChain.mLutReadTargetPath).fileName());
    // Cleared after the message has been chosen from them, and before the poll starts: a status
    // pass that still found a transfer in progress would keep the controls off.
    mChain.mJobFailed = false;
    mChain.mLutWriteInProgress = false;
    mChain.mLutReadInProgress = false;
    StopCommandLog();
    if (RunMode() > 2)
        DumpLutReadWriteDebug();
    StartStatusPoll();
    Rediscover();
}

bool DyeBinPanel::EraseOwedSlot(CConfigBlockIF&, const std::vector<uint8>& slot)
{
    // The owed image is the single byte that CloseLutProgress stored, the slot's number. An empty
    // image or a number that is no slot counts as done, since no retry could ever succeed with it.
    return slot.empty() || !LutFlash::IsSlot(slot.front()) || EraseUncommittedSlot(slot.front());
}

bool DyeBinPanel::EraseUncommittedSlot(int slot)
{
    // False leaves the erase owed. The name and the notice follow only an erase that was taken, so
    // the page does not call a slot empty while the converter may still hold the table.
    if (WriteRegisters({CRegisterWrite::Register(kSPIControl, 0, LutFlash::SlotEraseAddress(slot),
                                                 LutFlash::kEraseCommand)},
                       kOwnWrite) != CCmdEngine::kOk)
        return false;
    ShowLutName(slot);
    PostAfterRefresh(
        SlotText("%1-LUT Slot %2 erased: the LUT written to it was not committed", slot));
    return true;
}

void DyeBinPanel::CloseWriteLutProgress()
{
    CloseLutProgress(mLutWriteProgressDialog);
}

void DyeBinPanel::CloseReadLutProgress()
{
    CloseLutProgress(mLutReadProgressDialog);
}

void DyeBinPanel::ShowErrorDialog(const QString& message)
{
    ShowCritical(QStringLiteral("Vyr Trimdeck"), message);
}

void DyeBinPanel::DumpLutReadWriteDebug()
{
    // Called after StopCommandLog, so the text covers the exchanges from the chain's start to its
    // end and none of the poll that follows.
    const QString text = QStringLiteral("\t\tVyr DyeBin Debug Logs - %1\n%2")
                             .arg(QDateTime::currentDateTime().toString(Qt::TextDate),
                                  CommandLogText());
    WriteDebugFile(WorkFolder() + QStringLiteral("/DyeBinDebugLog.txt"), text.toUtf8());
}

void DyeBinPanel::WriteDebugFile(const QString& path, const QByteArray& bytes)
{
    // Filled by the failed write and passed on, so the user learns why the file is not there. The
    // sector read of the Debug page saves its file through here too.
    QString reason;
    if (WriteFileWhole(path, bytes, &reason) != kFileWriteOk)
        ReportUnwrittenFile(path, reason);
}
