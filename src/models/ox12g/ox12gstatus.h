#pragma once

// The status texts and LED icons of the 12G audio embedders, per input.

#include <QString>

#include "base/vyrtypes.h"

class QLabel;

// "1920x1080p59.94  3G-B": the format name of standard (the 2160-line form
// for link modes 4 and 5, the PsF form with psf), the rate of rate (a field
// rate for an interlaced picture unless psf or frameRateFlag), and "  3G-A"
// or "  3G-B" for a 3G signal. "?? video" for a rate the table lacks.
QString GetSdiVideoFormat_12GOX_OXA(uint8 standard, uint8 rate, bool threeG, uint8 linkMode,
                                    bool levelB, bool frameRateFlag, bool psf);

// "PQ / BT.2020": the transfer, then the colorimetry.
QString GetInputHdrStatus_12GOX_OXA(int colorimetry, int transfer);

// The dot LED of an input's link mode; the dark dot when not on.
void SetLEDStatusIcon_12GOX_OXA(QLabel* label, int linkMode, bool on);

// "4:2:2 YCbCr 10Bit": the sampling structure and the bit depth.
QString SamplingText(int sampling, int bitDepth);
