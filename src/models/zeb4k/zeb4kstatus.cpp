// The ZEB-4K panel's status display: once a second the register image is
// decoded into the tab labels, each coloured by whether it agrees with the
// control beside it, and then into the lines over the signal-flow picture,
// which take the colours of their tab labels.
#include "models/zeb4k/zeb4kpanel.h"

#include <QComboBox>
#include <QLabel>

#include <array>

#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/zeb4k/zeb4kblock.h"
#include "ui_zeb4kui.h"
#include "widgets/statuslabel.h"

namespace
{
// Turns the decoded panel status into label texts and colours. A tab painter reads the CZeb4K
// block and the combos' current entries, maps register codes to combo entries, and paints a text
// coloured by agreement. Colours the picture needs again are left in one CPictureColours, which
// UpdateStatusUi hands to the tab painters and PaintPictureStatus reads last. So the registers
// must be parsed first and the tabs painted before the picture. Scan codes are numbered
// differently for inputs and outputs, and the HDMI input has its own colour-space codes, so a
// table fits only the fields it is used with.
const QString kDashes = QStringLiteral("------");

// The tables of the tab labels.
const char* const kGenlockSources[5] = {nullptr, "SDI In", "HDMI In", "Ext. Ref", "Free Run"};
// Here code 0 is a real value, "Off", whereas the genlock source table has no name for code 0.
const char* const kRateFamilies[4] = {"Off", "Fractional", "Integer", nullptr};
const char* const kScreenSavers[3] = {"Off", "System Name", "Vyr Logo"};
const char* const kScreenSaverTimeouts[6] = {"Never", "30 sec", "1 min",
                                             "5 min", "10 min", "30 min"};
// Codes 0 and 1 belong to combo entries 1 and 2, so the range comparisons below add 1 to the code.
const char* const kRgbRanges[2] = {"SMPTE", "Full"};
const char* const kBitDepths[4] = {"8 Bit", "10 Bit", "12 Bit", nullptr};
// Code 3 has no name for the SDI input, while kSamplings, used for the outputs, calls it 4:2:0
// YCbCr.
const char* const kSdiInSamplings[4] = {"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", nullptr};
const char* const kSamplings[4] = {"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", "4:2:0 YCbCr"};
// Scan codes of the SDI input's tab label, starting at 1; the SDI output counts the same three
// scans from 0.
const char* const kScans[4] = {nullptr, "Progressive", "Interlaced", "PsF"};
const char* const kTransfers[4] = {"SDR", "UNK", "PQ", "HLG"};
// Shared by the SDI and HDMI outputs. Code 2, the scaler, is also the value that makes an output's
// format line take the scaler's colour.
const char* const kSources[4] = {"SDI In", "HDMI In", "Scaler", nullptr};
// Codes start at 1 while the audio combos start at entry 0, hence the "+ 1" on the combo index
// where they are compared.
const char* const kAudioGroups[3] = {nullptr, "Ch 1-8", "Ch 9-16"};
// The SDI output compares this code with its combo entry directly; the HDMI output adds 1 because
// entry 0 of its combo is Auto.
const char* const kPadCrop[4] = {"Off", "Pad", "Crop", nullptr};
// Indexed by the loss setting, where 0 is Black. The loss status codes behind kLossTexts are one
// higher, with 1 for BLACK, so the two tables can't be swapped.
const char* const kLossModes[3] = {"Black", "Freeze", "Mute"};
// Codes 1, 2 and 4 are the interlaced formats, a list PaintScalerStatus repeats by number. Its
// combo's entry 1 stands for code 3, 1280x720p.
const char* const kScalerFormats[9] = {nullptr,      "525i",       "625i",
                                       "1280x720p",  "1920x1080i", "1920x1080p",
                                       "2048x1080p", "3840x2160p", "4096x2160p"};

// The colours of the tab labels whose lines over the picture take them.
struct CPictureColours
{
    // Black is the starting value, so a colour whose painter has not run yet gives a plain black
    // line and not an undefined one.
    StatusColour mSdiInFormat = kStatusBlack, mSdiInLevel = kStatusBlack,
                 mSdiInSampling = kStatusBlack;
    StatusColour mSdiInDepth = kStatusBlack, mSdiInHdr = kStatusBlack,
                 mSdiInHdrColorimetry = kStatusBlack;
    // The HDMI input's other picture lines need no stored colour: PaintHdmiInPicture makes them
    // blue or black from the connection alone.
    StatusColour mHdmiInHdr = kStatusBlack, mHdmiInHdrColorimetry = kStatusBlack;
    // Used by the format lines of both the SDI and the HDMI output, when their source code is 2.
    StatusColour mScaler = kStatusBlack;
    StatusColour mSdiOutSampling = kStatusBlack, mSdiOutDepth = kStatusBlack,
                 mSdiOutHdr = kStatusBlack;
    StatusColour mSdiOutHdrColorimetry = kStatusBlack;
    StatusColour mHdmiOutSampling = kStatusBlack, mHdmiOutDepth = kStatusBlack,
                 mHdmiOutHdr = kStatusBlack;
    // This and mHdmiOutHdr are filled in by PaintHdmiMetadataStatus, not by the painter of the
    // HDMI output tab.
    StatusColour mHdmiOutHdrColorimetry = kStatusBlack;
};

// The HDMI output tab: nothing connected is nothing to compare.
StatusColour OutputColour(bool connected, const QComboBox* combo, bool shown, int matchingEntry)
{
    // A row that shows only dashes has no value to judge, so callers pass shown as false for it
    // and the label stays black whatever the combo says.
    if (!connected || !shown)
        return kStatusBlack;
    return AgreeingStatus(combo, matchingEntry);
}

// An SDI sampling beside its combo (Auto, 4:2:2 YCbCr, 4:4:4 RGB, 4:4:4
// YCbCr): 4:2:0, which no entry offers, is black under a forced entry.
StatusColour SamplingColour(const QComboBox* combo, int sampling, bool ok)
{
    if (combo->currentIndex() != 0 && sampling == 3)
        return kStatusBlack;
    // The code order differs from the entry order, so codes 1 and 2 cross over: code 1, 4:4:4
    // YCbCr, is entry 3, and code 2, 4:4:4 RGB, is entry 2.
    return AgreeingStatus(combo, EntryOf({1, 3, 2}, sampling, -1), ok);
}

// The transfer combos (Auto, SDR, PQ, HLG) against an EOTF code.
int TransferEntry(int eotf)
{
    // SDR is code 0 but entry 1, since entry 0 is Auto. PQ and HLG have the same number as code
    // and as entry, so they pass through. Code 1 gives -1, which is no entry of the combo.
    return eotf == 0 ? 1 : (Zeb4KPanel::Zeb4KIsHDROn(eotf) ? eotf : -1);
}

// The colorimetry combos of the inputs (Auto, BT.709, BT.2020).
int InputColorimetryEntry(int colorimetry)
{
    // Code 3, BT.709, is entry 1 and code 4, BT.2020, is entry 2. Other codes, such as 2 or 6,
    // give -1 because the combo has no entry for them.
    return colorimetry == 3 ? 1 : (colorimetry == 4 ? 2 : -1);
}

// Names only what the input combo offers. A BT.601 input, code 2, therefore reads "UNK" on the
// tab, while its line over the picture uses Zeb4KGetColorimetryString and reads "BT.601".
QString InputColorimetryText(int colorimetry)
{
    return colorimetry == 3   ? QStringLiteral("BT.709")
           : colorimetry == 4 ? QStringLiteral("BT.2020")
                              : QStringLiteral("UNK");
}

// An input's audio rows: sample-rate conversion, non-PCM processing and
// what happens to an unsupported non-PCM burst.
struct CAudioInput
{
    // When false, PaintAudioRows shows dashes in all three rows and the other fields have no
    // effect.
    bool present;
    // Callers fill this struct by position, and these four are all ints, so a changed order would
    // still compile and silently mix up the flags.
    int nonPcm, state, nonPcmOff, supported;
};

// The first row has meaning only for PCM and the other two only for non-PCM, so at most one of the
// two groups carries text at a time; the other shows dashes.
void PaintAudioRows(QLabel* src, QLabel* nonPcm, QLabel* unsupported, const CAudioInput& in)
{
    const bool pcm = in.present && !in.nonPcm;
    const bool burst = in.present && in.nonPcm;
    QString unsupportedText = kDashes;
    // The fate of an unsupported burst matters only while non-PCM processing is on and the codec
    // is not supported. State 3 then reads "Mute" and any other state "Pass".
    if (burst && !in.nonPcmOff && !in.supported)
        unsupportedText = in.state == 3 ? QStringLiteral("Mute") : QStringLiteral("Pass");
    // The same state field serves both kinds of audio: for PCM, 2 means the rate converter is on;
    // for a burst, 3 means mute.
    PaintStatusRows({
        {src, pcm ? (in.state == 2 ? QStringLiteral("On") : QStringLiteral("Off")) : kDashes,
         kStatusBlack},
        {nonPcm, burst ? (in.nonPcmOff ? QStringLiteral("Off") : QStringLiteral("On")) : kDashes},
        {unsupported, unsupportedText},
    });
}

// The HDR lines and audio rows of an input, the SDI's and the HDMI's alike.
struct CInputLines
{
    // Filled by position at both call sites. The combos share one type and the labels another, so
    // members may not be reordered without changing the callers too.
    const QComboBox* transferCombo;
    const QComboBox* colorimetryCombo;
    QLabel* transfer;
    QLabel* colorimetry;
    QLabel* audioSrc;
    QLabel* audioNonPcm;
    QLabel* audioUnsupported;
};

// The colours of an input's HDR lines, which its picture line takes.
struct CInputHdrColours
{
    StatusColour mTransfer = kStatusBlack;
    StatusColour mColorimetry = kStatusBlack;
};

// Two separate conditions are at work: in.present decides whether text or dashes appear, while
// lock, the genlock state at both call sites, goes into the colours. The colours are returned so
// that the lines over the picture can reuse them instead of comparing again.
CInputHdrColours PaintInputHdrAndAudio(const CInputLines& w, int eotf, int colorimetry, bool lock,
                                       const CAudioInput& in)
{
    CInputHdrColours colours;
    colours.mTransfer = AgreeingStatus(w.transferCombo, TransferEntry(eotf), lock);
    colours.mColorimetry =
        AgreeingStatus(w.colorimetryCombo, InputColorimetryEntry(colorimetry), lock);
    // kTransfers spells out code 1 as "UNK"; dashes are the fallback for a code outside the table
    // and the text for an absent input.
    PaintStatusRows({
        {w.transfer, in.present ? TextOf(kTransfers, eotf, kDashes) : kDashes, colours.mTransfer},
        {w.colorimetry, in.present ? InputColorimetryText(colorimetry) : kDashes,
         colours.mColorimetry},
    });
    PaintAudioRows(w.audioSrc, w.audioNonPcm, w.audioUnsupported, in);
    return colours;
}

// A rate code's text; an interlaced picture names codes 3 to 5 by fields.
QString RateText(int code, bool interlaced)
{
    using namespace VideoTexts;
    // Only codes 3 to 5 change their wording. An interlaced picture with code 6 is still named by
    // frames, as is a progressive one with code 4.
    const RateOf of = interlaced && code >= 3 && code <= 5 ? RateOf::kFields : RateOf::kFrames;
    // The qualification is needed: this function has the same name and hides the one in
    // VideoTexts, so a plain call would look up this two-argument version and fail to compile.
    return VideoTexts::RateText(code, k4kRateCodes, of, Rate4796::k4795);
}

// No scan letter here, because the callers append it: raster 3 with "i" makes "1920x1080i". The
// SDI input and output share these codes.
const char* const kRasters[7] = {"525",       "625",       "1280x720", "1920x1080",
                                 "2048x1080", "3840x2160", "4096x2160"};
// Same codes as kRasters, but HDMI names the two standard-definition rasters by active lines, 480
// and 576, and SDI by total lines, 525 and 625.
const char* const kHdmiRasters[7] = {"480",       "576",       "1280x720", "1920x1080",
                                     "2048x1080", "3840x2160", "4096x2160"};

// The classes are not in order of speed: 0 is HD and 1 is SD. The level counts only for class 2,
// so a level left over at another rate does not show. Class 2 with level 2 reads "3Gb/s Level
// B-DL".
QString SdiRateAndLevel(int rateClass, int level)
{
    switch (rateClass)
    {
    case 0:
        return QStringLiteral("HD ");
    case 1:
        return QStringLiteral("SD ");
    case 2:
        return QStringLiteral("3Gb/s ") +
               TextOf({"??", "Level A", "Level B-DL", "Level B-DS"}, level, QStringLiteral("??"));
    case 3:
        return QStringLiteral("6Gb/s ");
    case 4:
        return QStringLiteral("12Gb/s ");
    default:
        // Covers an unknown class, so the line shows that something was reported instead of
        // staying empty.
        return QStringLiteral("??");
    }
}

// One column's audio: the codec byte's fields and the flags beside them.
QString AudioText(int nonPcm, int supported, int unsupported, int dataType, int state, bool output)
{
    // The order of the tests matters: data type and support flags describe a non-PCM stream and
    // are not looked at for PCM.
    if (!nonPcm)
        return QStringLiteral("Audio: PCM");
    // The last argument is the text to use when the codec fields yield no name, the same wording
    // as for an unsupported stream.
    if (supported)
        return VideoTexts::NonPcmCodecText(dataType, unsupported,
                                           QStringLiteral("Audio: Unsup. Non-PCM"));
    // Mute can be reported only for an output. The input callers pass state 0 and output false, so
    // an unsupported stream there reads "Unsup. Non-PCM".
    return output && state == 3 ? QStringLiteral("Audio: Mute")
                                : QStringLiteral("Audio: Unsup. Non-PCM");
}

// The rate code's frame-rate entry, directly and for an interlaced picture.
int ScalerRateEntry(int code, bool interlaced)
{
    // Indexed by rate code; slot 0 only pads the table, as codes run from 1 to 10. The combo's
    // order is not the code order: code 1 is entry 10, code 3 is entry 5.
    static const int kDirect[11] = {-1, 10, 9, 5, 4, 3, 2, 1, 8, 7, 6};
    // Differs from kDirect only at codes 3, 4 and 5, the ones RateText names by fields. They move
    // to entries 10, 9 and 8, which kDirect gives to codes 1, 2 and 8.
    static const int kInterlaced[11] = {-1, 10, 9, 10, 9, 8, 2, 1, 8, 7, 6};
    // Guards the table lookups below. The -1 result equals no entry that can be selected in the
    // combo, so an unknown rate matches nothing.
    if (code < 1 || code > 10)
        return -1;
    return interlaced ? kInterlaced[code] : kDirect[code];
}
} // namespace

// Code 1 has no name and reads "Unk", as does a code outside the table. The input tab uses
// kTransfers instead, which writes "UNK".
QString Zeb4KPanel::Zeb4KGetEOTFString(int eotf)
{
    return TextOf({"SDR", nullptr, "PQ", "HLG"}, eotf, QStringLiteral("Unk"));
}

// Knows more codes than the input combos offer, BT.601 and ICtCp among them, because it also
// serves the outputs and the lines over the picture.
QString Zeb4KPanel::Zeb4KGetColorimetryString(int color)
{
    return TextOf({nullptr, nullptr, "BT.601", "BT.709", "BT.2020", nullptr, "ICtCp"}, color,
                  QStringLiteral("Unk"));
}

QString Zeb4KPanel::Zeb4KGetHDMIMetaDataString(int metadata, int hdrState)
{
    // The state is tested first, so a metadata code that is still set while HDR is off shows as
    // dashes and not as an active choice.
    if (hdrState == CZeb4K::kStatOutHDMIHDRState_Off)
        return kDashes;
    return TextOf({nullptr, "BT.709", "BT.2020", "DCI-P3", nullptr, "HDMI In"}, metadata, kDashes);
}

void Zeb4KPanel::Zeb4KGetHdrString(int color, int eotf, QString* colorString, QString* eotfString)
{
    // Either pointer may be null when the caller wants only the other text.
    if (eotfString)
        *eotfString = Zeb4KGetEOTFString(eotf);
    // The separator belongs to the colorimetry because the two texts go into separate labels: EOTF
    // 2 with colorimetry 4 gives "PQ" and " / BT.2020".
    if (colorString)
        *colorString = QStringLiteral(" / ") + Zeb4KGetColorimetryString(color);
}

// SDR and the unnamed code 1 both count as off. TransferEntry relies on this to let only PQ and
// HLG through unchanged.
bool Zeb4KPanel::Zeb4KIsHDROn(int eotf)
{
    return eotf == CZeb4K::kStatEOTF_PQ || eotf == CZeb4K::kStatEOTF_HLG;
}

namespace
{
// ---------------- the tabs

void PaintSystemStatus(Ui_Zeb4KUi& ui, const CZeb4K& s)
{
    // Genlock source and rate family are shown only while locked; the screen saver and intensity
    // rows are settings and show without a lock.
    const bool lock = s.mStatGenlockLocked != 0;
    // The register counts from 0 and the display from 1, so 0 reads "1" and 7 reads "8". A value
    // outside 0 to 7 shows dashes.
    const int intensity = s.mScreenSaverControlDisplayIntensity;
    // The genlock combos' entries are the codes, entry 0 Auto.
    PaintStatusRows({
        {ui.mSystemGenlockStatusLabel,
         lock ? TextOf(kGenlockSources, s.mStatGenlockSource, kDashes) : kDashes,
         AgreeingStatus(ui.mSystemGenlockCombo, s.mStatGenlockSource, lock)},
        {ui.mSystemIntFracStatusLabel,
         lock ? TextOf(kRateFamilies, s.mStatGenlockRateFamily, kDashes) : kDashes,
         AgreeingStatus(ui.mSystemIntFracCombo, s.mStatGenlockRateFamily, lock)},
        {ui.mSystemScreenSaverStatusLabel,
         TextOf(kScreenSavers, s.mScreenSaverControlScreenSaver, kDashes)},
        {ui.mSystemScreenSaverTimeoutStatusLabel,
         TextOf(kScreenSaverTimeouts, s.mScreenSaverControlTimeout, kDashes)},
        {ui.mSystemDisplayIntensityStatusLabel,
         intensity >= 0 && intensity <= 7 ? QString::number(intensity + 1) : kDashes},
    });
}

void PaintSdiInStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, CPictureColours& colours)
{
    // Genlock and SDI input lock are separate. The input's own lock decides whether texts are
    // shown, while genlock goes into most of the colours; the sampling row uses the input's lock
    // for both.
    const bool lock = s.mStatGenlockLocked != 0;
    const bool sdiLocked = s.mStatSDIInPresent != 0;
    // The RGB range is meaningful only for sampling code 2, 4:4:4 RGB. For YCbCr the row shows
    // dashes in black.
    const bool rgb = sdiLocked && s.mStatSDIInSampling == 2;
    const int level = s.mStatSDIInLevel;
    QString levelText = kDashes;
    // Levels exist only at link rate class 2, 3Gb/s. At other rates the row keeps its dashes even
    // if the level field holds a value.
    if (sdiLocked && s.mStatSDIInLinkRate == 2)
        levelText = level == 3 ? QStringLiteral("Level B-DS ") + (s.mStatSDIInLink2
                                                                      ? QStringLiteral("Link 2")
                                                                      : QStringLiteral("Link 1"))
                               : TextOf({nullptr, "Level A", "Level B-DL"}, level, kDashes);
    // 3G-B entries: Auto, B-DL, B-DS Link 1, B-DS Link 2.
    const int levelEntry = ui.mSDIIn3GBModeComboBox->currentIndex();
    // Level 2 belongs to entry 1 and level 3 to either B-DS entry. Level 1, Level A, matches none
    // of the forced entries; Auto is passed to AgreeingStatus separately as levelEntry == 0.
    const bool levelMatches =
        (level == 2 && levelEntry == 1) || (level == 3 && (levelEntry == 2 || levelEntry == 3));

    colours.mSdiInSampling =
        SamplingColour(ui.mSDIInColorSpaceComboBox, s.mStatSDIInSampling, sdiLocked);
    colours.mSdiInDepth = AgreeingStatus(ui.mSDIInBitDepthComboBox, s.mStatSDIInBitDepth, lock);
    colours.mSdiInLevel = AgreeingStatus(levelEntry == 0, lock, levelMatches);
    // The picture's format line shows raster, scan and rate together, but its colour comes from
    // this scan comparison alone.
    colours.mSdiInFormat = AgreeingStatus(ui.mSDIInVideoFormatComboBox, s.mStatSDIInScan, lock);
    // The colours were computed beforehand and not inline because the same values are needed again
    // for the lines over the picture.
    PaintStatusRows({
        {ui.mSDIInColorSpaceStatusLabel,
         sdiLocked ? TextOf(kSdiInSamplings, s.mStatSDIInSampling, kDashes) : kDashes,
         colours.mSdiInSampling},
        {ui.mSDIInRGBRangeStatusLabel,
         rgb ? TextOf(kRgbRanges, s.mStatSDIInRGBRange, kDashes) : kDashes,
         rgb ? AgreeingStatus(ui.mSDIInRGBRangeComboBox, s.mStatSDIInRGBRange + 1, lock)
             : kStatusBlack},
        {ui.mSDIInBitDepthStatusLabel,
         sdiLocked ? TextOf(kBitDepths, s.mStatSDIInBitDepth, kDashes) : kDashes,
         colours.mSdiInDepth},
        {ui.mSDIIn3gbModeStatusLabel, levelText, colours.mSdiInLevel},
        {ui.mSDIInVideoFormatStatusLabel,
         sdiLocked ? TextOf(kScans, s.mStatSDIInScan, kDashes) : kDashes, colours.mSdiInFormat},
    });
    // Both braced lists are positional and must follow the member order of CInputLines and
    // CAudioInput.
    const CInputHdrColours hdr = PaintInputHdrAndAudio(
        {ui.mSDIInTransferCombo, ui.mSDIInColorimetryCombo, ui.mSDIInTransferStatusLabel,
         ui.mSDIInColorimetryStatusLabel, ui.mSDIInAudioSRCStatusLabel,
         ui.mSDIInAudioNonPCMProcessingStatusLabel,
         ui.mSDIInAudioUnsupportedNonPCMProcessingStatusLabel},
        s.mStatSDIInEOTF, s.mStatSDIInColorimetry, lock,
        {sdiLocked, s.mStatSDIInAudioNonPCM, s.mStatSDIInAudioState, s.mStatSDIInAudioNonPCMOff,
         s.mStatSDIInAudioSupported});
    colours.mSdiInHdr = hdr.mTransfer;
    colours.mSdiInHdrColorimetry = hdr.mColorimetry;
}

void PaintHdmiInStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, CPictureColours& colours)
{
    const bool lock = s.mStatGenlockLocked != 0;
    const bool hdmiIn = s.mStatHDMIInConnected != 0;
    // RGB is colour-space code 1 on the HDMI input, not 2 as for the SDI sampling and the HDMI
    // output, so this test can't be shared with theirs.
    PaintStatus(ui.mHDMIInRGBRangeStatusLabel,
                hdmiIn && s.mStatHDMIInColorSpace == 1
                    ? TextOf(kRgbRanges, s.mStatHDMIInRGBRange, kDashes)
                    : kDashes,
                AgreeingStatus(ui.mHDMIInRGBRangeComboBox, s.mStatHDMIInRGBRange + 1, lock));
    const CInputHdrColours hdr = PaintInputHdrAndAudio(
        {ui.mHDMIInTransferCombo, ui.mHDMIInColorimetryCombo, ui.mHDMIInTransferStatusLabel,
         ui.mHDMIInColorimetryStatusLabel, ui.mHDMIInAudioSRCStatusLabel,
         ui.mHDMIInAudioNonPCMProcessingStatusLabel,
         ui.mHDMIInAudioUnsupportedNonPCMProcessingStatusLabel},
        s.mStatHDMIInEOTF, s.mStatHDMIInColorimetry, lock,
        {hdmiIn, s.mStatHDMIInAudioNonPCM, s.mStatHDMIInAudioState, s.mStatHDMIInAudioNonPCMOff,
         s.mStatHDMIInAudioSupported});
    colours.mHdmiInHdr = hdr.mTransfer;
    colours.mHdmiInHdrColorimetry = hdr.mColorimetry;
}

// The scaler's labels; its colour for the picture: blue while both format
// and rate are Auto, black while the converter does what they say.
StatusColour PaintScalerStatus(Ui_Zeb4KUi& ui, const CZeb4K& s)
{
    const bool lock = s.mStatGenlockLocked != 0;
    const int format = s.mStatScalerFormat;
    const int formatEntry = ui.mScalerOutputCombobox->currentIndex();
    // The source combo has no Auto entry: its index is compared as it is, and a difference counts
    // as a mismatch even when format and rate are both Auto.
    const bool sourceMatches = ui.mScalerSourceCombo->currentIndex() == s.mStatScalerSource;
    // Entry 1 is format code 3, 1280x720p, and entry 6 is code 8, 4096x2160p. Entry 0 would equal
    // code 2, but it means Auto and is tested separately wherever this result is used.
    const bool formatMatches = formatEntry + 2 == format;
    const bool interlaced = format == 1 || format == 2 || format == 4;
    const int rateEntry = ui.mScalerFrameRateComboBox->currentIndex();
    // An interlaced format may be matched by either reading of its rate code. With format 4 and
    // rate code 3, both entry 5 (direct) and entry 10 (interlaced) count as agreeing; with a
    // progressive format only entry 5 does.
    const bool rateMatches = rateEntry == ScalerRateEntry(s.mStatScalerRate, false) ||
                             (interlaced && rateEntry == ScalerRateEntry(s.mStatScalerRate, true));
    const QString rate = RateText(s.mStatScalerRate, interlaced);
    PaintStatusRows({
        {ui.mScalerSourceStatusLabel, TextOf({"SDI In", "HDMI In"}, s.mStatScalerSource, kDashes),
         MatchingStatus(sourceMatches)},
        {ui.mScalerOutputStatusLabel, TextOf(kScalerFormats, format, kDashes),
         AgreeingStatus(formatEntry == 0, lock, formatMatches)},
        {ui.mScalerFrameRateStatusLabel, rate.isEmpty() ? kDashes : rate,
         AgreeingStatus(rateEntry == 0, lock, rateMatches)},
        {ui.mScalerUpConvertStatusLabel, kDashes},
        {ui.mScalerDownConvStatusLabel, kDashes},
        {ui.mScalerAspectStatusLabel, kDashes},
    });
    // Auto entries can't disagree, so format and rate are judged only when their entry is not 0.
    // The lock plays no part here, unlike in the tab labels above.
    const bool mismatch =
        !sourceMatches || (formatEntry != 0 && !formatMatches) || (rateEntry != 0 && !rateMatches);
    if (mismatch)
        return kStatusDarkRed;
    return formatEntry != 0 || rateEntry != 0 ? kStatusBlack : kStatusBlue;
}

// The HDR page's HDMI output overrides and the HDR InfoFrame of the HDMI input.
void PaintHdmiMetadataStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, CPictureColours& colours)
{
    // Stored here for the HDMI output's picture lines, so this painter has to run before
    // PaintPictureStatus.
    colours.mHdmiOutHdr = AgreeingStatus(ui.mHDRHDMISDRHDRCombo, TransferEntry(s.mStatHDMIOutEOTF));
    // Colorimetry codes lie two above the combo entries: 3, BT.709, becomes entry 1 and 4,
    // BT.2020, becomes entry 2.
    colours.mHdmiOutHdrColorimetry =
        AgreeingStatus(ui.mHDRHDMIColorimetryCombo, s.mStatHDMIOutColorimetry - 2);
    // Requires a connected input as well, so an InfoFrame flag that is still set without an input
    // does not bring up its values.
    const bool infoFrame = s.mStatHDMIInConnected && s.mStatHDMIInHDRInfoFrame;
    PaintStatusRows({
        {ui.mHDRHDMISDRHDRStatusLabel, Zeb4KPanel::Zeb4KGetEOTFString(s.mStatHDMIOutEOTF),
         colours.mHdmiOutHdr},
        {ui.mHDRHDMIColorimetryStatusLabel,
         Zeb4KPanel::Zeb4KGetColorimetryString(s.mStatHDMIOutColorimetry),
         colours.mHdmiOutHdrColorimetry},
        {ui.mHDRHDMIMetaStatusLabel,
         Zeb4KPanel::Zeb4KGetHDMIMetaDataString(s.mStatOutHDMIMetadata, s.mStatOutHDMIHDRState),
         AgreeingStatus(ui.mHDRHDMIMetaCombo, s.mStatOutHDMIMetadata)},
        {ui.mHDRHDMIInInfoFrameDetectedText,
         infoFrame ? QStringLiteral("YES") : QStringLiteral("NO"),
         infoFrame ? kStatusBlue : kStatusDarkRed},
    });
    // The HDR InfoFrame carries chromaticity in steps of 0.00002, hence the division by 50000:
    // 15635 reads "0.31270".
    const auto chromaticity = [](int value) { return QString::number(value / 50000.0, 'f', 5); };
    // Five significant digits print a whole number up to 99999 without an exponent: 1000 reads
    // "1000". The minimum luminance is in steps of 0.0001 instead and is divided by 10000 below,
    // so 50 reads "0.0050".
    const auto light = [](int value) { return QString::number(value, 'g', 5); };
    // The texts are formatted even without an InfoFrame; the loop at the end decides whether they
    // or the placeholder appear, so one rule covers all the values.
    const std::pair<QLabel*, QString> values[] = {
        {ui.mDigitalPrimariesX0StatTag, chromaticity(s.mStatHDMIInPrimariesX[0])},
        {ui.mDigitalPrimariesY0StatTag, chromaticity(s.mStatHDMIInPrimariesY[0])},
        {ui.mDigitalPrimariesX1StatTag, chromaticity(s.mStatHDMIInPrimariesX[1])},
        {ui.mDigitalPrimariesY1StatTag, chromaticity(s.mStatHDMIInPrimariesY[1])},
        {ui.mDigitalPrimariesX2StatTag, chromaticity(s.mStatHDMIInPrimariesX[2])},
        {ui.mDigitalPrimariesY2StatTag, chromaticity(s.mStatHDMIInPrimariesY[2])},
        {ui.mWhitePointXStatTag, chromaticity(s.mStatHDMIInWhitePointX)},
        {ui.mWhitePointYStatTag, chromaticity(s.mStatHDMIInWhitePointY)},
        {ui.mMaxDispMastLumStatTag, light(s.mStatHDMIInMaxDisplayMasteringLuminance)},
        {ui.mMinDispMastLumStatTag,
         QString::number(s.mStatHDMIInMinDisplayMasteringLuminance / 10000.0, 'f', 4)},
        {ui.mMaxCllStatTag, light(s.mStatHDMIInMaxCLL)},
        {ui.mMaxFallStatTag, light(s.mStatHDMIInMaxFALL)},
    };
    // Without an InfoFrame the values read "-----", or "----" with no input.
    const QString absent =
        s.mStatHDMIInConnected ? QStringLiteral("-----") : QStringLiteral("----");
    for (const auto& [label, text] : values)
        PaintStatus(label, infoFrame ? text : absent, infoFrame ? kStatusBlue : kStatusBlack);
}

void PaintSdiOutStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, CPictureColours& colours)
{
    const bool lock = s.mStatGenlockLocked != 0;
    // As on the input, the range applies only to 4:4:4 RGB, here also only while genlock holds.
    const bool rgb = lock && s.mStatSDIOutSampling == 2;
    const int level = s.mStatSDIOutLevel;
    // 3G-B entries: Level A, Level B.
    const int levelEntry = ui.mSDIOut3GBCombo->currentIndex();
    // This combo has no Auto entry, so the result goes to MatchingStatus. The combo offers just
    // one Level B, so levels 2 and 3 both belong to entry 1 and share one text.
    const bool levelMatches =
        (level == 1 && levelEntry == 0) || ((level == 2 || level == 3) && levelEntry == 1);
    colours.mSdiOutSampling =
        SamplingColour(ui.mSDIOutColorSpaceCombo, s.mStatSDIOutSampling, lock);
    colours.mSdiOutDepth = AgreeingStatus(ui.mSDIOutBitDepthCombo, s.mStatSDIOutBitDepth, lock);
    // Transfer and colorimetry are compared without the lock, and their rows below likewise show
    // text without it.
    colours.mSdiOutHdr = AgreeingStatus(ui.mSDIOutTransferCombo, TransferEntry(s.mStatSDIOutEOTF));
    colours.mSdiOutHdrColorimetry =
        AgreeingStatus(ui.mSDIOutColorimetryCombo, s.mStatSDIOutColorimetry - 2);
    // Rows with an Auto entry use the colours from AgreeingStatus; source, 3G mode, audio group,
    // pad/crop and loss have none and go through MatchingStatus. The loss row reads the configured
    // mode, mInSystemLossOfSignal, not the loss state shown over the picture.
    PaintStatusRows({
        {ui.mSDIOutSourceStatusLabel,
         lock ? TextOf(kSources, s.mStatSDIOutSource, kDashes) : kDashes,
         MatchingStatus(ui.mSDIOutSourceCombo->currentIndex() == s.mStatSDIOutSource)},
        {ui.mSDIOut3GBModeStatusLabel,
         lock && s.mStatSDIOutLinkRate == 2
             ? TextOf({nullptr, "Level A", "Level B", "Level B"}, level, kDashes)
             : kDashes,
         MatchingStatus(levelMatches)},
        {ui.mSDIOutHDMIAudioStatusLabel,
         lock ? TextOf(kAudioGroups, s.mStatSDIOutHDMIAudio, kDashes) : kDashes,
         MatchingStatus(ui.mSDIOutHDMIAudioCombo->currentIndex() + 1 == s.mStatSDIOutHDMIAudio)},
        {ui.mSDIOutColorSpaceStatusLabel,
         lock ? TextOf(kSamplings, s.mStatSDIOutSampling, kDashes) : kDashes,
         colours.mSdiOutSampling},
        {ui.mSDIOutRGBRangeStatusLabel,
         rgb ? TextOf(kRgbRanges, s.mStatSDIOutRGBRange, kDashes) : kDashes,
         rgb ? AgreeingStatus(ui.mSDIOutRGBRangeCombo, s.mStatSDIOutRGBRange + 1, lock)
             : kStatusBlack},
        {ui.mSDIOutBitDepthStatusLabel,
         lock ? TextOf(kBitDepths, s.mStatSDIOutBitDepth, kDashes) : kDashes, colours.mSdiOutDepth},
        {ui.mSDIOutPadCropStatusLabel,
         lock ? TextOf(kPadCrop, s.mStatSDIOutPadCrop, kDashes) : kDashes,
         MatchingStatus(ui.mSDIOutPadCropCombo->currentIndex() == s.mStatSDIOutPadCrop)},
        {ui.mSDIOutLossStatusLabel, TextOf(kLossModes, s.mInSystemLossOfSignal, kDashes),
         MatchingStatus(ui.mSDIOutLossCombo->currentIndex() == s.mInSystemLossOfSignal)},
        {ui.mSDIOutTransferStatusLabel, Zeb4KPanel::Zeb4KGetEOTFString(s.mStatSDIOutEOTF),
         colours.mSdiOutHdr},
        {ui.mSDIOutColorimetryStatusLabel,
         Zeb4KPanel::Zeb4KGetColorimetryString(s.mStatSDIOutColorimetry),
         colours.mSdiOutHdrColorimetry},
    });
}

void PaintHdmiOutStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, CPictureColours& colours)
{
    const bool hdmiOut = s.mStatHDMIOutActive != 0;
    const bool hdmi = s.mStatHDMIOutHDMIMode != 0;
    // Takes a finished text and replaces it with dashes while the output is inactive, so each row
    // need not repeat that test.
    const auto shown = [&](const QString& text) { return hdmiOut ? text : kDashes; };
    // A text the output shows, coloured against its combo (entry 0 Auto).
    const auto row =
        [&](QLabel* label, const QComboBox* combo, const QString& text, int matchingEntry)
    {
        // A text equal to kDashes means the code had no name, and the row is then treated as not
        // shown and stays black. A table used here must therefore not contain the dashes as a real
        // value.
        return StatusRow{label, shown(text),
                         OutputColour(hdmiOut, combo, text != kDashes, matchingEntry)};
    };
    const QString sampling = TextOf(kSamplings, s.mStatHDMIOutColorSpace, kDashes);
    const QString depth =
        TextOf({"24bpp", "30bpp", "36bpp", nullptr}, s.mStatHDMIOutBitsPerPixel, kDashes);
    // The colour-space combo: Auto, 4:2:2 YCbCr, 4:4:4 RGB, 4:4:4 YCbCr, 4:2:0 YCbCr.
    const int samplingEntry = EntryOf({1, 3, 2, 4}, s.mStatHDMIOutColorSpace & 3, 0);
    colours.mHdmiOutSampling =
        OutputColour(hdmiOut, ui.mHDMIOutColorSpaceCombo, sampling != kDashes, samplingEntry);
    colours.mHdmiOutDepth = OutputColour(hdmiOut, ui.mHDMIOutBitDepthCombo, depth != kDashes,
                                         s.mStatHDMIOutBitsPerPixel + 1);
    // Source and SDI audio have no Auto entry, so they are coloured by hand: dark red on a
    // difference while the output is active, otherwise black. DVI is entry 2 of the mode combo and
    // HDMI entry 1.
    PaintStatusRows({
        {ui.mHDMIOutSourceStatusLabel, shown(TextOf(kSources, s.mStatHDMIOutSource, kDashes)),
         hdmiOut && ui.mHDMIOutSourceCombo->currentIndex() != s.mStatHDMIOutSource ? kStatusDarkRed
                                                                                   : kStatusBlack},
        {ui.mHDMIOutSDIAudioStatusLabel,
         shown(TextOf(kAudioGroups, s.mStatHDMIOutSDIAudio, kDashes)),
         hdmiOut && ui.mHDMIOutSDIAudioCombo->currentIndex() + 1 != s.mStatHDMIOutSDIAudio
             ? kStatusDarkRed
             : kStatusBlack},
        row(ui.mHDMIOutPadCropStatusLabel, ui.mHDMIOutPadCropCombo,
            TextOf(kPadCrop, s.mStatHDMIOutPadCrop, kDashes), s.mStatHDMIOutPadCrop + 1),
        row(ui.mHDMIOutAudChanCountStatusLabel, ui.mHDMIOutAudioChanCountCombo,
            TextOf({"2 Ch", "8 Ch"}, s.mStatHDMIOutAudioChannels, kDashes),
            s.mStatHDMIOutAudioChannels + 1),
        row(ui.mHDMIOutHDMIDVIStatusLabel, ui.mHDMIOuthdmiDVICombo,
            hdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"), hdmi ? 1 : 2),
        // The version bit is compared even while DVI is shown.
        {ui.mHDMIOut14_20StatusLabel,
         shown(hdmi ? TextOf({"HDMI 1.4", "HDMI 2.0"}, s.mStatHDMIOutVersion, kDashes) : kDashes),
         OutputColour(hdmiOut, ui.mHDMIOut14_20Combo, true, s.mStatHDMIOutVersion + 1)},
        {ui.mHDMIOutColorSpaceStatusLabel, shown(sampling), colours.mHdmiOutSampling},
        {ui.mHDMIOutRGBRangeStatusLabel,
         hdmiOut && s.mStatHDMIOutColorSpace == 2
             ? TextOf(kRgbRanges, s.mStatHDMIOutRGBRange, kDashes)
             : kDashes,
         OutputColour(hdmiOut, ui.mHDMIOutRGBRangeCombo, true, s.mStatHDMIOutRGBRange + 1)},
        {ui.mHDMIOutBitDepthStatusLabel, shown(depth), colours.mHdmiOutDepth},
    });
}

// ---------------- the lines over the picture

// One line over the picture: its text in the colour of its tab label.
struct CLine
{
    // Left empty when there is nothing to report; PaintLines still passes the empty text to its
    // label.
    QString mText;
    StatusColour mColour = kStatusBlack;
};
using CLines = std::array<CLine, 7>; // format, level, sampling, depth, HDR, colorimetry, audio
using CLineLabels = std::array<QLabel*, 7>;

// Labels and lines are paired by index alone, so each label array in PaintPictureStatus must list
// its labels in the order given beside CLines.
void PaintLines(const CLineLabels& labels, const CLines& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        PaintStatus(labels[i], lines[i].mText, lines[i].mColour);
}

// Indexed directly and not through TextOf, so callers mask the code with 3 to stay inside the
// array. Code 0 means no loss text.
const QString kLossTexts[4] = {QString(), QStringLiteral("BLACK"), QStringLiteral("FREEZE"),
                               QStringLiteral("MUTE")};

// Whether the input a source code names is locked; 2 is the scaler's input.
bool InputLocked(const CZeb4K& s, int source)
{
    const bool sdiLocked = s.mStatSDIInPresent != 0;
    const bool hdmiIn = s.mStatHDMIInConnected != 0;
    switch (source)
    {
    case 0:
        return sdiLocked;
    case 1:
        return hdmiIn;
    case 2:
        // The scaler has no lock of its own here; it is as good as the input it takes, 0 for SDI
        // and anything else for HDMI.
        return s.mStatScalerSource == 0 ? sdiLocked : hdmiIn;
    default:
        // An unknown source, such as code 3, counts as not locked, so its output is treated as not
        // fed.
        return false;
    }
}

CLines SdiInLines(const CZeb4K& s, const CPictureColours& colours)
{
    CLines lines;
    if (s.mStatSDIInPresent)
    {
        // The SDI input's interlaced code is 2. Raster 3 with this scan starts the line with
        // "1920x1080i", followed by the rate, with codes 3 to 5 named by fields.
        const bool interlaced = s.mStatSDIInScan == 2;
        lines[0].mText =
            TextOf(kRasters, s.mStatSDIInRaster) +
            TextOf({nullptr, "p", "i", "PsF"}, s.mStatSDIInScan, QStringLiteral("??")) +
            RateText(s.mStatSDIInRate, interlaced);
        lines[1].mText = SdiRateAndLevel(s.mStatSDIInLinkRate, s.mStatSDIInLevel);
        lines[2].mText = TextOf(kSdiInSamplings, s.mStatSDIInSampling, QStringLiteral("??"));
        lines[3].mText = TextOf({" 8 Bit", " 10 Bit", " 12 Bit", nullptr}, s.mStatSDIInBitDepth,
                                QStringLiteral("??"));
        Zeb4KPanel::Zeb4KGetHdrString(s.mStatSDIInColorimetry, s.mStatSDIInEOTF, &lines[5].mText,
                                      &lines[4].mText);
        // Audio has no combo to agree with, so it is plain blue, and state 0 is passed because
        // mute applies only to outputs.
        lines[6] = {AudioText(s.mStatSDIInAudioNonPCM, s.mStatSDIInAudioSupported,
                              s.mStatSDIInAudioUnsupported, s.mStatSDIInAudioDataType, 0, false),
                    kStatusBlue};
    }
    else
        lines[0].mText = QStringLiteral("Not Locked");
    lines[0].mColour = colours.mSdiInFormat;
    lines[1].mColour = colours.mSdiInLevel;
    lines[2].mColour = colours.mSdiInSampling;
    lines[3].mColour = colours.mSdiInDepth;
    lines[4].mColour = colours.mSdiInHdr;
    lines[5].mColour = colours.mSdiInHdrColorimetry;
    return lines;
}

// SDI Out 1's lines; a muted output without a locked source says so.
CLines SdiOutLines(const CZeb4K& s, const CPictureColours& colours, bool notFed)
{
    CLines lines;
    // Applies only to loss code 3, MUTE. With BLACK or FREEZE the format lines stay even though
    // the source is gone.
    if (s.mStatSDIOutLoss == 3 && notFed)
        lines[0].mText = QStringLiteral("No Input / Not Locked");
    else
    {
        // The SDI output's scan codes are one lower than the input's: 0 progressive, 1 interlaced,
        // 2 PsF.
        const bool interlaced = s.mStatSDIOutScan == 1;
        lines[0].mText = TextOf(kRasters, s.mStatSDIOutRaster) +
                         TextOf({"p", "i", "PsF"}, s.mStatSDIOutScan) +
                         RateText(s.mStatSDIOutRate, interlaced);
        lines[1].mText = SdiRateAndLevel(s.mStatSDIOutLinkRate, s.mStatSDIOutLevel);
        lines[2].mText = TextOf(kSamplings, s.mStatSDIOutSampling, kDashes);
        lines[3].mText =
            TextOf({" 8 Bit", " 10 Bit", " 12 Bit", " ??"}, s.mStatSDIOutBitDepth, kDashes);
        Zeb4KPanel::Zeb4KGetHdrString(s.mStatSDIOutColorimetry, s.mStatSDIOutEOTF, &lines[5].mText,
                                      &lines[4].mText);
        lines[6] = {AudioText(s.mStatSDIOutAudioNonPCM, s.mStatSDIOutAudioSupported,
                              s.mStatSDIOutAudioUnsupported, s.mStatSDIOutAudioDataType,
                              s.mStatSDIOutAudioState, true),
                    kStatusBlue};
    }
    // The output follows its source, so only a scaled picture has format settings to agree with; a
    // direct input gives blue.
    lines[0].mColour = s.mStatSDIOutSource == 2 ? colours.mScaler : kStatusBlue;
    // Mirrors the tab: only class 2, 3Gb/s, has a level, and its line is black; other link rates
    // are blue.
    lines[1].mColour = s.mStatSDIOutLinkRate == 2 ? kStatusBlack : kStatusBlue;
    lines[2].mColour = colours.mSdiOutSampling;
    lines[3].mColour = colours.mSdiOutDepth;
    lines[4].mColour = colours.mSdiOutHdr;
    lines[5].mColour = colours.mSdiOutHdrColorimetry;
    return lines;
}

void PaintHdmiInPicture(Ui_Zeb4KUi& ui, const CZeb4K& s, const CPictureColours& colours)
{
    const bool hdmiIn = s.mStatHDMIInConnected != 0;
    // Blue marks a detected value and black an absent input. The two HDR lines are the exception,
    // as they have combos and take their tab colours.
    const StatusColour blackOrBlue = hdmiIn ? kStatusBlue : kStatusBlack;
    QString texts[7];
    texts[0] = hdmiIn ? QStringLiteral("Connected") : QStringLiteral("Not Locked");
    if (hdmiIn)
    {
        // The input's scan code: 0 interlaced, 1 progressive.
        const bool interlaced = s.mStatHDMIInScan == 0;
        const QString rate = RateText(s.mStatHDMIInRate, interlaced);
        texts[1] = TextOf(kHdmiRasters, s.mStatHDMIInRaster) +
                   TextOf({"i", "p"}, s.mStatHDMIInScan, QStringLiteral("??")) +
                   (rate.isEmpty() ? QStringLiteral("??") : rate);
        // This order is the HDMI input's own: RGB is 1 and 4:2:0 is 4, so neither kSamplings nor
        // the HDMI output's list can replace it.
        texts[2] = TextOf(
            {"YCbCr 4:2:2 ", "RGB 4:4:4 ", "YCbCr 4:4:4 ", "XYZ 4:4:4 ", "YCbCr 4:2:0 ", "?? "},
            s.mStatHDMIInColorSpace, kDashes);
        texts[3] =
            TextOf({"24bpp", "30bpp", "36bpp", "42bpp", "??"}, s.mStatHDMIInBitsPerPixel, kDashes);
        Zeb4KPanel::Zeb4KGetHdrString(s.mStatHDMIInColorimetry, s.mStatHDMIInEOTF, &texts[5],
                                      &texts[4]);
        texts[6] = AudioText(s.mStatHDMIInAudioNonPCM, s.mStatHDMIInAudioSupported,
                             s.mStatHDMIInAudioUnsupported, s.mStatHDMIInAudioDataType, 0, false);
    }
    PaintStatusRows({
        {ui.mImageHDMIInHotplugStatLabel, texts[0], blackOrBlue},
        {ui.mImageHDMIInFormatStatLabel, texts[1], blackOrBlue},
        {ui.mImageHDMIInClrSpStatLabel, texts[2], blackOrBlue},
        {ui.mImageHDMIInBitDepthStatLabel, texts[3], blackOrBlue},
        {ui.mImageHDMIInHDRStatLabel, texts[4], colours.mHdmiInHdr},
        {ui.mImageHDMIInHDRColorimetryStatLabel, texts[5], colours.mHdmiInHdrColorimetry},
        {ui.mImageHDMIInPCMAudioStatLabel, texts[6], blackOrBlue},
    });
}

void PaintHdmiOutPicture(Ui_Zeb4KUi& ui, const CZeb4K& s, const CPictureColours& colours)
{
    const bool hdmiOut = s.mStatHDMIOutActive != 0;
    const bool notFed = !InputLocked(s, s.mStatHDMIOutSource);
    // Masked because the array is indexed directly. An inactive output clears this text again
    // below.
    QString loss = kLossTexts[s.mStatHDMIOutLoss & 3];
    QString texts[7];
    StatusColour blackOrBlue = kStatusBlue;
    // Any one of three conditions blanks the format lines: no genlock, no active output, or a
    // muted output whose source is not locked. A loss of BLACK or FREEZE alone leaves them.
    if (!s.mStatGenlockLocked || !hdmiOut || (s.mStatHDMIOutLoss == 3 && notFed))
    {
        texts[0] = QStringLiteral("Not Locked");
        // The loss text stays when only genlock or the source is missing, since the output is then
        // still active.
        if (!hdmiOut)
            loss.clear();
        blackOrBlue = kStatusBlack;
    }
    else
    {
        texts[0] = QStringLiteral("Connected");
        // The output's scan code: 0 progressive, 1 interlaced.
        const QString rate = RateText(s.mStatHDMIOutRate, s.mStatHDMIOutScan == 1);
        texts[1] = TextOf(kHdmiRasters, s.mStatHDMIOutRaster, QStringLiteral("??")) +
                   TextOf({"p", "i"}, s.mStatHDMIOutScan, QStringLiteral("??")) +
                   (rate.isEmpty() ? QStringLiteral("??") : rate);
        texts[2] = TextOf({"4:2:2 YCbCr ", "4:4:4 YCbCr ", "4:4:4 RGB ", "4:2:0 YCbCr "},
                          s.mStatHDMIOutColorSpace, kDashes);
        texts[3] = TextOf({"24bpp", "30bpp", "36bpp", "??"}, s.mStatHDMIOutBitsPerPixel, kDashes);
        Zeb4KPanel::Zeb4KGetHdrString(s.mStatHDMIOutColorimetry, s.mStatHDMIOutEOTF, &texts[5],
                                      &texts[4]);
        texts[6] = AudioText(s.mStatHDMIOutAudioNonPCM, s.mStatHDMIOutAudioSupported,
                             s.mStatHDMIOutAudioUnsupported, s.mStatHDMIOutAudioDataType,
                             s.mStatHDMIOutAudioState, true);
    }
    // Only the connection and audio lines follow blackOrBlue. The format line takes the scaler's
    // colour when the scaler is the source, as for SDI Out 1.
    PaintStatusRows({
        {ui.mImageHDMIOutLOSStatusLabel, loss},
        {ui.mImageHDMIOutHotplugStatLabel, texts[0], blackOrBlue},
        {ui.mImageHDMIOutFormatStatLabel, texts[1],
         s.mStatHDMIOutSource == 2 ? colours.mScaler : kStatusBlue},
        {ui.mImageHDMIOutClrSpStatLabel, texts[2], colours.mHdmiOutSampling},
        {ui.mImageHDMIOutBitDepthStatLabel, texts[3], colours.mHdmiOutDepth},
        {ui.mImageHDMIOutHDRStatLabel, texts[4], colours.mHdmiOutHdr},
        {ui.mImageHDMIOutHDRColorimetryStatLabel, texts[5], colours.mHdmiOutHdrColorimetry},
        {ui.mImageHDMIOutPCMAudioStatLabel, texts[6], blackOrBlue},
    });
}

// The reference input's format and rate; the rate codes above 10 name the
// high and low frame rates a reference may carry.
QString RefInFormat(int format, int rate)
{
    static const char* const kFormats[11] = {nullptr,      "525i",       "1280x720p",  "1920x1080i",
                                             "1920x1080p", "2048x1080p", "2048x1080i", "3840x2160p",
                                             "4096x2160p", "3840x2160p", "4096x2160p"};
    // Format 1 covers both standard-definition references, and the rate tells them apart: codes 2
    // and 4 leave "525i", any other code makes it "625i".
    QString formatText = format == 1 && rate != 2 && rate != 4
                             ? QStringLiteral("625i")
                             : TextOf(kFormats, format, QStringLiteral("?? "));
    const bool interlaced = format == 1 || format == 3 || format == 6;
    // A 1080-line interlaced reference at rate code 6 or 7 is renamed PsF. The interlaced flag
    // stays set, but RateText names these codes by frames anyway, as they lie outside 3 to 5.
    if ((rate == 6 || rate == 7) && format == 3)
        formatText = QStringLiteral("1920x1080PsF");
    static const char* const kHighAndLowRates[16] = {
        nullptr, nullptr, nullptr, nullptr, nullptr,  nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, "120",   "119.88", "15",    "14.01", "??"};
    // These codes bypass RateText and have their own table: format 4 with rate 12 reads
    // "1920x1080p119.88".
    if (rate >= 11)
        return formatText + TextOf(kHighAndLowRates, rate);
    return formatText + RateText(rate, interlaced);
}

void PaintPictureStatus(Ui_Zeb4KUi& ui, const CZeb4K& s, const CPictureColours& colours)
{
    // The three label arrays follow the order of CLines: format, level, sampling, depth, HDR,
    // colorimetry, audio.
    const CLineLabels sdiInLabels = {
        ui.mImageSDIInFormatStatLabel,  ui.mImageSDIInLevelBStatLabel,
        ui.mImageSDIInSampStrStatLabel, ui.mImageSDIInBitDepthStatLabel,
        ui.mImageSDIInHDRStatLabel,     ui.mImageSDIInHDRColorimetryStatLabel,
        ui.mImageSDIInPCMAudioStatLabel};
    const CLineLabels sdiOut1Labels = {
        ui.mImageSDIOut1FormatStatLabel,  ui.mImageSDIOut1LevelBStatLabel,
        ui.mImageSDIOut1SampStrStatLabel, ui.mImageSDIOut1BitDepthStatLabel,
        ui.mImageSDIOut1HDRStatLabel,     ui.mImageSDIOut1HDRColorimetryStatLabel,
        ui.mImageSDIOut1PCMAudioStatLabel};
    const CLineLabels sdiOut2Labels = {
        ui.mImageSDIOut2FormatStatLabel,  ui.mImageSDIOut2LevelBStatLabel,
        ui.mImageSDIOut2SampStrStatLabel, ui.mImageSDIOut2BitDepthStatLabel,
        ui.mImageSDIOut2HDRStatLabel,     ui.mImageSDIOut2HDRColorimetryStatLabel,
        ui.mImageSDIOut2PCMAudioStatLabel};
    // Kept in a variable because SDI Out 2 shows the same lines again when it loops the input
    // through.
    const CLines sdiIn = SdiInLines(s, colours);
    PaintLines(sdiInLabels, sdiIn);
    PaintHdmiInPicture(ui, s, colours);

    // SDI Out 1; SDI Out 2 carries the input looped through, or what SDI Out 1 carries.
    const bool sdiOutNotFed = !s.mStatGenlockLocked || !InputLocked(s, s.mStatSDIOutSource);
    const QString sdiOutLoss = kLossTexts[s.mStatSDIOutLoss & 3];
    const CLines sdiOut = SdiOutLines(s, colours, sdiOutNotFed);
    const bool loop = s.mStatSDIOut2Loop != 0;
    PaintLines(sdiOut1Labels, sdiOut);
    PaintLines(sdiOut2Labels, loop ? sdiIn : sdiOut);
    // In loop mode only the SDI input matters: nothing while it is present, "LOOP" when it is
    // gone. Otherwise SDI Out 2 repeats SDI Out 1's loss text, but only while that output is not
    // fed.
    const QString sdiOut2Loss = loop ? (s.mStatSDIInPresent ? QString() : QStringLiteral("LOOP"))
                                     : (sdiOutNotFed ? sdiOutLoss : QString());
    PaintHdmiOutPicture(ui, s, colours);

    // Fan alarm: an error outranks a missing fan.
    QString fan;
    // An empty text remains when the fan is detected and has no error, and painting it removes an
    // earlier alarm.
    if (s.mFanError)
        fan = QStringLiteral("SYSTEM FAN\nERROR!");
    else if (!s.mFanDetected)
        fan = QStringLiteral("SYSTEM FAN\nNOT DETECTED!");
    // Both codes must be set. Code 0 has no name in the format table, so half a report reads "No
    // Ref Signal".
    const bool reference = s.mStatRefRate != 0 && s.mStatRefFormat != 0;
    PaintStatusRows({
        {ui.mImageSDIOutLOSStatusLabel, sdiOutLoss},
        {ui.mImageSDIOut_2LOSStatusLabel, sdiOut2Loss},
        {ui.mImageRefInFormatStatLabel,
         reference ? RefInFormat(s.mStatRefFormat, s.mStatRefRate)
                   : QStringLiteral("No Ref Signal"),
         reference ? kStatusBlue : kStatusBlack},
        {ui.mImageFanStatLabel, fan, kStatusDarkRed},
    });
}
} // namespace

void Zeb4KPanel::UpdateStatusUi()
{
    // The block pointer can be null, and without a connection or an enabled configuration nothing
    // is repainted, so the labels keep what they last showed.
    CZeb4K* block = Block<CZeb4K>();
    if (!block || !ConfigEnabled() || !IsConnected())
        return;
    // Must come before any painting: it decodes the register cache into the block's fields, which
    // the painters then read through the const reference.
    block->ParseHardwareStatusRegisters(RegisterCache());
    const CZeb4K& s = *block;
    Ui_Zeb4KUi& ui = *mUi;
    // Made anew on each pass, so no colour from an earlier update can carry over into the picture.
    CPictureColours colours;
    PaintSystemStatus(ui, s);
    PaintSdiInStatus(ui, s, colours);
    PaintHdmiInStatus(ui, s, colours);
    // The scaler's painter returns its colour instead of writing it into the struct; without this
    // assignment scaled outputs would have a black format line.
    colours.mScaler = PaintScalerStatus(ui, s);
    PaintHdmiMetadataStatus(ui, s, colours);
    ShowLuminanceEdits(s, s.mStatOutHDMIHDRState, ui.mHDRHDMIMetaCombo->currentIndex());
    PaintSdiOutStatus(ui, s, colours);
    PaintHdmiOutStatus(ui, s, colours);
    // Runs last because it only reads the colours that the tab painters above have filled in.
    PaintPictureStatus(ui, s, colours);
}
