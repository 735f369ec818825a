#pragma once

#include <QString>

#include "base/vyrtypes.h"

class QLabel;

// Status texts of the quad-SDI-to-HDMI family: every panel laid out from the
// PAV-4K decodes its SDI inputs, HDMI output, LEDs and audio source through
// these. registers is the 256-byte status-register cache (register n at
// index n); a caller passes its own register numbers. Register arithmetic
// wraps at 256, as the converter's 8-bit register numbers do.

// The format of the SDI input whose four status registers start at reg:
// raster and scan, rate, two blanks and "3G-A" / "3G-B" when threeG is set
// ("1920x1080i59.94  3G-A"; "1920x1080p50  " without a link). The codes come
// from reg + 2 (the payload identifier) when its bit 7 is set, else from
// reg; a rate code without a text gives "?? video".
QString GetVideoInFormatSdiHdmi(const uint8* registers, uint8 reg, bool threeG, bool levelB);

// The HDMI output's format from the low nibbles of formatReg and rateReg
// ("3840x2160p60", "480i59.94"); interlaced rasters show the field rate, a
// rate without a text reads "00".
QString GetVideoOutFormatSdiHdmi(const uint8* registers, uint8 formatReg, uint8 rateReg);

// The same with each code taken as (register & mask) >> shift, and a shorter
// rate table that never shows a field rate.
QString GetVideoOutFormatSdiHdmiShift(const uint8* registers, uint8 formatReg, uint8 formatMask,
                                      uint8 formatShift, uint8 rateReg, uint8 rateMask,
                                      uint8 rateShift);

// ":/media/images/ledgreen.png" for 1, ledred 2, ledamber 3, ledoff for any
// other state; the "...right.png" pictures when right is set.
QString LedPictureSdiHdmi(int state, bool right);
void SetLEDStatusIconSdiHdmi(QLabel* label, int state, bool right);

// The audio-source list "SDI1 Ch 1-8", "SDI1 Ch 9-16", ..., "SDI4 Ch9-16"
// (indices 0..7) against a block's SDI field (0..3) and channel-group field
// (0 channels 1-8, 1 channels 9-16). Indices outside the list give 0.
int GetAudioChannelSrcSdiHdmi(int index);
int GetAudioSDISrcSdiHdmi(int index);
int GetInputAudioSDISrcSdiHdmi(int sdi, int channelGroup);

// "(Invalid Fmt)", "(Mismatch)" or empty.
QString GetSdiInStatusSdiHdmi(bool formatValid, bool matches);

// The selection line of SDI input 1..4 for the detected source mode (1 four
// inputs 4K, 2 two 3G inputs 4K, 3 HD dual link, 4..7 one input): "Select-4x4K ",
// "Select HD-DL (Mismatch)", "Disabled", ... A level-B 1080-line input gains its
// link-mode suffix (" DL", " DS", " DS1", " DS2") on format, which the caller
// shows; reference is the text the input must equal to match (input 1's).
QString SdiInputStatusTextSdiHdmi(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                  int linkMode, const QString& reference, QString& format);
// The same for the PAV-4K-P's own rule: no link suffix, and input 1 matches
// like the others.
QString SdiInputStatusTextPav4kPlus(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                    const QString& reference, const QString& format);

// Sets label to the selection line above, in black; callers recolour it.
void SetSdiInputStatusSdiHdmi(int input, QLabel* label, int sourceMode, bool hasVideo,
                              bool levelB3G, int linkMode, const QString& reference,
                              QString& format);

// The English status texts the family's status pages pick by register code
// (callers translate them): video source by detected source mode, input
// colour space, bit depth and scan, level-B link mode and output colour space.
inline constexpr const char* kSdiHdmiSourceTexts[8] = {
    "---", "SDI 1-4", "SDI 1-2 (3G)", "SDI 1-2 (1.5G)", "SDI 1", "SDI 2", "SDI 3", "SDI 4"};
inline constexpr const char* kSdiHdmiInColorSpaceTexts[4] = {"422 YCbCr", "444 RGB", "444 YCbCr",
                                                             "---"};
inline constexpr const char* kSdiHdmiBitDepthTexts[4] = {"8 Bit", "10 Bit", "12 Bit", "---"};
inline constexpr const char* kSdiHdmiScanTexts[4] = {"---", "Progressive", "Interlaced", "PsF"};
inline constexpr const char* kSdiHdmiLinkModeTexts[4] = {"Level B-DL", "Level B-DS", "B-DS Link 1",
                                                         "B-DS Link 2"};
inline constexpr const char* kSdiHdmiOutColorSpaceTexts[4] = {"422 YCbCr", "444 RGB", "444 YCbCr",
                                                              "420 YCbCr"};
