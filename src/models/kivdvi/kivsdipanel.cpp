/*
 * Runs the KIV-SDI converter's panel by adapting the rotating scan panel to an SDI input and an
 * HDMI/DVI output. User choices travel from the wired widgets through the handlers into ChangeSdi,
 * which edits the CKivSdi block by way of ApplyChange with a pause. In the other direction, a
 * block read is shown by UpdateModelControls, where the selectors must be set before the status
 * labels that take their colour from them. Live status takes a separate path: LoadRegisters fills
 * the register cache and UpdateStatusUi decodes it, with mLoadTimedOut telling the second step to
 * skip a tick that got no answer.
 */
#include "models/kivdvi/kivsdipanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/statustext.h"
#include "models/kivdvi/kivsdiblock.h"
#include "models/kivdvi/kivsdistatus.h"
#include "models/kivdvi/kivsditooltips.h"
#include "models/scan/scanstatus.h"
#include "ui_kivsdiui.h"
#include "widgets/screenproxy.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

namespace
{

// The settings of the HDMI/DVI output, the channel maps and the mutes are
// stored after a shorter pause than the picture's.
constexpr int kAudioAndHdmiPauseMs = 200;

const char* const kFormatTexts[] = {
    "525i59.94",       "625i50",       "1280x720p50",     "1280x720p59.94",
    "1280x720p60",     "1920x1080i50", "1920x1080i59.94", "1920x1080i60",
    "1920x1080p23.98", "1920x1080p24", "1920x1080p25",    "1920x1080p29.97",
    "1920x1080p30",    "1920x1080p50", "1920x1080p59.94", "1920x1080p60",
};
// Pairs by position with kSdiGenlockCodes, so the two lists must be reordered together: item 1,
// "Free Run", has code 3, and item 3, "SDI", has code 1.
const char* const kSdiGenlockTexts[] = {"Auto", "Free Run", "Ref In", "SDI"};
const int kSdiGenlockCodes[] = {0, 3, 2, 1};

} // namespace

// The values fill ScanTraits by position, so a member added or moved there shifts the meaning of
// what stands here. In the raster warning, %1 and %2 take the input's size and %3 and %4 the
// output's.
const ScanTraits KivSdiPanel::kScanModel = {
    "KivSdiSelectRoiConstraintTypeIndex",
    "KivSdiSelectRoiFitIndex",
    2,
    "ROI will enter 'Fixed Aspect' mode on clicking Continue.",
    "", // no Screen Picker
    "",
    KivSdiInputStatus::kRecord,
    true,
    "Your SDI input device (size: %1x%2) is not large enough to contain the full size of the SDI "
    "output raster (size: %3x%4).",
    true,
    // A press on the input picture puts the stored write off until the
    // release, which writes it.
    10000,
};

const RotatingScanTraits KivSdiPanel::kRotatingModel = {
    "KivSdiSelectRoiFixedAspectIndex",
    "KivSdiSelectRoiFixedSizeIndex",
    kFormatTexts,
    kSdiGenlockTexts,
    kSdiGenlockCodes,
    4,
    kAudioAndHdmiPauseMs,
    true,
    true,
};

// Stays outside the unnamed namespace because Q_INIT_RESOURCE declares an external function, which
// would get the wrong scope inside one.
static void InitKivSdiImages()
{
    Q_INIT_RESOURCE(kivdvi);
}

KivSdiPanel::KivSdiPanel(MainWindow& window, QWidget* container)
    : RotatingScanPanel(window, container, kScanModel, kRotatingModel),
      mUi(std::make_unique<Ui_KivSdiUi>())
{
    // Registers the images before setupUi, so that pictures the form refers to can be found while
    // it is built.
    InitKivSdiImages();
    mUi->setupUi(container);
}

// Defined here, where ui_kivsdiui.h makes the form type complete, as the owning pointer needs that
// to delete it.
KivSdiPanel::~KivSdiPanel() = default;

// May give null, so callers test the result before they use it.
CKivSdi* KivSdiPanel::SdiBlock() const
{
    return Block<CKivSdi>();
}

CScanBlock* KivSdiPanel::ScanBlock() const
{
    return SdiBlock();
}

// ---------------------------------------------------------------- set-up

void KivSdiPanel::InitUi()
{
    // The form names the input's picture labels for its HDMI twin.
    Widgets widgets = SharedWidgetsOf(*mUi);
    // The shared code knows these labels by their DVI names. Pointing those entries at the HDMI
    // labels lets it drive this form unchanged; SetEnableState, for one, reads the input label
    // back through mR.
    widgets.mImageDviInRoiLabel = mUi->mImageHdmiInRoiLabel;
    RotatingWidgets rotating = RotatingSharedWidgetsOf(*mUi);
    rotating.mImageDviInEnabledLabel = mUi->mImageHdmiInEnabledLabel;
    InitRotatingUi(widgets, rotating);
    UseRegionToolTips(KivSdiRegionTypeToolTips(mInToolTips), mAspectToolTips, mSizeToolTips,
                      KivSdiFitToolTips(mOutToolTips));
    UseNarrowTabs(mUi->mGroupBox);

    // The signal activated comes from a user's choice and not from setCurrentIndex, so a refresh
    // can move these selectors without running their handlers. QOverload picks the int version
    // where Qt has more than one.
    auto activated = QOverload<int>::of(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {mUi->mOutHdmiFormatComboBox, &KivSdiPanel::HdmiFormatSelected},
                     {mUi->mOutHdmiBitDepComboBox, &KivSdiPanel::HdmiBitDepthSelected},
                     {mUi->mOutHdmiColRngComboBox, &KivSdiPanel::HdmiColorRangeSelected},
                     {mUi->mOutHdmiHdmiDviComboBox, &KivSdiPanel::HdmiDviSelected},
                     {mUi->mAudioAnalogOutMapComboBox, &KivSdiPanel::SelectAnalogPair},
                     {mUi->mAudioHdmiOutMapComboBox, &KivSdiPanel::SelectHdmiMap},
                 });
    // Unlike activated, stateChanged also fires when code sets the box. CheckMute therefore blocks
    // signals, or showing a value would send it back as a change.
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {mUi->mMuteAnalogCheckBox, &KivSdiPanel::SetMuteAnalog},
                     {mUi->mMuteEmbeddedCheckBox, &KivSdiPanel::SetMuteEmbedded},
                     {mUi->mMuteHdmiCheckBox, &KivSdiPanel::SetMuteHdmi},
                 });

    InitCommonUi(CommonWidgetsOf(*mUi));
    mDebugTabIndex = ApplyDebugPageRule(mUi->mKivSdiDebugTab);
}

// ---------------------------------------------------------------- enable state

void KivSdiPanel::SetEnableState(bool enable, bool show)
{
    // True when the label's visibility differs from the one asked for: hidden with show true, or
    // visible with show false. It is read before the base call, which may change that same label,
    // and spares the labels below a needless setVisible.
    const bool toggle = mR.mImageDviInEnabledLabel->isHidden() == show;
    RotatingScanPanel::SetEnableState(enable, show);
    if (toggle)
        for (QLabel* label :
             {mUi->mAudioHdmiStatus, mUi->mAudioAnalogStatus, mUi->mAudioSdiStatus,
              mUi->mAudioAnalogOutMapStatus, mUi->mAudioHdmiOutMapStatus, mUi->mOutHdmiFormatStatus,
              mUi->mOutHdmiColRngStatus, mUi->mOutHdmiHdmiDviStatus, mUi->mOutHdmiBitDepStatus})
            label->setVisible(show);
}

void KivSdiPanel::SetModelControlsEnable(bool enable)
{
    // The element type is spelled out because the list mixes combo boxes, check boxes and labels,
    // from which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             mUi->mAudioAnalogOutMapComboBox, mUi->mMuteAnalogCheckBox, mUi->mMuteEmbeddedCheckBox,
             mUi->mMuteHdmiCheckBox, mUi->mOutHdmiHdmiDviComboBox, mUi->mOutHdmiColRngComboBox,
             mUi->mOutHdmiBitDepComboBox, mUi->mOutHdmiFormatComboBox,
             mUi->mAudioHdmiOutMapComboBox,
             // Captions and status texts grey out with the panel.
             mUi->mAudioAnalogOutMapLabel, mUi->mAudioAnalogOutMapStatus,
             mUi->mAudioHdmiOutMapLabel, mUi->mAudioHdmiOutMapStatus, mUi->mMuteAnalogTag,
             mUi->mMuteHdmiTag, mUi->mMuteEmbeddedTag, mUi->mOutHdmiHdmiDviLabel,
             mUi->mOutHdmiHdmiDviStatus, mUi->mOutHdmiColRngLabel, mUi->mOutHdmiColRngStatus,
             mUi->mOutHdmiBitDepLabel, mUi->mOutHdmiBitDepStatus, mUi->mOutHdmiFormatLabel,
             mUi->mOutHdmiFormatStatus})
        w->setEnabled(enable);
    // A colour of their own would keep them black while the panel is off.
    for (QLabel* label :
         {mUi->mAudioAnalogOutMapLabel, mUi->mAudioAnalogOutMapStatus, mUi->mAudioHdmiOutMapStatus})
        SetEnableColor(label, enable);
}

// ---------------------------------------------------------------- refresh

void KivSdiPanel::BlockRead(CRotatingScanBlock& block)
{
    // What the converter measures now becomes the timing it keeps, and the
    // registers run the block just read: a change the converter did not
    // keep is put back. Nothing goes that its FPGA runs already (the
    // refresh after the connection's finds it written).
    if (LinkLost() || SdiBlock() != &block)
        return;
    // Comes before the comparison and the write, so that a write carries the timing just measured
    // and not the one stored earlier.
    CopyLiveTiming(block);
    if (!block.ConverterRuns())
        Write(block, kLive | kOwnWrite);
}

void KivSdiPanel::RefreshedFromBlock(CRotatingScanBlock&, bool first)
{
    if (first)
        qCDebug(lcPanel) << "UpdateKivSdiUi for the first time";
}

// Ignores the block passed in, because the flag for an output turned off belongs to CKivSdi and
// not to its base. Without a block the output counts as not turned off.
void KivSdiPanel::ShowSdiOutFormat(const CRotatingScanBlock&)
{
    const CKivSdi* block = SdiBlock();
    ShowSdiOutFormatText(block && block->mSdiOutDisabled);
}

// The box shows the inverse of mSaveRoi: with mSaveRoi false it is checked and reads "On", with
// mSaveRoi true it is clear and reads "Off".
void KivSdiPanel::ShowSaveRoi(const CRotatingScanBlock& block)
{
    // Only shown: the refresh writes nothing for the box.
    const bool bypass = !block.mSaveRoi;
    if (mUi->mSaveRoiCheckBox->isChecked() != bypass)
    {
        const QSignalBlocker quiet(mUi->mSaveRoiCheckBox);
        mUi->mSaveRoiCheckBox->setChecked(bypass);
    }
    mUi->mSaveRoiCheckBox->setText(bypass ? tr("On") : tr("Off"));
}

void KivSdiPanel::UpdateModelControls(const CRotatingScanBlock&)
{
    CKivSdi* block = SdiBlock();
    if (!block)
        return;
    CheckMuteAnalog(block->mMuteAnalog);
    CheckMuteEmbedded(block->mMuteEmbedded);
    CheckMuteHdmi(block->mMuteHdmi);

    // A pair outside 0 to 3 leaves the selector where it stands.
    const int pair = block->mAnalogAudioSelect;
    if (pair >= 0 && pair <= 3 && mUi->mAudioAnalogOutMapComboBox->currentIndex() != pair)
        mUi->mAudioAnalogOutMapComboBox->setCurrentIndex(pair);
    // The HDMI list has one item more than the analog one: item 0 is the eight-channel map and
    // items 1 to 4 are pairs 0 to 3. Range 1 with pair 2 shows item 3; a factory block, range 0
    // and pair 0, shows item 1. A pair outside 0 to 3 keeps -1, and the selector is left alone.
    // SelectHdmiMap does the reverse.
    int hdmiItem = -1;
    if (block->mHdmiAudioChannelRange == 2)
        hdmiItem = 0;
    else if (block->mHdmiAudioSelect >= 0 && block->mHdmiAudioSelect <= 3)
        hdmiItem = block->mHdmiAudioSelect + 1;
    if (hdmiItem >= 0 && mUi->mAudioHdmiOutMapComboBox->currentIndex() != hdmiItem)
        mUi->mAudioHdmiOutMapComboBox->setCurrentIndex(hdmiItem);

    // Must run before ShowHdmiOutStatus, which asks these selectors whether they stand at Auto.
    ShowHdmiOutChoices(*block);
    ShowAudioStatus(*block);
    ShowHdmiOutStatus(*block);
}

void KivSdiPanel::ShowHdmiOutChoices(const CKivSdi& block)
{
    // The selectors show what the converter holds, as after a factory reset;
    // a value no item stands for leaves none chosen.
    const std::pair<VyrComboBox*, int> choices[] = {
        {mUi->mOutHdmiHdmiDviComboBox, block.mHdmiOrDvi},
        {mUi->mOutHdmiFormatComboBox, block.mHdmiFormat},
        {mUi->mOutHdmiColRngComboBox, block.mHdmiColorRange},
        {mUi->mOutHdmiBitDepComboBox, block.mHdmiBitDepth},
    };
    for (const auto& [selector, value] : choices)
    {
        // In a list of three items, values 0 to 2 select an item, while 3 or a negative value
        // gives -1 and clears the choice.
        const int index = value >= 0 && value < selector->count() ? value : -1;
        if (selector->currentIndex() != index)
        {
            const QSignalBlocker quiet(selector);
            selector->setCurrentIndex(index);
        }
    }
}

void KivSdiPanel::ShowAudioStatus(const CKivSdi& block)
{
    // The maps only repeat the settings: black, and the two beside their
    // selectors grey out with them (SetModelControlsEnable).
    const KivSdiAudioTexts analog =
        KivSdiAudioMapTexts(block.mMuteAnalog, false, block.mAnalogAudioSelect);
    // The SDI output has no pair to choose, so its text is made with the eight-channel flag set
    // and depends on the mute alone.
    PaintStatusRows({
        {mUi->mAudioSdiStatus, KivSdiAudioMapTexts(block.mMuteEmbedded, true, 0).mPicture,
         kStatusBlack},
        {mUi->mAudioAnalogStatus, analog.mPicture, kStatusBlack},
        {mUi->mAudioAnalogOutMapStatus, analog.mMap, kStatusKeepColour},
    });
    // A pair of -1 is no choice yet: the HDMI labels keep what they show.
    const bool allEight = block.mHdmiAudioChannelRange == 2;
    // A mute or the eight-channel map settles the text without a pair, so a pair of -1 matters
    // only when neither is set.
    const bool chosen = block.mMuteHdmi || allEight || block.mHdmiAudioSelect != -1;
    const KivSdiAudioTexts hdmi =
        KivSdiAudioMapTexts(block.mMuteHdmi, allEight, block.mHdmiAudioSelect);
    PaintStatusRows({
        {mUi->mAudioHdmiStatus, chosen ? hdmi.mPicture : mUi->mAudioHdmiStatus->text(),
         kStatusBlack},
        {mUi->mAudioHdmiOutMapStatus, chosen ? hdmi.mMap : mUi->mAudioHdmiOutMapStatus->text(),
         kStatusKeepColour},
    });
}

void KivSdiPanel::ShowHdmiOutStatus(const CKivSdi& block)
{
    // Each state is blue while its selector leaves the choice to the
    // converter, black while it repeats a choice; the range of an output
    // that is not RGB is the converter's whatever its selector says.
    const KivSdiHdmiOutTexts out = DecodeKivSdiHdmiOut(block);
    // Item 0 is Auto in these four lists, matching value 0 in the block. A cleared selector has
    // index -1 and so counts as a fixed choice, not as Auto.
    const auto atAuto = [](const VyrComboBox* selector) { return selector->currentIndex() == 0; };
    PaintStatusRows({
        {mUi->mOutHdmiHdmiDviStatus, out.mProtocol,
         AutoStatus(atAuto(mUi->mOutHdmiHdmiDviComboBox))},
        {mUi->mOutHdmiFormatStatus, out.mFormat, AutoStatus(atAuto(mUi->mOutHdmiFormatComboBox))},
        {mUi->mOutHdmiColRngStatus, out.mRange,
         AutoStatus(!out.mRangeKnown || atAuto(mUi->mOutHdmiColRngComboBox))},
        {mUi->mOutHdmiBitDepStatus, out.mBitDepth, AutoStatus(atAuto(mUi->mOutHdmiBitDepComboBox))},
    });
}

// ---------------------------------------------------------------- regions

void KivSdiPanel::UpdateFromPreferences(int mode, int& x, int& y, int& w, int& h)
{
    // Copied first because the base call receives the four values by reference and may change
    // them. The inset takes its size from this copy, which also serves as the fallback.
    const QRect passed(x, y, w, h);
    RotatingScanPanel::UpdateFromPreferences(mode, x, y, w, h);
    const int rasterW = mInProxy->mScreenWidth;
    const int rasterH = mInProxy->mScreenHeight;
    // Goes on only for a region covering the whole input in Free or Fixed Aspect mode; a region
    // already smaller or moved, or another mode, keeps the base's result.
    if (x != 0 || y != 0 || w != rasterW || h != rasterH ||
        (mode != kRoiConstrain_Free && mode != kRoiConstrain_FixedAspect))
        return;
    // A remembered region of the whole input comes back inside a margin to
    // grab; one too small for the margin stays as it was.
    const int marginX = int(rasterW * 0.1);
    const int marginY = int(rasterH * 0.1);
    const QRect inset(marginX, marginY, passed.width() - 2 * marginX,
                      passed.height() - 2 * marginY);
    // On a 1920x1080 input the margins are 192 and 108, so a full region becomes 1536x864 at
    // 192,108. A passed region no wider than 384 or no taller than 216 would have no size left and
    // is used as passed.
    const QRect shown = inset.width() > 0 && inset.height() > 0 ? inset : passed;
    x = shown.x();
    y = shown.y();
    w = shown.width();
    h = shown.height();
}

// Builds an ordered list of small edits and hands it to ChangeLive, whose result it returns. The
// first edit replaces the low four bits of mSwStateSelect and keeps the high four: 0x52 with code
// 3 becomes 0x53.
bool KivSdiPanel::WriteRegionChoice(CScanBlock&, int code, const QRect& region)
{
    // The converter takes the code and each field of the region in a frame
    // of its own, then the kept timing.
    std::vector<BlockStep> steps = {[code](CScanBlock& b) {
        b.mSwStateSelect = uint8((b.mSwStateSelect & 0xF0) | (code & 0x0F));
    }};
    const std::pair<int32 CScanBlock::*, int> fields[] = {
        {&CScanBlock::mInputHStartOffset, region.x()},
        {&CScanBlock::mInputVStartOffset, region.y()},
        {&CScanBlock::mInputActivePixels, region.width()},
        {&CScanBlock::mInputActiveLines, region.height()}};
    // The init-captures copy both parts because C++17 does not let a lambda capture structured
    // bindings directly. The copies also keep the steps independent of the local array.
    for (const auto& [member, value] : fields)
        steps.push_back([member = member, value = value](CScanBlock& b)
                        { b.*member = uint16(value); });
    steps.push_back(&ScanPanel::CopyLiveTiming);
    return ChangeLive(steps);
}

QRect KivSdiPanel::KeptOutputRegion(const CScanBlock& block, int rasterW, int rasterH) const
{
    // A stored 1920x1080 region on a 1280x720 raster is answered with the full 1280x720 at 0,0;
    // one that fits is returned with its stored position.
    const QRect stored(block.mOutputHStartOffset, block.mOutputVStartOffset,
                       block.mOutputActivePixels, block.mOutputActiveLines);
    // A region larger than the raster, or Auto's, shows the whole raster.
    if (stored.width() > rasterW || stored.height() > rasterH ||
        mInProxy->GetContrain() == kRoiConstrain_None)
        return QRect(0, 0, rasterW, rasterH);
    return stored;
}

// ---------------------------------------------------------------- controls

template <class F> void KivSdiPanel::ChangeSdi(F change, int pauseMs)
{
    // Gives the handlers a typed block. The cast requires the panel's block to be a CKivSdi, as
    // ScanBlock supplies it, and the capture by reference requires the change to run before this
    // call returns.
    ApplyChange([&change](CRotatingScanBlock& b) { change(static_cast<CKivSdi&>(b)); }, pauseMs);
}

// The index is stored as the setting itself, here and in the next four handlers, so the form's
// items must keep the order of the block's values: Auto, HDMI, DVI for this one.
void KivSdiPanel::HdmiDviSelected(int index)
{
    ChangeSdi([index](CKivSdi& b) { b.mHdmiOrDvi = index; }, kAudioAndHdmiPauseMs);
}

void KivSdiPanel::HdmiColorRangeSelected(int index)
{
    ChangeSdi([index](CKivSdi& b) { b.mHdmiColorRange = index; }, kAudioAndHdmiPauseMs);
}

void KivSdiPanel::HdmiBitDepthSelected(int index)
{
    ChangeSdi([index](CKivSdi& b) { b.mHdmiBitDepth = index; }, kAudioAndHdmiPauseMs);
}

// The setting counts from Auto at 0, so 4:2:2 YCbCr is 1 here, whereas the measured
// mHdmiOutColorSpace has 0 for the same format. The two cannot be compared directly.
void KivSdiPanel::HdmiFormatSelected(int index)
{
    ChangeSdi([index](CKivSdi& b) { b.mHdmiFormat = index; }, kAudioAndHdmiPauseMs);
}

void KivSdiPanel::SelectAnalogPair(int index)
{
    ChangeSdi([index](CKivSdi& b) { b.mAnalogAudioSelect = index; }, kAudioAndHdmiPauseMs);
}

// Item 3 stores pair 2 with range 1. Item 0 stores range 2 and sets the pair to 1, which the
// refresh does not look at while the range is 2. This choice also waits kConfigPauseMs instead of
// the shorter audio pause.
void KivSdiPanel::SelectHdmiMap(int index)
{
    const bool onePair = index > 0;
    ChangeSdi(
        [index, onePair](CKivSdi& b)
        {
            b.mHdmiAudioSelect = onePair ? index - 1 : 1;
            b.mHdmiAudioChannelRange = onePair ? 1 : 2;
        },
        onePair ? kAudioAndHdmiPauseMs : kConfigPauseMs);
}

// The state is a Qt::CheckState, whose unchecked value is 0; a nonzero state mutes. The other two
// mute handlers work the same way.
void KivSdiPanel::SetMuteAnalog(int state)
{
    ChangeSdi([state](CKivSdi& b) { b.mMuteAnalog = state != 0; }, kAudioAndHdmiPauseMs);
}

void KivSdiPanel::SetMuteEmbedded(int state)
{
    ChangeSdi([state](CKivSdi& b) { b.mMuteEmbedded = state != 0; }, kAudioAndHdmiPauseMs);
}

void KivSdiPanel::SetMuteHdmi(int state)
{
    ChangeSdi([state](CKivSdi& b) { b.mMuteHdmi = state != 0; }, kAudioAndHdmiPauseMs);
}

// Shared by the three mutes through a pointer to the member, and does nothing without a block or a
// connection. The value goes to the box, its text and the block, with no write to the converter.
void KivSdiPanel::CheckMute(QCheckBox* box, bool CKivSdi::*member, int value)
{
    CKivSdi* block = SdiBlock();
    if (!block || !IsConnected())
        return;
    const bool on = value != 0;
    box->setText(on ? tr("On") : tr("Off"));
    // Shown only: the converter holds the value already.
    {
        // Without the blocker, setChecked would fire stateChanged and run the matching SetMute
        // handler, which would queue a change through ChangeSdi.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    block->*member = on;
}

void KivSdiPanel::CheckMuteAnalog(int value)
{
    CheckMute(mUi->mMuteAnalogCheckBox, &CKivSdi::mMuteAnalog, value);
}

void KivSdiPanel::CheckMuteEmbedded(int value)
{
    CheckMute(mUi->mMuteEmbeddedCheckBox, &CKivSdi::mMuteEmbedded, value);
}

void KivSdiPanel::CheckMuteHdmi(int value)
{
    CheckMute(mUi->mMuteHdmiCheckBox, &CKivSdi::mMuteHdmi, value);
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode KivSdiPanel::LoadRegisters(const CCmdEngine& engine)
{
    // Cleared at the start of a load, so that one timeout does not silence the status passes after
    // later loads that succeed.
    mLoadTimedOut = false;
    const Pass pass(*this);
    // Registers 0 to 74 in two runs; the rest of the cache reads 0xFF.
    const CCmdEngine::ResultCode result = LoadRegisterImage({{0, 37}, {37, 38}});
    mLoadTimedOut = result == CCmdEngine::kTimedOut;
    ReadForStatusPass(&engine);
    return result;
}

// Register 48 is where the measured image starts (CKivSdi::kMeasuredAddress), and the input timing
// is part of it.
bool KivSdiPanel::GetCurrentInputVideo(int& width, int& height)
{
    return PeekTimingRaster(48, width, height);
}

// Decodes the register cache and not the block, so the text is as recent as the last register
// load.
QString KivSdiPanel::GetInputProtocolString() const
{
    const KivSdiInputStatus input = KivSdiInputStatus::Parse(RegisterCache());
    return KivSdiInputText(input.mFormat, input.mRate, input.mProgressive2k);
}

void KivSdiPanel::UpdateStatusUi()
{
    CKivSdi* block = SdiBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    // A converter that did not answer the load is not asked again this tick;
    // the labels keep their last state.
    if (mLoadTimedOut)
        return;
    const Pass pass(*this);
    const ScanPassReads reads = TakeStatusPassReads();
    VikRegisterMap map;
    map.mRecord = KivSdiInputStatus::kRecord;
    map.mRefText = &ScanRefInFormat;
    VikStatus status = DecodeVikStatus(RegisterCache(), map);
    // State 1 is a lock to the input, which on this converter is SDI, so the decoder's shared
    // texts are replaced before ShowGenlockStatus uses them.
    if (status.mGenlockState == 1)
    {
        status.mGenlockText = tr("SDI");
        status.mGenlockImageText = tr("Lock SDI");
    }
    const QString inputText = GetInputProtocolString();
    const bool exceeds = status.mInputOverRate;

    InputLook input;
    // Fills input with the size and the new, kept and online marks used below; a false result ends
    // the pass before the labels change.
    if (!LookAtInput(*block, inputText, reads, input))
        return;

    const bool present = status.mInputPresent;
    if (present)
    {
        if (input.mNew)
        {
            if (!FollowNewInput(input.mWidth, input.mHeight, input.mKept))
                return;
            // Following a new input may change the panel's block, so the pointer taken at the top
            // is fetched again before further use.
            block = SdiBlock();
            if (!block)
                return;
        }
        mUi->mImageHdmiInEnabledLabel->setText(exceeds ? tr("Exceeds max rate") : inputText);
    }
    else
    {
        mUi->mImageHdmiInEnabledLabel->setText(tr("Disconnected"));
        mUi->mImageHdmiInRoiLabel->setText(QStringLiteral("Sel: 0x0"));
    }
    ShowProcessingStatus(*block);
    // An input over the rate limit turns this label to the warning colour, while the region label
    // below goes by presence alone and keeps the normal one.
    SetStatusColor(mUi->mImageHdmiInEnabledLabel, BlueOrDarkRed(present && !exceeds));
    SetStatusColor(mUi->mImageHdmiInRoiLabel, BlueOrDarkRed(present));

    FollowInputPresence(input.mWasOnline, present);

    if (!ShowGenlockStatus(mUi->mImageGenlockFormatLabel, mUi->mImageSdiOutGenLock, status, reads))
        return;

    // The version text is refreshed only while the debug page is open, and not in a pass that
    // returned earlier. The index comes from InitUi.
    if (IsDebugPageShown(mDebugTabIndex))
        mUi->mFpgaVersionData->setText(status.mFpgaVersion);
}
