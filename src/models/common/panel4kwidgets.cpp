/*
 * Handles the widgets the 4K panels share: the metadata edits with their validators, presets and
 * read-only state, the lines of the SDI picture, and small geometry corrections on the override
 * page. The structs only hold pointers to widgets of a form, which is why their methods are const
 * although they change what the widgets show. The pointers must be set before any method runs,
 * since none is checked for null.
 */
#include "models/common/panel4kwidgets.h"

#include <QDoubleValidator>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace
{
QDoubleValidator* DecimalValidator(QObject* parent)
{
    auto* validator = new QDoubleValidator(0.0, 9999999.0, 8, parent);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    return validator;
}

QIntValidator* WholeNumberValidator(QObject* parent)
{
    auto* validator = new QIntValidator(0, 9999999, parent);
    validator->setLocale(QLocale::c());
    return validator;
}

void Move(QWidget* widget, int dx, int dy)
{
    // The offset is relative to the present position, so repeated calls add up.
    widget->move(widget->x() + dx, widget->y() + dy);
}

void Grow(QWidget* widget, int dw, int dh)
{
    widget->resize(widget->width() + dw, widget->height() + dh);
}
} // namespace

std::array<QLineEdit*, 12> HdrMetadataEdits::All() const
{
    const auto& c = chromaticities;
    return {c[0], c[1], c[2],       c[3],       c[4],   c[5],
            c[6], c[7], maxDisplay, minDisplay, maxCll, maxFall};
}

std::vector<QWidget*> HdrMetadataEdits::Widgets() const
{
    // All() returns by value; the named copy keeps both iterators on the same array while each
    // QLineEdit pointer converts to a QWidget pointer.
    const auto all = All();
    return std::vector<QWidget*>(all.begin(), all.end());
}

void HdrMetadataEdits::InstallValidators(QObject* parent) const
{
    for (QLineEdit* edit : chromaticities)
        edit->setValidator(DecimalValidator(parent));
    minDisplay->setValidator(DecimalValidator(parent));
    for (QLineEdit* edit : {maxDisplay, maxCll, maxFall})
        edit->setValidator(WholeNumberValidator(parent));
}

void HdrMetadataEdits::ShowChromaticities(const std::array<QString, kGamutValueCount>& texts) const
{
    for (size_t i = 0; i < chromaticities.size(); ++i)
        chromaticities[i]->setText(texts[i]);
}

void HdrMetadataEdits::ShowPreset(int id) const
{
    static const GamutPreset kPresets[3] = {GamutPreset::DciP3D65, GamutPreset::Bt2020,
                                            GamutPreset::Bt709};
    // Ids 0 to 2 index kPresets and touch only the chromaticities; id 3 touches only the
    // luminances, so a preset keeps the luminances already typed.
    if (id >= 0 && id <= 2)
        ShowChromaticities(GamutPresetTexts(kPresets[id]));
    else if (id == 3)
    {
        minDisplay->setText(QStringLiteral("0.0005"));
        maxDisplay->setText(QStringLiteral("1000"));
        maxCll->setText(QStringLiteral("1000"));
        maxFall->setText(QStringLiteral("400"));
    }
}

void HdrMetadataEdits::ShowLuminances(int32 maxDisplayValue, int32 minDisplayUnits,
                                      int32 maxCllValue, int32 maxFallValue) const
{
    maxDisplay->setText(QString::number(maxDisplayValue));
    minDisplay->setText(MinLuminanceText(uint32(minDisplayUnits)));
    maxCll->setText(QString::number(maxCllValue));
    maxFall->setText(QString::number(maxFallValue));
}

void HdrMetadataEdits::SetReadOnly(bool readOnly) const
{
    for (QLineEdit* edit : All())
        edit->setReadOnly(readOnly);
}

std::vector<QWidget*> SdiQuadImageLabels::Lines() const
{
    std::vector<QWidget*> lines;
    // Gives input 1's enabled, format and mapping lines, then input 2's, twelve widgets in all.
    for (size_t n = 0; n < 4; ++n)
        lines.insert(lines.end(), {enabled[n], format[n], mapping[n]});
    return lines;
}

// Meant to run once on a freshly built form: every step is relative, so a second call would shift
// and grow the widgets again.
void HdrOverridePage::ApplyTouchUps() const
{
    for (QWidget* label : statusLabels)
        Move(label, -1, 0);
    for (QWidget* combo : combos)
        Move(combo, -5, 0);
    for (QWidget* tag : tags)
        Move(tag, 3, 0);
    for (QWidget* group : {primaries, luminances})
    {
        // Up by 5 and taller by 5 leaves the bottom edge where it was: a group at y 100 with
        // height 50 becomes y 95 with height 55, still ending at 150.
        Move(group, 0, -5);
        Grow(group, 0, 5);
    }
    Grow(overrides, 0, 3);
    // With the move of -5 above, 13 more pixels of width put the right edge 8 further right.
    for (QWidget* combo : combos)
        Grow(combo, 13, 0);
    // Child positions count from the group, which went up by 5, so moving the children down by 5
    // keeps them in place on the page. The preset buttons are among those children; the loop below
    // takes their shift back, so they rise with the group.
    for (QWidget* child : primaries->findChildren<QWidget*>())
        Move(child, 0, 5);
    for (QWidget* button : presetButtons)
        Move(button, 0, -5);
}
