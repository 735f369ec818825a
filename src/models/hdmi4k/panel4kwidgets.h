#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <array>
#include <vector>

#include "base/vyrtypes.h"
#include "models/common/metadataedits.h"
#include "models/common/sdihdmistatus.h"
#include "widgets/statuslabel.h"

class QGroupBox;
class QObject;
class QWidget;

// The widgets the 4K HDMI-output panels (PAV-4K, PAV-4K-P, TULVA) share by
// name in their forms, and what those panels do alike with them. Each
// *Of(ui) picks the widgets from a form that has them.

// The picture's lines for the four SDI inputs and their LEDs.
struct SdiQuadImageLabels
{
    std::array<QLabel*, 4> enabled{};
    std::array<QLabel*, 4> format{};
    std::array<QLabel*, 4> mapping{};
    std::array<QLabel*, 4> leds{};

    // The text lines (not the LEDs), input by input.
    std::vector<QWidget*> Lines() const;
};

template <class Ui> SdiQuadImageLabels SdiQuadImageLabelsOf(const Ui& ui)
{
    SdiQuadImageLabels labels;
    labels.enabled = {ui.mImageSdiIn1EnabledLabel, ui.mImageSdiIn2EnabledLabel,
                      ui.mImageSdiIn3EnabledLabel, ui.mImageSdiIn4EnabledLabel};
    labels.format = {ui.mImageSdiIn1FormatLabel, ui.mImageSdiIn2FormatLabel,
                     ui.mImageSdiIn3FormatLabel, ui.mImageSdiIn4FormatLabel};
    labels.mapping = {ui.mImageSdiIn1MappingLabel, ui.mImageSdiIn2MappingLabel,
                      ui.mImageSdiIn3MappingLabel, ui.mImageSdiIn4MappingLabel};
    labels.leds = {ui.mImageLed1IconLabel, ui.mImageLed2IconLabel, ui.mImageLed3IconLabel,
                   ui.mImageLed4IconLabel};
    return labels;
}

// Paints the four inputs from a decoded view with the model's paint(label,
// text); a mapping line shows only where the view says so.
template <class View, class Paint>
void PaintSdiQuadImage(const SdiQuadImageLabels& labels, const View& view, Paint paint)
{
    for (size_t n = 0; n < 4; ++n)
        paint(labels.enabled[n], view.sdiEnabled[n]);
    for (size_t n = 0; n < 4; ++n)
        paint(labels.format[n], view.sdiFormat[n]);
    for (size_t n = 0; n < 4; ++n)
    {
        paint(labels.mapping[n], view.sdiMapping[n]);
        labels.mapping[n]->setVisible(view.sdiMappingShown[n]);
    }
    for (size_t n = 0; n < 4; ++n)
        SetLEDStatusIconSdiHdmi(labels.leds[n], view.led[n], true);
}

// The Input tab's video status labels from a decoded view (videoSource,
// colorSpace, bitDepth, rgbRange, threeGbMode, videoFormat, mapping).
template <class Ui, class View, class Paint>
void PaintInputStatus(const Ui& ui, const View& view, Paint paint)
{
    paint(ui.mInputVideoSourceStatusLabel, view.videoSource);
    paint(ui.mInputColorSpaceStatusLabel, view.colorSpace);
    paint(ui.mInputBitDepthStatusLabel, view.bitDepth);
    paint(ui.mInputRGBRangeStatusLabel, view.rgbRange);
    paint(ui.mInput3gbModeStatusLabel, view.threeGbMode);
    paint(ui.mInputVideoFormatStatusLabel, view.videoFormat);
    paint(ui.mInputMappingStatusLabel, view.mapping);
}

// Moves label sideways so that it ends gap pixels before the first pixel
// of reference's right-aligned text, as the text is drawn.
void PlaceBeforeDrawnText(const QLabel* reference, QLabel* label, int gap);

// The picture's connection line and the HDMI output's protocol and format,
// the format ending 4 pixels before the protocol's text.
template <class Ui, class View, class Paint>
void PaintHdmiFormatLine(const Ui& ui, const View& view, Paint paint)
{
    paint(ui.mImageConnectLabel, view.connect);
    paint(ui.mImageHdmiProtocolLabel, view.hdmiProtocol);
    paint(ui.mImageHdmiOutFormatLabel, view.hdmiFormat);
    PlaceBeforeDrawnText(ui.mImageHdmiProtocolLabel, ui.mImageHdmiOutFormatLabel, 4);
}

// The controls the three forms share; the input colour space first, as the
// one that stands for the group in SetEnableStateOf.
template <class Ui> std::vector<QWidget*> Shared4kControlsOf(const Ui& ui)
{
    std::vector<QWidget*> controls = {
        ui.mInputColorSpaceComboBox,     ui.mInputVideoSourceComboBox, ui.mInputAudioSourceComboBox,
        ui.mInputBitDepthComboBox,       ui.mInputRGBRangeComboBox,    ui.mInputVideoFormatComboBox,
        ui.mInput3gbModeComboBox,        ui.mInputMappingComboBox,     ui.mOutputColorSpaceComboBox,
        ui.mOutputBitDepthComboBox,      ui.mOutputRGBRangeComboBox,   ui.mOutputProtocolComboBox,
        ui.mOutput2kCenterCutComboBox,   ui.mOutputAudioDelaySlider,   ui.mOutputAudioDelaySpinBox,
        ui.mOutputAudioChannelsComboBox, ui.mWcgSelectComboBox,        ui.mEotfSelectComboBox};
    for (QLineEdit* edit : MetadataEditsOf(ui).All())
        controls.push_back(edit);
    return controls;
}

// The status labels the three forms share; the HDMI protocol line first, as
// the one that stands for the group in SetEnableStateOf.
template <class Ui> std::vector<QWidget*> Shared4kStatusLabelsOf(const Ui& ui)
{
    std::vector<QWidget*> labels = {
        ui.mImageHdmiProtocolLabel,       ui.mImageHdmiOutFormatLabel,
        ui.mImageHdmiOutColorSpaceLabel,  ui.mImageHdmiOutColorRangeLabel,
        ui.mImageHdmiBitDepthLabel,       ui.mImageHdmiOutAudioChLabel,
        ui.mInputVideoSourceStatusLabel,  ui.mInputAudioSourceStatusLabel,
        ui.mInputColorSpaceStatusLabel,   ui.mInputBitDepthStatusLabel,
        ui.mInputRGBRangeStatusLabel,     ui.mInputVideoFormatStatusLabel,
        ui.mInputMappingStatusLabel,      ui.mInput3gbModeStatusLabel,
        ui.mOutputColorSpaceStatusLabel,  ui.mOutputBitDepthStatusLabel,
        ui.mOutputColorRangeStatusLabel,  ui.mOutputProtocolStatusLabel,
        ui.mOutput2kCenterCutStatusLabel, ui.mOutputAudioChannelsStatusLabel};
    const std::vector<QWidget*> lines = SdiQuadImageLabelsOf(ui).Lines();
    labels.insert(labels.end(), lines.begin(), lines.end());
    return labels;
}

// The HDR status labels of the PAV-4K-P and TULVA forms: the HDR override
// page's three, and the picture's lines of the four SDI inputs and the HDMI
// output.
template <class Ui> std::vector<QWidget*> HdrStatusLabelsOf(const Ui& ui)
{
    return {ui.mSdrHdrStatusLabel,   ui.mColorimetryStatusLabel, ui.mMetadataStatusLabel,
            ui.mImageSdiIn1HdrLabel, ui.mImageSdiIn2HdrLabel,    ui.mImageSdiIn3HdrLabel,
            ui.mImageSdiIn4HdrLabel, ui.mImageHdmiHdrStatusLabel};
}

// The HDR override page of the PAV-4K-P and the TULVA: its form is a few
// pixels off, and this puts the three override rows and the metadata
// groups where they belong.
struct HdrOverridePage
{
    std::array<QWidget*, 3> statusLabels{}; // SDR/HDR, colorimetry, metadata
    std::array<QWidget*, 3> combos{};       // EOTF, colorimetry, metadata
    std::array<QWidget*, 3> tags{};
    QGroupBox* primaries = nullptr; // holds the preset buttons
    QGroupBox* luminances = nullptr;
    QGroupBox* overrides = nullptr;
    std::array<QWidget*, 3> presetButtons{}; // BT.2020, BT.709, DCI-P3

    void ApplyTouchUps() const;
};

// wcgTag: the colorimetry row's tag, whose name differs between the forms.
template <class Ui> HdrOverridePage HdrOverridePageOf(const Ui& ui, QWidget* wcgTag)
{
    HdrOverridePage page;
    page.statusLabels = {ui.mSdrHdrStatusLabel, ui.mColorimetryStatusLabel,
                         ui.mMetadataStatusLabel};
    page.combos = {ui.mEotfSelectComboBox, ui.mWcgSelectComboBox, ui.mMetadataComboBox};
    page.tags = {ui.mMetadataTag, wcgTag, ui.mSdrHdrTag};
    page.primaries = ui.mHDRInGroupBox;
    page.luminances = ui.mHDRInGroupBox_2;
    page.overrides = ui.mHDRInGroupBox_3;
    page.presetButtons = {ui.mGamutBT2020Button, ui.mGamutB709Button, ui.mGamutDCIP3Button};
    return page;
}
