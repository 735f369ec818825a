/*
 * Runs the panel shared by the two MUB converters, between their settings block and the form's
 * widgets. A derived panel hands over its widgets with SetForm, after which InitUi can connect the
 * combo boxes and fill two of them. A user's choice then goes through a slot and StoreAndWrite
 * into the block, and UpdateUi copies the block back into the boxes. UpdateStatusUi decodes the
 * cached registers and paints the labels, using the block to tell Auto settings from forced ones.
 * The MubTraits given to the constructor settle where the models differ.
 */
#include "models/mub/mubpanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QTabWidget>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/mub/mubblock.h"
#include "models/mub/mubstatus.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

namespace
{
// A list item: the text is translated when the item is added, and the number is the code the block
// stores.
struct CItem
{
    const char* mText;
    int mData;
};

// Standard items; the MUB3 adds four computer formats after WUXGA.
constexpr CItem kStandardItemsMub2[] = {{"Auto", 0},  {"Native", 1}, {"WUXGA", 9}, {"1080p", 3},
                                        {"1080i", 4}, {"720p", 2},   {"576p", 8},  {"480p", 6}};
// The order is the one on screen, not that of the codes: "1080p" is item 7 here and item 3 in the
// MUB2's list, but code 3 in both. Each code must also be among the choices of the block's field
// table.
constexpr CItem kStandardItemsMub3[] = {{"Auto", 0},    {"Native", 1}, {"WUXGA", 9}, {"UXGA", 10},
                                        {"WSXGA+", 11}, {"SXGA", 12},  {"XGA", 13},  {"1080p", 3},
                                        {"1080i", 4},   {"720p", 2},   {"576p", 8},  {"480p", 6}};
// Here too place and code differ: "VESA" is item 1 with code 15.
constexpr CItem kFrameRateItems[] = {{"Auto", 0}, {"VESA", 15},    {"24/23.98", 1},
                                     {"25", 2},   {"30/29.97", 3}, {"48/47.95", 4},
                                     {"50", 5},   {"60/59.94", 6}};

template <size_t N> void AppendItems(VyrComboBox* combo, const CItem (&items)[N])
{
    // insertItem stores the code under Qt::UserRole, where findData and itemData look for it
    // later. Items are added to what the box already holds, so a second run would list them twice.
    for (const CItem& item : items)
        combo->insertItem(combo->count(), QIcon(), WindowTr(item.mText), item.mData);
}
} // namespace

MubPanel::MubPanel(MainWindow& window, QWidget* container, const MubTraits& model)
    : ModelPanel(window, container), mModel(model)
{
}

// Must be called before InitUi, and after the form's setupUi, which creates the widgets these
// pointers name.
void MubPanel::SetForm(const Widgets& widgets, const CommonWidgets& common)
{
    mWidgets = widgets;
    mCommonForm = common;
}

// SetEnableState looks at the first entry to judge all ten, so these boxes must be enabled and
// disabled together.
std::array<VyrComboBox*, 10> MubPanel::Controls() const
{
    const Widgets& w = mWidgets;
    return {w.mVideoColorSpaceComboBox,   w.mVideoDeepColorComboBox, w.mVideoColorRangeComboBox,
            w.mVideoScalingComboBox,      w.mVideoSDFormatComboBox,  w.mVideoStandardComboBox,
            w.mVideoFrameRateComboBox,    w.mVideoProtocolComboBox,  w.mAudioHdmiChannelComboBox,
            w.mAudioAnalogChannelComboBox};
}

// The first label stands for the whole set in SetEnableState, so it must not be hidden on its own.
// The LED is left out because mLeds looks after it.
std::array<QLabel*, 24> MubPanel::StatusLabels() const
{
    const Widgets& w = mWidgets;
    return {w.mImageSdiInFormatLabel,       w.mImageSdiOutFormatLabel,
            w.mImageAudioRightStatusLabel,  w.mImageAudioLeftStatusLabel,
            w.mImageDviOutStandardLabel,    w.mImageDviOutRateLabel,
            w.mImageDviOutColorSpaceLabel,  w.mImageDviOutColorRangeLabel,
            w.mImageDviOutProtocolLabel,    w.mImageDviOutDeepColorLabel,
            w.mImageHdmiScaleLabel,         w.mImageHdmiSdFormatLabel,
            w.mImageHdmiOutAudioChLabel,    w.mImageHdmiGeometryLabel,
            w.mVideoHdmiChannelStatusLabel, w.mVideoAnalogChannelStatusLabel,
            w.mVideoSDFormatStatusLabel,    w.mVideoStandardStatusLabel,
            w.mVideoFrameRateStatusLabel,   w.mVideoProtocolStatusLabel,
            w.mVideoColorSpaceStatusLabel,  w.mVideoDeepColorStatusLabel,
            w.mVideoColorRangeStatusLabel,  w.mVideoScalingStatusLabel};
}

void MubPanel::InitUi()
{
    const Widgets& w = mWidgets;
    // Qt emits activated when the user picks an item, not on setCurrentIndex, so UpdateUi can
    // refill the boxes without writing the settings back to the converter.
    WireControls(this, qOverload<int>(&QComboBox::activated),
                 {
                     {w.mVideoColorSpaceComboBox, &MubPanel::MubSelectVideoOutFormat},
                     {w.mVideoDeepColorComboBox, &MubPanel::MubSelectVideoOutDeepColor},
                     {w.mVideoColorRangeComboBox, &MubPanel::MubSelectVideoOutColorRange},
                     {w.mVideoScalingComboBox, &MubPanel::MubSelectVideoOutScaling},
                     {w.mVideoSDFormatComboBox, &MubPanel::MubSelectVideoOutSDFormat},
                     {w.mVideoStandardComboBox, &MubPanel::MubSelectVideoOutStandard},
                     {w.mVideoFrameRateComboBox, &MubPanel::MubSelectVideoOutFrameRate},
                     {w.mVideoProtocolComboBox, &MubPanel::MubSelectVideoOutHDMIDVI},
                     {w.mAudioHdmiChannelComboBox, &MubPanel::MubSelectAudioOutHDMI},
                     {w.mAudioAnalogChannelComboBox, &MubPanel::MubSelectAudioOutAnalog},
                 });

    InitCommonUi(mCommonForm);
    mLeds.Add({w.mImageLedIconLabel});

    if (mModel.mMub3)
        AppendItems(w.mVideoStandardComboBox, kStandardItemsMub3);
    else
        AppendItems(w.mVideoStandardComboBox, kStandardItemsMub2);
    AppendItems(w.mVideoFrameRateComboBox, kFrameRateItems);
}

void MubPanel::UpdateUi()
{
    UpdateCommonPanes();

    // Refilled whenever a converter is connected, even from a block that
    // could not be read: the controls are disabled then.
    const CMubBlock* block = CurrentBlock();
    if (IsConnected() && block)
    {
        const Widgets& w = mWidgets;
        // In the boxes set without findData the item's index is the code itself, so the form must
        // list their items in code order: here Auto, 422 YCbCr, 444 RGB, 444 YCbCr for 0 to 3.
        w.mVideoColorSpaceComboBox->setCurrentIndex(block->mOutputVideoFormat);
        w.mVideoDeepColorComboBox->setCurrentIndex(block->mOutputVideoDeepColor);
        w.mVideoColorRangeComboBox->setCurrentIndex(block->mOutputVideoColorRange);
        // Turns the code into the item's place: 9 finds "WUXGA" at index 2. A code without an
        // item, such as 5, gives -1, which leaves the box with nothing selected.
        w.mVideoStandardComboBox->setCurrentIndex(
            w.mVideoStandardComboBox->findData(block->mOutputFormat, Qt::UserRole));
        w.mVideoProtocolComboBox->setCurrentIndex(block->mOutputVideoMode);
        w.mVideoFrameRateComboBox->setCurrentIndex(
            w.mVideoFrameRateComboBox->findData(block->mOutputFrameRate, Qt::UserRole));
        w.mVideoScalingComboBox->setCurrentIndex(block->mOutputScaling);
        w.mVideoSDFormatComboBox->setCurrentIndex(block->mOutputSDFormat);
        w.mAudioHdmiChannelComboBox->setCurrentIndex(block->mOutputHDMIAudioChannels);
        w.mAudioAnalogChannelComboBox->setCurrentIndex(block->mOutputAnalogAudio);
    }

    // One flag serves both arguments: the boxes are usable exactly when the status is shown.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    // The MUB converters have no switch that takes the panel offline.
    SetOfflineNoteHidden(true);
}

void MubPanel::SetEnableState(bool enable, bool show)
{
    const auto controls = Controls();
    if (controls[0]->isEnabled() != enable)
        for (VyrComboBox* combo : controls)
            combo->setEnabled(enable);
    mLeds.PutOutUnless(show);
    const auto labels = StatusLabels();
    // Acts only when the visibility has to change. Showing all labels on each call would bring
    // back the ones UpdateStatusUi hides one by one, such as the colour range of an output that is
    // not RGB.
    if (labels[0]->isHidden() == show)
        for (QLabel* label : labels)
            label->setHidden(!show);
}

CCmdEngine::ResultCode MubPanel::LoadRegisters(const CCmdEngine&)
{
    // This run fills the cache UpdateStatusUi parses, so a status field added to the parser must
    // lie within the registers loaded here.
    return LoadRegisterRun(0, 48);
}

void MubPanel::StoreAndWrite(int32 CMubBlock::*member, int value)
{
    // The member pointer lets all ten slots share this path. The block is asked for anew each
    // time, so no slot holds on to an old one. The base class must be named, since this method
    // hides its namesake there.
    ModelPanel::StoreAndWrite(CurrentBlock(), member, value);
}

void MubPanel::MubSelectVideoOutFormat(int index)
{
    // The index is stored as the code without translation; so it is in each slot except those for
    // the standard and the frame rate.
    StoreAndWrite(&CMubBlock::mOutputVideoFormat, index);
}

void MubPanel::MubSelectVideoOutDeepColor(int index)
{
    StoreAndWrite(&CMubBlock::mOutputVideoDeepColor, index);
}

void MubPanel::MubSelectVideoOutColorRange(int index)
{
    StoreAndWrite(&CMubBlock::mOutputVideoColorRange, index);
}

void MubPanel::MubSelectVideoOutScaling(int index)
{
    StoreAndWrite(&CMubBlock::mOutputScaling, index);
}

void MubPanel::MubSelectVideoOutSDFormat(int index)
{
    StoreAndWrite(&CMubBlock::mOutputSDFormat, index);
}

void MubPanel::MubSelectVideoOutStandard(int index)
{
    // The box's order is not that of the codes, so the code is read from the item: index 2 gives 9
    // for "WUXGA". An index without an item gives 0, which is Auto.
    const int value = mWidgets.mVideoStandardComboBox->itemData(index, Qt::UserRole).toInt();
    StoreAndWrite(&CMubBlock::mOutputFormat, value);
}

void MubPanel::MubSelectVideoOutFrameRate(int index)
{
    const int value = mWidgets.mVideoFrameRateComboBox->itemData(index, Qt::UserRole).toInt();
    // The condition guards the log line alone; the value is passed on to StoreAndWrite in either
    // case.
    if (mModel.mMub3 && IsConnected() && CurrentBlock())
        qCDebug(lcPanel).noquote() << QString::asprintf("OFR: %d", value);
    StoreAndWrite(&CMubBlock::mOutputFrameRate, value);
}

void MubPanel::MubSelectVideoOutHDMIDVI(int index)
{
    StoreAndWrite(&CMubBlock::mOutputVideoMode, index);
}

void MubPanel::MubSelectAudioOutHDMI(int index)
{
    StoreAndWrite(&CMubBlock::mOutputHDMIAudioChannels, index);
}

void MubPanel::MubSelectAudioOutAnalog(int index)
{
    // Index 0 is the pair 1+2 and not Auto, which is why the status texts of this setting are
    // painted black whatever the converter reports.
    StoreAndWrite(&CMubBlock::mOutputAnalogAudio, index);
}

// ---- status ----

QString MubPanel::GetVideoFormatMub(const CMubStatus& status, bool& standardDefinition,
                                    bool& threeG)
{
    const int32 format = status.mInputFormat;
    const int32 rate = status.mInputRate;

    // A rate code without a text is shown as 60.
    QString rateText = VideoTexts::RateText(rate, VideoTexts::kMubRateCodes);
    if (rateText.isEmpty())
        rateText = QStringLiteral("60");

    // The 1080-line standard is interlaced but for the 24 and 23.98 codes, and
    // 5 is the 2K film scan; 6 and 7 read as 1080 too.
    using VideoTexts::RasterText;
    using VideoTexts::ScanLetter;
    // Formats 1 to 4 bring their own scan, and 5 gets a "2K" prefix and the PsF mark. The rest
    // share raster code 0, where the rate decides: format 0 with rate 6 or 7 is PsF, with another
    // rate interlaced.
    QString formatText;
    if (format >= 1 && format <= 4)
        formatText = RasterText(format) + ScanLetter(VideoTexts::NativeScan(format));
    else if (format == 5)
        formatText = QStringLiteral("2K") + RasterText(format) + ScanLetter(VideoTexts::kScanPsf);
    else
        formatText =
            RasterText(0) +
            ScanLetter(rate == 6 || rate == 7 ? VideoTexts::kScanPsf : VideoTexts::kScanInterlaced);

    standardDefinition = format == 2 || format == 3;
    // threeG is only ever raised here, while standardDefinition is set on each call. The caller
    // must therefore pass threeG in as false.
    if (format == 4 && (rate == 1 || rate == 2 || rate == 8))
        threeG = true;

    if (status.mInputTwoK)
        return QStringLiteral("%1%2%3").arg(QStringLiteral("2K"), WindowTr(qPrintable(formatText)),
                                            WindowTr(qPrintable(rateText)));
    return QStringLiteral("%1%2").arg(WindowTr(qPrintable(formatText)),
                                      WindowTr(qPrintable(rateText)));
}

QString MubPanel::OutputStandardText(int code, bool mub3)
{
    // Names what the converter reports, so 5 and 7 have texts although neither list offers them.
    // Codes 0 and 1 fall to the default, "Native", as do 10 to 13 on a MUB2.
    switch (code)
    {
    case 2:
        return WindowTr("720p");
    case 3:
        return WindowTr("1080p");
    case 4:
        return WindowTr("1080i");
    case 5:
        return WindowTr("480i");
    case 6:
        return WindowTr("480p");
    case 7:
        return WindowTr("576i");
    case 8:
        return WindowTr("576p");
    case 9:
        return WindowTr("WUXGA");
    case 10:
        return mub3 ? WindowTr("UXGA") : WindowTr("Native");
    case 11:
        return mub3 ? WindowTr("WSXGA+") : WindowTr("Native");
    case 12:
        return mub3 ? WindowTr("SXGA") : WindowTr("Native");
    case 13:
        return mub3 ? WindowTr("XGA") : WindowTr("Native");
    default:
        return WindowTr("Native");
    }
}

QString MubPanel::OutputFrameRateText(int code)
{
    // Code 1 has no case of its own: it shares the default with 0 and with codes not listed, so
    // all of these read "24/23.98".
    switch (code)
    {
    case 2:
        return WindowTr("25");
    case 3:
        return WindowTr("30/29.97");
    case 4:
        return WindowTr("48/47.95");
    case 5:
        return WindowTr("50");
    case 6:
        return WindowTr("60/59.94");
    case 15:
        return WindowTr("VESA");
    default:
        return WindowTr("24/23.98");
    }
}

QString MubPanel::GeometryTextMub2(int code)
{
    // Ranges of the converter's 6-bit geometry code, by their first code.
    static const struct
    {
        int mFirst;
        const char* mText;
    } kRanges[] = {
        {0, "(1920x1200)"},  {4, "(1920x1080p)"}, {12, "(1680x1050)"}, {16, "(1600x1200)"},
        {20, "(1280x1024)"}, {24, "(1280x720p)"}, {32, "(1024x768)"},  {36, "(720x576p)"},
        {40, "(720x480p)"},  {44, "(720x576i)"},  {48, "(720x480i)"},  {52, "(1920x1080i)"},
        {56, "(?x?)"},
    };
    const char* text = "(?x?)";
    // The last range that starts at or below the code wins, so the table must stay in ascending
    // order. Code 14 passes 0, 4 and 12 but not 16, giving "(1680x1050)"; from 56 up the size is
    // unknown.
    for (const auto& range : kRanges)
        if (code >= range.mFirst)
            text = range.mText;
    return QString::fromLatin1(code < 0 ? "(?x?)" : text);
}

QString MubPanel::GeometryTextMub3(int standardCode)
{
    switch (standardCode)
    {
    // The converter should never report these two; the number is the raw
    // register field, so a report names what arrived.
    case 1:
    case 5:
        // The code sits in the upper four bits of its register, so shifting it back gives the raw
        // field: 1 shows as "ERROR 16" and 5 as "ERROR 80".
        return QStringLiteral("ERROR %1").arg(standardCode << 4);
    case 2:
        return QStringLiteral("(1280x720p)");
    case 3:
        return QStringLiteral("(1920x1080p)");
    case 4:
        return QStringLiteral("(1920x1080i)");
    case 6:
        return QStringLiteral("(720x480p)");
    case 7:
        return QStringLiteral("(720x576i)");
    case 8:
        return QStringLiteral("(720x576p)");
    case 9:
        return QStringLiteral("(1920x1200p)");
    case 10:
        return QStringLiteral("(1600x1200p)");
    case 11:
        return QStringLiteral("(1680x1050p)");
    case 12:
        return QStringLiteral("(1280x1024p)");
    case 13:
        return QStringLiteral("(1024x768p)");
    default:
        return QStringLiteral("(?x?)");
    }
}

void MubPanel::UpdateStatusUi()
{
    const CMubBlock* block = CurrentBlock();
    // Leaves the labels as they are; hiding outdated texts is the work of SetEnableState.
    if (!ConfigEnabled() || !IsConnected() || !block)
        return;
    const Widgets& w = mWidgets;

    // The parser comes from the model's traits, because the MUB2 and the MUB3 each have their own.
    const CMubStatus s = mModel.mParseStatus(RegisterCache());

    // Input
    bool standardDefinition = false;
    bool threeG = false;
    QString inputText = QStringLiteral("No Video");
    if (s.mInputPresent)
        inputText = GetVideoFormatMub(s, standardDefinition, threeG);
    const bool sd = s.mInputPresent && standardDefinition;

    // Output
    const QString colorSpaceText = s.mColourSpace == 2   ? WindowTr("444 RGB")
                                   : s.mColourSpace == 3 ? WindowTr("444 YCbCr")
                                                         : WindowTr("422 YCbCr");
    // 2 means DVI and any other value reads as HDMI. The same flag makes the HDMI connector's
    // audio label say "No Audio".
    const bool dvi = s.mProtocol == 2;
    const QString protocolText = dvi ? WindowTr("DVI") : WindowTr("HDMI");
    const bool deepColor = s.mDeepColour == 2;
    const QString rangeText = s.mRange == 2 ? WindowTr("Full") : WindowTr("SMPTE");

    // The user's setting comes first. On 0 (Auto) the converter's report is put into the same
    // codes, 2 for eight channels and 1 for two, so one comparison serves both cases.
    int channels = block->mOutputHDMIAudioChannels;
    if (channels == 0)
        channels = s.mOutputEightChannels ? 2 : 1;
    const QString hdmiAudioText = channels == 2 ? WindowTr("8 Channels") : WindowTr("2 Channels");

    const int pairCode = block->mOutputAnalogAudio;
    // Keeps 1 to 3 and turns anything else into 0, the pair 1+2, so the text lookups get a pair
    // from 0 to 3.
    const int analogPair = pairCode >= 1 && pairCode <= 3 ? pairCode : 0;

    const QString scalingText = s.mScaling == 2 ? WindowTr("Scale") : WindowTr("1:1");
    const QString rateText = OutputFrameRateText(s.mOutputRate);
    const QString standardText = OutputStandardText(s.mOutputStandard, mModel.mMub3);
    // The MUB2 reports a geometry code of its own; for the MUB3 the size follows from the output
    // standard.
    const QString geometry =
        mModel.mMub3 ? GeometryTextMub3(s.mOutputStandard) : GeometryTextMub2(s.mGeometry);

    // What the converter chose is coloured by the output flag, what the user
    // forced is black.
    const auto chosen = [&s](int32 setting) { return AutoStatus(setting == 0, s.mOutputOk); };
    // The colour depends on the setting in the block, while most texts come from the registers. A
    // forced setting is thus painted black, with the state the converter reports as its text.
    const StatusColour formatColour = chosen(block->mOutputFormat);
    const StatusColour rateColour = chosen(block->mOutputFrameRate);
    const StatusColour colorSpaceColour = chosen(block->mOutputVideoFormat);
    const StatusColour rangeColour = chosen(block->mOutputVideoColorRange);
    const StatusColour protocolColour = chosen(block->mOutputVideoMode);
    const StatusColour deepColorColour = chosen(block->mOutputVideoDeepColor);
    const StatusColour scalingColour = chosen(block->mOutputScaling);

    // The labels in the picture and on the output page share the texts and colours worked out
    // above, so they cannot disagree. The SDI output repeats the input's text.
    PaintStatusRows({
        // The picture's SDI connectors
        {w.mImageSdiInFormatLabel, inputText, BlueOrDarkRed(s.mInputPresent)},
        {w.mImageSdiOutFormatLabel, inputText, kStatusBlue},
        // Output page
        {w.mVideoColorSpaceStatusLabel, colorSpaceText, colorSpaceColour},
        {w.mVideoSDFormatStatusLabel,
         block->mOutputSDFormat == 1 ? WindowTr("Anamorphic") : WindowTr("Normal"), kStatusBlack},
        {w.mVideoProtocolStatusLabel, protocolText, protocolColour},
        {w.mVideoDeepColorStatusLabel, deepColor ? WindowTr("On") : WindowTr("Off"),
         deepColorColour},
        {w.mVideoColorRangeStatusLabel, rangeText, rangeColour},
        {w.mVideoHdmiChannelStatusLabel, hdmiAudioText, chosen(block->mOutputHDMIAudioChannels)},
        {w.mVideoAnalogChannelStatusLabel, VideoTexts::AudioPairText(analogPair), kStatusBlack},
        {w.mVideoScalingStatusLabel, scalingText, scalingColour},
        {w.mVideoFrameRateStatusLabel, rateText, rateColour},
        {w.mVideoStandardStatusLabel, standardText, formatColour},
        // The picture's audio jacks
        {w.mImageAudioLeftStatusLabel, VideoTexts::AudioPairLeftText(analogPair), kStatusBlack},
        {w.mImageAudioRightStatusLabel, VideoTexts::AudioPairRightText(analogPair), kStatusBlack},
        // The rows right of the DVI connector
        {w.mImageDviOutStandardLabel, standardText, formatColour},
        {w.mImageDviOutRateLabel, rateText, rateColour},
        {w.mImageDviOutColorSpaceLabel, colorSpaceText, colorSpaceColour},
        {w.mImageDviOutColorRangeLabel, rangeText, rangeColour},
        {w.mImageDviOutProtocolLabel, protocolText, protocolColour},
        // The HDMI connector's
        {w.mImageHdmiGeometryLabel, geometry, formatColour},
        {w.mImageHdmiScaleLabel, scalingText, scalingColour},
        {w.mImageHdmiOutAudioChLabel, dvi ? QStringLiteral("No Audio") : hdmiAudioText,
         dvi ? BlueOrDarkRed(s.mOutputOk) : chosen(block->mOutputHDMIAudioChannels)},
    });

    // Two picture labels keep the form's text and show or hide; each second
    // label of a row follows its row's text.
    SetStatusColor(w.mImageDviOutDeepColorLabel, deepColorColour);
    SetStatusColor(w.mImageHdmiSdFormatLabel, kStatusBlack);
    // Colour space 2 is 444 RGB, the one output for which the picture names a range.
    w.mImageDviOutColorRangeLabel->setHidden(s.mColourSpace != 2);
    w.mImageDviOutDeepColorLabel->setHidden(!deepColor);
    // Shown only when an SD picture comes in and the user has chosen Anamorphic (1).
    w.mImageHdmiSdFormatLabel->setHidden(!(sd && block->mOutputSDFormat == 1));
    // These calls must follow PaintStatusRows: each second label is placed by the width of the
    // first one's text, which has just been set.
    PositionToRightOfText(w.mImageDviOutStandardLabel, w.mImageDviOutRateLabel, 4);
    PositionToRightOfText(w.mImageDviOutColorSpaceLabel, w.mImageDviOutColorRangeLabel, 4);
    PositionToRightOfText(w.mImageDviOutProtocolLabel, w.mImageDviOutDeepColorLabel, 4);
    PositionToRightOfText(w.mImageHdmiGeometryLabel, w.mImageHdmiScaleLabel, 4);

    QString led = QStringLiteral("ledoff");
    if (s.mInputPresent)
        led = sd ? QStringLiteral("ledgreen") : QStringLiteral("ledred");
    // Green stands for an SD input and red for any other picture. Amber can only replace red,
    // since threeG needs format 4 while SD is 2 or 3. The MUB2 shows red for such an input.
    if (mModel.mMub3 && threeG)
        led = QStringLiteral("ledamber");
    SetPixmapIfChanged(w.mImageLedIconLabel, ModelImage(led));
}
