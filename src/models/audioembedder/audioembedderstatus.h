#pragma once

// The status texts and LED icons of the 3G and 12G audio embedders.

#include <QString>

class QLabel;

// "1080i59.94  3G-B": the format name of standard (0-7), the rate of rate
// (1-8; a field rate for an interlaced picture), two spaces and the 3G
// level ("3G-A", "3G-B" or nothing). psf turns an interlaced standard into
// its PsF name with the frame rate. "?? video" for a rate code without a rate.
QString GetSdiVideoFormat_3GOX_OXA(unsigned char standard, unsigned char rate, bool threeG,
                                   bool levelB, bool psf);

// The single LED of the box pictures: 0 red (HD), 1 green (SD), 2 amber
// (3G), anything else dark; right picks the right-facing icons.
void SetLEDStatusIcon_3GOX_OXA(QLabel* label, int state, bool right);

// The OG3GOX diagram's two dot LEDs: 0 lights second, 1 first, 2 both.
void SetLEDStatusIcon_OG(QLabel* first, QLabel* second, int state);

// "Grp1 ------- Grp3 -------" for the groups in bits 0-3.
QString GroupsPresentText(unsigned bits);
// "Ch1/2", "Ch3/4", ... for AES pair 0-3 when its bit is set, else "-------".
QString AesPairWord(unsigned bits, int pair);
// The four AES pair words, one space apart.
QString AesPairsText(unsigned bits);
