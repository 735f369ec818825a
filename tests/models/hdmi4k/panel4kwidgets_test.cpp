// The HDR page helpers of the HDMI-output panels: the metadata edits take a point
// whatever the locale and show presets and default luminances, and the
// override page's touch-ups move the rows as the forms need.

#include "apphelpers.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "models/common/metadataedits.h"
#include "models/hdmi4k/panel4kwidgets.h"

namespace
{
// Gives a test twelve loose line edits wired up as one metadata set, without building a form
// around them.
class MetadataEditsTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget exists, and the fixture's
    // constructor already creates widgets.
    static void SetUpTestSuite() { EnsureApp(); }

    MetadataEditsTest()
    {
        for (auto& edit : mOwned)
            edit = std::make_unique<QLineEdit>();
        // The order in mOwned is fixed here: 0 to 7 are the chromaticities, 8 to 11 the luminance
        // values.
        for (size_t i = 0; i < 8; ++i)
            mEdits.chromaticity[i] = mOwned[i].get();
        mEdits.maxLuminance = mOwned[8].get();
        mEdits.minLuminance = mOwned[9].get();
        mEdits.maxCll = mOwned[10].get();
        mEdits.maxFall = mOwned[11].get();
    }

    // The text comes by value because validate takes a non-const reference and may change it. The
    // edit must already have a validator.
    static QValidator::State Check(const QLineEdit* edit, QString text)
    {
        int position = 0;
        return edit->validator()->validate(text, position);
    }

    // Owns the edits; mEdits holds plain pointers to them.
    std::unique_ptr<QLineEdit> mOwned[12];
    MetadataEdits mEdits;
};

TEST_F(MetadataEditsTest, ValidatorsReadAPointInAnyLocale)
{
    // The default locale is process-wide. It is German only while the validators are made and is
    // put back before the checks, so later tests are not affected.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetMetadataValidators(mEdits, mOwned[0].get());
    QLocale::setDefault(saved);

    struct Case
    {
        QLineEdit* edit;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {mEdits.chromaticity[0], "0.3127", true},
        {mEdits.chromaticity[7], "0,3127", false},
        {mEdits.minLuminance, "0.0005", true},
        {mEdits.maxLuminance, "1000", true},
        {mEdits.maxLuminance, "1000.5", false},
        {mEdits.maxCll, "-1", false},
        {mEdits.maxFall, "400", true},
    };
    // Only Acceptable counts. A text the validator calls Intermediate is treated as refused, like
    // an Invalid one.
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.edit, QString::fromLatin1(c.text)) == QValidator::Acceptable, c.accepted)
            << c.text;
}

TEST_F(MetadataEditsTest, PresetsFillTheirEditsOnly)
{
    // A marker text: an edit that still shows x afterwards was not touched by the preset.
    for (QLineEdit* edit : mEdits.All())
        edit->setText(QStringLiteral("x"));

    FillGamutButtonEdits(mEdits, 2);
    EXPECT_EQ(mEdits.chromaticity[0]->text(), GamutPresetTexts(GamutPreset::Bt709)[0]);
    EXPECT_EQ(mEdits.chromaticity[7]->text(), GamutPresetTexts(GamutPreset::Bt709)[7]);
    EXPECT_EQ(mEdits.maxLuminance->text(), QStringLiteral("x"));

    // Button 3 fills the four luminance edits, where button 2 filled the chromaticities and left
    // these alone.
    FillGamutButtonEdits(mEdits, 3);
    EXPECT_EQ(mEdits.minLuminance->text(), QStringLiteral("0.0005"));
    EXPECT_EQ(mEdits.maxLuminance->text(), QStringLiteral("1000"));
    EXPECT_EQ(mEdits.maxCll->text(), QStringLiteral("1000"));
    EXPECT_EQ(mEdits.maxFall->text(), QStringLiteral("400"));

    // An id no button has changes nothing.
    FillGamutButtonEdits(mEdits, 4);
    FillGamutButtonEdits(mEdits, -1);
    EXPECT_EQ(mEdits.chromaticity[0]->text(), GamutPresetTexts(GamutPreset::Bt709)[0]);
    EXPECT_EQ(mEdits.maxFall->text(), QStringLiteral("400"));
}

TEST(HdrOverridePageTest, TouchUpsMoveRowsGroupsAndButtons)
{
    // This test does not use the fixture, so it has to create the application itself.
    EnsureApp();
    QWidget page;
    auto* primaries = new QGroupBox(&page);
    auto* luminances = new QGroupBox(&page);
    auto* overrides = new QGroupBox(&page);
    for (QGroupBox* group : {primaries, luminances, overrides})
        group->setGeometry(100, 100, 200, 100);
    HdrOverridePage touch;
    touch.primaries = primaries;
    touch.luminances = luminances;
    touch.overrides = overrides;
    std::vector<QWidget*> rows;
    // The inner reference matters: it stores the new label in the page's own list and not in a
    // copy of the pointer.
    for (auto* list : {&touch.statusLabels, &touch.combos, &touch.tags})
        for (QWidget*& widget : *list)
        {
            widget = new QLabel(overrides);
            widget->setGeometry(10, 10, 50, 20);
        }
    // The preset buttons sit in the primaries group, as in the forms.
    for (QWidget*& button : touch.presetButtons)
    {
        button = new QPushButton(primaries);
        button->setGeometry(10, 70, 40, 20);
    }
    // Not listed in the page structure, so ApplyTouchUps can reach it only as a child of the
    // primaries group.
    auto* chromaticity = new QLineEdit(primaries);
    chromaticity->setGeometry(10, 20, 60, 20);

    touch.ApplyTouchUps();

    EXPECT_EQ(touch.statusLabels[0]->geometry(), QRect(9, 10, 50, 20));
    // Five pixels to the left and 13 wider, so the right edge moves from 60 to 68.
    EXPECT_EQ(touch.combos[2]->geometry(), QRect(5, 10, 63, 20));
    EXPECT_EQ(touch.tags[1]->geometry(), QRect(13, 10, 50, 20));
    // The top goes up by 5 and the height grows by 5, so the bottom edge stays at 200. Child
    // positions are relative to the group, so the edit's move from 20 to 25 keeps it at 120 on the
    // page.
    EXPECT_EQ(primaries->geometry(), QRect(100, 95, 200, 105));
    EXPECT_EQ(luminances->geometry(), QRect(100, 95, 200, 105));
    EXPECT_EQ(overrides->geometry(), QRect(100, 100, 200, 103));
    // Everything in the primaries group comes down with it, the buttons excepted.
    EXPECT_EQ(chromaticity->geometry(), QRect(10, 25, 60, 20));
    // The buttons keep their place in the group and so rise with it on the page, from 170 to 165.
    EXPECT_EQ(touch.presetButtons[0]->geometry(), QRect(10, 70, 40, 20));
}
} // namespace
