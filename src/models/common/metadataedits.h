#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <array>

#include "models/common/gamut.h"

class QObject;

// The twelve HDR static-metadata edits of an HDMI-output panel's HDR page,
// and what those panels do alike with them: the validators, the preset
// buttons, the conversion into a block's metadata and the refresh from it.
// Block is any block with the members GamutMembers and SavedGamutMembers
// name and mMaxDispLum, mMinDispLum, mMaxCll, mMaxFall.
struct MetadataEdits
{
    // In key order: x0, x1, x2, y0, y1, y2, white x, white y.
    std::array<QLineEdit*, kGamutValueCount> chromaticity{};
    QLineEdit* maxLuminance = nullptr;
    QLineEdit* minLuminance = nullptr;
    QLineEdit* maxCll = nullptr;
    QLineEdit* maxFall = nullptr;

    // The chromaticities, then maximum, minimum, MaxCLL, MaxFALL.
    std::array<QLineEdit*, kGamutValueCount + 4> All() const;
};

// The edits of a form that names them as the 4K HDR pages do
// (mDigitalPrimariesX0LineEdit .. mWhitePointYLineEdit, mMaxDispMastLumLineEdit, ...).
template <class Ui> MetadataEdits MetadataEditsOf(const Ui& ui)
{
    MetadataEdits edits;
    edits.chromaticity = {ui.mDigitalPrimariesX0LineEdit, ui.mDigitalPrimariesX1LineEdit,
                          ui.mDigitalPrimariesX2LineEdit, ui.mDigitalPrimariesY0LineEdit,
                          ui.mDigitalPrimariesY1LineEdit, ui.mDigitalPrimariesY2LineEdit,
                          ui.mWhitePointXLineEdit,        ui.mWhitePointYLineEdit};
    edits.maxLuminance = ui.mMaxDispMastLumLineEdit;
    edits.minLuminance = ui.mMinDispMastLumLineEdit;
    edits.maxCll = ui.mMaxCllLineEdit;
    edits.maxFall = ui.mMaxFallLineEdit;
    return edits;
}

// All twelve read-only or editable.
void SetMetadataReadOnly(const MetadataEdits& edits, bool readOnly);

// Decimals (standard notation, point as separator) on the chromaticity and
// minimum-luminance edits, whole numbers on the other three, up to 9999999.
void SetMetadataValidators(const MetadataEdits& edits, QObject* parent);

// The preset buttons' ids.
enum GamutButton : int
{
    kGamutButtonDciP3 = 0,
    kGamutButtonBt2020 = 1,
    kGamutButtonBt709 = 2,
    kGamutButtonReset = 3, // the four luminance values only
};
// Fills the edits as the button says; any other id fills nothing.
void FillGamutButtonEdits(const MetadataEdits& edits, int id);

// The HDR page's typed metadata of a form that names its preset buttons as
// the 4K HDR pages do (mGamutDCIP3Button, mGamutBT2020Button,
// mGamutB709Button, mGamutReset), wired to the panel's slots: a preset
// button calls selectGamut with its id; Return in an edit calls setGamut; a
// typed change calls restartPause, which restarts the pause of the panel's
// pending write (whose write sends the edits at its end).
template <class Ui, class Panel, class SetResult>
void ConnectMetadataPage(const Ui& ui, const MetadataEdits& edits, Panel* panel,
                         void (Panel::*selectGamut)(int), SetResult (Panel::*setGamut)(),
                         void (Panel::*restartPause)())
{
    const std::pair<QPushButton*, int> presets[] = {{ui.mGamutDCIP3Button, kGamutButtonDciP3},
                                                    {ui.mGamutBT2020Button, kGamutButtonBt2020},
                                                    {ui.mGamutB709Button, kGamutButtonBt709},
                                                    {ui.mGamutReset, kGamutButtonReset}};
    for (const auto& [button, id] : presets)
        QObject::connect(button, &QPushButton::clicked, panel,
                         [panel, selectGamut, id = id] { (panel->*selectGamut)(id); });
    for (QLineEdit* edit : edits.All())
    {
        QObject::connect(edit, &QLineEdit::returnPressed, panel, setGamut);
        QObject::connect(edit, &QLineEdit::textEdited, panel, restartPause);
    }
}

// The edits as the block's twelve metadata values (clamped, never refused).
template <class Block> void StoreMetadataValues(Block& block, const MetadataEdits& edits)
{
    const auto values = GamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
        *values[size_t(i)] = ChromaticityUnits(edits.chromaticity[size_t(i)]->text());
    block.mMaxDispLum = int32(LuminanceUnits(edits.maxLuminance->text()));
    block.mMinDispLum = int32(MinLuminanceUnits(edits.minLuminance->text()));
    block.mMaxCll = int32(LuminanceUnits(edits.maxCll->text()));
    block.mMaxFall = int32(LuminanceUnits(edits.maxFall->text()));
}

// The same, and the block's saved gamut texts from them.
template <class Block> void StoreMetadataEdits(Block& block, const MetadataEdits& edits)
{
    StoreMetadataValues(block, edits);
    SaveGamutFromChromaticities(block);
}

// The luminance edits from the block's values.
template <class Block> void ShowMetadataLuminances(const Block& block, const MetadataEdits& edits)
{
    edits.maxLuminance->setText(QString::number(block.mMaxDispLum));
    edits.minLuminance->setText(MinLuminanceText(uint32(block.mMinDispLum)));
    edits.maxCll->setText(QString::number(block.mMaxCll));
    edits.maxFall->setText(QString::number(block.mMaxFall));
}

// The refresh: the chromaticity edits from the block's saved gamut texts,
// looked up by key with the model's savedGamut, the luminance edits from its
// values.
template <class Block>
void ShowMetadataEdits(const Block& block, const MetadataEdits& edits,
                       QString (*savedGamut)(const Block&, const QString&))
{
    for (int i = 0; i < kGamutValueCount; ++i)
        edits.chromaticity[size_t(i)]->setText(
            ReformatChromaticity(savedGamut(block, QLatin1String(kGamutKeys[size_t(i)]))));
    ShowMetadataLuminances(block, edits);
}
