/*
 * Connects the PAV-3G's form to its settings block and its status registers. A choice in a combo
 * box reaches a slot, which hands the matching CPav member and the new value to StoreAndWrite. In
 * the other direction, UpdateUi copies the block into the combo boxes, while UpdateStatusUi parses
 * the cached registers and paints what the converter is actually doing. The two can differ, above
 * all when a setting is at Auto, so status texts come mainly from the registers and fall back on
 * the block where a choice is known only there.
 */
#include "models/pav3g/pav3gpanel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/pav3g/pav3gblock.h"
#include "models/pav3g/pav3gstatus.h"
#include "ui_pav3gui.h"
#include "widgets/statuslabel.h"

namespace
{
// A frame-rate code; every code without a rate reads 60.
QString RateText(int32 code)
{
    const QString text = VideoTexts::RateText(code, VideoTexts::kHdRateCodes);
    return text.isEmpty() ? QStringLiteral("60") : text;
}

// An input scan code: 2 interlaced, 3 PsF, anything else progressive.
VideoTexts::Scan ScanOfCode(int32 code)
{
    // Only the two codes named here are cast to the enum, so an unexpected code can't produce an
    // invalid Scan value.
    return code == VideoTexts::kScanInterlaced || code == VideoTexts::kScanPsf
               ? VideoTexts::Scan(code)
               : VideoTexts::kScanProgressive;
}
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitPav3gImages()
{
    Q_INIT_RESOURCE(pav3g);
}

Pav3gPanel::Pav3gPanel(MainWindow& window, QWidget* container)
    : ModelPanel(window, container), mUi(std::make_unique<Ui_PavUi>())
{
    // Both image sets are registered before setupUi, so that any picture the form refers to can be
    // found while its widgets are being built.
    InitModelImages();
    InitPav3gImages();
    mUi->setupUi(container);
}

// Defined here rather than in the class because unique_ptr needs the complete Ui_PavUi to delete
// it, and ui_pav3gui.h supplies that type in this file.
Pav3gPanel::~Pav3gPanel() = default;

void Pav3gPanel::InitUi()
{
    // The signal is activated, not currentIndexChanged: Qt emits it only when the user picks an
    // item. The setCurrentIndex calls in UpdateUi therefore don't come back through these slots as
    // writes to the converter. Picking the item that is already selected does emit it.
    WireControls(this, qOverload<int>(&QComboBox::activated),
                 {
                     {mUi->mInputColorSpaceComboBox, &Pav3gPanel::PavSelectVideoInColor},
                     {mUi->mInputBitDepthComboBox, &Pav3gPanel::PavSelectVideoInBitDepth},
                     {mUi->mInputColorRangeComboBox, &Pav3gPanel::PavSelectVideoInColorRange},
                     {mUi->mInputVideoFormatComboBox, &Pav3gPanel::PavSelectVideoInFormat},
                     {mUi->mInput3gbModeComboBox, &Pav3gPanel::PavSelectVideoInColor3GMode},
                     {mUi->mInputForceSingleComboBox, &Pav3gPanel::PavSelectVideoInForceSingleLink},
                     {mUi->mOutputColorSpaceComboBox, &Pav3gPanel::PavSelectOutputFormat},
                     {mUi->mOutputBitDepthComboBox, &Pav3gPanel::PavSelectOutputBitDepth},
                     {mUi->mOutputColorRangeComboBox, &Pav3gPanel::PavSelectOutputColorRange},
                     {mUi->mOutputProtocolComboBox, &Pav3gPanel::PavSelectOutputHDMIDVI},
                     {mUi->mOutput2xHDComboBox, &Pav3gPanel::PavSelectOutput2xHD},
                     {mUi->mOutput2kCenterCutComboBox, &Pav3gPanel::PavSelectOutputCenterCut},
                     {mUi->mOutputAnalogAudioComboBox, &Pav3gPanel::PavSelectOutputAnalogAudio},
                     {mUi->mOutputHdmiAudioComboBox, &Pav3gPanel::PavSelectOutputHDMIAudio},
                 });

    InitCommonUi(CommonWidgetsOf(*mUi));
    mLeds.Add({mUi->mImageLedIconLabel});

    // The input bit depth has no 8-bit choice: its items carry the wire value.
    QComboBox* depth = mUi->mInputBitDepthComboBox;
    // From here on, an item's position and its value differ: "10 Bit" directly follows "Auto" yet
    // carries 2. UpdateUi therefore looks items up by data, and PavSelectVideoInBitDepth reads the
    // data back.
    depth->insertItem(depth->count(), QIcon(), WindowTr("Auto"), 0);
    depth->insertItem(depth->count(), QIcon(), WindowTr("10 Bit"), 2);
    depth->insertItem(depth->count(), QIcon(), WindowTr("12 Bit"), 3);
}

// Copies the settings into the controls only when there is a block, a connection and an enabled
// configuration; otherwise the combo boxes keep their last selection. The enable state is
// refreshed in every case, so the controls still grey out when the configuration is disabled.
void Pav3gPanel::UpdateUi()
{
    UpdateCommonPanes();
    const CPav* pav = Block<CPav>();
    if (pav && IsConnected() && ConfigEnabled())
    {
        mUi->mInputVideoFormatComboBox->setCurrentIndex(pav->mInputVideoFormat);
        // findData gives -1 for a depth that no item carries, such as 1, and the combo box then
        // shows no selection instead of a wrong one.
        mUi->mInputBitDepthComboBox->setCurrentIndex(
            mUi->mInputBitDepthComboBox->findData(pav->mInputVideoBitDepth, Qt::UserRole));
        mUi->mInputColorSpaceComboBox->setCurrentIndex(pav->mInputVideoColor);
        mUi->mInputColorRangeComboBox->setCurrentIndex(pav->mInputVideoColorRange);
        mUi->mInput3gbModeComboBox->setCurrentIndex(pav->mInput3G_BMode);
        mUi->mInputForceSingleComboBox->setCurrentIndex(pav->mInputForceSingleLink);
        mUi->mOutputColorSpaceComboBox->setCurrentIndex(pav->mOutputVideoFormat);
        mUi->mOutputBitDepthComboBox->setCurrentIndex(pav->mOutputVideoBitDepth);
        mUi->mOutputColorRangeComboBox->setCurrentIndex(pav->mOutputVideoColorRange);
        mUi->mOutputProtocolComboBox->setCurrentIndex(pav->mOutputVideoMode);
        mUi->mOutput2xHDComboBox->setCurrentIndex(pav->mOutput2xHDChannel);
        // Item 1 stands for "on", the same mapping that PavSelectOutputCenterCut uses for the way
        // back.
        mUi->mOutput2kCenterCutComboBox->setCurrentIndex(pav->mOutput2KCenterCutIsOn ? 1 : 0);
        mUi->mOutputAnalogAudioComboBox->setCurrentIndex(pav->mOutputAnalogAudio);
        mUi->mOutputHdmiAudioComboBox->setCurrentIndex(pav->mOutputHDMIAudioChannels);
    }
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    // The PAV-3G reports no USB-control state.
    SetOfflineNoteHidden(true);
}

void Pav3gPanel::SetEnableState(bool enable, bool show)
{
    // One widget stands for the group: the once-a-second refresh mostly
    // finds everything in the wanted state already.
    if (mUi->mInputColorSpaceComboBox->isEnabled() != enable)
    {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 mUi->mInputColorSpaceComboBox, mUi->mInputBitDepthComboBox,
                 mUi->mInputColorRangeComboBox, mUi->mInputVideoFormatComboBox,
                 mUi->mInput3gbModeComboBox, mUi->mInputForceSingleComboBox,
                 mUi->mOutputColorSpaceComboBox, mUi->mOutputBitDepthComboBox,
                 mUi->mOutputColorRangeComboBox, mUi->mOutputProtocolComboBox,
                 mUi->mOutput2xHDComboBox, mUi->mOutput2kCenterCutComboBox,
                 mUi->mOutputAnalogAudioComboBox, mUi->mOutputHdmiAudioComboBox})
            control->setEnabled(enable);
    }

    // Status is shown only when the controls are enabled as well; show on its own isn't enough.
    const bool visible = enable && show;
    mLeds.PutOutUnless(visible);
    // The test is true when the label's state is the opposite of the wanted one. isHidden is used
    // because it reports the label's own flag, whereas isVisible would also be false on a page
    // that isn't in front. The label tested must be one that nothing else here hides. The crop and
    // colour-range labels wouldn't do, as UpdateStatusUi sets their visibility itself.
    if (mUi->mImageHdmiProtocolLabel->isHidden() == visible)
    {
        for (QWidget* label : std::initializer_list<QWidget*>{
                 mUi->mImageHdmiProtocolLabel,       mUi->mImageHdmi2kCropLabel,
                 mUi->mImageHdmiOutFormatLabel,      mUi->mImageHdmiOutColorSpaceLabel,
                 mUi->mImageHdmiOutColorRangeLabel,  mUi->mImageHdmiBitDepthLabel,
                 mUi->mImageHdmiOutAudioChLabel,     mUi->mImageAudioRightStatusLabel,
                 mUi->mImageAudioLeftStatusLabel,    mUi->mImageSdiIn1EnabledLabel,
                 mUi->mImageSdiIn1FormatLabel,       mUi->mImageSdiIn2EnabledLabel,
                 mUi->mImageSdiIn2FormatLabel,       mUi->mInputColorSpaceStatusLabel,
                 mUi->mInputBitDepthStatusLabel,     mUi->mInputColorRangeStatusLabel,
                 mUi->mInputVideoFormatStatusLabel,  mUi->mInput3gbModeStatusLabel,
                 mUi->mInputForceSingleStatusLabel,  mUi->mOutputColorSpaceStatusLabel,
                 mUi->mOutputBitDepthStatusLabel,    mUi->mOutputColorRangeStatusLabel,
                 mUi->mOutputProtocolStatusLabel,    mUi->mOutput2xHDStatusLabel,
                 mUi->mOutput2kCenterCutStatusLabel, mUi->mOutputAnalogAudioStatusLabel,
                 mUi->mOutputHdmiAudioStatusLabel})
            label->setHidden(!visible);
    }
}

// Fetches the status registers as one run starting at register 0. UpdateStatusUi does no reading
// of its own and works from RegisterCache().
CCmdEngine::ResultCode Pav3gPanel::LoadRegisters(const CCmdEngine&)
{
    return LoadRegisterRun(0, kStatusRegisterCount);
}

// Joins raster, scan letter and rate into one text. cropRaster reports whether the raster is one
// the centre cut applies to, which here means code 5 and up. It is set on every call, so the
// caller's starting value matters only when the call is skipped.
QString Pav3gPanel::GetVideoInFormatPav(const CPav3gStatus& s, bool& cropRaster)
{
    cropRaster = s.mRaster >= 5;
    return VideoTexts::RasterText(s.mRaster) + VideoTexts::ScanLetter(ScanOfCode(s.mInputScan)) +
           RateText(s.mRate);
}

// Uses the same raster and rate codes as the input text, but no scan code, so the input's scan
// type doesn't appear in the output format.
QString Pav3gPanel::GetVideoOutFormatPav(const CPav3gStatus& s)
{
    // The 1556-line raster carries no scan letter.
    return VideoTexts::StandardText(s.mRaster) + RateText(s.mRate);
}

// Repaints all status texts from one parsed snapshot of the registers, so the lines agree with
// each other. When it returns early the labels keep their old texts; hiding them is the job of
// SetEnableState.
void Pav3gPanel::UpdateStatusUi()
{
    const CPav* pav = Block<CPav>();
    if (!pav || !ConfigEnabled() || !IsConnected())
        return;

    const CPav3gStatus s = CPav3gStatus::Parse(RegisterCache());
    const bool forceSingle = pav->mInputForceSingleLink == 1;

    bool crop = false;
    const QString noVideo = QStringLiteral("No Video");
    // This call is also what sets crop. Without video on link A it is skipped, crop stays false,
    // and the centre-cut texts below fall back to "---" or nothing.
    const QString linkA = s.mLinkAVideo ? GetVideoInFormatPav(s, crop) : noVideo;
    // Link B has a format of its own only as half of a dual link, where it repeats link A's text.
    // Video on B without dual link is reported as a mismatch.
    QString linkB = !s.mLinkBVideo ? noVideo
                    : !s.mDualLink ? QStringLiteral("Video Mismatch")
                                   : linkA;
    // Must follow the choice above, as a forced single link overrides whatever was detected on B.
    if (forceSingle)
        linkB = WindowTr("---");
    const QString outFormat = s.mLinkAVideo ? GetVideoOutFormatPav(s) : noVideo;

    bool twoHD = false;
    QString mode3g;
    QString linkACaption;
    // The register counts differently from the setting: dual link is 0 here but 1 in
    // mInput3G_BMode, and 2xHD is 1 here but 2 there. Any other code means no level B signal is
    // shown, and the setting doesn't matter.
    switch (s.mLevelBMode)
    {
    case 0:
        mode3g = WindowTr("DualLink");
        linkACaption = QStringLiteral("3Gb Enabled");
        break;
    case 1:
        mode3g = WindowTr("2xHD");
        linkACaption = QStringLiteral("3Gb Enabled");
        twoHD = true;
        break;
    default:
        mode3g = WindowTr("---");
        linkACaption = QStringLiteral("Link Enabled");
        break;
    }

    // Status codes aren't setting codes here either: RGB is 1 in the register but 2 in
    // mInputVideoColor. Codes without a case of their own read as YCbCr.
    const QString inColourText = s.mInputColourSpace == 1   ? WindowTr("RGB")
                                 : s.mInputColourSpace == 3 ? WindowTr("XYZ")
                                                            : WindowTr("YCbCr");
    // The output colour and depth codes run one below their settings: 444 RGB is 1 here and 2 in
    // mOutputVideoFormat, 36 bit is 2 here and 3 in mOutputVideoBitDepth.
    const QString outColourText = s.mOutputColour == 1   ? WindowTr("444 RGB")
                                  : s.mOutputColour == 2 ? WindowTr("444 YCbCr")
                                                         : WindowTr("422 YCbCr");
    const QString outDepthText = s.mOutputBitDepth == 1   ? WindowTr("20/30 Bit")
                                 : s.mOutputBitDepth == 2 ? WindowTr("36 Bit")
                                                          : WindowTr("24 Bit");
    const QString outRangeText = s.mOutputFullRange ? WindowTr("Full") : WindowTr("SMPTE");
    const QString protocolText = s.mOutputHdmi ? WindowTr("HDMI") : WindowTr("DVI");
    const QString hdmiAudioText =
        s.mOutputEightChannels ? WindowTr("8 Channel") : WindowTr("2 Channel");
    // Mixes two sources: the registers say whether the input is 2xHD, while the channel number
    // comes from the stored setting.
    const QString twoHDText = !twoHD                         ? WindowTr("---")
                              : pav->mOutput2xHDChannel == 1 ? WindowTr("Channel 2")
                                                             : WindowTr("Channel 1");
    // Here 1 means the cut is on, unlike the configuration block, where the bit is inverted.
    const QString centreCut = !crop               ? WindowTr("---")
                              : s.mCentreCut == 1 ? WindowTr("On")
                                                  : WindowTr("Off");
    const int32 analog = s.mAnalogPair;

    // A line the converter decides is blue while its control is at Auto (the
    // output's dark red while the output is not ok); the others are black.
    const auto input = [](int32 setting) { return AutoStatus(setting == 0); };
    // These two helpers suit only members whose value 0 means Auto. Settings without an Auto
    // choice, such as the input colour range or the analog audio pair, are given plain black in
    // the rows below.
    const auto output = [&s](int32 setting) { return AutoStatus(setting == 0, s.mOutputOk); };

    Ui_PavUi& ui = *mUi;
    // The picture's HDMI labels reuse the texts and colours of the Output page, so both places
    // always show the same state. Example for the link captions: a 2xHD signal without dual link
    // gives "3Gb Enabled" on link 1 and "Link Disabled" on link 2, or "Force Disabled" if single
    // link is forced.
    PaintStatusRows({
        // Input page
        {ui.mInput3gbModeStatusLabel, mode3g, input(pav->mInput3G_BMode)},
        {ui.mInputColorSpaceStatusLabel, inColourText, input(pav->mInputVideoColor)},
        {ui.mInputBitDepthStatusLabel, s.mInput12Bit ? WindowTr("12 Bit") : WindowTr("10 Bit"),
         input(pav->mInputVideoBitDepth)},
        {ui.mInputColorRangeStatusLabel, s.mInputFullRange ? WindowTr("Full") : WindowTr("SMPTE"),
         kStatusBlack},
        {ui.mInputVideoFormatStatusLabel, VideoTexts::ScanText(ScanOfCode(s.mInputScan)),
         input(pav->mInputVideoFormat)},
        {ui.mInputForceSingleStatusLabel, forceSingle ? WindowTr("On") : WindowTr("Off"),
         kStatusBlack},
        // Output page
        {ui.mOutputColorSpaceStatusLabel, outColourText, output(pav->mOutputVideoFormat)},
        {ui.mOutputBitDepthStatusLabel, outDepthText, output(pav->mOutputVideoBitDepth)},
        {ui.mOutputColorRangeStatusLabel, outRangeText, output(pav->mOutputVideoColorRange)},
        {ui.mOutputProtocolStatusLabel, protocolText, output(pav->mOutputVideoMode)},
        {ui.mOutput2xHDStatusLabel, twoHDText, kStatusBlack},
        {ui.mOutput2kCenterCutStatusLabel, centreCut, kStatusBlack},
        {ui.mOutputAnalogAudioStatusLabel, VideoTexts::AudioPairText(analog, QStringLiteral("Ch")),
         kStatusBlack},
        {ui.mOutputHdmiAudioStatusLabel, hdmiAudioText, output(pav->mOutputHDMIAudioChannels)},
        // Picture: the SDI links
        {ui.mImageSdiIn1FormatLabel, linkA, BlueOrDarkRed(s.mLinkAVideo)},
        {ui.mImageSdiIn2FormatLabel, linkB, BlueOrDarkRed(s.mLinkBVideo)},
        {ui.mImageSdiIn1EnabledLabel, s.mDualLink ? QStringLiteral("Dual Link") : linkACaption},
        {ui.mImageSdiIn2EnabledLabel, s.mDualLink   ? QStringLiteral("Dual Link")
                                      : forceSingle ? QStringLiteral("Force Disabled")
                                                    : QStringLiteral("Link Disabled")},
        // Picture: the HDMI output and the analog audio jacks
        {ui.mImageHdmiProtocolLabel, protocolText, output(pav->mOutputVideoMode)},
        {ui.mImageHdmiOutFormatLabel, outFormat, BlueOrDarkRed(s.mOutputOk)},
        {ui.mImageHdmiOutColorSpaceLabel, outColourText, output(pav->mOutputVideoFormat)},
        {ui.mImageHdmiOutColorRangeLabel, outRangeText, output(pav->mOutputVideoColorRange)},
        {ui.mImageHdmiBitDepthLabel, outDepthText, output(pav->mOutputVideoBitDepth)},
        {ui.mImageHdmiOutAudioChLabel, hdmiAudioText, output(pav->mOutputHDMIAudioChannels)},
        {ui.mImageAudioRightStatusLabel, VideoTexts::AudioPairRightText(analog), kStatusBlack},
        {ui.mImageAudioLeftStatusLabel, VideoTexts::AudioPairLeftText(analog), kStatusBlack},
    });
    // The picture shows a range only for RGB output (code 1). This has to be set on each refresh,
    // because SetEnableState shows the label along with the rest of its group.
    ui.mImageHdmiOutColorRangeLabel->setHidden(s.mOutputColour != 1);

    // The crop label follows the protocol text on the same line.
    const QString channel = !twoHD                         ? QString()
                            : pav->mOutput2xHDChannel == 1 ? QStringLiteral("Ch2")
                                                           : QStringLiteral("Ch1");
    // Four cases: with a crop raster and 2xHD the text is, for example, "Ch2 Crop-On"; with a crop
    // raster alone "Crop-Off"; with 2xHD alone "Ch1"; with neither it is empty and the label is
    // hidden.
    QString cropText;
    if (crop && twoHD)
        cropText = QStringLiteral("%1 Crop-%2").arg(channel, centreCut);
    else if (crop)
        cropText = QStringLiteral("Crop-%1").arg(centreCut);
    else if (twoHD)
        cropText = channel;
    SetTextIfChanged(ui.mImageHdmi2kCropLabel, cropText);
    ui.mImageHdmi2kCropLabel->setHidden(!crop && !twoHD);
    // Has to run after PaintStatusRows, because the position depends on the width of the protocol
    // text, and "HDMI" and "DVI" differ in width.
    PositionToRightOfText(ui.mImageHdmiProtocolLabel, ui.mImageHdmi2kCropLabel, 4);

    // The LED code counts only while link A has video; without it the picture shows the LED off,
    // whatever the register says. With video, 0 is green, 1 red and anything else amber.
    QString led = QStringLiteral("ledoff");
    if (s.mLinkAVideo)
        led = s.mLed == 0   ? QStringLiteral("ledgreen")
              : s.mLed == 1 ? QStringLiteral("ledred")
                            : QStringLiteral("ledamber");
    SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(led));
}

// As in most of these slots, the item's index is itself the wire value, so the order of the items
// in the form must follow the value lists in pav3gblock.h. Index 2, for instance, stores 2,
// interlaced.
void Pav3gPanel::PavSelectVideoInFormat(int index)
{
    StoreAndWrite(&CPav::mInputVideoFormat, index);
}

// The exception: the index is translated through the item's data, so index 1 ("10 Bit") stores 2
// and index 2 ("12 Bit") stores 3.
void Pav3gPanel::PavSelectVideoInBitDepth(int index)
{
    const int value = mUi->mInputBitDepthComboBox->itemData(index, Qt::UserRole).toInt();
    StoreAndWrite(&CPav::mInputVideoBitDepth, value);
}

void Pav3gPanel::PavSelectVideoInColor(int index)
{
    StoreAndWrite(&CPav::mInputVideoColor, index);
}

// There is no Auto here: index 0 is SMPTE and index 1 is Full.
void Pav3gPanel::PavSelectVideoInColorRange(int index)
{
    StoreAndWrite(&CPav::mInputVideoColorRange, index);
}

void Pav3gPanel::PavSelectVideoInColor3GMode(int index)
{
    StoreAndWrite(&CPav::mInput3G_BMode, index);
}

// Besides going to the converter, this setting makes UpdateStatusUi replace link B's format with
// "---".
void Pav3gPanel::PavSelectVideoInForceSingleLink(int index)
{
    StoreAndWrite(&CPav::mInputForceSingleLink, index);
}

// The member is named for a format but holds the output colour space: 1 is 422 YCbCr, 2 is 444 RGB
// and 3 is 444 YCbCr.
void Pav3gPanel::PavSelectOutputFormat(int index)
{
    StoreAndWrite(&CPav::mOutputVideoFormat, index);
}

void Pav3gPanel::PavSelectOutputBitDepth(int index)
{
    StoreAndWrite(&CPav::mOutputVideoBitDepth, index);
}

void Pav3gPanel::PavSelectOutputColorRange(int index)
{
    StoreAndWrite(&CPav::mOutputVideoColorRange, index);
}

void Pav3gPanel::PavSelectOutputHDMIDVI(int index)
{
    StoreAndWrite(&CPav::mOutputVideoMode, index);
}

// UpdateStatusUi reads this member back for its channel texts, so they follow the stored choice,
// not a register.
void Pav3gPanel::PavSelectOutput2xHD(int index)
{
    StoreAndWrite(&CPav::mOutput2xHDChannel, index);
}

// The member is a bool, so the index is turned into one; the inversion on the wire is left to the
// block.
void Pav3gPanel::PavSelectOutputCenterCut(int index)
{
    StoreAndWrite(&CPav::mOutput2KCenterCutIsOn, index != 0);
}

// Index 0 is channels 1+2 and index 3 is channels 7+8.
void Pav3gPanel::PavSelectOutputAnalogAudio(int index)
{
    StoreAndWrite(&CPav::mOutputAnalogAudio, index);
}

// Index 0 leaves the choice to the converter, 1 asks for two channels and 2 for eight; the count
// shown beside it comes from the registers.
void Pav3gPanel::PavSelectOutputHDMIAudio(int index)
{
    StoreAndWrite(&CPav::mOutputHDMIAudioChannels, index);
}
