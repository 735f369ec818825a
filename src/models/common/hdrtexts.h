#pragma once

#include <QString>

#include "base/vyrtypes.h"

// Texts of what an HDMI-output converter signals: the HDR of an SDI input and
// the HDMI line rate. Plain texts, never translated.

// "<EOTF> / <colorimetry>" of an SDI input ("PQ / BT.2020", "SDR / BT.601"):
// eotf 0 SDR, 1 HLG, 2 PQ, else Unk; color 0 BT.709 (BT.601 on a standard
// definition input), 1 Color VANC Pkt, 2 BT.2020, 4 ICtCp, else Unk.
QString SdiInHdrText(int color, int eotf, bool standardDefinition);

// "HDMI 2.0\n18 Gbps Max" or "HDMI 1.4\n10.2 Gbps Max".
QString HdmiModeText(bool hdmi20);

// The developer's line-rate text of codes 0..16 ("HDMI LR = NULL",
// "5G940000", ...); empty for any other code.
QString HdmiLineRateCodeText(int code);

// What an HDMI output signals, from its status codes: the EOTF (0 "SDR",
// 1 "HDR", 2 "PQ", 3 "HLG", else "Reserved") and the colorimetry (2
// "BT.601", 3 "BT.709", 4 "BT.2020", 6 "ICtCp", 7 "Unk", else "No Data").
QString HdmiOutEotfText(int eotfStatus);
QString HdmiOutColorimetryText(int colorimetryStatus);
