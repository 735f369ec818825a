/*
 * Fills, locks and validates the twelve metadata line edits through the pointers held in
 * MetadataEdits. All() joins the chromaticities and the four luminances into one array, so that a
 * step meant for every edit is a single loop, while validators and presets address subsets. No
 * pointer is checked for null, so the struct must be completely filled first.
 */
#include "models/common/metadataedits.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

std::array<QLineEdit*, kGamutValueCount + 4> MetadataEdits::All() const
{
    const auto& c = chromaticity;
    return {c[0], c[1], c[2],         c[3],         c[4],   c[5],
            c[6], c[7], maxLuminance, minLuminance, maxCll, maxFall};
}

void SetMetadataReadOnly(const MetadataEdits& edits, bool readOnly)
{
    for (QLineEdit* edit : edits.All())
        edit->setReadOnly(readOnly);
}

void SetMetadataValidators(const MetadataEdits& edits, QObject* parent)
{
    auto decimal = [parent]
    {
        // A QLineEdit does not take ownership of its validator, so the parent given here owns each
        // one. Standard notation refuses input such as "1e3".
        auto* validator = new QDoubleValidator(0.0, 9999999.0, 8, parent);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        return validator;
    };
    for (QLineEdit* edit : edits.chromaticity)
        edit->setValidator(decimal());
    edits.minLuminance->setValidator(decimal());
    for (QLineEdit* edit : {edits.maxLuminance, edits.maxCll, edits.maxFall})
    {
        auto* validator = new QIntValidator(0, 9999999, parent);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
}

void FillGamutButtonEdits(const MetadataEdits& edits, int id)
{
    static const GamutPreset kPresets[3] = {GamutPreset::DciP3D65, GamutPreset::Bt2020,
                                            GamutPreset::Bt709};
    // The id indexes kPresets directly, so the table must keep the order of GamutButton: id 1
    // picks Bt2020. setText does not emit textEdited, so filling the edits here does not call the
    // restartPause slot of ConnectMetadataPage.
    if (id >= kGamutButtonDciP3 && id <= kGamutButtonBt709)
    {
        const auto& texts = GamutPresetTexts(kPresets[id]);
        for (int i = 0; i < kGamutValueCount; ++i)
            edits.chromaticity[size_t(i)]->setText(texts[size_t(i)]);
    }
    else if (id == kGamutButtonReset)
    {
        edits.minLuminance->setText(QStringLiteral("0.0005"));
        edits.maxLuminance->setText(QStringLiteral("1000"));
        edits.maxCll->setText(QStringLiteral("1000"));
        edits.maxFall->setText(QStringLiteral("400"));
    }
}
