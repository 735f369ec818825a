/*
 * Connects the converter's settings page and status picture to its block and its registers. A
 * choice in a combo box goes through its handler into the block and on to the converter; UpdateUi
 * carries the block's values back into the boxes. UpdateStatusUi parses the register cache and
 * paints the status texts, the picture and the LED. Depending on who controls the converter, it
 * takes some values from the block and others from the converter's own settings. InitUi has to run
 * before the status update, since it wires the controls and finds the debug page's index.
 */
#include "models/fenwix4/fenwix4panel.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "ui_fenwix4ui.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

// Stands outside the unnamed namespace because Q_INIT_RESOURCE can't be used inside a namespace.
static void InitFenwix4Images()
{
    // The pictures live in the models' static library: name them so they are linked.
    Q_INIT_RESOURCE(fenwix4);
}

namespace
{
// Indexed by the two-bit LED code, so the order is fixed: code 2 shows ledred.
const char* const kLedImages[] = {"ledoff", "ledgreen", "ledred", "ledamber"};
// Shown where a value doesn't apply to the present signal or setting; kUnknown below is for a code
// that has no text.
const QString kNotDecoded = QStringLiteral("-------");

const QString kUnknown = QStringLiteral("???");

QString OffOn(int value)
{
    return TextOf({"Off", "On"}, value, kUnknown);
}

// Where the analog format labels stand beside each bracket.
const QPoint kComponentFormatAt(617, 140);
// The colour space label stands 16 pixels below the format label in both layouts (140 and 156, 163
// and 179), and the composite pair sits 23 pixels lower than the component pair.
const QPoint kComponentColorSpaceAt(617, 156);
const QPoint kCompositeFormatAt(617, 163);
const QPoint kCompositeColorSpaceAt(617, 179);
} // namespace

Fenwix4Panel::Fenwix4Panel(MainWindow& window, QWidget* container)
    : StandardPanel(window, container), mUi(std::make_unique<Ui_Fenwix4Ui>())
{
    // The images are registered before setupUi, so that pictures the form refers to can already be
    // found when it is built.
    InitModelImages();
    InitFenwix4Images();
    mUi->setupUi(container);
}

// Defined here, where the Ui class is complete, as the unique_ptr needs that to delete it.
Fenwix4Panel::~Fenwix4Panel() = default;

void Fenwix4Panel::InitUi()
{
    Ui_Fenwix4Ui& ui = *mUi;
    // The activated signal comes only from a user's choice, not from setCurrentIndex. UpdateUi can
    // therefore fill the boxes without setting off the handlers and writing the values back.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mVideoDownconvertComboBox, &Fenwix4Panel::Fenwix4VideoDownconvertComboBoxChanged},
            {ui.mVideoAspectConvertComboBox,
             &Fenwix4Panel::Fenwix4VideoAspectConvertComboBoxChanged},
            {ui.mVideoGraticuleComboBox, &Fenwix4Panel::Fenwix4VideoGraticuleComboBoxChanged},
            {ui.mVideoFocusComboBox, &Fenwix4Panel::Fenwix4VideoFocusComboBoxChanged},
            {ui.mOutputFormatModeComboBox, &Fenwix4Panel::Fenwix4OutputFormatModeComboBoxChanged},
            {ui.mOutputColorSpaceModeComboBox,
             &Fenwix4Panel::Fenwix4OutputColorSpaceModeComboBoxChanged},
            {ui.mOutputPedestalModeComboBox,
             &Fenwix4Panel::Fenwix4OutputPedestalModeComboBoxChanged},
        });
    InitCommonUi(CommonWidgetsOf(ui));
    mDebugTabIndex = ApplyDebugPageRule(ui.mFenwix4DebugTab);
    mLeds.Add({ui.mImageLedIconLabel});
}

// Folds two block fields into the three entries of the colour space box: 0 RGB, 1 SMPTE, 2
// Betacam. RGB is tested first because the colour-difference level is kept, but has no say, while
// RGB is chosen. The colour space handler does the reverse.
int Fenwix4Panel::ColorSpaceIndexOf(const CFenwix4& block)
{
    if (block.mAnalogOutColorSpace == 1)
        return 0;
    return block.mAnalogOutColorDiff == 0 ? 1 : 2;
}

void Fenwix4Panel::UpdateUi()
{
    UpdateCommonPanes();
    const CFenwix4* block = Block<CFenwix4>();
    // Without a connection or a block the boxes keep what they show, but the common panes and
    // FinishUpdateUi still run.
    if (IsConnected() && ConfigEnabled() && block)
    {
        Ui_Fenwix4Ui& ui = *mUi;
        ui.mVideoFocusComboBox->setCurrentIndex(block->mFocus);
        ui.mVideoGraticuleComboBox->setCurrentIndex(block->mGraticule);
        ui.mVideoDownconvertComboBox->setCurrentIndex(block->mDownconvertMode);
        ui.mVideoAspectConvertComboBox->setCurrentIndex(block->mAspectConvertMode);
        ui.mOutputFormatModeComboBox->setCurrentIndex(block->mAnalogOutFormat);
        ui.mOutputColorSpaceModeComboBox->setCurrentIndex(ColorSpaceIndexOf(*block));
        ui.mOutputPedestalModeComboBox->setCurrentIndex(block->mAnalogOutPedestal);
    }
    FinishUpdateUi();
}

// The controls go in the first list and the status labels and picture parts in the second; a
// widget added to the form has to be entered here to follow the panel's state.
void Fenwix4Panel::SetEnableState(bool enable, bool show)
{
    Ui_Fenwix4Ui& ui = *mUi;
    SetEnableStateOf({ui.mVideoDownconvertComboBox, ui.mVideoAspectConvertComboBox,
                      ui.mVideoFocusComboBox, ui.mVideoGraticuleComboBox,
                      ui.mOutputFormatModeComboBox, ui.mOutputColorSpaceModeComboBox,
                      ui.mOutputPedestalModeComboBox},
                     {ui.mImageSdiOutFormatLabel,         ui.mImageSdiIn1FormatLabel,
                      ui.mImageHdSdiOutFormatLabel,       ui.mImageYGOutputStatusLabel,
                      ui.mImagePbBOutputStatusLabel,      ui.mImagePrROutputStatusLabel,
                      ui.mImageAnalogOutFormatLabel,      ui.mImageAnalogOutColorSpaceLabel,
                      ui.mImageAnalogOutCmpstFormatLabel, ui.mImageAnalogOutGroup_Line1,
                      ui.mImageAnalogOutGroup_Line2,      ui.mImageAnalogOutGroup_Line3,
                      ui.mImageAnalogOutGroup_Line4,      ui.mImageAnalogOutGroup2_Line1,
                      ui.mImageAnalogOutGroup2_Line2,     ui.mImageAnalogOutGroup2_Line3,
                      ui.mVideoAspectConvertStatusLabel,  ui.mVideoDownconvertStatusLabel,
                      ui.mVideoGraticuleStatusLabel,      ui.mVideoFocusStatusLabel,
                      ui.mOutputFormatModeStatusLabel,    ui.mOutputColorSpaceModeStatusLabel,
                      ui.mOutputPedestalModeStatusLabel},
                     enable, show);
    mLeds.PutOutUnless(show);
}

CCmdEngine::ResultCode Fenwix4Panel::LoadRegisters(const CCmdEngine&)
{
    return LoadRegisterRun(0, 23);
}

// In the handlers that call StoreAndWrite the box index is the stored code itself, and UpdateUi
// sets it back unchanged. The entries on the form must therefore stay in code order; here entry 4
// is Auto.
void Fenwix4Panel::Fenwix4VideoDownconvertComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mDownconvertMode, index);
}

void Fenwix4Panel::Fenwix4VideoAspectConvertComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mAspectConvertMode, index);
}

void Fenwix4Panel::Fenwix4VideoFocusComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mFocus, index);
}

void Fenwix4Panel::Fenwix4VideoGraticuleComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mGraticule, index);
}

void Fenwix4Panel::Fenwix4OutputFormatModeComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mAnalogOutFormat, index);
}

void Fenwix4Panel::Fenwix4OutputPedestalModeComboBoxChanged(int index)
{
    StoreAndWrite(&CFenwix4::mAnalogOutPedestal, index);
}

// One choice sets two fields, so this handler changes the block itself and passes it on once.
// Index 2 stores colour space 0 and level 1, which ColorSpaceIndexOf turns back into 2.
void Fenwix4Panel::Fenwix4OutputColorSpaceModeComboBoxChanged(int index)
{
    CFenwix4* block = Block<CFenwix4>();
    if (!block || !IsConnected())
        return;
    // RGB keeps the colour-difference levels the block had.
    if (index == 0)
        block->mAnalogOutColorSpace = 1;
    else if (index == 1 || index == 2)
    {
        block->mAnalogOutColorSpace = 0;
        block->mAnalogOutColorDiff = index - 1;
    }
    SetBlockAndUpdate(*block);
}

void Fenwix4Panel::UpdateStatusUi()
{
    const CFenwix4* block = Block<CFenwix4>();
    if (!ConfigEnabled() || !IsConnected() || !block)
        return;
    Ui_Fenwix4Ui& ui = *mUi;
    const Fenwix4Status s = Fenwix4Status::Parse(RegisterCache());
    const Fenwix4Input input = Fenwix4Texts::SdiInFormat(s);

    // Stays false without an input, as the output format is then not worked out; the pedestal row
    // shows dashes in that case.
    bool is525 = false;
    QString output = input.mText;
    if (input.mPresent)
        output = Fenwix4Texts::VidFormatString(uint8(s.mOutputFormat), uint8(s.mOutputRate),
                                               s.mOutputPsf, s.mOutputWide, is525);

    // Under USB control the block's settings are in force; otherwise the converter runs on its
    // own, which the mOwn fields report.
    const bool usb = s.mUsbControl;
    ApplyUsbControl(usb);

    // The down-conversion works on an HD input, the aspect conversion on SD.
    const bool downDecoded = !input.mPresent || input.mHd;
    // With no input both flags are true, so both rows still show the code from the registers.
    const bool aspectDecoded = !input.mPresent || input.mSd;
    const int focus = usb ? block->mFocus : s.mOwnFocus;

    // The graticule is drawn only on an unfocused letterbox or anamorphic
    // picture; without a down-conversion the output format tells (1080i or
    // 1080psf, 525i).
    const int framing = downDecoded ? s.mDownconvert : s.mOutputFormat;
    // Codes 0 and 2 are letterbox and anamorphic for the down-conversion. Crop (1) or focus on
    // gives false, and the row shows dashes instead of Off or On.
    const bool graticuleShown = focus == 0 && (framing == 0 || framing == 2);

    const Fenwix4AnalogOutput analog = Fenwix4Texts::AnalogOutput(*block);
    const int format = usb ? block->mAnalogOutFormat : s.mOwnFormat;

    // K: under USB control 0 RGB, 1 SMPTE, 2 Betacam; under the converter's
    // own settings 1 RGB, 0 YPbPr; -1 for a composite block.
    int kind = -1;
    QString colorSpace = kNotDecoded;
    if (!analog.mComposite && usb)
    {
        // The same mapping as for the combo box, so the status text and the chosen entry agree
        // under USB control.
        kind = ColorSpaceIndexOf(*block);
        colorSpace = TextOf({"RGB", "YPbPr (SMPTE)", "YPbPr (Betacam)"}, kind, kUnknown);
    }
    else if (!analog.mComposite)
    {
        kind = s.mOwnRgb ? 1 : 0;
        colorSpace = QLatin1String(s.mOwnRgb ? "RGB" : "YPbPr");
    }

    int pedestal = block->mAnalogOutPedestal;
    if (!usb && (kind == 1 || s.mOwnFormat == 1))
        pedestal = s.mOwnPedestal;
    // For a component block under USB control, SMPTE is kind 1 and shows dashes, while RGB (0) and
    // Betacam (2) show the pedestal at 525 lines.
    const bool pedestalShown = is525 && !(kind == 1 && !analog.mComposite);

    // Betacam levels exist only at 525 lines; elsewhere the output is SMPTE.
    QString pictureColorSpace = analog.mColorSpace;
    // Only the picture's label is changed; the row on the output page keeps the Betacam setting as
    // chosen.
    if (pictureColorSpace == QLatin1String("Betacam") && !is525)
        pictureColorSpace = QStringLiteral("SMPTE");

    // The picture's lines are blue with an input, dark red without.
    const StatusColour picture = BlueOrDarkRed(input.mPresent);
    // Entry 4 of the down-conversion is Auto (by the AFD).
    const bool downconvertAuto = block->mDownconvertMode == 4;
    // Both analog format labels get the same text here; which of them is seen, and where, is
    // settled by the grouping call that follows.
    PaintStatusRows({
        // Video page
        {ui.mVideoDownconvertStatusLabel,
         downDecoded ? TextOf({"Letterbox", "Crop", "Anamorphic", "14x9"}, s.mDownconvert, kUnknown)
                     : kNotDecoded,
         AutoStatus(downconvertAuto, input.mPresent)},
        {ui.mVideoAspectConvertStatusLabel,
         aspectDecoded ? TextOf({"Letterbox", "H Crop", "Pillarbox", "V Crop", "14x9", "Off"},
                                s.mAspectConvert, kUnknown)
                       : kNotDecoded,
         kStatusBlack},
        {ui.mVideoFocusStatusLabel, OffOn(focus), kStatusBlack},
        {ui.mVideoGraticuleStatusLabel,
         graticuleShown ? OffOn(usb ? s.mGraticule : s.mOwnGraticule) : kNotDecoded, kStatusBlack},
        // Output page
        {ui.mOutputFormatModeStatusLabel, TextOf({"Composite", "Component"}, format, kUnknown),
         kStatusBlack},
        {ui.mOutputColorSpaceModeStatusLabel, colorSpace, kStatusBlack},
        {ui.mOutputPedestalModeStatusLabel, pedestalShown ? OffOn(pedestal) : kNotDecoded,
         kStatusBlack},
        // Picture
        {ui.mImageSdiIn1FormatLabel, input.mText, picture},
        {ui.mImageSdiOutFormatLabel, output, picture},
        {ui.mImageHdSdiOutFormatLabel, input.mText, picture},
        {ui.mImageYGOutputStatusLabel, analog.mConnectors[0], picture},
        {ui.mImagePbBOutputStatusLabel, analog.mConnectors[1], picture},
        {ui.mImagePrROutputStatusLabel, analog.mConnectors[2], picture},
        {ui.mImageAnalogOutFormatLabel, output, picture},
        {ui.mImageAnalogOutCmpstFormatLabel, output, picture},
        {ui.mImageAnalogOutColorSpaceLabel, pictureColorSpace, picture},
    });
    DrawAnalogOutGroupingFenwix4(analog.mComposite, input.mPresent);

    // The mask keeps the index within the four image names.
    SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QLatin1String(kLedImages[s.mLed & 3])));

    // The debug page is filled only while it is shown.
    if (IsDebugPageShown(mDebugTabIndex))
        UpdateDebugTabFenwix4();
}

// Shows one of two brackets beside the analog connectors: the first group of lines for component,
// the second for composite. Without video both flags are false and the lines and labels are all
// hidden.
void Fenwix4Panel::DrawAnalogOutGroupingFenwix4(bool composite, bool videoPresent)
{
    Ui_Fenwix4Ui& ui = *mUi;
    const bool component = !composite && videoPresent;
    const bool compositeShown = composite && videoPresent;
    for (QWidget* line : {ui.mImageAnalogOutGroup_Line1, ui.mImageAnalogOutGroup_Line2,
                          ui.mImageAnalogOutGroup_Line3})
        line->setVisible(component);
    // The bottom tick closes either bracket.
    ui.mImageAnalogOutGroup_Line4->setVisible(videoPresent);
    for (QWidget* line : {ui.mImageAnalogOutGroup2_Line1, ui.mImageAnalogOutGroup2_Line2,
                          ui.mImageAnalogOutGroup2_Line3})
        line->setVisible(compositeShown);
    // This label serves both layouts and moves between them: y is 140 for component and 163 for
    // composite. The second format label appears only in the composite layout, which has two
    // outputs to name.
    MoveIfChanged(ui.mImageAnalogOutFormatLabel,
                  component ? kComponentFormatAt : kCompositeFormatAt);
    ui.mImageAnalogOutFormatLabel->setVisible(videoPresent);
    ui.mImageAnalogOutCmpstFormatLabel->setVisible(compositeShown);
    MoveIfChanged(ui.mImageAnalogOutColorSpaceLabel,
                  component ? kComponentColorSpaceAt : kCompositeColorSpaceAt);
    ui.mImageAnalogOutColorSpaceLabel->setVisible(videoPresent);
}

void Fenwix4Panel::UpdateDebugTabFenwix4()
{
    mUi->mFpgaVersionData->setText(FpgaVersionText());
}
