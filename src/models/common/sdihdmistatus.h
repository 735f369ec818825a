#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"

class QLabel;

// Status texts of the quad-SDI-to-HDMI family: every panel laid out from the
// PAV-4K decodes its SDI inputs, HDMI output, LEDs and audio source through
// these, from the codes its status decoder read.

// An SDI input's format in codes: the standard (raster) code as
// VideoTexts::RasterText numbers it, the frame-rate code and the PsF flag.
struct SdiInputFormat
{
    int32 mRaster = 0;
    int32 mRate = 0;
    bool mPsf = false;

    // 525 or 625 lines.
    bool IsStandardDefinition() const { return mRaster == 2 || mRaster == 3; }
};

// What an SDI input's four status registers hold of its format: at + 0 the
// format its timing shows, at + 2 the payload identifier's while the stream
// carries one, at + 3 the identifier's PsF flag. A model's input record
// derives from it and reads kSdiInputFormatRows at the record's place beside
// its own rows; ShareNoBit checks that the two tables read no bit twice.
struct SdiInputFormatCodes
{
    int32 mRaster = 0;            // + 0, bits 6-4: the standard code
    int32 mRate = 0;              // bits 3-0: the frame-rate code; 6 and 7 are PsF
    bool mPayloadPresent = false; // + 2, bit 7
    int32 mPayloadRaster = 0;     // bits 6-4
    int32 mPayloadRate = 0;       // bits 3-0
    bool mPayloadPsf = false;     // + 3, bit 5

    // The payload identifier's format while there is one, else the timing's.
    SdiInputFormat Format() const;
};

inline constexpr CStatusField<SdiInputFormatCodes> kSdiInputFormatRows[] = {
    StatusField(&SdiInputFormatCodes::mRaster, Bits(0, 0x70)),
    StatusField(&SdiInputFormatCodes::mRate, Bits(0, 0x0F)),
    StatusField(&SdiInputFormatCodes::mPayloadPresent, Bits(2, 0x80)),
    StatusField(&SdiInputFormatCodes::mPayloadRaster, Bits(2, 0x70)),
    StatusField(&SdiInputFormatCodes::mPayloadRate, Bits(2, 0x0F)),
    StatusField(&SdiInputFormatCodes::mPayloadPsf, Bits(3, 0x20)),
};
static_assert(IsSoundStatusTable(kSdiInputFormatRows));

// An SDI input's format text: raster and scan, rate, two blanks and "3G-A" /
// "3G-B" when threeG is set ("1920x1080i59.94  3G-A"; "1920x1080p50  "
// without a link); a rate code without a text gives "?? video".
QString VideoInFormatText(const SdiInputFormat& format, bool threeG, bool levelB);

// The HDMI output's format from its raster and rate codes ("3840x2160p60",
// "480i59.94"); raster codes 0 and 10 up are 1920x1080i, interlaced rasters
// show the field rate, a rate without a text reads "00".
QString VideoOutFormatText(int32 rasterCode, int32 rateCode);

// The same with the HD rate codes (1 to 8) only, and never a field rate.
QString VideoOutFormatTextHdRates(int32 rasterCode, int32 rateCode);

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
