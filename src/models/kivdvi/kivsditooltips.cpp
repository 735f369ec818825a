/*
 * Puts the KIV-SDI's own wording into tooltip lists that the caller hands in. Both public
 * functions take the list by value, move it into Replaced and return it with some positions
 * overwritten. Item 0 keeps the family's text in both lists, as do items 3 and 4 of the region
 * types.
 */
#include "models/kivdvi/kivsditooltips.h"

#include "models/scan/richtooltip.h"

// clang-format off
const QString kivsdiTTIn1 = RichToolTip({"**Variable**",
    "Allows user to select arbitrarysized ROI with no constraints."});
const QString kivsdiTTIn2 = RichToolTip({"**Fixed Aspect**",
    "Forces ROI to use the selected aspect ratio. "});

// One paragraph keeps its own line feeds: the document wraps white space as is.
const QString kivsdiTTOut1 = RichToolTip({"**Fixed Aspect - Matte**",
    "Scales ROI to maximum size to fit outputregion while maintaining ROI's aspect ratio.\n\n"
    " Matting may occur if input aspect ratio does not match output aspect ratio."});
const QString kivsdiTTOut2 = RichToolTip({"**Full Screen**",
    "Scales ROI to maximum size to fit outputgeometry. This may change aspect ratioof ROI image.",
    "", "No matting will occur."});
const QString kivsdiTTOut3 = RichToolTip({"**None - Crop/Matte**",
    "No scaling occurs to ROI. It is centered in output region using cropping or matting only."});
const QString kivsdiTTOut4 = RichToolTip({"**Variable**",
    "Allows user to arbitrarily change position and scaling of ROI as it is placed into the "
    "output region."});
// clang-format on

namespace
{

QStringList Replaced(QStringList tips, std::initializer_list<std::pair<int, const QString*>> own)
{
    // An index past the end is skipped, so the list never grows: of a two-entry region list, item
    // 1 is replaced and item 2 is dropped. The pairs point at the texts above, which must outlive
    // the call.
    for (const auto& [index, text] : own)
        if (index < tips.size())
            tips[index] = *text;
    return tips;
}

} // namespace

QStringList KivSdiRegionTypeToolTips(QStringList familyTips)
{
    return Replaced(std::move(familyTips), {{1, &kivsdiTTIn1}, {2, &kivsdiTTIn2}});
}

QStringList KivSdiFitToolTips(QStringList familyTips)
{
    return Replaced(
        std::move(familyTips),
        {{1, &kivsdiTTOut1}, {2, &kivsdiTTOut2}, {3, &kivsdiTTOut3}, {4, &kivsdiTTOut4}});
}
