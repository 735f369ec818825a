#pragma once

// The quad-link converters' status display as data: from the block's status
// fields (parsed from the register image), the model's traits and where the
// few controls the display compares with stand, the text and colour of every
// shared status label. The panel only paints what this decodes.

#include <QString>

#include <array>
#include <vector>

#include "models/common/statustext.h"
#include "models/quadlink/quadlinkblock.h"

// How one quad-link model's panel differs from the others'.
struct QuadLinkTraits
{
    // Stem of the Debug page's dump files.
    const char* mDumpStem = "";

    // The input source and output link controls: the setting of each item,
    // and the item of each setting (-1: none).
    std::vector<int> mSourceOfItem;
    std::vector<int> mItemOfSource;
    std::vector<int> mPhysLinkOfItem;
    std::vector<int> mItemOfPhysLink;

    // Below developer mode the converter chooses bit depth and sampling
    // itself: those settings are held at Auto, and their controls take no
    // choice.
    bool mHoldsDepthAndSampling = false;
    // The upper half of the register space (checksums aside, debugging
    // only) is read in developer mode only.
    bool mUpperRegistersForDevelopers = false;
    // The ZUNT's Detail tabs: the format label carries raster, scan and
    // rate; range and HDR labels follow. The others: raster, scan word,
    // frame rate.
    bool mCombinedFormatLabel = false;
    // Interlaced signals show field rates (and codes 9 and 10 have texts).
    bool mFieldRates = false;
    // A mapping counts on a PsF input too.
    bool mMappingWithPsf = false;
    // Lowest line rate of link 1 at which a mapping counts.
    int mMappingMinRate = 3;
    // Input links are compared on their range bit.
    bool mCompareRange = false;
    // The Detail tabs' bit depths carry the range.
    bool mLinkDepthWithRange = false;
    // The summaries' bit depths carry the range on a line of their own.
    bool mSummaryDepthWithRange = true;
    // The picture's sampling labels have room for that second line.
    bool mPictureDepthWithRange = false;
    // Link modes 2 and 3: the Input tab's text and the picture's.
    const char* mDualLinkTab[2] = {"", ""};
    const char* mDualLinkPicture[2] = {"", ""};
    // Level B dual-stream inputs (data streams A, B, A+B) are told apart,
    // and the level follows the link the source uses.
    bool mDualStreams = false;
    // Outputs count only with an input, and show "No Video" without one.
    bool mOutputNeedsInput = false;
    // The outputs' raster and frame rate come from the input's codes.
    bool mOutputRateFromInput = false;
    // Output link mode 0: "Dual Stream (SDI 1-2)" on the ZUNT, "??" else.
    bool mOutputDualStream = false;
    // An output at level B dual stream is shown as fine.
    bool mOutputLevelBdsOk = true;
    // Input links 2-4 at 6G and above: selected and missing links in black.
    bool mSlowLinkColours = false;
    // The physical-link settings whose mismatch is shown.
    std::vector<int> mPhysLinkWatched;
};

// Where the controls stand that the status display compares with.
struct QuadLinkControls
{
    int sourceItem = 0;     // the input video source's entry; 1-4 pick one link
    bool scanAuto = false;  // the input scan control is at Auto
    bool outputPsf = false; // the output sends progressive as PsF
    bool developer = false; // the line rates name their codes
    // What link 1's level label shows from the last poll: link 1 compares
    // its own level text with it.
    QString shownLinkOneLevel;
};

// One link's Detail labels. The ZUNT's second and third are range and HDR,
// the others' scan and frame rate.
struct QuadLinkLinkView
{
    StatusText format, second, third, depth, rate, sampling, mapping, level;
};

struct QuadLinkStatusView
{
    static constexpr int kLinks = CQuadLinkBlock::kLinks;

    std::array<QuadLinkLinkView, kLinks> in, out;
    // The input links' lock lights (resource paths).
    std::array<QString, kLinks> lockLight;
    // Each input link's state, over the picture and on the Detail tab alike.
    std::array<StatusText, kLinks> inState;
    // Each output link's state on the Detail tab and over the picture.
    std::array<StatusText, kLinks> outEnabled, outSelected;

    // The input summary: the condition hint, the picture's lines (inHdr
    // repeats the HDR line of the link the picture comes from) and the
    // Input tab's.
    StatusText inCondition, inPictureSource, inSource, inFormat, inScan, inRate, inLevel;
    StatusText inSampling, inColorSpace, inBitDepth, inMapping, inMappingInterpretation, in2SI;
    StatusText inHdr;

    // The output summary, likewise.
    StatusText outCondition, outFormat, outRate, out3GMode, outLevel, outSampling, outPhysLink;
    StatusText outPicture, outColorSpace, outBitDepth, outMappingPicture, outMapping, outDa;
    StatusText outPsf;
};

QuadLinkStatusView DecodeQuadLinkStatus(const CQuadLinkBlock& block, const QuadLinkTraits& traits,
                                        const QuadLinkControls& controls);
