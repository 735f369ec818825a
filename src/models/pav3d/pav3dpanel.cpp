/*
 * Runs the control panel of a converter with two SDI inputs, one per eye. Settings flow both ways
 * through the CPav3d block: UpdateUi copies them into the controls, and the control handlers store
 * the user's choices and write them out. Status flows one way: LoadRegisters fills the register
 * cache, DecodePav3dStatus turns it into a CPav3dStatus, and UpdateStatusUi paints that on the
 * pages and the picture, coloured by whether a setting is automatic. InitUi must run before the
 * first status paint, because it records the icon positions from which the 3D layouts are worked
 * out.
 */
#include "models/pav3d/pav3dpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>

#include "models/common/commandlogdump.h"
#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statusfield.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "ui_pav3dui.h"
#include "widgets/statuslabel.h"

namespace
{
const char kDumpStem[] = "pav3d";

// The status codes' texts: the routing (register 12 bits 1-0), the 3D
// packing (CPav3d::Hdmi3dMode) on the Video page and after an output's
// routing (a code without a text is side by side), the HDMI colour space
// (register 12 bits 3-2) and the LED (register 13 bits 7-6).
const char* const kRoutings[4] = {"SDI 1", "SDI 1", "SDI 2", "3D SDI 1+2"};
// The index is the joined mode, which can reach 3 + 4 * 3 = 15, so codes 5 to 15 have no entry and
// depend on the fallback text passed at the lookup.
const char* const k3dModes[5] = {"Side by Side", "Side by Side", "Top Bottom", "Frame Packed",
                                 "Anaglyph"};
// The leading hyphen joins the suffix to the source label, which UpdateStatusUi places directly
// before it with no gap: "3D" and "-TB" read as "3D-TB".
const char* const k3dSuffixes[5] = {"-SS", "-SS", "-TB", "-FP", "-Ana"};
// The order matters beyond the texts: UpdateStatusUi tests for code 3, the YCbCr entry, to hide
// the range label.
const char* const kColourSpaces[4] = {"RGB 8Bit", "RGB 8Bit", "RGB 10Bit", "YCbCr 10Bit"};
// These are image names handed to ModelImage, not texts for the user, so they must not be
// translated.
const char* const kLeds[4] = {"ledoff", "ledgreen", "ledred", "ledamber"};
// An input's flip (CPav3d::InputFlip) on the Video page and on the picture;
// any other value reads as no flip.
const char* const kFlipPageTexts[4] = {"None", "Horizontal", "Vertical", "Horiz/Vert"};
const char* const kFlipPictureTexts[4] = {"No Flip", "Flip Horiz", "Flip Vert", "Flip H/V"};

// The registers of one SDI input, counted from its first.
constexpr CStatusField<CPav3dInputStatus> kPav3dInputStatus[] = {
    StatusField(&CPav3dInputStatus::mLock, Bits(0, 0xC0)),
    StatusField(&CPav3dInputStatus::mSignalClass, Bits(0, 0x30)),
    StatusField(&CPav3dInputStatus::mFormatCode, Bits(0, 0x0F)),
    StatusField(&CPav3dInputStatus::mFlip, Bits(1, 0x30)),
    StatusField(&CPav3dInputStatus::mSdLines, Bits(1, 0x0E)),
    StatusField(&CPav3dInputStatus::mFractional, Bits(1, 0x01)),
};
// Offsets 0 and 1 stand for registers 6 and 7 when the table is read for the first input, and for
// 8 and 9 when read for the second.
static_assert(IsSoundStatusTable(kPav3dInputStatus));

// Registers 10 to 13; the inputs' pairs are read at 6 and 8.
constexpr CStatusField<CPav3dStatus> kPav3dStatus[] = {
    StatusField(&CPav3dStatus::mOutputOk, Bits(10, 0x80)),
    StatusField(&CPav3dStatus::mUsbControl, Bits(11, 0x02)),
    StatusField(&CPav3dStatus::mOutputProgressive, Bits(11, 0x01)),
    StatusField(&CPav3dStatus::mModeLow, Bits(12, 0xC0)),
    StatusField(&CPav3dStatus::mProtocol, Bits(12, 0x30)),
    StatusField(&CPav3dStatus::mColourSpace, Bits(12, 0x0C)),
    StatusField(&CPav3dStatus::mRouting, Bits(12, 0x03)),
    StatusField(&CPav3dStatus::mLed, Bits(13, 0xC0)),
    StatusField(&CPav3dStatus::mAudioChannels, Bits(13, 0x30)),
    StatusField(&CPav3dStatus::mRange, Bits(13, 0x0C)),
    StatusField(&CPav3dStatus::mModeHigh, Bits(13, 0x03)),
};
// The 3D mode arrives in two halves, two bits in register 12 and two in register 13;
// DecodePav3dStatus joins them.
static_assert(IsSoundStatusTable(kPav3dStatus));

// Amount moved for a frame-packed icon pair: a share of the icon's size,
// rounded half up.
int Share(int size, double share)
{
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest pixel for sizes of
    // zero and up. A width of 50 with a share of 3/56 gives 2.68, then 3.18, then 3.
    return int(size * share + 0.5);
}
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitPav3dImages()
{
    // Qt needs this call when the resource is linked in from a static library, where its images
    // would otherwise not be registered.
    Q_INIT_RESOURCE(pav3d);
}

Pav3dPanel::Pav3dPanel(MainWindow& window, QWidget* container)
    : StandardPanel(window, container), mUi(std::make_unique<Ui_Pav3dUi>())
{
    // The images are registered before setupUi, because a form that names a resource picture loads
    // it while the widgets are being built.
    InitModelImages();
    InitPav3dImages();
    mUi->setupUi(container);
}

// Defaulted here because unique_ptr needs the complete Ui_Pav3dUi type to delete it, and this
// source file includes its header.
Pav3dPanel::~Pav3dPanel() = default;

void Pav3dPanel::InitUi()
{
    // The activated signal comes only from a user's choice, not from setCurrentIndex, so UpdateUi
    // can fill the boxes without each one writing its setting back to the converter. With
    // currentIndexChanged that would happen on a refresh. The cast picks the overload that carries
    // the index.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {mUi->mVideoSdiInSelectComboBox, &Pav3dPanel::Pav3dVideoSdiInSelectComboBoxChanged},
            {mUi->mVideoLeftFlipComboBox, &Pav3dPanel::Pav3dVideoLeftFlipComboBoxChanged},
            {mUi->mVideoRightFlipComboBox, &Pav3dPanel::Pav3dVideoRightFlipComboBoxChanged},
            {mUi->mVideo3dModeComboBox, &Pav3dPanel::Pav3dVideo3dModeComboBoxChanged},
            {mUi->mVideoHdmiProtocolComboBox, &Pav3dPanel::Pav3dVideoHdmiProtocolComboBoxChanged},
            {mUi->mVideoHdmiColorSpaceComboBox,
             &Pav3dPanel::Pav3dVideoHdmiColorSpaceComboBoxChanged},
            {mUi->mVideoHdmiColorRangeComboBox,
             &Pav3dPanel::Pav3dVideoHdmiColorRangeComboBoxChanged},
            {mUi->mAudioAnalogSelectComboBox, &Pav3dPanel::Pav3dAnalogAudioSelectComboBoxChanged},
            {mUi->mAudioHdmiSelectComboBox, &Pav3dPanel::Pav3dHdmiAudioSelectComboBoxChanged},
        });
    // Clicked is likewise not emitted by setChecked, which keeps UpdateUi from triggering these
    // handlers.
    WireControls(
        this, &QCheckBox::clicked,
        {
            {mUi->mVideoSwapInputsCheckBox, &Pav3dPanel::Pav3dVideoSwapInputsCheckboxChanged},
            {mUi->mVideoLRSyncCheckBox, &Pav3dPanel::Pav3dVideoLRSynchronizerCheckboxChanged},
        });
    WireControls(this, &QPushButton::clicked,
                 {
                     {mUi->mPav3dDebugDumpHtml, &Pav3dPanel::Pav3dDebugDumpHtml},
                     {mUi->mPav3dDebugDumpTxt, &Pav3dPanel::Pav3dDebugDumpTxt},
                 });

    InitCommonUi(CommonWidgetsOf(*mUi));
    mLeds.Add({mUi->mImageLedIconLabel});
    // Kept so that UpdateStatusUi can tell whether the debug page is in front.
    mPav3dDebugTabIndex = ApplyDebugPageRule(mUi->mPav3dDebugTab);

    // The 3D layouts place the output icons relative to where the form put them.
    mPav3dHdmiOutIconRect = mUi->mImageHdmiOutIconLabel->geometry();
    // Both rectangles are read once, before PaintOutputPicture first moves an icon. Read later,
    // they could hold an already shifted position, and the frame-packed offsets would add up from
    // one refresh to the next.
    mPav3dSdiOutIconRect = mUi->mImageSdiOutIconLabel->geometry();
}

void Pav3dPanel::UpdateUi()
{
    UpdateCommonPanes();
    const CPav3d* block = Block<CPav3d>();
    // Without a block, a connection or enabled configuration the controls keep what they last
    // showed.
    if (block && IsConnected() && ConfigEnabled())
    {
        // A value without an item leaves its combo box without a current item.
        mUi->mVideoSdiInSelectComboBox->setCurrentIndex(block->mHdmiVideoSelect);
        mUi->mVideoLeftFlipComboBox->setCurrentIndex(block->mInputFlipLeft);
        mUi->mVideoRightFlipComboBox->setCurrentIndex(block->mInputFlipRight);
        mUi->mVideo3dModeComboBox->setCurrentIndex(block->mHdmi3dMode);
        mUi->mVideoHdmiProtocolComboBox->setCurrentIndex(block->mProtocol);
        mUi->mVideoHdmiColorSpaceComboBox->setCurrentIndex(block->mColorSpace);
        mUi->mVideoHdmiColorRangeComboBox->setCurrentIndex(block->mColorRange);
        mUi->mAudioAnalogSelectComboBox->setCurrentIndex(block->mAnalogAudioOut);
        mUi->mAudioHdmiSelectComboBox->setCurrentIndex(block->mHdmiAudioOut);
        // The box means "on" while the stored value means "off", so the test is inverted: 0 shows
        // as ticked and 1 as clear. Pav3dVideoLRSynchronizerCheckboxChanged applies the opposite
        // mapping, and the two must stay in step.
        mUi->mVideoLRSyncCheckBox->setChecked(block->mLrSynchronizer != 1);
        mUi->mVideoSwapInputsCheckBox->setChecked(block->mSwapInputs != 0);
    }
    // While the block reads back, the status decode owns the offline label.
    FinishUpdateUi();
}

// The two flags are independent: enable governs the setting controls, show governs the status
// labels. Controls can therefore be greyed out while the status stays visible.
void Pav3dPanel::SetEnableState(bool enable, bool show)
{
    // One widget stands for each group: the once-a-second refresh mostly
    // finds everything in the wanted state already.
    if (mUi->mVideoSdiInSelectComboBox->isEnabled() != enable)
    {
        // The test above looks only at the SDI select box, so these controls must be enabled and
        // disabled together. One switched separately elsewhere would stay wrong until the whole
        // group next changes.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 mUi->mVideoSdiInSelectComboBox, mUi->mVideoLeftFlipComboBox,
                 mUi->mVideoRightFlipComboBox, mUi->mVideo3dModeComboBox,
                 mUi->mVideoHdmiProtocolComboBox, mUi->mVideoHdmiColorSpaceComboBox,
                 mUi->mVideoHdmiColorRangeComboBox, mUi->mVideoSwapInputsCheckBox,
                 mUi->mVideoLRSyncCheckBox, mUi->mAudioHdmiSelectComboBox,
                 mUi->mAudioAnalogSelectComboBox})
            control->setEnabled(enable);
    }

    // The LED label is not in the list below; it is handled through mLeds, where InitUi added it.
    mLeds.PutOutUnless(show);
    // True when the label is hidden but wanted, or shown but unwanted. isHidden reports the
    // label's own flag, whereas isVisible would also be false whenever its page is not in front.
    if (mUi->mImageSdiOutSelectLabel->isHidden() == show)
    {
        // Showing the group also brings back labels whose visibility depends on the status, such
        // as the second icons, the 3D suffixes and the colour range. UpdateStatusUi decides those
        // again on each full pass.
        for (QWidget* label : std::initializer_list<QWidget*>{
                 mUi->mImageSdiOutSelectLabel,         mUi->mImageSdiOut3dModeLabel,
                 mUi->mImageSdiOutFormatLabel,         mUi->mImageSdiOutIconLabel,
                 mUi->mImageSdiOutIcon2Label,          mUi->mImageHdmiOutSelectLabel,
                 mUi->mImageHdmiOut3dModeLabel,        mUi->mImageHdmiOutFormatLabel,
                 mUi->mImageHdmiOutColorSpaceLabel,    mUi->mImageHdmiOutColorRangeLabel,
                 mUi->mImageHdmiOutAudioChannelsLabel, mUi->mImageHdmiOutIconLabel,
                 mUi->mImageHdmiOutIcon2Label,         mUi->mImageAudioRightStatusLabel,
                 mUi->mImageAudioLeftStatusLabel,      mUi->mImageSdiIn1TransLabel,
                 mUi->mImageSdiIn1FormatLabel,         mUi->mImageSdiIn1IconLabel,
                 mUi->mImageSdiIn2TransLabel,          mUi->mImageSdiIn2FormatLabel,
                 mUi->mImageSdiIn2IconLabel,           mUi->mImageHdmiOutProtocolLabel,
                 mUi->mVideoSdiInSelectStatusLabel,    mUi->mVideoLeftFlipStatusLabel,
                 mUi->mVideoRightFlipStatusLabel,      mUi->mVideo3dModeStatusLabel,
                 mUi->mVideoHdmiProtocolStatusLabel,   mUi->mVideoHdmiColorSpaceStatusLabel,
                 mUi->mVideoHdmiColorRangeStatusLabel, mUi->mAudioSelectStatusLabel,
                 mUi->mAudioAnalogStatusLabel})
            label->setHidden(!show);
    }
}

CCmdEngine::ResultCode Pav3dPanel::LoadRegisters(const CCmdEngine&)
{
    // The run starts at register 0, so a position in the cache equals the register number that the
    // status tables use. The count must reach at least register 13, the last one decoded.
    return LoadRegisterRun(0, kStatusRegisterCount);
}

// Names the video format of one input, or of the output fed from it when forOutput is set. Input 1
// selects the first entry, any other number the second. UpdateStatusUi compares the result with
// the "No Video" text to decide whether a picture is present, so all the failure paths must return
// exactly that text.
QString Pav3dPanel::GetSdiInFormatPav3d(const CPav3dStatus& status, int input, bool forOutput)
{
    const CPav3dInputStatus& in = status.mInputs[input == 1 ? 0 : 1];
    // Both lock bits must be set; a partial lock counts as no video, and the format fields are not
    // looked at.
    if (in.mLock != 3)
        return WindowTr("No Video");

    const int32 code = in.mFormatCode;
    const bool frac = in.mFractional;
    // The output can carry as progressive what the input names as interlaced or segmented. With
    // code 2 and the fractional bit set, the input reads 1080i29.97, while the output reads
    // 1080p29.97 if the register's progressive bit is set. Only codes 2, 3 and 8 depend on this.
    const bool progressive = forOutput && status.mOutputProgressive;
    switch (in.mSignalClass)
    {
    // For this class the line code alone decides and the format code is ignored; a line code other
    // than 2 reads as 625 lines.
    case 1:
        return in.mSdLines == 2 ? WindowTr("525i29.97") : WindowTr("625i25");
    // Only codes 13 and 14 count in this class; the full code table below is not consulted.
    case 2:
        if (code == 14)
            return WindowTr("1080p50a");
        if (code == 13)
            return frac ? WindowTr("1080p59.94a") : WindowTr("1080p60a");
        return WindowTr("No Video");
    case 3:
        return WindowTr("No Video");
    // Class 0 goes on to the code table below.
    default:
        break;
    }

    switch (code)
    {
    case 0:
        return frac ? WindowTr("1080i29.97") : WindowTr("1080i30");
    case 1:
        return WindowTr("1080i25");
    // Codes 2 and 0 read the same for an input; they differ only for a progressive output, where
    // code 0 keeps its interlaced name.
    case 2:
        if (progressive)
            return frac ? WindowTr("1080p29.97") : WindowTr("1080p30");
        return frac ? WindowTr("1080i29.97") : WindowTr("1080i30");
    case 3:
        return progressive ? WindowTr("1080p25") : WindowTr("1080i25");
    case 4:
        return frac ? WindowTr("1080p29.97") : WindowTr("1080p30");
    case 5:
        return WindowTr("1080p25");
    case 6:
        return frac ? WindowTr("1080p23.98") : WindowTr("1080p24");
    case 7:
        return frac ? WindowTr("720p59.94") : WindowTr("720p60");
    case 8:
        if (progressive)
            return frac ? WindowTr("1080p23.98") : WindowTr("1080p24");
        return frac ? WindowTr("1080sf23.98") : WindowTr("1080sf24");
    case 9:
        return WindowTr("720p50");
    case 10:
        return WindowTr("720p30");
    case 11:
        return WindowTr("720p25");
    case 12:
        return WindowTr("720p24");
    case 13:
        return frac ? WindowTr("1080p59.94a") : WindowTr("1080p60a");
    case 14:
        return WindowTr("1080p50a");
    // Of the sixteen values a four-bit code can take, only 15 ends up here.
    default:
        return WindowTr("No Video");
    }
}

// Builds the image name from parts in a fixed order: an optional "A" for anaglyph, the eye, the
// flip, and "None" when there is no video. A right eye flipped vertically, in anaglyph and without
// video, gives "ARightFlipVerticalNone". The image files must follow the same order, with one for
// each combination.
void Pav3dPanel::SetFlipIconPav3d(QLabel* label, CPav3d::InputFlip flip, bool hasVideo, bool left,
                                  bool anaglyph)
{
    QString name = anaglyph ? QStringLiteral("A") : QString();
    name += left ? QStringLiteral("Left") : QStringLiteral("Right");
    switch (flip)
    {
    case CPav3d::kFlipHorizontal:
        name += QStringLiteral("FlipHorizontal");
        break;
    case CPav3d::kFlipVertical:
        name += QStringLiteral("FlipVertical");
        break;
    case CPav3d::kFlipHorzVert:
        name += QStringLiteral("FlipHorzVert");
        break;
    // No flip adds nothing, so the plain name is "Left" or "Right".
    default:
        break;
    }
    if (!hasVideo)
        name += QStringLiteral("None");
    SetPixmapIfChanged(label, ModelImage(name));
}

// Writes the same flip in two wordings, one for the Video page and one for the picture. Mind the
// order of the two labels, since both are plain QLabel pointers and the compiler would not notice
// a swap.
void Pav3dPanel::SetFlipStatusLabelPav3d(QLabel* pictureLabel, QLabel* pageLabel,
                                         CPav3d::InputFlip flip)
{
    PaintStatusRows({
        {pageLabel, WindowTr(EntryOf(kFlipPageTexts, flip, kFlipPageTexts[0]))},
        {pictureLabel, WindowTr(EntryOf(kFlipPictureTexts, flip, kFlipPictureTexts[0]))},
    });
}

// Places an output's one or two icons relative to home, the rectangle from the form. All positions
// are computed from home rather than from the icons' present geometry, so repeated calls with the
// same mode change nothing.
void Pav3dPanel::SetVideoOutIconPositionsPav3d(QLabel* first, QLabel* second, QRect home,
                                               bool threeD, CPav3d::Hdmi3dMode mode)
{
    if (!threeD)
    {
        // Puts back the size and place that an earlier 3D layout may have changed.
        SetGeometryIfChanged(first, home);
        second->hide();
        return;
    }
    second->show();
    const int x = home.x(), y = home.y(), w = home.width(), h = home.height();
    if (mode == CPav3d::kHdmi3dTopBottom)
    {
        // Stacked, sharing one pixel row.
        const int half = h / 2;
        SetGeometryIfChanged(first, QRect(x, y, w, half + 1));
        SetGeometryIfChanged(second, QRect(x, y + half, w, half + 1));
    }
    else if (mode == CPav3d::kHdmi3dFramePacked)
    {
        // Two full frames, offset as if one lay behind the other.
        SetGeometryIfChanged(first, QRect(x - Share(w, 3.0 / 56), y - Share(h, 2.0 / 15), w, h));
        // With a home of 56 by 30, the first icon moves 3 left and 4 up, and the second 4 right
        // and 7 down. Both keep their full size, so the pair reaches beyond home.
        SetGeometryIfChanged(second, QRect(x + Share(w, 1.0 / 14), y + Share(h, 7.0 / 30), w, h));
    }
    else
    {
        // Side by side, sharing one pixel column.
        const int half = w / 2;
        // Also used for automatic and anaglyph. With a width of 57, half is 28: the first icon
        // covers columns 0 to 28 and the second 28 to 56, so they share column 28.
        SetGeometryIfChanged(first, QRect(x, y, half + 1, h));
        SetGeometryIfChanged(second, QRect(x + half, y, half + 1, h));
    }
}

void Pav3dPanel::UpdateDebugTabPav3d(bool)
{
    mUi->mFpgaVersionData->setText(FpgaVersionText());
}

// Turns the raw registers into named values without touching any widget. The pointer must be to
// register 0 with registers up to 13 readable. The format texts and the video flags are not set
// here; UpdateStatusUi adds them afterwards.
CPav3dStatus DecodePav3dStatus(const uint8* r)
{
    CPav3dStatus s;
    ReadStatusFields(s.mInputs[0], kPav3dInputStatus, r + 6);
    ReadStatusFields(s.mInputs[1], kPav3dInputStatus, r + 8);
    ReadStatusFields(s, kPav3dStatus, r);
    // Anaglyph is reported as low bits 0 and high bits 1, giving 0 + 4 * 1 = 4.
    s.mMode = CPav3d::Hdmi3dMode(s.mModeLow + 4 * s.mModeHigh);
    // Other protocol codes are shown as HDMI, just as other range codes are shown as SMPTE and
    // other audio codes as 2 channels.
    s.mDvi = s.mProtocol == 2;
    s.mFullRange = s.mRange == 2;
    s.mEightChannels = s.mAudioChannels == 2;
    return s;
}

void Pav3dPanel::UpdateStatusUi()
{
    const CPav3d* cfg = Block<CPav3d>();
    // Leaves the labels untouched when there is nothing valid to decode.
    if (!cfg || !ConfigEnabled() || !IsConnected())
        return;
    CPav3dStatus s = DecodePav3dStatus(RegisterCache());
    s.mIn = {GetSdiInFormatPav3d(s, 1, false), GetSdiInFormatPav3d(s, 2, false)};
    // Presence of video is judged by the translated text, so both sides must go through WindowTr
    // with the same words. It relies on the texts assigned just before.
    s.mVideo = {s.mIn[0] != WindowTr("No Video"), s.mIn[1] != WindowTr("No Video")};
    // Only routing 2 takes the output format from the second input; a 3D output is named after the
    // first.
    s.mOutFormat = GetSdiInFormatPav3d(s, s.mRouting == 2 ? 2 : 1, true);
    Ui_Pav3dUi& ui = *mUi;
    // The converter's DIP switch 1 can take control away from USB.
    ApplyUsbControl(s.mUsbControl);

    const auto flip = [&s](size_t eye) { return CPav3d::InputFlip(s.mInputs[eye].mFlip); };
    // The texts are painted before the PositionToRightOfText calls below, because those place a
    // label by the text of its neighbour. Positioned first, the labels would follow the previous
    // pass's texts.
    PaintSettingRows(*cfg, s);
    // The input icons pass false for anaglyph, since that packing applies to the outputs only.
    SetFlipIconPav3d(ui.mImageSdiIn1IconLabel, flip(0), s.mVideo[0], true, false);
    SetFlipIconPav3d(ui.mImageSdiIn2IconLabel, flip(1), s.mVideo[1], false, false);
    SetFlipStatusLabelPav3d(ui.mImageSdiIn1TransLabel, ui.mVideoLeftFlipStatusLabel, flip(0));
    SetFlipStatusLabelPav3d(ui.mImageSdiIn2TransLabel, ui.mVideoRightFlipStatusLabel, flip(1));
    PaintOutputPicture(*cfg, s, false);
    PaintOutputPicture(*cfg, s, true);
    // Works from left to right: the protocol places the source label, which then places the 3D
    // suffix. In another order the suffix would line up with the source label's old position.
    PositionToRightOfText(ui.mImageHdmiOutProtocolLabel, ui.mImageHdmiOutSelectLabel, 4);
    PositionToRightOfText(ui.mImageHdmiOutSelectLabel, ui.mImageHdmiOut3dModeLabel, 0);
    PositionToRightOfText(ui.mImageSdiOutSelectLabel, ui.mImageSdiOut3dModeLabel, 0);
    // Colour space 3 is YCbCr, and the range shown here is an RGB setting.
    ui.mImageHdmiOutColorRangeLabel->setHidden(s.mColourSpace == 3);
    PositionToRightOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);
    SetPixmapIfChanged(ui.mImageLedIconLabel,
                       ModelImage(TextOf(kLeds, s.mLed, QStringLiteral("ledoff"))));

    // The version text is refreshed only while its page is in front.
    if (IsDebugPageShown(mPav3dDebugTabIndex))
        UpdateDebugTabPav3d(false);
}

// Paints the rows whose texts do not depend on the output layout. The texts come from the status,
// while the block supplies the automatic-or-forced choice behind the colours. An analog audio
// setting outside 1 to 3 is shown as the first pair.
void Pav3dPanel::PaintSettingRows(const CPav3d& cfg, const CPav3dStatus& s)
{
    Ui_Pav3dUi& ui = *mUi;
    // An automatic value shows blue or dark red by the output's state; a
    // forced one black.
    const auto colour = [&s](int32 setting) { return AutoStatus(setting == 0, s.mOutputOk); };
    const bool threeD = s.mRouting == 3;
    const QString protocol = s.mDvi ? WindowTr("DVI") : WindowTr("HDMI");
    const QString colourSpace = TextOf(kColourSpaces, s.mColourSpace);
    const QString range = s.mFullRange ? WindowTr("FULL") : WindowTr("SMPTE");
    // This short form is also a stem: "8 Ch" becomes "8 Channel" on the Audio page and "8 Ch
    // Audio" on the picture, so a changed text must still fit both endings.
    const QString channels = s.mEightChannels ? WindowTr("8 Ch") : WindowTr("2 Ch");
    // The analog pair is the setting itself: the converter does not report it.
    const int pair = cfg.mAnalogAudioOut >= 1 && cfg.mAnalogAudioOut <= 3 ? cfg.mAnalogAudioOut : 0;
    PaintStatusRows({
        // The Video and Audio pages.
        {ui.mVideoSdiInSelectStatusLabel, TextOf(kRoutings, s.mRouting),
         AutoStatus(cfg.mHdmiVideoSelect == 0)},
        {ui.mVideo3dModeStatusLabel,
         threeD ? TextOf(k3dModes, s.mMode, QStringLiteral("Side by Side")) : QStringLiteral("2D"),
         threeD ? colour(cfg.mHdmi3dMode) : kStatusBlue},
        {ui.mVideoHdmiProtocolStatusLabel, protocol, colour(cfg.mProtocol)},
        {ui.mVideoHdmiColorSpaceStatusLabel, colourSpace, colour(cfg.mColorSpace)},
        {ui.mVideoHdmiColorRangeStatusLabel, range, colour(cfg.mColorRange)},
        {ui.mAudioAnalogStatusLabel, VideoTexts::AudioPairText(pair)},
        {ui.mAudioSelectStatusLabel, channels + QStringLiteral("annel"), colour(cfg.mHdmiAudioOut)},
        // The picture.
        {ui.mImageAudioLeftStatusLabel, VideoTexts::AudioPairLeftText(pair)},
        {ui.mImageAudioRightStatusLabel, VideoTexts::AudioPairRightText(pair)},
        {ui.mImageSdiIn1FormatLabel, s.mIn[0], BlueOrDarkRed(s.mVideo[0])},
        {ui.mImageSdiIn2FormatLabel, s.mIn[1], BlueOrDarkRed(s.mVideo[1])},
        {ui.mImageHdmiOutFormatLabel, s.mOutFormat, BlueOrDarkRed(s.mOutputOk)},
        {ui.mImageSdiOutFormatLabel, s.mOutFormat, kStatusBlue},
        {ui.mImageHdmiOutProtocolLabel, protocol, colour(cfg.mProtocol)},
        {ui.mImageHdmiOutColorSpaceLabel, colourSpace, colour(cfg.mColorSpace)},
        {ui.mImageHdmiOutColorRangeLabel, range, colour(cfg.mColorRange)},
        {ui.mImageHdmiOutAudioChannelsLabel, channels + QStringLiteral(" Audio"),
         colour(cfg.mHdmiAudioOut)},
    });
}

// Draws one output's source text, 3D suffix and icons. It serves both outputs, with the sdi flag
// choosing the labels and home rectangle, so the HDMI and SDI pictures follow the same rules
// except where the flag is tested.
void Pav3dPanel::PaintOutputPicture(const CPav3d& cfg, const CPav3dStatus& s, bool sdi)
{
    Ui_Pav3dUi& ui = *mUi;
    QLabel* const select = sdi ? ui.mImageSdiOutSelectLabel : ui.mImageHdmiOutSelectLabel;
    QLabel* const mode = sdi ? ui.mImageSdiOut3dModeLabel : ui.mImageHdmiOut3dModeLabel;
    QLabel* const icon = sdi ? ui.mImageSdiOutIconLabel : ui.mImageHdmiOutIconLabel;
    QLabel* const icon2 = sdi ? ui.mImageSdiOutIcon2Label : ui.mImageHdmiOutIcon2Label;
    const QRect home = sdi ? mPav3dSdiOutIconRect : mPav3dHdmiOutIconRect;
    // The HDMI text needs no prefix, because the protocol label stands in front of it.
    const QString prefix = sdi ? QStringLiteral("SDI ") : QString();
    // Anaglyph changes which icon images are used, not where they are placed.
    const bool anaglyph = s.mMode == CPav3d::kHdmi3dAnaglyph;
    const auto flip = [&s](size_t eye) { return CPav3d::InputFlip(s.mInputs[eye].mFlip); };
    QString source;
    if (s.mRouting == 1 || s.mRouting == 2)
    {
        // One eye: its icon alone, in its home rectangle.
        const bool left = s.mRouting == 1;
        const size_t eye = left ? 0 : 1;
        mode->hide();
        source = prefix + (left ? WindowTr("Left") : WindowTr("Right"));
        SetFlipIconPav3d(icon, flip(eye), s.mVideo[eye], left, anaglyph);
        SetGeometryIfChanged(icon, home);
        icon2->hide();
    }
    else
    {
        // Routing 0 is drawn as 3D. The SDI output has no frame packing: it
        // carries such a pair side by side.
        const CPav3d::Hdmi3dMode packing =
            sdi && s.mMode == CPav3d::kHdmi3dFramePacked ? CPav3d::kHdmi3dSideBySide : s.mMode;
        // Positions come from packing, not from the reported mode. In frame-packed mode the HDMI
        // icons are offset with "-FP", while the SDI icons sit side by side with "-SS".
        SetVideoOutIconPositionsPav3d(icon, icon2, home, true, packing);
        SetFlipIconPav3d(icon, flip(0), s.mVideo[0], true, anaglyph);
        SetFlipIconPav3d(icon2, flip(1), s.mVideo[1], false, anaglyph);
        source = prefix + WindowTr("3D");
        SetTextIfChanged(mode, TextOf(k3dSuffixes, packing, QStringLiteral("-SS")));
        mode->show();
    }
    // The SDI output's lines are blue while automatic whatever the HDMI
    // output's state. The 3D suffix keeps its text while hidden.
    const bool ok = sdi || s.mOutputOk;
    PaintStatus(select, source, AutoStatus(cfg.mHdmiVideoSelect == 0, ok));
    SetStatusColor(mode, AutoStatus(cfg.mHdmi3dMode == 0, ok));
}

// The combo box index is stored as the wire value without translation, here and in the other combo
// box handlers. The item order in the form must therefore match the codes listed in CPav3d; an
// item inserted in the middle would shift the codes after it.
void Pav3dPanel::Pav3dVideoSdiInSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmiVideoSelect, index);
}

void Pav3dPanel::Pav3dVideoLeftFlipComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mInputFlipLeft, index);
}

void Pav3dPanel::Pav3dVideoRightFlipComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mInputFlipRight, index);
}

// Index 4, anaglyph, does not fit in two bits, so it relies on the block carrying the mode's upper
// bits separately.
void Pav3dPanel::Pav3dVideo3dModeComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmi3dMode, index);
}

// Index 2 is DVI, the same code the status reports back in its protocol field.
void Pav3dPanel::Pav3dVideoHdmiProtocolComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mProtocol, index);
}

void Pav3dPanel::Pav3dVideoHdmiColorSpaceComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mColorSpace, index);
}

void Pav3dPanel::Pav3dVideoHdmiColorRangeComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mColorRange, index);
}

void Pav3dPanel::Pav3dVideoLRSynchronizerCheckboxChanged(bool bChecked)
{
    // The converter takes 1 as "synchroniser off".
    StoreAndWrite(&CPav3d::mLrSynchronizer, bChecked ? 0 : 1);
}

void Pav3dPanel::Pav3dVideoSwapInputsCheckboxChanged(bool bChecked)
{
    // Written as an explicit 0 or 1, the two values the one-bit field can hold.
    StoreAndWrite(&CPav3d::mSwapInputs, bChecked ? 1 : 0);
}

void Pav3dPanel::Pav3dVideoToggleDipsw8CheckboxChanged(bool bChecked)
{
    StoreAndWrite(&CPav3d::mToggleSwitch8, bChecked ? 1 : 0);
}

void Pav3dPanel::Pav3dAnalogAudioSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mAnalogAudioOut, index);
}

// Index 2 asks for 8 channels; the status reports that choice with the same code.
void Pav3dPanel::Pav3dHdmiAudioSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmiAudioOut, index);
}

// Does nothing without an engine. If the dump fails, the user is told the path and the reason, and
// the path is built from the same stem that was given to the dump.
void Pav3dPanel::Pav3dDebugDumpHtml()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogHtml(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("html")),
                            reason);
}

// Works like the HTML dump, but the extension given to CommandLogDumpPath must be the text one for
// the reported path to fit.
void Pav3dPanel::Pav3dDebugDumpTxt()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogTxt(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("txt")),
                            reason);
}
