/*
 * Builds the tooltip texts that VikPanel::FillLists attaches to the region and fit lists. Each
 * constant passes its lines, with ** and __ as markup, through RichToolTip during static
 * initialisation, so another file's static initialiser must not rely on them. Including the header
 * matters: a namespace-scope const is local to its file unless an extern declaration comes first.
 */
#include "models/kiv/kivtooltips.h"

#include "models/scan/richtooltip.h"

// clang-format off
const QString ttIn0 = RichToolTip({"**Auto**", "Automatically selects full screen ", "of input as ROI. ", "",
    "Also forces output mode to **Auto** ", "which scales ROI to maximum",
    "size with fixed aspect ratio. Uses", "mattes if needed."});
const QString ttIn1 = RichToolTip({"**Variable**", "Allows user to select arbitrary",
    "sized ROI with no constraints."});
// Names no ratio, because it follows whichever output format is chosen.
const QString ttIn2 = RichToolTip({"**Fixed Aspect - SDI Out**", "Forces ROI to have the same",
    "aspect ratio as current ", "**SDI Out Format** setting."});
// The ratios quoted here are plain pixel counts reduced: 720x480 is 3:2, 720x576 is 5:4 and
// 1920x1080 is 16:9.
const QString ttIn3 = RichToolTip({"**Fixed Aspect - DV**", "Forces ROI to have the same",
    "aspect ratio as DV video (3:2).", "Size is adjustable."});
const QString ttIn4 = RichToolTip({"**Fixed Aspect - NTSC**", "Forces ROI to have the same",
    "aspect ratio as NTSC video.", "Size is adjustable."});
const QString ttIn5 = RichToolTip({"**Fixed Aspect - PAL**", "Forces ROI to have the same",
    "aspect ratio as PAL video (5:4).", "Size is adjustable."});
const QString ttIn6 = RichToolTip({"**Fixed Aspect - HD**", "Forces ROI to have the same",
    "aspect ratio as HD video (16:9).", "Size is adjustable."});
const QString ttIn7 = RichToolTip({"**Fixed Size - SDI Out**", "Forces ROI to have the same",
    "size as current **SDI Out Format **", "setting.", "Size is __not__ adjustable."});
// The sizes in this and the following texts repeat the widths and heights of kRegionEntries in
// kivpanel.cpp; a change there has to be made here too.
const QString ttIn8 = RichToolTip({"**Fixed Size - DV**", "Forces ROI to have the same",
    "size as DV video.", "Size is __not__ adjustable (720x480)."});
const QString ttIn9 = RichToolTip({"**Fixed Size - NTSC**", "Forces ROI to have the same",
    "size as NTSC video.", "Size is __not__ adjustable (720x486)."});
const QString ttIn10 = RichToolTip({"**Fixed Size - PAL**", "Forces ROI to have the same",
    "size as PAL video.", "Size is __not__ adjustable (720x576)."});
const QString ttIn11 = RichToolTip({"**Fixed Size - 720HD**", "Forces ROI to have the same",
    "size as 720HD video.", "Size is __not__ adjustable (1280x720)."});
const QString ttIn12 = RichToolTip({"**Fixed Size - 1080HD**", "Forces ROI to have the same",
    "size as 1080HD video.", "Size is __not__ adjustable (1920x1080)."});

// The fit texts are numbered like the fit codes, with no separators to skip, so ttOut2 belongs to
// row 2, "Full Screen". This one and ttIn0 describe the same coupling of the two Auto modes and
// should stay in agreement.
const QString ttOut0 = RichToolTip({"**Auto**", "Automatically scales ROI to maximum",
    "size to fit output region. Uses fixed ", "aspect ratio defined by input ROI.", "",
    "Also, forces input mode to **Auto**", "which selects full screen of input as ROI."});
const QString ttOut1 = RichToolTip({"**Fixed Aspect - Matte**", "Scales ROI to maximum size to fit output",
    "region while maintaining ROI's aspect ratio. ", "Matting may occur if input aspect ratio does ",
    "not match output aspect ratio."});
const QString ttOut2 = RichToolTip({"**Full Screen**", "Scales ROI to maximum size to fit output",
    "geometry. This may change aspect ratio", "of ROI image. ", "No matting will occur."});
const QString ttOut3 = RichToolTip({"**None - Crop/Matte**", "No scaling occurs to ROI. It is centered",
    "in output region using cropping or ", "matting only."});
const QString ttOut4 = RichToolTip({"**Variable**", "Allows user to arbitrarily change position",
    "and scaling of ROI as it is placed into the ", "output region."});
// clang-format on
