// The ZEB-4K panel's status display: once a second the register image is
// decoded into the tab labels, each coloured by whether it agrees with the
// control beside it, and then into the lines over the signal-flow picture,
// which take the colours of their tab labels.
#include "models/zeb4k/zeb4kpanel.h"

#include <QComboBox>
#include <QLabel>

#include <array>

#include "models/common/videotexts.h"
#include "models/zeb4k/zeb4kblock.h"
#include "ui_zeb4kui.h"
#include "widgets/statuslabel.h"

namespace
{
const QString kDashes = QStringLiteral("------");

// Colour codes as SetStatusColorRGB takes them.
constexpr int kDarkRed = 0;
constexpr int kBlue = 2;
constexpr int kBlack = 3;

// A text from a table; otherwise for codes outside it.
template <size_t N>
QString Pick(const std::array<const char*, N>& texts, int code, const QString& otherwise = kDashes)
{
    return code >= 0 && code < int(N) && texts[size_t(code)]
               ? QString::fromLatin1(texts[size_t(code)])
               : otherwise;
}

// The control beside a label offers "Auto" as entry 0: then the converter's
// state (ok) decides; another entry matches the value or not.
int AutoColour(int entry, bool ok, bool matches)
{
    if (entry == 0)
        return ok ? kBlue : kDarkRed;
    return matches ? kBlack : kDarkRed;
}

int PlainColour(bool matches)
{
    return matches ? kBlack : kDarkRed;
}

// The output overrides: "Auto" is the converter's own choice.
int OverrideColour(int entry, bool matches)
{
    return entry == 0 ? kBlue : PlainColour(matches);
}

// The HDMI output tab: nothing connected is nothing to compare.
int OutputColour(bool connected, int entry, bool shown, bool matches)
{
    if (!connected || !shown)
        return kBlack;
    return entry == 0 ? kBlue : PlainColour(matches);
}

void Paint(QLabel* label, const QString& text, int colour = -1)
{
    if (label->text() != text)
        label->setText(text);
    if (colour >= 0)
        SetStatusColorRGB(label, colour);
}

// An SDI sampling beside its combo (Auto, 4:2:2 YCbCr, 4:4:4 RGB, 4:4:4
// YCbCr): 4:2:0, which no entry offers, is black under a forced entry.
int SamplingColour(int entry, int sampling, bool ok)
{
    const int matchingEntry = sampling == 0 ? 1 : (sampling == 1 ? 3 : (sampling == 2 ? 2 : -1));
    return entry != 0 && sampling == 3 ? kBlack : AutoColour(entry, ok, entry == matchingEntry);
}

// An SDI RGB range beside its combo (Auto, SMPTE, Full), shown for an RGB
// picture only.
void PaintSdiRgbRange(QLabel* label, const QComboBox* combo, bool rgb, bool lock, int range)
{
    const int entry = combo->currentIndex();
    Paint(label, rgb ? Pick<2>({"SMPTE", "Full"}, range) : kDashes,
          rgb ? AutoColour(entry, lock, entry - 1 == range) : kBlack);
}

// An SDI bit depth beside its combo (Auto, 8, 10, 12 bit); its colour.
int PaintSdiBitDepth(QLabel* label, const QComboBox* combo, bool shown, bool lock, int depth)
{
    const int entry = combo->currentIndex();
    const int colour = AutoColour(entry, lock, entry == depth);
    Paint(label, shown ? Pick<4>({"8 Bit", "10 Bit", "12 Bit", nullptr}, depth) : kDashes, colour);
    return colour;
}

// A rate code's text; an interlaced picture names codes 3 to 5 by fields.
QString RateText(int code, bool interlaced)
{
    using namespace VideoTexts;
    const RateOf of = interlaced && code >= 3 && code <= 5 ? RateOf::kFields : RateOf::kFrames;
    return VideoTexts::RateText(code, k4kRateCodes, of, Rate4796::k4795);
}

const std::array<const char*, 7> kRasters = {"525",       "625",       "1280x720", "1920x1080",
                                             "2048x1080", "3840x2160", "4096x2160"};
const std::array<const char*, 7> kHdmiRasters = {"480",       "576",       "1280x720", "1920x1080",
                                                 "2048x1080", "3840x2160", "4096x2160"};

QString Sampling(int code)
{
    return Pick<4>({"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", nullptr}, code);
}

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
               Pick<4>({"??", "Level A", "Level B-DL", "Level B-DS"}, level, QStringLiteral("??"));
    case 3:
        return QStringLiteral("6Gb/s ");
    case 4:
        return QStringLiteral("12Gb/s ");
    default:
        return QStringLiteral("??");
    }
}

// One column's audio: the codec byte's fields and the flags beside them.
QString AudioText(int nonPcm, int supported, int unsupported, int dataType, int state, bool output)
{
    if (!nonPcm)
        return QStringLiteral("Audio: PCM");
    if (supported)
        return VideoTexts::NonPcmCodecText(dataType, unsupported,
                                           QStringLiteral("Audio: Unsup. Non-PCM"));
    return output && state == 3 ? QStringLiteral("Audio: Mute")
                                : QStringLiteral("Audio: Unsup. Non-PCM");
}

// The rate code's frame-rate entry, directly and for an interlaced picture.
int ScalerRateEntry(int code, bool interlaced)
{
    static const int kDirect[11] = {-1, 10, 9, 5, 4, 3, 2, 1, 8, 7, 6};
    static const int kInterlaced[11] = {-1, 10, 9, 10, 9, 8, 2, 1, 8, 7, 6};
    if (code < 1 || code > 10)
        return -1;
    return interlaced ? kInterlaced[code] : kDirect[code];
}
} // namespace

QString Zeb4KPanel::Zeb4KGetEOTFString(int eotf)
{
    return Pick<4>({"SDR", nullptr, "PQ", "HLG"}, eotf, QStringLiteral("Unk"));
}

QString Zeb4KPanel::Zeb4KGetColorimetryString(int color)
{
    return Pick<7>({nullptr, nullptr, "BT.601", "BT.709", "BT.2020", nullptr, "ICtCp"}, color,
                   QStringLiteral("Unk"));
}

QString Zeb4KPanel::Zeb4KGetHDMIMetaDataString(int metadata, int hdrState)
{
    if (hdrState == CZeb4K::kStatOutHDMIHDRState_Off)
        return kDashes;
    return Pick<6>({nullptr, "BT.709", "BT.2020", "DCI-P3", nullptr, "HDMI In"}, metadata);
}

void Zeb4KPanel::Zeb4KGetHdrString(int color, int eotf, QString* colorString, QString* eotfString)
{
    if (eotfString)
        *eotfString = Zeb4KGetEOTFString(eotf);
    if (colorString)
        *colorString = QStringLiteral(" / ") + Zeb4KGetColorimetryString(color);
}

bool Zeb4KPanel::Zeb4KIsHDROn(int eotf)
{
    return eotf == CZeb4K::kStatEOTF_PQ || eotf == CZeb4K::kStatEOTF_HLG;
}

void Zeb4KPanel::UpdateStatusUi()
{
    CZeb4K* block = Block<CZeb4K>();
    if (!block || !ConfigEnabled() || !IsConnected())
        return;
    block->ParseHardwareStatusRegisters(RegisterCache());
    const CZeb4K& s = *block;
    Ui_Zeb4KUi& ui = *mUi;

    const bool lock = s.mStatGenlockLocked != 0;
    const bool sdiLocked = s.mStatSDIInPresent != 0;
    const bool hdmiIn = s.mStatHDMIInConnected != 0;
    const bool hdmiOut = s.mStatHDMIOutActive != 0;

    // ---------------- System
    const int genlockEntry = ui.mSystemGenlockCombo->currentIndex();
    Paint(
        ui.mSystemGenlockStatusLabel,
        lock ? Pick<5>({nullptr, "SDI In", "HDMI In", "Ext. Ref", "Free Run"}, s.mStatGenlockSource)
             : kDashes,
        AutoColour(genlockEntry, lock, genlockEntry == s.mStatGenlockSource));
    const int fracEntry = ui.mSystemIntFracCombo->currentIndex();
    Paint(ui.mSystemIntFracStatusLabel,
          lock ? Pick<4>({"Off", "Fractional", "Integer", nullptr}, s.mStatGenlockRateFamily)
               : kDashes,
          AutoColour(fracEntry, lock, fracEntry == s.mStatGenlockRateFamily));
    Paint(ui.mSystemScreenSaverStatusLabel,
          Pick<3>({"Off", "System Name", "Vyr Logo"}, s.mScreenSaverControlScreenSaver));
    Paint(ui.mSystemScreenSaverTimeoutStatusLabel,
          Pick<6>({"Never", "30 sec", "1 min", "5 min", "10 min", "30 min"},
                  s.mScreenSaverControlTimeout));
    const int intensity = s.mScreenSaverControlDisplayIntensity;
    Paint(ui.mSystemDisplayIntensityStatusLabel,
          intensity >= 0 && intensity <= 7 ? QString::number(intensity + 1) : kDashes);

    // ---------------- SDI In
    const int sdiColourSpace = SamplingColour(ui.mSDIInColorSpaceComboBox->currentIndex(),
                                              s.mStatSDIInSampling, sdiLocked);
    Paint(ui.mSDIInColorSpaceStatusLabel, sdiLocked ? Sampling(s.mStatSDIInSampling) : kDashes,
          sdiColourSpace);
    PaintSdiRgbRange(ui.mSDIInRGBRangeStatusLabel, ui.mSDIInRGBRangeComboBox,
                     sdiLocked && s.mStatSDIInSampling == 2, lock, s.mStatSDIInRGBRange);
    const int sdiDepthColour =
        PaintSdiBitDepth(ui.mSDIInBitDepthStatusLabel, ui.mSDIInBitDepthComboBox, sdiLocked, lock,
                         s.mStatSDIInBitDepth);
    int sdiLevelColour = 0;
    {
        const int entry = ui.mSDIIn3GBModeComboBox->currentIndex();
        const int level = s.mStatSDIInLevel;
        QString text = kDashes;
        if (sdiLocked && s.mStatSDIInLinkRate == 2)
            text = level == 3 ? QStringLiteral("Level B-DS ") + (s.mStatSDIInLink2
                                                                     ? QStringLiteral("Link 2")
                                                                     : QStringLiteral("Link 1"))
                              : Pick<3>({nullptr, "Level A", "Level B-DL"}, level);
        const bool matches =
            (level == 2 && entry == 1) || (level == 3 && (entry == 2 || entry == 3));
        sdiLevelColour = AutoColour(entry, lock, matches);
        Paint(ui.mSDIIn3gbModeStatusLabel, text, sdiLevelColour);
    }
    const int scanEntry = ui.mSDIInVideoFormatComboBox->currentIndex();
    const int sdiScanColour = AutoColour(scanEntry, lock, scanEntry == s.mStatSDIInScan);
    Paint(ui.mSDIInVideoFormatStatusLabel,
          sdiLocked ? Pick<4>({nullptr, "Progressive", "Interlaced", "PsF"}, s.mStatSDIInScan)
                    : kDashes,
          sdiScanColour);
    const auto audioRows = [&](QLabel* src, QLabel* nonPcm, QLabel* unsupported, bool present,
                               int nonPcmBit, int state, int off, int supported)
    {
        Paint(src,
              present && !nonPcmBit ? (state == 2 ? QStringLiteral("On") : QStringLiteral("Off"))
                                    : kDashes,
              kBlack);
        Paint(nonPcm, present && nonPcmBit ? (off ? QStringLiteral("Off") : QStringLiteral("On"))
                                           : kDashes);
        QString text = kDashes;
        if (present && nonPcmBit && !off && !supported)
            text = state == 3 ? QStringLiteral("Mute") : QStringLiteral("Pass");
        Paint(unsupported, text);
    };
    audioRows(ui.mSDIInAudioSRCStatusLabel, ui.mSDIInAudioNonPCMProcessingStatusLabel,
              ui.mSDIInAudioUnsupportedNonPCMProcessingStatusLabel, sdiLocked,
              s.mStatSDIInAudioNonPCM, s.mStatSDIInAudioState, s.mStatSDIInAudioNonPCMOff,
              s.mStatSDIInAudioSupported);
    // Transfer and colorimetry rows of the two inputs.
    const auto transferRow = [&](QLabel* label, QComboBox* combo, bool present, int eotf)
    {
        const int entry = combo->currentIndex();
        const int matchingEntry = eotf == 0 ? 1 : (eotf == 2 ? 2 : (eotf == 3 ? 3 : -1));
        const int colour = AutoColour(entry, lock, entry == matchingEntry);
        Paint(label, present ? Pick<4>({"SDR", "UNK", "PQ", "HLG"}, eotf) : kDashes, colour);
        return colour;
    };
    const auto colorimetryRow = [&](QLabel* label, QComboBox* combo, bool present, int color)
    {
        const int entry = combo->currentIndex();
        const int matchingEntry = color == 3 ? 1 : (color == 4 ? 2 : -1);
        const int colour = AutoColour(entry, lock, entry == matchingEntry);
        Paint(label,
              present ? (color == 3   ? QStringLiteral("BT.709")
                         : color == 4 ? QStringLiteral("BT.2020")
                                      : QStringLiteral("UNK"))
                      : kDashes,
              colour);
        return colour;
    };
    const int sdiHdrColour = transferRow(ui.mSDIInTransferStatusLabel, ui.mSDIInTransferCombo,
                                         sdiLocked, s.mStatSDIInEOTF);
    const int sdiHdrColorimetryColour =
        colorimetryRow(ui.mSDIInColorimetryStatusLabel, ui.mSDIInColorimetryCombo, sdiLocked,
                       s.mStatSDIInColorimetry);

    // ---------------- HDMI In
    {
        const int entry = ui.mHDMIInRGBRangeComboBox->currentIndex();
        Paint(ui.mHDMIInRGBRangeStatusLabel,
              hdmiIn && s.mStatHDMIInColorSpace == 1
                  ? Pick<2>({"SMPTE", "Full"}, s.mStatHDMIInRGBRange)
                  : kDashes,
              AutoColour(entry, lock, entry - 1 == s.mStatHDMIInRGBRange));
    }
    audioRows(ui.mHDMIInAudioSRCStatusLabel, ui.mHDMIInAudioNonPCMProcessingStatusLabel,
              ui.mHDMIInAudioUnsupportedNonPCMProcessingStatusLabel, hdmiIn,
              s.mStatHDMIInAudioNonPCM, s.mStatHDMIInAudioState, s.mStatHDMIInAudioNonPCMOff,
              s.mStatHDMIInAudioSupported);
    const int hdmiHdrColour = transferRow(ui.mHDMIInTransferStatusLabel, ui.mHDMIInTransferCombo,
                                          hdmiIn, s.mStatHDMIInEOTF);
    const int hdmiHdrColorimetryColour =
        colorimetryRow(ui.mHDMIInColorimetryStatusLabel, ui.mHDMIInColorimetryCombo, hdmiIn,
                       s.mStatHDMIInColorimetry);

    // ---------------- Scaler
    int scalerColour = kBlue;
    {
        bool mismatch = false;
        const int sourceEntry = ui.mScalerSourceCombo->currentIndex();
        const bool sourceMatches = sourceEntry == s.mStatScalerSource;
        mismatch |= !sourceMatches;
        Paint(ui.mScalerSourceStatusLabel, Pick<2>({"SDI In", "HDMI In"}, s.mStatScalerSource),
              PlainColour(sourceMatches));

        const int format = s.mStatScalerFormat;
        const int formatEntry = ui.mScalerOutputCombobox->currentIndex();
        const bool formatMatches = formatEntry + 2 == format;
        mismatch |= formatEntry != 0 && !formatMatches;
        Paint(ui.mScalerOutputStatusLabel,
              Pick<9>({nullptr, "525i", "625i", "1280x720p", "1920x1080i", "1920x1080p",
                       "2048x1080p", "3840x2160p", "4096x2160p"},
                      format),
              AutoColour(formatEntry, lock, formatMatches));

        const bool interlaced = format == 1 || format == 2 || format == 4;
        const int rateEntry = ui.mScalerFrameRateComboBox->currentIndex();
        const bool rateMatches =
            rateEntry == ScalerRateEntry(s.mStatScalerRate, false) ||
            (interlaced && rateEntry == ScalerRateEntry(s.mStatScalerRate, true));
        mismatch |= rateEntry != 0 && !rateMatches;
        const QString rate = RateText(s.mStatScalerRate, interlaced);
        Paint(ui.mScalerFrameRateStatusLabel, rate.isEmpty() ? kDashes : rate,
              AutoColour(rateEntry, lock, rateMatches));
        for (QLabel* label : {ui.mScalerUpConvertStatusLabel, ui.mScalerDownConvStatusLabel,
                              ui.mScalerAspectStatusLabel})
            Paint(label, kDashes);
        if (mismatch)
            scalerColour = kDarkRed;
        else if (formatEntry != 0 || rateEntry != 0)
            scalerColour = kBlack;
    }

    // ---------------- HDMI Metadata
    const int hdmiOutHdrEntry = ui.mHDRHDMISDRHDRCombo->currentIndex();
    const int eotfOut = s.mStatHDMIOutEOTF;
    const int hdmiOutHdrColour = OverrideColour(
        hdmiOutHdrEntry,
        hdmiOutHdrEntry == (eotfOut == 0 ? 1 : (eotfOut == 2 || eotfOut == 3 ? eotfOut : -1)));
    Paint(ui.mHDRHDMISDRHDRStatusLabel, Zeb4KGetEOTFString(eotfOut), hdmiOutHdrColour);
    const int hdmiOutColorEntry = ui.mHDRHDMIColorimetryCombo->currentIndex();
    const int hdmiOutColorimetryColour =
        OverrideColour(hdmiOutColorEntry, hdmiOutColorEntry + 2 == s.mStatHDMIOutColorimetry);
    Paint(ui.mHDRHDMIColorimetryStatusLabel, Zeb4KGetColorimetryString(s.mStatHDMIOutColorimetry),
          hdmiOutColorimetryColour);
    const int metaEntry = ui.mHDRHDMIMetaCombo->currentIndex();
    Paint(ui.mHDRHDMIMetaStatusLabel,
          Zeb4KGetHDMIMetaDataString(s.mStatOutHDMIMetadata, s.mStatOutHDMIHDRState),
          OverrideColour(metaEntry, metaEntry == s.mStatOutHDMIMetadata));
    {
        const bool infoFrame = hdmiIn && s.mStatHDMIInHDRInfoFrame;
        Paint(ui.mHDRHDMIInInfoFrameDetectedText,
              infoFrame ? QStringLiteral("YES") : QStringLiteral("NO"),
              infoFrame ? kBlue : kDarkRed);
        const auto chromaticity = [](int value)
        { return QString::number(value / 50000.0, 'f', 5); };
        const auto light = [](int value) { return QString::number(value, 'g', 5); };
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
        for (const auto& [label, text] : values)
        {
            if (infoFrame)
                Paint(label, text, kBlue);
            else
                Paint(label, hdmiIn ? QStringLiteral("-----") : QStringLiteral("----"), kBlack);
        }
    }
    ShowLuminanceEdits(s, s.mStatOutHDMIHDRState, metaEntry);

    // ---------------- SDI Out
    {
        const int entry = ui.mSDIOutSourceCombo->currentIndex();
        Paint(ui.mSDIOutSourceStatusLabel,
              lock ? Pick<4>({"SDI In", "HDMI In", "Scaler", nullptr}, s.mStatSDIOutSource)
                   : kDashes,
              PlainColour(entry == s.mStatSDIOutSource));
    }
    {
        const int entry = ui.mSDIOut3GBCombo->currentIndex();
        const int level = s.mStatSDIOutLevel;
        QString text = kDashes;
        if (lock && s.mStatSDIOutLinkRate == 2)
            text = Pick<4>({nullptr, "Level A", "Level B", "Level B"}, level);
        Paint(
            ui.mSDIOut3GBModeStatusLabel, text,
            PlainColour((level == 1 && entry == 0) || ((level == 2 || level == 3) && entry == 1)));
    }
    {
        const int entry = ui.mSDIOutHDMIAudioCombo->currentIndex();
        Paint(ui.mSDIOutHDMIAudioStatusLabel,
              lock ? Pick<3>({nullptr, "Ch 1-8", "Ch 9-16"}, s.mStatSDIOutHDMIAudio) : kDashes,
              PlainColour(entry + 1 == s.mStatSDIOutHDMIAudio));
    }
    const int sdiOutColourSpace =
        SamplingColour(ui.mSDIOutColorSpaceCombo->currentIndex(), s.mStatSDIOutSampling, lock);
    Paint(ui.mSDIOutColorSpaceStatusLabel,
          lock ? Pick<4>({"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", "4:2:0 YCbCr"},
                         s.mStatSDIOutSampling)
               : kDashes,
          sdiOutColourSpace);
    PaintSdiRgbRange(ui.mSDIOutRGBRangeStatusLabel, ui.mSDIOutRGBRangeCombo,
                     lock && s.mStatSDIOutSampling == 2, lock, s.mStatSDIOutRGBRange);
    const int sdiOutDepthColour = PaintSdiBitDepth(
        ui.mSDIOutBitDepthStatusLabel, ui.mSDIOutBitDepthCombo, lock, lock, s.mStatSDIOutBitDepth);
    Paint(ui.mSDIOutPadCropStatusLabel,
          lock ? Pick<4>({"Off", "Pad", "Crop", nullptr}, s.mStatSDIOutPadCrop) : kDashes,
          PlainColour(ui.mSDIOutPadCropCombo->currentIndex() == s.mStatSDIOutPadCrop));
    Paint(ui.mSDIOutLossStatusLabel, Pick<3>({"Black", "Freeze", "Mute"}, s.mInSystemLossOfSignal),
          PlainColour(ui.mSDIOutLossCombo->currentIndex() == s.mInSystemLossOfSignal));
    const int sdiOutEotf = s.mStatSDIOutEOTF;
    const int sdiOutTransferEntry = ui.mSDIOutTransferCombo->currentIndex();
    const int sdiOutHdrColour = OverrideColour(
        sdiOutTransferEntry,
        sdiOutTransferEntry ==
            (sdiOutEotf == 0 ? 1 : (sdiOutEotf == 2 || sdiOutEotf == 3 ? sdiOutEotf : -1)));
    Paint(ui.mSDIOutTransferStatusLabel, Zeb4KGetEOTFString(sdiOutEotf), sdiOutHdrColour);
    const int sdiOutColorEntry = ui.mSDIOutColorimetryCombo->currentIndex();
    const int sdiOutColorimetryColour =
        OverrideColour(sdiOutColorEntry, sdiOutColorEntry + 2 == s.mStatSDIOutColorimetry);
    Paint(ui.mSDIOutColorimetryStatusLabel, Zeb4KGetColorimetryString(s.mStatSDIOutColorimetry),
          sdiOutColorimetryColour);

    // ---------------- HDMI Out
    const auto outRow = [&](QLabel* label, QComboBox* combo, const QString& text, int matchingEntry)
    {
        const int entry = combo->currentIndex();
        const int colour = OutputColour(hdmiOut, entry, text != kDashes, entry == matchingEntry);
        Paint(label, hdmiOut ? text : kDashes, colour);
        return colour;
    };
    {
        const int entry = ui.mHDMIOutSourceCombo->currentIndex();
        Paint(ui.mHDMIOutSourceStatusLabel,
              hdmiOut ? Pick<4>({"SDI In", "HDMI In", "Scaler", nullptr}, s.mStatHDMIOutSource)
                      : kDashes,
              hdmiOut && entry != s.mStatHDMIOutSource ? kDarkRed : kBlack);
        const int audioEntry = ui.mHDMIOutSDIAudioCombo->currentIndex();
        Paint(ui.mHDMIOutSDIAudioStatusLabel,
              hdmiOut ? Pick<3>({nullptr, "Ch 1-8", "Ch 9-16"}, s.mStatHDMIOutSDIAudio) : kDashes,
              hdmiOut && audioEntry + 1 != s.mStatHDMIOutSDIAudio ? kDarkRed : kBlack);
    }
    outRow(ui.mHDMIOutPadCropStatusLabel, ui.mHDMIOutPadCropCombo,
           Pick<4>({"Off", "Pad", "Crop", nullptr}, s.mStatHDMIOutPadCrop),
           s.mStatHDMIOutPadCrop + 1);
    outRow(ui.mHDMIOutAudChanCountStatusLabel, ui.mHDMIOutAudioChanCountCombo,
           Pick<2>({"2 Ch", "8 Ch"}, s.mStatHDMIOutAudioChannels), s.mStatHDMIOutAudioChannels + 1);
    outRow(ui.mHDMIOutHDMIDVIStatusLabel, ui.mHDMIOuthdmiDVICombo,
           s.mStatHDMIOutHDMIMode ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
           s.mStatHDMIOutHDMIMode ? 1 : 2);
    {
        // The version bit is compared even while DVI is shown.
        const int entry = ui.mHDMIOut14_20Combo->currentIndex();
        const QString text = s.mStatHDMIOutHDMIMode
                                 ? Pick<2>({"HDMI 1.4", "HDMI 2.0"}, s.mStatHDMIOutVersion)
                                 : kDashes;
        Paint(ui.mHDMIOut14_20StatusLabel, hdmiOut ? text : kDashes,
              OutputColour(hdmiOut, entry, true, entry == s.mStatHDMIOutVersion + 1));
    }
    const int hdmiOutColourSpace =
        outRow(ui.mHDMIOutColorSpaceStatusLabel, ui.mHDMIOutColorSpaceCombo,
               Pick<4>({"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", "4:2:0 YCbCr"},
                       s.mStatHDMIOutColorSpace),
               std::array<int, 4>{1, 3, 2, 4}[size_t(s.mStatHDMIOutColorSpace & 3)]);
    {
        const int entry = ui.mHDMIOutRGBRangeCombo->currentIndex();
        Paint(ui.mHDMIOutRGBRangeStatusLabel,
              hdmiOut && s.mStatHDMIOutColorSpace == 2
                  ? Pick<2>({"SMPTE", "Full"}, s.mStatHDMIOutRGBRange)
                  : kDashes,
              OutputColour(hdmiOut, entry, true, entry == s.mStatHDMIOutRGBRange + 1));
    }
    const int hdmiOutDepthColour =
        outRow(ui.mHDMIOutBitDepthStatusLabel, ui.mHDMIOutBitDepthCombo,
               Pick<4>({"24bpp", "30bpp", "36bpp", nullptr}, s.mStatHDMIOutBitsPerPixel),
               s.mStatHDMIOutBitsPerPixel + 1);

    // ---------------- the picture
    CPictureColours colours;
    colours.mSdiInFormat = sdiScanColour;
    colours.mSdiInLevel = sdiLevelColour;
    colours.mSdiInSampling = sdiColourSpace;
    colours.mSdiInDepth = sdiDepthColour;
    colours.mSdiInHdr = sdiHdrColour;
    colours.mSdiInHdrColorimetry = sdiHdrColorimetryColour;
    colours.mHdmiInHdr = hdmiHdrColour;
    colours.mHdmiInHdrColorimetry = hdmiHdrColorimetryColour;
    colours.mScaler = scalerColour;
    colours.mSdiOutSampling = sdiOutColourSpace;
    colours.mSdiOutDepth = sdiOutDepthColour;
    colours.mSdiOutHdr = sdiOutHdrColour;
    colours.mSdiOutHdrColorimetry = sdiOutColorimetryColour;
    colours.mHdmiOutSampling = hdmiOutColourSpace;
    colours.mHdmiOutDepth = hdmiOutDepthColour;
    colours.mHdmiOutHdr = hdmiOutHdrColour;
    colours.mHdmiOutHdrColorimetry = hdmiOutColorimetryColour;
    UpdatePictureStatus(s, colours);
}

void Zeb4KPanel::UpdatePictureStatus(const CZeb4K& s, const CPictureColours& colours)
{
    Ui_Zeb4KUi& ui = *mUi;
    const bool lock = s.mStatGenlockLocked != 0;
    const bool sdiLocked = s.mStatSDIInPresent != 0;
    const bool hdmiIn = s.mStatHDMIInConnected != 0;
    const bool hdmiOut = s.mStatHDMIOutActive != 0;
    const auto inputLocked = [&](int source)
    {
        switch (source)
        {
        case 0:
            return sdiLocked;
        case 1:
            return hdmiIn;
        case 2:
            return s.mStatScalerSource == 0 ? sdiLocked : hdmiIn;
        default:
            return false;
        }
    };
    const QString lossTexts[4] = {QString(), QStringLiteral("BLACK"), QStringLiteral("FREEZE"),
                                  QStringLiteral("MUTE")};

    // SDI In.
    struct CLine
    {
        QString mText;
        int mColour;
    };
    CLine sdiIn[7];
    if (sdiLocked)
    {
        const bool interlaced = s.mStatSDIInScan == 2;
        const QString scan =
            Pick<4>({nullptr, "p", "i", "PsF"}, s.mStatSDIInScan, QStringLiteral("??"));
        sdiIn[0].mText = Pick<7>(kRasters, s.mStatSDIInRaster, QString()) + scan +
                         RateText(s.mStatSDIInRate, interlaced);
        sdiIn[1].mText = SdiRateAndLevel(s.mStatSDIInLinkRate, s.mStatSDIInLevel);
        sdiIn[2].mText = Pick<4>({"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", nullptr},
                                 s.mStatSDIInSampling, QStringLiteral("??"));
        sdiIn[3].mText = Pick<4>({" 8 Bit", " 10 Bit", " 12 Bit", nullptr}, s.mStatSDIInBitDepth,
                                 QStringLiteral("??"));
        Zeb4KGetHdrString(s.mStatSDIInColorimetry, s.mStatSDIInEOTF, &sdiIn[5].mText,
                          &sdiIn[4].mText);
        sdiIn[6].mText =
            AudioText(s.mStatSDIInAudioNonPCM, s.mStatSDIInAudioSupported,
                      s.mStatSDIInAudioUnsupported, s.mStatSDIInAudioDataType, 0, false);
        sdiIn[6].mColour = kBlue;
    }
    else
    {
        sdiIn[0].mText = QStringLiteral("Not Locked");
        sdiIn[6].mColour = kBlack;
    }
    sdiIn[0].mColour = colours.mSdiInFormat;
    sdiIn[1].mColour = colours.mSdiInLevel;
    sdiIn[2].mColour = colours.mSdiInSampling;
    sdiIn[3].mColour = colours.mSdiInDepth;
    sdiIn[4].mColour = colours.mSdiInHdr;
    sdiIn[5].mColour = colours.mSdiInHdrColorimetry;
    QLabel* const sdiInLabels[7] = {
        ui.mImageSDIInFormatStatLabel,  ui.mImageSDIInLevelBStatLabel,
        ui.mImageSDIInSampStrStatLabel, ui.mImageSDIInBitDepthStatLabel,
        ui.mImageSDIInHDRStatLabel,     ui.mImageSDIInHDRColorimetryStatLabel,
        ui.mImageSDIInPCMAudioStatLabel};
    for (int i = 0; i < 7; ++i)
        Paint(sdiInLabels[i], sdiIn[i].mText, sdiIn[i].mColour);

    // HDMI In.
    {
        const int blackOrBlue = hdmiIn ? kBlue : kBlack;
        QString texts[7];
        if (hdmiIn)
        {
            texts[0] = QStringLiteral("Connected");
            const bool interlaced = s.mStatHDMIInScan == 0;
            const QString scan = Pick<2>({"i", "p"}, s.mStatHDMIInScan, QStringLiteral("??"));
            const QString rate = RateText(s.mStatHDMIInRate, interlaced);
            texts[1] = Pick<7>(kHdmiRasters, s.mStatHDMIInRaster, QString()) + scan +
                       (rate.isEmpty() ? QStringLiteral("??") : rate);
            texts[2] = Pick<6>(
                {"YCbCr 4:2:2 ", "RGB 4:4:4 ", "YCbCr 4:4:4 ", "XYZ 4:4:4 ", "YCbCr 4:2:0 ", "?? "},
                s.mStatHDMIInColorSpace);
            texts[3] =
                Pick<5>({"24bpp", "30bpp", "36bpp", "42bpp", "??"}, s.mStatHDMIInBitsPerPixel);
            Zeb4KGetHdrString(s.mStatHDMIInColorimetry, s.mStatHDMIInEOTF, &texts[5], &texts[4]);
            texts[6] =
                AudioText(s.mStatHDMIInAudioNonPCM, s.mStatHDMIInAudioSupported,
                          s.mStatHDMIInAudioUnsupported, s.mStatHDMIInAudioDataType, 0, false);
        }
        else
            texts[0] = QStringLiteral("Not Locked");
        Paint(ui.mImageHDMIInHotplugStatLabel, texts[0], blackOrBlue);
        Paint(ui.mImageHDMIInFormatStatLabel, texts[1], blackOrBlue);
        Paint(ui.mImageHDMIInClrSpStatLabel, texts[2], blackOrBlue);
        Paint(ui.mImageHDMIInBitDepthStatLabel, texts[3], blackOrBlue);
        Paint(ui.mImageHDMIInHDRStatLabel, texts[4], colours.mHdmiInHdr);
        Paint(ui.mImageHDMIInHDRColorimetryStatLabel, texts[5], colours.mHdmiInHdrColorimetry);
        Paint(ui.mImageHDMIInPCMAudioStatLabel, texts[6], blackOrBlue);
    }

    // SDI Out 1.
    const bool sdiOutNotFed = !lock || !inputLocked(s.mStatSDIOutSource);
    CLine sdiOut[7];
    QString sdiOutLoss;
    if (s.mStatSDIOutLoss == 3 && sdiOutNotFed)
    {
        sdiOutLoss = lossTexts[3];
        sdiOut[0].mText = QStringLiteral("No Input / Not Locked");
        sdiOut[6].mColour = kBlack;
    }
    else
    {
        sdiOutLoss = lossTexts[s.mStatSDIOutLoss & 3];
        const bool interlaced = s.mStatSDIOutScan == 1;
        sdiOut[0].mText = Pick<7>(kRasters, s.mStatSDIOutRaster, QString()) +
                          Pick<3>({"p", "i", "PsF"}, s.mStatSDIOutScan, QString()) +
                          RateText(s.mStatSDIOutRate, interlaced);
        sdiOut[1].mText = SdiRateAndLevel(s.mStatSDIOutLinkRate, s.mStatSDIOutLevel);
        sdiOut[2].mText = Pick<4>({"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB", "4:2:0 YCbCr"},
                                  s.mStatSDIOutSampling);
        sdiOut[3].mText = Pick<4>({" 8 Bit", " 10 Bit", " 12 Bit", " ??"}, s.mStatSDIOutBitDepth);
        Zeb4KGetHdrString(s.mStatSDIOutColorimetry, s.mStatSDIOutEOTF, &sdiOut[5].mText,
                          &sdiOut[4].mText);
        sdiOut[6].mText = AudioText(s.mStatSDIOutAudioNonPCM, s.mStatSDIOutAudioSupported,
                                    s.mStatSDIOutAudioUnsupported, s.mStatSDIOutAudioDataType,
                                    s.mStatSDIOutAudioState, true);
        sdiOut[6].mColour = kBlue;
    }
    sdiOut[0].mColour = s.mStatSDIOutSource == 2 ? colours.mScaler : kBlue;
    sdiOut[1].mColour = s.mStatSDIOutLinkRate == 2 ? kBlack : kBlue;
    sdiOut[2].mColour = colours.mSdiOutSampling;
    sdiOut[3].mColour = colours.mSdiOutDepth;
    sdiOut[4].mColour = colours.mSdiOutHdr;
    sdiOut[5].mColour = colours.mSdiOutHdrColorimetry;
    Paint(ui.mImageSDIOutLOSStatusLabel, sdiOutLoss);
    QLabel* const sdiOut1Labels[7] = {
        ui.mImageSDIOut1FormatStatLabel,  ui.mImageSDIOut1LevelBStatLabel,
        ui.mImageSDIOut1SampStrStatLabel, ui.mImageSDIOut1BitDepthStatLabel,
        ui.mImageSDIOut1HDRStatLabel,     ui.mImageSDIOut1HDRColorimetryStatLabel,
        ui.mImageSDIOut1PCMAudioStatLabel};
    for (int i = 0; i < 7; ++i)
        Paint(sdiOut1Labels[i], sdiOut[i].mText, sdiOut[i].mColour);

    // SDI Out 2: the input looped through, or what SDI Out 1 carries.
    QLabel* const sdiOut2Labels[7] = {
        ui.mImageSDIOut2FormatStatLabel,  ui.mImageSDIOut2LevelBStatLabel,
        ui.mImageSDIOut2SampStrStatLabel, ui.mImageSDIOut2BitDepthStatLabel,
        ui.mImageSDIOut2HDRStatLabel,     ui.mImageSDIOut2HDRColorimetryStatLabel,
        ui.mImageSDIOut2PCMAudioStatLabel};
    const bool loop = s.mStatSDIOut2Loop != 0;
    const CLine* copied = loop ? sdiIn : sdiOut;
    for (int i = 0; i < 7; ++i)
        Paint(sdiOut2Labels[i], copied[i].mText, copied[i].mColour);
    if (loop)
        Paint(ui.mImageSDIOut_2LOSStatusLabel, sdiLocked ? QString() : QStringLiteral("LOOP"));
    else
        Paint(ui.mImageSDIOut_2LOSStatusLabel, sdiOutNotFed ? sdiOutLoss : QString());

    // HDMI Out.
    {
        const bool notFed = !inputLocked(s.mStatHDMIOutSource);
        QString hdmiLoss = lossTexts[s.mStatHDMIOutLoss & 3];
        QString texts[7];
        int blackOrBlue = kBlue;
        if (!lock || !hdmiOut || (s.mStatHDMIOutLoss == 3 && notFed))
        {
            texts[0] = QStringLiteral("Not Locked");
            if (!hdmiOut)
                hdmiLoss.clear();
            blackOrBlue = kBlack;
        }
        else
        {
            texts[0] = QStringLiteral("Connected");
            const bool interlaced = s.mStatHDMIOutScan == 1;
            const QString rate = RateText(s.mStatHDMIOutRate, interlaced);
            texts[1] = Pick<7>(kHdmiRasters, s.mStatHDMIOutRaster, QStringLiteral("??")) +
                       Pick<2>({"p", "i"}, s.mStatHDMIOutScan, QStringLiteral("??")) +
                       (rate.isEmpty() ? QStringLiteral("??") : rate);
            texts[2] = Pick<4>({"4:2:2 YCbCr ", "4:4:4 YCbCr ", "4:4:4 RGB ", "4:2:0 YCbCr "},
                               s.mStatHDMIOutColorSpace);
            texts[3] = Pick<4>({"24bpp", "30bpp", "36bpp", "??"}, s.mStatHDMIOutBitsPerPixel);
            Zeb4KGetHdrString(s.mStatHDMIOutColorimetry, s.mStatHDMIOutEOTF, &texts[5], &texts[4]);
            texts[6] = AudioText(s.mStatHDMIOutAudioNonPCM, s.mStatHDMIOutAudioSupported,
                                 s.mStatHDMIOutAudioUnsupported, s.mStatHDMIOutAudioDataType,
                                 s.mStatHDMIOutAudioState, true);
        }
        Paint(ui.mImageHDMIOutLOSStatusLabel, hdmiLoss);
        Paint(ui.mImageHDMIOutHotplugStatLabel, texts[0], blackOrBlue);
        Paint(ui.mImageHDMIOutFormatStatLabel, texts[1],
              s.mStatHDMIOutSource == 2 ? colours.mScaler : kBlue);
        Paint(ui.mImageHDMIOutClrSpStatLabel, texts[2], colours.mHdmiOutSampling);
        Paint(ui.mImageHDMIOutBitDepthStatLabel, texts[3], colours.mHdmiOutDepth);
        Paint(ui.mImageHDMIOutHDRStatLabel, texts[4], colours.mHdmiOutHdr);
        Paint(ui.mImageHDMIOutHDRColorimetryStatLabel, texts[5], colours.mHdmiOutHdrColorimetry);
        Paint(ui.mImageHDMIOutPCMAudioStatLabel, texts[6], blackOrBlue);
    }

    // Reference input.
    {
        const int rate = s.mStatRefRate;
        const int format = s.mStatRefFormat;
        if (rate != 0 && format != 0)
        {
            static const std::array<const char*, 11> kFormats = {
                nullptr,      "525i",       "1280x720p",  "1920x1080i", "1920x1080p", "2048x1080p",
                "2048x1080i", "3840x2160p", "4096x2160p", "3840x2160p", "4096x2160p"};
            QString formatText = format == 1 && rate != 2 && rate != 4
                                     ? QStringLiteral("625i")
                                     : Pick<11>(kFormats, format, QStringLiteral("?? "));
            const bool interlaced = format == 1 || format == 3 || format == 6;
            QString rateText;
            switch (rate)
            {
            case 6:
            case 7:
                if (format == 3)
                    formatText = QStringLiteral("1920x1080PsF");
                rateText = RateText(rate, false);
                break;
            case 11:
                rateText = QStringLiteral("120");
                break;
            case 12:
                rateText = QStringLiteral("119.88");
                break;
            case 13:
                rateText = QStringLiteral("15");
                break;
            case 14:
                rateText = QStringLiteral("14.01");
                break;
            case 15:
                rateText = QStringLiteral("??");
                break;
            default:
                rateText = RateText(rate, interlaced);
                break;
            }
            Paint(ui.mImageRefInFormatStatLabel, formatText + rateText, kBlue);
        }
        else
            Paint(ui.mImageRefInFormatStatLabel, QStringLiteral("No Ref Signal"), kBlack);
    }

    // Fan alarm: an error outranks a missing fan.
    QString fan;
    if (s.mFanError)
        fan = QStringLiteral("SYSTEM FAN\nERROR!");
    else if (!s.mFanDetected)
        fan = QStringLiteral("SYSTEM FAN\nNOT DETECTED!");
    Paint(ui.mImageFanStatLabel, fan, kDarkRed);
}
