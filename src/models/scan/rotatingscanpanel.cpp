/*
 * Runs the controls that the rotating scan converters share: region choice by type, aspect and
 * size, rotation and flips, audio mute, EDID and the monitor matrix. InitRotatingUi fills the
 * lists, lets the base panel set itself up and then connects the slots; it has to run before
 * anything else here touches the widgets. A user's action goes through a slot into ApplyChange or
 * SelectRoiConstraints, which act on the block, while UpdateUi carries the block's state back to
 * the controls with signals blocked where a slot would otherwise write it again. The region is
 * held as a single code, and EncodeRegion and DecodeRegion translate between that code and the
 * three lists.
 */
#include "models/scan/rotatingscanpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <iterator>

#include "models/common/controltable.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/scan/richtooltip.h"
#include "models/scan/rotatingscanblock.h"
#include "models/scan/scangeometry.h"
#include "models/scan/scanstatus.h"
#include "widgets/matrixscreenproxy.h"
#include "widgets/scanhelpers.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

namespace
{

// These are the item positions in the type list, so they must stay in step with the order of the
// types array in InitRotatingUi. They are not region codes: Fixed Size is item 3, while code 3
// means SDI Out.
constexpr int kTypeAuto = 0;
constexpr int kTypeVariable = 1;
constexpr int kTypeFixedAspect = 2;
constexpr int kTypeFixedSize = 3;
constexpr int kTypeSdiOut = 4;

// The selected matrix cell has the pending colour from a change of rows, columns or cell until
// Apply gives it the applied one.
const QColor kMatrixPending(230, 245, 155);
const QColor kMatrixApplied(193, 235, 192);

// One item of the output format list. InitRotatingUi packs the four numbers into the item's QRect,
// with the class as x and the rate as y, so whoever reads the item data must unpack them in that
// order.
struct OutputFormat
{
    int rasterClass;
    int rate;
    int width, height;
};

// The position of an entry also selects its text in mRotating.mOutputFormatTexts, so a row added,
// removed or moved here needs the same change in each model's texts.
constexpr OutputFormat kOutputFormats[] = {
    {2, 4, 720, 486},   {3, 5, 720, 576},   {1, 8, 1280, 720},  {1, 2, 1280, 720},
    {1, 1, 1280, 720},  {0, 5, 1920, 1080}, {0, 4, 1920, 1080}, {0, 3, 1920, 1080},
    {4, 7, 1920, 1080}, {4, 6, 1920, 1080}, {4, 5, 1920, 1080}, {4, 4, 1920, 1080},
    {4, 3, 1920, 1080}, {4, 8, 1920, 1080}, {4, 2, 1920, 1080}, {4, 1, 1920, 1080},
};

// Region codes of the four aspects ("4:3", "16:9", "3:4", "9:16").
constexpr int kAspectCodes[] = {4, 7, 2, 8};

// setChecked emits stateChanged even when code calls it, and the connected slot would send the
// value just read from the converter back to it. With signals blocked the slot's text change is
// skipped as well, so callers set the box's text themselves.
template <class Widget> void SetCheckedQuietly(Widget* box, bool checked)
{
    if (box->isChecked() == checked)
        return;
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

// Serves the slider and the spin box of the mute delay, whose valueChanged signals also fire on a
// change made by code.
template <class Widget> void SetValueQuietly(Widget* control, int value)
{
    if (control->value() == value)
        return;
    const QSignalBlocker block(control);
    control->setValue(value);
}

QString OnOff(bool on)
{
    return on ? RotatingScanPanel::tr("On") : RotatingScanPanel::tr("Off");
}

// The mask keeps the lookup inside the table: 4 wraps to "0" and -1 to "270".
QString Degrees(int index)
{
    static const char* const kDegrees[] = {"0", "90", "180", "270"};
    return QStringLiteral("%1%2").arg(QLatin1String(kDegrees[index & 0x03]), QChar(0x00B0));
}

} // namespace

RotatingScanPanel::RotatingScanPanel(MainWindow& window, QWidget* container,
                                     const ScanTraits& model, const RotatingScanTraits& rotating)
    : ScanPanel(window, container, model), mRotating(rotating)
{
}

RotatingScanPanel::~RotatingScanPanel() = default;

// The combo must not be null; a caller with an optional list checks it first, as
// ShowPictureControls does for the EDID lists.
void RotatingScanPanel::SetIndexQuietly(QComboBox* combo, int index)
{
    if (combo->currentIndex() == index)
        return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

// Gives null when there is no scan block or it is of another type, so callers test the result
// before using it.
CRotatingScanBlock* RotatingScanPanel::RotatingBlock() const
{
    return dynamic_cast<CRotatingScanBlock*>(ScanBlock());
}

// ---------------------------------------------------------------- region codes

int RotatingScanPanel::EncodeRegion(int type, int aspect, int size)
{
    // Only the list that belongs to the type counts. Fixed Size with size item 3 gives 13, and
    // Fixed Aspect with aspect item 2 gives code 2; an empty list's index of -1 falls back to 0,
    // which is Auto.
    switch (type)
    {
    case kTypeVariable:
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

// The reverse of EncodeRegion, but more tolerant: 5 and 6 count as 4:3, 9 as SDI Out, and an
// unknown code such as 15 as Auto. An aspect or size of -1 means that the code says nothing about
// that list, and callers then leave it as it is.
RotatingScanPanel::RegionChoice RotatingScanPanel::DecodeRegion(int code)
{
    switch (code)
    {
    case 1:
        return {kTypeVariable, -1, -1};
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

// Decoding and encoding again reduces a code to the one the lists would write: 9 becomes 3, 5
// becomes 4 and 15 becomes 0. Without this a converter's 9 would differ from CurrentRegionCode on
// each refresh and be applied again and again.
int RotatingScanPanel::RegionCode(int code) const
{
    const RegionChoice c = DecodeRegion(code);
    return EncodeRegion(c.mType, c.mAspect, c.mSize);
}

int RotatingScanPanel::CurrentRegionCode() const
{
    return EncodeRegion(mW.mInConstraintsComboBox->currentIndex(),
                        mR.mInFixedAspectsComboBox->currentIndex(),
                        mR.mInFixedSizesComboBox->currentIndex());
}

// The result is the item's data rather than a position on the screen: x holds the constraint mode,
// and width and height hold the size or ratio. Code 10 gives kRoiConstrain_FixedSize with 720 by
// 480.
QRect RotatingScanPanel::RegionOfCode(int code) const
{
    const RegionChoice c = DecodeRegion(code);
    if (c.mType == kTypeFixedAspect)
        return mR.mInFixedAspectsComboBox->itemData(c.mAspect).toRect();
    if (c.mType == kTypeFixedSize)
        return mR.mInFixedSizesComboBox->itemData(c.mSize).toRect();
    return mW.mInConstraintsComboBox->itemData(c.mType).toRect();
}

bool RotatingScanPanel::IsOutputRasterCode(int code) const
{
    return DecodeRegion(code).mType == kTypeSdiOut;
}

// A list the code says nothing about keeps its last choice, so a user who goes from 16:9 to
// Variable and back finds 16:9 still selected.
void RotatingScanPanel::ShowRegionCode(int code)
{
    const RegionChoice c = DecodeRegion(code);
    SetIndexQuietly(mW.mInConstraintsComboBox, c.mType);
    if (c.mAspect >= 0)
        SetIndexQuietly(mR.mInFixedAspectsComboBox, c.mAspect);
    if (c.mSize >= 0)
        SetIndexQuietly(mR.mInFixedSizesComboBox, c.mSize);
}

// The tip on a closed list describes its current choice. The type comes from the code, the other
// two from what their lists show; an index outside the tips gives an empty tip.
void RotatingScanPanel::ShowRegionToolTips(int code)
{
    const RegionChoice c = DecodeRegion(code);
    mW.mInConstraintsComboBox->setToolTip(mInToolTips.value(c.mType));
    mR.mInFixedAspectsComboBox->setToolTip(
        mAspectToolTips.value(mR.mInFixedAspectsComboBox->currentIndex()));
    mR.mInFixedSizesComboBox->setToolTip(
        mSizeToolTips.value(mR.mInFixedSizesComboBox->currentIndex()));
}

// Codes of one type share a key, so 4:3 and 16:9 do not differ here; AspectRefitKey tells them
// apart for the models that want it.
int RotatingScanPanel::RegionRefitKey() const
{
    return mW.mInConstraintsComboBox->currentIndex();
}

// Codes without an aspect give -1 too, the same as a model whose aspect choice does not refit.
int RotatingScanPanel::AspectRefitKey(int code) const
{
    return mRotating.mAspectChoiceRefits ? DecodeRegion(code).mAspect : -1;
}

// The aspect and size are stored only with their own type, so choosing Variable does not overwrite
// the remembered aspect or size.
void RotatingScanPanel::RememberRegionChoice(int code)
{
    const RegionChoice c = DecodeRegion(code);
    SetPreference(QLatin1String(mModel.mRoiIndexKey), c.mType);
    if (c.mType == kTypeFixedAspect)
        SetPreference(QLatin1String(mRotating.mAspectKey), c.mAspect);
    if (c.mType == kTypeFixedSize)
        SetPreference(QLatin1String(mRotating.mSizeKey), c.mSize);
}

// Auto is not accepted as a preference: a stored 0, a number above 4 or text that is no number all
// become Variable. The aspect and size come from the lists as they stand, not from the stored
// preferences.
int RotatingScanPanel::PreferredRegionCode()
{
    bool ok = false;
    int type = Preference(QLatin1String(mModel.mRoiIndexKey), 1).toInt(&ok);
    if (!ok || type < kTypeVariable || type > kTypeSdiOut)
        type = kTypeVariable;
    return EncodeRegion(type, mR.mInFixedAspectsComboBox->currentIndex(),
                        mR.mInFixedSizesComboBox->currentIndex());
}

// Gives the fixed-aspect code for the aspect now selected. The size argument has no effect for
// this type.
int RotatingScanPanel::LeaveAutoCode() const
{
    return EncodeRegion(kTypeFixedAspect, mR.mInFixedAspectsComboBox->currentIndex(),
                        mR.mInFixedSizesComboBox->currentIndex());
}

void RotatingScanPanel::SelectRegionChoice(int type, int aspect, int size, bool user)
{
    SelectRoiConstraints(EncodeRegion(type, aspect, size), user);
}

// Replaces the tips that InitRotatingUi made, so it has to be called after it: that method assigns
// the same four lists and refills the combos. A list shorter than its combo leaves empty tips on
// the remaining items.
void RotatingScanPanel::UseRegionToolTips(const QStringList& types, const QStringList& aspects,
                                          const QStringList& sizes, const QStringList& fits)
{
    mInToolTips = types;
    mAspectToolTips = aspects;
    mSizeToolTips = sizes;
    mOutToolTips = fits;
    const std::pair<VyrComboBox*, const QStringList*> combos[] = {
        {mW.mInConstraintsComboBox, &mInToolTips},
        {mR.mInFixedAspectsComboBox, &mAspectToolTips},
        {mR.mInFixedSizesComboBox, &mSizeToolTips},
        {mW.mOutFitComboBox, &mOutToolTips}};
    for (const auto& combo : combos)
        for (int i = 0; i < combo.first->count(); ++i)
            combo.first->setItemData(i, combo.second->value(i), Qt::ToolTipRole);
}

// At most one of the two lists is visible, and for Auto, Variable and SDI Out neither is. The
// hidden list keeps its selection, which ShowRegionCode and the slots rely on.
void RotatingScanPanel::ShowSelectionCombos(int type)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{mR.mInFixedAspectsComboBox, mR.mInFixedAspectsLabel})
        w->setVisible(type == kTypeFixedAspect);
    for (QWidget* w :
         std::initializer_list<QWidget*>{mR.mInFixedSizesComboBox, mR.mInFixedSizesLabel})
        w->setVisible(type == kTypeFixedSize);
}

// The matching list is shown before the region is applied, and the aspect or size already selected
// there takes effect at once. Choosing Fixed Size with PAL selected, for example, applies code 12.
void RotatingScanPanel::SelectRoiConstraintTypeSlot(int index)
{
    mUserChanged = true;
    ShowSelectionCombos(index);
    SelectRegionChoice(index, mR.mInFixedAspectsComboBox->currentIndex(),
                       mR.mInFixedSizesComboBox->currentIndex(), true);
}

// The choice is applied only while the type is Fixed Aspect. Under another type it stays in the
// list and takes effect when the user returns to that type.
void RotatingScanPanel::SelectRoiFixedAspectSlot(int index)
{
    mUserChanged = true;
    if (mW.mInConstraintsComboBox->currentIndex() == kTypeFixedAspect)
        SelectRegionChoice(kTypeFixedAspect, index, mR.mInFixedSizesComboBox->currentIndex(), true);
}

void RotatingScanPanel::SelectRoiFixedSizeSlot(int index)
{
    mUserChanged = true;
    if (mW.mInConstraintsComboBox->currentIndex() == kTypeFixedSize)
        SelectRegionChoice(kTypeFixedSize, mR.mInFixedAspectsComboBox->currentIndex(), index, true);
}

// ---------------------------------------------------------------- set-up

void RotatingScanPanel::InitRotatingUi(const Widgets& widgets, const RotatingWidgets& rotating)
{
    // The widgets are stored first because the rest of the method reads them through mR. The two
    // counters make the next UpdateUi start afresh, with up to two deferrals and then one first
    // pass.
    mR = rotating;
    mFirstUpdateDone = 0;
    mDeferredUpdates = 2;

    VyrComboBox* formats = widgets.mOutVideoFormatComboBox;
    formats->clear();
    for (std::size_t i = 0; i < std::size(kOutputFormats); ++i)
    {
        const OutputFormat& f = kOutputFormats[i];
        formats->addItem(tr(mRotating.mOutputFormatTexts[i]),
                         QRect(f.rasterClass, f.rate, f.width, f.height));
    }

    // The mode ends up as the x of the item's QRect and y stays 0, which is the form RegionOfCode
    // hands out.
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
    // The order is tied to the codes, since item i is written as code 10 + i. It also has to match
    // sizeNames below, because the tips combine a name from there with the width and height from
    // here.
    const Entry sizes[] = {{"DV", kRoiConstrain_FixedSize, 720, 480},
                           {"NTSC", kRoiConstrain_FixedSize, 720, 486},
                           {"PAL", kRoiConstrain_FixedSize, 720, 576},
                           {"720HD", kRoiConstrain_FixedSize, 1280, 720},
                           {"1080HD", kRoiConstrain_FixedSize, 1920, 1080}};
    auto fill = [](VyrComboBox* combo, const Entry* entries, int count, const QStringList& tips)
    {
        combo->clear();
        for (int i = 0; i < count; ++i)
        {
            combo->addItem(tr(entries[i].text),
                           QRect(entries[i].mode, 0, entries[i].width, entries[i].height));
            combo->setItemData(i, tips.value(i), Qt::ToolTipRole);
        }
    };
    // The tips are built before the lists are filled, as fill copies each one into its item.
    // ShowRegionToolTips later reads the same lists by item position.
    mInToolTips = QStringList{
        RichToolTip({"Auto", "Automatically selects full screen ", "of input as ROI. ", "",
                     "Also forces output mode to **Auto** ", "which scales ROI to maximum",
                     "size with fixed aspect ratio. Uses", "mattes if needed."}),
        RichToolTip(
            {"Variable", "Allows user to select arbitrary", "sized ROI with no constraints."}),
        RichToolTip({"Fixed Aspect", "Forces ROI to use the selected", "aspect ratio. "}),
        RichToolTip({"Fixed Size", "Forces ROI to use the selected", "size. ",
                     "Size is __not__ adjustable."}),
        RichToolTip({"SDI Out", "Forces ROI to have the same", "settings as the current ",
                     "**SDI Out Format** setting."})};
    mAspectToolTips.clear();
    for (const char* ratio : {"4:3", "16:9", "3:4", "9:16"})
        mAspectToolTips << RichToolTip({QLatin1String(ratio), QStringLiteral("Forces ROI to have"),
                                        QStringLiteral("a %1 aspect ratio. ").arg(ratio)});
    mSizeToolTips.clear();
    const char* const sizeNames[] = {"DV", "NTSC", "PAL", "720HD", "1080HD"};
    for (int i = 0; i < 5; ++i)
        mSizeToolTips << RichToolTip({QStringLiteral("Fixed Size - %1").arg(sizeNames[i]),
                                      QStringLiteral("Forces ROI to have the same"),
                                      QStringLiteral("size as %1 video.").arg(sizeNames[i]),
                                      QStringLiteral("Size is __not__ adjustable (%1x%2).")
                                          .arg(sizes[i].width)
                                          .arg(sizes[i].height)});
    fill(widgets.mInConstraintsComboBox, types, 5, mInToolTips);
    fill(mR.mInFixedAspectsComboBox, aspects, 4, mAspectToolTips);
    fill(mR.mInFixedSizesComboBox, sizes, 5, mSizeToolTips);

    VyrComboBox* fits = widgets.mOutFitComboBox;
    fits->clear();
    const char* const fitNames[] = {"Auto", "Fixed Aspect - Matte", "Full Screen",
                                    "None - Crop/Matte", "Variable"};
    for (int i = 0; i < 5; ++i)
        fits->addItem(tr(fitNames[i]), i);
    mOutToolTips = QStringList{
        RichToolTip({"Auto", "Automatically scales ROI to maximum",
                     "size to fit output region. Uses fixed ", "aspect ratio defined by input ROI.",
                     "", "Also, forces input mode to **Auto**",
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

    VyrComboBox* genlock = widgets.mOutGenlockComboBox;
    genlock->clear();
    // The item data holds the model's genlock code, which need not equal the item's position.
    for (int i = 0; i < mRotating.mGenlockCount; ++i)
        genlock->addItem(tr(mRotating.mGenlockTexts[i]), mRotating.mGenlockCodes[i]);

    mR.mRotationComboBox->clear();
    for (const char* degrees : {"0", "90", "180", "270"})
        mR.mRotationComboBox->addItem(
            QStringLiteral("%1%2").arg(QLatin1String(degrees), QChar(0x00B0)));
    // Rows and columns start at 1, so their slots add 1 to the index. The bezel list starts at 0
    // and its index is used as the value directly.
    for (VyrComboBox* combo : {mR.mRowsComboBox, mR.mColumnsComboBox})
    {
        combo->clear();
        for (int i = 1; i <= 20; ++i)
            combo->addItem(QString::number(i));
    }
    mR.mBezelComboBox->clear();
    for (int i = 0; i < 20; ++i)
        mR.mBezelComboBox->addItem(QString::number(i));

    // The base set-up connects the type list to its own slot, so the disconnect has to follow it.
    // Left connected, that slot would take item 2, Fixed Aspect, as region code 2, which is 3:4,
    // in addition to what the slot here selects.
    InitScanUi(widgets);
    // The type combo's index is no region code here: its own slot encodes it.
    disconnect(mW.mInConstraintsComboBox, QOverload<int>::of(&QComboBox::activated), this,
               &ScanPanel::SelectRoiConstraintSlot);

    // The form holds a plain widget where the matrix picture belongs. The proxy takes over its
    // parent, geometry, name and place in the stacking order, so the placeholder can be deleted
    // only after stackUnder. The pointer in mR is cleared because it would otherwise dangle.
    QWidget* placeholder = mR.mMonitorMatrixScreenProxy;
    mMatrixProxy = new MatrixScreenProxy(placeholder->parentWidget(), placeholder->geometry());
    mMatrixProxy->setObjectName(placeholder->objectName());
    mMatrixProxy->mScreenColor = Qt::black;
    mMatrixProxy->mMatrixColor = QColor(205, 203, 254);
    mMatrixProxy->SetSelectedCellColor(kMatrixApplied);
    mMatrixProxy->mFrameColor = QColor(108, 108, 108);
    mMatrixProxy->mInteractive = false;
    // These sizes are starting values; FollowInputRaster replaces the screen size when a new input
    // is followed.
    mMatrixProxy->SetScreenSize(1920, 1200);
    mMatrixProxy->SetRoiGeometry(440, 360, 720, 480);
    mMatrixProxy->stackUnder(placeholder);
    mMatrixProxy->show();
    delete placeholder;
    mR.mMonitorMatrixScreenProxy = nullptr;
    UpdateMonitorMatrixValues();

    auto activated = QOverload<int>::of(&QComboBox::activated);
    // activated is emitted for a user's choice and not for setCurrentIndex, so code that changes
    // one of these lists has to call the matching method itself.
    WireControls(this, activated,
                 {
                     {mW.mInConstraintsComboBox, &RotatingScanPanel::SelectRoiConstraintTypeSlot},
                     {mR.mInFixedAspectsComboBox, &RotatingScanPanel::SelectRoiFixedAspectSlot},
                     {mR.mInFixedSizesComboBox, &RotatingScanPanel::SelectRoiFixedSizeSlot},
                     {mR.mRotationComboBox, &RotatingScanPanel::SelectRotation},
                     {mR.mRowsComboBox, &RotatingScanPanel::SelectMatrixRows},
                     {mR.mColumnsComboBox, &RotatingScanPanel::SelectMatrixCols},
                     {mR.mBezelComboBox, &RotatingScanPanel::SelectMatrixBezel},
                     {mR.mMuteBlackComboBox, &RotatingScanPanel::MuteOnBlack},
                     // A form without a computer input has no EDID controls.
                     {mR.mEDIDColorSpaceComboBox, &RotatingScanPanel::EDIDColorSpace},
                     {mR.mEDIDAudioChComboBox, &RotatingScanPanel::EDIDAudCh},
                     {mR.mEDIDFormatComboBox, &RotatingScanPanel::EDIDFormat},
                 });
    // stateChanged also fires when code changes a box, which is why refreshes go through
    // SetCheckedQuietly.
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {mR.mSaveRoiCheckBox, &RotatingScanPanel::SetSaveRoi},
                     {mR.mHorizontalFlipCheckBox, &RotatingScanPanel::CheckHorizontalFlip},
                     {mR.mVerticalFlipCheckBox, &RotatingScanPanel::CheckVerticalFlip},
                     {mR.mFrameDelayCheckBox, &RotatingScanPanel::CheckFrameDelay},
                     {mR.mRoiEdgeCheckBox, &RotatingScanPanel::RoiEdgeFiltering},
                 });
    WireControls(
        this, &QPushButton::clicked,
        {
            {mR.mMonitorMatrixApplyPushButton, &RotatingScanPanel::ApplyMonitorMatrixButtonChanged},
        });
    WireControls(this, &ScreenProxy::MouseDown,
                 {
                     {mMatrixProxy, &RotatingScanPanel::MatixCellSelect},
                 });
    // The slider and the spin box below share one slot, which brings the other control into line.
    WireControls(this, &QSlider::valueChanged,
                 {
                     {mR.mAudioMuteDelaySlider, &RotatingScanPanel::MuteDelay},
                 });
    WireControls(this, QOverload<int>::of(&QSpinBox::valueChanged),
                 {
                     {mR.mAudioMuteDelaySpinBox, &RotatingScanPanel::MuteDelay},
                 });
    // The type list was filled without running its slot, so the visibility of the aspect and size
    // lists has to be set here once.
    ShowSelectionCombos(mW.mInConstraintsComboBox->currentIndex());
}

void RotatingScanPanel::TerminateUi()
{
    // Restoring the counters makes the next refresh of this panel a first pass again, with its
    // deferrals available.
    ScanPanel::TerminateUi();
    mFirstUpdateDone = 0;
    mDeferredUpdates = 2;
}

// ---------------------------------------------------------------- refresh

bool RotatingScanPanel::DeferWhileUnmeasured()
{
    // Bytes 3 and 4 of the measured timing both being zero count as not measured yet. The refresh
    // is then put off at most twice, as the counter goes from 2 to 0; after that it goes ahead
    // even if they are still zero, so an input that stays unmeasured cannot block the page for
    // good.
    const CRotatingScanBlock* block = RotatingBlock();
    if (!block || block->mLiveInputTiming[3] != 0 || block->mLiveInputTiming[4] != 0 ||
        mDeferredUpdates <= 0 || IsUpdateInProgress())
        return false;
    --mDeferredUpdates;
    // A write that is already pending is left to run; another is not requested on top of it.
    if (!ConfigWritePending())
        StoreAfterShortPause();
    return true;
}

void RotatingScanPanel::UpdateUi()
{
    // The Update and Info pages and the summary need no measurement.
    UpdateCommonPanes();
    if (DeferWhileUnmeasured())
        return;
    // Taken after the deferral on purpose: a pass that was put off would otherwise use up the
    // first pass, and the refresh that really runs would skip its one-time work.
    const bool first = TakeFirstPass();

    CRotatingScanBlock* block = RotatingBlock();
    if (block && IsConnected() && ConfigEnabled() && !IsUpdateInProgress())
    {
        const Pass pass(*this);
        // The model's hook sees the block before any control is set from it, and is skipped while
        // a change is being made.
        if (!InsideChange())
            BlockRead(*block);
        // The converter keeps a mode and fit for this input: the first pass
        // stores the block once.
        if (RefreshFromBlock(*block, first) && first && !LinkLost() && IsConnected())
            Write(*block, kStored | kOwnWrite);
        // Runs whether or not RefreshFromBlock got to its end, so a model's override cannot assume
        // that the controls were all brought up to date.
        RefreshedFromBlock(*block, first);
    }

    // Reached without a connection too, so the controls are disabled and the status texts hidden
    // when the configuration is not available.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

// This hook and the next do nothing here; a model overrides them to act before and after the
// controls are refreshed.
void RotatingScanPanel::BlockRead(CRotatingScanBlock&) {}

void RotatingScanPanel::RefreshedFromBlock(CRotatingScanBlock&, bool) {}

int RotatingScanPanel::ReferencePresence() const
{
    return StatusFields().mRefPresent ? 1 : 0;
}

// Takes the format's name from the output list, so that list has to show the block's format before
// this is called.
void RotatingScanPanel::ShowSdiOutFormatText(bool disabled)
{
    PaintStatus(mR.mImageSdiOutFormat,
                disabled ? tr("Disabled") : mW.mOutVideoFormatComboBox->currentText(),
                disabled ? kStatusDarkRed : kStatusBlack);
}

// Only models with mChoicesFollowInput tie the aspect and size lists to the input; for the others
// SetEnableState alone decides. The warning labels may be made visible without a warning, as
// ShowProcessingStatus leaves their text empty below the limit.
void RotatingScanPanel::SetInputControlsEnable(bool online)
{
    ScanPanel::SetInputControlsEnable(online);
    if (!mRotating.mChoicesFollowInput)
        return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{mR.mInFixedAspectsComboBox, mR.mInFixedSizesComboBox})
        w->setEnabled(online);
    SetEnableColor(mR.mInFixedAspectsLabel, online);
    SetEnableColor(mR.mInFixedSizesLabel, online);
    // Both lines of the one warning.
    mR.mImageProcessingLimitLabel->setVisible(online);
    mR.mImageProcessingLimitLabel_2->setVisible(online);
}

bool RotatingScanPanel::LookAtInput(CScanBlock& block, const QString& inputText,
                                    const ScanPassReads& reads, InputLook& look)
{
    if (!reads.mInput)
        return false;
    // The proxy still describes the input of the last pass, so its state is compared before anyone
    // updates it. An input counts as new when its text changed, when the proxy was offline, or
    // when the raster differs, as from 1280x720 to 1920x1080.
    look.mWasOnline = mInProxy->mOnline;
    if (reads.mRaster)
    {
        look.mWidth = reads.mWidth;
        look.mHeight = reads.mHeight;
    }
    // Compared before the next line overwrites the stored text; the other way round a changed
    // format would go unnoticed.
    const bool same = inputText == block.mInputFormatText;
    block.mInputFormatText = inputText;
    look.mNew = !same || !look.mWasOnline || look.mWidth != mInProxy->mScreenWidth ||
                look.mHeight != mInProxy->mScreenHeight;
    look.mKept = reads.mMatches && reads.mConnected;
    return true;
}

// Gives true once after each InitRotatingUi or TerminateUi. A pass during a firmware or other
// update in progress does not use it up.
bool RotatingScanPanel::TakeFirstPass()
{
    if (mFirstUpdateDone != 0 || IsUpdateInProgress())
        return false;
    mFirstUpdateDone = 1;
    return true;
}

// Brings the controls into line with the block and gives true only when both the region and the
// fit are something other than Auto, which is when UpdateUi stores the block on the first pass.
// UpdateUi tests this call first in its condition, so it also runs on later passes. Each early
// return gives false, so nothing is stored after a lost link.
bool RotatingScanPanel::RefreshFromBlock(CRotatingScanBlock& block, bool first)
{
    if (first)
    {
        mUserChanged = false;
        // Sets bits 2 and 4, both of which are also set in the factory value 0x57. It happens on
        // the first pass only and leaves the other bits alone.
        block.mRoiCtrl |= 0x14;
    }

    SelectOutputFormatOf(block.mSdiOutVideoCtrl);
    ShowSdiOutFormat(block);
    // Bits 4-6 of the output control hold the raster class: 0x24 gives class 2, and the factory
    // value 0x04 gives class 0.
    const QSize raster = ScanGeometry::RasterOfClass((block.mSdiOutVideoCtrl >> 4) & 0x07);
    mOutProxy->SetScreenSize(raster.width(), raster.height());
    mImageOutProxy->SetScreenSize(raster.width(), raster.height());

    const ScanInputMatch input = PeekInputMatch();
    if (LinkLost() || TimedOut())
        return false;
    const StoredModes storedModes(*this);
    const bool kept = input.mMatches && input.mConnected;
    // The low four bits hold the region code and the high four the fit: 0x27 means region 7, 16:9,
    // with fit 2. If the stored mode does not belong to the present input, or none is connected,
    // both fall back to Auto.
    const int selection = kept ? RegionCode(block.mSwStateSelect & 0x0F) : 0;
    const int fit = kept ? FitOrAuto(block.mSwStateSelect >> 4) : 0;
    // The region is applied only on a difference or on the first pass, so a routine refresh does
    // not redo it. The lists are set first and the call passes false, as this is not a user's
    // choice.
    if (selection != CurrentRegionCode() || first)
    {
        ShowRegionCode(selection);
        SelectRoiConstraints(selection, false);
    }
    ShowSelectionCombos(mW.mInConstraintsComboBox->currentIndex());
    const int smpte = block.mIsSmpte ? 1 : 0;
    // A form may lack the range list, so it is tested before use.
    if (mW.mSmpteRangeComboBox && (smpte != mW.mSmpteRangeComboBox->currentIndex() || first))
        mW.mSmpteRangeComboBox->setCurrentIndex(smpte);
    if (LinkLost())
        return false;
    // The fit follows the region because it places the region that was just selected. The link is
    // checked in between, since applying the region may have found it lost.
    if (fit != mW.mOutFitComboBox->currentIndex() || first)
    {
        mW.mOutFitComboBox->setCurrentIndex(fit);
        SelectRoiFit(fit, false);
    }
    if (LinkLost())
        return false;
    ShowPictureControls(block);
    UpdateModelControls(block);
    UpdateAudioTab();
    UpdateGenlockTab();
    if (LinkLost())
        return false;
    uint8 r = 0, g = 0, b = 0;
    ConvertYCbCrToRGB(block.mBackColorY, block.mBackColorCb, block.mBackColorCr, r, g, b,
                      IsHwOut709());
    SetButtonIconColor(QColor(r, g, b));
    // Set when a preset is loaded into the block. Clearing it here makes the extra update of both
    // pictures happen once per load.
    if (block.mPresetLoaded)
    {
        block.mPresetLoaded = false;
        UpdateInProxy();
        UpdateOutProxy();
    }
    return selection != 0 && fit != 0;
}

void RotatingScanPanel::ShowSaveRoi(const CRotatingScanBlock& block)
{
    // The box shows the save flag inverted; shown only, as the converter
    // holds it already.
    const bool bypass = !block.mSaveRoi;
    SetCheckedQuietly(mR.mSaveRoiCheckBox, bypass);
    mR.mSaveRoiCheckBox->setText(OnOff(bypass));
}

void RotatingScanPanel::ShowPictureControls(const CRotatingScanBlock& block)
{
    ShowSaveRoi(block);
    SetIndexQuietly(mR.mRotationComboBox, block.RotationIndex());
    SetCheckedQuietly(mR.mHorizontalFlipCheckBox, block.FlipChoice(true));
    SetCheckedQuietly(mR.mVerticalFlipCheckBox, block.FlipChoice(false));
    // Shows the user's choice from bit 0, not mFrameDelay. During a quarter turn the delay itself
    // is held back, yet the box stays ticked and the choice returns with the turn undone.
    SetCheckedQuietly(mR.mFrameDelayCheckBox, (block.mSwStateSelect2 & 0x01) != 0);
    // The box is the inverse of the block's flag, and RoiEdgeFiltering inverts it again when the
    // user clicks. Both places have to change together.
    SetCheckedQuietly(mR.mRoiEdgeCheckBox, !block.mRoiEdgeFiltering);
    mR.mRoiEdgeCheckBox->setText(OnOff(!block.mRoiEdgeFiltering));
    SetIndexQuietly(mR.mMuteBlackComboBox, block.mMuteOnBlack ? 1 : 0);
    SetValueQuietly(mR.mAudioMuteDelaySlider, block.mAudioMuteDelay);
    SetValueQuietly(mR.mAudioMuteDelaySpinBox, block.mAudioMuteDelay);
    // The format list stands for all three EDID lists. Since the method ends here without it,
    // controls that each form has must be set above this line.
    if (!mR.mEDIDFormatComboBox)
        return;
    SetIndexQuietly(mR.mEDIDColorSpaceComboBox, block.mEdidSampStr != 0 ? 1 : 0);
    SetIndexQuietly(mR.mEDIDAudioChComboBox, block.mEdidMaxAudioChannel != 0 ? 1 : 0);
    // The search starts at item 1, so code 0 and codes missing from the list both show item 0.
    // Code 7 is found at item 3.
    int format = 0;
    const auto& codes = CRotatingScanBlock::kEdidFormatCodes;
    for (int i = 1; i < int(std::size(codes)); ++i)
        if (codes[i] == block.mEdidFormat)
            format = i;
    SetIndexQuietly(mR.mEDIDFormatComboBox, format);
}

bool RotatingScanPanel::FollowNewInput(int width, int height, bool kept)
{
    // Follows a change of input: both input pictures and the matrix take the new raster before a
    // region is selected, so that the region is worked out against the new size.
    mInProxy->SetScreenSize(width, height);
    mImageInProxy->SetScreenSize(width, height);
    FollowInputRaster(width, height);
    const StoredModes storedModes(*this);
    if (kept)
    {
        // The converter keeps a mode for this input: apply it again.
        ReadBlocksAgain();
        // Fetched after the blocks are read again, so that the mode applied below is the one the
        // converter holds now.
        const CRotatingScanBlock* block = RotatingBlock();
        if (!block)
            return false;
        const int code = RegionCode(block->mSwStateSelect & 0x0F);
        ShowRegionCode(code);
        ShowSelectionCombos(mW.mInConstraintsComboBox->currentIndex());
        SelectRoiConstraints(code, false);
        const int fit = FitOrAuto(block->mSwStateSelect >> 4);
        mW.mOutFitComboBox->setCurrentIndex(fit);
        SelectRoiFit(fit, false);
    }
    else
    {
        // Without a kept mode the region and fit both go to Auto. Setting the index does not run
        // the slot, so each choice is applied by its own call, marked as not made by the user.
        mW.mInConstraintsComboBox->setCurrentIndex(0);
        ShowSelectionCombos(0);
        SelectRegionChoice(0, mR.mInFixedAspectsComboBox->currentIndex(),
                           mR.mInFixedSizesComboBox->currentIndex(), false);
        mW.mOutFitComboBox->setCurrentIndex(0);
        SelectRoiFit(0, false);
    }
    // False tells the caller that the link went down while the modes were being applied.
    return !LinkLost();
}

void RotatingScanPanel::ShowProcessingStatus(const CRotatingScanBlock& block)
{
    // Past the limit a chosen quarter turn, for example, shows as 0 degrees in dark red: the label
    // says what the converter does, the colour that a choice is not carried out.
    const bool limit = block.mProcessingLimitExceeded;
    const int index = block.RotationIndex();
    const bool delayed = block.FrameDelayInEffect();
    QCheckBox* delay = mR.mFrameDelayCheckBox;
    // Past the processing limit the converter turns, flips and delays
    // nothing: each shows off, and a choice it leaves undone in the warning
    // colour.
    auto undone = [limit](bool chosen) { return limit && chosen ? kStatusDarkRed : kStatusBlack; };
    PaintStatusRows({
        {mR.mImageProcessingLimitLabel, limit ? tr("Processing Limit") : QString(), kStatusDarkRed},
        {mR.mImageProcessingLimitLabel_2, limit ? tr("Exceeded") : QString(), kStatusDarkRed},
        {mR.mRotationComboBoxStatusLabel, Degrees(limit ? 0 : index), undone(index != 0)},
        {mR.mImageFrameDelayLabel, !limit && delayed ? tr("Frame Delay On") : tr("Frame Delay Off"),
         undone(delay->isChecked())},
    });
    // The check boxes say in their own texts what the converter does.
    struct Box
    {
        // on is what the converter would do below the limit, chosen is what the user asked for.
        // They differ for the frame delay: a flip alone makes that box read On while it stays
        // unticked, and its colour then remains black past the limit.
        QCheckBox* box;
        bool on;
        bool chosen;
    };
    // Taken through FlipChoice, so the flips that make up a half turn do not show as mirrors the
    // user never chose.
    const bool horizontal = block.FlipChoice(true);
    const bool vertical = block.FlipChoice(false);
    const Box boxes[] = {{delay, delayed, delay->isChecked()},
                         {mR.mHorizontalFlipCheckBox, horizontal, horizontal},
                         {mR.mVerticalFlipCheckBox, vertical, vertical}};
    for (const Box& b : boxes)
    {
        b.box->setText(!limit && b.on ? tr("On") : tr("Off"));
        SetStatusColor(b.box, undone(b.chosen));
    }
}

// Hook for a model's extra controls, called from RefreshFromBlock after the shared ones are set;
// SetModelControlsEnable is its partner for enabling.
void RotatingScanPanel::UpdateModelControls(const CRotatingScanBlock&) {}

void RotatingScanPanel::SetModelControlsEnable(bool) {}

// ---------------------------------------------------------------- enable state

void RotatingScanPanel::SetEnableState(bool enable, bool show)
{
    // The fit list stands for the whole group: once it is disabled, further calls that disable are
    // skipped, while a call that enables goes through each time.
    if (enable || mW.mOutFitComboBox->isEnabled())
    {
        SetInputControlsEnable(enable);
        // Set again here because SetInputControlsEnable leaves these two lists alone for models
        // without mChoicesFollowInput.
        for (QWidget* w :
             std::initializer_list<QWidget*>{mR.mInFixedAspectsComboBox, mR.mInFixedSizesComboBox})
            w->setEnabled(enable);
        SetEnableColor(mR.mInFixedAspectsLabel, enable);
        SetEnableColor(mR.mInFixedSizesLabel, enable);
        SetOutputControlsEnable(enable);
        // Entries may be null where a form lacks the control, hence the test in the loop. A
        // control added to the shared form belongs in this list, or it stays usable while the
        // panel is disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{mW.mSmpteRangeComboBox,
                                                          mW.mInScreenPickerButton,
                                                          mW.mOutColorButton,
                                                          mW.mSharpBlankingCheckBox,
                                                          mW.mFlickerFilteringCheckBox,
                                                          mW.mOutGenlockComboBox,
                                                          mW.mOutHDelaySlider,
                                                          mW.mOutHDelaySpinner,
                                                          mW.mOutVDelaySlider,
                                                          mW.mOutVDelaySpinner,
                                                          mW.mAudioInputSelectComboBox,
                                                          mW.mAudioAnalogOutMapComboBox,
                                                          mW.mAudioHDMIConvRadio1,
                                                          mW.mAudioHDMIConvRadio2,
                                                          mR.mSaveRoiCheckBox,
                                                          mR.mRotationComboBox,
                                                          mR.mHorizontalFlipCheckBox,
                                                          mR.mVerticalFlipCheckBox,
                                                          mR.mFrameDelayCheckBox,
                                                          mR.mRoiEdgeCheckBox,
                                                          mR.mMuteBlackComboBox,
                                                          mR.mAudioMuteDelaySlider,
                                                          mR.mAudioMuteDelaySpinBox,
                                                          mR.mRowsComboBox,
                                                          mR.mColumnsComboBox,
                                                          mR.mBezelComboBox,
                                                          mR.mMonitorMatrixApplyPushButton,
                                                          mR.mEDIDColorSpaceComboBox,
                                                          mR.mEDIDAudioChComboBox,
                                                          mR.mEDIDFormatComboBox})
            if (w)
                w->setEnabled(enable);
        for (QLabel* label : {mW.mSmpteRangeLabel,
                              mW.mSharpBlankingLabel,
                              mW.mFlickerFilteringLabel,
                              mW.mOutGenlockComboBoxLabel,
                              mW.mOutHDelayLabel,
                              mW.mOutVDelayLabel,
                              mW.mAudioInputSelectLabel,
                              mW.mAudioAnalogOutMapLabel,
                              mW.mAudioHDMIConvLabel,
                              mR.mRotationComboBoxLabel,
                              mR.mRotationComboBoxStatusLabel,
                              mR.mFrameDelayLabel,
                              mR.mHorizontalFlipLabel,
                              mR.mVerticalFlipLabel,
                              mR.mRoiEdgeLabel,
                              mR.mMuteDelayLabel,
                              mR.mEDIDColorSpaceLabel,
                              mR.mEDIDAudioChLabel,
                              mR.mEDIDFormatLabel,
                              mR.mMonitorMatrixPromptLabel,
                              mR.mRowsComboBoxLabel,
                              mR.mColumnsComboBoxLabel,
                              mR.mBezelComboBoxLabel})
            if (label)
                SetEnableColor(label, enable);
        // Inside the same condition, so a model's own controls switch together with the shared
        // ones.
        SetModelControlsEnable(enable);
    }
    // True when the label's own state is the opposite of what is wanted. isHidden is used because
    // isVisible is also false while the surrounding page is not shown, which would make the test
    // wrong for a page in the background.
    if (mR.mImageDviInEnabledLabel->isHidden() == show)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mImageInProxy, mImageOutProxy, mR.mImageDviInEnabledLabel, mR.mImageDviInSizeLabel,
                 mW.mImageDviInRoiLabel, mR.mImageDviInAudioLabel, mR.mImageDviOutEnabledLabel,
                 mR.mImageSdiOutFormat, mR.mImageSdiOutAudioLabel, mW.mImageSdiOutFitLabel,
                 mR.mImageGenlockFormatLabel, mR.mImageSdiOutGenLock, mR.mImageFrameDelayLabel,
                 mR.mImageProcessingLimitLabel, mR.mImageProcessingLimitLabel_2,
                 mW.mOutGenlockComboBoxStatusLabel, mR.mRotationComboBoxStatusLabel})
            if (w)
                w->setVisible(show);
    }
    HideWarningsUnless({mW.mOutHVDelayStatusLabel}, show);
}

// ---------------------------------------------------------------- controls

void RotatingScanPanel::SetSaveRoi(int state)
{
    // The box reads as bypass, so unticking it, state 0, turns the save flag on; ShowSaveRoi
    // applies the same inversion. This change passes the model's own delay to ApplyChange.
    ApplyChange([state](CRotatingScanBlock& b) { b.mSaveRoi = state == 0; },
                mRotating.mSaveRoiDelayMs);
}

void RotatingScanPanel::SelectRotation(int index)
{
    ApplyChange([index](CRotatingScanBlock& b) { b.SetRotation(index); });
}

void RotatingScanPanel::CheckHorizontalFlip(int state)
{
    // The text follows only when the change was accepted, so a refused click does not announce a
    // mirror that was not set.
    if (ApplyChange([state](CRotatingScanBlock& b) { b.SetFlipChoice(true, state != 0); }))
        mR.mHorizontalFlipCheckBox->setText(OnOff(state != 0));
}

void RotatingScanPanel::CheckVerticalFlip(int state)
{
    if (ApplyChange([state](CRotatingScanBlock& b) { b.SetFlipChoice(false, state != 0); }))
        mR.mVerticalFlipCheckBox->setText(OnOff(state != 0));
}

void RotatingScanPanel::CheckFrameDelay(int state)
{
    // The box's text is not set here because it tells whether the picture is really delayed, which
    // a turn or flip can also cause; ShowProcessingStatus writes it.
    ApplyChange([state](CRotatingScanBlock& b) { b.SetFrameDelayChoice(state != 0); });
}

void RotatingScanPanel::RoiEdgeFiltering(int state)
{
    // The flag is on when the box is unticked, while the text follows the tick, as in
    // ShowPictureControls.
    if (ApplyChange([state](CRotatingScanBlock& b) { b.mRoiEdgeFiltering = state == 0; }))
        mR.mRoiEdgeCheckBox->setText(OnOff(state != 0));
}

void RotatingScanPanel::MuteDelay(int value)
{
    // A refused change leaves the two controls as they are. The value goes into four bits of byte
    // 22, so the range is 0 to 15.
    if (!ApplyChange([value](CRotatingScanBlock& b) { b.mAudioMuteDelay = value; }))
        return;
    // Either control moves the other without a second write.
    SetValueQuietly(mR.mAudioMuteDelaySlider, value);
    SetValueQuietly(mR.mAudioMuteDelaySpinBox, value);
}

void RotatingScanPanel::MuteOnBlack(int index)
{
    ApplyChange([index](CRotatingScanBlock& b) { b.mMuteOnBlack = index != 0; });
}

void RotatingScanPanel::EDIDColorSpace(int index)
{
    ApplyChange([index](CRotatingScanBlock& b) { b.mEdidSampStr = index; });
}

void RotatingScanPanel::EDIDAudCh(int index)
{
    ApplyChange([index](CRotatingScanBlock& b) { b.mEdidMaxAudioChannel = index; });
}

void RotatingScanPanel::EDIDFormat(int index)
{
    const auto& codes = CRotatingScanBlock::kEdidFormatCodes;
    // An index outside the list, such as -1 for no selection, becomes code 0, the first item. Item
    // 3 becomes code 7.
    const int format = index >= 0 && index < int(std::size(codes)) ? codes[index] : 0;
    ApplyChange([format](CRotatingScanBlock& b) { b.mEdidFormat = format; });
}

// ---------------------------------------------------------------- monitor matrix

void RotatingScanPanel::UpdateMonitorMatrixValues()
{
    int x = 0, y = 0, w = 0, h = 0;
    // The selected cell, with rows, columns and bezel taken into account by the proxy, is copied
    // into the four fields. A field that already shows the number is not rewritten.
    mMatrixProxy->CalculateSelectedCellValues(x, y, w, h);
    for (const auto& field : {std::make_pair(mR.mMonitorMatrixXLineEdit, x),
                              std::make_pair(mR.mMonitorMatrixYLineEdit, y),
                              std::make_pair(mR.mMonitorMatrixWLineEdit, w),
                              std::make_pair(mR.mMonitorMatrixHLineEdit, h)})
        if (field.first->text().toInt() != field.second)
            field.first->setText(QString::number(field.second));
}

void RotatingScanPanel::FollowInputRaster(int width, int height)
{
    // The matrix follows the size of the input. A width or height field that already equals the
    // full side is left alone; otherwise the proxy recalculates it, the position goes back to 0,0
    // and the cell selection is reset.
    mMatrixProxy->SetScreenSize(width, height);
    const std::pair<QLineEdit*, bool> sides[] = {{mR.mMonitorMatrixWLineEdit, false},
                                                 {mR.mMonitorMatrixHLineEdit, true}};
    for (const auto& side : sides)
    {
        const int value = side.second ? height : width;
        if (side.first->text().toInt() == value)
            continue;
        side.first->setText(QString::number(mMatrixProxy->recalcSelection(value, side.second)));
        mR.mMonitorMatrixXLineEdit->setText(QStringLiteral("0"));
        mR.mMonitorMatrixYLineEdit->setText(QStringLiteral("0"));
        mMatrixProxy->resetSelection();
    }
}

void RotatingScanPanel::SelectMatrixRows(int index)
{
    // The first item has index 0 and means one row. The new cell is only shown, in the pending
    // colour, and its numbers put into the fields; nothing goes to the converter until Apply.
    mMatrixProxy->SetSelectedCellColor(kMatrixPending);
    mMatrixProxy->SetRows(index + 1);
    UpdateMonitorMatrixValues();
}

void RotatingScanPanel::SelectMatrixCols(int index)
{
    mMatrixProxy->SetSelectedCellColor(kMatrixPending);
    mMatrixProxy->SetCols(index + 1);
    UpdateMonitorMatrixValues();
}

void RotatingScanPanel::SelectMatrixBezel(int index)
{
    // Unlike rows and columns, a new bezel leaves the cell's colour as it is, although the numbers
    // in the fields follow it.
    mMatrixProxy->SetBezel(index);
    UpdateMonitorMatrixValues();
}

void RotatingScanPanel::MatixCellSelect()
{
    mMatrixProxy->SetSelectedCellColor(kMatrixPending);
    UpdateMonitorMatrixValues();
}

void RotatingScanPanel::ApplyMonitorMatrixButtonChanged()
{
    // The type goes to Variable before the rectangle is used, because a matrix cell is an
    // arbitrary rectangle that a fixed aspect or size would not allow. The list is set quietly and
    // the slot's steps are repeated here, with the choice marked as the user's.
    mMatrixProxy->SetSelectedCellColor(kMatrixApplied);
    SetIndexQuietly(mW.mInConstraintsComboBox, kTypeVariable);
    mUserChanged = true;
    ShowSelectionCombos(kTypeVariable);
    SelectRegionChoice(kTypeVariable, mR.mInFixedAspectsComboBox->currentIndex(),
                       mR.mInFixedSizesComboBox->currentIndex(), true);
    // Read from the fields rather than from the proxy, so the rectangle applied is the one the
    // user sees there.
    const int x = mR.mMonitorMatrixXLineEdit->text().toInt();
    const int y = mR.mMonitorMatrixYLineEdit->text().toInt();
    const int w = mR.mMonitorMatrixWLineEdit->text().toInt();
    const int h = mR.mMonitorMatrixHLineEdit->text().toInt();
    // The input picture gets the rectangle first, then the same one is passed on as a QRect made
    // of its corner points. Those are inclusive, hence the -1: x 960 with width 960 ends at 1919.
    UpdateInProxy(x, y, w, h);
    // Stored and written as a drag of the input picture would be.
    InScreenProxyRoiChanged(QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)));
    mMatrixProxy->update();
    UpdateMonitorMatrixValues();
}
