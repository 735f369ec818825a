#pragma once

#include <QString>

// Tooltips of the KIV region-selection entries (ttIn0 .. ttIn12, separators
// not counted) and output-fit entries (ttOut0 .. ttOut4), built once at start.
extern const QString ttIn0, ttIn1, ttIn2, ttIn3, ttIn4, ttIn5, ttIn6, ttIn7, ttIn8, ttIn9, ttIn10,
    ttIn11, ttIn12;
extern const QString ttOut0, ttOut1, ttOut2, ttOut3, ttOut4;
