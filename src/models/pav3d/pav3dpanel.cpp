#include "models/pav3d/pav3dpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>

#include "models/common/commandlogdump.h"
#include "models/common/modelimages.h"
#include "models/common/videotexts.h"
#include "ui_pav3dui.h"
#include "widgets/statuslabel.h"

namespace
{
// The status texts are translated with the main window's.
QString Tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

const char kDumpStem[] = "pav3d";

// Amount moved for a frame-packed icon pair: a share of the icon's size,
// rounded half up.
int Share(int size, double share)
{
    return int(size * share + 0.5);
}
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitPav3dImages()
{
    Q_INIT_RESOURCE(pav3d);
}

Pav3dPanel::Pav3dPanel(MainWindow& window, QWidget* container)
    : StandardPanel(window, container), mUi(std::make_unique<Ui_Pav3dUi>())
{
    InitModelImages();
    InitPav3dImages();
    mUi->setupUi(container);
}

Pav3dPanel::~Pav3dPanel() = default;

void Pav3dPanel::InitUi()
{
    const auto activated = qOverload<int>(&QComboBox::activated);
    connect(mUi->mVideoSdiInSelectComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoSdiInSelectComboBoxChanged);
    connect(mUi->mVideoLeftFlipComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoLeftFlipComboBoxChanged);
    connect(mUi->mVideoRightFlipComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoRightFlipComboBoxChanged);
    connect(mUi->mVideo3dModeComboBox, activated, this,
            &Pav3dPanel::Pav3dVideo3dModeComboBoxChanged);
    connect(mUi->mVideoHdmiProtocolComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoHdmiProtocolComboBoxChanged);
    connect(mUi->mVideoHdmiColorSpaceComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoHdmiColorSpaceComboBoxChanged);
    connect(mUi->mVideoHdmiColorRangeComboBox, activated, this,
            &Pav3dPanel::Pav3dVideoHdmiColorRangeComboBoxChanged);
    connect(mUi->mVideoSwapInputsCheckBox, &QCheckBox::clicked, this,
            &Pav3dPanel::Pav3dVideoSwapInputsCheckboxChanged);
    connect(mUi->mVideoLRSyncCheckBox, &QCheckBox::clicked, this,
            &Pav3dPanel::Pav3dVideoLRSynchronizerCheckboxChanged);
    connect(mUi->mAudioAnalogSelectComboBox, activated, this,
            &Pav3dPanel::Pav3dAnalogAudioSelectComboBoxChanged);
    connect(mUi->mAudioHdmiSelectComboBox, activated, this,
            &Pav3dPanel::Pav3dHdmiAudioSelectComboBoxChanged);
    connect(mUi->mPav3dDebugDumpHtml, &QPushButton::clicked, this, &Pav3dPanel::Pav3dDebugDumpHtml);
    connect(mUi->mPav3dDebugDumpTxt, &QPushButton::clicked, this, &Pav3dPanel::Pav3dDebugDumpTxt);

    InitCommonUi(CommonWidgetsOf(*mUi));
    mPav3dDebugTabIndex = ApplyDebugPageRule(mUi->mPav3dDebugTab);

    // The 3D layouts place the output icons relative to where the form put them.
    mPav3dHdmiOutIconRect = mUi->mImageHdmiOutIconLabel->geometry();
    mPav3dSdiOutIconRect = mUi->mImageSdiOutIconLabel->geometry();
}

void Pav3dPanel::UpdateUi()
{
    UpdateCommonPanes();
    const CPav3d* block = Block<CPav3d>();
    if (block && IsConnected() && ConfigEnabled())
    {
        // A value without an item leaves its combo box without a current item.
        mUi->mVideoSdiInSelectComboBox->setCurrentIndex(block->mHdmiVideoSelect);
        mUi->mVideoLeftFlipComboBox->setCurrentIndex(block->mInputFlipLeft);
        mUi->mVideoRightFlipComboBox->setCurrentIndex(block->mInputFlipRight);
        mUi->mVideo3dModeComboBox->setCurrentIndex(block->mHdmi3dMode);
        mUi->mVideoHdmiProtocolComboBox->setCurrentIndex(block->mProtocol);
        mUi->mVideoHdmiColorSpaceComboBox->setCurrentIndex(block->mColorSpace);
        mUi->mVideoHdmiColorRangeComboBox->setCurrentIndex(block->mColorRange);
        mUi->mAudioAnalogSelectComboBox->setCurrentIndex(block->mAnalogAudioOut);
        mUi->mAudioHdmiSelectComboBox->setCurrentIndex(block->mHdmiAudioOut);
        mUi->mVideoLRSyncCheckBox->setChecked(block->mLrSynchronizer != 1);
        mUi->mVideoSwapInputsCheckBox->setChecked(block->mSwapInputs != 0);
    }
    // While the block reads back, the status decode owns the offline label.
    FinishUpdateUi();
}

void Pav3dPanel::SetEnableState(bool enable, bool show)
{
    // One widget stands for each group: the once-a-second refresh mostly
    // finds everything in the wanted state already.
    if (mUi->mVideoSdiInSelectComboBox->isEnabled() != enable)
    {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 mUi->mVideoSdiInSelectComboBox, mUi->mVideoLeftFlipComboBox,
                 mUi->mVideoRightFlipComboBox, mUi->mVideo3dModeComboBox,
                 mUi->mVideoHdmiProtocolComboBox, mUi->mVideoHdmiColorSpaceComboBox,
                 mUi->mVideoHdmiColorRangeComboBox, mUi->mVideoSwapInputsCheckBox,
                 mUi->mVideoLRSyncCheckBox, mUi->mAudioHdmiSelectComboBox,
                 mUi->mAudioAnalogSelectComboBox})
            control->setEnabled(enable);
    }

    if (mUi->mImageSdiOutSelectLabel->isHidden() == show)
    {
        for (QWidget* label : std::initializer_list<QWidget*>{
                 mUi->mImageSdiOutSelectLabel,         mUi->mImageSdiOut3dModeLabel,
                 mUi->mImageSdiOutFormatLabel,         mUi->mImageSdiOutIconLabel,
                 mUi->mImageSdiOutIcon2Label,          mUi->mImageHdmiOutSelectLabel,
                 mUi->mImageHdmiOut3dModeLabel,        mUi->mImageHdmiOutFormatLabel,
                 mUi->mImageHdmiOutColorSpaceLabel,    mUi->mImageHdmiOutColorRangeLabel,
                 mUi->mImageHdmiOutAudioChannelsLabel, mUi->mImageHdmiOutIconLabel,
                 mUi->mImageHdmiOutIcon2Label,         mUi->mImageAudioRightStatusLabel,
                 mUi->mImageAudioLeftStatusLabel,      mUi->mImageSdiIn1TransLabel,
                 mUi->mImageSdiIn1FormatLabel,         mUi->mImageSdiIn1IconLabel,
                 mUi->mImageSdiIn2TransLabel,          mUi->mImageSdiIn2FormatLabel,
                 mUi->mImageSdiIn2IconLabel,           mUi->mImageHdmiOutProtocolLabel,
                 mUi->mVideoSdiInSelectStatusLabel,    mUi->mVideoLeftFlipStatusLabel,
                 mUi->mVideoRightFlipStatusLabel,      mUi->mVideo3dModeStatusLabel,
                 mUi->mVideoHdmiProtocolStatusLabel,   mUi->mVideoHdmiColorSpaceStatusLabel,
                 mUi->mVideoHdmiColorRangeStatusLabel, mUi->mAudioSelectStatusLabel,
                 mUi->mAudioAnalogStatusLabel})
            label->setHidden(!show);
    }
}

CCmdEngine::ResultCode Pav3dPanel::LoadRegisters()
{
    return LoadRegisterRun(0, kStatusRegisterCount);
}

QString Pav3dPanel::GetSdiInFormatPav3d(int input, bool forOutput) const
{
    const uint8 reg = input == 1 ? 6 : 8;
    const uint8 companion = uint8(reg + 1);
    if (ReadRegister(reg, 0xC0, 6) != 3)
        return Tr("No Video");

    const uint8 signalClass = ReadRegister(reg, 0x30, 4);
    const uint8 code = ReadRegister(reg, 0x0F, 0);
    const bool frac = ReadRegister(companion, 0x01, 0) != 0;
    const bool progressive = forOutput && ReadRegister(11, 0x01, 0) != 0;
    switch (signalClass)
    {
    case 1:
        return ReadRegister(companion, 0x0E, 1) == 2 ? Tr("525i29.97") : Tr("625i25");
    case 2:
        if (code == 14)
            return Tr("1080p50a");
        if (code == 13)
            return frac ? Tr("1080p59.94a") : Tr("1080p60a");
        return Tr("No Video");
    case 3:
        return Tr("No Video");
    default:
        break;
    }

    switch (code)
    {
    case 0:
        return frac ? Tr("1080i29.97") : Tr("1080i30");
    case 1:
        return Tr("1080i25");
    case 2:
        if (progressive)
            return frac ? Tr("1080p29.97") : Tr("1080p30");
        return frac ? Tr("1080i29.97") : Tr("1080i30");
    case 3:
        return progressive ? Tr("1080p25") : Tr("1080i25");
    case 4:
        return frac ? Tr("1080p29.97") : Tr("1080p30");
    case 5:
        return Tr("1080p25");
    case 6:
        return frac ? Tr("1080p23.98") : Tr("1080p24");
    case 7:
        return frac ? Tr("720p59.94") : Tr("720p60");
    case 8:
        if (progressive)
            return frac ? Tr("1080p23.98") : Tr("1080p24");
        return frac ? Tr("1080sf23.98") : Tr("1080sf24");
    case 9:
        return Tr("720p50");
    case 10:
        return Tr("720p30");
    case 11:
        return Tr("720p25");
    case 12:
        return Tr("720p24");
    case 13:
        return frac ? Tr("1080p59.94a") : Tr("1080p60a");
    case 14:
        return Tr("1080p50a");
    default:
        return Tr("No Video");
    }
}

void Pav3dPanel::SetFlipIconPav3d(QLabel* label, CPav3d::InputFlip flip, bool hasVideo, bool left,
                                  bool anaglyph)
{
    QString name = anaglyph ? QStringLiteral("A") : QString();
    name += left ? QStringLiteral("Left") : QStringLiteral("Right");
    switch (flip)
    {
    case CPav3d::kFlipHorizontal:
        name += QStringLiteral("FlipHorizontal");
        break;
    case CPav3d::kFlipVertical:
        name += QStringLiteral("FlipVertical");
        break;
    case CPav3d::kFlipHorzVert:
        name += QStringLiteral("FlipHorzVert");
        break;
    default:
        break;
    }
    if (!hasVideo)
        name += QStringLiteral("None");
    SetPixmapIfChanged(label, ModelImage(name));
}

void Pav3dPanel::SetFlipStatusLabelPav3d(QLabel* pictureLabel, QLabel* pageLabel,
                                         CPav3d::InputFlip flip)
{
    switch (flip)
    {
    case CPav3d::kFlipHorizontal:
        pageLabel->setText(Tr("Horizontal"));
        pictureLabel->setText(Tr("Flip Horiz"));
        break;
    case CPav3d::kFlipVertical:
        pageLabel->setText(Tr("Vertical"));
        pictureLabel->setText(Tr("Flip Vert"));
        break;
    case CPav3d::kFlipHorzVert:
        pageLabel->setText(Tr("Horiz/Vert"));
        pictureLabel->setText(Tr("Flip H/V"));
        break;
    default:
        pageLabel->setText(Tr("None"));
        pictureLabel->setText(Tr("No Flip"));
        break;
    }
}

void Pav3dPanel::SetVideoOutIconPositionsPav3d(QLabel* first, QLabel* second, QRect home,
                                               bool threeD, CPav3d::Hdmi3dMode mode)
{
    if (!threeD)
    {
        SetGeometryIfChanged(first, home);
        second->hide();
        return;
    }
    second->show();
    const int x = home.x(), y = home.y(), w = home.width(), h = home.height();
    if (mode == CPav3d::kHdmi3dTopBottom)
    {
        // Stacked, sharing one pixel row.
        const int half = h / 2;
        SetGeometryIfChanged(first, QRect(x, y, w, half + 1));
        SetGeometryIfChanged(second, QRect(x, y + half, w, half + 1));
    }
    else if (mode == CPav3d::kHdmi3dFramePacked)
    {
        // Two full frames, offset as if one lay behind the other.
        SetGeometryIfChanged(first, QRect(x - Share(w, 3.0 / 56), y - Share(h, 2.0 / 15), w, h));
        SetGeometryIfChanged(second, QRect(x + Share(w, 1.0 / 14), y + Share(h, 7.0 / 30), w, h));
    }
    else
    {
        // Side by side, sharing one pixel column.
        const int half = w / 2;
        SetGeometryIfChanged(first, QRect(x, y, half + 1, h));
        SetGeometryIfChanged(second, QRect(x + half, y, half + 1, h));
    }
}

void Pav3dPanel::UpdateDebugTabPav3d(bool)
{
    mUi->mFpgaVersionData->setText(FpgaVersionText());
}

void Pav3dPanel::UpdateStatusUi()
{
    const CPav3d* cfg = Block<CPav3d>();
    if (!cfg || !ConfigEnabled() || !IsConnected())
        return;

    const bool ok = ReadRegister(10, 0x80, 7) != 0;
    const uint8 sel = ReadRegister(12, 0x03, 0);
    const auto mode = CPav3d::Hdmi3dMode(ReadRegister(12, 0xC0, 6) + 4 * ReadRegister(13, 0x03, 0));
    const auto flipL = CPav3d::InputFlip(ReadRegister(7, 0x30, 4));
    const auto flipR = CPav3d::InputFlip(ReadRegister(9, 0x30, 4));
    const bool anaglyph = mode == CPav3d::kHdmi3dAnaglyph;
    Ui_Pav3dUi& ui = *mUi;

    // An automatic value shows blue or dark red by the output's state; a
    // forced one black.
    auto colour = [ok](QLabel* label, int32 setting) { SetStatusColor(label, ok, setting == 0); };

    const QString in1 = GetSdiInFormatPav3d(1, false);
    const QString in2 = GetSdiInFormatPav3d(2, false);
    const QString out1 = GetSdiInFormatPav3d(1, true);
    const QString out2 = GetSdiInFormatPav3d(2, true);
    const bool video1 = in1 != Tr("No Video");
    const bool video2 = in2 != Tr("No Video");

    ui.mVideoSdiInSelectStatusLabel->setText(sel == 2   ? Tr("SDI 2")
                                             : sel == 3 ? Tr("3D SDI 1+2")
                                                        : Tr("SDI 1"));
    SetStatusColor(ui.mVideoSdiInSelectStatusLabel, true, cfg->mHdmiVideoSelect == 0);

    SetFlipIconPav3d(ui.mImageSdiIn1IconLabel, flipL, video1, true, false);
    SetFlipIconPav3d(ui.mImageSdiIn2IconLabel, flipR, video2, false, false);
    SetFlipStatusLabelPav3d(ui.mImageSdiIn1TransLabel, ui.mVideoLeftFlipStatusLabel, flipL);
    SetFlipStatusLabelPav3d(ui.mImageSdiIn2TransLabel, ui.mVideoRightFlipStatusLabel, flipR);

    if (sel == 3)
    {
        ui.mVideo3dModeStatusLabel->setText(mode == CPav3d::kHdmi3dTopBottom ? Tr("Top Bottom")
                                            : mode == CPav3d::kHdmi3dFramePacked
                                                ? Tr("Frame Packed")
                                            : anaglyph ? Tr("Anaglyph")
                                                       : Tr("Side by Side"));
        colour(ui.mVideo3dModeStatusLabel, cfg->mHdmi3dMode);
    }
    else
    {
        ui.mVideo3dModeStatusLabel->setText(Tr("2D"));
        SetStatusColor(ui.mVideo3dModeStatusLabel, true, true);
    }

    const QString protocol = ReadRegister(12, 0x30, 4) == 2 ? Tr("DVI") : Tr("HDMI");
    ui.mVideoHdmiProtocolStatusLabel->setText(protocol);
    colour(ui.mVideoHdmiProtocolStatusLabel, cfg->mProtocol);

    const uint8 colourSpace = ReadRegister(12, 0x0C, 2);
    const QString colourSpaceText = colourSpace == 2   ? Tr("RGB 10Bit")
                                    : colourSpace == 3 ? Tr("YCbCr 10Bit")
                                                       : Tr("RGB 8Bit");
    ui.mVideoHdmiColorSpaceStatusLabel->setText(colourSpaceText);
    colour(ui.mVideoHdmiColorSpaceStatusLabel, cfg->mColorSpace);

    const QString range = ReadRegister(13, 0x0C, 2) == 2 ? Tr("FULL") : Tr("SMPTE");
    ui.mVideoHdmiColorRangeStatusLabel->setText(range);
    colour(ui.mVideoHdmiColorRangeStatusLabel, cfg->mColorRange);

    // The analog pair is the setting itself: the converter does not report it.
    const int pair =
        cfg->mAnalogAudioOut >= 1 && cfg->mAnalogAudioOut <= 3 ? cfg->mAnalogAudioOut : 0;
    ui.mAudioAnalogStatusLabel->setText(VideoTexts::AudioPairText(pair));
    ui.mImageAudioLeftStatusLabel->setText(VideoTexts::AudioPairLeftText(pair));
    ui.mImageAudioRightStatusLabel->setText(VideoTexts::AudioPairRightText(pair));

    const QString channels = ReadRegister(13, 0x30, 4) == 2 ? Tr("8 Ch") : Tr("2 Ch");
    ui.mAudioSelectStatusLabel->setText(QStringLiteral("%1annel").arg(channels));
    colour(ui.mAudioSelectStatusLabel, cfg->mHdmiAudioOut);

    // The converter's DIP switch 1 can take control away from USB.
    ApplyUsbControl(ReadRegister(11, 0x02, 1) != 0);

    ui.mImageSdiIn1FormatLabel->setText(in1);
    SetStatusColor(ui.mImageSdiIn1FormatLabel, video1, true);
    ui.mImageSdiIn2FormatLabel->setText(in2);
    SetStatusColor(ui.mImageSdiIn2FormatLabel, video2, true);

    const QString outFormat = sel == 2 ? out2 : out1;
    ui.mImageHdmiOutFormatLabel->setText(outFormat);
    SetStatusColor(ui.mImageHdmiOutFormatLabel, ok, true);
    ui.mImageSdiOutFormatLabel->setText(outFormat);
    SetStatusColor(ui.mImageSdiOutFormatLabel, true, true);

    ui.mImageHdmiOutProtocolLabel->setText(protocol);
    colour(ui.mImageHdmiOutProtocolLabel, cfg->mProtocol);

    if (sel == 1 || sel == 2)
    {
        const bool left = sel == 1;
        const CPav3d::InputFlip flip = left ? flipL : flipR;
        const bool video = left ? video1 : video2;
        ui.mImageHdmiOut3dModeLabel->hide();
        ui.mImageHdmiOutSelectLabel->setText(left ? Tr("Left") : Tr("Right"));
        SetFlipIconPav3d(ui.mImageHdmiOutIconLabel, flip, video, left, anaglyph);
        SetGeometryIfChanged(ui.mImageHdmiOutIconLabel, mPav3dHdmiOutIconRect);
        ui.mImageHdmiOutIcon2Label->hide();
        ui.mImageSdiOut3dModeLabel->hide();
        ui.mImageSdiOutSelectLabel->setText(left ? Tr("SDI Left") : Tr("SDI Right"));
        SetFlipIconPav3d(ui.mImageSdiOutIconLabel, flip, video, left, anaglyph);
        SetGeometryIfChanged(ui.mImageSdiOutIconLabel, mPav3dSdiOutIconRect);
        ui.mImageSdiOutIcon2Label->hide();
    }
    else
    {
        // Routing 0 is drawn as 3D.
        SetVideoOutIconPositionsPav3d(ui.mImageHdmiOutIconLabel, ui.mImageHdmiOutIcon2Label,
                                      mPav3dHdmiOutIconRect, true, mode);
        SetFlipIconPav3d(ui.mImageHdmiOutIconLabel, flipL, video1, true, anaglyph);
        SetFlipIconPav3d(ui.mImageHdmiOutIcon2Label, flipR, video2, false, anaglyph);
        ui.mImageHdmiOutSelectLabel->setText(Tr("3D"));
        ui.mImageHdmiOut3dModeLabel->setText(mode == CPav3d::kHdmi3dTopBottom     ? Tr("-TB")
                                             : mode == CPav3d::kHdmi3dFramePacked ? Tr("-FP")
                                             : anaglyph                           ? Tr("-Ana")
                                                                                  : Tr("-SS"));
        ui.mImageHdmiOut3dModeLabel->show();

        // The SDI output has no frame packing: it carries such a pair side by side.
        const CPav3d::Hdmi3dMode sdiMode =
            mode == CPav3d::kHdmi3dFramePacked ? CPav3d::kHdmi3dSideBySide : mode;
        SetVideoOutIconPositionsPav3d(ui.mImageSdiOutIconLabel, ui.mImageSdiOutIcon2Label,
                                      mPav3dSdiOutIconRect, true, sdiMode);
        SetFlipIconPav3d(ui.mImageSdiOutIconLabel, flipL, video1, true, anaglyph);
        SetFlipIconPav3d(ui.mImageSdiOutIcon2Label, flipR, video2, false, anaglyph);
        ui.mImageSdiOutSelectLabel->setText(Tr("SDI 3D"));
        ui.mImageSdiOut3dModeLabel->setText(mode == CPav3d::kHdmi3dTopBottom ? Tr("-TB")
                                            : anaglyph                       ? Tr("-Ana")
                                                                             : Tr("-SS"));
        ui.mImageSdiOut3dModeLabel->show();
    }

    colour(ui.mImageHdmiOutSelectLabel, cfg->mHdmiVideoSelect);
    colour(ui.mImageHdmiOut3dModeLabel, cfg->mHdmi3dMode);
    PositionToRightOfText(ui.mImageHdmiOutProtocolLabel, ui.mImageHdmiOutSelectLabel, 4);
    PositionToRightOfText(ui.mImageHdmiOutSelectLabel, ui.mImageHdmiOut3dModeLabel, 0);

    SetStatusColor(ui.mImageSdiOutSelectLabel, true, cfg->mHdmiVideoSelect == 0);
    SetStatusColor(ui.mImageSdiOut3dModeLabel, true, cfg->mHdmi3dMode == 0);
    PositionToRightOfText(ui.mImageSdiOutSelectLabel, ui.mImageSdiOut3dModeLabel, 0);

    ui.mImageHdmiOutColorSpaceLabel->setText(colourSpaceText);
    colour(ui.mImageHdmiOutColorSpaceLabel, cfg->mColorSpace);
    ui.mImageHdmiOutColorRangeLabel->setText(range);
    ui.mImageHdmiOutColorRangeLabel->setHidden(colourSpace == 3);
    colour(ui.mImageHdmiOutColorRangeLabel, cfg->mColorRange);
    PositionToRightOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);

    ui.mImageHdmiOutAudioChannelsLabel->setText(QStringLiteral("%1 Audio").arg(channels));
    colour(ui.mImageHdmiOutAudioChannelsLabel, cfg->mHdmiAudioOut);

    switch (ReadRegister(13, 0xC0, 6))
    {
    case 1:
        SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QStringLiteral("ledgreen")));
        break;
    case 2:
        SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QStringLiteral("ledred")));
        break;
    case 3:
        SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QStringLiteral("ledamber")));
        break;
    default:
        SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(QStringLiteral("ledoff")));
        break;
    }

    if (IsDebugPageShown(mPav3dDebugTabIndex))
        UpdateDebugTabPav3d(false);
}

void Pav3dPanel::Pav3dVideoSdiInSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmiVideoSelect, index);
}

void Pav3dPanel::Pav3dVideoLeftFlipComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mInputFlipLeft, index);
}

void Pav3dPanel::Pav3dVideoRightFlipComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mInputFlipRight, index);
}

void Pav3dPanel::Pav3dVideo3dModeComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmi3dMode, index);
}

void Pav3dPanel::Pav3dVideoHdmiProtocolComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mProtocol, index);
}

void Pav3dPanel::Pav3dVideoHdmiColorSpaceComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mColorSpace, index);
}

void Pav3dPanel::Pav3dVideoHdmiColorRangeComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mColorRange, index);
}

void Pav3dPanel::Pav3dVideoLRSynchronizerCheckboxChanged(bool bChecked)
{
    // The converter takes 1 as "synchroniser off".
    StoreAndWrite(&CPav3d::mLrSynchronizer, bChecked ? 0 : 1);
}

void Pav3dPanel::Pav3dVideoSwapInputsCheckboxChanged(bool bChecked)
{
    StoreAndWrite(&CPav3d::mSwapInputs, bChecked ? 1 : 0);
}

void Pav3dPanel::Pav3dVideoToggleDipsw8CheckboxChanged(bool bChecked)
{
    StoreAndWrite(&CPav3d::mToggleSwitch8, bChecked ? 1 : 0);
}

void Pav3dPanel::Pav3dAnalogAudioSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mAnalogAudioOut, index);
}

void Pav3dPanel::Pav3dHdmiAudioSelectComboBoxChanged(int index)
{
    StoreAndWrite(&CPav3d::mHdmiAudioOut, index);
}

void Pav3dPanel::Pav3dDebugDumpHtml()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogHtml(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("html")),
                            reason);
}

void Pav3dPanel::Pav3dDebugDumpTxt()
{
    const CCmdEngine* engine = Engine();
    QString reason;
    if (engine && !DumpCommandLogTxt(*engine, QLatin1String(kDumpStem), &reason))
        ReportUnwrittenFile(CommandLogDumpPath(QLatin1String(kDumpStem), QStringLiteral("txt")),
                            reason);
}
