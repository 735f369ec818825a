#include "models/kivdp/kivdppanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "base/log/logcategories.h"
#include "models/common/standardpanel.h"
#include "models/kiv/kivstatus.h"
#include "models/kivdp/kivdpblock.h"
#include "models/scan/scanshared.h"
#include "protocol/interfacedefinition.h"
#include "ui_kivdpui.h"
#include "widgets/matrixscreenproxy.h"
#include "widgets/scanhelpers.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

const ScanModel KivDpPanel::kModel = {
    "KivDpSelectRoiConstraintTypeIndex",
    "KivDpSelectRoiFitIndex",
    2,
    "ROI will enter 'Fixed Aspect' mode on clicking Continue.",
    "The screen monitor(s) attached to your computer:\n\n%1\nDo not match the screen dimensions "
    "of the input monitor connected to your Vyr KIV-DP device:\n\n\tKIV-DP Monitor: size %2x%3",
    "To use the Screen Picker feature, make sure at least one of your computer monitors is "
    "connected so it passes through your KIV-DP Vyr device. Try Again.",
    68,
    58,
    true,
    "Your DP input device (size: %1x%2) is not large enough to contain the full size of the SDI "
    "output raster (size: %3x%4).",
};

namespace
{

constexpr uint8 kStatusRunLength = 32;
constexpr int kTypeAuto = 0;
constexpr int kTypeFixedAspect = 2;
constexpr int kTypeFixedSize = 3;
constexpr int kTypeSdiOut = 4;
const char* const kAspectKey = "KivDpSelectRoiFixedAspectIndex";
const char* const kSizeKey = "KivDpSelectRoiFixedSizeIndex";

const QColor kMatrixPending(230, 245, 155);
const QColor kMatrixApplied(193, 235, 192);

struct OutputFormat
{
    const char* text;
    int rasterClass;
    int rate;
    int width, height;
};

const OutputFormat kOutputFormats[] = {
    {"525i29.97", 2, 4, 720, 486},       {"625i25", 3, 5, 720, 576},
    {"720p50", 1, 8, 1280, 720},         {"720p59.94", 1, 2, 1280, 720},
    {"720p60", 1, 1, 1280, 720},         {"1080i25", 0, 5, 1920, 1080},
    {"1080i29.97", 0, 4, 1920, 1080},    {"1080i30", 0, 3, 1920, 1080},
    {"1080p23.98", 4, 7, 1920, 1080},    {"1080p24", 4, 6, 1920, 1080},
    {"1080p25", 4, 5, 1920, 1080},       {"1080p29.97", 4, 4, 1920, 1080},
    {"1080p30", 4, 3, 1920, 1080},       {"1080p50 3G", 4, 8, 1920, 1080},
    {"1080p59.94 3G", 4, 2, 1920, 1080}, {"1080p60 3G", 4, 1, 1920, 1080},
};

// Region codes of the four aspects ("4:3", "16:9", "3:4", "9:16").
constexpr int kAspectCodes[] = {4, 7, 2, 8};
// EDID format codes of the preferred-format items.
constexpr int kEdidFormats[] = {0, 4, 6, 7, 9, 10, 12};

QString RichToolTip(std::initializer_list<const char*> lines)
{
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta name=\"qrichtext\" "
        "content=\"1\" /><style type=\"text/css\">\np, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-family:'Lucida Grande'; font-size:11pt; "
        "font-weight:400; font-style:normal;\">");
    const QString margins =
        QStringLiteral("margin-top:0px; margin-bottom:0px; margin-left:0px; "
                       "margin-right:0px; -qt-block-indent:0; text-indent:0px;");
    bool first = true;
    for (const char* line : lines)
    {
        html += QLatin1Char('\n');
        const QString text = QString::fromLatin1(line);
        if (text.isEmpty())
            html +=
                QStringLiteral("<p style=\"-qt-paragraph-type:empty; %1\"><br /></p>").arg(margins);
        else if (first)
            html +=
                QStringLiteral("<p style=\" %1\"><span style=\" font-weight:600;\">%2</span></p>")
                    .arg(margins, text);
        else
            html += QStringLiteral("<p style=\" %1\">%2</p>").arg(margins, text);
        first = false;
    }
    return html + QStringLiteral("</body></html>");
}

template <class Widget> void SetCheckedQuietly(Widget* box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void SetIndexQuietly(QComboBox* combo, int index)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

template <class Widget> void SetValueQuietly(Widget* control, int value)
{
    if (control->value() == value)
        return;
    const QSignalBlocker block(control);
    control->setValue(value);
}

} // namespace

static void InitKivDpImages()
{
    Q_INIT_RESOURCE(kivdp);
}

KivDpPanel::KivDpPanel(MainWindow& window, QWidget* container)
    : ScanPanel(window, container, kModel), mUi(std::make_unique<Ui_KivDpUi>())
{
    InitKivDpImages();
    mUi->setupUi(container);
}

KivDpPanel::~KivDpPanel() = default;

CScanBlock* KivDpPanel::ScanBlock() const
{
    return Block<CKivDp>();
}

// ---------------------------------------------------------------- region codes

int KivDpPanel::EncodeRegion(int type, int aspect, int size)
{
    switch (type)
    {
    case 1:
        return 1;
    case kTypeFixedAspect:
        return aspect >= 0 && aspect <= 3 ? kAspectCodes[aspect] : 0;
    case kTypeFixedSize:
        return size >= 0 && size <= 4 ? size + 10 : 0;
    case kTypeSdiOut:
        return 3;
    default:
        return 0;
    }
}

KivDpPanel::RegionChoice KivDpPanel::DecodeRegion(int code)
{
    switch (code)
    {
    case 1:
        return {1, -1, -1};
    case 2:
        return {kTypeFixedAspect, 2, -1};
    case 3:
    case 9:
        return {kTypeSdiOut, -1, -1};
    case 4:
    case 5:
    case 6:
        return {kTypeFixedAspect, 0, -1};
    case 7:
        return {kTypeFixedAspect, 1, -1};
    case 8:
        return {kTypeFixedAspect, 3, -1};
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return {kTypeFixedSize, -1, code - 10};
    default:
        return {kTypeAuto, -1, -1};
    }
}

int KivDpPanel::RegionCode(int code) const
{
    const RegionChoice c = DecodeRegion(code);
    return EncodeRegion(c.mType, c.mAspect, c.mSize);
}

int KivDpPanel::CurrentRegionCode() const
{
    return EncodeRegion(mUi->mInConstraintsComboBox->currentIndex(),
                        mUi->mInFixedAspectsComboBox->currentIndex(),
                        mUi->mInFixedSizesComboBox->currentIndex());
}

QRect KivDpPanel::RegionOfCode(int code) const
{
    const RegionChoice c = DecodeRegion(code);
    if (c.mType == kTypeFixedAspect)
        return mUi->mInFixedAspectsComboBox->itemData(c.mAspect).toRect();
    if (c.mType == kTypeFixedSize)
        return mUi->mInFixedSizesComboBox->itemData(c.mSize).toRect();
    return mUi->mInConstraintsComboBox->itemData(c.mType).toRect();
}

bool KivDpPanel::IsOutputRasterCode(int code) const
{
    return DecodeRegion(code).mType == kTypeSdiOut;
}

void KivDpPanel::ShowRegionCode(int code)
{
    const RegionChoice c = DecodeRegion(code);
    SetIndexQuietly(mUi->mInConstraintsComboBox, c.mType);
    if (c.mAspect >= 0)
        SetIndexQuietly(mUi->mInFixedAspectsComboBox, c.mAspect);
    if (c.mSize >= 0)
        SetIndexQuietly(mUi->mInFixedSizesComboBox, c.mSize);
}

void KivDpPanel::ShowRegionToolTips(int code)
{
    const RegionChoice c = DecodeRegion(code);
    mUi->mInConstraintsComboBox->setToolTip(mInToolTips.value(c.mType));
    mUi->mInFixedAspectsComboBox->setToolTip(
        mAspectToolTips.value(mUi->mInFixedAspectsComboBox->currentIndex()));
    mUi->mInFixedSizesComboBox->setToolTip(
        mSizeToolTips.value(mUi->mInFixedSizesComboBox->currentIndex()));
}

int KivDpPanel::RegionRefitKey() const
{
    return mUi->mInConstraintsComboBox->currentIndex();
}

void KivDpPanel::RememberRegionChoice(int code)
{
    const RegionChoice c = DecodeRegion(code);
    Preferences().setValue(QLatin1String(kModel.mRoiIndexKey), c.mType);
    if (c.mType == kTypeFixedAspect)
        Preferences().setValue(QLatin1String(kAspectKey), c.mAspect);
    if (c.mType == kTypeFixedSize)
        Preferences().setValue(QLatin1String(kSizeKey), c.mSize);
}

int KivDpPanel::PreferredRegionCode()
{
    bool ok = false;
    int type = Preferences().value(QLatin1String(kModel.mRoiIndexKey), 1).toInt(&ok);
    if (!ok || type < 1 || type > kTypeSdiOut)
        type = 1;
    return EncodeRegion(type, mUi->mInFixedAspectsComboBox->currentIndex(),
                        mUi->mInFixedSizesComboBox->currentIndex());
}

int KivDpPanel::LeaveAutoCode() const
{
    return EncodeRegion(kTypeFixedAspect, mUi->mInFixedAspectsComboBox->currentIndex(),
                        mUi->mInFixedSizesComboBox->currentIndex());
}

void KivDpPanel::KivDpSelectRoiConstraints(int type, int aspect, int size, bool user)
{
    SelectRoiConstraints(EncodeRegion(type, aspect, size), user);
}

void KivDpPanel::ShowSelectionCombos(int type)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{mUi->mInFixedAspectsComboBox, mUi->mInFixedAspectsLabel})
        w->setVisible(type == kTypeFixedAspect);
    for (QWidget* w :
         std::initializer_list<QWidget*>{mUi->mInFixedSizesComboBox, mUi->mInFixedSizesLabel})
        w->setVisible(type == kTypeFixedSize);
}

void KivDpPanel::KivDpSelectRoiConstraintSlot(int index)
{
    mUserChanged = true;
    ShowSelectionCombos(index);
    KivDpSelectRoiConstraints(index, mUi->mInFixedAspectsComboBox->currentIndex(),
                              mUi->mInFixedSizesComboBox->currentIndex(), true);
}

void KivDpPanel::KivDpSelectRoiFixedAspectSlot(int index)
{
    mUserChanged = true;
    if (mUi->mInConstraintsComboBox->currentIndex() == kTypeFixedAspect)
        KivDpSelectRoiConstraints(kTypeFixedAspect, index,
                                  mUi->mInFixedSizesComboBox->currentIndex(), true);
}

void KivDpPanel::KivDpSelectRoiFixedSizeSlot(int index)
{
    mUserChanged = true;
    if (mUi->mInConstraintsComboBox->currentIndex() == kTypeFixedSize)
        KivDpSelectRoiConstraints(kTypeFixedSize, mUi->mInFixedAspectsComboBox->currentIndex(),
                                  index, true);
}

// ---------------------------------------------------------------- set-up

void KivDpPanel::FillLists()
{
    VyrComboBox* formats = mUi->mOutVideoFormatComboBox;
    formats->clear();
    for (const OutputFormat& f : kOutputFormats)
        formats->addItem(tr(f.text), QRect(f.rasterClass, f.rate, f.width, f.height));

    struct Entry
    {
        const char* text;
        int mode, width, height;
    };
    const Entry types[] = {{"Auto", kRoiConstrain_None, 1920, 1080},
                           {"Variable", kRoiConstrain_Free, 1920, 1080},
                           {"Fixed Aspect", kRoiConstrain_FixedAspect, 1920, 1080},
                           {"Fixed Size", kRoiConstrain_FixedSize, 1920, 1080},
                           {"SDI Out", kRoiConstrain_FixedSize, 1920, 1080}};
    const Entry aspects[] = {{"4:3", kRoiConstrain_FixedAspect, 720, 480},
                             {"16:9", kRoiConstrain_FixedAspect, 1920, 1080},
                             {"3:4", kRoiConstrain_FixedAspect, 320, 480},
                             {"9:16", kRoiConstrain_FixedAspect, 607, 1080}};
    const Entry sizes[] = {{"DV", kRoiConstrain_FixedSize, 720, 480},
                           {"NTSC", kRoiConstrain_FixedSize, 720, 486},
                           {"PAL", kRoiConstrain_FixedSize, 720, 576},
                           {"720HD", kRoiConstrain_FixedSize, 1280, 720},
                           {"1080HD", kRoiConstrain_FixedSize, 1920, 1080}};
    auto fill = [this](VyrComboBox* combo, const Entry* entries, int count, const QStringList& tips)
    {
        combo->clear();
        for (int i = 0; i < count; ++i)
        {
            combo->addItem(tr(entries[i].text),
                           QRect(entries[i].mode, 0, entries[i].width, entries[i].height));
            combo->setItemData(i, tips.value(i), Qt::ToolTipRole);
        }
    };
    mInToolTips = QStringList{
        RichToolTip({"Auto", "Automatically selects full screen ", "of input as ROI. ", "",
                     "Also forces output mode to Auto ", "which scales ROI to maximum",
                     "size with fixed aspect ratio. Uses", "mattes if needed."}),
        RichToolTip(
            {"Variable", "Allows user to select arbitrary", "sized ROI with no constraints."}),
        RichToolTip({"Fixed Aspect", "Forces ROI to use the selected", "aspect ratio. "}),
        RichToolTip(
            {"Fixed Size", "Forces ROI to use the selected", "size. ", "Size is not adjustable."}),
        RichToolTip({"SDI Out", "Forces ROI to have the same", "settings as the current ",
                     "SDI Out Format setting."})};
    mAspectToolTips.clear();
    for (const char* ratio : {"4:3", "16:9", "3:4", "9:16"})
        mAspectToolTips << RichToolTip({ratio, "Forces ROI to have",
                                        QStringLiteral("a %1 aspect ratio. ")
                                            .arg(QLatin1String(ratio))
                                            .toLatin1()
                                            .constData()});
    mSizeToolTips.clear();
    const char* const sizeNames[] = {"DV", "NTSC", "PAL", "720HD", "1080HD"};
    for (int i = 0; i < 5; ++i)
    {
        const QByteArray title = QByteArray("Fixed Size - ") + sizeNames[i];
        const QByteArray like = QByteArray("size as ") + sizeNames[i] + " video.";
        const QByteArray fixed = QStringLiteral("Size is not adjustable (%1x%2).")
                                     .arg(sizes[i].width)
                                     .arg(sizes[i].height)
                                     .toLatin1();
        mSizeToolTips << RichToolTip({title.constData(), "Forces ROI to have the same",
                                      like.constData(), fixed.constData()});
    }
    fill(mUi->mInConstraintsComboBox, types, 5, mInToolTips);
    fill(mUi->mInFixedAspectsComboBox, aspects, 4, mAspectToolTips);
    fill(mUi->mInFixedSizesComboBox, sizes, 5, mSizeToolTips);

    VyrComboBox* fits = mUi->mOutFitComboBox;
    fits->clear();
    const char* const fitNames[] = {"Auto", "Fixed Aspect - Matte", "Full Screen",
                                    "None - Crop/Matte", "Variable"};
    for (int i = 0; i < 5; ++i)
        fits->addItem(tr(fitNames[i]), i);
    mOutToolTips = QStringList{
        RichToolTip({"Auto", "Automatically scales ROI to maximum",
                     "size to fit output region. Uses fixed ", "aspect ratio defined by input ROI.",
                     "", "Also, forces input mode to Auto",
                     "which selects full screen of input as ROI."}),
        RichToolTip({"Fixed Aspect - Matte", "Scales ROI to maximum size to fit output",
                     "region while maintaining ROI's aspect ratio. ",
                     "Matting may occur if input aspect ratio does ",
                     "not match output aspect ratio."}),
        RichToolTip({"Full Screen", "Scales ROI to maximum size to fit output",
                     "geometry. This may change aspect ratio", "of ROI image. ",
                     "No matting will occur."}),
        RichToolTip({"None - Crop/Matte", "No scaling occurs to ROI. It is centered",
                     "in output region using cropping or ", "matting only."}),
        RichToolTip({"Variable", "Allows user to arbitrarily change position",
                     "and scaling of ROI as it is placed into the ", "output region."})};
    for (int i = 0; i < fits->count(); ++i)
        fits->setItemData(i, mOutToolTips.value(i), Qt::ToolTipRole);

    VyrComboBox* genlock = mUi->mOutGenlockComboBox;
    genlock->clear();
    genlock->addItem(tr("Free Run"), 3);
    genlock->addItem(tr("Ref In"), 2);

    mUi->mRotationComboBox->clear();
    for (const char* degrees : {"0", "90", "180", "270"})
        mUi->mRotationComboBox->addItem(QLatin1String(degrees));
    for (VyrComboBox* combo : {mUi->mRowsComboBox, mUi->mColumnsComboBox})
    {
        combo->clear();
        for (int i = 1; i <= 20; ++i)
            combo->addItem(QString::number(i));
    }
    mUi->mBezelComboBox->clear();
    for (int i = 0; i < 20; ++i)
        mUi->mBezelComboBox->addItem(QString::number(i));
}

void KivDpPanel::InitUi()
{
    mKivDpFirstUpdateDone = 0;
    mKivDpTimingRetries = 2;
    FillLists();
    InitScanUi(WidgetsOf(*mUi));
    // The type combo's index is no region code here: its own slot encodes it.
    disconnect(mUi->mInConstraintsComboBox, QOverload<int>::of(&QComboBox::activated), this,
               &ScanPanel::SelectRoiConstraintSlot);

    QWidget* placeholder = mUi->mMonitorMatrixScreenProxy;
    mMatrixProxy = new MatrixScreenProxy(placeholder->parentWidget(), placeholder->geometry());
    mMatrixProxy->setObjectName(placeholder->objectName());
    mMatrixProxy->mScreenColor = QColor(205, 203, 254);
    mMatrixProxy->mMatrixColor = QColor(205, 203, 254);
    mMatrixProxy->mSelectedCellColor = kMatrixApplied;
    mMatrixProxy->mFrameColor = QColor(108, 108, 108);
    mMatrixProxy->SetScreenSize(1920, 1080);
    mMatrixProxy->show();
    delete placeholder;
    mUi->mMonitorMatrixScreenProxy = nullptr;
    UpdateKivDpMonitorMatrixValues();

    auto activated = QOverload<int>::of(&QComboBox::activated);
    connect(mUi->mInConstraintsComboBox, activated, this,
            &KivDpPanel::KivDpSelectRoiConstraintSlot);
    connect(mUi->mInFixedAspectsComboBox, activated, this,
            &KivDpPanel::KivDpSelectRoiFixedAspectSlot);
    connect(mUi->mInFixedSizesComboBox, activated, this, &KivDpPanel::KivDpSelectRoiFixedSizeSlot);
    connect(mUi->mSaveRoiCheckBox, &QCheckBox::stateChanged, this, &KivDpPanel::KivDpSetSaveRoi);
    connect(mUi->mRotationComboBox, activated, this, &KivDpPanel::KivDpSelectRotation);
    connect(mUi->mHorizontalFlipCheckBox, &QCheckBox::stateChanged, this,
            &KivDpPanel::KivDpCheckHorizontalFlip);
    connect(mUi->mVerticalFlipCheckBox, &QCheckBox::stateChanged, this,
            &KivDpPanel::KivDpCheckVerticalFlip);
    connect(mUi->mFrameDelayCheckBox, &QCheckBox::stateChanged, this,
            &KivDpPanel::KivDpCheckFrameDelay);
    connect(mUi->mRoiEdgeCheckBox, &QCheckBox::stateChanged, this,
            &KivDpPanel::KivDpRoiEdgeFiltering);
    connect(mUi->mAudioDpInputSelectComboBox, activated, this, &KivDpPanel::KivDpSelectAudioDp);
    connect(mUi->mAudioMuteDelaySlider, &QSlider::valueChanged, this, &KivDpPanel::KivDpMuteDelay);
    connect(mUi->mAudioMuteDelaySpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KivDpPanel::KivDpMuteDelay);
    connect(mUi->mMuteBlackComboBox, activated, this, &KivDpPanel::KivDpMuteOnBlack);
    connect(mUi->mEdidSelectComboBox, activated, this, &KivDpPanel::KivDpSelectEdid);
    connect(mUi->mEDIDColorSpaceComboBox, activated, this, &KivDpPanel::KivDpEDIDColorSpace);
    connect(mUi->mEDIDAudioChComboBox, activated, this, &KivDpPanel::KivDpEDIDAudCh);
    connect(mUi->mEDIDFormatComboBox, activated, this, &KivDpPanel::KivDpEDIDFormat);
    connect(mUi->mRowsComboBox, activated, this, &KivDpPanel::KivDpSelectMatrixRows);
    connect(mUi->mColumnsComboBox, activated, this, &KivDpPanel::KivDpSelectMatrixCols);
    connect(mUi->mBezelComboBox, activated, this, &KivDpPanel::KivDpSelectMatrixBezel);
    connect(mMatrixProxy, &ScreenProxy::MouseDown, this, &KivDpPanel::KivDpMatixCellSelect);
    connect(mUi->mMonitorMatrixApplyPushButton, &QPushButton::clicked, this,
            &KivDpPanel::KivDpApplyMonitorMatrixButtonChanged);
    connect(mUi->mKivDpDebugUpdatePushButton, &QPushButton::clicked, this,
            &KivDpPanel::KivDpDebugUpdatePushButtonChanged);
    connect(mUi->mKivDpDebugFpgaUpdate, &QPushButton::clicked, this,
            &KivDpPanel::KivDpDebugFpgaUpdateChanged);

    // Ten pages: narrower tabs keep every title in view.
    mUi->mGroupBox->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 5px; border: 1px solid rgb(176, 176, 176); "
                       "border-bottom: none; background: rgb(232, 232, 232); } "
                       "QTabBar::tab:selected { background: white; }"));
    ShowSelectionCombos(mUi->mInConstraintsComboBox->currentIndex());
    InitCommonUi(CommonWidgetsOf(*mUi));
    mKivDpDebugTabIndex = ApplyDebugPageRule(mUi->mKivDpDebugTab);
}

void KivDpPanel::TerminateUi()
{
    ScanPanel::TerminateUi();
    mKivDpFirstUpdateDone = 0;
    mKivDpTimingRetries = 2;
}

// ---------------------------------------------------------------- refresh

void KivDpPanel::UpdateUi()
{
    CKivDp* dp = Block<CKivDp>();
    const bool updating = IsUpdateInProgress();

    if (dp && dp->mLiveInputTiming[3] == 0 && dp->mLiveInputTiming[4] == 0 &&
        mKivDpTimingRetries > 0 && !updating)
    {
        --mKivDpTimingRetries;
        if (!mConfigTimer->isActive())
            StartConfigTimerMinTime();
        return;
    }
    bool first = false;
    if (mKivDpFirstUpdateDone == 0 && !updating)
    {
        mKivDpFirstUpdateDone = 1;
        first = true;
    }

    UpdateCommonPanes();

    if (dp && IsConnected() && ConfigEnabled() && !updating)
    {
        const Pass pass(*this);
        if (first)
        {
            mUserChanged = false;
            dp->mRoiCtrl |= 0x14;
        }

        VyrComboBox* formats = mUi->mOutVideoFormatComboBox;
        const int rasterClass = (dp->mSdiOutVideoCtrl >> 4) & 0x07;
        const int rate = dp->mSdiOutVideoCtrl & 0x0F;
        int match = -1;
        for (int i = 0; i < formats->count() && match < 0; ++i)
        {
            const QRect data = formats->itemData(i).toRect();
            if (data.x() == rasterClass && data.y() == rate)
                match = i;
        }
        if (match >= 0 && match == formats->currentIndex())
            UpdateOutProxy();
        else if (match >= 0)
            formats->setCurrentIndex(match);
        mUi->mImageSdiOutFormat->setText(dp->mLiveSdiOutDisabledA || dp->mLiveSdiOutDisabledB
                                             ? tr("Disabled")
                                             : formats->currentText());
        const QSize raster = RasterOfClass(rasterClass);
        mOutProxy->SetScreenSize(raster.width(), raster.height());
        mImageOutProxy->SetScreenSize(raster.width(), raster.height());

        const bool matches = PeekStatusBit(20, 0x40);
        const bool connected = PeekStatusBit(58, 0x80);
        if (!LinkLost())
        {
            const StoredModes storedModes(*this);
            const int selection = matches && connected ? RegionCode(dp->mSwStateSelect & 0x0F) : 0;
            const int fit = matches && connected ? FitOrAuto(dp->mSwStateSelect >> 4) : 0;
            if (selection != CurrentRegionCode() || first)
            {
                ShowRegionCode(selection);
                SelectRoiConstraints(selection, false);
            }
            ShowSelectionCombos(mUi->mInConstraintsComboBox->currentIndex());
            const int smpte = dp->mIsSmpte ? 1 : 0;
            if (smpte != mUi->mSmpteRangeComboBox->currentIndex() || first)
                mUi->mSmpteRangeComboBox->setCurrentIndex(smpte);
            if (!LinkLost() && (fit != mUi->mOutFitComboBox->currentIndex() || first))
            {
                mUi->mOutFitComboBox->setCurrentIndex(fit);
                SelectRoiFit(fit, false);
            }
            if (!LinkLost())
            {
                UpdateAudioTab();
                UpdateGenlockTab();
                UpdateDpControls(*dp);
            }
            uint8 r = 0, g = 0, b = 0;
            ConvertYCbCrToRGB(dp->mBackColorY, dp->mBackColorCb, dp->mBackColorCr, r, g, b,
                              IsHwOut709());
            SetButtonIconColor(QColor(r, g, b));
            if (dp->mPresetLoaded && !LinkLost())
            {
                dp->mPresetLoaded = false;
                UpdateInProxy();
                UpdateOutProxy();
            }
            if (first && selection != 0 && fit != 0 && !LinkLost() && IsConnected())
                Engine()->Set(dp->mFPGAID, dp->mBlockID);
        }
    }

    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void KivDpPanel::UpdateDpControls(const CKivDp& dp)
{
    // The box shows the save flag inverted; a change here writes it.
    const bool bypass = !dp.mSaveRoi;
    if (mUi->mSaveRoiCheckBox->isChecked() != bypass)
        mUi->mSaveRoiCheckBox->setChecked(bypass);
    mUi->mSaveRoiCheckBox->setText(bypass ? tr("On") : tr("Off"));

    SetIndexQuietly(mUi->mRotationComboBox, dp.RotationIndex());
    SetCheckedQuietly(mUi->mHorizontalFlipCheckBox, dp.FlipChoice(true));
    SetCheckedQuietly(mUi->mVerticalFlipCheckBox, dp.FlipChoice(false));
    SetCheckedQuietly(mUi->mFrameDelayCheckBox, (dp.mSwStateSelect2 & 0x01) != 0);
    SetCheckedQuietly(mUi->mRoiEdgeCheckBox, !dp.mRoiEdgeFiltering);
    for (QCheckBox* box :
         {mUi->mHorizontalFlipCheckBox, mUi->mVerticalFlipCheckBox, mUi->mRoiEdgeCheckBox})
        box->setText(box->isChecked() ? tr("On") : tr("Off"));

    int dpAudio = 0;
    if (dp.mAudioDpSelectIndexControl)
        dpAudio = dp.mAudioDpAnalogOnly ? 2 : dp.mAudioDpAnalogAndDP ? 3 : 1;
    SetIndexQuietly(mUi->mAudioDpInputSelectComboBox, dpAudio);
    SetIndexQuietly(mUi->mMuteBlackComboBox, dp.mMuteOnBlack ? 1 : 0);
    SetValueQuietly(mUi->mAudioMuteDelaySlider, dp.mAudioMuteDelay);
    SetValueQuietly(mUi->mAudioMuteDelaySpinBox, dp.mAudioMuteDelay);
    SetIndexQuietly(mUi->mEdidSelectComboBox, dp.mEdidSwitch ? 1 : 0);
    SetIndexQuietly(mUi->mEDIDColorSpaceComboBox, dp.mEdidSampStr != 0 ? 1 : 0);
    SetIndexQuietly(mUi->mEDIDAudioChComboBox, dp.mEdidMaxAudioChannel != 0 ? 1 : 0);
    int format = 0;
    for (int i = 1; i < int(std::size(kEdidFormats)); ++i)
        if (kEdidFormats[i] == dp.mEdidFormat)
            format = i;
    SetIndexQuietly(mUi->mEDIDFormatComboBox, format);
}

void KivDpPanel::SetEnableState(bool enable, bool show)
{
    if (enable || mUi->mOutFitComboBox->isEnabled())
    {
        SetInputControlsEnable(enable);
        SetOutputControlsEnable(enable);
        for (QWidget* w : std::initializer_list<QWidget*>{mUi->mSmpteRangeComboBox,
                                                          mUi->mInScreenPickerButton,
                                                          mUi->mOutColorButton,
                                                          mUi->mSharpBlankingCheckBox,
                                                          mUi->mFlickerFilteringCheckBox,
                                                          mUi->mOutGenlockComboBox,
                                                          mUi->mOutHDelaySlider,
                                                          mUi->mOutHDelaySpinner,
                                                          mUi->mOutVDelaySlider,
                                                          mUi->mOutVDelaySpinner,
                                                          mUi->mAudioInputSelectComboBox,
                                                          mUi->mAudioAnalogOutMapComboBox,
                                                          mUi->mAudioHDMIConvRadio1,
                                                          mUi->mAudioHDMIConvRadio2,
                                                          mUi->mSaveRoiCheckBox,
                                                          mUi->mRotationComboBox,
                                                          mUi->mHorizontalFlipCheckBox,
                                                          mUi->mVerticalFlipCheckBox,
                                                          mUi->mFrameDelayCheckBox,
                                                          mUi->mRoiEdgeCheckBox,
                                                          mUi->mAudioDpInputSelectComboBox,
                                                          mUi->mMuteBlackComboBox,
                                                          mUi->mAudioMuteDelaySlider,
                                                          mUi->mAudioMuteDelaySpinBox,
                                                          mUi->mEdidSelectComboBox,
                                                          mUi->mEDIDColorSpaceComboBox,
                                                          mUi->mEDIDAudioChComboBox,
                                                          mUi->mEDIDFormatComboBox})
            w->setEnabled(enable);
        for (QLabel* label : {mUi->mSmpteRangeLabel,       mUi->mSharpBlankingLabel,
                              mUi->mFlickerFilteringLabel, mUi->mOutGenlockComboBoxLabel,
                              mUi->mOutHDelayLabel,        mUi->mOutVDelayLabel,
                              mUi->mAudioInputSelectLabel, mUi->mAudioAnalogOutMapLabel,
                              mUi->mAudioHDMIConvLabel,    mUi->mSaveRoiTag,
                              mUi->mRotationComboBoxLabel, mUi->mHorizontalFlipLabel,
                              mUi->mVerticalFlipLabel,     mUi->mFrameDelayLabel,
                              mUi->mRoiEdgeLabel,          mUi->mAudioDpInputSelectLabel,
                              mUi->mMuteBlackLabel_2,      mUi->mMuteDelayLabel,
                              mUi->mEdidSelectLabel,       mUi->mEDIDColorSpaceLabel,
                              mUi->mEDIDAudioChLabel,      mUi->mEDIDFormatLabel})
            SetEnableColor(label, enable);
    }
    if (mUi->mImageDviInEnabledLabel->isHidden() == show)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mImageInProxy, mImageOutProxy, mUi->mImageDviInEnabledLabel,
                 mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel, mUi->mImageDviInAudioLabel,
                 mUi->mImageDviOutEnabledLabel, mUi->mImageSdiOutFormat,
                 mUi->mImageSdiOutAudioLabel, mUi->mImageSdiOutFitLabel,
                 mUi->mImageGenlockFormatLabel, mUi->mImageSdiOutGenLock,
                 mUi->mOutGenlockComboBoxStatusLabel, mUi->mImageFrameDelayLabel})
            w->setVisible(show);
    }
}

// ---------------------------------------------------------------- controls

template <class F> void KivDpPanel::ApplyChange(F change)
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !IsConnected())
        return;
    const Pass pass(*this);
    change(*dp);
    SendLive();
    StartConfigTimer();
}

void KivDpPanel::KivDpSetSaveRoi(int state)
{
    ApplyChange([state](CKivDp& dp) { dp.mSaveRoi = state == 0; });
}

void KivDpPanel::KivDpSelectRotation(int index)
{
    ApplyChange([index](CKivDp& dp) { dp.SetRotation(index); });
}

void KivDpPanel::KivDpCheckHorizontalFlip(int state)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    mUi->mHorizontalFlipCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    ApplyChange([state](CKivDp& dp) { dp.SetFlipChoice(true, state != 0); });
}

void KivDpPanel::KivDpCheckVerticalFlip(int state)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    mUi->mVerticalFlipCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    ApplyChange([state](CKivDp& dp) { dp.SetFlipChoice(false, state != 0); });
}

void KivDpPanel::KivDpCheckFrameDelay(int state)
{
    ApplyChange([state](CKivDp& dp) { dp.SetFrameDelayChoice(state != 0); });
}

void KivDpPanel::KivDpRoiEdgeFiltering(int state)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    mUi->mRoiEdgeCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
    ApplyChange([state](CKivDp& dp) { dp.mRoiEdgeFiltering = state == 0; });
}

void KivDpPanel::KivDpSelectAudioDp(int index)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    const Pass pass(*this);
    CKivDp& dp = *Block<CKivDp>();
    dp.mAudioDpSelectIndexControl = index != 0;
    dp.mAudioDpAnalogOnly = index == 2;
    dp.mAudioDpAnalogAndDP = index == 3;
    SendLive();
    TryDpAudioWarning(false);
    StartConfigTimer();
}

void KivDpPanel::TryDpAudioWarning(bool sdiSide)
{
    const CKivDp* dp = Block<CKivDp>();
    if (!dp)
        return;
    const bool expected = sdiSide ? (dp->mAudioControl & 0xC4) == 0x04 : dp->mAudioDpAnalogAndDP;
    if (!expected || ReadRegister(74, 0x40, 6) != 0)
        return;
    QLabel* side =
        sdiSide ? mUi->mOutAudioSDIComboBoxStatusLabel : mUi->mOutAudioDPComboBoxStatusLabel;
    side->setText(tr("Analog"));
    mUi->mOutAudioDPStatusLabelBottom->setText(tr("DisplayPort Audio Not Detected"));
    for (QLabel* label : {side, mUi->mOutAudioDPStatusLabelBottom})
    {
        label->setEnabled(true);
        label->show();
        SetStatusColor(label, false, true);
    }
}

void KivDpPanel::KivDpMuteDelay(int value)
{
    ApplyChange([value](CKivDp& dp) { dp.mAudioMuteDelay = value; });
    // Either control moves the other without a second write.
    SetValueQuietly(mUi->mAudioMuteDelaySlider, value);
    SetValueQuietly(mUi->mAudioMuteDelaySpinBox, value);
}

void KivDpPanel::KivDpMuteOnBlack(int index)
{
    ApplyChange([index](CKivDp& dp) { dp.mMuteOnBlack = index == 1; });
}

void KivDpPanel::KivDpSelectEdid(int index)
{
    ApplyChange([index](CKivDp& dp) { dp.mEdidSwitch = index != 0; });
}

void KivDpPanel::KivDpEDIDColorSpace(int index)
{
    ApplyChange([index](CKivDp& dp) { dp.mEdidSampStr = index; });
}

void KivDpPanel::KivDpEDIDAudCh(int index)
{
    ApplyChange([index](CKivDp& dp) { dp.mEdidMaxAudioChannel = index; });
}

void KivDpPanel::KivDpEDIDFormat(int index)
{
    const int format = index >= 0 && index < int(std::size(kEdidFormats)) ? kEdidFormats[index] : 0;
    ApplyChange([format](CKivDp& dp) { dp.mEdidFormat = format; });
}

// ---------------------------------------------------------------- monitor matrix

void KivDpPanel::UpdateKivDpMonitorMatrixValues()
{
    int x = 0, y = 0, w = 0, h = 0;
    mMatrixProxy->CalculateSelectedCellValues(x, y, w, h);
    for (const auto& field : {std::make_pair(mUi->mMonitorMatrixXLineEdit, x),
                              std::make_pair(mUi->mMonitorMatrixYLineEdit, y),
                              std::make_pair(mUi->mMonitorMatrixWLineEdit, w),
                              std::make_pair(mUi->mMonitorMatrixHLineEdit, h)})
        if (field.first->text().toInt() != field.second)
            field.first->setText(QString::number(field.second));
}

void KivDpPanel::KivDpSelectMatrixRows(int index)
{
    mMatrixProxy->mSelectedCellColor = kMatrixPending;
    mMatrixProxy->SetRows(index + 1);
    UpdateKivDpMonitorMatrixValues();
}

void KivDpPanel::KivDpSelectMatrixCols(int index)
{
    mMatrixProxy->mSelectedCellColor = kMatrixPending;
    mMatrixProxy->SetCols(index + 1);
    UpdateKivDpMonitorMatrixValues();
}

void KivDpPanel::KivDpSelectMatrixBezel(int index)
{
    mMatrixProxy->SetBezel(index);
    UpdateKivDpMonitorMatrixValues();
}

void KivDpPanel::KivDpMatixCellSelect()
{
    mMatrixProxy->mSelectedCellColor = kMatrixPending;
    mMatrixProxy->update();
    UpdateKivDpMonitorMatrixValues();
}

void KivDpPanel::KivDpApplyMonitorMatrixButtonChanged()
{
    mMatrixProxy->mSelectedCellColor = kMatrixApplied;
    SetIndexQuietly(mUi->mInConstraintsComboBox, 1);
    mUserChanged = true;
    const int aspect = mUi->mInFixedAspectsComboBox->currentIndex();
    const int size = mUi->mInFixedSizesComboBox->currentIndex();
    ShowSelectionCombos(1);
    KivDpSelectRoiConstraints(1, aspect, size, true);
    const int x = mUi->mMonitorMatrixXLineEdit->text().toInt();
    const int y = mUi->mMonitorMatrixYLineEdit->text().toInt();
    const int w = mUi->mMonitorMatrixWLineEdit->text().toInt();
    const int h = mUi->mMonitorMatrixHLineEdit->text().toInt();
    UpdateInProxy(x, y, w, h);
    // Stored and written as a drag of the input picture would be.
    InScreenProxyRoiChanged(QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)));
    mMatrixProxy->update();
    UpdateKivDpMonitorMatrixValues();
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode KivDpPanel::LoadRegisters()
{
    if (!Engine() || IsJobRunning())
        return CCmdEngine::kNotConnected;
    for (uint8 address : {uint8(0), uint8(32), uint8(64), uint8(42)})
    {
        std::array<uint8, kStatusRunLength> run{};
        const CCmdEngine::ResultCode result =
            Engine()->PeekDataBuffer(kSPIControl, 0, address, run.data(), kStatusRunLength);
        if (result == CCmdEngine::kWriteFailed)
        {
            DeviceRemoved();
            return result;
        }
        if (result != CCmdEngine::kOk)
            return result;
        std::copy(run.begin(), run.end(), mStatusImage.begin() + address);
    }
    return CCmdEngine::kOk;
}

bool KivDpPanel::GetKivDpCurrentInputVideo(int& width, int& height)
{
    uint8 widthLow = 0, widthHigh = 0, heightLow = 0, heightHigh = 0;
    if (PeekStatus(61, widthLow) != CCmdEngine::kOk ||
        PeekStatus(60, widthHigh) != CCmdEngine::kOk ||
        PeekStatus(65, heightLow) != CCmdEngine::kOk ||
        PeekStatus(66, heightHigh) != CCmdEngine::kOk)
        return false;
    width = (widthHigh & 0x0F) * 256 + widthLow;
    height = (heightHigh >> 4) * 256 + heightLow;
    return true;
}

bool KivDpPanel::GetCurrentInputVideo(int& width, int& height)
{
    return GetKivDpCurrentInputVideo(width, height);
}

int KivDpPanel::GetInputHzKivDp() const
{
    return VikFrameRateHz100(mStatusImage[69], mStatusImage[70], mStatusImage[71]);
}

QString KivDpPanel::GetInputProtocolStringKivDp() const
{
    const int hz100 = GetInputHzKivDp();
    QString rate;
    if ((mStatusImage[68] & 0x40) != 0 || hz100 % 100 == 0)
        rate = QString::number((hz100 + 50) / 100);
    else
        rate = QString::number(hz100 / 100.0, 'f', 2);
    return QStringLiteral("DP %1Hz").arg(rate);
}

QString KivDpPanel::GetRefInFormatKivDp(bool& refPresent) const
{
    const uint8 reg = mStatusImage[57];
    refPresent = (reg & 0x80) != 0;
    if (!refPresent)
        return tr("No Ref");
    const int format = (reg >> 4) & 0x07;
    const int rate = reg & 0x0F;
    const char* name = format == 1   ? "720p"
                       : format == 2 ? "525i"
                       : format == 3 ? "625i"
                       : format == 4 ? "1080p"
                                     : "1080i";
    const bool interlaced = format != 1 && format != 4;
    const char* text = "60";
    switch (rate)
    {
    case 2:
        text = "59.94";
        break;
    case 3:
        text = interlaced ? "60" : "30";
        break;
    case 4:
        text = interlaced ? "59.94" : "29.97";
        break;
    case 5:
        text = interlaced ? "50" : "25";
        break;
    case 6:
        text = interlaced ? "48" : "24";
        break;
    case 7:
        text = interlaced ? "47.96" : "23.98";
        break;
    case 8:
        text = "50";
        break;
    default:
        break;
    }
    return QLatin1String(name) + QLatin1String(text);
}

QString KivDpPanel::GetEdidName()
{
    std::array<uint8, 13> bytes{};
    const CCmdEngine::ResultCode result =
        Engine() ? Engine()->PeekDataBuffer(kSPIControl, 0, 89, bytes.data(), 13)
                 : CCmdEngine::kNotConnected;
    if (result == CCmdEngine::kWriteFailed)
    {
        DeviceRemoved();
        return QString();
    }
    if (result != CCmdEngine::kOk)
        return QString();
    const int end = int(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    QString text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), end);
    static const QRegularExpression unprintable(QStringLiteral("[^ -~]"));
    return text.remove(unprintable).simplified();
}

QString KivDpPanel::DebugListing() const
{
    auto binary = [](uint8 v) { return QStringLiteral("%1").arg(v, 8, 2, QLatin1Char('0')); };
    auto hex = [](int reg) { return QString::number(reg, 16); };
    auto row = [](const QString& label, const QString& value)
    {
        return label.leftJustified(30, QLatin1Char(' ')) +
               value.leftJustified(10, QLatin1Char(' ')) + QLatin1Char('\n');
    };
    const auto& r = mStatusImage;
    QString text = QStringLiteral("- - - DP RX Debug - - -\n");
    text += row(QStringLiteral("(0x%1) MSA Misc0").arg(hex(75)), binary(r[75]));
    text += row(QStringLiteral("(0x%1) MSA Misc1").arg(hex(76)), binary(r[76]));
    text += row(QStringLiteral("(0x%1,0x%2) MSA VHEIGHT").arg(hex(77), hex(78)),
                QStringLiteral("%1 (10)").arg(r[78] * 256 + r[77]));
    text += row(QStringLiteral("(0x%1,0x%2) MSA HWIDTH").arg(hex(79), hex(80)),
                QStringLiteral("%1 (10)").arg(r[80] * 256 + r[79]));
    text += row(QStringLiteral("(0x%1) MSA VBID").arg(hex(81)), binary(r[81]));
    for (int i = 0; i < 5; ++i)
        text += row(QStringLiteral("(0x%1) AUDIO %2").arg(hex(82 + i)).arg(i), binary(r[82 + i]));
    text += row(QStringLiteral("(0x%1) LANE COUNT[6:2]").arg(hex(87)),
                QStringLiteral("%1 (10)").arg((r[87] >> 2) & 0x1F));
    const int linkRate = r[87] & 0x03;
    text += row(QStringLiteral("(0x%1) RATE[1:0]").arg(hex(87)),
                linkRate == 0   ? QStringLiteral("1.62 GHz")
                : linkRate == 1 ? QStringLiteral("2.70 GHz")
                                : QStringLiteral("5.40 GHz"));
    return text;
}

void KivDpPanel::KivDpDebugUpdatePushButtonChanged()
{
    mUi->mFpgaVersionData->setText(FpgaVersionText(mStatusImage[1], mStatusImage[2]));
    PrepareDebugTextEdit(mUi->mKivDpDebugTextEdit);
    mUi->mKivDpDebugTextEdit->setPlainText(DebugListing());
}

void KivDpPanel::KivDpDebugFpgaUpdateChanged()
{
    StartFirmwareUpdate(uint16(mUi->mTunePacketSize->value()));
}

void KivDpPanel::UpdateStatusUi()
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    const Pass pass(*this);
    const bool inputPresent = (mStatusImage[58] & 0x80) != 0;
    const bool syncMode = (mStatusImage[74] & 0x20) != 0;
    const bool overRate = (mStatusImage[74] & 0x80) != 0;

    const bool formatMatches = PeekStatusBit(20, 0x40);
    const bool inputConnected = PeekStatusBit(58, 0x80);
    if (LinkLost() || TimedOut())
        return;
    const bool wasOnline = mInProxy->mOnline;
    if (inputPresent)
        mUserChanged = false;

    int w = mInProxy->mScreenWidth;
    int h = mInProxy->mScreenHeight;
    GetKivDpCurrentInputVideo(w, h);
    if (LinkLost() || TimedOut())
        return;
    const QString text = GetInputProtocolStringKivDp();
    const bool textChanged = text != dp->mInputFormatText;
    dp->mInputFormatText = text;

    if (inputPresent)
    {
        if (textChanged || w != mInProxy->mScreenWidth || h != mInProxy->mScreenHeight ||
            !wasOnline)
        {
            mUi->mImageDviInSizeLabel->setText(QStringLiteral("%1x%2").arg(w).arg(h));
            mInProxy->SetScreenSize(w, h);
            mImageInProxy->SetScreenSize(w, h);
            // The wall calculator follows the input raster.
            mMatrixProxy->SetScreenSize(w, h);
            mMatrixProxy->resetSelection();
            mUi->mMonitorMatrixXLineEdit->setText(QStringLiteral("0"));
            mUi->mMonitorMatrixYLineEdit->setText(QStringLiteral("0"));
            mUi->mMonitorMatrixWLineEdit->setText(
                QString::number(mMatrixProxy->recalcSelection(w, false)));
            mUi->mMonitorMatrixHLineEdit->setText(
                QString::number(mMatrixProxy->recalcSelection(h, true)));
            const StoredModes storedModes(*this);
            if (formatMatches && inputConnected)
            {
                Engine()->GetConfigData();
                dp = Block<CKivDp>();
                if (!dp)
                    return;
                const int code = RegionCode(dp->mSwStateSelect & 0x0F);
                ShowRegionCode(code);
                SelectRoiConstraints(code, false);
                SelectRoiFit(dp->mSwStateSelect >> 4, false);
            }
            else
            {
                ShowRegionCode(0);
                SelectRoiConstraints(0, false);
                mUi->mOutFitComboBox->setCurrentIndex(0);
                SelectRoiFit(0, false);
            }
            if (LinkLost())
                return;
        }
        QString shown = text;
        if (syncMode)
            shown = tr("DP Sync Mode");
        if (overRate)
            shown = tr("DP Rate > Max");
        mUi->mImageDviInEnabledLabel->setText(shown);
    }
    else
    {
        mUi->mImageDviInEnabledLabel->setText(tr("Disconnected"));
        mUi->mImageDviInSizeLabel->setText(QStringLiteral("0x0"));
        mUi->mImageDviInRoiLabel->setText(QStringLiteral("Sel: 0x0"));
    }
    mUi->mImageDviInAudioLabel->setText((mStatusImage[68] & 0x80) ? tr("Audio 2Ch")
                                                                  : tr("Audio 8Ch"));
    for (QLabel* label : {mUi->mImageDviInEnabledLabel, mUi->mImageDviInSizeLabel,
                          mUi->mImageDviInRoiLabel, mUi->mImageDviInAudioLabel})
        SetStatusColor(label, inputPresent && !overRate, true);

    if (wasOnline != inputPresent)
    {
        SetInputControlsEnable(inputPresent);
        SetOutputControlsEnable(inputPresent);
    }

    const bool dpOutConnected = (mStatusImage[68] & 0x08) == 0;
    mUi->mImageDviOutEnabledLabel->setText(dpOutConnected ? tr("Connected DP")
                                                          : tr("Disconnected"));
    SetStatusColor(mUi->mImageDviOutEnabledLabel, dpOutConnected, true);

    bool refPresent = false;
    mUi->mImageGenlockFormatLabel->setText(GetRefInFormatKivDp(refPresent));
    SetStatusColor(mUi->mImageGenlockFormatLabel, refPresent, true);
    const int genlock = (mStatusImage[68] >> 4) & 0x03;
    const QString genlockText = genlock == 2   ? tr("Locked to Ref In")
                                : genlock == 3 ? tr("Free Run")
                                               : tr("Locking");
    mUi->mOutGenlockComboBoxStatusLabel->setText(genlockText);
    mUi->mImageSdiOutGenLock->setText(genlockText);
    TryHVDelayEnable();
    if (LinkLost())
        return;

    const bool limit = dp->mProcessingLimitExceeded;
    mUi->mImageProcessingLimitLabel->setVisible(limit);
    mUi->mImageProcessingLimitLabel_2->setVisible(limit);
    for (QLabel* label : {mUi->mImageProcessingLimitLabel, mUi->mImageProcessingLimitLabel_2})
        SetStatusColor(label, false, true);

    static const char* const kRotationTexts[] = {"0", "90", "180", "270"};
    mUi->mRotationComboBoxStatusLabel->setText(
        QLatin1String(kRotationTexts[dp->RotationIndex() & 0x03]));
    mUi->mImageFrameDelayLabel->setText(
        dp->mFrameDelay && dp->mRotation != 3 ? tr("Frame Delay On") : tr("Frame Delay Off"));

    const QString edid = GetEdidName();
    if (LinkLost())
        return;
    mUi->mEdidNameLabel->setText(edid);

    static const char* const kAudioTexts[] = {"Aud: None", "Aud: DP", "Aud: Analog", "Analog+DP"};
    const int audio = mUi->mAudioInputSelectComboBox->currentIndex();
    mUi->mImageSdiOutAudioLabel->setText(tr(kAudioTexts[audio >= 0 && audio <= 3 ? audio : 0]));
    // The warnings start from their normal state each pass.
    for (QLabel* label : {mUi->mOutAudioDPComboBoxStatusLabel, mUi->mOutAudioSDIComboBoxStatusLabel,
                          mUi->mOutAudioDPStatusLabelBottom})
        label->hide();
    TryDpAudioWarning(false);
    TryDpAudioWarning(true);

    if (IsDebugPageShown(mKivDpDebugTabIndex))
        mUi->mFpgaVersionData->setText(FpgaVersionText(mStatusImage[1], mStatusImage[2]));
}
