#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <array>
#include <vector>

#include "base/vyrtypes.h"
#include "models/common/gamut.h"
#include "models/common/pav4kstatus.h"

class QGroupBox;
class QObject;
class QWidget;

// The widgets the 4K HDMI-output panels (PAV-4K, PAV-4K-P, TULVA) share by
// name in their forms, and what those panels do alike with them. Each
// *Of(ui) picks the widgets from a form that has them.

// The mastering-metadata edits of the HDR page.
struct HdrMetadataEdits
{
    // x0, x1, x2, y0, y1, y2, wx, wy: the order of kGamutKeys.
    std::array<QLineEdit*, kGamutValueCount> chromaticities{};
    QLineEdit* maxDisplay = nullptr;
    QLineEdit* minDisplay = nullptr;
    QLineEdit* maxCll = nullptr;
    QLineEdit* maxFall = nullptr;

    // The twelve: chromaticities, then maximum, minimum, MaxCLL, MaxFALL.
    std::array<QLineEdit*, 12> All() const;
    // Validators that read and write a point whatever the user's locale:
    // decimals for the chromaticities and the minimum, whole numbers for
    // the other luminances.
    void InstallValidators(QObject* parent) const;
    void ShowChromaticities(const std::array<QString, kGamutValueCount>& texts) const;
    // The preset buttons: 0 DCI-P3, 1 BT.2020, 2 BT.709 fill the
    // chromaticities, 3 puts back the default luminances; others do nothing.
    void ShowPreset(int id) const;
    // Luminances as the block holds them (the minimum in 0.0001 cd/m2).
    void ShowLuminances(int32 maxDisplay, int32 minDisplayUnits, int32 maxCll, int32 maxFall) const;
    void SetReadOnly(bool readOnly) const;
    // All() as widgets, for the enable lists.
    std::vector<QWidget*> Widgets() const;
};

template <class Ui> HdrMetadataEdits HdrMetadataEditsOf(const Ui& ui)
{
    HdrMetadataEdits edits;
    edits.chromaticities = {ui.mDigitalPrimariesX0LineEdit, ui.mDigitalPrimariesX1LineEdit,
                            ui.mDigitalPrimariesX2LineEdit, ui.mDigitalPrimariesY0LineEdit,
                            ui.mDigitalPrimariesY1LineEdit, ui.mDigitalPrimariesY2LineEdit,
                            ui.mWhitePointXLineEdit,        ui.mWhitePointYLineEdit};
    edits.maxDisplay = ui.mMaxDispMastLumLineEdit;
    edits.minDisplay = ui.mMinDispMastLumLineEdit;
    edits.maxCll = ui.mMaxCllLineEdit;
    edits.maxFall = ui.mMaxFallLineEdit;
    return edits;
}

// For the blocks whose metadata members GamutMembers names, with the
// luminances mMaxDispLum, mMinDispLum, mMaxCll and mMaxFall.
template <class Block> void ShowBlockLuminances(const HdrMetadataEdits& edits, const Block& block)
{
    edits.ShowLuminances(block.mMaxDispLum, block.mMinDispLum, block.mMaxCll, block.mMaxFall);
}

// The typed metadata into the block, in the converter's units.
template <class Block> void StoreTypedMetadata(const HdrMetadataEdits& edits, Block& block)
{
    const auto values = GamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
        *values[size_t(i)] = ChromaticityUnits(edits.chromaticities[size_t(i)]->text());
    block.mMaxDispLum = int32(LuminanceUnits(edits.maxDisplay->text()));
    block.mMinDispLum = int32(MinLuminanceUnits(edits.minDisplay->text()));
    block.mMaxCll = int32(LuminanceUnits(edits.maxCll->text()));
    block.mMaxFall = int32(LuminanceUnits(edits.maxFall->text()));
}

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
        SetLEDStatusIconPav4kDerivatives(labels.leds[n], view.led[n], true);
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
    const std::vector<QWidget*> edits = HdrMetadataEditsOf(ui).Widgets();
    controls.insert(controls.end(), edits.begin(), edits.end());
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
