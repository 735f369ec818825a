#pragma once

// The codes of the quad-link converters' status registers as texts: each
// gives the text and whether the code has a text of its own (false for a
// code outside its table, which the panels paint dark red).

#include <QString>

struct QuadLinkText
{
    QString mText;
    bool mOk = true;
};

namespace QuadLinkTexts
{
// Raster code: 1 SD ("525"/"625" at frame-rate codes 4/5), 2 1280x720 ...
// 6 4096x2160. The link rows' SD texts end in a blank ("525" and "625"
// not on an output link); the summaries' texts have none.
enum class RasterStyle
{
    kInputLink,
    kOutputLink,
    kSummary,
};
QuadLinkText Raster(int format, int frameRate, RasterStyle style);
// Scan code: "p", "i", "PsF", or as words ("Progressive", "Interlace",
// "PsF"). Code 3 reads "??" on an input, any other "?? ".
QuadLinkText Scan(int scan, bool words, bool input);
// Frame-rate code. With fieldRates an interlaced signal shows its field
// rate and codes 9 and 10 (48, 47.95) have texts; without, codes 1-8 have
// their progressive texts.
QuadLinkText FrameRate(int frameRate, bool interlaced, bool fieldRates);
// SDI mode: 0 HD, 1 SD, 2 3G, 3 6G, 4 12G.
QuadLinkText Mode(int mode);
// Input line rate: 1 270 Mb/s .. 5 and 6 12 Gb/s; a developer sees which
// of the two 12G codes it is.
QuadLinkText InputRate(int rate, bool developer);
// Output line rate: 1 270 Mb/s, 2-3 1.5G, 4-5 3G, 6-7 6G, 8-9 12G; a
// developer sees the d0/d1 of each pair.
QuadLinkText OutputRate(int rate, bool developer);
QuadLinkText BitDepth(int bitDepth);
// The bit depth with " (Full)" or " (SMPTE)" after it, also after "??".
QuadLinkText BitDepthWithRange(int bitDepth, bool fullRange);
QuadLinkText Sampling(int sampling);
// "SDR / ", "HLG / ", "PQ / " then the colorimetry ("BT.601" on a 270 Mb/s
// link where "BT.709" elsewhere).
QuadLinkText Hdr(int colorimetry, int eotf, int rate);
// Output mapping: 0 none ("------", or nothing without dashes), 1 2SI, 2 SQD.
QuadLinkText OutputMapping(int mapping, bool dashes);
// 3G level of a 3 Gb/s signal: 1 "Level A", 2 "Level B-DL", 3 "Level B-DS".
QuadLinkText Level(int level);
} // namespace QuadLinkTexts
