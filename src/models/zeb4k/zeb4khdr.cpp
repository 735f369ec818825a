// The ZEB-4K panel's HDMI output metadata: the primaries presets and the
// four luminance edits, written 1500 ms after the last keystroke.
#include "models/zeb4k/zeb4kpanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/log/logcategories.h"
#include "models/common/gamut.h"
#include "models/zeb4k/zeb4kblock.h"
#include "ui_zeb4kui.h"

namespace
{
// A luminance edit's text is a finite number.
bool IsNumber(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return !edit->text().isEmpty() && ok && std::isfinite(value);
}

// The presets of the metadata combo, by index: 1 BT.709, 2 BT.2020, 3 DCI-P3.
bool PresetOf(int index, GamutPreset& preset)
{
    switch (index)
    {
    case 1:
        preset = GamutPreset::Bt709;
        return true;
    case 2:
        preset = GamutPreset::Bt2020;
        return true;
    case 3:
        preset = GamutPreset::DciP3D65;
        return true;
    default:
        return false;
    }
}
} // namespace

void Zeb4KPanel::SetMetadataValues(CZeb4K& block, int index)
{
    GamutPreset preset;
    if (!PresetOf(index, preset))
        return;
    const auto& texts = GamutPresetTexts(preset);
    const auto members = GamutMembers(block);
    for (size_t i = 0; i < members.size(); ++i)
        *members[i] = ChromaticityUnits(texts[i]);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIHDRMetadata(int index)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    const bool written = WriteStoredChange(*block,
                                           [&]
                                           {
                                               SetMetadataValues(*block, index);
                                               block->mOutHDMIHDRMetadata = index;
                                           });
    // A preset chosen while HDR metadata goes out brings the luminances back
    // to their defaults too.
    if (written && index != 0 && block->mStatOutHDMIHDRState != CZeb4K::kStatOutHDMIHDRState_Off)
        Zeb4KResetConfigurableMetadata();
}

void Zeb4KPanel::Zeb4KSetGamutTimer()
{
    if (IsConnected())
        mGamutWrite->Start(kGamutDelayMs);
}

void Zeb4KPanel::Zeb4KSetGamut()
{
    mGamutWrite->Cancel();
    Zeb4KCalculateGamutValues();
}

void Zeb4KPanel::Zeb4KResetConfigurableMetadata()
{
    Ui_Zeb4KUi& ui = *mUi;
    ui.mMinDispMastLumLineEdit->setText(QStringLiteral("0.0005"));
    ui.mMaxDispMastLumLineEdit->setText(QStringLiteral("1000"));
    ui.mMaxCllLineEdit->setText(QStringLiteral("1000"));
    ui.mMaxFallLineEdit->setText(QStringLiteral("400"));
    if (IsConnected())
        mGamutWrite->Start(kGamutDelayMs);
}

bool Zeb4KPanel::Zeb4KCalculateGamutValues()
{
    Ui_Zeb4KUi& ui = *mUi;
    for (const QLineEdit* edit : {ui.mMaxDispMastLumLineEdit, ui.mMinDispMastLumLineEdit,
                                  ui.mMaxCllLineEdit, ui.mMaxFallLineEdit})
        if (!IsNumber(edit))
        {
            qCDebug(lcPanel).noquote() << "Invalid number entered into a gamut text field";
            return true;
        }
    // Nothing for a converter gone or another model's block.
    CZeb4K* block = WritableBlock();
    if (!block)
        return true;
    // Negative entries lose their sign; values beyond 16 bits are held.
    const NegativeLuminance sign = NegativeLuminance::kMagnitude;
    const int32 values[] = {
        int32(LuminanceUnits(ui.mMaxDispMastLumLineEdit->text(), sign)),
        int32(MinLuminanceUnits(ui.mMinDispMastLumLineEdit->text(), sign)),
        int32(LuminanceUnits(ui.mMaxCllLineEdit->text(), sign)),
        int32(LuminanceUnits(ui.mMaxFallLineEdit->text(), sign)),
    };
    int32* const members[] = {&block->mMaxDisplayMasteringLuminance,
                              &block->mMinDisplayMasteringLuminance, &block->mMaxCLL,
                              &block->mMaxFALL};
    // Edits that hold what the block holds (a reset to the values it has)
    // change nothing, and write nothing.
    if (std::equal(std::begin(values), std::end(values), std::begin(members),
                   [](int32 value, const int32* member) { return value == *member; }))
        return true;
    return WriteStoredChange(*block,
                             [&]
                             {
                                 for (size_t i = 0; i < std::size(members); ++i)
                                     *members[i] = values[i];
                             });
}

void Zeb4KPanel::ShowLuminanceEdits(const CZeb4K& block, int hdrState, int metaIndex)
{
    Ui_Zeb4KUi& ui = *mUi;
    QLineEdit* const edits[4] = {ui.mMaxDispMastLumLineEdit, ui.mMinDispMastLumLineEdit,
                                 ui.mMaxCllLineEdit, ui.mMaxFallLineEdit};
    const bool editable = hdrState != 0 && metaIndex != 0;
    // The user's typing is left alone until it was written.
    if (!mGamutWrite->IsPending())
    {
        QString texts[4];
        if (editable)
        {
            texts[0] = QString::number(block.mMaxDisplayMasteringLuminance);
            texts[1] = QString::asprintf("%0.6f", block.mMinDisplayMasteringLuminance / 10000.0);
            texts[2] = QString::number(block.mMaxCLL);
            texts[3] = QString::number(block.mMaxFALL);
        }
        else if (hdrState != 0)
        {
            // What the converter sends while the metadata is automatic.
            texts[0] = QString::number(block.mStatHDMIOutMaxDisplayMasteringLuminance, 'g', 5);
            texts[1] =
                QString::number(block.mStatHDMIOutMinDisplayMasteringLuminance / 10000.0, 'f', 4);
            texts[2] = QString::number(block.mStatHDMIOutMaxCLL, 'g', 5);
            texts[3] = QString::number(block.mStatHDMIOutMaxFALL, 'g', 5);
        }
        else
        {
            for (QString& text : texts)
                text = QStringLiteral("-----");
        }
        for (int i = 0; i < 4; ++i)
            if (!(editable && edits[i]->hasFocus()) && edits[i]->text() != texts[i])
                edits[i]->setText(texts[i]);
    }
    for (QLineEdit* edit : edits)
        edit->setEnabled(editable);
    ui.mGamutReset->setEnabled(editable);
}
